/*
 * Exercises the folders dialog through its widgets, found by object name, and then checks the
 * stored paths and the files on disk. Before each test, init() builds a new temporary installation
 * and clears the stored folders, so the tests do not depend on each other. Since the dialog reads
 * and stores in the background, a test waits with OwnedWorkEnd after making it and again after
 * pressing OK; acceptWith() holds that sequence for most of them. The remaining helpers break
 * something on purpose: a slow disk, a size limit, a folder that cannot be written. These last
 * only for a scope or until reset, so that the checks afterwards meet a normal disk.
 */
#include "EventLoopStallMeter.h"
#include "FailingDisk.h"
#include "NestedLoopProbe.h"
#include "OwnedWorkEnd.h"
#include "ScriptedPrompter.h"
#include "SlowDisk.h"
#include "TestSetup.h"
#include "UnwritableFolder.h"
#include "UserSettings.h"

#include "application/StartupPaths.h"
#include "dialogs/GlobalSettingDialog.h"
#include "settings/GlobalSettings.h"
#include "utils/qt/FilesBeingWritten.h"
#include "utils/qt/OffWindowWork.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>

// The per-user folders dialog against a small installation of its own (bin/, config/,
// models/pattern/) and target folders in a temporary tree.
class TestGlobalSettingDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void fieldsShowStoredPathsOrDocumentsDefaults_data();
    void fieldsShowStoredPathsOrDocumentsDefaults();
    void storedFoldersAreReadAndStoredOffTheWindowsThread();
    void browsingReplacesFieldOnlyWithChosenFolder_data();
    void browsingReplacesFieldOnlyWithChosenFolder();
    void acceptancePreparesFoldersThenStoresPaths_data();
    void acceptancePreparesFoldersThenStoresPaths();
    void existingTargetFilesAreNeverOverwritten();
    void copiesOfReadOnlyDefaultsAreWritable();
    void typedRelativeFoldersAreFoundFromAnotherWorkingFolder();
    void movedSettingsKeepTheUsersFiles();
    void choiceTheDiskRefusesKeepsTheDialogOpen();
    void unwritableUserFolderIsNamedWithItsCause();

private:
    // QDir::filePath() returns an absolute path unchanged, so readFile() and writeFile() take full
    // paths as well as paths relative to the temporary root.
    QString path(const QString& relative) const { return QDir(m_root->path()).filePath(relative); }
    void writeFile(const QString& relative, const QByteArray& content) const;
    QByteArray readFile(const QString& relative) const;
    // Reads through a new GlobalSettings, not one kept from before the dialog stored its choice.
    static QString storedUser() { return GlobalSettings().getUserSettingsPath(); }

    // Fills the three fields, presses OK and tells whether the dialog accepted.
    bool acceptWith(GlobalSettingDialog& dialog, const QString& user, const QString& save, const QString& models);

    // Replaced by init() before each test, which deletes the previous tree with whatever the
    // dialog copied into it.
    QScopedPointer<QTemporaryDir> m_root;
};

// Runs before each test function and again before each data row, so a row may delete or damage the
// defaults without harm to the next. The contents are short and distinct, which lets a later
// comparison tell which file a copy came from.
void TestGlobalSettingDialog::init()
{
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("install/bin")));
    writeFile(QStringLiteral("install/config/halvoren.properties"), "i18n=fr\n");
    writeFile(QStringLiteral("install/config/healthStateValidator.properties"), "rules\n");
    writeFile(QStringLiteral("install/models/pattern/low.txt"), "low\n");
    // A hidden file in a subfolder: a copy that lists folders with Qt's default filters would miss
    // it.
    writeFile(QStringLiteral("install/models/pattern/idc/.hidden"), "hidden\n");
    writeFile(QStringLiteral("install/models/pattern/idc/high.txt"), "high\n");

    // The stored folders live outside the temporary tree, so a new tree alone would not clear what
    // the previous test stored.
    unsetFolderSettings();
}

