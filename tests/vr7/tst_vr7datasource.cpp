/*
 * Checks a data source over its whole life: plugin loading, connection, handshake, acquisition,
 * configuration, health-state refresh, calibration refusals and destruction in mid-wait. A fresh
 * simulator is set up before each test; the test builds a source against it, makes a request, then
 * compares the sentences the simulator received, the states announced by the source's events and
 * the captured log. Simulator and source share one thread, so nothing moves on unless the event
 * loop runs, which is why results are mostly awaited with the QTRY macros. Simulator state that
 * shapes an answer has to be set before the sentence it answers is sent, and a source has to be
 * created before it is connected.
 */
#include "FirmwareImageFiles.h"
#include "LogCapture.h"
#include "TestSetup.h"

#include "VR7LinkMarker.h"
#include "Vr7Simulator.h"

#include "log/LoggerFactory.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "VR7Configuration.h"
#include "Utils/VR7OwedCalibrationStops.h"
#include "VR7DataSource.h"
#include "VR7DataSourceDriver.h"
#include "VR7TcpConfiguration.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Halvoren::Core::Log;

// The VR7 data source and its dialogues against the simulated VR7 over TCP, driven in the
// test's own thread.

namespace {

// The sentences a connection sends, in order: one that leaves any stream still running, then five
// questions. Tests compare against the whole list, so a question added, dropped or moved in the
// source's handshake has to be followed here.
const QList<QByteArray> Handshake = {"BYE", "PVR7QCONF", "PVR7QRUN", "PVR7QSTAT", "PVR7QADCENV", "PVR7QID"};
// The questions of a health-state refresh outside a stream, in order. PVR7QID comes first here but
// last in the handshake, which acquisitionWaitsForTheRefresh has to allow for.
const QList<QByteArray> RefreshQueries = {"PVR7QID", "PVR7QSTAT", "PVR7QCONF", "PVR7QFLASH", "PVR7QPPS", "PVR7QPERCAL"};

ParamAcquisitionData realTime()
{
    ParamAcquisitionData parameters;
    parameters.mode = REAL_TIME_ACQ_MODE;
    return parameters;
}

} // namespace

// Qt Test runs each private slot as a test, apart from init and cleanup, which surround each test
// and each of its data rows, and the slots ending in _data, which supply those rows. The members
// below therefore live for one row only.
class TestVR7DataSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void driverFactory();
    void pluginMetadataAndInstance();
    void handshakeIdentifiesTheDevice();
    void connectingTwiceOnlyWarns();
    void handshakeAnswerRefusedEndsDisconnected();
    void handshakeLeavesOnlyARunningStream_data();
    void handshakeLeavesOnlyARunningStream();
    void connectionRefusedByThePeer();
    void connectionUnansweredTimesOut();
    void failedConnectionIsToldOnceWithItsCause_data();
    void failedConnectionIsToldOnceWithItsCause();
    void acquisitionRefusals();
    void unansweredGreetingEndsTheAcquisition();
    void stopLeavesTheStream();
    void configurationIsWrittenThenTheDeviceReboots_data();
    void configurationIsWrittenThenTheDeviceReboots();
    void configurationRefusedKeepsTheSourceConnected();
    void configurationAwaitingTheStreamEndFailsWithTheLink();
    void configurationWhileDisconnected();
    void refreshQueriesTheDeviceThenPublishes();
    void refreshOfASilentDeviceStillPublishes();
    void refreshDuringAStreamOnlyAsksForTheLog();
    void refreshWaitsForTheHandshake();
    void acquisitionWaitsForTheRefresh();
    void calibrationRefusals();
    void severalAnswersInOneBlock();
    void destroyedWhileACommandWaits_data();
    void destroyedWhileACommandWaits();

private:
    // Builds a source and gives it its configuration without connecting it. A negative port stands
    // for the simulator's own; a test passes another one to aim at an address where the simulator
    // does not answer.
    void createSource(int timeoutMs = 2000, int port = -1);
    void connectSource();
    // Has the source listen to the first station of the device, which sets off a health-state
    // refresh the first time. Needs a connected source, since the nodes come with the connection.
    void listenToTheStation();
    // The sentences received after the first ones, so that a test can note the history's size
    // before its request and compare only what the request caused.
    QList<QByteArray> sentencesSince(int first) const;
    // The values of dataSourceEvent of this type, in order.
    QList<int> states(DataSourceEventType type) const;

    QScopedPointer<Vr7Simulator> m_simulator;
    // Kept beside the source that uses it, so that a test can still change a setting once
    // connected, as refreshOfASilentDeviceStillPublishes does with the time-out.
    QSharedPointer<VR7Configuration> m_configuration;
    QScopedPointer<VR7DataSource> m_source;
    QScopedPointer<QSignalSpy> m_events;
    // Pairs of event type and the state the source reported at that moment, in order of emission.
    // Tests read them through states() to check the transitions and not just the final state.
    QList<QPair<int, int>> m_states;
};

// A failed check here makes Qt Test skip the test function, so no test runs against a simulator
// that is not listening.
void TestVR7DataSource::init()
{
    m_simulator.reset(new Vr7Simulator);
    m_simulator->state().speed = 20.0;
    m_simulator->state().streamTickMs = 20;
    QVERIFY(m_simulator->listenTcp());
}

