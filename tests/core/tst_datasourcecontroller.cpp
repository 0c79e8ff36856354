/*
 * Drives DataSourceController through the life of a scripted plug-in source: creation, connection,
 * acquisition, calibration, replacement and unload. Each test gets a fresh controller and
 * recording data manager, while the driver loaded at the start is shared, so its count of live
 * sources must be back to zero after each test. Commands travel to a source living in its own
 * thread and its news comes back through the event loop, so tests wait for a signal, or send a
 * marker command, before they compare. Switching off the source's answers holds it in a state the
 * test has chosen.
 */
#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"
#include "LogCapture.h"
#include "NestedLoopProbe.h"
#include "RecordingDataManager.h"
#include "TestSetup.h"

#include "DataSourceController.h"
#include "DataSourceDriverManager.h"
#include "ICalibrationConfigurationWidget.h"
#include "IDataSourceConnectionConfigurationWidget.h"
#include "IDataSourceDriver.h"
#include "IDataSourceInternalWidget.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QWidget>

using namespace Halvoren::Core::Log;

namespace {

// A controller of its own for each test; the program reaches the singleton through instance().
class ScopedController : public DataSourceController
{
public:
    // A public constructor and destructor let a scoped pointer own the controller, so that
    // cleanup() or a test can destroy it at a chosen moment.
    ScopedController() = default;
    ~ScopedController() override = default;
};

// Records the controller's signals in the order they came.
class SignalOrder : public QObject
{
public:
    explicit SignalOrder(DataSourceController* controller)
    {
        // The recorder is the context object of its connections, so they end with it. Only signals
        // sent after its construction are kept, which is why tests create it just before the step
        // they check.
        connect(controller, &DataSourceController::dataSourceChanged, this, [this] { names.append("changed"); });
        connect(controller, &DataSourceController::dataSourceConnectionStateChanged, this,
                [this] { names.append("connection"); });
        connect(controller, &DataSourceController::dataSourceAcquisitionStateChanged, this,
                [this] { names.append("acquisition"); });
        connect(controller, &DataSourceController::paramAcquisitionChanged, this, [this] { names.append("param"); });
    }
    // One short tag for each signal, in order of arrival; unloading a connected source gives
    // "connection", then "changed".
    QStringList names;
};

// Only the duration, in milliseconds, varies between calls. Tests use distinct values such as
// 60000, 5000 and 7000 to tell which request the stored parameters came from.
ParamAcquisitionData parameters(double durationTime)
{
    ParamAcquisitionData parameters;
    parameters.mode = REAL_TIME_ACQ_MODE;
    // A fixed start in UTC gives the same logged text and the same epoch milliseconds,
    // 1704189600000, in every time zone.
    parameters.startDateTime = QDateTime(QDate(2024, 1, 2), QTime(10, 0), Qt::UTC);
    parameters.durationTime = durationTime;
    return parameters;
}

} // namespace

class TestDataSourceController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // initTestCase() runs once before all tests; init() and cleanup() surround each test, and each
    // row of a test with data.
    void initTestCase();
    void init();
    void cleanup();

    void gettersWithoutActiveSource();
    void createdSourceRunsInItsThreadAndFeedsTheDataManager();
    void autoConnection_data();
    void autoConnection();
    void connectStartStopDisconnectInOrder();
    void connectionNewsThatCameTogetherAreLoggedOnce();
    void disconnectDuringAcquisitionStopsItFirst();
    void requestsRefusedByTheSourceState();
    void calibrationDuringAcquisitionKeepsItsParameters();
    void updateAcquisitionAlwaysSendsTheListenedHealthStates();
    void healthStateRefreshAndNodeChangesReachTheDataManager();
    void driverThatFailsToLoadKeepsTheWorkingSource_data();
    void driverThatFailsToLoadKeepsTheWorkingSource();
    void driverGivingNoSourceLeavesNoneActive();
    void destroyingAConnectedSourceAnnouncesTheDisconnectionOnce();
    void destroyingAnIdleSourceAnnouncesItsDeparture();
    void destroyingAStuckSourceIsBounded();
    void unloadingASourceWhoseStreamStillEndsTellsTheEnd();
    void creatingOverAnActiveSourceReplacesIt();
    void unloadingReturnsToTheLoopAtOnce();
    void requestsDuringTheUnloadTouchNoSource_data();
    void requestsDuringTheUnloadTouchNoSource();
    void driverPagesAndEditors();
    void destroyingTheControllerDisposesOfItsSource();
    void instanceIsOnePerProcessUntilItsOwnerDeletesIt();

private:
    // The plug-in's source last created, as the test scripts it.
    IFakeDataSourceControl* fakeSource() const
    {
        // Gives the newest source, so after a replacement it no longer gives the former one. Tests
        // that need the former keep its pointer from before the switch.
        return qobject_cast<IFakeDataSourceControl*>(m_driverControl->lastDataSource());
    }
    void createConnectedSource();
    void startAcquisition(double durationTime);
    // Waits until the source being let go is gone.
    bool waitUnloaded(int timeoutMs = 5000);
    // Sends a marker command and waits until the source received it, so that every
    // command issued before it has arrived too.
    QStringList commandsUpToMarker();

    // Points into the plug-in, which owns it; it stays in use after the local manager that loaded
    // it has gone.
    IFakeDriverControl* m_driverControl = nullptr;
    // Never reset, so every marker sent during the run is different and an old one cannot be taken
    // for the one awaited.
    int m_markers = 0;
    // Declared before the controller that refers to it, and so destroyed after it.
    QScopedPointer<RecordingDataManager> m_dataManager;
    QScopedPointer<ScopedController> m_controller;
};

