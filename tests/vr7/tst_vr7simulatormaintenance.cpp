/*
 * Drives a simulated VR7 through a raw TCP socket or a pseudo-terminal and checks the bytes it
 * answers with. The simulator is built anew before each test row and shares the thread with the
 * test, so it can only answer while a wait runs the event loop. Over TCP, the client collects
 * bytes in one buffer, waits for a text or the end marker, then cuts the packets into decoded
 * records. Simulator settings are made through its state before the exchange they affect.
 */
#include "TestSetup.h"
#include "Vr7Simulator.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTcpSocket>

#include <libmseed.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A packet is the 8-byte header ("SL" and a sequence number) followed by a 512-byte miniSEED
// record: 8 + 512 = 520.
const int PacketLength = 520;
const int HeaderLength = 8;

// The checksum covers the body alone, without the "*" that separates the two.
QByteArray seedLinkCommand(const QByteArray& body)
{
    return body + "*" + Vr7Simulator::checksumText(body) + "\r\n";
}

struct Record
{
    QByteArray channel;
    double startTimeMs = 0.0;
    // Stays empty unless the record carries ASCII samples.
    QByteArray text;
};

// Reads the bytes of the simulated VR7 as a plain client does: packets, text lines.
class Client
{
public:
    explicit Client(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(5000);
    }

    void send(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }

    // Everything up to "END", cut into records; false when END never came.
    bool readUntilEnd(QList<Record>* records)
    {
        // The wait runs the event loop, which the simulator needs to send its packets.
        const bool ended = QTest::qWaitFor([this] {
            m_buffer += m_socket.readAll();
            return m_buffer.endsWith("END");
        }, 10000);
        // Takes off "END". After a timeout this cuts three other bytes, but the result is false by
        // then anyway.
        m_buffer.chop(3);
        // Stops at the first bytes that are not a whole packet. They stay in the buffer and make
        // the result false: 1040 bytes of packets before "END" give two records and an empty
        // buffer.
        while (m_buffer.size() >= PacketLength && m_buffer.startsWith("SL")) {
            records->append(decode(m_buffer.mid(HeaderLength, PacketLength - HeaderLength)));
            m_buffer.remove(0, PacketLength);
        }
        return ended && m_buffer.isEmpty();
    }

    // Returns the whole buffer, not just the matching line, and whatever came if the wait times
    // out. The bytes are kept, so a later wait can match old text unless clear() is called in
    // between.
    QByteArray waitForLine(const QByteArray& needle)
    {
        (void)QTest::qWaitFor([&] {
            m_buffer += m_socket.readAll();
            return m_buffer.contains(needle);
        }, 5000);
        return m_buffer;
    }

    void clear() { m_buffer.clear(); }

private:
    // Taken by value because msr_parse wants a writable buffer. A record that fails to parse comes
    // back with an empty channel and time 0, which the window test's lower bound then rejects.
    static Record decode(QByteArray record)
    {
        Record decoded;
        MSRecord* msr = nullptr;
        if (msr_parse(record.data(), record.size(), &msr, 512, 1, 0) != MS_NOERROR)
            return decoded;
        decoded.channel = msr->channel;
        // libmseed counts time in microseconds.
        decoded.startTimeMs = msr->starttime / 1000.0;
        if (msr->sampletype == 'a')
            decoded.text = QByteArray(static_cast<char*>(msr->datasamples), static_cast<int>(msr->numsamples));
        // Frees the samples too, so the text has to be copied out before this.
        msr_free(&msr);
        return decoded;
    }

    QTcpSocket m_socket;
    QByteArray m_buffer;
};

qint64 utcMs(int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(2014, 6, 1), QTime(hour, minute, second, ms), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

class TestVR7SimulatorMaintenance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void memoryServesTheStoredRecordsOfAWindow_data();
    void memoryServesTheStoredRecordsOfAWindow();
    void scriptedAnswersTravelAsLogRecordsInSeedLink();
    void endStreamClosesALiveStream();
    void bootMonitorRecordsEveryByteAndAnswersNothing();

private:
    QScopedPointer<Vr7Simulator> m_simulator;
};

