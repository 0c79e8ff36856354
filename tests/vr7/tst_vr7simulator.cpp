/*
 * Checks the simulated VR7 itself over local TCP: its control sentences, SeedLink streams,
 * calibration signal, line noise and firmware memory. init() gives each run a fresh simulator,
 * whose state a test may change before it sends anything, for instance to speed up the stream or
 * script an answer. Client sends the bytes and sorts what comes back into frames, while the
 * content of data records is taken from the simulator's history and unpacked with libmseed.
 * Streaming tests send BYE and wait for the stream to stop before they read that history, so that
 * it no longer grows.
 */
#include "TestSetup.h"
#include "MiniSeedRecordPacker.h"
#include "Vr7Simulator.h"

#include "frames/VR7FrameManager.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7PeriodicCalibrationParameters.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtEndian>

#include <complex>

#include <libmseed.h>

namespace {

// The checksum covers the body alone, without the "*" or the line end. SeedLink commands have no
// leading "$", unlike control sentences.
QByteArray seedLinkCommand(const QByteArray& body)
{
    return body + "*" + Vr7Simulator::checksumText(body) + "\r\n";
}

// A bare client of the simulated VR7; answers are decoded with the plug-in's codec.
class Client
{
public:
    // Blocking is fine here although the simulator lives in the same thread: the system completes
    // the connection for a listening socket by itself.
    explicit Client(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(5000);
    }

    // flush() hands the bytes to the system at once instead of leaving them to the next turn of
    // the event loop.
    void send(const QByteArray& bytes) { m_socket.write(bytes); m_socket.flush(); }

    // Waits for the next control answer.
    VR7Frame answer()
    {
        // The wait runs the event loop and tries again until the codec yields a frame. After five
        // seconds a default frame is returned, so a missing answer shows in the caller's
        // comparison and does not block the test.
        VR7Frame frame;
        if (!QTest::qWaitFor([&] { return (frame = nextSentence()).type != UNKNOWN_FRAME; }, 5000))
            return VR7Frame();
        return frame;
    }

    // Takes one item per call. Items that arrived together stay in the codec for the next calls,
    // so a whole stream can be received first and walked through afterwards. UNKNOWN_FRAME means
    // that nothing came in time.
    FRAMETYPE nextSeedLinkItem(int timeoutMs = 5000)
    {
        FRAMETYPE type = UNKNOWN_FRAME;
        QTest::qWaitFor([&] {
            m_frameManager.push(m_socket.readAll());
            type = m_frameManager.processSeedLinkPacket();
            return type != UNKNOWN_FRAME;
        }, timeoutMs);
        return type;
    }

    QByteArray readSome()
    {
        QTest::qWaitFor([&] { return m_socket.bytesAvailable() > 0; }, 5000);
        return m_socket.readAll();
    }

    VR7FrameManager& codec() { return m_frameManager; }
    QTcpSocket& socket() { return m_socket; }

private:
    VR7Frame nextSentence()
    {
        m_frameManager.push(m_socket.readAll());
        return m_frameManager.processNMEAFrame();
    }

    QTcpSocket m_socket;
    // Keeps the bytes left over between reads. answer() and nextSeedLinkItem() feed the same
    // codec, so what one has read is not lost to the other.
    VR7FrameManager m_frameManager;
};

// Either `samples` or `text` is filled, depending on the kind of record; the other stays empty.
struct DecodedRecord
{
    QByteArray channel;
    QByteArray station;
    double startTimeMs = 0.0;
    double sampleRate = 0.0;
    QVector<qint32> samples;
    QByteArray text;
};

// Unpacks a bare 512-byte record, without its SeedLink header. If libmseed refuses it, the result
// is false and `decoded` is left untouched.
bool decode(const QByteArray& record, DecodedRecord* decoded)
{
    MSRecord* msr = nullptr;
    // msr_parse() wants a writable buffer, so it gets a copy.
    QByteArray copy = record;
    if (msr_parse(copy.data(), copy.size(), &msr, 512, 1, 0) != MS_NOERROR)
        return false;
    decoded->channel = msr->channel;
    decoded->station = msr->station;
    // libmseed counts time in microseconds; the tests work in milliseconds.
    decoded->startTimeMs = msr->starttime / 1000.0;
    decoded->sampleRate = msr->samprate;
    // Type 'i' stands for 32-bit integers and 'a' for text.
    if (msr->sampletype == 'i')
        decoded->samples = QVector<qint32>(static_cast<qint32*>(msr->datasamples),
                                           static_cast<qint32*>(msr->datasamples) + msr->numsamples);
    else if (msr->sampletype == 'a')
        decoded->text = QByteArray(static_cast<char*>(msr->datasamples), static_cast<int>(msr->numsamples));
    // The sample memory belongs to the record, so everything has to be copied out before this
    // call.
    msr_free(&msr);
    return true;
}

} // namespace

