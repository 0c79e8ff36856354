/*
 * Drives the tool bar commands, the connection dock and the recent sources menu against a fake
 * data source whose states the tests set by hand. One program fixture is built in initTestCase and
 * shared by the tests, so cleanup has to leave it without a window or source and with the default
 * shutdown timeout. A typical test has the real controller create a source, changes its state
 * through the fake's control interface, then waits for the actions to follow. In the other
 * direction it triggers an action or presses a key and looks for the command in the list the fake
 * keeps.
 */
#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"

#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"

#include "actions/ActionManager.h"
#include "actions/CreateDataSourceAction.h"
#include "actions/Calibration/ExecuteCalibrationAction.h"
#include "actions/StartAcquisitionAction.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"

#include "ConnectionConfigurationManager.h"
#include "DataSourceController.h"
#include "DataSourceDriverManager.h"
#include "IDataSourceDriver.h"

#include <QAbstractButton>
#include <QMenu>
#include <QSignalSpy>

using namespace Halvoren::Core::Log;

// The commands that reach the data source follow its state: connect, start and stop (F5),
// health states, calibration, the recent connections that recreate it.
class TestSourceCommands : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;
    // Set once in initTestCase and not deleted here. The helpers dereference it without a check,
    // relying on Qt Test running no test when initTestCase fails.
    IFakeDriverControl* m_driver = nullptr;

    ActionManager* commands() const { return m_program->application()->getActionManager(); }
    DataSourceController* controller() const { return DataSourceController::instance(); }
    IFakeDataSourceControl* fakeSource() const
    {
        // Asked of the driver at each call, so after a source is replaced this gives the new one.
        // A test that still needs the former source has to keep its own pointer. Null when there
        // is no last source.
        return qobject_cast<IFakeDataSourceControl*>(m_driver->lastDataSource());
    }

    // Returns void because QVERIFY leaves the function with a plain return; a value-returning
    // helper could not use it.
    void createSource()
    {
        controller()->createDataSource(QStringLiteral("FakeDriver"), false,
                                       Configuration{{QStringLiteral("port"), QStringLiteral("COM1")}});
        // Checked without waiting: with no former source to let go, the controller has the new one
        // active as soon as the call returns.
        QVERIFY(controller()->isDataSourceActive());
        QVERIFY(fakeSource());
    }
    // Changes the state at the fake, then waits until the controller's getters report it. The
    // actions may still lag behind at that point, so callers wait for the action they are about to
    // use or check.
    void setSourceState(ConnectionState connection, AcquisitionState acquisition)
    {
        fakeSource()->changeConnectionState(connection);
        fakeSource()->changeAcquisitionState(acquisition);
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), connection, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), acquisition, 5000);
    }
    // A recent source of the fake driver on that port, with the configuration's other entries.
    ConnectionConfigurationManager* addRecentSource(const QString& port, Configuration entries = {})
    {
        entries.insert(QStringLiteral("port"), port);
        ConnectionConfigurationManager* recent = m_program->application()->getConnectionConfigurationManager();
        // The display name ends with the port, COM7 giving "Fake COM7", which is how the tests
        // recognise an entry by its menu text.
        recent->addConfiguration(QStringLiteral("FakeDriver"), QStringLiteral("2.1.0"), QStringLiteral("Fake ") + port,
                                 entries);
        // The application's own manager, handed back so that a test can read the stored entry.
        return recent;
    }
    // The window started; its submenu of recent sources, null when it has none.
    QMenu* startWindowWithRecentSources()
    {
        // Callers add their recent sources before this call, so that the window finds them when it
        // starts.
        MainWindow* window = m_program->startWindow();
        // The menu is recognised by its displayed French title; a change of wording or language
        // makes this return null.
        for (QMenu* menu : window->findChildren<QMenu*>())
            if (menu->title() == QStringLiteral("Sources de données récentes"))
                return menu;
        return nullptr;
    }
    // Waits up to 5 s for a command that begins with the prefix. The whole list received so far is
    // searched, so a command from an earlier step of the same test satisfies it at once.
    bool waitForCommand(const QString& prefix)
    {
        // qWaitFor runs the event loop between tries, which lets queued signals through; a plain
        // loop would block them.
        return QTest::qWaitFor(
            [this, prefix] {
                for (const QString& command : fakeSource()->receivedCommands())
                    if (command.startsWith(prefix))
                        return true;
                return false;
            },
            5000);
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void acquisitionCommandsFollowTheSource_data();
    void acquisitionCommandsFollowTheSource();
    void f5StartsAnIdleSourceAndStopsAnAcquiringOne();
    void acquisitionCommandsWaitForADeviceThatTakesThem();
    void deferredStartSendsItsWindow();
    void connectCommandFollowsTheLink();
    void commandsRestWhileTheSourceIsLetGo_data();
    void commandsRestWhileTheSourceIsLetGo();
    void aSourceChosenWhileTheFormerIsLetGoComesOnceItIsGone();
    void recentConnectionRecreatesTheSource();
    void recentEntryConnectsOnlyWhenItAndTheConfigurationAsk_data();
    void recentEntryConnectsOnlyWhenItAndTheConfigurationAsk();
    void calibrationIsAnnouncedOnlyWhenAccepted();
};

