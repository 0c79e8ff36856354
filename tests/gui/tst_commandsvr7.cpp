/*
 * Drives the program's connect, acquisition and refresh commands against a simulated device, and
 * checks both the controller's state and the sentences the device received. One program serves the
 * whole run, while each test gets a new simulator and a data source pointed at its port, active
 * but not yet connected. Each test first connects through the command, then triggers an action or
 * presses a key and polls until the expected state or sentence appears. Where the sentences of one
 * command matter, the simulator's history is cleared just before it, so that those of the
 * connection don't count.
 */
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "TreeItemSearch.h"

#include "Vr7Simulator.h"

#include "actions/ActionManager.h"
#include "actions/StartAcquisitionAction.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

// The commands that drive the device, with the program's real core and the staged VR7
// plug-in talking to the simulated VR7 over TCP: what each command does is seen on the wire.
class TestCommandsVr7 : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;
    // Replaced by init() for each test; cleanup() destroys it only after the data source that
    // talks to it is unloaded.
    QScopedPointer<Vr7Simulator> m_simulator;

    ActionManager* commands() const { return m_program->application()->getActionManager(); }
    DataSourceController* controller() const { return DataSourceController::instance(); }

    // The device's pressure channel in the selection tree.
    SelectionTreeWidgetItem* pressureItem() const
    {
        // Searched afresh at each call; connectWithTheCommand() polls it until the channel is
        // found, so tests use the item only after that.
        return TreeItemSearch::deviceChannel(controller()->getDataManager(), QStringLiteral("BDF"));
    }
    // The sentences the simulator received from the last `first` on.
    QList<QByteArray> dialogue(const QByteArray& first) const
    {
        const QList<QByteArray> all = m_simulator->receivedSentences();
        // The last occurrence starts the newest exchange. Without one the list is empty, and
        // value(n) on it gives an empty QByteArray, so a polling comparison simply tries again.
        const int from = all.lastIndexOf(first);
        return from < 0 ? QList<QByteArray>() : all.mid(from);
    }
    void connectWithTheCommand();

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void connectCommandConnectsAndDisconnects();
    void f5StartsAndStopsTheAcquisition();
    void deferredStartAsksTheDeviceForItsWindow();
    void refreshAsksForTheHealthStates();
};

void TestCommandsVr7::initTestCase()
{
    // An installation whose plugins folder holds the staged VR7 plug-in.
    m_program.reset(new ProgramFixture([](const TestInstallation& installation) {
        const QString plugins = installation.path(QStringLiteral("plugins"));
        // Removes a file or a link, not a folder. It comes before mkpath(), which would accept a
        // link to an existing folder, and the plug-in's link would then be created inside that
        // other folder.
        QFile::remove(plugins);
        QDir().mkpath(plugins);
        QFile::link(QStringLiteral(HALVOREN_STAGE_DIR "/plugins/libHalvoren-VR7.so"),
                    plugins + QStringLiteral("/libHalvoren-VR7.so"));
    }));
    QVERIFY(controller()->getPlugins().contains(QStringLiteral("VR7 Driver")));
}

