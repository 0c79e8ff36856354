/*
 * Runs the serial device, and the manager above it, over pseudo-terminals in place of real ports.
 * At the far end sits either the simulator, which answers, or a bare terminal that a test may
 * leave unread to make writes stall. The device learns which ports exist from a fake lister, so
 * emptying its list stands for pulling the cable. A typical test lists the terminal, hands the
 * lister to the device, connects, then checks signals, return values and the captured French log
 * texts. Signals that come during a call are caught by spies created before it.
 */
#include "FunctionThread.h"
#include "LogCapture.h"
#include "TestSetup.h"
#include "Vr7Simulator.h"

#include "log/LoggerFactory.h"
#include "transports/ISerialPortLister.h"
#include "transports/SystemSerialPortLister.h"
#include "transports/VR7DeviceManager.h"
#include "transports/VR7SerialDevice.h"

#include <QSignalSpy>
#include <QTimer>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace Halvoren::Core::Log;

namespace {

// Qt does not list pseudo-terminals: the tests say which ports exist.
class FakePortLister : public ISerialPortLister
{
public:
    // Returns the list as it stands at the time of the call, so a test can change `ports` after
    // handing the lister over.
    QList<SerialPortDescription> availablePorts() const override { return ports; }
    QList<SerialPortDescription> ports;
};

// Fills in the names only: "/dev/ttyACM3" gives the port name "ttyACM3" and keeps the whole path
// as location. The identifier fields keep their defaults until a test sets them.
SerialPortDescription port(const QString& path)
{
    SerialPortDescription description;
    description.portName = path.section('/', -1);
    description.systemLocation = path;
    return description;
}

// A terminal whose far end nobody reads, so that writes stall once it is full.
struct SilentPty
{
    // Opens both ends and puts the terminal in raw mode. Otherwise the terminal could rewrite
    // bytes on their way, such as "\n" into "\r\n", and tests that count bytes would see the wrong
    // size.
    SilentPty()
    {
        // openpty() is given no length for this buffer, so it has to be much longer than a
        // terminal path.
        char name[256] = {};
        openpty(&master, &slave, name, nullptr, nullptr);
        struct termios settings;
        tcgetattr(slave, &settings);
        cfmakeraw(&settings);
        tcsetattr(slave, TCSANOW, &settings);
        path = QString::fromLocal8Bit(name);
    }
    ~SilentPty()
    {
        close(master);
        close(slave);
    }
    // Settings belong to the terminal, not to a descriptor, so what the device set through its own
    // descriptor can be read here. The result is a constant such as B19200, to be compared with
    // those constants and not with a number of bauds.
    speed_t speed() const
    {
        struct termios settings;
        tcgetattr(slave, &settings);
        return cfgetospeed(&settings);
    }

    // Drained only by a test that starts its own reader.
    int master = -1;
    // Kept open for the whole test, so that the terminal does not hang up when the device closes
    // its side and speed() still has a descriptor to ask.
    int slave = -1;
    QString path;
};

HalvorenLogger logger()
{
    return LoggerFactory::instance().getLogger(QStringLiteral("VR7SerialDevice"));
}

// A serial device set on the port at `path`, listed by a lister the test may empty (unplugged).
struct ListedSerialDevice
{
    explicit ListedSerialDevice(const QString& path)
        : lister(new FakePortLister)
    {
        lister->ports << port(path);
        device.setLogger(logger());
        device.setPortLister(lister);
        device.setPort(path);
    }

    // Shared with the device, so that emptying `ports` here changes what the connected device is
    // told.
    QSharedPointer<FakePortLister> lister;
    VR7SerialDevice device;
};

// The simulator on its pseudo-terminal and a serial device set on it, the log captured from
// the start.
struct SimulatorOnTheLine
{
    // The order of the members matters, as they are built from top to bottom: the terminal must be
    // open before its path is given to `link`, and the capture must exist before the device logs
    // anything. Destruction runs the other way, so the device goes before the simulator.
    Vr7Simulator simulator;
    // Kept because an initialiser cannot fail a test: each test using this fixture checks it
    // first.
    const bool ptyOpen = simulator.openPty();
    LogCapture capture;
    ListedSerialDevice link{simulator.ptyPath()};
};

} // namespace