void TestDataSourceController::initTestCase()
{
    DataSourceDriverManager manager;
    manager.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    // The root object is one per process: the controller's loads give this same driver.
    m_driverControl = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(manager.load("FakeDriver")));
    // If this check fails in initTestCase(), Qt Test runs none of the tests, so they can use the
    // pointer without testing it.
    QVERIFY(m_driverControl);
}

void TestDataSourceController::init()
{
    m_dataManager.reset(new RecordingDataManager);
    m_controller.reset(new ScopedController);
    // The data manager is handed over before initialize() and before any source exists, so
    // everything a source sends has a receiver.
    m_controller->setDataManager(m_dataManager.data());
    m_controller->initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
}

void TestDataSourceController::cleanup()
{
    // The controller goes first because it still refers to the data manager while it disposes of
    // its source.
    m_controller.reset();
    m_dataManager.reset();
    // Sources may be deleted a little after the controller lets go of them. Waiting here keeps a
    // late one from being counted in the next test.
    QTRY_COMPARE_WITH_TIMEOUT(m_driverControl->liveDataSources(), 0, 5000);
}

void TestDataSourceController::createConnectedSource()
{
    // Automatic connection is declined, so the connection below is the only one and its signals
    // can be counted exactly.
    m_controller->createDataSource("FakeDriver", false, Configuration());
    QVERIFY(m_controller->isDataSourceActive());
    // The spy is set up before the request so that the first of the two announcements is not
    // missed.
    QSignalSpy connection(m_controller.data(), &DataSourceController::dataSourceConnectionStateChanged);
    m_controller->connectDataSource();
    // Initialising, then connected; each announcement reads the state when it is handled.
    QTRY_COMPARE_WITH_TIMEOUT(connection.count(), 2, 5000);
    QCOMPARE(m_controller->getDataSourceConnectedState(), CONNECTED);
}

bool TestDataSourceController::waitUnloaded(int timeoutMs)
{
    // If the unload is already over, its signal has been sent and a spy created now would wait for
    // the whole timeout.
    if (!m_controller->isDataSourceUnloading())
        return true;
    QSignalSpy unloaded(m_controller.data(), &DataSourceController::dataSourceUnloaded);
    // Both conditions matter: the signal must have come in time and the controller must no longer
    // report an unload.
    return unloaded.wait(timeoutMs) && !m_controller->isDataSourceUnloading();
}

void TestDataSourceController::startAcquisition(double durationTime)
{
    // The spy precedes the request, as the source may answer from its own thread at any moment
    // afterwards.
    QSignalSpy acquisition(m_controller.data(), &DataSourceController::dataSourceAcquisitionStateChanged);
    m_controller->startAcquisition(parameters(durationTime));
    QVERIFY(acquisition.wait(5000));
    QCOMPARE(m_controller->getDataSourceAcquisitionState(), ACQUISITION_ON);
}

QStringList TestDataSourceController::commandsUpToMarker()
{
    // The third marker of the run, for example, is "marker 3" and shows up at the source as
    // "sendManualCommand marker 3".
    const QByteArray marker = "marker " + QByteArray::number(++m_markers);
    m_controller->sendNewManualCommand(marker);
    IFakeDataSourceControl* fake = fakeSource();
    const QString received = QStringLiteral("sendManualCommand ") + QString::fromLatin1(marker);
    // The wait runs the event loop. On timeout it only warns, and the commands received so far are
    // returned, so the caller's comparison shows what is missing.
    if (!QTest::qWaitFor([&] { return fake->receivedCommands().contains(received); }, 5000))
        qWarning("The data source never received %s", marker.constData());
    QStringList commands;
    for (const QString& command : fake->receivedCommands()) {
        // Markers of earlier calls are dropped as well. The list covers the source's whole life,
        // so callers skip the commands of their own preparation with mid().
        if (!command.startsWith(QLatin1String("sendManualCommand marker")))
            commands.append(command);
    }
    return commands;
}

// With no source the getters must answer with neutral values (disconnected, off, empty or null),
// so that callers need not check for an active source first.
void TestDataSourceController::gettersWithoutActiveSource()
{
    LogCapture log;
    QVERIFY(!m_controller->isDataSourceActive());
    QCOMPARE(m_controller->getDataSourceConnectedState(), DISCONNECTED);
    QCOMPARE(m_controller->getDataSourceAcquisitionState(), ACQUISITION_OFF);
    QCOMPARE(m_controller->getDataSourceCalibrationState(), CALIBRATION_OFF);
    QVERIFY(m_controller->getDataSourceNodes().isEmpty());
    QVERIFY(m_controller->getDataSourceConnectionConfiguration().isNull());
    QVERIFY(m_controller->getActiveDataSourceName().isEmpty());
    QVERIFY(m_controller->getSupportedCalibrationOperations().isEmpty());
    QCOMPARE(m_controller->createCalibrationConfigurationWidget(SinusCalibrationIdentifier), nullptr);
    QCOMPARE(m_controller->getDataManager(), m_dataManager.data());

    QWidget parent;
    // An empty list is returned and an error logged; the parent widget gets no page.
    QVERIFY(m_controller->createDataSourceInternalWidgets(&parent).isEmpty());
    QVERIFY(log.contains(LogLevels::Error, "Impossible de créer le dialogue de configuration interne"));

    // The drivers are known without any source.
    QVERIFY(m_controller->getPlugins().contains("FakeDriver"));
    QCOMPARE(m_controller->getVersion("FakeDriver"), QStringLiteral("2.1.0"));
    QCOMPARE(m_controller->getDescription("FakeDriver"), QStringLiteral("Pilote de test"));
}