void TestCommandsVr7::init()
{
    m_program->resetState();
    m_simulator.reset(new Vr7Simulator);
    m_simulator->state().speed = 20.0;
    m_simulator->state().streamTickMs = 20;
    // Listening comes before the settings are built, because they take the port from the
    // simulator.
    QVERIFY(m_simulator->listenTcp());
    const Configuration settings{{QStringLiteral("Timeout"), 5000},
                                 {QStringLiteral("Protocol"), QStringLiteral("TCP/IP")},
                                 {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")},
                                 {QStringLiteral("TCPPort"), int(m_simulator->tcpPort())}};
    controller()->createDataSource(QStringLiteral("VR7 Driver"), false, settings);
    QVERIFY(controller()->isDataSourceActive());
}

void TestCommandsVr7::cleanup()
{
    m_program->closeWindow();
    ProgramFixture::unloadDataSource();
    // Delivers what closing and unloading left in the event queue while the simulator still
    // exists.
    QCoreApplication::sendPostedEvents();
    m_simulator.reset();
}

void TestCommandsVr7::cleanupTestCase()
{
    m_program.reset();
}

void TestCommandsVr7::connectWithTheCommand()
{
    QAction* connectCommand = commands()->connectAction();
    QVERIFY(connectCommand->isEnabled());
    connectCommand->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(connectCommand->isChecked(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(pressureItem(), 5000);
}

void TestCommandsVr7::connectCommandConnectsAndDisconnects()
{
    connectWithTheCommand();
    // The handshake went out: identify the device.
    QVERIFY(m_simulator->receivedSentences().contains("PVR7QID"));
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);

    // Set up before the trigger so that an early disconnection is counted. wait() succeeds only on
    // a further signal, hence the look at count() first.
    QSignalSpy gone(m_simulator.data(), &Vr7Simulator::peerDisconnected);
    commands()->connectAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 5000);
    QVERIFY(gone.count() > 0 || gone.wait(5000));
    QTRY_VERIFY_WITH_TIMEOUT(!commands()->connectAction()->isChecked(), 5000);
    QVERIFY(!commands()->startAcquisitionAction()->isEnabled());
}

void TestCommandsVr7::f5StartsAndStopsTheAcquisition()
{
    MainWindow* window = m_program->startWindow();
    connectWithTheCommand();
    pressureItem()->setCheckState(0, Qt::Checked);
    m_simulator->clearHistory();
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);

    QTest::keyClick(window, Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->isStreaming(), 5000);
    // Compared once, without polling: the device already streams, so the sentences that started it
    // have arrived. Whatever follows the third is ignored.
    QCOMPARE(dialogue("HELLO").mid(0, 3), (QList<QByteArray>{"HELLO", "SELECT ???", "DATA"}));
    // The same key starts and stops, so the second press must wait until the stop command is
    // enabled.
    QTRY_VERIFY_WITH_TIMEOUT(commands()->stopAcquisitionAction()->isEnabled(), 5000);
    QVERIFY(!commands()->startAcquisitionAction()->isEnabled());

    QTest::keyClick(window, Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 5000);
    // Index 3 follows HELLO, SELECT and DATA: BYE must be the very next sentence.
    QTRY_COMPARE_WITH_TIMEOUT(dialogue("HELLO").value(3), QByteArray("BYE"), 5000);
}

void TestCommandsVr7::deferredStartAsksTheDeviceForItsWindow()
{
    connectWithTheCommand();
    pressureItem()->setCheckState(0, Qt::Checked);
    m_simulator->clearHistory();
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);

    auto* start = qobject_cast<StartAcquisitionAction*>(commands()->startAcquisitionAction());
    start->setAcquisitionMode(DIFFERED_TIME_ACQ_MODE);
    start->setStartTime(QDateTime(QDate(2014, 6, 1), QTime(10, 0), Qt::UTC));
    start->setDurationTime(QTime(0, 0, 30));
    start->trigger();
    // The action belongs to the program shared by the tests, so real time is put back at once,
    // before a failing check can leave the function.
    start->setAcquisitionMode(REAL_TIME_ACQ_MODE);
    // A quarter of an hour earlier, the device's own margin, to the window's end.
    QTRY_COMPARE_WITH_TIMEOUT(dialogue("HELLO").value(2), QByteArray("TIME 2014,6,1,9,45,0 2014,6,1,10,0,30"),
                              5000);
    // Nothing here asks for a stop: the acquisition must end by itself. Off is also the state
    // before the start, so the TIME sentence is awaited first.
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
}

void TestCommandsVr7::refreshAsksForTheHealthStates()
{
    connectWithTheCommand();
    QTRY_VERIFY_WITH_TIMEOUT(commands()->updateHealthStatesAction()->isEnabled(), 5000);
    // Only a request sent after this point can satisfy the check, not one from the connection.
    m_simulator->clearHistory();
    commands()->updateHealthStatesAction()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedSentences().contains("PVR7QPERCAL"), 5000);
}

HALVOREN_GUI_TEST_MAIN(TestCommandsVr7)
#include "tst_commandsvr7.moc"