class TestVR7SerialLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void bootMonitorDetection_data();
    void bootMonitorDetection();
    void openingAMissingPortFails();
    void nothingWorksBeforeConnecting();
    void sentenceOverTheTerminal();
    void vanishedPortEndsTheLink();
    void portNamedByItsPathIsPresentWhileItExists();
    void hangUpEndsTheLinkOnce();
    void stalledWriteTimesOut();
    void sentenceWrittenInsideTheWaitOfAnother();
    void managerRetriesAFailedWrite();
    void managerWithoutAnOpenablePortKeepsNoLink();
    void lineSpeedOnlyForRS232_data();
    void lineSpeedOnlyForRS232();
};

// Objects given to deleteLater() during a test are destroyed here, so none lives on into the next
// test or data row.
void TestVR7SerialLink::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The first two rows carry the same identifiers and differ in `usb` alone, which shows that
// identifiers count for nothing on an RS232 line. An unknown pair under USB gives a warning but is
// no boot monitor.
void TestVR7SerialLink::bootMonitorDetection_data()
{
    QTest::addColumn<bool>("usb");
    QTest::addColumn<bool>("identified");
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<bool>("bootMonitor");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("RS232") << false << true << 0x03EB << 0x6124 << false << QStringList();
    QTest::newRow("boot monitor") << true << true << 0x03EB << 0x6124 << true
                                  << QStringList{"Le logiciel interne du VR7 ne semble pas installé."};
    QTest::newRow("device firmware") << true << true << int(VR7SerialDevice::DeviceVendorIdentifier)
                                     << int(VR7SerialDevice::DeviceProductIdentifier) << false << QStringList();
    QTest::newRow("other device") << true << true << 0x0403 << 0x6001 << false
                                  << QStringList{"Identifiant produit et vendeur inconnu !"};
    // A port that is no USB device (a pseudo-terminal typed under USB) is nothing to warn of.
    QTest::newRow("no identifiers") << true << false << 0 << 0 << false << QStringList();
}

void TestVR7SerialLink::bootMonitorDetection()
{
    QFETCH(bool, usb);
    QFETCH(bool, identified);
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(bool, bootMonitor);
    QFETCH(QStringList, warnings);

    QSharedPointer<FakePortLister> lister(new FakePortLister);
    SerialPortDescription described = port(QStringLiteral("/dev/ttyACM3"));
    described.hasVendorIdentifier = identified;
    described.vendorIdentifier = static_cast<quint16>(vendor);
    described.hasProductIdentifier = identified;
    described.productIdentifier = static_cast<quint16>(product);
    // The described port comes second, behind one without identifiers, so a device that simply
    // took the first entry would fail.
    lister->ports << port(QStringLiteral("/dev/ttyS0")) << described;

    LogCapture capture;
    VR7SerialDevice device;
    device.setLogger(logger());
    device.setPortLister(lister);
    device.setUSB(usb);
    // The short name is given here, not the path, so the entry has to be found by its port name.
    device.setPort(QStringLiteral("ttyACM3"));
    QCOMPARE(device.isManufactoryFirmware(), bootMonitor);
    // All warnings are gathered and compared as a whole: one too many fails the row just as a
    // missing one does.
    QStringList logged;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level == LogLevels::Warn)
            logged << entry.message;
    }
    QCOMPARE(logged, warnings);
}