void TestGlobalSettingDialog::writeFile(const QString& relative, const QByteArray& content) const
{
    // Creates the missing parent folders first, as opening a file for writing does not. A failed
    // check here marks the test as failed but leaves only this helper; the caller goes on.
    QVERIFY(QDir().mkpath(QFileInfo(path(relative)).absolutePath()));
    QFile file(path(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray TestGlobalSettingDialog::readFile(const QString& relative) const
{
    QFile file(path(relative));
    // A file that cannot be opened gives a marker and not an empty array, so a failed comparison
    // tells a missing file from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Gives false in three cases: the first read did not end in time, the work after OK did not, or
// the dialog stayed unaccepted. A caller that needs the reason looks at labelError.
bool TestGlobalSettingDialog::acceptWith(GlobalSettingDialog& dialog, const QString& user, const QString& save,
                                         const QString& models)
{
    // Relative folders typed in the fields are resolved against this folder, so "../user" means
    // install/user in the temporary tree.
    dialog.setProgramFolder(path(QStringLiteral("install/bin")));
    // The stored folders shown first: typed before, the fields would get them over the text.
    if (!OwnedWorkEnd::wait(&dialog))
        return false;
    dialog.findChild<QLineEdit*>(QStringLiteral("importUserPathLineEdit"))->setText(user);
    dialog.findChild<QLineEdit*>(QStringLiteral("importSavePathLineEdit"))->setText(save);
    dialog.findChild<QLineEdit*>(QStringLiteral("importModelsPathLineEdit"))->setText(models);
    // Clears the result of an earlier try, as the same dialog may be used twice; the result read
    // at the end then comes from this click.
    dialog.setResult(QDialog::Rejected);
    dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    // The click only starts the work. The result is read after the wait, once the dialog has had
    // its chance to accept.
    return OwnedWorkEnd::wait(&dialog) && dialog.result() == QDialog::Accepted;
}

void TestGlobalSettingDialog::fieldsShowStoredPathsOrDocumentsDefaults_data()
{
    QTest::addColumn<bool>("stored");

    QTest::newRow("nothing stored") << false;
    QTest::newRow("stored, folders missing") << true;
}

void TestGlobalSettingDialog::fieldsShowStoredPathsOrDocumentsDefaults()
{
    QFETCH(bool, stored);
    // Stored in a block of its own, so the settings object is gone before the dialog reads the
    // paths.
    if (stored) {
        GlobalSettings settings;
        settings.setUserSettingsPath(QStringLiteral("/nowhere/user"));
        // A relative path must come back as it was stored: the dialog shows it without making it
        // absolute.
        settings.setSaveSettingsPath(QStringLiteral("relative/save"));
        settings.setModelsSettingsPath(QStringLiteral("/nowhere/models"));
    }
    // The list of standard locations can be empty; the home folder then stands in for the
    // documents folder.
    const QString documents =
        QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0, QDir::homePath());

    GlobalSettingDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Préférences globales"));
    QVERIFY(OwnedWorkEnd::wait(&dialog));
    // Stored folders that do not exist are no error while the dialog is merely shown.
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("labelError"))->isHidden());
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("importUserPathLineEdit"))->text(),
             stored ? QStringLiteral("/nowhere/user") : documents + QStringLiteral("/Halvoren/config"));
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("importSavePathLineEdit"))->text(),
             stored ? QStringLiteral("relative/save") : documents + QStringLiteral("/Halvoren/save"));
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("importModelsPathLineEdit"))->text(),
             stored ? QStringLiteral("/nowhere/models") : documents + QStringLiteral("/Halvoren/models"));
}