void TestVR7SimulatorMaintenance::init()
{
    m_simulator.reset(new Vr7Simulator);
    QVERIFY(m_simulator->listenTcp());
    m_simulator->state().streamTickMs = 5;
}

void TestVR7SimulatorMaintenance::cleanup()
{
    m_simulator.reset();
    // Deletions left pending by deleteLater() run now instead of leaking into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestVR7SimulatorMaintenance::memoryServesTheStoredRecordsOfAWindow_data()
{
    QTest::addColumn<qint64>("memoryBegin");
    QTest::addColumn<qint64>("windowBegin");
    QTest::addColumn<qint64>("windowEnd");
    QTest::addColumn<qint64>("firstPressureRecord");
    QTest::addColumn<int>("pressureRecords");

    // 100 Hz, 200 samples a record: one record every 2 s from the memory's start.
    QTest::newRow("window starting inside a record")
        << utcMs(0, 0, 0) << utcMs(0, 1, 1) << utcMs(0, 1, 5) << utcMs(0, 1, 0) << 3;
    // The end is exclusive: records start at 0:01:00, 0:01:02 and 0:01:04, and the one at 0:01:06
    // is left out.
    QTest::newRow("window on record boundaries")
        << utcMs(0, 0, 0) << utcMs(0, 1, 0) << utcMs(0, 1, 6) << utcMs(0, 1, 0) << 3;
    QTest::newRow("window opening before the memory")
        << utcMs(0, 5, 0) << utcMs(0, 4, 50) << utcMs(0, 5, 4) << utcMs(0, 5, 0) << 2;
    // The memory ends at 0:10:00. With no record expected, the first start time of 0 is never
    // compared.
    QTest::newRow("window after the memory") << utcMs(0, 0, 0) << utcMs(0, 20, 0) << utcMs(0, 21, 0) << qint64(0) << 0;
}

void TestVR7SimulatorMaintenance::memoryServesTheStoredRecordsOfAWindow()
{
    QFETCH(qint64, memoryBegin);
    QFETCH(qint64, windowBegin);
    QFETCH(qint64, windowEnd);
    QFETCH(qint64, firstPressureRecord);
    QFETCH(int, pressureRecords);

    Vr7SimulatorState& state = m_simulator->state();
    state.memoryBeginMs = memoryBegin;
    state.memoryEndMs = utcMs(0, 10, 0);
    state.samplesPerRecord = 200;
    state.logPeriodMs = 0;

    Client client(m_simulator->tcpPort());
    client.send(seedLinkCommand("HELLO"));
    client.waitForLine("SeedLink");
    client.send(seedLinkCommand("SELECT ???"));
    client.waitForLine("OK\r\n");
    // readUntilEnd() cuts packets from the front of the buffer, so the greeting and "OK" must go
    // first.
    client.clear();
    // Fields are unpadded and cut to whole seconds: 0:01:01 becomes "2014,6,1,0,1,1".
    const auto timeText = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy,M,d,h,m,s")).toLatin1();
    };
    client.send(seedLinkCommand("TIME " + timeText(windowBegin) + " " + timeText(windowEnd)));
    QList<Record> records;
    QVERIFY(client.readUntilEnd(&records));

    QList<Record> pressure;
    for (const Record& record : records) {
        if (record.channel == "BDF")
            pressure.append(record);
        QVERIFY(record.startTimeMs >= state.memoryBeginMs);
        QVERIFY(record.startTimeMs < state.memoryEndMs);
    }
    QCOMPARE(pressure.size(), pressureRecords);
    for (int i = 0; i < pressure.size(); ++i)
        QCOMPARE(pressure.at(i).startTimeMs, static_cast<double>(firstPressureRecord + 2000 * i));
}