void TestDataSourceController::createdSourceRunsInItsThreadAndFeedsTheDataManager()
{
    QSignalSpy changed(m_controller.data(), &DataSourceController::dataSourceChanged);
    m_controller->createDataSource("FakeDriver", false, Configuration{{"port", 4001}});
    // No wait is needed: the change is announced before createDataSource() returns.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_controller->getActiveDataSourceName(), QStringLiteral("FakeDriver"));
    QCOMPARE(m_controller->getDataSourceConnectionConfiguration()->getConfiguration().value("port").toInt(), 4001);
    // The plug-in's source has to be created in the thread it will run in, so the name is recorded
    // at creation.
    QCOMPARE(fakeSource()->creationThread(), QStringLiteral("Data Source Thread"));

    DataPacket packet;
    packet.nodeId = 12;
    packet.frequency = 50.0;
    // This is 2 January 2024 at 10:00 UTC in epoch milliseconds, the same instant as the start
    // given by parameters().
    packet.timestamp = 1704189600000.0;
    packet.unit = QStringLiteral("hPa");
    packet.sensibility = 0.001;
    packet.values = {10.0, 11.0, 12.5, -3.0};
    HealthStatePacket health;
    health.nodeId = 12;
    health.timeStamp = 1704189600000.0;
    health.categories = {Category{QStringLiteral("Horloge"), {{QStringLiteral("PPS"), true}}}};
    fakeSource()->sendPacket(packet);
    // Sent after the packet, so its arrival at the data manager shows that the packet has been
    // delivered too. The test therefore waits only for the health state.
    fakeSource()->sendHealthState(health);

    QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->receivedHealthStates().size(), 1, 5000);
    QCOMPARE(m_dataManager->receivedPackets().size(), 1);
    const RecordingDataManager::ReceivedPacket received = m_dataManager->receivedPackets().first();
    // Although the source lives in its own thread, the data manager must receive the packet in the
    // main thread.
    QCOMPARE(received.threadName, QStringLiteral("Main Thread"));
    QCOMPARE(received.packet.nodeId, packet.nodeId);
    QCOMPARE(received.packet.frequency, packet.frequency);
    QCOMPARE(received.packet.timestamp, packet.timestamp);
    QCOMPARE(received.packet.unit, packet.unit);
    QCOMPARE(received.packet.sensibility, packet.sensibility);
    QCOMPARE(received.packet.values, packet.values);
    QCOMPARE(m_dataManager->receivedHealthStates().first().categories.first().name, QStringLiteral("Horloge"));
}

void TestDataSourceController::autoConnection_data()
{
    QTest::addColumn<bool>("requested");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("connects");
    QTest::newRow("both") << true << true << true;
    QTest::newRow("configuration says no") << true << false << false;
    QTest::newRow("caller says no") << false << true << false;
}

void TestDataSourceController::autoConnection()
{
    QFETCH(bool, requested);
    QFETCH(bool, configured);
    QFETCH(bool, connects);
    // The connection is made only if both the caller's flag and the autoConnect entry of the
    // configuration say yes.
    m_controller->createDataSource("FakeDriver", requested, Configuration{{"autoConnect", configured}});
    // The marker is what gives the negative rows their meaning: a connection command sent during
    // the creation would have arrived before it.
    QCOMPARE(commandsUpToMarker().contains("connectDataSource"), connects);
}

void TestDataSourceController::connectStartStopDisconnectInOrder()
{
    // Null nodes are enough here, as only the identifiers 1 and 2 travel with the start command.
    m_dataManager->setAcquiredNodes(IDataSourceNode::DATA, {{1, DataSourceNode()}, {2, DataSourceNode()}});
    LogCapture log;
    // Created before the source, so the first "changed" of the sequence is recorded as well.
    SignalOrder order(m_controller.data());
    createConnectedSource();
    startAcquisition(60000);
    // The stored parameters are those of the request just accepted, available once the start has
    // been announced.
    QCOMPARE(m_controller->getCurrentAcquisitionData().durationTime, 60000.0);
    QCOMPARE(m_dataManager->calls(), QStringList({"prepareAcquisition"}));
    QVERIFY(log.contains(LogLevels::Debug, "Lancement de l'acquisition demandée (Date en UTC) : mode 0, "
                                           "debut: 02/01/2024 10:00:00.000, durée 60000 ms"));
    QVERIFY(log.contains(LogLevels::Debug, "2 noeuds sélectionnés pour l'acquisition"));

    // A stop that names no origin is no one's, the operator's least of all: refused.
    QSignalSpy stopRequested(m_controller.data(), &DataSourceController::dataSourceStopRequested);
    m_controller->stopAcquisition({});
    QVERIFY(log.contains(LogLevels::Error, "Impossible d'arrêter l'acquisition : la demande ne dit pas qui la fait"));
    // Checked with no wait in between: the refusal is complete when the call returns, and nobody
    // is told of a stop.
    QVERIFY(stopRequested.isEmpty());
    QCOMPARE(m_controller->getDataSourceAcquisitionState(), ACQUISITION_ON);

    QSignalSpy acquisition(m_controller.data(), &DataSourceController::dataSourceAcquisitionStateChanged);
    m_controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
    QVERIFY(acquisition.wait(5000));
    QCOMPARE(m_controller->getDataSourceAcquisitionState(), ACQUISITION_OFF);
    // Only the second request counts, since the one without origin was turned down before the
    // signal.
    QCOMPARE(stopRequested.size(), 1);
    // The signal carries the origin as its first argument, so listeners can tell an operator's
    // stop from another.
    QVERIFY(stopRequested.first().first().value<IDataSourceController::RequestOrigin>().isOperator());

    QSignalSpy connection(m_controller.data(), &DataSourceController::dataSourceConnectionStateChanged);
    m_controller->disconnectDataSource();
    QVERIFY(connection.wait(5000));
    QCOMPARE(m_controller->getDataSourceConnectedState(), DISCONNECTED);

    // The start command shows its duration and node identifiers. There is a single
    // stopAcquisition, so the refused request never reached the source.
    QCOMPARE(fakeSource()->receivedCommands(),
             QStringList({"connectDataSource", "startAcquisition 60000 1,2", "stopAcquisition", "disconnectDataSource"}));
    // Creation gives "changed"; connecting gives two "connection", one for the initialisation and
    // one for the link made. The start gives "param" and then "acquisition", the stop a second
    // "acquisition" and the disconnection the last "connection". Parameters come before the state,
    // so a listener told of the start can already read them.
    QCOMPARE(order.names, QStringList({"changed", "connection", "connection", "param", "acquisition", "acquisition",
                                       "connection"}));
    for (const char* state : {"Acquisition démarrée", "Acquisition arrêtée", "Déconnecté"})
        QCOMPARE(log.count(LogLevels::Info, state), 1);
    QVERIFY(log.contains(LogLevels::Info, "Connecté"));
}