// The per-user file and the chosen folders on a home with network delays: the dialog shows at
// once, says that it reads, offers nothing to edit or accept meanwhile; its OK prepares and
// stores off the window's thread, which the dialog and the program's quit wait for; the window
// answers throughout. Closed before the read ends, it goes without waiting for the disk.
void TestGlobalSettingDialog::storedFoldersAreReadAndStoredOffTheWindowsThread()
{
    {
        // Written before the disk is slowed, so this store on the test's own thread is not counted
        // against the dialog.
        GlobalSettings settings;
        settings.setUserSettingsPath(QStringLiteral("/stored/user"));
    }
    // Brought to native separators because it is compared below, as plain text, with the file name
    // the write reports.
    const QString file = QDir::toNativeSeparators(GlobalSettings().fileName());
    const QString home = QFileInfo(file).absolutePath();
    // Held by a pointer so that the delays can be lifted before the last read of the test. The
    // slowed folder is the one that holds the per-user file.
    QScopedPointer<SlowDisk> disk(new SlowDisk(home, 300, 600, 300));
    // Started before the dialog is made, so that a pause in the constructor counts too.
    EventLoopStallMeter window;
    QScopedPointer<GlobalSettingDialog> dialog;
    {
        // A nested event loop would keep the stall meter content while the constructor still
        // waited for the disk. The probe catches that way of hiding a wait.
        const NestedLoopProbe probe;
        dialog.reset(new GlobalSettingDialog);
        QVERIFY2(!probe.fired(), "the read ran an event loop inside the dialog's making");
    }
    const qint64 making = window.longestMSecs();
    QVERIFY2(making < EventLoopStallMeter::boundMSecs, qPrintable(QStringLiteral("the making took %1 ms").arg(making)));
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("importUserPathLineEdit"));
    auto* work = dialog->findChild<QLabel*>(QStringLiteral("labelWork"));
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    QVERIFY(!work->isHidden());
    QCOMPARE(work->text(), QStringLiteral("Lecture des préférences globales en cours…"));
    // Text typed now would be overwritten once the stored folders arrive, and an OK would store
    // fields not yet filled.
    QVERIFY(!field->isEnabled() && !ok->isEnabled());
    QVERIFY(OwnedWorkEnd::wait(dialog.data()));
    QCOMPARE(field->text(), QStringLiteral("/stored/user"));
    QVERIFY(work->isHidden());
    QVERIFY(field->isEnabled() && ok->isEnabled());

    dialog->setProgramFolder(path(QStringLiteral("install/bin")));
    field->setText(path(QStringLiteral("home/config")));
    dialog->findChild<QLineEdit*>(QStringLiteral("importSavePathLineEdit"))->setText(path(QStringLiteral("home/save")));
    dialog->findChild<QLineEdit*>(QStringLiteral("importModelsPathLineEdit"))->setText(path(QStringLiteral("home/models")));
    // Set to rejected so that the accepted result checked below can come only from this OK.
    dialog->setResult(QDialog::Rejected);
    {
        const NestedLoopProbe probe;
        ok->click();
        QVERIFY2(!probe.fired(), "the acceptance ran an event loop inside the click");
    }
    // Checked right after the click, with no wait between: the dialog must be in its busy state by
    // the time the click returns.
    QCOMPARE(work->text(),
             QStringLiteral("Préparation des répertoires et enregistrement des préférences globales en cours…"));
    QVERIFY(!work->isHidden() && !field->isEnabled() && !ok->isEnabled());
    // The write has to be registered as soon as the click returns, under the name of the per-user
    // file; a quit that looks for files being written could otherwise miss it.
    const QList<OffWindowWork*> writing = FilesBeingWritten::works();
    QVERIFY(std::any_of(writing.cbegin(), writing.cend(),
                        [&file](const OffWindowWork* write) { return write->fileBeingWritten() == file; }));
    // Escape meanwhile lets the store end: the dialog tells how it went.
    dialog->reject();
    QVERIFY(OwnedWorkEnd::wait(dialog.data()));
    // Accepted although reject() was called meanwhile: the escape must neither cancel the store
    // nor replace its outcome.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(work->isHidden());

    // Closed during its read: the close neither runs an event loop nor waits for the disk,
    // whose read is still under way once the dialog is gone.
    dialog.reset(new GlobalSettingDialog);
    {
        const NestedLoopProbe probe;
        dialog.reset();
        QVERIFY2(!probe.fired(), "the close ran an event loop");
    }
    // Looked for under the application, not the dialog: work owned by the dialog would have gone
    // with it. Finding one still under way shows that the close did not wait.
    const QList<OffWindowWork*> left = QCoreApplication::instance()->findChildren<OffWindowWork*>();
    QVERIFY2(std::any_of(left.cbegin(), left.cend(), [](const OffWindowWork* read) { return read->isUnderWay(); }),
             "the close waited for the read");
    // What the read started ends with the program's event loop.
    QTRY_VERIFY_WITH_TIMEOUT(FilesBeingWritten::works().isEmpty()
                                 && QCoreApplication::instance()->findChildren<OffWindowWork*>().isEmpty(),
                             10000);

    // Covers the whole sequence, with the making, the store, the close and the waits between them,
    // where the earlier measure covered the making alone.
    const qint64 stall = window.longestMSecs();
    QVERIFY2(stall < EventLoopStallMeter::boundMSecs, qPrintable(QStringLiteral("the window stood still %1 ms").arg(stall)));
    // Without this the next check would prove nothing: no slowed call on this thread is also what
    // a disk that was never touched would give.
    QVERIFY(disk->slowedCalls() > 0);
    QCOMPARE(disk->slowedCallsOnThisThread(), 0);
    // The delays end here, since the next line reads the settings on the test's own thread.
    disk.reset();
    QCOMPARE(GlobalSettings().getUserSettingsPath(), path(QStringLiteral("home/config")));
}

