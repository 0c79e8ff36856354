/*
 * Checks I18NManager against real files: each data row gets a fresh temporary folder, filled with
 * copies of staged .qm files or with junk, and a manager is pointed at it. The calls keep one
 * order: initialize() reads the folder, initializeCurrentLanguage() chooses the start language,
 * and changeCurrentLanguage() comes last. Results are read from the manager's own answers and from
 * what QCoreApplication::translate() returns, which is state shared by the whole process. A
 * manager therefore has to be gone before the next row starts, and each test keeps its own as a
 * local variable.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "i18n/I18NManager.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLibraryInfo>
#include <QPushButton>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

// The languages of a translations folder built from the staged translation files: listing,
// installation at start-up, and changes that wait for the next start.
class TestI18NManager : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void languagesAreListedByCodeWithTheirOwnNames_data();
    void languagesAreListedByCodeWithTheirOwnNames();
    void startLanguageInstallsEveryFileOfItsCode_data();
    void startLanguageInstallsEveryFileOfItsCode();
    void qtsOwnTextsFollowTheLanguage_data();
    void qtsOwnTextsFollowTheLanguage();
    void changingLanguageOnlyAnnouncesIt_data();
    void changingLanguageOnlyAnnouncesIt();

private:
    // Copies a staged translation file into the test's folder under another name.
    void stage(const QString& stagedName, const QString& name);
    void writeFile(const QString& name, const QByteArray& content);
    // Looks a text up through the translators installed at that moment. With none that knows it,
    // Qt hands back the source text, so a French result can mean either the French file or no
    // translation at all.
    static QString translated(const char* context, const char* source)
    {
        return QCoreApplication::translate(context, source);
    }

    // Owns the current row's folder; replacing or destroying it deletes the directory and the
    // files in it.
    QScopedPointer<QTemporaryDir> m_folder;
};

// Runs before each data row, so files staged for one row can't be listed in the next.
void TestI18NManager::init()
{
    m_folder.reset(new QTemporaryDir);
    QVERIFY(m_folder->isValid());
}

void TestI18NManager::stage(const QString& stagedName, const QString& name)
{
    // QFile::copy() refuses to overwrite, so a name can be staged once per row. A failed QVERIFY
    // returns from this helper only: the failure is recorded, but the calling test runs on.
    QVERIFY(QFile::copy(QStringLiteral(HALVOREN_STAGE_DIR "/i18n/") + stagedName, m_folder->filePath(name)));
}

void TestI18NManager::writeFile(const QString& name, const QByteArray& content)
{
    QFile file(m_folder->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void TestI18NManager::languagesAreListedByCodeWithTheirOwnNames_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected"); // code=name, in order

    // The French file is given first and English expected first: the list follows the codes, not
    // the order in which files were made.
    QTest::newRow("program's languages") << QStringList{"halvoren-gui_fr.qm", "halvoren-gui_en.qm"}
                                         << QStringList{"en=English", "fr=Français"};
    // Neither a .qm file with another prefix nor the program's prefix with another suffix adds a
    // language, so only "fr" remains of the three files.
    QTest::newRow("other origins are not languages")
        << QStringList{"halvoren-gui_fr.qm", "qtbase_de.qm", "halvoren-gui_en.txt"} << QStringList{"fr=Français"};
    QTest::newRow("unreadable file keeps an unnamed language")
        << QStringList{"halvoren-gui_en.qm", "halvoren-gui_xx.qm"} << QStringList{"en=English", "xx="};
    QTest::newRow("empty folder") << QStringList() << QStringList();
}

void TestI18NManager::languagesAreListedByCodeWithTheirOwnNames()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    for (const QString& name : files) {
        // The ending decides between a real translation and junk: "halvoren-gui_en.txt" and
        // "halvoren-gui_xx.qm" both get the junk text. A new row needing a readable file must use
        // one of these two endings and a name that exists in the stage folder.
        if (name.endsWith(QLatin1String("_en.qm")) || name.endsWith(QLatin1String("_fr.qm")))
            stage(name, name);
        else
            writeFile(name, "not a translation file");
    }

    I18NManager manager;
    manager.initialize(m_folder->path());

    QStringList listed;
    // A language without a name gives just its code and the sign, as in "xx=".
    for (const I18NLanguage& language : manager.availableLanguages())
        listed << language.code + QLatin1Char('=') + language.name;
    QCOMPARE(listed, expected);
    // Listing the folder chooses nothing: until initializeCurrentLanguage() is called, the current
    // code is empty.
    QCOMPARE(manager.getCurrentLanguage().code, QString());
}

void TestI18NManager::startLanguageInstallsEveryFileOfItsCode_data()
{
    QTest::addColumn<QString>("extraFile"); // a copy of the English file under that name
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("currentName");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addColumn<QString>("languageName");
    QTest::addColumn<bool>("errorLogged");

    QTest::newRow("english") << "" << "en" << "English" << "Global preferences" << "English" << false;
    QTest::newRow("french") << "" << "fr" << "Français" << "Préférences globales" << "Français" << false;
    // Sorted before the program's file: installed first, so the program's own texts win.
    QTest::newRow("french with an earlier file of the code")
        << "another_fr.qm" << "fr" << "Français" << "Global preferences" << "Français" << false;
    // Qt asks the translator installed last first, so here the English copy answers before the
    // program's French file and even the language's name reads "English". The manager's current
    // name is still expected to be "Français". In the row above, the title is English because the
    // French file has no text for it and the search falls through to the earlier copy.
    QTest::newRow("french with a later file of the code")
        << "zz_fr.qm" << "fr" << "Français" << "Global preferences" << "English" << false;
    // No translator is installed for a code without a file, so both lookups return their French
    // source texts.
    QTest::newRow("unknown code") << "" << "de" << "" << "Préférences globales" << "Français" << true;
}

void TestI18NManager::startLanguageInstallsEveryFileOfItsCode()
{
    QFETCH(QString, extraFile);
    QFETCH(QString, code);
    QFETCH(QString, currentName);
    QFETCH(QString, dialogTitle);
    QFETCH(QString, languageName);
    QFETCH(bool, errorLogged);
    stage(QStringLiteral("halvoren-gui_en.qm"), QStringLiteral("halvoren-gui_en.qm"));
    stage(QStringLiteral("halvoren-gui_fr.qm"), QStringLiteral("halvoren-gui_fr.qm"));
    if (!extraFile.isEmpty())
        stage(QStringLiteral("halvoren-gui_en.qm"), extraFile);

    LogCapture log;
    {
        // The inner block destroys the manager before the last comparison, while the log outlives
        // it.
        I18NManager manager;
        manager.initialize(m_folder->path());
        manager.initializeCurrentLanguage(code);

        // A code that can't be loaded leaves the current language empty instead of storing the
        // code asked for.
        QCOMPARE(manager.getCurrentLanguage().code, errorLogged ? QString() : code);
        QCOMPARE(manager.getCurrentLanguage().name, currentName);
        QCOMPARE(translated("GlobalSettingDialog", "Préférences globales"), dialogTitle);
        QCOMPARE(translated("MainWindow", "Français"), languageName);
        // Compared with the flag rather than just verified, so the rows that succeed also prove
        // that this message was not logged.
        QCOMPARE(log.contains(40000, QStringLiteral("Impossible de charger la langue de")), errorLogged);
    }
    // The translators go with the manager.
    QCOMPARE(translated("GlobalSettingDialog", "Préférences globales"), QStringLiteral("Préférences globales"));
}

void TestI18NManager::qtsOwnTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("shippedInFolder"); // Qt's French file beside the program's
    QTest::addColumn<QString>("cancelText");

    QTest::newRow("french, shipped") << "fr" << true << "Annuler";
    // The French Qt file lies in the folder here too; "Cancel" shows that it isn't installed for
    // another code.
    QTest::newRow("english, shipped") << "en" << true << "Cancel";
    // A program built where Qt's translations were missing takes those of the Qt it runs on.
    QTest::newRow("french, from Qt's folder") << "fr" << false << "Annuler";
    QTest::newRow("english, from Qt's folder") << "en" << false << "Cancel";
}

// The standard buttons of every dialog come from Qt's own translation, staged beside the
// program's French file, or else from the Qt the program runs on.
void TestI18NManager::qtsOwnTextsFollowTheLanguage()
{
    QFETCH(QString, code);
    QFETCH(bool, shippedInFolder);
    QFETCH(QString, cancelText);
    const QString qtFrench = shippedInFolder
                                 ? QStringLiteral(HALVOREN_STAGE_DIR "/i18n/qtbase_fr.qm")
                                 : QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_fr.qm");
    // Checked for the English rows as well, since without a French file to leave out they would
    // prove nothing. The skip ends this row only.
    if (!QFile::exists(qtFrench))
        QSKIP("Qt's French translations are not installed (qttranslations5-l10n)");
    stage(QStringLiteral("halvoren-gui_en.qm"), QStringLiteral("halvoren-gui_en.qm"));
    stage(QStringLiteral("halvoren-gui_fr.qm"), QStringLiteral("halvoren-gui_fr.qm"));
    if (shippedInFolder)
        stage(QStringLiteral("qtbase_fr.qm"), QStringLiteral("qtbase_fr.qm"));

    I18NManager manager;
    manager.initialize(m_folder->path());
    // Still two with qtbase_fr.qm in the folder: Qt's file goes with a language but doesn't count
    // as one.
    QCOMPARE(manager.availableLanguages().size(), 2);
    manager.initializeCurrentLanguage(code);

    // Built after the language is installed, because a standard button takes its text when it is
    // created.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancelText);
}

void TestI18NManager::changingLanguageOnlyAnnouncesIt_data()
{
    QTest::addColumn<QString>("newCode");
    QTest::addColumn<QString>("expectedCode");
    QTest::addColumn<bool>("announced");

    QTest::newRow("another language") << "en" << "en" << true;
    // Choosing the language already in use is announced as well; the manager doesn't filter it
    // out.
    QTest::newRow("the current language") << "fr" << "fr" << true;
    // An unknown code changes nothing: no signal, and "fr" stays current.
    QTest::newRow("unknown language") << "de" << "fr" << false;
}

void TestI18NManager::changingLanguageOnlyAnnouncesIt()
{
    QFETCH(QString, newCode);
    QFETCH(QString, expectedCode);
    QFETCH(bool, announced);
    stage(QStringLiteral("halvoren-gui_en.qm"), QStringLiteral("halvoren-gui_en.qm"));
    stage(QStringLiteral("halvoren-gui_fr.qm"), QStringLiteral("halvoren-gui_fr.qm"));

    I18NManager manager;
    manager.initialize(m_folder->path());
    manager.initializeCurrentLanguage(QStringLiteral("fr"));
    // Connected after the start language is set, so that only signals from the change itself are
    // counted.
    QSignalSpy changed(&manager, &I18NManager::languageChanged);

    manager.changeCurrentLanguage(newCode);

    QCOMPARE(changed.count(), announced ? 1 : 0);
    // The current code moves to the new language at once, while the installed translators stay. In
    // the "en" row the code is "en" but the title below is still French; it would read "Global
    // preferences" if the English file had been installed.
    QCOMPARE(manager.getCurrentLanguage().code, expectedCode);
    // The texts change at the next start only.
    QCOMPARE(translated("GlobalSettingDialog", "Préférences globales"), QStringLiteral("Préférences globales"));
}

// One test builds a QDialogButtonBox, a widget, so the main function used here has to create a
// QApplication and not just a QCoreApplication.
HALVOREN_TEST_MAIN(TestI18NManager)
#include "tst_i18nmanager.moc"