void TestDataSourceController::connectionNewsThatCameTogetherAreLoggedOnce()
{
    m_controller->createDataSource("FakeDriver", false, Configuration());
    LogCapture log;
    QSignalSpy connection(m_controller.data(), &DataSourceController::dataSourceConnectionStateChanged);
    m_controller->connectDataSource();
    // This thread, busy elsewhere, takes both news of the connection once it is made.
    const QDeadlineTimer deadline(5000);
    // Yielding does not run the event loop, so both announcements stay queued until the state
    // reads connected. The deadline keeps a source that never connects from hanging the test.
    while (m_controller->getDataSourceConnectedState() != CONNECTED && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    // This wait runs the loop at last, and both queued announcements are handled while the state
    // is already connected.
    QTRY_COMPARE_WITH_TIMEOUT(connection.count(), 2, 5000);
    QStringList told;
    for (const LogCapture::Entry& entry : log.entries()) {
        // Other loggers and levels are left out, so only what the controller tells the operator is
        // compared.
        if (entry.loggerName == QLatin1String("DataSourceController") && entry.level == LogLevels::Info)
            told << entry.message;
    }
    // Two announcements handled in the connected state would each find "Connecté" to log; it must
    // appear once.
    QCOMPARE(told, QStringList({"Initialisation de la connexion à la source de données", "Connecté"}));
}

void TestDataSourceController::disconnectDuringAcquisitionStopsItFirst()
{
    createConnectedSource();
    startAcquisition(1000);
    LogCapture log;
    // A single request has to produce two commands, the stop before the disconnection.
    m_controller->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceConnectedState(), DISCONNECTED, 5000);
    // Skips the first two commands, connectDataSource and startAcquisition, which come from the
    // preparation.
    QCOMPARE(fakeSource()->receivedCommands().mid(2),
             QStringList({"stopAcquisition", "disconnectDataSource"}));
    QVERIFY(log.contains(LogLevels::Info, "Arrêt de l'acquisition courante"));
}

void TestDataSourceController::requestsRefusedByTheSourceState()
{
    m_controller->createDataSource("FakeDriver", false, Configuration());
    IFakeDataSourceControl* fake = fakeSource();
    // A source that does not answer stays in the state given below instead of completing the
    // connection by itself.
    fake->setAnswering(false);
    QSignalSpy connection(m_controller.data(), &DataSourceController::dataSourceConnectionStateChanged);
    fake->changeConnectionState(INITIALISING_CONNECTION);
    QVERIFY(connection.wait(5000));

    LogCapture log;
    // Created once the initialising state has been announced, so any name recorded from here on
    // comes from a request that should have been refused.
    SignalOrder order(m_controller.data());
    m_controller->startAcquisition(parameters(1000));
    QVERIFY(log.contains(LogLevels::Error,
                         "Impossible de démarrer l'acquisition : la source de données n'est pas connectée !"));
    m_controller->startCalibration(parameters(1000), SinusCalibrationIdentifier, {});
    // The refused acquisition and the refused calibration end their messages with the same words,
    // hence 2.
    QCOMPARE(log.count(LogLevels::Error, "la source de données n'est pas connectée !"), 2);
    m_controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
    QVERIFY(log.contains(LogLevels::Error, "Impossible d'arrêter l'acquisition : Aucune acquisition en cour!"));

    // The list holds everything the source ever received, so an empty one shows that no refused
    // request got through, while the manual command used as marker still does.
    QVERIFY(commandsUpToMarker().isEmpty());
    QVERIFY(order.names.isEmpty());
    QVERIFY(m_dataManager->calls().isEmpty());
    fake->setAnswering(true); // lets the clean-up disconnect it without waiting
}