class TestVR7Simulator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void answersEveryQuery_data();
    void answersEveryQuery();
    void sentencesWithoutAValidChecksumAreIgnored();
    void changesReachTheState();
    void configurationTakesEffectAtTheRestart();
    void testsCanScriptTheAnswers();
    void liveStreamCarriesTheKnownSignal();
    void sineRunPutsItsLineInThePressureSamples_data();
    void sineRunPutsItsLineInThePressureSamples();
    void timeWindowEndsWithEnd();
    void noisyLinePutsNoiseInFrontOfEachWrite();
    void answersTravelAsLogRecordsInSeedLink();
    void firmwareUpdateIsCheckedAsTheDeviceWould();

private:
    // Replaced before each test and each data row, so that state, counters and history do not
    // carry over.
    QScopedPointer<Vr7Simulator> m_simulator;
};

// A failed check here keeps the test itself from running.
void TestVR7Simulator::init()
{
    m_simulator.reset(new Vr7Simulator);
    QVERIFY(m_simulator->listenTcp());
}

void TestVR7Simulator::cleanup()
{
    // Goes first, since destroying the simulator may itself schedule deletions, which the next
    // line then carries out.
    m_simulator.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The queries come from the plug-in's own builder, so each such row also shows that builder and
// simulator agree on the sentence. `fields` is the number of fields the codec must find in the
// answer.
void TestVR7Simulator::answersEveryQuery_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("fields");
    const VR7SentenceBuilder builders;
    QTest::newRow("QRUN") << builders.getRequestOperationnalConfigCommand() << int(CONF_FRAME) << 11;
    QTest::newRow("QCONF") << builders.getRequestWorkConfCommand() << int(CONF_FRAME) << 11;
    QTest::newRow("SCONF") << builders.getChangeOperationnalConfigCommand(
        QSharedPointer<VR7InternalConfiguration>(new VR7InternalConfiguration)) << int(CONF_FRAME) << 11;
    QTest::newRow("LED") << builders.getChangeLEDStateCommand(false) << int(CONF_FRAME) << 11;
    QTest::newRow("WCONF") << builders.getWriteOperationnalConfigCommand() << int(OK_FRAME) << 0;
    QTest::newRow("QSTAT") << builders.getRequestStatCommand() << int(STAT_FRAME) << 10;
    QTest::newRow("QADCENV") << builders.getRequestADCEnvCommand() << int(ADCENV_FRAME) << 10;
    QTest::newRow("QID") << builders.getRequestCardIdCommand() << int(ID_FRAME) << 2;
    QTest::newRow("WSERIAL") << builders.getChangeCardIdCommand("VR7B0001") << int(OK_FRAME) << 0;
    QTest::newRow("QFLASH") << builders.getRequestFlashCommand() << int(FLASH_FRAME) << 10;
    QTest::newRow("QPPS") << builders.getRequestPPSCommand() << int(PPS_FRAME) << 16;
    QTest::newRow("QPERCAL") << builders.getRequestPeriodicCalCommand() << int(PERCAL_FRAME) << 6;
    QTest::newRow("sine start") << builders.getStartSinusCalibrationCommand(1000, 100, 1) << int(OK_FRAME) << 0;
    QTest::newRow("MLS start") << builders.getStartMLSCalibrationCommand(12, 100, 1) << int(OK_FRAME) << 0;
    QTest::newRow("calibration stop") << builders.getStopCalibCommand() << int(OK_FRAME) << 0;
    QTest::newRow("STOP") << builders.getStopCommand() << int(OK_FRAME) << 0;
    QTest::newRow("PDFC") << builders.getTransferPageCommand(0) << int(OK_FRAME) << 0;
    QTest::newRow("CKFW") << builders.getComputeFirmwareChecksumCommand() << int(FIRMWARE_CHECKSUM_FRAME) << 1;
    // The checksum is valid, so this sentence is not ignored but answered with an error.
    QTest::newRow("unknown command") << Vr7Simulator::controlSentence("PVR7NOPE") << int(ERROR_FRAME) << 1;
}