// The source goes before the simulator it talks to. Connections that tests made to the simulator's
// signals end with the simulator, although their context object, the test class, lives on to the
// next test. The recorded states go last, so none carries over.
void TestVR7DataSource::cleanup()
{
    m_events.reset();
    m_source.reset();
    m_configuration.reset();
    m_simulator.reset();
    m_states.clear();
}

void TestVR7DataSource::createSource(int timeoutMs, int port)
{
    m_configuration = tcpConfiguration(port < 0 ? m_simulator->tcpPort() : port, timeoutMs);
    m_source.reset(new VR7DataSource(QSharedPointer<VR7OwedCalibrationStops>::create()));
    m_source->initialize(LoggerFactory::instance().getLogger(QStringLiteral("VR7DataSource")));
    m_source->setConfiguration(m_configuration);
    // The event carries only its type, so the state is read back from the source while the signal
    // is being delivered. Reading it later would miss short-lived states such as
    // INITIALISING_CONNECTION.
    connect(m_source.data(), &VR7DataSource::dataSourceEvent, this, [this](DataSourceEventType type) {
        // Types other than the two state changes are recorded with -1, as they have no state to
        // read here.
        const int state = type == ConnectionStateChanged ? m_source->getConnectionState()
                          : type == AcquisitionStateChanged ? m_source->getAcquisitionState()
                                                            : -1;
        m_states.append({type, state});
    });
}

// The connection is not complete when connectDataSource returns; the wait runs the event loop
// until the handshake is over. A check that fails in a helper leaves only the helper, so the
// calling test goes on and reports further failures of its own.
void TestVR7DataSource::connectSource()
{
    m_source->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_source->getConnectionState(), CONNECTED, 5000);
}

void TestVR7DataSource::listenToTheStation()
{
    // value(0) gives a default-constructed, hence null, node when the list is empty, so a source
    // without nodes fails the check below instead of reading past the end of a list.
    const DataSourceNode device = m_source->getAvailableNodes().value(0);
    QVERIFY(device);
    // The tree goes from device to network to station, each time by its first child.
    const DataSourceNode station = device->getNodes().value(0)->getNodes().value(0);
    QVERIFY(station);
    // 11 is an arbitrary identifier for the station; the tests expect the same number back as
    // nodeId in the published health state.
    m_source->setListenedHealthStateNodes({{11, station}});
}

QList<QByteArray> TestVR7DataSource::sentencesSince(int first) const
{
    return m_simulator->receivedSentences().mid(first);
}

QList<int> TestVR7DataSource::states(DataSourceEventType type) const
{
    QList<int> values;
    for (const auto& state : m_states) {
        if (state.first == type)
            values << state.second;
    }
    return values;
}