void TestDataSourceController::calibrationDuringAcquisitionKeepsItsParameters()
{
    m_dataManager->setAcquiredNodes(IDataSourceNode::DATA, {{4, DataSourceNode()}});
    createConnectedSource();
    startAcquisition(60000);
    QSignalSpy param(m_controller.data(), &DataSourceController::paramAcquisitionChanged);
    QSignalSpy calibration(m_controller.data(), &DataSourceController::dataSourceCalibrationStateChanged);

    // The calibration lasts 5000 ms and the acquisition under way 60000, so the checks below can
    // tell whose parameters are stored.
    m_controller->startCalibration(parameters(5000), MLSCalibrationIdentifier,
                                   {{MLSCalibrationParameter::ORDER_KEY, 12}});
    QVERIFY(calibration.wait(5000));
    // The parameters belong to the running acquisition: a calibration started on top of it neither
    // replaces them nor prepares the data containers again.
    QCOMPARE(param.count(), 0);
    QCOMPARE(m_controller->getCurrentAcquisitionData().durationTime, 60000.0);
    QCOMPARE(m_dataManager->calls(), QStringList({"prepareAcquisition"}));
    // The source itself does receive the calibration's own duration, 5000, with the acquired node
    // 4 and the keys of its settings.
    QCOMPARE(fakeSource()->receivedCommands().last(), QStringLiteral("startCalibration 5000 4 3 Order"));
    QCOMPARE(m_controller->getDataSourceCalibrationState(), CALIBRATION_ON);
    const QVariantMap args = calibration.first().first().toMap();
    QCOMPARE(args.value(CalibrationStateChangedArgs::STATE_KEY).toInt(), static_cast<int>(CALIBRATION_ON));
    // The time told with the state is the requested start. parameters(0) serves only to obtain
    // that fixed date again.
    QCOMPARE(args.value(CalibrationStateChangedArgs::TIMESTAMP_KEY).toDouble(),
             static_cast<double>(parameters(0).startDateTime.toMSecsSinceEpoch()));

    // Without an acquisition the calibration's parameters are stored and the containers
    // readied once the source accepted it (here by its start).
    QSignalSpy acquisition(m_controller.data(), &DataSourceController::dataSourceAcquisitionStateChanged);
    // The acquisition must be over before the next request, or the calibration would again run on
    // top of it and store nothing.
    m_controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
    QVERIFY(acquisition.wait(5000));
    m_controller->startCalibration(parameters(7000), SinusCalibrationIdentifier, {});
    // Read at once, before the event loop runs: asking for the calibration is not enough to store
    // its parameters.
    QCOMPARE(param.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(param.count(), 1, 5000);
    QCOMPARE(m_controller->getCurrentAcquisitionData().durationTime, 7000.0);
    // The second preparation is the calibration's; the first dates from the acquisition started
    // earlier.
    QCOMPARE(m_dataManager->calls(), QStringList({"prepareAcquisition", "prepareAcquisition"}));

    // One the source refuses (its end comes first) leaves the data and parameters as they were.
    fakeSource()->setAnswering(false);
    // Removes the calibration changes already received, so that the spy holds only those of the
    // request that follows.
    calibration.clear();
    m_controller->startCalibration(parameters(9000), MLSCalibrationIdentifier, {});
    // The end arrives without any start, which is how a refusal looks from the controller. The
    // time is given as not-a-number.
    fakeSource()->changeCalibrationState(CALIBRATION_OFF, qQNaN());
    QVERIFY(calibration.wait(5000));
    // An acquisition starting after the refusal must not be taken for the refused calibration's
    // acceptance. If its 9000 ms were still pending, they would be stored now, and the values
    // below would change.
    fakeSource()->changeAcquisitionState(ACQUISITION_ON);
    QVERIFY(acquisition.wait(5000));
    QCOMPARE(param.count(), 1);
    QCOMPARE(m_controller->getCurrentAcquisitionData().durationTime, 7000.0);
    QCOMPARE(m_dataManager->calls(), QStringList({"prepareAcquisition", "prepareAcquisition"}));
    fakeSource()->setAnswering(true);
}

void TestDataSourceController::updateAcquisitionAlwaysSendsTheListenedHealthStates()
{
    m_dataManager->setAcquiredNodes(IDataSourceNode::DATA, {{1, DataSourceNode()}, {2, DataSourceNode()}});
    // Health state nodes are chosen apart from data nodes, and each set has its own command.
    m_dataManager->setAcquiredNodes(IDataSourceNode::HEALTHSTATE, {{5, DataSourceNode()}});
    createConnectedSource();
    m_controller->updateAcquisition();
    // Without an acquisition only the health state selection is sent. mid(1) skips
    // connectDataSource.
    QCOMPARE(commandsUpToMarker().mid(1), QStringList({"setListenedHealthStateNodes 5"}));

    startAcquisition(1000);
    m_controller->updateAcquisition();
    // During an acquisition the data nodes are sent first and the health state nodes after them.
    // mid(3) skips the connection, the first health state selection and the start.
    QCOMPARE(commandsUpToMarker().mid(3), QStringList({"updateAcquisition 1,2", "setListenedHealthStateNodes 5"}));
}

void TestDataSourceController::healthStateRefreshAndNodeChangesReachTheDataManager()
{
    LogCapture log;
    // With no active source the request only leaves a warning, and the data manager is not told to
    // wait for anything.
    m_controller->updateHealthStates();
    QVERIFY(log.contains(LogLevels::Warn, "Attention, on demande les états de santé d'une source de données inactive"));

    m_controller->createDataSource("FakeDriver", false, Configuration());
    m_controller->updateHealthStates();
    QCOMPARE(commandsUpToMarker(), QStringList({"updateHealthStates"}));
    fakeSource()->announceAvailableNodesChanged();
    // The first call comes from the health state request and the second from the source's
    // announcement of its nodes, which has to cross threads and is therefore waited for.
    QTRY_COMPARE_WITH_TIMEOUT(m_dataManager->calls(), QStringList({"waitForHealthState", "updateDataSourceNodes"}), 5000);
}

void TestDataSourceController::driverThatFailsToLoadKeepsTheWorkingSource_data()
{
    QTest::addColumn<QString>("driverName");
    QTest::newRow("unknown name") << "Unknown";
    // This name does give a plug-in, but not one offering a driver; the controller must treat it
    // like an unknown name.
    QTest::newRow("plug-in that is no driver") << "Twin";
}

void TestDataSourceController::driverThatFailsToLoadKeepsTheWorkingSource()
{
    QFETCH(QString, driverName);
    createConnectedSource();
    LogCapture log;
    SignalOrder order(m_controller.data());
    m_controller->createDataSource(driverName, true, Configuration());
    // The other overload, taking a complete connection configuration, must refuse in the same way;
    // the two calls make the two errors counted next.
    m_controller->createDataSource(driverName, true, DataSourceConnectionConfiguration());
    QCOMPARE(log.count(LogLevels::Error, "Impossible de créer la source de données : aucun pilote chargé !"), 2);
    QVERIFY(order.names.isEmpty());
    QVERIFY(m_controller->isDataSourceActive());
    QCOMPARE(m_controller->getActiveDataSourceName(), QStringLiteral("FakeDriver"));
    // Only the command of the preparation is there: the driver is found lacking before the working
    // source is asked to let go.
    QCOMPARE(commandsUpToMarker(), QStringList({"connectDataSource"}));
    QCOMPARE(m_controller->getDataSourceConnectedState(), CONNECTED);
}

void TestDataSourceController::driverGivingNoSourceLeavesNoneActive()
{
    LogCapture log;
    QSignalSpy changed(m_controller.data(), &DataSourceController::dataSourceChanged);
    // The driver loads but, told so by this configuration entry, gives no source. Automatic
    // connection is requested too, and must find nothing to connect.
    m_controller->createDataSource("FakeDriver", true, Configuration{{"refuseSource", true}});
    QVERIFY(!m_controller->isDataSourceActive());
    // There was no source before and there is none now, so no change is announced.
    QCOMPARE(changed.count(), 0);
    QVERIFY(log.contains(LogLevels::Error, "le pilote 'FakeDriver' n'en a fourni aucune"));
}

void TestDataSourceController::destroyingAConnectedSourceAnnouncesTheDisconnectionOnce()
{
    createConnectedSource();
    IFakeDataSourceControl* fake = fakeSource();
    LogCapture log;
    SignalOrder order(m_controller.data());
    m_controller->destroyActiveDataSource();
    QVERIFY(waitUnloaded());

    QVERIFY(!m_controller->isDataSourceActive());
    QVERIFY(m_controller->getActiveDataSourceName().isEmpty());
    QCOMPARE(fake->receivedCommands().last(), QStringLiteral("disconnectDataSource"));
    // One "connection" in all: the disconnection reported by the source is not announced a second
    // time when the source is removed.
    QCOMPARE(order.names, QStringList({"connection", "changed"}));
    QCOMPARE(log.count(LogLevels::Info, "Déconnecté"), 1);
    QVERIFY(log.contains(LogLevels::Info, "La source de données est connectée : déconnexion de la source de données"));
    // The facade goes by deferred deletion, taking the plug-in's source with it.
    QTRY_COMPARE_WITH_TIMEOUT(m_driverControl->liveDataSources(), 0, 5000);

    // With nothing left to unload, the call only logs a warning.
    m_controller->destroyActiveDataSource();
    QVERIFY(log.contains(LogLevels::Warn, "Impossible de détruire la source de données active !"));
}

void TestDataSourceController::destroyingAnIdleSourceAnnouncesItsDeparture()
{
    m_controller->createDataSource("FakeDriver", false, Configuration());
    IFakeDataSourceControl* fake = fakeSource();
    SignalOrder order(m_controller.data());
    m_controller->destroyActiveDataSource();
    // A source that was never connected has no disconnection to wait for, so both signals have
    // come when the call returns. "connection" is sent even so.
    QCOMPARE(order.names, QStringList({"connection", "changed"}));
    QVERIFY(!fake->receivedCommands().contains("disconnectDataSource"));
}

void TestDataSourceController::destroyingAStuckSourceIsBounded()
{
    // A short bound keeps the test quick; it applies to the wait for the disconnection and again
    // to the wait for the thread's end.
    m_controller->setShutdownTimeout(300);
    createConnectedSource();
    IFakeDataSourceControl* fake = fakeSource();
    // The blocked thread can neither handle the disconnection command nor finish, so each wait has
    // to run into its bound.
    fake->blockThread();

    LogCapture log;
    SignalOrder order(m_controller.data());
    QElapsedTimer clock;
    clock.start();
    m_controller->destroyActiveDataSource();
    QVERIFY(waitUnloaded());
    QVERIFY(!m_controller->isDataSourceActive());
    QVERIFY(log.contains(LogLevels::Error, "ne s'est pas déconnectée dans les 300 ms"));
    // Listeners get the same sequence as for a source that let go normally, although this one
    // never answered.
    QCOMPARE(order.names, QStringList({"connection", "changed"}));
    // The deferred deletion of the facade gives up on the thread as well.
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::Error, "ne s'est pas arrêtée dans les 300 ms"), 20000);
    // Twice the bound, and a loaded machine's margin: a wait without it lasts until the release.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));

    // Once released, the thread can end and the source be deleted, which the count below and
    // cleanup() both wait for.
    fake->releaseThread();
    QTRY_COMPARE_WITH_TIMEOUT(m_driverControl->liveDataSources(), 0, 5000);
}