void TestVR7Simulator::answersEveryQuery()
{
    QFETCH(QByteArray, query);
    QFETCH(int, type);
    QFETCH(int, fields);
    Client client(m_simulator->tcpPort());
    client.send(query);
    const VR7Frame answer = client.answer();
    QCOMPARE(int(answer.type), type);
    QCOMPARE(answer.fields.size(), fields);
    // Guards against a builder whose sentence would be dropped for a bad checksum.
    QCOMPARE(m_simulator->rejectedSentenceCount(), 0);
}

void TestVR7Simulator::sentencesWithoutAValidChecksumAreIgnored()
{
    Client client(m_simulator->tcpPort());
    // Four lines in one write: a wrong checksum (20 would be right), none at all, a SeedLink
    // command with a wrong one, and a valid query. As the valid one comes last, its answer
    // arriving first shows that the others drew none, and by then the counter is final.
    client.send("$PVR7QSTAT*21\r\n$PVR7QSTAT\r\nHELLO*00\r\n$PVR7QID*3F\r\n");
    QCOMPARE(client.answer().type, ID_FRAME); // the only answer
    QCOMPARE(m_simulator->rejectedSentenceCount(), 3);
    QCOMPARE(m_simulator->receivedSentences(), QList<QByteArray>({"PVR7QID"}));
    // The HELLO above must not have switched the mode.
    QVERIFY(!m_simulator->isInSeedLink());
}

void TestVR7Simulator::changesReachTheState()
{
    Client client(m_simulator->tcpPort());
    const VR7SentenceBuilder builders;
    client.send(builders.getChangeLEDStateCommand(false));
    QCOMPARE(client.answer().fields.at(3), QByteArray("0"));
    QCOMPARE(m_simulator->state().ledEnabled, false);
    QCOMPARE(m_simulator->state().station, QByteArray("SX")); // empty fields keep their value

    // This change is answered by a plain OK, so a second query has to read the new identifier
    // back.
    client.send(builders.getChangeCardIdCommand("VR7B0001"));
    QCOMPARE(client.answer().type, OK_FRAME);
    client.send(builders.getRequestCardIdCommand());
    QCOMPARE(client.answer().fields.first(), QByteArray("VR7B0001"));

    QSharedPointer<VR7PeriodicCalibrationParameters> schedule(new VR7PeriodicCalibrationParameters);
    schedule->setPeriodicity(3600);
    schedule->setFirstExecutionDateTime(QDateTime(QDate(2014, 6, 1), QTime(10, 0), Qt::UTC));
    schedule->setCalibrationType(MLSCalibrationIdentifier);
    schedule->setAdditionalsParameters({"12", "100", "2"});
    // The date comes back in seconds since the epoch: 1 June 2014 at midnight UTC is 1401580800,
    // and ten hours add 36000, which gives 1401616800.
    client.send(builders.getApplyPeriodicCalCommand(schedule.data()));
    QCOMPARE(client.answer().fields, QList<QByteArray>({"3600", "1401616800", "1", "12", "100", "2"}));

    // In this mode the status answer shrinks from its ten fields to a single word.
    m_simulator->state().dumpMode = true;
    client.send(builders.getRequestStatCommand());
    QCOMPARE(client.answer().fields, QList<QByteArray>({"DUMPMODE"}));
}