void TestVR7DataSource::driverFactory()
{
    VR7DataSourceDriver driver;
    // A default-constructed property is one the driver does not know, and it has to answer with an
    // invalid QVariant.
    QVERIFY(!driver.getProperty(IDataSourceDriver::DataSourceDriverProperty()).isValid());
    QCOMPARE(driver.getFeatures(), 3);
    QCOMPARE(driver.getSupportedCalibrationOperations(),
             QList<CalibrationOperationIdentifier>({NoiseSensorCalibrationIdentifier, SinusCalibrationIdentifier,
                                                    MLSCalibrationIdentifier, PolarityCalibrationIdentifier}));
    // The driver hands out the general configuration type. The cast gives null if the object
    // behind it is of another class, which the next line catches before the defaults are read.
    const QSharedPointer<VR7Configuration> configuration =
        driver.createDataSourceConnectionConfiguration().dynamicCast<VR7Configuration>();
    QVERIFY(configuration);
    QCOMPARE(configuration->getProtocole(), VR7Configuration::RS232);
    QCOMPARE(configuration->getBaudRate(), 9600);
    QCOMPARE(configuration->getTimeout(), 5000);
    QVERIFY(!configuration->isAutoConnect());
    // The driver returns a plain pointer and the caller owns it, hence the scoped pointer.
    QScopedPointer<IDataSource> source(driver.createDataSource(configuration));
    QVERIFY(qobject_cast<VR7DataSource*>(source.data()));
    QCOMPARE(source->getConfiguration(), DataSourceConnectionConfiguration(configuration));
    QCOMPARE(source->getConnectionState(), DISCONNECTED);
    QCOMPARE(source->getAcquisitionState(), ACQUISITION_OFF);
    QCOMPARE(source->getCalibrationState(), CALIBRATION_OFF);
    // A lookup by name finds a type only once it has been registered at run time, so both have to
    // be registered by the time a driver and a source exist. Queued signals that carry such
    // pointers depend on it.
    QVERIFY(QMetaType::type("QSharedPointer<VR7InternalConfiguration>") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QSharedPointer<VR7PeriodicCalibrationParameters>") != QMetaType::UnknownType);
}

// Reads the metadata before asking for the instance, because Qt can read it without loading the
// library. The library is taken from the stage directory, so it has to be there before this test
// runs.
void TestVR7DataSource::pluginMetadataAndInstance()
{
    QPluginLoader loader(QStringLiteral(HALVOREN_STAGE_DIR "/plugins/libHalvoren-VR7.so"));
    QCOMPARE(loader.metaData().value(QStringLiteral("IID")).toString(), QStringLiteral(IDataSourceDriver_iid));
    QCOMPARE(loader.metaData().value(QStringLiteral("className")).toString(), QStringLiteral("VR7DataSourceDriver"));
    const QJsonObject metaData = loader.metaData().value(QStringLiteral("MetaData")).toObject();
    QCOMPARE(metaData.value(QStringLiteral("name")).toString(), QStringLiteral("VR7 Driver"));
    QCOMPARE(metaData.value(QStringLiteral("version")).toString(), QStringLiteral("v1.0.1"));
    QCOMPARE(metaData.value(QStringLiteral("description")).toString(), QStringLiteral("Plugin pour le VR7"));
    QObject* first = loader.instance();
    QVERIFY2(first, qPrintable(loader.errorString()));
    // Qt keeps one root object per loaded plugin, so asking again has to give the same object and
    // not a second driver.
    QCOMPARE(loader.instance(), first);
    QVERIFY(qobject_cast<IDataSourceDriver*>(first));
}

void TestVR7DataSource::handshakeIdentifiesTheDevice()
{
    // Set before connecting, as the handshake reads it; the log is then expected to report the GPS
    // as not synchronised.
    m_simulator->state().timeSource = "X";
    createSource();
    LogCapture capture;
    connectSource();
    QCOMPARE(states(ConnectionStateChanged), QList<int>({INITIALISING_CONNECTION, CONNECTED}));
    QCOMPARE(m_simulator->receivedSentences(), Handshake);
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Version du firmware : 2.14")));
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("GPS non synchronisé")));
    QCOMPARE(m_source->getInternalConfiguration()->getSerialNumber(), QStringLiteral("VR7SIM000042"));
    QCOMPARE(m_source->getVR7InternalState()->firmware(), QStringLiteral("2.14"));
    // The device, its network, its station and the pressure and environment channels.
    const DataSourceNode station = m_source->getAvailableNodes().value(0)->getNodes().value(0)->getNodes().value(0);
    QStringList channels;
    for (const DataSourceNode& channel : station->getNodes())
        channels << channel->getName();
    QCOMPARE(channels, QStringList({"BDF", "LDO", "LKO"}));

    // The two checks that follow do not wait: the state changes and the nodes are gone by the time
    // the call returns.
    m_source->disconnectDataSource();
    QCOMPARE(m_source->getConnectionState(), DISCONNECTED);
    QVERIFY(m_source->getAvailableNodes().isEmpty());
}

// The second call comes while the first connection is still being set up. A single pair of
// transitions and a single handshake show that it neither restarts the attempt nor adds sentences
// to it.
void TestVR7DataSource::connectingTwiceOnlyWarns()
{
    createSource();
    LogCapture capture;
    m_source->connectDataSource();
    m_source->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_source->getConnectionState(), CONNECTED, 5000);
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("startConnection() required but device is already connected")));
    QCOMPARE(states(ConnectionStateChanged), QList<int>({INITIALISING_CONNECTION, CONNECTED}));
    QCOMPARE(m_simulator->receivedSentences(), Handshake);
}

void TestVR7DataSource::handshakeAnswerRefusedEndsDisconnected()
{
    // The third sentence of the handshake gets an error for an answer. The source has to stop
    // there: PVR7QSTAT, PVR7QADCENV and PVR7QID are missing from the sentences expected below.
    m_simulator->state().answerOverrides.insert("PVR7QRUN", Vr7Simulator::controlSentence("PVR7ERROR,CMD"));
    createSource();
    LogCapture capture;
    m_source->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_source->getConnectionState(), DISCONNECTED, 5000);
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Échec de l'envoi de la commande QRUN")));
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Une erreur est survenue lors de l'initialisation de la connexion...")));
    QCOMPARE(m_simulator->receivedSentences(), QList<QByteArray>({"BYE", "PVR7QCONF", "PVR7QRUN"}));

    // Nothing is left behind.
    m_simulator->state().answerOverrides.clear();
    // The history still holds the three sentences of the refused attempt; without this the
    // comparison with one full handshake would fail.
    m_simulator->clearHistory();
    connectSource();
    QCOMPARE(m_simulator->receivedSentences(), Handshake);
}

void TestVR7DataSource::handshakeLeavesOnlyARunningStream_data()
{
    // What comes in the same block as the last answer of the handshake.
    QTest::addColumn<QByteArray>("behind");
    QTest::addColumn<bool>("streamRunning");
    QTest::newRow("another answer of the device") << Vr7Simulator::controlSentence("PVR7OK") << false;
    QTest::newRow("the end of a stream left running") << QByteArray("END") << true;
}