// A change of source unloads the former once its disconnection is told: a stream of its own
// that ends after that (a transfer that still sends its last command) is never told by it.
// The stream ends with the source, and those who show it hear so.
void TestDataSourceController::unloadingASourceWhoseStreamStillEndsTellsTheEnd()
{
    createConnectedSource();
    IFakeDataSourceControl* fake = fakeSource();
    QSignalSpy acquisition(m_controller.data(), &DataSourceController::dataSourceAcquisitionStateChanged);
    // The source starts this stream by itself, without a request through the controller, which
    // nevertheless reports a transfer as running.
    fake->changeAcquisitionState(ACQUISITION_ON);
    QVERIFY(acquisition.wait(5000));
    QVERIFY(m_controller->isSourceTransferRunning());
    fake->setAnswering(false);
    // Leaves the source disconnected while its acquisition state is still on, the combination the
    // unload has to resolve.
    fake->changeConnectionState(DISCONNECTED);
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceConnectedState(), DISCONNECTED, 5000);
    // The state can read as disconnected before its announcement has been handled. Delivering what
    // is still queued keeps that signal out of the order recorded below.
    QCoreApplication::sendPostedEvents();

    LogCapture log;
    SignalOrder order(m_controller.data());
    QList<AcquisitionState> told;
    // Declared after the list, so it is destroyed first and its connection ends before the list it
    // writes to.
    QObject listener;
    connect(m_controller.data(), &DataSourceController::dataSourceAcquisitionStateChanged, &listener,
            [this, &told] { told << m_controller->getDataSourceAcquisitionState(); });
    m_controller->destroyActiveDataSource();
    // The state is read inside the signal: a listener must already see the acquisition as off at
    // that moment.
    QCOMPARE(told, QList<AcquisitionState>({ACQUISITION_OFF}));
    QVERIFY(!m_controller->isSourceTransferRunning());
    QCOMPARE(log.count(LogLevels::Info, "Acquisition arrêtée"), 1);
    // The end of the stream is told first, while the source is still there, then the connection,
    // then the departure.
    QCOMPARE(order.names, QStringList({"acquisition", "connection", "changed"}));
    fake->setAnswering(true);
    QTRY_COMPARE_WITH_TIMEOUT(m_driverControl->liveDataSources(), 0, 5000);
}

