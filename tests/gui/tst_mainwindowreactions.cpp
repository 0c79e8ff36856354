/*
 * Drives the main window against a fake data source and checks what the user would see: tabs,
 * titles, menus, toasts and the progress bar. A test acts through the shared DataSourceController,
 * the recent connections, the language manager or a menu action, then reads the widgets. Checks
 * that may have to wait for the event loop poll with the QTRY macros. The program starts once for
 * the whole class but the window starts anew before each test and data row, so a change to program
 * state, such as the language, has to be put back by the test that made it.
 */
#include "HalvorenGuiTest.h"
#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"
#include "LogCapture.h"
#include "MainWindowFixture.h"
#include "ScriptedPrompter.h"
#include "TestFileNode.h"
#include "i18n/I18NManager.h"

#include "DataSourceController.h"
#include "DataSourceDriverManager.h"
#include "IDataManager.h"
#include "IDataSourceDriver.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QLayout>
#include <QPointer>
#include <QProgressBar>
#include <QTreeWidgetItem>
#include <QUrl>

using namespace Halvoren::Core::Log;

// The main window's reactions: to the active data source (its pages, the acquisition's
// progress, the owed stops' standing warning), to the recent connections, the language, the
// manual and the About box.
class TestMainWindowReactions : public QObject, private MainWindowFixture
{
    Q_OBJECT

    IFakeDataSourceControl* m_fake = nullptr;
    // Root of the fake's node tree, held as a member so that it outlives the helper that builds
    // it.
    QSharedPointer<TestFileNode> m_device;

    // Without a description the entry is named after its port: addRecent("6") stores "Fake 6",
    // which the menu shows as "FakeDriver: Fake 6".
    void addRecent(const QString& port, const QString& description = QString())
    {
        recentConnections()->addConfiguration(QStringLiteral("FakeDriver"), QStringLiteral("2.1.0"),
                                              description.isEmpty() ? QStringLiteral("Fake ") + port : description,
                                              Configuration{{QStringLiteral("port"), port}});
    }

    // The fake source offers device / XX / STA / 00 / the two channels, both selected.
    QList<NodeIdentifier> connectFakeSourceWithTwoSelectedChannels()
    {
        DataSourceController* controller = DataSourceController::instance();
        controller->createDataSource(QStringLiteral("FakeDriver"), true, Configuration{{"port", "A"}});
        // On failure the QTRY macros execute a bare return, which does not compile in a function
        // that returns a value, hence the lambda. A timeout therefore leaves only the lambda, and
        // the caller has to check the returned list.
        [&] { QTRY_COMPARE(controller->getDataSourceConnectedState(), CONNECTED); }();
        DataSourceDriverManager drivers;
        drivers.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
        // The controller gives no access to the fake's controls, so they are reached through the
        // driver. This relies on the source having been created already, since lastDataSource() is
        // asked for the latest one. The dynamic_cast crosses from the driver interface to QObject,
        // which qobject_cast needs as its starting point.
        auto* driver = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load(QStringLiteral("FakeDriver"))));
        m_fake = driver ? qobject_cast<IFakeDataSourceControl*>(driver->lastDataSource()) : nullptr;
        // The empty list makes the caller's size check fail before feed() can use the null m_fake.
        if (!m_fake)
            return {};

        m_device = TestFileNode::create(QStringLiteral("VR7"));
        auto location = m_device->addChild(QStringLiteral("XX"))->addChild(QStringLiteral("STA"))->addChild(QStringLiteral("00"));
        location->addChild(QStringLiteral("HHZ"), IDataSourceNode::DATA);
        location->addChild(QStringLiteral("HHN"), IDataSourceNode::DATA);
        m_fake->setAvailableNodes({m_device});
        m_fake->announceAvailableNodesChanged();
        const IDataManager* dataManager = controller->getDataManager();
        // The items appear some time after the announcement; the chain of child() calls below
        // needs them to exist.
        [&] { QTRY_VERIFY(!dataManager->getDataSourceAvailableNodesItemsRoot().isEmpty()); }();
        // One child(0) per level: from the device VR7 to XX, then STA, then 00, whose two children
        // are the channels.
        QTreeWidgetItem* channels = dataManager->getDataSourceAvailableNodesItemsRoot().first()->child(0)->child(0)->child(0);
        channels->child(0)->setCheckState(0, Qt::Checked);
        channels->child(1)->setCheckState(0, Qt::Checked);
        // The order is that of the container's keys, not necessarily that in which the channels
        // were added, so tests must not tie an index to HHZ or HHN.
        return dataManager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).keys();
    }

    // Samples one second apart from start, the last one at lastSample.
    void feed(NodeIdentifier node, double start, double lastSample)
    {
        DataPacket packet;
        packet.nodeId = node;
        packet.frequency = 1.0;
        packet.timestamp = start;
        packet.unit = QStringLiteral("Pa");
        packet.sensibility = 1.0;
        // Times are in milliseconds, so the step of 1000 matches the frequency of 1 Hz. Both ends
        // are included: from t to t + 5000 gives six samples, valued 0, 1000, up to 5000. Whole
        // milliseconds of this size are exact in a double, so the last sample is not lost to
        // rounding.
        for (double t = start; t <= lastSample; t += 1000.0)
            packet.values.append(t - start);
        m_fake->sendPacket(packet);
    }