void TestVR7SimulatorMaintenance::scriptedAnswersTravelAsLogRecordsInSeedLink()
{
    // The key is the command name without its parameters, and the value is a bare body: the
    // simulator adds the framing, as the comparison with controlSentence() shows.
    m_simulator->state().answerBodyOverrides.insert("PVR7CALMLSSTART", "PVR7ERROR,CAL");
    Client client(m_simulator->tcpPort());
    client.send(Vr7Simulator::controlSentence("PVR7CALMLSSTART,3,100,2"));
    QVERIFY(client.waitForLine("\r\n").contains(Vr7Simulator::controlSentence("PVR7ERROR,CAL")));
    client.clear();

    // From here on the same command is answered inside a LOG record instead of as a plain line.
    client.send(seedLinkCommand("HELLO"));
    client.waitForLine("SeedLink");
    client.clear();
    client.send(Vr7Simulator::controlSentence("PVR7CALMLSSTART,3,100,2"));
    client.send(Vr7Simulator::controlSentence("PVR7CALSTOP"));
    // Exactly two: the plain answer given before HELLO does not count as a sent record.
    QTRY_COMPARE_WITH_TIMEOUT(m_simulator->sentRecords().size(), 2, 5000);
    const QList<Vr7SimulatorRecord> sent = m_simulator->sentRecords();
    QCOMPARE(sent.at(0).channel, QByteArray("LOG"));
    QCOMPARE(sent.at(0).text, Vr7Simulator::controlSentence("PVR7ERROR,CAL"));
    QCOMPARE(sent.at(1).text, Vr7Simulator::controlSentence("PVR7OK"));
}

void TestVR7SimulatorMaintenance::endStreamClosesALiveStream()
{
    Client client(m_simulator->tcpPort());
    client.send(seedLinkCommand("HELLO"));
    client.waitForLine("SeedLink");
    client.send(seedLinkCommand("SELECT ???"));
    client.send(seedLinkCommand("DATA"));
    // The stream has to be live first, or ending it would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->isStreaming(), 5000);
    m_simulator->endStream();
    QVERIFY(!m_simulator->isStreaming());
    // Nothing follows the end line.
    QVERIFY(client.waitForLine("END").endsWith("END"));
    // Ending the stream leaves the session in SeedLink mode.
    QVERIFY(m_simulator->isInSeedLink());
}

void TestVR7SimulatorMaintenance::bootMonitorRecordsEveryByteAndAnswersNothing()
{
    m_simulator->state().bootMonitor = true;
    QVERIFY(m_simulator->openPty());
    // Non-blocking, so that the final read returns at once when there is nothing to read; a
    // blocking one would hang the thread the simulator runs on.
    const int port = ::open(m_simulator->ptyPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(port >= 0);
    // A valid control sentence sits in the middle to show that it is not interpreted, and the 300
    // null bytes show that nothing is cut at a terminator.
    const QByteArray bytes = QByteArray("wffffee40,4#") + Vr7Simulator::controlSentence("PVR7QSTAT") + QByteArray(300, '\0');
    QCOMPARE(::write(port, bytes.constData(), static_cast<size_t>(bytes.size())), static_cast<ssize_t>(bytes.size()));
    QTRY_COMPARE_WITH_TIMEOUT(m_simulator->bootMonitorBytes(), bytes, 5000);
    QVERIFY(m_simulator->receivedSentences().isEmpty());
    char answer[16];
    // Read only after all the bytes have arrived, when an answer would have had its chance; -1
    // means none is waiting.
    QCOMPARE(::read(port, answer, sizeof(answer)), static_cast<ssize_t>(-1));
    ::close(port);
}

HALVOREN_TEST_MAIN(TestVR7SimulatorMaintenance)
#include "tst_vr7simulatormaintenance.moc"