// A device that still streams from a former connection is told again to leave the stream;
// one that answers twice is no stream.
void TestVR7DataSource::handshakeLeavesOnlyARunningStream()
{
    QFETCH(QByteArray, behind);
    QFETCH(bool, streamRunning);
    const Vr7SimulatorState& state = m_simulator->state();
    // Rebuilds the answer to PVR7QID from the simulator's own state and appends the extra bytes to
    // it, so that the handshake's last answer and what follows it are sent together.
    m_simulator->state().answerOverrides.insert(
        "PVR7QID", Vr7Simulator::controlSentence("PVR7ID," + state.serialNumber + "," + state.identifierExtra) + behind);
    createSource();
    LogCapture capture;
    connectSource();
    // The second BYE is expected only when the extra bytes end a stream. The handshake's own BYE
    // is already the first entry of Handshake.
    const QList<QByteArray> leaving = streamRunning ? QList<QByteArray>({"BYE"}) : QList<QByteArray>();
    QTRY_COMPARE_WITH_TIMEOUT(m_simulator->receivedSentences(), Handshake + leaving, 3000);
    // Compared with the flag and not merely verified, so the warning has to be there in one row
    // and absent in the other.
    QCOMPARE(capture.contains(LogLevels::Warn,
                              QStringLiteral("La transaction SEEDLink semble toujours en cours..., réenvoi de la "
                                             "commande pour quitter la transaction SEEDLink courante")),
             streamRunning);
}

void TestVR7DataSource::connectionRefusedByThePeer()
{
    // Noted while the simulator still exists, as its port is what the refused connection aims at.
    const quint16 closedPort = m_simulator->tcpPort();
    m_simulator.reset(); // nobody listens there any more
    createSource(2000, closedPort);
    m_source->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_source->getConnectionState(), DISCONNECTED, 5000);
    // Only the first and last transitions are pinned down, which leaves the source free to
    // announce others in between.
    QCOMPARE(states(ConnectionStateChanged).first(), int(INITIALISING_CONNECTION));
    QCOMPARE(states(ConnectionStateChanged).last(), int(DISCONNECTED));
}

void TestVR7DataSource::connectionUnansweredTimesOut()
{
    // A listening socket whose queue of pending connections is full drops further
    // connection requests: only the time-out ends the attempt.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    // The zeroed address leaves the port at 0, so the system picks a free one at bind; getsockname
    // reads it back further down.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    QCOMPARE(::listen(listener, 0), 0);
    QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // With a backlog of 0, Linux still queues one established connection. This socket takes that
    // place and is never accepted, so it has to stay alive until the source's attempt is over.
    QTcpSocket queued;
    queued.connectToHost(QHostAddress::LocalHost, ntohs(address.sin_port));
    QVERIFY(queued.waitForConnected(2000));

    // The port is in network byte order in the address structure, while the configuration takes it
    // in host order.
    createSource(300, ntohs(address.sin_port));
    LogCapture capture;
    QElapsedTimer elapsed;
    elapsed.start();
    m_source->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_source->getConnectionState(), DISCONNECTED, 3000);
    ::close(listener);
    // The lower bound tells a time-out from a refusal: a refused connection would end well before
    // the configured 300 ms.
    QVERIFY(elapsed.elapsed() >= 300);
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("pas de réponse de 127.0.0.1")));
}

void TestVR7DataSource::failedConnectionIsToldOnceWithItsCause_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");
    // {port} stands for the TCP port, {path} for the serial port's path.
    QTest::newRow("refused") << "refused" << "connexion refusée par 127.0.0.1:{port}";
    QTest::newRow("silent listener") << "silent" << "Commande QCONF envoyée, aucune réponse du VR7 en 300 ms";
    QTest::newRow("answer refused") << "error answer" << "Échec de l'envoi de la commande QRUN";
    QTest::newRow("answer corrupted") << "corrupted answer"
                                      << "Commande QRUN envoyée, réponse du VR7 invalide (somme de contrôle)";
    QTest::newRow("serial port missing") << "missing port" << "port série {path} introuvable";
    QTest::newRow("serial port busy") << "busy port" << "port série {path} occupé par un autre programme";
}