void TestVR7Simulator::configurationTakesEffectAtTheRestart()
{
    Vr7SimulatorState& state = m_simulator->state();
    // Ten milliseconds per tick at 200 times real speed make two seconds of data per tick, so the
    // five records awaited below come quickly.
    state.streamTickMs = 10;
    state.speed = 200.0;
    const VR7SentenceBuilder builders;
    // The stations of the records a short live stream carries.
    const auto streamedStations = [this] {
        // Without this, records of the previous stream would add their station to the set.
        m_simulator->clearHistory();
        Client client(m_simulator->tcpPort());
        client.send(seedLinkCommand("HELLO"));
        client.send(seedLinkCommand("SELECT ???"));
        client.send(seedLinkCommand("DATA"));
        QTest::qWaitFor([this] { return m_simulator->sentRecords().size() >= 5; }, 5000);
        client.send(seedLinkCommand("BYE"));
        // The history is read only once the stream has stopped.
        QTest::qWaitFor([this] { return !m_simulator->isStreaming(); }, 5000);
        QSet<QByteArray> stations;
        for (const Vr7SimulatorRecord& record : m_simulator->sentRecords()) {
            DecodedRecord decoded;
            // The first 8 bytes are the SeedLink header; the miniSEED record follows. A record
            // that does not decode adds no station, and the final comparison would show an empty
            // set.
            if (decode(record.packet.mid(8), &decoded))
                stations.insert(decoded.station);
        }
        return stations;
    };

    QSharedPointer<VR7InternalConfiguration> configuration(new VR7InternalConfiguration);
    configuration->setStation(QStringLiteral("STBC"));
    {
        // The braces close this connection before the next stream opens its own.
        Client client(m_simulator->tcpPort());
        client.send(builders.getChangeOperationnalConfigCommand(configuration));
        QCOMPARE(client.answer().fields.at(7), QByteArray("STBC"));
        client.send(builders.getRequestOperationnalConfigCommand());
        QCOMPARE(client.answer().fields.at(7), QByteArray("STBC"));
    }
    // Taken, and answered as set; the streams keep the codes the device started with.
    QCOMPARE(streamedStations(), QSet<QByteArray>({"SX"}));
    {
        Client client(m_simulator->tcpPort());
        client.send(builders.getRebootCommand());
        // No answer to the restart is expected, so the test looks for the sentence on the
        // simulator's side. The client must stay open until then.
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedSentences().contains("PVR7BOOT"), 5000);
    }
    QCOMPARE(streamedStations(), QSet<QByteArray>({"STBC"}));
}

void TestVR7Simulator::testsCanScriptTheAnswers()
{
    Client client(m_simulator->tcpPort());
    const VR7SentenceBuilder builders;
    // The key is the bare command name, without "$" and checksum, while the value is a complete
    // sentence, sent as it is.
    m_simulator->state().answerOverrides.insert("PVR7QRUN", Vr7Simulator::controlSentence("PVR7ERROR,BADID"));
    client.send(builders.getRequestOperationnalConfigCommand());
    // This error has a frame type of its own and is not reported as ERROR_FRAME.
    QCOMPARE(client.answer().type, BADID_FRAME);

    m_simulator->state().silent = true;
    // Shows that the sentence did arrive. The 100 ms without data that follow then mean silence,
    // not a query still on its way.
    QSignalSpy received(m_simulator.data(), &Vr7Simulator::sentenceReceived);
    client.send(builders.getRequestStatCommand());
    QVERIFY(received.wait(5000));
    QVERIFY(!client.socket().waitForReadyRead(100));
}