private slots:
    void initTestCase() { startProgram(); }
    void cleanupTestCase() { stopProgram(); }
    void init() { startWindow(); }

    void driverTabsFollowTheActiveSource()
    {
        DataSourceController* controller = DataSourceController::instance();
        CustomDockWidget* connection = dock(QStringLiteral("connectionDockWidget"));
        controller->createDataSource(QStringLiteral("FakeDriver"), false, Configuration{{"port", "A"}});
        // The fixed "Visualisation" tab plus two pages from the driver, at indexes 1 and 2.
        QTRY_COMPARE(tabs()->count(), 3);
        QCOMPARE(connection->windowTitle(), QStringLiteral("Connexion - FakeDriver - Fake A"));
        QCOMPARE(connection->toggleShowAction()->text(), connection->windowTitle());
        // A QPointer turns null when its widget is destroyed. Taking a page out of a QTabWidget
        // does not delete it, so the tab count alone would not reveal a page left behind.
        QPointer<QWidget> firstPage = tabs()->widget(1);

        controller->createDataSource(QStringLiteral("FakeDriver"), false, Configuration{{"port", "B"}});
        // Waiting for the old page to go also ensures that the count below is read after the
        // switch; it was already 3 before it.
        QTRY_VERIFY(firstPage.isNull());
        QCOMPARE(tabs()->count(), 3);
        QCOMPARE(tabs()->tabText(0), QStringLiteral("Visualisation"));
        QCOMPARE(connection->windowTitle(), QStringLiteral("Connexion - FakeDriver - Fake B"));

        QPointer<QWidget> secondPage = tabs()->widget(2);
        controller->destroyActiveDataSource();
        // The tabs must be gone as soon as the call returns, whereas the pages themselves may be
        // deleted later, from the event loop.
        QCOMPARE(tabs()->count(), 1);
        QTRY_VERIFY(secondPage.isNull());
        QCOMPARE(connection->windowTitle(), QStringLiteral("Connexion"));
    }

    void recentSourcesMenuListsNewestFirstAndSurvivesItsOwnClick()
    {
        QVERIFY(!recentMenu()->isEnabled());
        // Six entries for a menu that shows five: the oldest, "Fake 1", has to drop out.
        for (const char* port : {"1", "2", "3", "4", "5", "6"})
            addRecent(QString::fromLatin1(port));
        QTRY_COMPARE(recentMenu()->actions().size(), 5);
        QVERIFY(recentMenu()->isEnabled());
        QCOMPARE(texts(recentMenu()->actions()), (QStringList{"FakeDriver: Fake 6", "FakeDriver: Fake 5",
                                                              "FakeDriver: Fake 4", "FakeDriver: Fake 3",
                                                              "FakeDriver: Fake 2"}));

        // Index 3 of 6, 5, 4, 3, 2 is "Fake 3", neither the newest nor the oldest, so its later
        // move to the front is visible.
        QPointer<QAction> chosen = recentMenu()->actions().at(3);
        chosen->trigger();
        // The entry outlives its own trigger; the menu is rebuilt afterwards.
        QVERIFY(!chosen.isNull());
        QCOMPARE(DataSourceController::instance()->getDataSourceConnectionConfiguration()->getDescription(),
                 QStringLiteral("Fake 3"));
        // The pointer turning null shows that the old actions were deleted, so the checks below
        // read the rebuilt menu.
        QTRY_VERIFY(chosen.isNull());
        QCOMPARE(texts(recentMenu()->actions()).first(), QStringLiteral("FakeDriver: Fake 3"));
        QCOMPARE(recentMenu()->actions().size(), 5);
    }

    void longRecentDescriptionIsElidedAfterTheDriverName()
    {
        // 204 characters, meant to be far wider than the 500 pixels allowed below.
        const QString description = QStringLiteral("TCP ") + QString(200, QLatin1Char('x'));
        addRecent(QStringLiteral("9"), description);
        QTRY_COMPARE(recentMenu()->actions().size(), 1);
        const QString text = recentMenu()->actions().first()->text();
        QVERIFY(text.startsWith(QStringLiteral("FakeDriver: TCP ")));
        QVERIFY(text.endsWith(QChar(0x2026)));
        // "FakeDriver: " is 12 characters long, so mid(12) measures the description alone,
        // ellipsis included: the width limit does not count the driver name.
        QVERIFY(QFontMetrics(QApplication::font()).horizontalAdvance(text.mid(12)) <= 500);
    }

    void lastAcquisitionRecreatesTheNewestConnectionUnconnected()
    {
        LogCapture capture;
        // With no recent connection the call must create nothing and leave just a debug message.
        // The capture has to exist before the call to receive it.
        window()->runLastAcquisition();
        QVERIFY(!DataSourceController::instance()->isDataSourceActive());
        QVERIFY(capture.contains(LogLevels::Debug, QStringLiteral("Aucune configuration à charger")));

        addRecent(QStringLiteral("old"));
        addRecent(QStringLiteral("new"));
        window()->runLastAcquisition();
        DataSourceController* controller = DataSourceController::instance();
        QVERIFY(controller->isDataSourceActive());
        QCOMPARE(controller->getDataSourceConnectionConfiguration()->getDescription(), QStringLiteral("Fake new"));
        // The source is created but not connected: reloading the last configuration must not open
        // the connection by itself.
        QCOMPARE(controller->getDataSourceConnectedState(), DISCONNECTED);
        QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Chargement de la dernière configuration utilisée")));
        QCOMPARE(recentConnections()->getConnectionConfigurationInfos().first().description, QStringLiteral("Fake new"));
    }

    void languageChangeIsAnnouncedAndStoredForTheNextStart()
    {
        I18NManager* languages = m_program->application()->getI18Manager();
        QCOMPARE(languages->getCurrentLanguage().code, QStringLiteral("fr"));
        // Kept to show that the texts already on screen stay in French until the next start,
        // although the setting is stored at once.
        const QString before = action(QStringLiteral("actionHelp"))->text();
        languages->changeCurrentLanguage(QStringLiteral("en"));
        QCOMPARE(settings()->getLanguage(), QStringLiteral("en"));
        QVERIFY(toastBar()->isVisible());
        QCOMPARE(toastText(), QStringLiteral("Le changement de langue s'effectuera au prochain démarrage de HALVOREN"));
        QCOMPARE(action(QStringLiteral("actionHelp"))->text(), before);

        // "Aide" follows the current language at once: the English manual.
        m_program->installation().writeFile(QStringLiteral("manuals/halvoren-mu_en.pdf"), "%PDF-1.4\n");
        ScriptedPrompter prompter;
        action(QStringLiteral("actionHelp"))->trigger();
        QCOMPARE(prompter.openedUrls(),
                 QList<QUrl>{QUrl::fromLocalFile(m_program->installation().path(QStringLiteral("manuals/halvoren-mu_en.pdf")))});
        // The program is shared by the tests, and the manual tests below expect the French file
        // name.
        languages->changeCurrentLanguage(QStringLiteral("fr"));
        QCOMPARE(settings()->getLanguage(), QStringLiteral("fr"));
    }

    void helpOpensTheManualAsALocalFile()
    {
        // The installation's folder name holds a blank, "#" and "%", which an address built
        // by hand would mangle.
        const TestInstallation& installation = m_program->installation();
        installation.writeFile(QStringLiteral("manuals/halvoren-mu_fr.pdf"), "%PDF-1.4\n");
        ScriptedPrompter prompter;
        action(QStringLiteral("actionHelp"))->trigger();
        // value(0) gives an empty address if nothing was opened, so the next check fails instead
        // of reading past the end of the list.
        const QUrl opened = prompter.openedUrls().value(0);
        QVERIFY(opened.isLocalFile());
        QCOMPARE(opened.toLocalFile(), installation.path(QStringLiteral("manuals/halvoren-mu_fr.pdf")));
        QVERIFY(!banner()->isShowingMessage());
    }

    void aboutShowsTheAboutBoxModally()
    {
        ScriptedPrompter prompter;
        QString title;
        // The answer must be in place before the action is triggered, because a modal dialog holds
        // the caller until it is closed. The title is copied here, while the dialog is open, and
        // compared once trigger() has returned.
        prompter.answerDialog([&title](QDialog* dialog) {
            title = dialog->windowTitle();
            return int(QDialog::Accepted);
        });
        action(QStringLiteral("actionAbout"))->trigger();
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).size(), 1);
        QCOMPARE(title, QStringLiteral("À propos de Halvoren..."));
    }

    void missingManualGivesAnErrorToast()
    {
        // An earlier test may have written this manual, so it is removed to make the case
        // independent of the order of the tests.
        QFile::remove(m_program->installation().path(QStringLiteral("manuals/halvoren-mu_fr.pdf")));
        ScriptedPrompter prompter;
        LogCapture capture;
        action(QStringLiteral("actionHelp"))->trigger();
        QVERIFY(toastBar()->isVisible());
        QCOMPARE(toastText(), QStringLiteral("Erreur à l'ouverture du manuel utilisateur"));
        // The toast speaks in general terms; the file's name must be found in the log.
        QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("halvoren-mu_fr.pdf")));
        QVERIFY(prompter.openedUrls().isEmpty());
    }

    void manualTheDesktopCannotOpenGivesAnErrorToast()
    {
        // The file must exist for the window to get as far as asking the desktop. The one recorded
        // address below tells this failure from the missing manual, where nothing is opened.
        m_program->installation().writeFile(QStringLiteral("manuals/halvoren-mu_fr.pdf"), "%PDF-1.4\n");
        ScriptedPrompter prompter;
        prompter.setOpenUrlResult(false);
        action(QStringLiteral("actionHelp"))->trigger();
        QCOMPARE(prompter.openedUrls().size(), 1);
        QVERIFY(toastBar()->isVisible());
        QCOMPARE(toastText(), QStringLiteral("Erreur à l'ouverture du manuel utilisateur"));
    }

    void deferredAcquisitionShowsTheMeanAdvanceOfItsNodes()
    {
        const QList<NodeIdentifier> nodes = connectFakeSourceWithTwoSelectedChannels();
        QCOMPARE(nodes.size(), 2);
        DataSourceController* controller = DataSourceController::instance();
        QProgressBar* bar = child<QToolBar>(QStringLiteral("mainToolBar"))->findChild<QProgressBar*>();

        const QDateTime start = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00Z"), Qt::ISODate);
        const double t = double(start.toMSecsSinceEpoch());
        ParamAcquisitionData deferred;
        deferred.mode = DIFFERED_TIME_ACQ_MODE;
        deferred.startDateTime = start;
        // Ten seconds in milliseconds, so each second of data received is worth 10% for its
        // channel.
        deferred.durationTime = 10000.0;
        controller->startAcquisition(deferred);
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 0);
        QVERIFY(bar->isTextVisible());

        // Advance follows the time of the last sample, not the number of samples: 5000 of 10000 is
        // 50%, although six samples were sent. The other channel is still at 0, so the mean is 25.
        // With 2000 it becomes (50 + 20) / 2 = 35, and with 3000 it is 40.
        feed(nodes[0], t, t + 5000.0);
        QTRY_COMPARE(bar->value(), 25);
        feed(nodes[1], t, t + 2000.0);
        QTRY_COMPARE(bar->value(), 35);
        feed(nodes[1], t + 3000.0, t + 3000.0);
        QTRY_COMPARE(bar->value(), 40);
        // These samples run 2 seconds past the end, and a channel must count for 100% at most.
        // Uncapped, the mean would be (120 + 100) / 2 = 110, a value QProgressBar ignores as out
        // of range.
        feed(nodes[0], t + 6000.0, t + 12000.0);
        feed(nodes[1], t + 4000.0, t + 10000.0);
        QTRY_COMPARE(bar->value(), 100);

        // A real-time acquisition afterwards is a busy bar, whatever the old nodes say.
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        // The hidden bar shows that the stop has been handled, so the visible bar awaited below
        // belongs to the new acquisition.
        QTRY_VERIFY(bar->isHidden());
        ParamAcquisitionData realTime;
        realTime.mode = REAL_TIME_ACQ_MODE;
        controller->startAcquisition(realTime);
        QTRY_VERIFY(bar->isVisible());
        // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator instead of a
        // percentage.
        QCOMPARE(bar->maximum(), 0);
        feed(nodes[0], t + 13000.0, t + 14000.0);
        QCOMPARE(bar->maximum(), 0);
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QTRY_VERIFY(bar->isHidden());
        // The pointer belongs to this test's source and must not be used by a later test.
        m_fake = nullptr;
    }

    // The bar comes and goes in the tool bar's row: the controls below stay under the pointer.
    void realTimeAcquisitionShowsTheBusyBar()
    {
        DataSourceController* controller = DataSourceController::instance();
        controller->createDataSource(QStringLiteral("FakeDriver"), true, Configuration{{"port", "A"}});
        QTRY_COMPARE(controller->getDataSourceConnectedState(), CONNECTED);
        QProgressBar* bar = child<QToolBar>(QStringLiteral("mainToolBar"))->findChild<QProgressBar*>();
        // Top left corner of the central widget in window coordinates. Activating the layout first
        // applies any pending change, without which the old position could be read and a shift
        // missed.
        const auto centralPlace = [this] {
            window()->layout()->activate();
            return window()->centralWidget()->mapTo(window(), QPoint());
        };
        const QPoint before = centralPlace();
        ParamAcquisitionData realTime;
        realTime.mode = REAL_TIME_ACQ_MODE;
        controller->startAcquisition(realTime);
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->maximum(), 0);
        QCOMPARE(centralPlace(), before);
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QTRY_VERIFY(bar->isHidden());
        QCOMPARE(centralPlace(), before);
    }

    void standingWarningNamesEveryOwedDevice_data()
    {
        // The column names must match the QFETCH names in the test, which runs once per row.
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("warning");
        QTest::newRow("one device") << QStringList{QStringLiteral("VR7SIM000042")}
                                    << QStringLiteral("L'appareil VR7SIM000042 exécute peut-être encore son excitation "
                                                      "d'étalonnage : l'arrêt lui sera envoyé dès la prochaine connexion.");
        QTest::newRow("two devices") << QStringList{QStringLiteral("VR7SIM000042"), QStringLiteral("VR7SIM000077")}
                                     << QStringLiteral("Les 2 appareils VR7SIM000042, VR7SIM000077 exécutent peut-être "
                                                       "encore leur excitation d'étalonnage : l'arrêt sera envoyé à "
                                                       "chacun dès sa prochaine connexion.");
    }

    // The devices a source says are owed a calibration stop stay in the banner, in words
    // that fit their number, until none is.
    void standingWarningNamesEveryOwedDevice()
    {
        QFETCH(QStringList, devices);
        QFETCH(QString, warning);
        DataSourceController* controller = DataSourceController::instance();
        // The source is created without connecting, so the warning has to appear while the device
        // is out of reach.
        controller->createDataSource(QStringLiteral("FakeDriver"), false, Configuration{{"port", "A"}});
        DataSourceDriverManager drivers;
        drivers.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
        auto* driver = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load(QStringLiteral("FakeDriver"))));
        IFakeDataSourceControl* fake = driver ? qobject_cast<IFakeDataSourceControl*>(driver->lastDataSource()) : nullptr;
        QVERIFY(fake);
        fake->sendEvent(CalibrationStopsOwed, {{CalibrationStopsOwedArgs::DEVICES_KEY, devices}});
        QTRY_VERIFY(toastBar()->isVisible());
        QTRY_COMPARE(toastText(), warning);
        // An empty list means that no stop is owed any more, and it must take the warning down.
        fake->sendEvent(CalibrationStopsOwed, {{CalibrationStopsOwedArgs::DEVICES_KEY, QStringList()}});
        QTRY_VERIFY(!banner()->isShowingMessage());
        // Leaves no active source behind for the next row.
        controller->destroyActiveDataSource();
    }
};

// The .moc file is included after the class because Q_OBJECT is used in a .cpp file.
HALVOREN_GUI_TEST_MAIN(TestMainWindowReactions)
#include "tst_mainwindowreactions.moc"
