/*
 * Drives the VR7 TCP transport over real local sockets, with a simulator playing the device: first
 * VR7TcpDevice alone, then VR7DeviceManager, which passes the received bytes on as dataAvailable
 * blocks. A typical test sets an address or a configuration, starts the connection and lets the
 * event loop run until a signal spy sees the outcome, because connecting, receiving and a closing
 * by the peer are told asynchronously. The end of a link is checked through the disconnected
 * signal, the cause in words and the level and text of the log entries.
 */
#include "LogCapture.h"
#include "TestSetup.h"
#include "Vr7Simulator.h"
#include "VR7TcpConfiguration.h"

#include "frames/VR7FrameManager.h"
#include "log/LoggerFactory.h"
#include "transports/VR7DeviceManager.h"
#include "transports/VR7TcpDevice.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>

using namespace Halvoren::Core::Log;

namespace {

HalvorenLogger logger(const QString& name)
{
    return LoggerFactory::instance().getLogger(name);
}

// A port on which nothing listens.
quint16 closedPort()
{
    // Listening without a port number makes the system pick a free one. It is read before the
    // return, when the local server is destroyed and stops listening, so a connection to it is
    // then refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

// Qt Test runs the private slots as tests, except init(), cleanup() and the _data() one. init()
// and cleanup() run around each test, and around each row of a data-driven one, so no row inherits
// a connection from the row before.
class TestVR7TcpLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void refusedConnection();
    void failureCauseInWords_data();
    void failureCauseInWords();
    void nothingWorksBeforeConnecting();
    void sentenceWrittenAndLoggedAsOutgoingFrame();
    void peerClosingEndsTheLink();
    void byteWritesAreRefused();
    void managerDeliversAnswersToTheFrameManager();
    void managerStopsAndReportsOnce();
    void managerRefusesWritesWithoutLink();
    void nestedPollTicksLoseNothing();

private:
    // Replaced by init() and null after cleanup(), so it can be used only within a test.
    QScopedPointer<Vr7Simulator> m_simulator;
};

void TestVR7TcpLink::init()
{
    m_simulator.reset(new Vr7Simulator);
    // When this check fails, Qt Test does not run the test function that was to follow.
    QVERIFY(m_simulator->listenTcp());
}

void TestVR7TcpLink::cleanup()
{
    m_simulator.reset();
    // Objects released with deleteLater() are destroyed only when their event is delivered.
    // Delivering it here keeps them from living on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestVR7TcpLink::refusedConnection()
{
    LogCapture capture;
    VR7TcpDevice device;
    device.setLogger(logger(QStringLiteral("VR7TcpDevice")));
    device.setAddress(QStringLiteral("127.0.0.1"));
    device.setPort(closedPort());
    QSignalSpy connected(&device, &VR7Device::connected);
    QSignalSpy disconnected(&device, &VR7Device::disconnected);
    device.connect();
    // wait() needs a signal emitted after it is called: the refusal has to come from the event
    // loop, not from within connect().
    QVERIFY(disconnected.wait(5000));
    QCOMPARE(connected.count(), 0);
    // The cause in words, for whoever tells the end; Qt's name of it stays out of the operator's log.
    QCOMPARE(device.failureCause(), QStringLiteral("connexion refusée par 127.0.0.1:%1").arg(device.getPort()));
    QVERIFY(!capture.contains(LogLevels::Warn, QStringLiteral("ConnectionRefusedError")));
    QVERIFY(!device.isManufactoryFirmware());
}

void TestVR7TcpLink::failureCauseInWords_data()
{
    // The fault chooses how the test makes the link end; the cause is the exact text expected
    // afterwards.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");
    // {port} stands for the TCP port tried.
    QTest::newRow("refused") << "refused" << "connexion refusée par 127.0.0.1:{port}";
    // Names under .invalid never resolve.
    QTest::newRow("host not found") << "unknown host" << "hôte no-such-host.invalid introuvable";
    QTest::newRow("closed by the device") << "closed" << "connexion fermée par 127.0.0.1:{port}";
    // An end the caller asked for is no failure: the cause stays empty.
    QTest::newRow("closed on request") << "asked" << "";
}

// The operator reads why the link ended, not the name of Qt's error.
void TestVR7TcpLink::failureCauseInWords()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    VR7TcpDevice device;
    device.setLogger(logger(QStringLiteral("VR7TcpDevice")));
    device.setTimeout(10000);
    device.setAddress(fault == QLatin1String("unknown host") ? QStringLiteral("no-such-host.invalid")
                                                              : QStringLiteral("127.0.0.1"));
    // The unknown host row also gets the simulator's listening port, so the name is the one thing
    // wrong with it.
    device.setPort(fault == QLatin1String("refused") ? closedPort() : m_simulator->tcpPort());
    QSignalSpy connected(&device, &VR7Device::connected);
    QSignalSpy disconnected(&device, &VR7Device::disconnected);
    device.connect();
    // These two rows need an established link before ending it; the other two fail while
    // connecting, so waiting for connected there would time out.
    if (fault == QLatin1String("closed") || fault == QLatin1String("asked")) {
        QVERIFY(connected.wait(5000));
        QVERIFY(device.failureCause().isEmpty());
        if (fault == QLatin1String("closed"))
            m_simulator->closeConnection();
        else
            device.disconnect();
    }
    // The count is polled rather than waited for: if disconnect() emits the signal before
    // returning, the count is already 1 and passes, whereas wait() would expect a further signal.
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, 10000);
    QCOMPARE(device.failureCause(), QString(cause).replace(QStringLiteral("{port}"), QString::number(device.getPort())));
}