void TestGlobalSettingDialog::browsingReplacesFieldOnlyWithChosenFolder_data()
{
    // The first two columns are object names, so each row ties a button to the one field it may
    // change. An empty chosen folder stands for a cancelled chooser.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("user folder chosen") << "importUserPathToolButton" << "importUserPathLineEdit"
                                        << "Import du répertoire de la configuration utilisateur" << "/data/user";
    QTest::newRow("save folder chosen") << "importSavePathToolButton" << "importSavePathLineEdit"
                                        << "Import du répertoire de sauvegarde des validations" << "/data/save";
    QTest::newRow("models folder chosen") << "importModelsPathToolButton" << "importModelsPathLineEdit"
                                          << "Import du répertoire des fichiers de modèles" << "/data/models";
    QTest::newRow("chooser cancelled") << "importSavePathToolButton" << "importSavePathLineEdit"
                                       << "Import du répertoire de sauvegarde des validations" << "";
}

void TestGlobalSettingDialog::browsingReplacesFieldOnlyWithChosenFolder()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, caption);
    QFETCH(QString, chosen);

    ScriptedPrompter prompter;
    // Nothing is scripted for the cancelled row; the chooser then has no folder to give back.
    if (!chosen.isEmpty())
        prompter.answerFile(chosen);
    GlobalSettingDialog dialog;
    // The stored folders must be in the fields before the text is remembered, or their arrival
    // would look like a change made by the button.
    QVERIFY(OwnedWorkEnd::wait(&dialog));
    auto* edit = dialog.findChild<QLineEdit*>(field);
    const QString before = edit->text();

    dialog.findChild<QToolButton*>(button)->click();

    // One chooser per click, also when it is cancelled; the caption then shows that the button
    // opened the one meant for its own folder.
    QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Folder).size(), 1);
    QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Folder).first().title, caption);
    QCOMPARE(edit->text(), chosen.isEmpty() ? before : chosen);
}

void TestGlobalSettingDialog::acceptancePreparesFoldersThenStoresPaths_data()
{
    // The fault column names the damage the test does before the dialog opens, and is empty for a
    // sound installation. The errors column lists the expected messages in order; an empty list
    // means the dialog must accept.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("models");
    QTest::addColumn<QStringList>("errors");

    // Rows write <root> in place of the temporary folder, because Qt Test builds the table before
    // init() makes the folder that a row will use.
    const QString userError = QStringLiteral("Erreur lors de la copie de la configuration dans %1 : %2");
    const QString saveError = QStringLiteral("Erreur lors de la création du répertoire des sauvegardes");
    const QString modelsError = QStringLiteral("Erreur lors de la copie des fichiers modèles");
    const QString modelsRequired = QStringLiteral("Le répertoire des fichiers modèles doit être renseigné");

    // Without a models folder the spectral view has no pattern to offer.
    QTest::newRow("all empty") << "" << "" << "" << "" << QStringList{modelsRequired};
    QTest::newRow("models empty") << "" << "home/config" << "home/save" << "" << QStringList{modelsRequired};
    // Only the models folder is required. An empty user or save folder is accepted and stored as
    // empty.
    QTest::newRow("user and save empty") << "" << "" << "" << "home/models" << QStringList();
    QTest::newRow("new folders") << "" << "home/config" << "home/save" << "home/models" << QStringList();
    QTest::newRow("relative to the program") << "" << "../user" << "../saves" << "../mine" << QStringList();
    QTest::newRow("default file missing")
        << "no validator rules" << "home/config" << "home/save" << "home/models"
        << QStringList{userError.arg(QStringLiteral("<root>/home/config"),
                                     QStringLiteral("<root>/install/config/healthStateValidator.properties"
                                                    " : fichier ou dossier introuvable"))};
    // The test writes a plain file named "file" at the root, so no folder can be created below it.
    QTest::newRow("save folder under a file") << "" << "home/config" << "file/save" << "home/models"
                                              << QStringList{saveError};
    QTest::newRow("target pattern is a file") << "pattern file" << "home/config" << "home/save" << "home/models"
                                              << QStringList{modelsError};
    QTest::newRow("missing default patterns") << "no patterns" << "home/config" << "home/save" << "home/models"
                                              << QStringList{modelsError};
    // The target lies inside the folder being copied. Copied anyway, the patterns would land in
    // their own source, which the copy could then meet again.
    QTest::newRow("models inside the defaults") << "" << "home/config" << "home/save"
                                                << "install/models/pattern/nested" << QStringList{modelsError};
    // One failure does not stop the others from being found: the label must hold the three
    // messages in the order user, save, models.
    QTest::newRow("three failures in order")
        << "no validator rules" << "file/config" << "file/save" << "file/models"
        << QStringList{userError.arg(QStringLiteral("<root>/file/config"),
                                     QStringLiteral("un élément du chemin n'est pas un dossier")),
                       saveError, modelsError};
    QTest::newRow("link loop in the defaults") << "link loop" << "home/config" << "home/save" << "home/models"
                                               << QStringList();
}

