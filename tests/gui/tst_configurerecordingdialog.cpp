/*
 * Drives a ConfigureRecordingDialog through its setters and through widgets found by object name,
 * then checks what it shows, returns and logs. Each test builds its own dialog, so no choice
 * carries over from one to the next. Where log messages matter, a LogCapture is made before the
 * calls that may log. A ScriptedPrompter stands in for the folder chooser. The expected texts are
 * in French and are compared as they stand, so a change of wording in the dialog has to be made
 * here too.
 */
#include "LogCapture.h"
#include "ScriptedPrompter.h"
#include "TestSetup.h"
#include "dialogs/ConfigureRecordingDialog.h"
#include "settings/HalvorenSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Halvoren::Core::Log;

// The recording preferences dialog: formats by value, folders that must exist, and OK
// refused while the folder is missing.
class TestConfigureRecordingDialog : public QObject
{
    Q_OBJECT

    static QPushButton* okButton(ConfigureRecordingDialog& dialog)
    {
        // findChild gives null when no child has this object name, so the form must keep the name
        // buttonBox for every check on OK.
        return dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    }

private slots:
    void formatsAreChosenByValue_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("shown");
        // True means two things at once: an error is expected in the log, and getFormat must fall
        // back to 0.
        QTest::addColumn<bool>("logged");

        QTest::newRow("Zelvo file") << 0 << "Fichier Zelvo" << false;
        QTest::newRow("miniSEED file") << 1 << "Fichier miniSeed" << false;
        QTest::newRow("Zelvo tree") << 2 << "Arborescence Zelvo" << false;
        QTest::newRow("SDS") << 3 << "Arborescence SDS" << false;
        // A new dialog stands on 0, so after the refused 7 both the shown text and the returned
        // value must still be those of the first row.
        QTest::newRow("unknown keeps the choice") << 7 << "Fichier Zelvo" << true;
    }

    void formatsAreChosenByValue()
    {
        QFETCH(int, format);
        QFETCH(QString, shown);
        QFETCH(bool, logged);

        LogCapture log;
        ConfigureRecordingDialog dialog;
        dialog.setFormat(FormatType(format));
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("recordingFormatComboBox"))->currentText(), shown);
        QCOMPARE(int(dialog.getFormat()), logged ? 0 : format);
        // Comparing with logged checks both directions: the message naming the number must be
        // there for 7 and absent for 0 to 3.
        QCOMPARE(log.contains(LogLevels::Error, QStringLiteral("Impossible de reconnaître %1 comme un format valide")
                                                    .arg(format)),
                 logged);
    }

    void okNeedsAnExistingFolder()
    {
        QTemporaryDir folder;
        LogCapture log;
        ConfigureRecordingDialog dialog;
        QVERIFY(!okButton(dialog)->isEnabled());

        // Nothing creates "gone" inside the temporary folder, so it is sure to be missing. The
        // refused path must not be kept: the getter stays empty.
        dialog.setFolder(folder.filePath(QStringLiteral("gone")));
        QCOMPARE(dialog.getFolder(), QString());
        QVERIFY(log.contains(LogLevels::Error, QStringLiteral("Impossible de reconnaître le répertoire")));
        QVERIFY(!okButton(dialog)->isEnabled());
        QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("labelError"))->text().isEmpty());

        dialog.setFolder(folder.path());
        QCOMPARE(dialog.getFolder(), folder.path());
        QVERIFY(okButton(dialog)->isEnabled());

        // Typed by hand, a folder that does not exist is refused as well.
        dialog.findChild<QLineEdit*>(QStringLiteral("recordingFolderLineEdit"))->setText(folder.filePath("typo"));
        // setText emits textChanged but not textEdited, so OK has to follow each change of the
        // text, not just keystrokes.
        QVERIFY(!okButton(dialog)->isEnabled());
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("labelError"))->text(),
                 QStringLiteral("Le répertoire d'enregistrement n'existe pas."));
    }

    // The default folder is made by the first recording: shown before it exists, taken by OK,
    // with no error.
    void theDefaultFolderIsTakenBeforeItExists()
    {
        const QString folder = HalvorenSettings::defaultRecordingFolder();
        // An earlier run may have left the folder. Everything under this path is deleted, so the
        // settings in force must name a place the test may empty.
        QDir(folder).removeRecursively();
        QVERIFY(!QFileInfo::exists(folder));
        LogCapture log;
        ConfigureRecordingDialog dialog;
        dialog.setFolder(folder);
        QCOMPARE(dialog.getFolder(), folder);
        QVERIFY(okButton(dialog)->isEnabled());
        // The dialog is never shown, so isVisible() would be false whatever the label's state;
        // isVisibleTo tells whether it would show along with the dialog.
        QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("labelError"))->isVisibleTo(&dialog));
        QVERIFY(!log.contains(LogLevels::Error));
    }

    void browsingTakesTheCanonicalFolder()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath(QStringLiteral("real"));
        QFile::link(root.filePath(QStringLiteral("real")), root.filePath(QStringLiteral("link")));
        ConfigureRecordingDialog dialog;
        ScriptedPrompter prompter;
        QToolButton* browse = dialog.findChild<QToolButton*>(QStringLiteral("recordingFolderToolButton"));

        // One scripted answer serves one click. The next click finds none left and counts as
        // cancelled.
        prompter.answerFile(root.filePath(QStringLiteral("link")));
        browse->click();
        // The temporary folder may itself lie behind a link, so the expected path is made
        // canonical too instead of being joined from root.
        QCOMPARE(dialog.getFolder(), QFileInfo(root.filePath(QStringLiteral("real"))).canonicalFilePath());

        LogCapture log;
        // Cancelled: nothing changes, nothing is logged.
        browse->click();
        QCOMPARE(dialog.getFolder(), QFileInfo(root.filePath(QStringLiteral("real"))).canonicalFilePath());
        QVERIFY(!log.contains(LogLevels::Error));

        prompter.answerFile(root.filePath(QStringLiteral("vanished")));
        browse->click();
        QCOMPARE(dialog.getFolder(), QFileInfo(root.filePath(QStringLiteral("real"))).canonicalFilePath());
        QVERIFY(log.contains(LogLevels::Error, QStringLiteral("Le répertoire sélectionné n'existe pas")));
        // The cancelled click opened the chooser as well: one accepted, one cancelled and one
        // refused make three.
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Folder).size(), 3);
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Folder).first().title,
                 QStringLiteral("Sélectionner un dossier d'enregistrement des données"));
    }

    void healthStateFlagRoundTrips()
    {
        ConfigureRecordingDialog dialog;
        QVERIFY(!dialog.isEnableHealthStateRecording());
        dialog.enableHealthStateRecording(true);
        QVERIFY(dialog.isEnableHealthStateRecording());
    }
};

HALVOREN_TEST_MAIN(TestConfigureRecordingDialog)

#include "tst_configurerecordingdialog.moc"