void TestDataSourceController::creatingOverAnActiveSourceReplacesIt()
{
    createConnectedSource();
    // Kept now, because fakeSource() gives the new source once the replacement is made.
    IFakeDataSourceControl* first = fakeSource();
    SignalOrder order(m_controller.data());
    m_controller->createDataSource("FakeDriver", false, Configuration{{"port", 2}});
    QVERIFY(waitUnloaded());
    QCOMPARE(first->receivedCommands().last(), QStringLiteral("disconnectDataSource"));
    QVERIFY(fakeSource() != first);
    // The first "changed" tells the departure of the former source, the second the arrival of the
    // new one.
    QCOMPARE(order.names, QStringList({"connection", "changed", "changed"}));
    QCOMPARE(m_controller->getDataSourceConnectionConfiguration()->getConfiguration().value("port").toInt(), 2);
    // One live source is expected here rather than none: the replacement stays until cleanup().
    QTRY_COMPARE_WITH_TIMEOUT(m_driverControl->liveDataSources(), 1, 5000);
}

// The window's thread never waits in a loop of its own for a device to let go: the unload
// asks the disconnection and returns, and ends from the program's loop.
void TestDataSourceController::unloadingReturnsToTheLoopAtOnce()
{
    createConnectedSource();
    IFakeDataSourceControl* first = fakeSource();
    {
        const NestedLoopProbe probe;
        m_controller->createDataSource("FakeDriver", false, Configuration{{"port", 2}});
        // The check has to stand before waitUnloaded(), whose own wait does run the event loop.
        QVERIFY(!probe.fired());
    }
    // The former source is still the active one, and no second one is made beside it.
    QVERIFY(m_controller->isDataSourceUnloading());
    // The plug-in's newest source is still the first one, so the driver has not been asked for
    // another yet.
    QCOMPARE(m_driverControl->lastDataSource(), dynamic_cast<QObject*>(first));
    QVERIFY(waitUnloaded());
    QCOMPARE(m_controller->getDataSourceConnectionConfiguration()->getConfiguration().value("port").toInt(), 2);
    // The replacement must be usable like any other source once the unload is over, with no trace
    // of the unload left in the controller.
    m_controller->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceConnectedState(), CONNECTED, 5000);

    const NestedLoopProbe probe;
    m_controller->destroyActiveDataSource();
    QVERIFY(!probe.fired());
    // A connected source stays active until its disconnection is told, unlike an idle one, which
    // is gone when the call returns.
    QVERIFY(m_controller->isDataSourceActive());
    QVERIFY(waitUnloaded());
    QVERIFY(!m_controller->isDataSourceActive());
}

void TestDataSourceController::requestsDuringTheUnloadTouchNoSource_data()
{
    QTest::addColumn<QStringList>("requests");
    // The port of the source made once the former is gone; 0: none.
    QTest::addColumn<int>("madePort");
    // The last request decides: port 3 is made and port 2 never is. In the next row the unload
    // cancels the switch asked for before it, and in the third a switch after the unload still
    // yields a source.
    QTest::newRow("switch, then another switch") << QStringList({"switch 2", "switch 3"}) << 3;
    QTest::newRow("switch, then the unload") << QStringList({"switch 2", "destroy"}) << 0;
    QTest::newRow("unload, then a switch") << QStringList({"destroy", "switch 4"}) << 4;
    QTest::newRow("unload twice") << QStringList({"destroy", "destroy"}) << 0;
}