void TestVR7TcpLink::nothingWorksBeforeConnecting()
{
    // No address, port or logger is set: each call still has to return its empty or false result.
    VR7TcpDevice device;
    QVERIFY(!device.writeCommand("$PVR7QSTAT*20\r\n"));
    QVERIFY(device.read(10).isEmpty());
    QVERIFY(device.readAll().isEmpty());
    QVERIFY(device.atEnd());
    QCOMPARE(device.bytesAvailable(), 0);
    QVERIFY(!device.isConnected());
}

void TestVR7TcpLink::sentenceWrittenAndLoggedAsOutgoingFrame()
{
    LogCapture capture;
    VR7TcpDevice device;
    device.setLogger(logger(QStringLiteral("VR7TcpDevice")));
    device.setAddress(QStringLiteral("127.0.0.1"));
    device.setPort(m_simulator->tcpPort());
    device.setTimeout(2000);
    QSignalSpy connected(&device, &VR7Device::connected);
    device.connect();
    QVERIFY(connected.wait(5000));
    QVERIFY(device.isConnected());

    // The checksum is the XOR of the characters between the dollar and the star: PVR7 gives 0x63,
    // then Q 0x32, I 0x7B and D 0x3F.
    const QByteArray query = "$PVR7QID*3F\r\n";
    QVERIFY(device.writeCommand(query));
    QTRY_COMPARE_WITH_TIMEOUT(m_simulator->receivedSentences(), QList<QByteArray>({"PVR7QID"}), 5000);
    QByteArray answer;
    // The answer may come in pieces, and the macro evaluates its expression repeatedly. Each pass
    // appends only the new bytes, and a pass that reads nothing leaves the answer as it was.
    QTRY_VERIFY_WITH_TIMEOUT((answer += device.readAll()).endsWith("\r\n"), 5000);
    QCOMPARE(answer, Vr7Simulator::controlSentence("PVR7ID,VR7SIM000042,1"));

    const QString expectedText = QStringLiteral("127.0.0.1:%1 >> Commande envoyée : $PVR7QID*3F").arg(m_simulator->tcpPort());
    bool logged = false;
    // One single entry must match in level, frame flag, bytes and text. The frame keeps the line
    // ending that the text drops.
    for (const LogCapture::Entry& entry : capture.entries())
        logged = logged || (entry.level == LogLevels::Outgoing && entry.isFrame && entry.frame == query
                            && entry.message == expectedText);
    QVERIFY(logged);
}