void TestSourceCommands::initTestCase()
{
    // Qt has to know this type by name before a queued signal can carry it.
    qRegisterMetaType<QList<NodeIdentifier>>("QList<NodeIdentifier>");
    // Must come before the rest: the plugin folder and commands() are both reached through the
    // fixture.
    m_program.reset(new ProgramFixture);
    DataSourceDriverManager drivers;
    drivers.initialize(m_program->installation().path(QStringLiteral("plugins")));
    // qobject_cast needs a QObject, so the driver interface is first cross-cast to one. The tests
    // rely on this being the same driver the controller uses, since fakeSource() reads from it the
    // sources the controller had made.
    m_driver = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load(QStringLiteral("FakeDriver"))));
    QVERIFY(m_driver);
    QVERIFY(commands());
}

void TestSourceCommands::init()
{
    m_program->resetState();
}

// Runs after a failed test too, so a test that stops halfway does not leave its window, source or
// short timeout to the next one.
void TestSourceCommands::cleanup()
{
    m_program->closeWindow();
    ProgramFixture::unloadDataSource();
    // Put back after the unloading, which therefore still runs under the bound the test had
    // chosen.
    controller()->setShutdownTimeout(DataSourceController::DefaultShutdownTimeout);
}

void TestSourceCommands::cleanupTestCase()
{
    m_program.reset();
}

void TestSourceCommands::acquisitionCommandsFollowTheSource_data()
{
    QTest::addColumn<bool>("active");
    // The two states travel as int and the test casts them back to their enums.
    QTest::addColumn<int>("connection");
    QTest::addColumn<int>("acquisition");
    QTest::addColumn<bool>("connect");
    QTest::addColumn<bool>("connectChecked");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<bool>("calibration");

    // The states of this row are not applied, as no source is created; every command that needs
    // one is expected off.
    QTest::newRow("no source") << false << int(DISCONNECTED) << int(ACQUISITION_OFF) << false << false << false
                               << false << false << false;
    QTest::newRow("disconnected") << true << int(DISCONNECTED) << int(ACQUISITION_OFF) << true << false << false
                                  << false << false << false;
    // Connect is already checked while the link is being made, so that a click can call it off;
    // the other commands still wait for the connection.
    QTest::newRow("connecting") << true << int(INITIALISING_CONNECTION) << int(ACQUISITION_OFF) << true << true
                                << false << false << false << false;
    // Start and stop exclude each other: start is offered here, stop in the next row, while
    // refresh and calibration stay available in both.
    QTest::newRow("connected idle") << true << int(CONNECTED) << int(ACQUISITION_OFF) << true << true << true << false
                                    << true << true;
    QTest::newRow("acquiring") << true << int(CONNECTED) << int(ACQUISITION_ON) << true << true << false << true
                               << true << true;
}

