/*
 * Checks the two steps of ProgramStart: offering the folder settings, then acting on the command
 * line once the window is up. One ProgramFixture serves the whole class and is reset before each
 * test, so a test first stores the settings or recent connections it needs, then starts the window
 * if it needs one, and calls ProgramStart directly. Results are read from the process-wide
 * DataSourceController, the captured log and the window's own widgets.
 */
#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "UserSettings.h"
#include "application/ProgramStart.h"
#include "mainwindow/MainWindow.h"

#include "ConnectionConfigurationManager.h"
#include "DataSourceController.h"
#include "IDataManager.h"
#include "settings/GlobalSettings.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QToolBar>

using namespace Halvoren::Core::Log;

// What the program does with its command line once the main window is up: files named
// after its own path are imported in their order, and without any the most recent
// connection is recreated, unconnected.
class TestProgramStart : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;

    // Reads the first column of each root in the data manager's order, which follows the reading
    // threads; a caller that compares names has to sort them first.
    static QStringList importedRoots()
    {
        QStringList names;
        const IDataManager* dataManager = DataSourceController::instance()->getDataManager();
        for (SelectionTreeWidgetItem* root : dataManager->getImportAvailableNodesItemsRoot())
            names << root->text(0);
        return names;
    }

    // Successive calls build the history from oldest to newest. The port serves both as the only
    // parameter and as the end of the description, so "newest" can be recognised later as "Fake
    // newest".
    void addRecent(const QString& port)
    {
        m_program->application()->getConnectionConfigurationManager()->addConfiguration(
            QStringLiteral("FakeDriver"), QStringLiteral("2.1.0"), QStringLiteral("Fake ") + port,
            Configuration{{QStringLiteral("port"), port}});
    }

