/*
 * Runs the program with its own folder locked against writing and checks what the user is told
 * when preferences cannot be saved there. One fixture and one lock, made before the first test,
 * serve all the tests, so they share a single installation. Each test queues its answers on a
 * ScriptedPrompter before the step that raises the prompts, then looks for the French texts in the
 * prompts, the captured log or the widgets. The last test starts no window and calls ProgramStart
 * directly.
 */
#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "UnwritableFolder.h"
#include "UserSettings.h"
#include "application/HalvorenApplication.h"
#include "application/ProgramStart.h"
#include "mainwindow/MainWindow.h"

#include "Recording/RecordingController.h"
#include "settings/GlobalSettings.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>

using namespace Halvoren::Core::Log;

// The installed program run by an account that cannot write its folder, where the user's
// preferences go when no folder is chosen: the window tells it and offers to choose a folder,
// no change is told stored, and the next start offers the folder again.
class TestUnwritableSettingsFolder : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;
    // Declared after m_program, so it is also destroyed before it if cleanupTestCase() has not
    // reset both.
    QScopedPointer<UnwritableFolder> m_unwritable;

private slots:
    void initTestCase()
    {
        // m_program is still null while the fixture is being constructed, so the callback works
        // from the installation it is handed. It must have run before init(), which dereferences
        // m_unwritable.
        m_program.reset(new ProgramFixture([this](const TestInstallation& installation) {
            m_unwritable.reset(new UnwritableFolder(installation.programFolder()));
        }));
    }

    void cleanupTestCase()
    {
        // The reverse of the setup order: the lock goes while the installation it refers to still
        // exists.
        m_unwritable.reset();
        m_program.reset();
    }

    void init()
    {
        // QSKIP in init() keeps the test body from running, so where the folder stays writable the
        // tests count as skipped and not as failed.
        if (!m_unwritable->isUnwritable())
            QSKIP("the file system takes no immutable flag");
    }

    void theWindowTellsItAndOffersAFolder()
    {
        ScriptedPrompter prompter;
        // Yes accepts the offer to choose a folder, which opens the dialog; rejecting that dialog
        // below leaves no folder chosen.
        prompter.answerMessage(QMessageBox::Yes);
        QString offered;
        prompter.answerDialog([&offered](QDialog* dialog) {
            // The class name is kept as text because the dialog is gone by the time it is
            // compared.
            offered = QString::fromLatin1(dialog->metaObject()->className());
            return int(QDialog::Rejected);
        });
        // Capturing begins before the window starts, since the toast checked below is raised by
        // the start itself.
        LogCapture log;
        MainWindow* window = m_program->startWindow();

        // Only the beginning of the message, hence startsWith() on the prompt and on the label.
        const QString told = QStringLiteral("Les préférences ne peuvent pas être enregistrées dans %1/halvoren.properties")
                                 .arg(m_program->installation().programFolder());
        QVERIFY(!prompter.prompts().isEmpty());
        QVERIFY2(prompter.prompts().first().text.startsWith(told), qPrintable(prompter.prompts().first().text));
        QCOMPARE(offered, QStringLiteral("GlobalSettingDialog"));
        QVERIFY(log.contains(LogLevels::ErrorToast, told));
        const QToolBar* banner = window->findChild<QToolBar*>(QStringLiteral("toastWidget"));
        QVERIFY(banner);
        // The banner and its text may come after startWindow() has returned, so both are polled.
        QTRY_VERIFY(banner->isVisible());
        const QLabel* label = banner->findChild<QLabel*>(QStringLiteral("labelMessage"));
        // This, or the refusal of the window's own first change, with its cause, which follows it.
        const QString file = m_program->installation().programFolder() + QStringLiteral("/halvoren.properties");
        QTRY_VERIFY2(label->text().startsWith(told)
                         || label->text().startsWith(QStringLiteral("Les préférences n'ont pas pu être enregistrées "
                                                                    "(fichier %1, ")
                                                         .arg(file)),
                     qPrintable(label->text()));
    }

    void aChangeIsNeverToldStored()
    {
        ScriptedPrompter prompter;
        prompter.answerMessage(QMessageBox::No);
        m_program->startWindow();
        // Created after the start, unlike in the test above: the start's own toasts stay out, and
        // only what the change causes is captured.
        LogCapture log;
        RecordingController* recording = m_program->application()->getRecordingController();
        recording->setFolder(m_program->installation().path(QStringLiteral("records")));
        recording->updateSettings();

        // The outcome is not known when updateSettings() returns, so the log is polled for up to
        // ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::ErrorToast,
                                              QStringLiteral("Les préférences d'enregistrement n'ont pas pu être "
                                                             "enregistrées")),
                                 10000);
        // Checking for absence means something only now that the refusal has been logged; earlier,
        // it would pass merely because nothing had been reported yet.
        QVERIFY(!log.contains(LogLevels::InfoToast, QStringLiteral("Préférences d'enregistrement enregistrées")));
        QVERIFY(!QFile::exists(m_program->installation().path(QStringLiteral("bin/halvoren.properties"))));
    }

    // A change refused, and told so when it was made: the quit, with no change since, asks
    // nothing and speaks of no wait; the window goes at once.
    void theQuitAsksNothingOfWhatWasToldUnstored()
    {
        ScriptedPrompter prompter;
        prompter.answerMessage(QMessageBox::No);
        MainWindow* window = m_program->startWindow();
        LogCapture log;
        RecordingController* recording = m_program->application()->getRecordingController();
        // The fixture is shared, so a folder other than the previous test's makes this a real
        // change whatever that test left behind.
        recording->setFolder(m_program->installation().path(QStringLiteral("records2")));
        recording->updateSettings();
        // The refusal must be told before the window closes; otherwise the quit would meet a save
        // still under way, which is another case.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::ErrorToast,
                                              QStringLiteral("Les préférences d'enregistrement n'ont pas pu être "
                                                             "enregistrées")),
                                 10000);
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
        // Passes both when the box was not made and when it exists but is hidden. The description
        // tests the pointer too, as it may be evaluated even when the check succeeds.
        const QMessageBox* box = window->findChild<QMessageBox*>(QStringLiteral("savesAtQuitBox"));
        QVERIFY2(!box || !box->isVisible(), qPrintable(box ? box->text() : QString()));
    }

    void theNextStartOffersTheFolderAgain()
    {
        const QString root = m_program->installation().root();
        {
            // The block ends this object's life before a fresh GlobalSettings reads the paths
            // back. All three are set, so the offer cannot be put down to one left empty.
            GlobalSettings chosen;
            chosen.setUserSettingsPath(root + QStringLiteral("/bin"));
            chosen.setSaveSettingsPath(root + QStringLiteral("/saves"));
            chosen.setModelsSettingsPath(root + QStringLiteral("/models"));
        }
        ScriptedPrompter prompter;
        QString offered;
        prompter.answerDialog([&offered](QDialog* dialog) {
            offered = QString::fromLatin1(dialog->metaObject()->className());
            return int(QDialog::Rejected);
        });
        // The offer has to be made within this call, as the next line compares the result without
        // waiting.
        ProgramStart::offerGlobalSettings(GlobalSettings(), m_program->installation().programFolder(), [] {});
        QCOMPARE(offered, QStringLiteral("GlobalSettingDialog"));
        // Takes back the folders stored above, which would otherwise outlast this test.
        unsetFolderSettings();
    }
};

HALVOREN_GUI_TEST_MAIN(TestUnwritableSettingsFolder)
#include "tst_unwritablesettingsfolder.moc"