void TestVR7Simulator::liveStreamCarriesTheKnownSignal()
{
    Vr7SimulatorState& state = m_simulator->state();
    state.streamTickMs = 10;
    state.speed = 200.0; // two seconds of data per wall tick
    // At this rate a record of 100 samples spans ten seconds, against one second for pressure, so
    // about ten pressure records go by for each environment record. That is why the wait below
    // asks for twenty.
    state.environmentSampleRate = 10.0;
    state.logPeriodMs = 3000;

    Client client(m_simulator->tcpPort());
    client.send(seedLinkCommand("HELLO"));
    QCOMPARE(client.nextSeedLinkItem(), SEEDLINK_ENTER_OK);
    client.send(seedLinkCommand("SELECT ???"));
    QCOMPARE(client.nextSeedLinkItem(), SEEDLINK_CMD_OK);
    client.send(seedLinkCommand("DATA"));
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->sentRecords().size() >= 20, 5000);
    client.send(seedLinkCommand("BYE"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_simulator->isStreaming(), 5000);
    QVERIFY(!m_simulator->isInSeedLink());

    const QList<Vr7SimulatorRecord> sent = m_simulator->sentRecords();
    // For each channel, the time at which its next record has to start.
    QHash<QByteArray, double> nextStart;
    int logRecords = 0;
    for (const Vr7SimulatorRecord& record : sent) {
        // Each packet passes the plug-in's framing and the device's record check.
        QCOMPARE(client.nextSeedLinkItem(), SEEDLINK_FRAME);
        // 8 bytes of SeedLink header and 512 of record.
        QCOMPARE(record.packet.size(), 520);
        QVERIFY(record.packet.startsWith("SL"));
        const QByteArray bytes = record.packet.mid(8);
        // Byte 56 of the record holds its check byte. The cast is needed because a plain char
        // above 0x7F may be negative and would not match.
        QCOMPARE(static_cast<unsigned char>(bytes.at(56)), MiniSeedRecordPacker::checkByte(bytes));

        DecodedRecord decoded;
        QVERIFY(decode(bytes, &decoded));
        QCOMPARE(decoded.channel, record.channel);
        QCOMPARE(decoded.station, QByteArray("SX"));
        // QCOMPARE allows doubles a small relative difference: for present-day times in
        // milliseconds it stays under 2 ms, well below the 10 ms between two pressure samples.
        QCOMPARE(decoded.startTimeMs, record.startTimeMs);
        // Log records hold text, so the checks on samples further down do not apply to them.
        if (record.channel == "LOG") {
            ++logRecords;
            QVERIFY(decoded.text.startsWith("#VR7#LOGPERIODIC\nSTAT,12345,2.14,3600,1,C,H,G,"));
            QVERIFY(decoded.text.endsWith("\n"));
            continue;
        }
        QCOMPARE(decoded.samples, record.samples);
        QCOMPARE(decoded.samples.size(), 100);
        const Vr7Simulator::ChannelRole role = record.channel == "BDF" ? Vr7Simulator::Pressure
                                               : record.channel == "LKO" ? Vr7Simulator::Temperature
                                                                         : Vr7Simulator::AtmosphericPressure;
        const double rate = role == Vr7Simulator::Pressure ? 100.0 : 10.0;
        QCOMPARE(decoded.sampleRate, rate);
        // Samples are numbered from the epoch, so the expected signal follows from the time alone:
        // at 100 Hz, a record starting at 5000 ms begins with sample 500 and ends with sample 599.
        // Rounding absorbs the error of the division.
        const qint64 firstIndex = qRound64(record.startTimeMs * rate / 1000.0);
        QCOMPARE(decoded.samples.first(), Vr7Simulator::sampleValue(role, firstIndex));
        QCOMPARE(decoded.samples.last(), Vr7Simulator::sampleValue(role, firstIndex + 99));
        if (nextStart.contains(record.channel))
            QCOMPARE(record.startTimeMs, nextStart.value(record.channel)); // no gap, no overlap
        // 100 samples last 1000 ms at 100 Hz and 10000 ms at 10 Hz.
        nextStart.insert(record.channel, record.startTimeMs + 100 * 1000.0 / rate);
    }
    // The loop would also pass if a channel had sent nothing, hence these last checks.
    QVERIFY(nextStart.contains("BDF"));
    QVERIFY(nextStart.contains("LKO"));
    QVERIFY(nextStart.contains("LDO"));
    QVERIFY(logRecords >= 1);
}

// The first argument of the sine builder is in millihertz and the last is the number of cycles, so
// five cycles at 2.5 Hz last 2000 ms. A hundred cycles at 0.5 Hz would take 200 s: that run is
// stopped instead, which a length of 0 marks. An MLS run has frequency 0, as it must add nothing
// to the samples.
void TestVR7Simulator::sineRunPutsItsLineInThePressureSamples_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<double>("frequency"); // Hz, 0 for no sine
    QTest::addColumn<double>("lengthMs");
    const VR7SentenceBuilder builders;
    QTest::newRow("sine 1 Hz, twice") << builders.getStartSinusCalibrationCommand(1000, 100, 2) << 1.0 << 2000.0;
    QTest::newRow("sine 2.5 Hz, five times") << builders.getStartSinusCalibrationCommand(2500, 100, 5) << 2.5
                                             << 2000.0;
    QTest::newRow("sine 0.5 Hz, stopped") << builders.getStartSinusCalibrationCommand(500, 100, 100) << 0.5 << 0.0;
    QTest::newRow("MLS") << builders.getStartMLSCalibrationCommand(8, 100, 1) << 0.0 << 0.0;
}