// Whichever dock is in front, the operator sees one error toast that says why, in words
// rather than by Qt's error name.
void TestVR7DataSource::failedConnectionIsToldOnceWithItsCause()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    // Made before the fault is set up, because the "refused" case destroys the simulator whose
    // port is needed here. The source gets it only afterwards, once the serial cases have changed
    // the protocol and the port path.
    const QSharedPointer<VR7Configuration> configuration = tcpConfiguration(m_simulator->tcpPort(), 300);
    QSerialPort holder;
    if (fault == QLatin1String("refused")) {
        // Every later use of the simulator in this test would meet a null pointer; from here on
        // only the configuration knows the port.
        m_simulator.reset(); // nobody listens there any more
    } else if (fault == QLatin1String("silent")) {
        m_simulator->state().silent = true;
    } else if (fault == QLatin1String("error answer")) {
        m_simulator->state().answerOverrides.insert("PVR7QRUN", Vr7Simulator::controlSentence("PVR7ERROR,CMD"));
    } else if (fault == QLatin1String("corrupted answer")) {
        // One bit of the answer changed on the way: its checksum no longer matches.
        QByteArray answer = Vr7Simulator::controlSentence("PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0");
        answer[12] = static_cast<char>(answer.at(12) ^ 1);
        m_simulator->state().answerOverrides.insert("PVR7QRUN", answer);
    } else if (fault == QLatin1String("missing port")) {
        configuration->setProtocole(VR7Configuration::RS232);
        configuration->setPortCom(QDir::temp().filePath(QStringLiteral("no-such-port")));
    } else {
        QVERIFY(m_simulator->openPty());
        // QSerialPort opens a port for exclusive use, so while the holder has it the source's own
        // attempt fails. The holder is declared outside this branch to keep the port taken until
        // the test ends.
        holder.setPortName(m_simulator->ptyPath());
        QVERIFY(holder.open(QIODevice::ReadWrite));
        configuration->setProtocole(VR7Configuration::RS232);
        configuration->setPortCom(m_simulator->ptyPath());
    }
    const QString expected = QString(cause)
                                 .replace(QStringLiteral("{port}"), QString::number(configuration->getTcpPort()))
                                 .replace(QStringLiteral("{path}"), configuration->getPortCom());
    m_source.reset(new VR7DataSource(QSharedPointer<VR7OwedCalibrationStops>::create()));
    m_source->initialize(LoggerFactory::instance().getLogger(QStringLiteral("VR7DataSource")));
    m_source->setConfiguration(configuration);

    LogCapture capture;
    m_source->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_source->getConnectionState(), DISCONNECTED, 5000);
    // The first count allows one error toast whatever its text, the second asks that it be the
    // expected one. The second alone would let an additional toast with another wording through.
    QCOMPARE(capture.count(LogLevels::ErrorToast), 1);
    QCOMPARE(capture.count(LogLevels::ErrorToast, QStringLiteral("Connexion au VR7 impossible : ") + expected), 1);
    for (const LogCapture::Entry& entry : capture.entries()) {
        // Qt's enumerators have names like ConnectionRefusedError, so a message built from one
        // would contain this word.
        if (entry.level == LogLevels::ErrorToast)
            QVERIFY2(!entry.message.contains(QLatin1String("Error")), qPrintable(entry.message));
    }
}

void TestVR7DataSource::acquisitionRefusals()
{
    createSource();
    LogCapture capture;
    m_source->startAcquisition(realTime(), AcquisitionNodes());
    // The source is not connected at this point, and the warning it gives then is the one about an
    // acquisition already running.
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Une acquisition est déjà en cours")));

    // Set before connecting because the mode is learnt during the handshake; the check after the
    // connection makes sure that it was.
    m_simulator->state().dumpMode = true;
    connectSource();
    QCOMPARE(m_source->getVR7InternalState()->mode(), VR7InternalState::DUMP_MODE);
    const int sent = m_simulator->receivedSentences().size();
    m_source->startAcquisition(realTime(), AcquisitionNodes());
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Dump Mode : acquisition en temps réel impossible")));
    // Checking the history straight away would only show that nothing has arrived yet. The marker
    // travels over the same link, so whatever came in before it is all the refused request sent.
    // It stays in the history, which is why it heads the list expected at the end of this test.
    QCOMPARE(VR7LinkMarker::sentencesBefore(*m_simulator, m_source.data(), sent), QList<QByteArray>());

    // A window of the memory is still possible.
    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    // The window asked for starts at 10:00:00 UTC and lasts 1999 ms. The TIME sentence expected
    // below starts 15 minutes earlier, at 9:45:00, and ends at 10:00:01, since 1999 / 1000 is cut
    // down to 1 second.
    window.startDateTime = QDateTime(QDate(2014, 6, 1), QTime(10, 0), Qt::UTC);
    window.durationTime = 1999; // one whole second
    m_source->startAcquisition(window, AcquisitionNodes());
    // Nobody calls stopAcquisition here: a window of the memory has an end, and the source has to
    // announce it by itself.
    QTRY_COMPARE_WITH_TIMEOUT(states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}), 5000);
    // After the question of the device's time, which the window is judged by.
    QTRY_COMPARE_WITH_TIMEOUT(sentencesSince(sent),
                              QList<QByteArray>({VR7LinkMarker::Sentence, "PVR7QPPS", "HELLO", "SELECT ???",
                                                 "TIME 2014,6,1,9,45,0 2014,6,1,10,0,1", "BYE"}),
                              3000);
}

void TestVR7DataSource::unansweredGreetingEndsTheAcquisition()
{
    createSource(200);
    connectSource();
    // An empty override makes the simulator take the sentence and answer nothing, so the greeting
    // runs into the 200 ms time-out set above.
    m_simulator->state().answerOverrides.insert("HELLO", QByteArray());
    const int sent = m_simulator->receivedSentences().size();
    LogCapture capture;
    m_source->startAcquisition(realTime(), AcquisitionNodes());
    // In the banner: the acquisition never began, nothing else tells it.
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(LogLevels::WarnToast, QStringLiteral(
                                 "Erreur détectée lors de l'execution de la séquence de démarrage de l'acquisition")),
                             3000);
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Échec de l'ouverture de la transaction SEEDLink")));
    // The BYE goes out although the greeting failed. SELECT and DATA do not, as the sequence ends
    // at its first failed step.
    QTRY_COMPARE_WITH_TIMEOUT(sentencesSince(sent), QList<QByteArray>({"HELLO", "BYE"}), 3000);
    // ACQUISITION_ON is never announced, but the end is, so that whoever asked for the acquisition
    // does not go on waiting for it.
    QCOMPARE(states(AcquisitionStateChanged), QList<int>({ACQUISITION_OFF}));

    // The failed sequence is gone: the next acquisition starts.
    m_simulator->state().answerOverrides.clear();
    m_source->startAcquisition(realTime(), AcquisitionNodes());
    QTRY_COMPARE_WITH_TIMEOUT(m_source->getAcquisitionState(), ACQUISITION_ON, 3000);
}