void TestSourceCommands::acquisitionCommandsFollowTheSource()
{
    QFETCH(bool, active);
    QFETCH(int, connection);
    QFETCH(int, acquisition);

    if (active) {
        createSource();
        setSourceState(ConnectionState(connection), AcquisitionState(acquisition));
    }
    QFETCH(bool, connect);
    QFETCH(bool, connectChecked);
    QFETCH(bool, start);
    QFETCH(bool, stop);
    QFETCH(bool, refresh);
    QFETCH(bool, calibration);
    // The state getters answer before the controller's queued state signals land.
    QTRY_COMPARE_WITH_TIMEOUT(commands()->connectAction()->isChecked(), connectChecked, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), start, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(commands()->stopAcquisitionAction()->isEnabled(), stop, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(commands()->updateHealthStatesAction()->isEnabled(), refresh, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(commands()->executeCalibrationAction()->isEnabled(), calibration, 5000);
    // Compared directly, since the waits above have already let the controller's signals reach the
    // actions.
    QCOMPARE(commands()->connectAction()->isEnabled(), connect);
    // Expected in each row, the one without a source included: the settings do not depend on a
    // source.
    QVERIFY(commands()->globalSettingsAction()->isEnabled());

    // Gone again (once it let its device go): everything that needs a source is off.
    ProgramFixture::unloadDataSource();
    // No wait here: the actions have to be off by the time unloadDataSource returns.
    QVERIFY(!commands()->startAcquisitionAction()->isEnabled());
    QVERIFY(!commands()->stopAcquisitionAction()->isEnabled());
    QVERIFY(!commands()->updateHealthStatesAction()->isEnabled());
    QVERIFY(!commands()->connectAction()->isEnabled());
}

// Start and stop share the F5 key, so the key goes to whichever of the two is enabled. Each press
// therefore waits until the actions have caught up with the state just set.
void TestSourceCommands::f5StartsAnIdleSourceAndStopsAnAcquiringOne()
{
    MainWindow* window = m_program->startWindow();
    createSource();
    // Kept silent, so that the states change through setSourceState alone and not as a reply to
    // the key.
    fakeSource()->setAnswering(false);
    setSourceState(CONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);

    QTest::keyClick(window, Qt::Key_F5);
    QVERIFY(waitForCommand(QStringLiteral("startAcquisition")));
    QVERIFY(!fakeSource()->receivedCommands().join(';').contains(QStringLiteral("stopAcquisition")));

    setSourceState(CONNECTED, ACQUISITION_ON);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->stopAcquisitionAction()->isEnabled(), 5000);
    QVERIFY(!commands()->startAcquisitionAction()->isEnabled());
    QTest::keyClick(window, Qt::Key_F5);
    QVERIFY(waitForCommand(QStringLiteral("stopAcquisition")));

    // Not connected: F5 reaches nobody.
    setSourceState(DISCONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(!commands()->stopAcquisitionAction()->isEnabled(), 5000);
    // Counted after the change of state, so that only what the last key press sends can make a
    // difference.
    const int before = fakeSource()->receivedCommands().size();
    QTest::keyClick(window, Qt::Key_F5);
    // Handles what the key press queued in this thread before the counts are compared.
    QCoreApplication::processEvents();
    QCOMPARE(fakeSource()->receivedCommands().size(), before);
}

// A device whose firmware is missing is connected to its loader: nothing can be acquired
// or refreshed there until a device that takes them is connected.
void TestSourceCommands::acquisitionCommandsWaitForADeviceThatTakesThem()
{
    createSource();
    // Set before the connection is reported, so that the commands already find it false when they
    // react to the new state.
    fakeSource()->setSourceProperty(IDataSource::AcquisitionAvailableProperty, false);
    setSourceState(CONNECTED, ACQUISITION_OFF);
    // Shows that the connection has reached the actions. Without this wait the two checks below
    // would prove nothing, since start and refresh are off before connecting as well.
    QTRY_VERIFY_WITH_TIMEOUT(commands()->connectAction()->isChecked(), 5000);
    QVERIFY(!commands()->startAcquisitionAction()->isEnabled());
    QVERIFY(!commands()->updateHealthStatesAction()->isEnabled());
    QVERIFY(commands()->connectAction()->isEnabled());

    // Programmed since, and connected anew.
    setSourceState(DISCONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(!commands()->connectAction()->isChecked(), 5000);
    // Changed while disconnected: it is the next connection that has to bring the commands back.
    fakeSource()->setSourceProperty(IDataSource::AcquisitionAvailableProperty, true);
    setSourceState(CONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->updateHealthStatesAction()->isEnabled(), 5000);
}

void TestSourceCommands::deferredStartSendsItsWindow()
{
    createSource();
    fakeSource()->setAnswering(false);
    setSourceState(CONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);
    // The mode, start time and duration are set on the concrete action, not through QAction.
    auto* start = qobject_cast<StartAcquisitionAction*>(commands()->startAcquisitionAction());
    QVERIFY(start);

    const QDateTime begin(QDate(2026, 12, 14), QTime(10, 30), Qt::UTC);
    start->setAcquisitionMode(DIFFERED_TIME_ACQ_MODE);
    start->setStartTime(begin);
    start->setDurationTime(QTime(1, 0));
    // Triggered last, as the request is made from the values set above.
    start->trigger();
    QVERIFY(waitForCommand(QStringLiteral("startAcquisition")));
    const ParamAcquisitionData sent = controller()->getCurrentAcquisitionData();
    QCOMPARE(sent.mode, DIFFERED_TIME_ACQ_MODE);
    QCOMPARE(sent.startDateTime, begin);
    // In milliseconds: the one hour given as QTime(1, 0) is 60 × 60 × 1000 = 3600000.
    QCOMPARE(sent.durationTime, 3600000.0);

    // Back to real time for the next start.
    start->setAcquisitionMode(REAL_TIME_ACQ_MODE);
}

void TestSourceCommands::connectCommandFollowsTheLink()
{
    createSource();
    QAction* connectCommand = commands()->connectAction();
    QVERIFY(connectCommand->isEnabled());
    QVERIFY(!connectCommand->isChecked());

    // The fake is left answering here, so the command itself brings the connected state and no
    // setSourceState is needed.
    connectCommand->trigger();
    // Matches connectDataSource but not a disconnect command, because the text is compared from
    // its beginning.
    QVERIFY(waitForCommand(QStringLiteral("connect")));
    // The meaning of the next click depends on this state, so the test waits for it first.
    QTRY_VERIFY_WITH_TIMEOUT(connectCommand->isChecked(), 5000);

    // While connecting or connected, a click disconnects.
    connectCommand->trigger();
    QVERIFY(waitForCommand(QStringLiteral("disconnect")));
    QTRY_VERIFY_WITH_TIMEOUT(!connectCommand->isChecked(), 5000);
}

void TestSourceCommands::commandsRestWhileTheSourceIsLetGo_data()
{
    QTest::addColumn<bool>("deviceLetsGo");
    // The two ways a former source can go: its device disconnects, or the controller's shutdown
    // timeout runs out while it stays silent.
    QTest::newRow("the device lets go") << true;
    QTest::newRow("the bound is reached") << false;
}

// A source being let go takes no request: neither the tool bar nor the connection dock offers
// one meanwhile, and everything comes back with the source asked for next, however the former
// one went.
void TestSourceCommands::commandsRestWhileTheSourceIsLetGo()
{
    QFETCH(bool, deviceLetsGo);
    MainWindow* window = m_program->startWindow();
    const QList<QAbstractButton*> dockButtons = {
        window->findChild<QAbstractButton*>(QStringLiteral("inputCmdSendpushButton")),
        window->findChild<QAbstractButton*>(QStringLiteral("execFilePushButton"))};
    // findChild gives null for an unknown object name; caught here, before the lambda below
    // dereferences the buttons.
    QVERIFY(!dockButtons.contains(nullptr));
    // Stop is left out because it is off for a connected, idle source, the state in which all of
    // these must be on.
    const QList<QAction*> deviceCommands = {commands()->connectAction(), commands()->startAcquisitionAction(),
                                            commands()->updateHealthStatesAction(),
                                            commands()->executeCalibrationAction()};
    // Gives names instead of a count, so that a failed comparison with the empty list shows which
    // command stayed on.
    const auto offered = [&dockButtons, &deviceCommands] {
        QStringList names;
        for (QAbstractButton* button : dockButtons)
            if (button->isEnabled())
                names << button->objectName();
        for (QAction* command : deviceCommands)
            if (command->isEnabled())
                names << command->text();
        return names;
    };
    // Two dock buttons and four actions, so 6.
    const int all = dockButtons.size() + deviceCommands.size();
    // The controller's bound, short when the device stays silent.
    controller()->setShutdownTimeout(deviceLetsGo ? DataSourceController::DefaultShutdownTimeout : 500);
    createSource();
    // Kept because fakeSource() will answer with the successor later, while the test still has to
    // make this one let go.
    IFakeDataSourceControl* first = fakeSource();
    // A silent device does not disconnect by itself, which holds the controller in the unloading
    // state long enough to look at it.
    first->setAnswering(false);
    setSourceState(CONNECTED, ACQUISITION_OFF);
    QTRY_COMPARE_WITH_TIMEOUT(offered().size(), all, 5000);

    QSignalSpy unloaded(controller(), &DataSourceController::dataSourceUnloaded);
    // Asking for a second source while the first is connected starts the unloading of the first;
    // the new one is made once that ends.
    controller()->createDataSource(QStringLiteral("FakeDriver"), false,
                                   Configuration{{QStringLiteral("port"), QStringLiteral("COM2")}});
    QVERIFY(controller()->isDataSourceUnloading());
    // Compared without a wait: the commands have to be off as soon as the request returns, leaving
    // no moment in which one could be sent to the departing source.
    QCOMPARE(offered(), QStringList());

    // In the other row nothing is done, and the 500 ms bound ends the unloading well within the 5
    // s waited below.
    if (deviceLetsGo)
        first->changeConnectionState(DISCONNECTED);
    // QSignalSpy::wait counts only a signal that arrives while it waits, so the end of the
    // unloading has to come through the event loop and not from within the calls above.
    QVERIFY(unloaded.wait(5000));
    QVERIFY(fakeSource() != first);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->connectAction()->isEnabled(), 5000);
    setSourceState(CONNECTED, ACQUISITION_OFF);
    QTRY_COMPARE_WITH_TIMEOUT(offered().size(), all, 5000);
}

// The operator chooses a source, and again, while the former one still lets its device go: he
// is told it comes once the former is gone, the tool bar's connect stays off meanwhile, and the
// source chosen is made then, alone, and connects as its entry asks.
void TestSourceCommands::aSourceChosenWhileTheFormerIsLetGoComesOnceItIsGone()
{
    addRecentSource(QStringLiteral("COM7"), Configuration{{QStringLiteral("autoConnect"), true}});
    QMenu* recentMenu = startWindowWithRecentSources();
    QVERIFY(recentMenu);
    createSource();
    IFakeDataSourceControl* first = fakeSource();
    first->setAnswering(false);
    setSourceState(CONNECTED, ACQUISITION_OFF);

    // Capturing starts before the first choice, so the single message counted below covers both
    // choices.
    LogCapture log;
    QSignalSpy unloaded(controller(), &DataSourceController::dataSourceUnloaded);
    recentMenu->actions().first()->trigger();
    QVERIFY(controller()->isDataSourceUnloading());
    QVERIFY(!commands()->connectAction()->isEnabled());
    // Choosing the entry must not duplicate it. The menu is read afresh afterwards instead of
    // keeping the action from before.
    QTRY_COMPARE_WITH_TIMEOUT(recentMenu->actions().size(), 1, 5000);
    recentMenu->actions().first()->trigger();
    QCOMPARE(log.count(LogLevels::Info, QStringLiteral("sera créée une fois la précédente déchargée")), 1);
    // The second choice has made no source yet: the driver's last one is still the former. Both
    // sides are compared as QObject pointers, since the fake's interface is a different type.
    QCOMPARE(m_driver->lastDataSource(), dynamic_cast<QObject*>(first));
    QVERIFY(!commands()->connectAction()->isEnabled());

    first->changeConnectionState(DISCONNECTED);
    QVERIFY(unloaded.wait(5000));
    QVERIFY(fakeSource() != first);
    // COM7 is the port of the chosen entry; the former source had COM1.
    QCOMPARE(controller()->getDataSourceConnectionConfiguration()->getConfiguration().value("port").toString(),
             QStringLiteral("COM7"));
    // Nobody triggers connect here: the connection comes from the entry's autoConnect. Only the
    // former source was silenced, so this one answers.
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->connectAction()->isEnabled() && commands()->connectAction()->isChecked(),
                             5000);
    // Two choices must end in one source, with the former destroyed; waited for, since the
    // destruction may come later than the signal.
    QTRY_COMPARE_WITH_TIMEOUT(m_driver->liveDataSources(), 1, 5000);
}

void TestSourceCommands::recentConnectionRecreatesTheSource()
{
    addRecentSource(QStringLiteral("COM7"));
    addRecentSource(QStringLiteral("COM8"));
    QMenu* recentMenu = startWindowWithRecentSources();
    QVERIFY(recentMenu);
    QCOMPARE(recentMenu->actions().size(), 2);
    // The newest entry stands first: COM8 was added last and has index 0, COM7 index 1.
    QVERIFY(recentMenu->actions().at(1)->text().contains(QStringLiteral("COM7")));

    recentMenu->actions().at(1)->trigger();
    QVERIFY(controller()->isDataSourceActive());
    QVERIFY(commands()->connectAction()->isEnabled());
    // The chosen entry moves to the top without being added again: COM8, COM7 becomes COM7, COM8.
    QTRY_VERIFY_WITH_TIMEOUT(recentMenu->actions().size() == 2
                                 && recentMenu->actions().at(0)->text().contains(QStringLiteral("COM7")),
                             5000);
}

void TestSourceCommands::recentEntryConnectsOnlyWhenItAndTheConfigurationAsk_data()
{
    QTest::addColumn<bool>("useAutoConnect");
    QTest::addColumn<bool>("configurationAutoConnect");

    QTest::newRow("both ask") << true << true;
    QTest::newRow("entry declines") << false << true;
    QTest::newRow("configuration declines") << true << false;
}

void TestSourceCommands::recentEntryConnectsOnlyWhenItAndTheConfigurationAsk()
{
    QFETCH(bool, useAutoConnect);
    QFETCH(bool, configurationAutoConnect);

    ConnectionConfigurationManager* recent =
        addRecentSource(QStringLiteral("COM9"), Configuration{{QStringLiteral("autoConnect"), configurationAutoConnect}});
    // Built directly, without the menu, so that useAutoConnect can be set per row. It lives on the
    // stack and so has no parent.
    CreateDataSourceAction entry(QStringLiteral("FakeDriver: Fake COM9"), nullptr);
    entry.setConnectionConfigurationManager(recent);
    // The entry added just above, as the newest comes first.
    entry.setConfiguration(recent->getConnectionConfigurationInfos().first());
    entry.setUseAutoConnect(useAutoConnect);

    entry.trigger();
    QVERIFY(controller()->isDataSourceActive());
    // A later command takes the same way to the source: once it is there, a connection
    // request would be there before it.
    controller()->sendNewManualCommand("QSTAT");
    QVERIFY(waitForCommand(QStringLiteral("sendManualCommand")));
    const bool connects = useAutoConnect && configurationAutoConnect;
    // The list is searched for the exact command, unlike the prefix search of waitForCommand. This
    // is the check that counts when no connection is wanted: the source starts disconnected, so
    // the state comparison below would then pass at once.
    QCOMPARE(fakeSource()->receivedCommands().contains(QStringLiteral("connectDataSource")), connects);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), connects ? CONNECTED : DISCONNECTED,
                              5000);
    QTRY_COMPARE_WITH_TIMEOUT(commands()->connectAction()->isChecked(), connects, 5000);
}

void TestSourceCommands::calibrationIsAnnouncedOnlyWhenAccepted()
{
    auto* calibration = qobject_cast<ExecuteCalibrationAction*>(commands()->executeCalibrationAction());
    QVERIFY(calibration);
    createSource();
    setSourceState(CONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(calibration->isEnabled(), 5000);

    QSignalSpy announced(calibration, &ExecuteCalibrationAction::calibrationParameterChanged);
    // A name that matches no calibration, with no parameters, has to be refused without an
    // announcement.
    calibration->startCalibration(QStringLiteral("Pas une calibration"), {});
    QCOMPARE(announced.count(), 0);
    // A refusal leaves the command available for another try.
    QVERIFY(calibration->isEnabled());

    // Disconnected: unavailable.
    setSourceState(DISCONNECTED, ACQUISITION_OFF);
    QTRY_VERIFY_WITH_TIMEOUT(!calibration->isEnabled(), 5000);
}

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included after
// it, as done below.
HALVOREN_GUI_TEST_MAIN(TestSourceCommands)
#include "tst_sourcecommands.moc"