// The samples the sensor took while a sine ran carry its line, and only those: the known
// signal is left as it was before and after.
void TestVR7Simulator::sineRunPutsItsLineInThePressureSamples()
{
    QFETCH(QByteArray, start);
    QFETCH(double, frequency);
    QFETCH(double, lengthMs);
    Vr7SimulatorState& state = m_simulator->state();
    state.streamTickMs = 10;
    state.speed = 200.0;
    // With environment channels and log switched off, only pressure records remain, as the loop
    // below requires.
    state.environmentSampleRate = 0.0;
    state.logPeriodMs = 0;

    Client client(m_simulator->tcpPort());
    // The exact start of the run is unknown, but it lies between this moment and `answeredAt`.
    // Samples outside the widest possible span must be untouched; those within it may or may not
    // carry the sine.
    const double sentAt = QDateTime::currentMSecsSinceEpoch();
    client.send(start);
    QCOMPARE(client.answer().type, OK_FRAME);
    const bool stopped = frequency > 0.0 && lengthMs == 0.0;
    if (stopped) {
        client.send(VR7SentenceBuilder().getStopCalibCommand());
        QCOMPARE(client.answer().type, OK_FRAME);
    }
    const double answeredAt = QDateTime::currentMSecsSinceEpoch();
    // For the stopped run the length is 0, and `answeredAt` was taken after the stop was
    // confirmed, so no later sample may be excited.
    const double lastExcitedAt = answeredAt + lengthMs;
    client.send(seedLinkCommand("HELLO"));
    QCOMPARE(client.nextSeedLinkItem(), SEEDLINK_ENTER_OK);
    client.send(seedLinkCommand("DATA"));
    // Waits for a record that starts over a second after the run, so that the samples checked
    // include some from after its end.
    QTRY_VERIFY_WITH_TIMEOUT(!m_simulator->sentRecords().isEmpty()
                                 && m_simulator->sentRecords().last().startTimeMs > lastExcitedAt + 1000.0,
                             10000);
    client.send(seedLinkCommand("BYE"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_simulator->isStreaming(), 5000);

    // What the run added, its peak and its amplitude at the sine's frequency.
    int excited = 0;
    qint32 peak = 0;
    // Sum of the added samples, each turned back by the phase of the expected frequency. Samples
    // of that frequency add up, while those of another would largely cancel out.
    std::complex<double> line;
    for (const Vr7SimulatorRecord& record : m_simulator->sentRecords()) {
        QCOMPARE(record.channel, QByteArray("BDF"));
        const qint64 firstIndex = qRound64(record.startTimeMs * record.sampleRate / 1000.0);
        for (int i = 0; i < record.samples.size(); ++i) {
            // Computed from the index and not added up step by step, so no rounding error builds
            // up along a record.
            const double timeMs = (firstIndex + i) * 1000.0 / record.sampleRate;
            const qint32 added = record.samples.at(i) - Vr7Simulator::sampleValue(Vr7Simulator::Pressure, firstIndex + i);
            if (timeMs < sentAt || timeMs > lastExcitedAt)
                QCOMPARE(added, 0);
            // Also skips samples in which the sine itself passes through zero, so `excited` may be
            // slightly below the length of the run.
            if (added == 0)
                continue;
            ++excited;
            peak = std::max(peak, std::abs(added));
            line += double(added) * std::polar(1.0, -2.0 * M_PI * frequency * timeMs / 1000.0);
        }
    }
    if (frequency == 0.0)
        QCOMPARE(excited, 0);
    // How long the stopped run lasted depends on the load of the machine, so neither its peak nor
    // its amplitude can be required.
    if (frequency == 0.0 || stopped)
        return;
    // At least half a second of the run was streamed, whatever the load.
    QVERIFY2(excited >= 50, qPrintable(QString::number(excited)));
    // At 2.5 Hz and 100 samples per second the phase moves 9 degrees per sample, so one sample
    // falls within 4.5 degrees of the crest: with a crest of 40000 it reads at least about 39877.
    QVERIFY2(peak > 39000 && peak <= 40000, qPrintable(QString::number(peak)));
    // For n samples of a sine of amplitude A, the sum has a size near A * n / 2, hence the factor
    // 2. The limit is loose because the samples may not cover whole cycles.
    const double amplitude = 2.0 * std::abs(line) / excited;
    QVERIFY2(amplitude > 30000.0, qPrintable(QString::number(amplitude)));
}

void TestVR7Simulator::timeWindowEndsWithEnd()
{
    m_simulator->state().windowRecordsPerTick = 4;
    m_simulator->state().streamTickMs = 1;
    Client client(m_simulator->tcpPort());
    client.send(seedLinkCommand("HELLO"));
    QCOMPARE(client.nextSeedLinkItem(), SEEDLINK_ENTER_OK);
    // Created before the request, so that the end of a short window is not missed.
    QSignalSpy finished(m_simulator.data(), &Vr7Simulator::windowFinished);
    client.send(seedLinkCommand("TIME 2014,6,1,0,0,0 2014,6,1,0,0,10"));
    QVERIFY(finished.wait(5000));

    const QList<Vr7SimulatorRecord> sent = m_simulator->sentRecords();
    const double begin = QDateTime(QDate(2014, 6, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    QStringList channels;
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(client.nextSeedLinkItem(), SEEDLINK_FRAME);
        channels << QString::fromLatin1(sent.at(i).channel);
        QVERIFY(sent.at(i).startTimeMs >= begin);
        // The end is excluded: a record starting exactly ten seconds after the beginning would be
        // an eleventh one.
        QVERIFY(sent.at(i).startTimeMs < begin + 10000);
    }
    QCOMPARE(channels.count(QStringLiteral("BDF")), 10);
    QCOMPARE(channels.count(QStringLiteral("LKO")), 1);
    QCOMPARE(channels.count(QStringLiteral("LDO")), 1);
    QCOMPARE(sent.first().startTimeMs, begin);
    // END must come after the last record, so it is read once all the frames have been taken.
    QCOMPARE(client.nextSeedLinkItem(), SEEDLINK_CMD_END);
}

void TestVR7Simulator::noisyLinePutsNoiseInFrontOfEachWrite()
{
    // The noise holds every byte value, the letters of the items included, never a whole
    // answer nor the start of a control sentence.
    QRandomGenerator generator(7);
    QSet<int> values;
    // With at least one byte per draw, so many draws leave practically no chance of missing one of
    // the 256 values, and the fixed seed makes each run the same.
    for (int draw = 0; draw < 20000; ++draw) {
        const QByteArray noise = Vr7Simulator::lineNoise(generator);
        QVERIFY(noise.size() >= 1 && noise.size() <= 16);
        for (const QByteArray& item : QByteArrayList{"OK", "END", "SeedLink", "$PVR7"})
            QVERIFY2(!noise.contains(item), noise.toPercentEncoding().constData());
        for (const char byte : noise)
            values.insert(static_cast<unsigned char>(byte));
    }
    QCOMPARE(values.size(), 256);

    m_simulator->state().noiseSeed = 12;
    Client client(m_simulator->tcpPort());
    QByteArray received;
    const QByteArray greeting = "SeedLink v3.1 VR7 simulator\r\n";
    // Both go out in one write but call for two separate answers, each with noise of its own in
    // front.
    client.send(Vr7Simulator::controlSentence("PVR7QID") + seedLinkCommand("HELLO"));
    // Noise comes before a write and not after it, so the greeting closes what is received.
    QVERIFY(QTest::qWaitFor([&] { return (received += client.socket().readAll()).endsWith(greeting); }, 5000));
    const QByteArray answer = Vr7Simulator::controlSentence("PVR7ID,VR7SIM000042,1");
    const int answerAt = received.indexOf(answer);
    QVERIFY(answerAt >= 1 && answerAt <= 16);
    // What remains between the two answers. With 5 bytes of noise before the first and 9 before
    // the second, taking away the greeting and everything up to the end of the first answer leaves
    // 9.
    const int noiseBeforeGreeting = received.size() - greeting.size() - (answerAt + answer.size());
    QVERIFY(noiseBeforeGreeting >= 1 && noiseBeforeGreeting <= 16);
}

void TestVR7Simulator::answersTravelAsLogRecordsInSeedLink()
{
    Client client(m_simulator->tcpPort());
    client.send(seedLinkCommand("HELLO"));
    QCOMPARE(client.nextSeedLinkItem(), SEEDLINK_ENTER_OK);
    // A control sentence sent in SeedLink mode: its answer has to come as a record on the LOG
    // channel and not as a bare sentence.
    client.send(VR7SentenceBuilder().getStartSinusCalibrationCommand(1000, 100, 1));
    QCOMPARE(client.nextSeedLinkItem(), SEEDLINK_FRAME);
    DecodedRecord decoded;
    // nextSeedLinkItem() tells only the kind of item, so the content is taken from the simulator's
    // history.
    QVERIFY(decode(m_simulator->sentRecords().last().packet.mid(8), &decoded));
    QCOMPARE(decoded.channel, QByteArray("LOG"));
    QCOMPARE(decoded.text, Vr7Simulator::controlSentence("PVR7OK"));

    client.send(seedLinkCommand("LOG"));
    QCOMPARE(client.nextSeedLinkItem(), SEEDLINK_FRAME);
    QVERIFY(decode(m_simulator->sentRecords().last().packet.mid(8), &decoded));
    QVERIFY(decoded.text.startsWith("#VR7#LOGPERIODIC\n"));
    // Every line carries the checksum of the sentence it stands for.
    const QList<QByteArray> lines = decoded.text.split('\n').mid(1, 5);
    QCOMPARE(lines.size(), 5);
    for (const QByteArray& line : lines) {
        // Log lines leave out the "PVR7" prefix, but their checksum was computed with it, so it is
        // put back before comparing.
        const QByteArray body = "PVR7" + line.left(line.indexOf('*'));
        QCOMPARE(line.mid(line.indexOf('*') + 1), Vr7Simulator::checksumText(body));
    }
}

void TestVR7Simulator::firmwareUpdateIsCheckedAsTheDeviceWould()
{
    Client client(m_simulator->tcpPort());
    const VR7SentenceBuilder builders;
    // One page of four blocks: bytes 0, 1, 2, ... coded as two letters each.
    QByteArray page;
    for (int block = 0; block < 4; ++block) {
        QByteArray letters;
        for (int i = 0; i < 66; ++i) {
            // The value wraps after 255: in the last block, i = 57 gives 255 and i = 58 gives 0
            // again.
            const unsigned char byte = static_cast<unsigned char>(block * 66 + i);
            page.append(static_cast<char>(byte));
            // Each half of the byte becomes a letter from A to P, high half first: 0x1F gives
            // "BP". A block of 66 bytes is thus sent as 132 letters.
            letters.append(static_cast<char>('A' + (byte >> 4))).append(static_cast<char>('A' + (byte & 0x0F)));
        }
        client.send(builders.getUploadPageBlockCommand(static_cast<unsigned char>(block), letters));
        // Each block is confirmed before the next is sent, so a refused one is noticed at once.
        QCOMPARE(client.answer().type, OK_FRAME);
    }
    // Writes the four uploaded blocks as one page of 264 bytes. Page 2 begins at byte 528.
    client.send(builders.getTransferPageCommand(2));
    QCOMPARE(client.answer().type, OK_FRAME);
    client.send(builders.getComputeFirmwareChecksumCommand());
    const VR7Frame checksum = client.answer();

    // The memory holds 240 pages of 264 bytes, and what was not written reads 0xFF. Comparing the
    // whole image also shows that no other page was touched.
    QByteArray image(63360, '\xFF');
    image.replace(2 * 264, 264, page);
    QCOMPARE(m_simulator->firmwareImage(), image);
    // The checksum is the exclusive or of the image's 15840 words of 32 bits, lowest byte first.
    quint32 expected = 0;
    for (int i = 0; i < image.size(); i += 4)
        expected ^= qFromLittleEndian<quint32>(image.constData() + i);
    // The answer is read as a signed number, and the cast brings back a value with its top bit
    // set: -1 stands for 0xFFFFFFFF.
    QCOMPARE(static_cast<quint32>(checksum.fields.first().toInt()), expected);
}

HALVOREN_TEST_MAIN(TestVR7Simulator)
#include "tst_vr7simulator.moc"