void TestVR7DataSource::stopLeavesTheStream()
{
    createSource();
    connectSource();
    const int sent = m_simulator->receivedSentences().size();
    // The lists at the end of the test bear this out: a BYE or an ACQUISITION_OFF caused by this
    // call would show up in front of the expected entries.
    m_source->stopAcquisition(); // nothing runs: nothing happens
    m_source->startAcquisition(realTime(), AcquisitionNodes());
    QTRY_COMPARE_WITH_TIMEOUT(m_source->getAcquisitionState(), ACQUISITION_ON, 3000);
    // Waits for a few records so that the stop meets a stream that is really flowing and not one
    // that is just starting.
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->sentRecords().size() > 3, 5000);
    m_source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(m_source->getAcquisitionState(), ACQUISITION_OFF, 3000);
    // The source and the simulator leave the stream at different moments, so the simulator is
    // awaited too before the sentences are compared.
    QTRY_VERIFY_WITH_TIMEOUT(!m_simulator->isInSeedLink(), 3000);
    QCOMPARE(sentencesSince(sent), QList<QByteArray>({"HELLO", "SELECT ???", "DATA", "BYE"}));
    QCOMPARE(states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}));
}

void TestVR7DataSource::configurationIsWrittenThenTheDeviceReboots_data()
{
    QTest::addColumn<bool>("changeSerialNumber");
    QTest::addColumn<bool>("duringAcquisition");
    QTest::newRow("configuration") << false << false;
    QTest::newRow("with the serial number") << true << false;
    QTest::newRow("during an acquisition") << false << true;
}

void TestVR7DataSource::configurationIsWrittenThenTheDeviceReboots()
{
    QFETCH(bool, changeSerialNumber);
    QFETCH(bool, duringAcquisition);
    createSource();
    connectSource();
    if (duringAcquisition) {
        m_source->startAcquisition(realTime(), AcquisitionNodes());
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->isStreaming(), 3000);
    }
    const int sent = m_simulator->receivedSentences().size();
    // Starts from the values read from the device and changes only some of them. The PVR7SCONF
    // sentence expected below therefore carries the new 200 and SY, while the remaining fields go
    // back as they were.
    QSharedPointer<VR7InternalConfiguration> configuration(new VR7InternalConfiguration);
    configuration->setConfiguration(m_source->getInternalConfiguration()->getConfiguration());
    configuration->setSampleRate(QStringLiteral("200"));
    configuration->setStation(QStringLiteral("SY"));
    // Set in every row but written only when the flag asks for it. In the other rows the simulator
    // has to keep VR7SIM000042.
    configuration->setSerialNumber(QStringLiteral("VR7NEW000001"));
    QSignalSpy failed(m_source.data(), &VR7DataSource::configureSequenceFailed);
    LogCapture capture;
    m_source->applyNewConfiguration(configuration, changeSerialNumber);
    QTRY_COMPARE_WITH_TIMEOUT(m_source->getConnectionState(), DISCONNECTED, 5000);
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Réinitialisation du VR7.")));
    QCOMPARE(failed.count(), 0);

    // The order matters: the stream is left before anything is written, the serial number follows
    // the configuration, and the reboot comes last because the link does not outlive it.
    QList<QByteArray> expected;
    if (duringAcquisition)
        expected << "BYE";
    expected << "PVR7SCONF,200,4,1,9600,NX,LX,SY,0,BDF,0"
             << "PVR7WCONF";
    if (changeSerialNumber)
        expected << "PVR7WSERIAL,VR7NEW000001";
    expected << "PVR7BOOT";
    QTRY_COMPARE_WITH_TIMEOUT(sentencesSince(sent), expected, 3000);
    QCOMPARE(m_simulator->state().sampleRate, QByteArray("200"));
    QCOMPARE(m_simulator->state().serialNumber, changeSerialNumber ? QByteArray("VR7NEW000001") : QByteArray("VR7SIM000042"));
    if (duringAcquisition)
        QCOMPARE(states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}));
}

void TestVR7DataSource::configurationRefusedKeepsTheSourceConnected()
{
    createSource();
    connectSource();
    // PVR7SCONF is still accepted and only the step after it is refused. Hence two sentences in
    // all, no reboot, and a source that stays connected.
    m_simulator->state().answerOverrides.insert("PVR7WCONF", Vr7Simulator::controlSentence("PVR7ERROR,WCONF"));
    const int sent = m_simulator->receivedSentences().size();
    QSignalSpy failed(m_source.data(), &VR7DataSource::configureSequenceFailed);
    LogCapture capture;
    m_source->applyNewConfiguration(m_source->getInternalConfiguration(), false);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 3000);
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Échec de l'envoi de la commande WCONF")));
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral(
                                                   "Erreur lors de l'execution de la séquence de modification de la configuration du VR7")));
    QCOMPARE(sentencesSince(sent).size(), 2);
    QVERIFY(!m_simulator->receivedSentences().contains("PVR7BOOT"));
    QCOMPARE(m_source->getConnectionState(), CONNECTED);
}