void TestGlobalSettingDialog::acceptancePreparesFoldersThenStoresPaths()
{
    QFETCH(QString, fault);
    QFETCH(QString, user);
    QFETCH(QString, save);
    QFETCH(QString, models);
    QFETCH(QStringList, errors);
    // Only now is the temporary folder of this row known, so the expected texts are completed
    // here.
    errors.replaceInStrings(QStringLiteral("<root>"), m_root->path());

    writeFile(QStringLiteral("file"), "a file, not a folder");
    if (fault == QLatin1String("no validator rules"))
        QVERIFY(QFile::remove(path(QStringLiteral("install/config/healthStateValidator.properties"))));
    if (fault == QLatin1String("pattern file"))
        writeFile(QStringLiteral("home/models/pattern"), "in the way");
    if (fault == QLatin1String("no patterns"))
        QVERIFY(QDir(path(QStringLiteral("install/models/pattern"))).removeRecursively());
    if (fault == QLatin1String("link loop")) {
        // QFile::link() takes the target first and the link second. The link idc/loop leads back
        // to pattern, which holds idc, so a copy that followed links would go down
        // pattern/idc/loop/idc/loop without end.
        QVERIFY(QFile::link(path(QStringLiteral("install/models/pattern")),
                            path(QStringLiteral("install/models/pattern/idc/loop"))));
        QVERIFY(QFile::link(path(QStringLiteral("install/models/pattern/low.txt")),
                            path(QStringLiteral("install/models/pattern/alias.txt"))));
    }

    // Paths stored before: a failed acceptance must keep them.
    {
        // These values are distinct from anything a row types, so the check after a failure tells
        // a kept path from one stored in part.
        GlobalSettings settings;
        settings.setUserSettingsPath(QStringLiteral("/before/user"));
        settings.setSaveSettingsPath(QStringLiteral("/before/save"));
        settings.setModelsSettingsPath(QStringLiteral("/before/models"));
    }

    // Paths typed relative to the temporary root, except those meant relative to the program.
    auto typed = [this](const QString& relative) {
        // "home/config" becomes a path under the temporary root, while "../user" and an empty text
        // reach the dialog as they are.
        return relative.isEmpty() || relative.startsWith(QLatin1String("..")) ? relative : path(relative);
    };
    GlobalSettingDialog dialog;
    const bool accepted = acceptWith(dialog, typed(user), typed(save), typed(models));

    auto* labelError = dialog.findChild<QLabel*>(QStringLiteral("labelError"));
    // The error label and the result must agree: hidden after an acceptance, shown after a
    // refusal.
    QCOMPARE(accepted, errors.isEmpty());
    QCOMPARE(labelError->isHidden(), errors.isEmpty());
    if (!errors.isEmpty()) {
        // Compared as one whole text, so a message too many, a missing one or another order fails
        // the row.
        QCOMPARE(labelError->text(), errors.join(QStringLiteral("\r\n")));
        QCOMPARE(storedUser(), QStringLiteral("/before/user"));
        QCOMPARE(GlobalSettings().getSaveSettingsPath(), QStringLiteral("/before/save"));
        QCOMPARE(GlobalSettings().getModelsSettingsPath(), QStringLiteral("/before/models"));
        // Every field is checked before anything is written.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("home/config"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("home/save"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("install/user"))));
        // The checks below describe prepared folders, which a refused choice does not have.
        return;
    }

    // The expected folders are worked out as the dialog should find them: "../user" taken from
    // install/bin gives install/user, and an absolute path stays as it is. For an empty text the
    // result means nothing, and the comparisons below replace it.
    const QDir program(path(QStringLiteral("install/bin")));
    const QString userFolder = QDir::cleanPath(program.absoluteFilePath(typed(user)));
    const QString saveFolder = QDir::cleanPath(program.absoluteFilePath(typed(save)));
    const QString modelsFolder = QDir::cleanPath(program.absoluteFilePath(typed(models)));
    const GlobalSettings stored;
    QCOMPARE(stored.isUserSettingsPathSet(), !user.isEmpty());
    // Each folder is stored as the folder prepared.
    QCOMPARE(stored.getUserSettingsPath(), user.isEmpty() ? QString() : userFolder);
    QCOMPARE(stored.getSaveSettingsPath(), save.isEmpty() ? QString() : saveFolder);
    QCOMPARE(stored.getModelsSettingsPath(), models.isEmpty() ? QString() : modelsFolder);
    // The row with an empty user folder ends here, as no settings file was to be copied for it.
    if (user.isEmpty())
        return;

    QCOMPARE(readFile(userFolder + QStringLiteral("/halvoren.properties")), QByteArray("i18n=fr\n"));
    QCOMPARE(readFile(userFolder + QStringLiteral("/healthStateValidator.properties")), QByteArray("rules\n"));
    QVERIFY(QFileInfo(saveFolder).isDir());
    // The save folder is created but gets no files, unlike the other two.
    QVERIFY(QDir(saveFolder).isEmpty());
    QCOMPARE(readFile(modelsFolder + QStringLiteral("/pattern/low.txt")), QByteArray("low\n"));
    QCOMPARE(readFile(modelsFolder + QStringLiteral("/pattern/idc/high.txt")), QByteArray("high\n"));
    // Hidden files belong to the patterns too, and must be copied with their folder.
    QCOMPARE(readFile(modelsFolder + QStringLiteral("/pattern/idc/.hidden")), QByteArray("hidden\n"));
    // Links are not followed, so neither the loop nor the alias is copied.
    QVERIFY(!QFileInfo::exists(modelsFolder + QStringLiteral("/pattern/idc/loop")));
    QVERIFY(!QFileInfo::exists(modelsFolder + QStringLiteral("/pattern/alias.txt")));
}