void TestVR7TcpLink::peerClosingEndsTheLink()
{
    LogCapture capture;
    VR7TcpDevice device;
    device.setLogger(logger(QStringLiteral("VR7TcpDevice")));
    device.setAddress(QStringLiteral("127.0.0.1"));
    device.setPort(m_simulator->tcpPort());
    QSignalSpy connected(&device, &VR7Device::connected);
    QSignalSpy disconnected(&device, &VR7Device::disconnected);
    device.connect();
    QVERIFY(connected.wait(5000));

    m_simulator->closeConnection();
    QVERIFY(disconnected.wait(5000));
    QCOMPARE(disconnected.count(), 1);
    QCOMPARE(device.failureCause(), QStringLiteral("connexion fermée par 127.0.0.1:%1").arg(m_simulator->tcpPort()));
    QVERIFY(!capture.contains(LogLevels::Warn, QStringLiteral("RemoteHostClosedError")));
    QVERIFY(!device.isConnected());
}

void TestVR7TcpLink::byteWritesAreRefused()
{
    LogCapture capture;
    VR7TcpDevice device;
    device.setLogger(logger(QStringLiteral("VR7TcpDevice")));
    device.setAddress(QStringLiteral("127.0.0.1"));
    device.setPort(m_simulator->tcpPort());
    QSignalSpy connected(&device, &VR7Device::connected);
    device.connect();
    // The link is up first, so the refusal below comes from the TCP mode and not from a missing
    // connection.
    QVERIFY(connected.wait(5000));
    QVERIFY(!device.writeByte('N'));
    QVERIFY(capture.contains(LogLevels::Warn,
                             QStringLiteral("L'opération d'écriture octet par octet par n'est pas implémentée pour le mode TCP/IP")));
}

void TestVR7TcpLink::managerDeliversAnswersToTheFrameManager()
{
    VR7DeviceManager manager;
    VR7FrameManager frameManager;
    manager.setLogger(logger(QStringLiteral("VR7DeviceManager")));
    manager.setConfiguration(tcpConfiguration(m_simulator->tcpPort()));
    // TCP keeps no sentence boundaries, so a block may hold several answers. Processing goes on
    // until UNKNOWN_FRAME; the results are read from frameReceived, hence the empty loop body.
    connect(&manager, &VR7DeviceManager::dataAvailable, [&](const QByteArray& block) {
        frameManager.push(block);
        while (frameManager.processNMEAFrame().type != UNKNOWN_FRAME) {
        }
    });
    QSignalSpy connected(&manager, &VR7DeviceManager::deviceConnected);
    QSignalSpy frames(&frameManager, &VR7FrameManager::frameReceived);
    QCOMPARE(manager.getTimeout(), 2000);
    QVERIFY(manager.startConnection());
    QVERIFY(!manager.isManufactoryFirmware());
    QVERIFY(connected.wait(5000));

    // Both queries leave without waiting for an answer in between; the frames must still come in
    // the order of the queries.
    QVERIFY(manager.sendCommand(frameManager.sentences().getRequestStatCommand(), 0));
    QVERIFY(manager.sendCommand(frameManager.sentences().getRequestOperationnalConfigCommand(), 0));
    QTRY_COMPARE_WITH_TIMEOUT(frames.count(), 2, 5000);
    QCOMPARE(frames.at(0).first().value<VR7Frame>().type, STAT_FRAME);
    QCOMPARE(frames.at(1).first().value<VR7Frame>().type, CONF_FRAME);
    QCOMPARE(frameManager.getFirmwareVersion(), QStringLiteral("2.14"));
}