void TestVR7DataSource::configurationAwaitingTheStreamEndFailsWithTheLink()
{
    createSource();
    connectSource();
    m_source->startAcquisition(realTime(), AcquisitionNodes());
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->isStreaming(), 3000);
    QSignalSpy failed(m_source.data(), &VR7DataSource::configureSequenceFailed);
    // Returns with the configuration still pending, as the stream has to end first. The link is
    // closed without running the event loop in between.
    m_source->applyNewConfiguration(m_source->getInternalConfiguration(), false);
    // The configuration waits for the end of the stream; the link goes before it.
    m_simulator->closeConnection();
    // The lost link has to settle the pending request with exactly one failure signal; a request
    // simply dropped would leave its caller waiting.
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 3000);
    QCOMPARE(m_source->getConnectionState(), DISCONNECTED);
    QCOMPARE(m_source->getAcquisitionState(), ACQUISITION_OFF);
    QVERIFY(!m_simulator->receivedSentences().contains("PVR7WCONF"));
}

void TestVR7DataSource::configurationWhileDisconnected()
{
    createSource();
    QSignalSpy failed(m_source.data(), &VR7DataSource::configureSequenceFailed);
    LogCapture capture;
    m_source->applyNewConfiguration(m_source->getInternalConfiguration(), false);
    // The signal comes before the call returns, so no wait is needed. The log stays empty: the
    // caller learns of the failure through the signal alone.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(capture.entries().size(), 0);
}

void TestVR7DataSource::refreshQueriesTheDeviceThenPublishes()
{
    createSource();
    connectSource();
    QSignalSpy healthStates(m_source.data(), &VR7DataSource::healthStateAvailable);
    const int sent = m_simulator->receivedSentences().size();
    listenToTheStation();
    QTRY_COMPARE_WITH_TIMEOUT(healthStates.count(), 1, 5000);
    QCOMPARE(sentencesSince(sent), RefreshQueries);
    // The first first() is the earliest emission, the second its first argument.
    QCOMPARE(healthStates.first().first().value<HealthStatePacket>().nodeId, NodeIdentifier(11));
    // Listening to the same station again does not ask again.
    listenToTheStation();
    QCOMPARE(VR7LinkMarker::sentencesBefore(*m_simulator, m_source.data(), sent), RefreshQueries);
}

void TestVR7DataSource::refreshOfASilentDeviceStillPublishes()
{
    createSource();
    connectSource();
    // Short answers' time-outs only once connected: the handshake has five questions to pass.
    m_configuration->setTimeout(50);
    QSignalSpy healthStates(m_source.data(), &VR7DataSource::healthStateAvailable);
    m_simulator->state().silent = true;
    const int sent = m_simulator->receivedSentences().size();
    listenToTheStation();
    // Six unanswered questions at 50 ms each take about 300 ms, well within this limit. At the
    // default of 2000 ms they would take 12 s. Each question is still sent although the one before
    // it failed, and the health state is published all the same.
    QTRY_COMPARE_WITH_TIMEOUT(healthStates.count(), 1, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(sentencesSince(sent), RefreshQueries, 3000);
}

void TestVR7DataSource::refreshDuringAStreamOnlyAsksForTheLog()
{
    createSource();
    connectSource();
    m_source->startAcquisition(realTime(), AcquisitionNodes());
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->isStreaming(), 3000);
    m_simulator->state().logPeriodMs = 0; // only the asked-for log records
    QSignalSpy healthStates(m_source.data(), &VR7DataSource::healthStateAvailable);
    const int sent = m_simulator->receivedSentences().size();
    listenToTheStation();
    // While streaming, this one sentence stands in for the six questions of RefreshQueries, and
    // the health state is published from what the stream brings back.
    QTRY_COMPARE_WITH_TIMEOUT(sentencesSince(sent), QList<QByteArray>({"LOG"}), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(healthStates.count(), 1, 3000);
    QCOMPARE(healthStates.first().first().value<HealthStatePacket>().nodeId, NodeIdentifier(11));
}

void TestVR7DataSource::refreshWaitsForTheHandshake()
{
    createSource();
    m_source->connectDataSource();
    // Asked for while the handshake runs, the refresh follows it instead of mixing in.
    m_source->updateHealthStates();
    // Compares the whole history, so a refresh question slipped in between two handshake questions
    // would fail here.
    QTRY_COMPARE_WITH_TIMEOUT(m_simulator->receivedSentences(), Handshake + RefreshQueries, 5000);
    QCOMPARE(m_source->getConnectionState(), CONNECTED);
}

void TestVR7DataSource::acquisitionWaitsForTheRefresh()
{
    createSource();
    connectSource();
    const int sent = m_simulator->receivedSentences().size();
    // The acquisition is asked for while the refresh waits for its first answer.
    connect(m_simulator.data(), &Vr7Simulator::sentenceReceived, this, [this](const QByteArray& body) {
        if (body == "PVR7QID")
            QMetaObject::invokeMethod(m_source.data(), [this] { m_source->startAcquisition(realTime(), AcquisitionNodes()); },
                                      Qt::QueuedConnection);
    });
    m_source->updateHealthStates();
    QTRY_COMPARE_WITH_TIMEOUT(m_source->getAcquisitionState(), ACQUISITION_ON, 5000);
    // The refresh runs to its end before the greeting goes out: all six questions come first
    // although the acquisition was asked for at the first of them.
    QTRY_COMPARE_WITH_TIMEOUT(sentencesSince(sent), RefreshQueries + QList<QByteArray>({"HELLO", "SELECT ???", "DATA"}),
                              3000);
}

void TestVR7DataSource::calibrationRefusals()
{
    createSource();
    LogCapture capture;
    m_source->startCalibration(realTime(), AcquisitionNodes(), MLSCalibrationIdentifier, CalibrationConfiguration());
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral(
                                                  "Impossible de lancer l'opération d'étalonnage, la source de données n'est pas connectée.")));
    connectSource();
    m_source->startCalibration(realTime(), AcquisitionNodes(), UnknownCalibratonIdentifier, CalibrationConfiguration());
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("type d'étalonnage inconnu : 0.")));
    // Neither state may have moved: an unknown type has to be refused before any part of a
    // calibration or of its acquisition is started.
    QCOMPARE(m_source->getCalibrationState(), CALIBRATION_OFF);
    QCOMPARE(m_source->getAcquisitionState(), ACQUISITION_OFF);
}