void TestGlobalSettingDialog::existingTargetFilesAreNeverOverwritten()
{
    // One file is placed in each target folder and the others are left out, so the test sees both
    // halves: present files kept, missing ones filled in.
    writeFile(QStringLiteral("home/config/halvoren.properties"), "mine\n");
    writeFile(QStringLiteral("home/models/pattern/idc/high.txt"), "my high\n");

    // The second round finds the files copied by the first as well, and must accept again without
    // an error about files that exist.
    for (int opening = 0; opening < 2; ++opening) {
        GlobalSettingDialog dialog;
        QVERIFY(acceptWith(dialog, path(QStringLiteral("home/config")), path(QStringLiteral("home/save")),
                           path(QStringLiteral("home/models"))));
        QCOMPARE(readFile(QStringLiteral("home/config/halvoren.properties")), QByteArray("mine\n"));
        QCOMPARE(readFile(QStringLiteral("home/config/healthStateValidator.properties")), QByteArray("rules\n"));
        QCOMPARE(readFile(QStringLiteral("home/models/pattern/idc/high.txt")), QByteArray("my high\n"));
        QCOMPARE(readFile(QStringLiteral("home/models/pattern/low.txt")), QByteArray("low\n"));
    }
}

void TestGlobalSettingDialog::copiesOfReadOnlyDefaultsAreWritable()
{
    // QFile::copy() carries the permissions over, so a default installed read-only would become a
    // copy that the user's own settings could not be written to.
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(path(QStringLiteral("install/config/halvoren.properties")), readOnly));
    QVERIFY(QFile::setPermissions(path(QStringLiteral("install/models/pattern/low.txt")), readOnly));

    GlobalSettingDialog dialog;
    QVERIFY(acceptWith(dialog, path(QStringLiteral("home/config")), path(QStringLiteral("home/save")),
                       path(QStringLiteral("home/models"))));

    QVERIFY(QFile::permissions(path(QStringLiteral("home/config/halvoren.properties"))) & QFileDevice::WriteOwner);
    QVERIFY(QFile::permissions(path(QStringLiteral("home/models/pattern/low.txt"))) & QFileDevice::WriteOwner);
}