// A failed opening is told by disconnected(), so whoever waits for one of the two signals is not
// left without an answer.
void TestVR7SerialLink::openingAMissingPortFails()
{
    LogCapture capture;
    VR7SerialDevice device;
    device.setLogger(logger());
    device.setPort(QStringLiteral("/nonexistent/ttyVR7"));
    QSignalSpy connected(&device, &VR7Device::connected);
    QSignalSpy disconnected(&device, &VR7Device::disconnected);
    device.connect();
    QCOMPARE(disconnected.count(), 1); // before connect() returned
    QCOMPARE(connected.count(), 0);
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Impossible d'ouvrir la connexion sur le port série")));
    QVERIFY(!device.isConnected());
}

// The device has no logger, lister or port here: each call must give its empty result without
// needing them.
void TestVR7SerialLink::nothingWorksBeforeConnecting()
{
    VR7SerialDevice device;
    QVERIFY(!device.writeCommand("$PVR7QSTAT*20\r\n"));
    QVERIFY(!device.writeByte('x'));
    QVERIFY(device.read(4).isEmpty());
    QVERIFY(device.atEnd());
    QCOMPARE(device.bytesAvailable(), 0);
    QVERIFY(!device.isConnected());
}

void TestVR7SerialLink::sentenceOverTheTerminal()
{
    SimulatorOnTheLine line;
    QVERIFY(line.ptyOpen);
    VR7SerialDevice& device = line.link.device;
    device.setTimeout(2000);
    QSignalSpy connected(&device, &VR7Device::connected);
    device.connect();
    QCOMPARE(connected.count(), 1); // before connect() returned
    QVERIFY(line.capture.contains(LogLevels::Info, QStringLiteral("Connexion sur le port série réussie")));

    const QByteArray query = "$PVR7QID*3F\r\n";
    QVERIFY(device.writeCommand(query));
    // The wait runs the event loop of the thread in which both the simulator and the device were
    // created.
    QTRY_COMPARE_WITH_TIMEOUT(line.simulator.receivedSentences(), QList<QByteArray>({"PVR7QID"}), 5000);
    QByteArray answer;
    // The answer may come in parts, so each try appends what has arrived. The macro may evaluate
    // the expression once more after it held, which does no harm: an empty read leaves the ending
    // as it is.
    QTRY_VERIFY_WITH_TIMEOUT((answer += device.readAll()).endsWith("\r\n"), 5000);
    QCOMPARE(answer, Vr7Simulator::controlSentence("PVR7ID,VR7SIM000042,1"));
    QVERIFY(device.writeByte('\n'));

    // The log entry must hold the exact bytes as its frame and a readable text as its message, in
    // which the closing "\r\n" shows as a single space.
    bool logged = false;
    for (const LogCapture::Entry& entry : line.capture.entries()) {
        logged = logged || (entry.level == LogLevels::Outgoing && entry.isFrame && entry.frame == query
                            && entry.message
                                   == line.simulator.ptyPath() + QStringLiteral(" >> Commande envoyée : $PVR7QID*3F "));
    }
    QVERIFY(logged);
    device.disconnect();
}

// Only the list changes while the terminal stays open, so the loss can be noticed by looking at
// the listed ports and not by a failed read. It must be noticed within three seconds.
void TestVR7SerialLink::vanishedPortEndsTheLink()
{
    SimulatorOnTheLine line;
    QVERIFY(line.ptyOpen);
    VR7SerialDevice& device = line.link.device;
    QSignalSpy disconnected(&device, &VR7Device::disconnected);
    device.connect();
    QVERIFY(device.isConnected());
    line.link.lister->ports.clear(); // unplugged
    QVERIFY(disconnected.wait(3000));
    QCOMPARE(device.failureCause(), QStringLiteral("port série %1 débranché").arg(line.simulator.ptyPath()));
    QVERIFY(!device.isConnected());
}

// Uses the real lister. Leaving the inner block closes both ends and removes the terminal, so the
// same path turns from present to absent.
void TestVR7SerialLink::portNamedByItsPathIsPresentWhileItExists()
{
    const SystemSerialPortLister lister;
    QString path;
    {
        SilentPty pty;
        path = pty.path;
        QVERIFY(lister.isPresent(path));
    }
    QVERIFY(!lister.isPresent(path));
    QVERIFY(!lister.isPresent(QStringLiteral("/nonexistent/ttyVR7")));
    QVERIFY(!lister.isPresent(QStringLiteral("ttyVR7-nowhere")));
}