void TestVR7DataSource::severalAnswersInOneBlock()
{
    createSource();
    connectSource();
    // Without a dialogue of its own, the source decodes every sentence of a block at once.
    LogCapture capture;
    m_simulator->sendRaw(Vr7Simulator::controlSentence("PVR7OK") + Vr7Simulator::controlSentence("PVR7GOPERCAL")
                         + Vr7Simulator::controlSentence("PVR7OK"));
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::Incoming), 3, 3000);
    // Three logged sentences and an empty buffer together show that the block was split
    // completely, with nothing left to be glued to the next bytes received.
    QVERIFY(m_source->getBufferContent().isEmpty());
}

void TestVR7DataSource::destroyedWhileACommandWaits_data()
{
    // The sentence the device leaves unanswered, and the request that sends it.
    QTest::addColumn<QByteArray>("unanswered");
    QTest::addColumn<QString>("request");
    QTest::newRow("firmware update") << QByteArray("PVR7STOP") << QStringLiteral("update");
    QTest::newRow("handshake") << QByteArray("PVR7QRUN") << QStringLiteral("connect");
    QTest::newRow("acquisition greeting") << QByteArray("HELLO") << QStringLiteral("acquire");
    QTest::newRow("health-state refresh") << QByteArray("PVR7QSTAT") << QStringLiteral("refresh");
}

void TestVR7DataSource::destroyedWhileACommandWaits()
{
    QFETCH(QByteArray, unanswered);
    QFETCH(QString, request);
    QTemporaryDir folder;
    const QString firmware = folder.filePath(QStringLiteral("firmware.bin"));
    QFile file(firmware);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(FirmwareImageFiles::image(300));
    // Closing writes out the buffered bytes, so the upload reads a complete file. The image is
    // prepared for every row, though only the firmware update uses it.
    file.close();
    // Far longer than the 10 s allowed at the end, so a wait that finishes in time cannot have
    // finished through its time-out.
    createSource(30000);
    // In the "connect" row the connection itself is the request under test, so it must not be made
    // beforehand.
    if (request != QLatin1String("connect"))
        connectSource();
    // Comes after the connection because PVR7QSTAT belongs to the handshake too; silenced earlier,
    // it would hold up connectSource in the refresh row.
    m_simulator->state().answerOverrides.insert(unanswered, QByteArray());
    // The source goes while its command waits for the answer, from inside that wait.
    bool destroyed = false;
    connect(m_simulator.data(), &Vr7Simulator::sentenceReceived, this, [&](const QByteArray& body) {
        // The pointer is tested so that a matching sentence that arrives after the source has gone
        // does not count as a second destruction.
        if (body.startsWith(unanswered) && m_source) {
            m_source.reset();
            destroyed = true;
        }
    });
    QElapsedTimer waited;
    waited.start();
    // A plain pointer, since m_source may be emptied while the call made through it is still
    // running. It may dangle once that call returns and must not be used after it.
    VR7DataSource* source = m_source.data();
    if (request == QLatin1String("update"))
        source->uploadFirmware(firmware, nullptr);
    else if (request == QLatin1String("connect"))
        source->connectDataSource();
    else if (request == QLatin1String("acquire"))
        source->startAcquisition(realTime(), AcquisitionNodes());
    else
        source->updateHealthStates();
    // Depending on the request, the source goes during the call itself or later, when the event
    // loop delivers the sentence to the simulator; the wait covers both.
    QTRY_VERIFY_WITH_TIMEOUT(destroyed, 5000);
    // Closing the link ended the wait at once, not its time-out.
    QVERIFY2(waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
    // What outlived the source goes once it has unwound.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A second round for objects whose deletion was still pending, or was only brought about, when
    // the first one ran.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included here, after the class, for its slots to be found and linked.
HALVOREN_TEST_MAIN(TestVR7DataSource)
#include "tst_vr7datasource.moc"