void TestGlobalSettingDialog::typedRelativeFoldersAreFoundFromAnotherWorkingFolder()
{
    GlobalSettingDialog dialog;
    // Relative to install/bin, the three folders land directly under install, as the next checks
    // expect.
    QVERIFY(acceptWith(dialog, QStringLiteral("../myconfig"), QStringLiteral("../mysaves"), QStringLiteral("../mine")));
    QCOMPARE(readFile(QStringLiteral("install/myconfig/halvoren.properties")), QByteArray("i18n=fr\n"));
    QVERIFY(QFileInfo(path(QStringLiteral("install/mysaves"))).isDir());
    QCOMPARE(readFile(QStringLiteral("install/mine/pattern/low.txt")), QByteArray("low\n"));

    // The next start, from another working folder, uses the folders the dialog prepared.
    QVERIFY(QDir().mkpath(path(QStringLiteral("elsewhere"))));
    // The working folder belongs to the whole process, so it is remembered and put back before the
    // comparisons. A failing check returns at once and would otherwise leave the later tests in a
    // folder about to be deleted.
    const QString workingFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(path(QStringLiteral("elsewhere"))));
    const StartupPaths paths(path(QStringLiteral("install/bin")));
    const GlobalSettings global;
    // Made absolute while still in the other folder: a path left relative would resolve under
    // "elsewhere" and fail the comparison below.
    const QString settingsFile = QFileInfo(paths.userSettingsFile(global)).absoluteFilePath();
    const QString saves = QFileInfo(paths.saveFolder(global)).absoluteFilePath();
    const QString patterns = QDir(paths.patternFolder(global)).absolutePath();
    QVERIFY(QDir::setCurrent(workingFolder));
    QCOMPARE(settingsFile, path(QStringLiteral("install/myconfig/halvoren.properties")));
    QCOMPARE(saves, path(QStringLiteral("install/mysaves")));
    QCOMPARE(patterns, path(QStringLiteral("install/mine/pattern")));
    QVERIFY(QFileInfo(patterns + QStringLiteral("/idc/high.txt")).isFile());
    // "../mysaves" resolved from "elsewhere" instead of from the program would be this folder, so
    // it must not exist.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("mysaves"))));
}

void TestGlobalSettingDialog::movedSettingsKeepTheUsersFiles()
{
    // The settings in use: the recent connections and recording choices, the user's rules.
    writeFile(QStringLiteral("old/config/halvoren.properties"), "recordingFolder=/data\n");
    writeFile(QStringLiteral("old/config/healthStateValidator.properties"), "my rules\n");
    // Makes old/config the folder in use, from which the dialog should take the files for a newly
    // chosen one.
    GlobalSettings().setUserSettingsPath(path(QStringLiteral("old/config")));

    GlobalSettingDialog dialog;
    QVERIFY(acceptWith(dialog, path(QStringLiteral("new/config")), path(QStringLiteral("home/save")),
                       path(QStringLiteral("home/models"))));
    // The old folder's content, not the "i18n=fr" of the installed default: the settings in use go
    // before the defaults.
    QCOMPARE(readFile(QStringLiteral("new/config/halvoren.properties")), QByteArray("recordingFolder=/data\n"));
    QCOMPARE(readFile(QStringLiteral("new/config/healthStateValidator.properties")), QByteArray("my rules\n"));
    // The files are copied, not moved, so the former folder can still be used.
    QCOMPARE(readFile(QStringLiteral("old/config/halvoren.properties")), QByteArray("recordingFolder=/data\n"));

    // Files already in the chosen folder are that folder's own: they stay.
    writeFile(QStringLiteral("other/config/halvoren.properties"), "theirs\n");
    // The folder in use is now new/config, stored by the first dialog. The settings file already
    // there is kept, and the missing rules come from the folder in use, not from the installation.
    GlobalSettingDialog again;
    QVERIFY(acceptWith(again, path(QStringLiteral("other/config")), path(QStringLiteral("home/save")),
                       path(QStringLiteral("home/models"))));
    QCOMPARE(readFile(QStringLiteral("other/config/halvoren.properties")), QByteArray("theirs\n"));
    QCOMPARE(readFile(QStringLiteral("other/config/healthStateValidator.properties")), QByteArray("my rules\n"));
}