void TestVR7SerialLink::hangUpEndsTheLinkOnce()
{
    SimulatorOnTheLine line;
    QVERIFY(line.ptyOpen);
    VR7SerialDevice& device = line.link.device;
    QSignalSpy disconnected(&device, &VR7Device::disconnected);
    device.connect();
    line.simulator.closeConnection();
    QVERIFY(disconnected.wait(3000));
    // Polled, since the state may still read connected at the moment the signal arrives.
    QTRY_VERIFY_WITH_TIMEOUT(!device.isConnected(), 1000);
    QCOMPARE(disconnected.count(), 1);
    // The port fails every read once its far end is gone: the link is lost, told by its cause
    // in words, and Qt's name of the error is no failure of its own.
    QVERIFY(device.failureCause().startsWith(QStringLiteral("port série %1 ").arg(line.simulator.ptyPath())));
    QCOMPARE(line.capture.count(LogLevels::Error, QStringLiteral("Erreur sur le port série")), 0);
}

void TestVR7SerialLink::stalledWriteTimesOut()
{
    SilentPty pty;
    LogCapture capture;
    ListedSerialDevice link(pty.path);
    VR7SerialDevice& device = link.device;
    device.setTimeout(100);
    device.connect();
    QVERIFY(device.isConnected());
    // 256 KiB is far more than a terminal holds while nobody reads, so the write cannot finish and
    // the 100 ms timeout ends it. A short sentence would fit in the buffer and succeed.
    QVERIFY(!device.writeCommand(QByteArray(256 * 1024, 'x')));
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Erreur : Temps écoulé pour la commande")));
    QVERIFY(device.isConnected()); // a failed write does not close the link
    device.disconnect();
}

// A device still streaming from an earlier connection makes the link re-send BYE while the
// handshake's first question is being written: both sentences share the port's buffer and
// each write ends when its own bytes have left.
void TestVR7SerialLink::sentenceWrittenInsideTheWaitOfAnother()
{
    SilentPty pty;
    ListedSerialDevice link(pty.path);
    VR7SerialDevice& device = link.device;
    // Must outlast the slow reader, which needs at least 513 reads of 512 bytes for the 262149
    // bytes of both sentences.
    device.setTimeout(5000);
    device.connect();
    QVERIFY(device.isConnected());
    // The far end reads, slower than the port writes: the long sentence leaves in many parts.
    const QByteArray question(256 * 1024, 'q');
    const QByteArray bye("BYE\r\n");
    QByteArray received;
    // Reading needs its own thread, because writeCommand() keeps the test's thread busy until the
    // bytes have left.
    FunctionThread reader([&] {
        char part[512];
        while (received.size() < question.size() + bye.size()) {
            const ssize_t got = ::read(pty.master, part, sizeof part);
            if (got <= 0)
                return;
            received.append(part, int(got));
        }
    });
    reader.start();
    bool byeWritten = false;
    // A zero timer fires only once an event loop runs, and the first to run is the one inside the
    // wait of the next writeCommand(). `byeWritten` being true afterwards therefore proves that
    // the second write was nested in the first.
    QTimer::singleShot(0, &device, [&] { byeWritten = device.writeCommand(bye); });
    QVERIFY(device.writeCommand(question));
    QVERIFY(byeWritten);
    // `received` belongs to the reader until the thread has ended, so it is looked at only after
    // this wait.
    QVERIFY(reader.wait(20000));
    QCOMPARE(received.size(), question.size() + bye.size());
    // Together with the exact size, this shows that BYE was queued behind the question and not
    // mixed into it.
    QVERIFY(received.endsWith(bye));
    device.disconnect();
}