// A source that does not let go yet takes no request, and a source asked for meanwhile is made
// once it is gone: the last one asked for.
void TestDataSourceController::requestsDuringTheUnloadTouchNoSource()
{
    QFETCH(QStringList, requests);
    QFETCH(int, madePort);
    createConnectedSource();
    IFakeDataSourceControl* first = fakeSource();
    // Without an answer to the disconnection the unload stays pending, which leaves time for all
    // the requests below.
    first->setAnswering(false);
    LogCapture log;
    // Each request is a word, with the port after a space for a switch: section(' ', 1) of "switch
    // 3" is "3", which becomes port 3.
    for (const QString& request : requests) {
        if (request == QLatin1String("destroy"))
            m_controller->destroyActiveDataSource();
        else
            m_controller->createDataSource("FakeDriver", false,
                                           Configuration{{"port", request.section(' ', 1).toInt()}});
    }
    QVERIFY(m_controller->isDataSourceUnloading());
    // The source has not reported its disconnection, so the state still reads connected; being
    // unloaded is a condition of its own.
    QCOMPARE(m_controller->getDataSourceConnectedState(), CONNECTED);
    m_controller->connectDataSource();
    m_controller->startAcquisition(parameters(1000));
    m_controller->startCalibration(parameters(1000), SinusCalibrationIdentifier, {});
    m_controller->sendNewManualCommand("marker");
    m_controller->updateHealthStates();
    m_controller->disconnectDataSource();
    // Six requests are made and five warnings expected, so one of them passes without this
    // message.
    QCOMPARE(log.count(LogLevels::Warn, "la source de données se déconnecte pour être déchargée"), 5);
    QCOMPARE(m_driverControl->lastDataSource(), dynamic_cast<QObject*>(first));
    // The connection's commands reach the source's thread before the news of its end.
    QTRY_COMPARE_WITH_TIMEOUT(first->receivedCommands(), QStringList({"connectDataSource", "disconnectDataSource"}),
                              5000);
    // Neither the refused start nor the refused health state request may leave the data manager
    // preparing or waiting.
    QVERIFY(m_dataManager->calls().isEmpty());

    QSignalSpy changed(m_controller.data(), &DataSourceController::dataSourceChanged);
    // The scripted news of the disconnection is what lets the unload finish and the last source
    // asked for be made.
    first->changeConnectionState(DISCONNECTED);
    QVERIFY(waitUnloaded());
    QCOMPARE(m_controller->isDataSourceActive(), madePort != 0);
    // Two changes when a source follows, one for the departure and one for the arrival; a plain
    // unload gives only the first.
    QCOMPARE(changed.count(), madePort != 0 ? 2 : 1);
    if (madePort != 0)
        QCOMPARE(m_controller->getDataSourceConnectionConfiguration()->getConfiguration().value("port").toInt(),
                 madePort);
    QTRY_COMPARE_WITH_TIMEOUT(m_driverControl->liveDataSources(), madePort != 0 ? 1 : 0, 5000);
}

void TestDataSourceController::driverPagesAndEditors()
{
    LogCapture log;
    // Owns the editor and the pages created below and deletes them at the end of the test, so none
    // of them is freed by hand.
    QWidget parent;
    IDataSourceConnectionConfigurationWidget* editor =
        m_controller->createDataSourceConnectionConfigurationWidget("FakeDriver", &parent);
    // The editor comes from the driver alone: no source has been created at this point.
    QVERIFY(editor);
    QCOMPARE(editor->parentWidget(), &parent);
    // An unknown driver gives no editor, only the logged error.
    QCOMPARE(m_controller->createDataSourceConnectionConfigurationWidget("Unknown", &parent), nullptr);
    QVERIFY(log.contains(LogLevels::Error, "La source de données est nulle, impossible d'initier la connexion"));

    m_controller->createDataSource("FakeDriver", false, Configuration());
    const QList<IDataSourceInternalWidget*> pages = m_controller->createDataSourceInternalWidgets(&parent);
    QCOMPARE(pages.size(), 2);
    for (IDataSourceInternalWidget* page : pages) {
        QCOMPARE(page->parentWidget(), &parent);
        // The plug-in's own source, not the core's thread facade.
        QCOMPARE(static_cast<QObject*>(page->getDataSource()), m_driverControl->lastDataSource());
    }

    QCOMPARE(m_controller->getSupportedCalibrationOperations(),
             QList<CalibrationOperationIdentifier>({SinusCalibrationIdentifier, MLSCalibrationIdentifier}));
    // This editor is given no parent, so the caller owns it and the scoped pointer has to free it.
    QScopedPointer<ICalibrationConfigurationWidget> calibrationEditor(
        m_controller->createCalibrationConfigurationWidget(SinusCalibrationIdentifier));
    QVERIFY(calibrationEditor);
    QCOMPARE(calibrationEditor->parentWidget(), nullptr);
    // The driver does not list this operation among those it supports, so the result is null.
    QCOMPARE(m_controller->createCalibrationConfigurationWidget(PolarityCalibrationIdentifier), nullptr);
}

void TestDataSourceController::destroyingTheControllerDisposesOfItsSource()
{
    createConnectedSource();
    LogCapture log;
    m_controller.reset();
    // Checked without waiting: the destructor returns only when the source is gone, whereas a
    // plain unload leaves that to a deferred deletion.
    QCOMPARE(m_driverControl->liveDataSources(), 0);
    // Even on this path the source is told to disconnect before it is destroyed.
    QVERIFY(log.contains(LogLevels::Debug, "Commande reçue : disconnectDataSource"));
}

void TestDataSourceController::instanceIsOnePerProcessUntilItsOwnerDeletesIt()
{
    DataSourceController* controller = DataSourceController::instance();
    QVERIFY(controller);
    QCOMPARE(DataSourceController::instance(), controller);

    // Becomes null when the controller is deleted, so the deletion can be seen without touching
    // the old pointer.
    QPointer<DataSourceController> watched(controller);
    auto* window = new QObject;
    controller->setParent(window);
    // A QObject deletes its children, so the parent that adopted the controller ends its life
    // here.
    delete window;
    QVERIFY(watched.isNull());

    // After the deletion instance() has to make a new controller instead of giving the old address
    // back as if it were alive.
    DataSourceController* next = DataSourceController::instance();
    QVERIFY(next);
    // Adopts the second controller and deletes it on leaving the test, so none outlives it.
    QObject owner;
    next->setParent(&owner);
}

HALVOREN_TEST_MAIN(TestDataSourceController)
#include "tst_datasourcecontroller.moc"