void TestGlobalSettingDialog::choiceTheDiskRefusesKeepsTheDialogOpen()
{
    // The per-user file, which the plug-in's own settings share, larger than the disk takes.
    const QString file = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"),
                                   QStringLiteral("HALVOREN"))
                             .fileName();
    const QString folder = QFileInfo(file).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    // The value alone has 4000 bytes, so any rewrite that keeps it goes past the limit of 2048 set
    // below, however short the new paths are.
    const QByteArray former = "[VR7]\nFirstStageFile=" + QByteArray(4000, 'f') + "\n";
    QVERIFY(FailingDisk::write(file, former));

    GlobalSettingDialog dialog;
    bool accepted = true;
    {
        // The limit ends with the block, before the checks, so that the second try with the same
        // dialog finds room again.
        FailingDisk::SizeLimit limit(2048);
        accepted = acceptWith(dialog, path(QStringLiteral("home/config")), path(QStringLiteral("home/save")),
                              path(QStringLiteral("home/models")));
    }
    QVERIFY(!accepted);
    auto* labelError = dialog.findChild<QLabel*>(QStringLiteral("labelError"));
    QVERIFY(!labelError->isHidden());
    // Both parts are needed: what could not be done, and the system's reason for it.
    QVERIFY2(labelError->text().contains(QStringLiteral("n'ont pas pu être enregistrées"))
                 && labelError->text().contains(QStringLiteral("taille de fichier maximale atteinte")),
             qPrintable(labelError->text()));
    // A refused write must leave the former file as it was, byte for byte, and not cut at the
    // limit.
    QCOMPARE(FailingDisk::read(file), former);
    // No temporary or partial file may stay beside it either.
    QCOMPARE(FailingDisk::entries(folder), QStringList{QFileInfo(file).fileName()});

    // With room again, the same OK stores the choice beside the plug-in's own settings.
    QVERIFY(acceptWith(dialog, path(QStringLiteral("home/config")), path(QStringLiteral("home/save")),
                       path(QStringLiteral("home/models"))));
    QCOMPARE(storedUser(), path(QStringLiteral("home/config")));
    // The key written above as FirstStageFile under [VR7] is read with its group as a prefix. Its
    // full length shows that storing the folders kept settings that are not the dialog's own.
    QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("VR7/FirstStageFile")).toByteArray(),
             QByteArray(4000, 'f'));
}

// The folder in use chosen again by an account that cannot write it: the dialog names the
// folder and the system's cause, and stores nothing.
void TestGlobalSettingDialog::unwritableUserFolderIsNamedWithItsCause()
{
    // Both files exist already, so nothing is left to copy; the refusal has to come from the
    // folder itself.
    writeFile(QStringLiteral("home/config/halvoren.properties"), "mine\n");
    writeFile(QStringLiteral("home/config/healthStateValidator.properties"), "my rules\n");
    GlobalSettingDialog dialog;
    bool accepted = true;
    {
        // Lasts for the block only: the folder is listed afterwards, and the temporary tree has to
        // be deleted at the end.
        const UnwritableFolder unwritable(path(QStringLiteral("home/config")));
        // Where the folder cannot be made unwritable the acceptance would succeed, so the test is
        // skipped rather than failed. The skip returns from the function, and the guard is
        // released on the way.
        if (!unwritable.isUnwritable())
            QSKIP("the file system takes no immutable flag");
        accepted = acceptWith(dialog, path(QStringLiteral("home/config")), path(QStringLiteral("home/save")),
                              path(QStringLiteral("home/models")));
    }
    QVERIFY(!accepted);
    const QString told = dialog.findChild<QLabel*>(QStringLiteral("labelError"))->text();
    // The beginning is compared exactly because it names the folder; the cause is only searched
    // for, as other details may stand around it.
    QVERIFY2(told.startsWith(QStringLiteral("Erreur lors de la copie de la configuration dans %1 : ")
                                 .arg(path(QStringLiteral("home/config"))))
                 && told.contains(QStringLiteral("permission refusée")),
             qPrintable(told));
    // init() cleared the stored folders, so a path found here could only come from the refused
    // choice.
    QVERIFY(!GlobalSettings().isUserSettingsPathSet());
    // Just the two files, so a trial write left nothing behind. The list stands in parentheses
    // because the macro would otherwise split it at its comma.
    QCOMPARE(FailingDisk::entries(path(QStringLiteral("home/config"))),
             (QStringList{QStringLiteral("halvoren.properties"), QStringLiteral("healthStateValidator.properties")}));
}

HALVOREN_TEST_MAIN(TestGlobalSettingDialog)
#include "tst_globalsettingdialog.moc"