void TestVR7TcpLink::managerStopsAndReportsOnce()
{
    LogCapture capture;
    VR7DeviceManager manager;
    manager.setLogger(logger(QStringLiteral("VR7DeviceManager")));
    QSignalSpy disconnected(&manager, &VR7DeviceManager::deviceDisconnected);

    manager.stopConnection();
    QCOMPARE(disconnected.count(), 0);
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Impossible d'arrêter la connexion : connexion non initialisée !")));

    manager.setConfiguration(tcpConfiguration(m_simulator->tcpPort()));
    QSignalSpy connected(&manager, &VR7DeviceManager::deviceConnected);
    manager.startConnection();
    QVERIFY(connected.wait(5000));
    manager.stopConnection();
    // No event loop runs between the stop and this check: stopConnection() has to emit the signal
    // before it returns.
    QCOMPARE(disconnected.count(), 1);
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Fermeture de la connexion")));
    // Closed on request: the operation that still had a sentence to write tells its own end.
    QVERIFY(!manager.sendCommand("$PVR7QSTAT*20\r\n", 0));
    QVERIFY(capture.contains(LogLevels::Debug, QStringLiteral("connexion non initialisée !")));
    QVERIFY(!capture.contains(LogLevels::Error, QStringLiteral("connexion non initialisée !")));
}

void TestVR7TcpLink::managerRefusesWritesWithoutLink()
{
    LogCapture capture;
    VR7DeviceManager manager;
    manager.setLogger(logger(QStringLiteral("VR7DeviceManager")));
    // Unlike a write after a requested stop, which is logged at Debug, a write with no connection
    // ever started is an Error, told once.
    QVERIFY(!manager.sendCommand("$PVR7QSTAT*20\r\n", 2));
    QCOMPARE(capture.count(LogLevels::Error,
                           QStringLiteral("Impossible d'envoyer la commande $PVR7QSTAT*20 : connexion non initialisée !")), 1);
    QVERIFY(!manager.sendByte('x'));
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Impossible d'écrire l'octet : connexion non initialisée !")));
    QVERIFY(!manager.sendCommand(QByteArray(), 0));
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Impossible d'envoyer une commande vide")));
    QVERIFY(!manager.startConnection()); // no settings
}

void TestVR7TcpLink::nestedPollTicksLoseNothing()
{
    VR7DeviceManager manager;
    manager.setConfiguration(tcpConfiguration(m_simulator->tcpPort()));
    QSignalSpy connected(&manager, &VR7DeviceManager::deviceConnected);
    manager.startConnection();
    QVERIFY(connected.wait(5000));

    QByteArray received;
    int blocks = 0;
    // Starts at -1, a value the receiver cannot store, so a wait that never finished is not taken
    // for a result.
    int blocksSeenInsideTheWait = -1;
    connect(&manager, &VR7DeviceManager::dataAvailable, [&](const QByteArray& block) {
        // Appended before the nested wait, so the text would read "firstsecond" even if the second
        // block were delivered inside it. The block counts are what tell the two cases apart.
        received += block;
        if (++blocks == 1) {
            // A receiver waiting in a nested loop, as a command does; the peer talks meanwhile.
            m_simulator->sendRaw("second");
            QEventLoop loop;
            QTimer::singleShot(150, &loop, &QEventLoop::quit);
            loop.exec();
            blocksSeenInsideTheWait = blocks;
        }
    });
    m_simulator->sendRaw("first");
    QTRY_COMPARE_WITH_TIMEOUT(received, QByteArray("firstsecond"), 5000);
    // Trace: "first" makes blocks 1, "second" is sent and the loop runs 150 ms, and blocks is
    // still 1. The second block is delivered only after the receiver returned, making 2.
    QCOMPARE(blocksSeenInsideTheWait, 1);
    QCOMPARE(blocks, 2);
}

// The moc output is included below because the Q_OBJECT class is declared in a .cpp file.
HALVOREN_TEST_MAIN(TestVR7TcpLink)
#include "tst_vr7tcplink.moc"