private slots:
    void initTestCase() { m_program.reset(new ProgramFixture); }
    void cleanupTestCase() { m_program.reset(); }
    // QtTest runs this before each test function, which keeps one test's recent connections and
    // folder settings from deciding the outcome of the next.
    void init() { m_program->resetState(); }

    void firstStartOffersTheFolderSettingsAndCancelStillOpensTheWindow()
    {
        unsetFolderSettings();
        ScriptedPrompter prompter;
        QString offered;
        // The handler plays the operator: it notes which dialog was offered, by its class name,
        // and cancels it. If no dialog is offered, the name stays empty and the comparison below
        // fails.
        prompter.answerDialog([&offered](QDialog* dialog) {
            offered = QString::fromLatin1(dialog->metaObject()->className());
            return int(QDialog::Rejected);
        });
        ProgramStart::offerGlobalSettings(GlobalSettings(), m_program->installation().programFolder(), [] {});
        QCOMPARE(offered, QStringLiteral("GlobalSettingDialog"));
        // A fresh GlobalSettings is asked, so this checks what is stored: cancelling must leave
        // the path unset.
        QVERIFY(!GlobalSettings().isUserSettingsPathSet());

        MainWindow* window = m_program->startWindow();
        QVERIFY(window->isVisible());
        ProgramStart::openCommandLine(*window, {QStringLiteral("halvoren-gui")});
        QVERIFY(window->isVisible());
    }

    void completeFolderSettingsAreNotOfferedAgain()
    {
        const QString root = m_program->installation().root();
        {
            // All three folders are set, and this object is gone before the offer is made with a
            // new one, which therefore depends on the stored values.
            GlobalSettings complete;
            complete.setUserSettingsPath(root + QStringLiteral("/bin"));
            complete.setSaveSettingsPath(root + QStringLiteral("/saves"));
            complete.setModelsSettingsPath(root + QStringLiteral("/models"));
        }
        ScriptedPrompter prompter;
        ProgramStart::offerGlobalSettings(GlobalSettings(), m_program->installation().programFolder(), [] {});
        QVERIFY(prompter.prompts().isEmpty());
    }

    void namedFilesAreImportedInOrderAndNoSourceIsRecreated()
    {
        // A recent connection must exist for the last check to mean something: without one, no
        // source could be recreated anyway.
        addRecent(QStringLiteral("A"));
        MainWindow* window = m_program->startWindow();
        const QString first = TestSetup::testData(QStringLiteral("mseed-libmseed/Steim2-AllDifferences-BE.mseed"));
        const QString second = TestSetup::testData(QStringLiteral("mseed-libmseed/Int32-512byte.mseed"));
        const QString missing = m_program->installation().path(QStringLiteral("absent.mseed"));
        const QString text = m_program->installation().path(QStringLiteral("notes.mseed"));
        QFile notes(text);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a signal file\n");
        notes.close();
        LogCapture capture;

        // The first argument is the program's own path and must not be imported; taken for a file,
        // it would make five openings instead of four.
        ProgramStart::openCommandLine(*window,
                                      {QStringLiteral("/opt/halvoren/bin/halvoren-gui"), first, missing, text, second});

        // Each file is read in a thread of its own, so their trees may come in any order;
        // the imports themselves are started in the command line's order.
        QStringList opened;
        // The prefix is 21 characters long, its final space included, so mid(21) leaves just the
        // path.
        for (const LogCapture::Entry& entry : capture.entries())
            if (entry.message.startsWith(QStringLiteral("Ouverture du fichier ")))
                opened << entry.message.mid(21);
        // Compared without waiting: the four openings must already be logged when openCommandLine
        // returns, including those of the absent and unreadable files.
        QCOMPARE(opened, (QStringList{first, missing, text, second}));
        // Of the four files only two can be read, so two roots are expected; they arrive later,
        // hence the wait of up to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(importedRoots().size(), 2, 10000);
        QStringList roots = importedRoots();
        roots.sort();
        QCOMPARE(roots, (QStringList{"Int32-512byte.mseed", "Steim2-AllDifferences-BE.mseed"}));
        // A file that cannot be read gets the banner it gets when chosen in the dialog.
        QVERIFY(capture.contains(LogLevels::ErrorToast,
                                 QStringLiteral("Fichier %1 non importé : il n'existe pas").arg(missing)));
        QVERIFY(capture.contains(
            LogLevels::ErrorToast,
            QStringLiteral("Fichier %1 non importé : ce n'est ni un fichier miniSEED ni un fichier Zelvo lisible").arg(text)));
        const QToolBar* banner = window->findChild<QToolBar*>(QStringLiteral("toastWidget"));
        QVERIFY(banner && banner->isVisible());
        QVERIFY(banner->findChild<QLabel*>(QStringLiteral("labelMessage"))->text().contains(QStringLiteral("non importé")));
        QVERIFY(!DataSourceController::instance()->isDataSourceActive());
    }

    void withoutFilesTheNewestConnectionIsRecreatedUnconnected()
    {
        addRecent(QStringLiteral("older"));
        addRecent(QStringLiteral("newest"));
        MainWindow* window = m_program->startWindow();

        ProgramStart::openCommandLine(*window, {QStringLiteral("halvoren-gui")});

        DataSourceController* controller = DataSourceController::instance();
        // Active and connected are separate states: the recreated source is the active one, yet it
        // must still be disconnected.
        QVERIFY(controller->isDataSourceActive());
        QCOMPARE(controller->getActiveDataSourceName(), QStringLiteral("FakeDriver"));
        QCOMPARE(controller->getDataSourceConnectionConfiguration()->getDescription(), QStringLiteral("Fake newest"));
        QCOMPARE(controller->getDataSourceConnectedState(), DISCONNECTED);
        QCOMPARE(window->findChild<QDockWidget*>(QStringLiteral("connectionDockWidget"))->windowTitle(),
                 QStringLiteral("Connexion - FakeDriver - Fake newest"));
    }
};

HALVOREN_GUI_TEST_MAIN(TestProgramStart)
#include "tst_programstart.moc"