void TestVR7SerialLink::managerRetriesAFailedWrite()
{
    SilentPty pty;
    QSharedPointer<FakePortLister> lister(new FakePortLister);
    lister->ports << port(pty.path);
    QSharedPointer<VR7Configuration> configuration(new VR7Configuration);
    // The setting carries a description behind the path. The connection succeeds below, so the
    // manager must open the path without it.
    configuration->setPortCom(pty.path + QStringLiteral(" (pseudo-terminal)"));
    configuration->setTimeout(100);

    LogCapture capture;
    VR7DeviceManager manager;
    manager.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7DeviceManager")));
    manager.setSerialPortLister(lister);
    manager.setConfiguration(configuration);
    QSignalSpy connected(&manager, &VR7DeviceManager::deviceConnected);
    QVERIFY(manager.startConnection());
    QCOMPARE(connected.count(), 1);

    // The second argument counts the retries: after the first failed write the log counts down 2,
    // then 1, and the final failure is reported by a single error.
    QVERIFY(!manager.sendCommand(QByteArray(256 * 1024, 'x'), 2));
    QStringList retries;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level == LogLevels::Warn && entry.message.startsWith(QStringLiteral("Tentative")))
            retries << entry.message;
    }
    QCOMPARE(retries, QStringList({"Tentative de réenvoi de la commande, 2 essais restant",
                                   "Tentative de réenvoi de la commande, 1 essais restant"}));
    QCOMPARE(capture.count(LogLevels::Error, QStringLiteral("Échec de l'envoi de la commande")), 1);
    manager.stopConnection();
}

void TestVR7SerialLink::managerWithoutAnOpenablePortKeepsNoLink()
{
    QSharedPointer<VR7Configuration> configuration(new VR7Configuration);
    configuration->setPortCom(QStringLiteral("/nonexistent/ttyVR7"));
    LogCapture capture;
    VR7DeviceManager manager;
    manager.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7DeviceManager")));
    manager.setConfiguration(configuration);
    QSignalSpy connected(&manager, &VR7DeviceManager::deviceConnected);
    QSignalSpy disconnected(&manager, &VR7DeviceManager::deviceDisconnected);
    // True although the port cannot be opened: the failure is told by deviceDisconnected(), and
    // the later sendCommand() finds no link.
    QVERIFY(manager.startConnection());
    QCOMPARE(disconnected.count(), 1); // before startConnection() returned
    QCOMPARE(connected.count(), 0);
    QVERIFY(!manager.sendCommand("$PVR7QSTAT*20\r\n", 0));
    QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("connexion non initialisée !")));
}

// Both rows configure 19200 bauds. Under USB the terminal must show another speed, which proves
// that the setting was left aside.
void TestVR7SerialLink::lineSpeedOnlyForRS232_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("speed");
    QTest::newRow("RS232") << int(VR7Configuration::RS232) << int(B19200);
    QTest::newRow("USB") << int(VR7Configuration::USB) << int(B9600);
}

void TestVR7SerialLink::lineSpeedOnlyForRS232()
{
    QFETCH(int, protocol);
    QFETCH(int, speed);
    SilentPty pty;
    QSharedPointer<FakePortLister> lister(new FakePortLister);
    lister->ports << port(pty.path);
    QSharedPointer<VR7Configuration> configuration(new VR7Configuration);
    configuration->setProtocole(VR7Configuration::PROTOCOLE(protocol));
    configuration->setPortCom(pty.path);
    configuration->setBaudRate(19200);

    VR7DeviceManager manager;
    manager.setSerialPortLister(lister);
    manager.setConfiguration(configuration);
    QSignalSpy connected(&manager, &VR7DeviceManager::deviceConnected);
    manager.startConnection();
    QCOMPARE(connected.count(), 1);
    // Read while the link is open, since closing a port may restore the terminal's former
    // settings.
    QCOMPARE(int(pty.speed()), speed);
    manager.stopConnection();
}

HALVOREN_TEST_MAIN(TestVR7SerialLink)
#include "tst_vr7seriallink.moc"
