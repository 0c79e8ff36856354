#include "LogCapture.h"
#include "MiniSeedRecordPacker.h"
#include "TestSetup.h"
#include "UserSettings.h"
#include "VR7SourceFixture.h"

#include "Utils/VR7PluginSettings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <log4cplus/logger.h>

#include <cmath>

using namespace Halvoren::Core::Log;

namespace {

const QString DamagedRecordWarning = QStringLiteral("Somme de contrôle de la trame SEEDLink non valide !");
const QString DamagedSamplesWarning = QStringLiteral("Contrôle d'intégrité Steim de la trame SEEDLink non valide !");
const QString SilenceWarning = QStringLiteral("Aucune donnée reçue du VR7");
const QString ResumeNotice = QStringLiteral("Le VR7 envoie de nouveau des données");

// The packets of one acquired channel, as the core receives them.
struct Delivery
{
    QList<double> times;
    QList<QVector<double>> values;
    QElapsedTimer sinceLast;
};

// Whether the record inside a sent packet (behind "SL" and its six-digit number) passes its
// check byte.
bool hasMatchingCheckByte(const Vr7SimulatorRecord& record)
{
    const QByteArray bytes = record.packet.mid(8);
    const auto checkByte = static_cast<unsigned char>(bytes.at(MiniSeedRecordPacker::CheckByteOffset));
    return MiniSeedRecordPacker::checkByte(bytes) == checkByte;
}

} // namespace

Q_DECLARE_METATYPE(Vr7SimulatorState::RecordDamage)

// What the device sent reaches the core whole: at the end of a link, in a backlog, behind
// a damaged record or line noise; and a silent device is noticed.
class TestVR7StreamIntegrity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void linkClosedByTheDeviceDeliversEveryRecord_data();
    void linkClosedByTheDeviceDeliversEveryRecord();
    void disconnectionIsAnnouncedOnce_data();
    void disconnectionIsAnnouncedOnce();
    void damagedRecordCostsItselfAndOneWarning_data();
    void damagedRecordCostsItselfAndOneWarning();
    void damagedPacketMarkCostsOnlyItsPacket_data();
    void damagedPacketMarkCostsOnlyItsPacket();
    void acquisitionStartsAtFirstPressOnANoisyLine_data();
    void acquisitionStartsAtFirstPressOnANoisyLine();
    void burstIsDecodedWholeWithBoundedMemory();
    void silenceIsWarnedOnceAndItsEndIsTold_data();
    void silenceIsWarnedOnceAndItsEndIsTold();
    void stopKeepsTheRecordsSentBeforeTheStreamEnded_data();
    void stopKeepsTheRecordsSentBeforeTheStreamEnded();
    void stopEndsAStreamThatDoesNotEnd();

private:
    bool connectOver(const QString& link);
    // Acquires the pressure channel; its packets go to m_delivery.
    void startAcquisition(const ParamAcquisitionData& parameters);
    void onDataAvailable(const DataPacket& packet);
    QList<Vr7SimulatorRecord> sentPressureRecords() const;
    int disconnectionEvents() const;

    QScopedPointer<VR7SourceFixture> m_fixture;
    Delivery m_delivery;
};

void TestVR7StreamIntegrity::init()
{
    m_fixture.reset(new VR7SourceFixture);
    m_delivery = Delivery();
    // Only the pressure channel streams: the records to count are the ones acquired.
    Vr7SimulatorState& state = m_fixture->simulator->state();
    state.environmentSampleRate = 0.0;
    state.logPeriodMs = 0;
}

void TestVR7StreamIntegrity::cleanup()
{
    m_fixture.reset();
    userSettings().clear();
}

bool TestVR7StreamIntegrity::connectOver(const QString& link)
{
    const bool created = link == QLatin1String("tcp") ? m_fixture->createTcpSource() : m_fixture->createUsbSource(false);
    return created && m_fixture->connectSource();
}

void TestVR7StreamIntegrity::startAcquisition(const ParamAcquisitionData& parameters)
{
    VR7DataSource* source = m_fixture->source.data();
    DataSourceNode pressure;
    for (const DataSourceNode& device : source->getAvailableNodes()) {
        for (const DataSourceNode& network : device->getNodes()) {
            for (const DataSourceNode& station : network->getNodes()) {
                for (const DataSourceNode& channel : station->getNodes()) {
                    if (channel->getName() == QLatin1String("BDF"))
                        pressure = channel;
                }
            }
        }
    }
    QVERIFY(pressure);
    connect(source, &VR7DataSource::dataAvailable, this, &TestVR7StreamIntegrity::onDataAvailable, Qt::UniqueConnection);
    source->startAcquisition(parameters, {{7, pressure}});
}

void TestVR7StreamIntegrity::onDataAvailable(const DataPacket& packet)
{
    m_delivery.times << packet.timestamp;
    m_delivery.values << packet.values;
    m_delivery.sinceLast.start();
}

QList<Vr7SimulatorRecord> TestVR7StreamIntegrity::sentPressureRecords() const
{
    QList<Vr7SimulatorRecord> records;
    for (const Vr7SimulatorRecord& record : m_fixture->simulator->sentRecords()) {
        if (record.channel == "BDF")
            records << record;
    }
    return records;
}

int TestVR7StreamIntegrity::disconnectionEvents() const
{
    return m_fixture->states(ConnectionStateChanged).count(DISCONNECTED);
}

void TestVR7StreamIntegrity::linkClosedByTheDeviceDeliversEveryRecord_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("records");
    // The device's speed decides how many records are still on their way when it hangs up.
    for (const QString& link : {QStringLiteral("tcp"), QStringLiteral("usb")}) {
        QTest::addRow("%s, near real time", qPrintable(link)) << link << 5.0 << 6;
        QTest::addRow("%s, a hundred times real time", qPrintable(link)) << link << 100.0 << 40;
        QTest::addRow("%s, a thousand times real time", qPrintable(link)) << link << 1000.0 << 300;
    }
}

void TestVR7StreamIntegrity::linkClosedByTheDeviceDeliversEveryRecord()
{
    QFETCH(QString, link);
    QFETCH(double, speed);
    QFETCH(int, records);
    Vr7SimulatorState& state = m_fixture->simulator->state();
    state.speed = speed;
    state.closeAfterRecords = records;
    QVERIFY(connectOver(link));

    ParamAcquisitionData parameters;
    parameters.mode = REAL_TIME_ACQ_MODE;
    startAcquisition(parameters);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 30000);

    const QList<Vr7SimulatorRecord> sent = sentPressureRecords();
    QCOMPARE(sent.size(), records);
    QCOMPARE(m_delivery.times.size(), records);
    for (int i = 0; i < records; ++i) {
        QCOMPARE(m_delivery.times.at(i), std::floor(sent.at(i).startTimeMs));
        QCOMPARE(m_delivery.values.at(i).size(), sent.at(i).samples.size());
        QCOMPARE(m_delivery.values.at(i).last(), double(sent.at(i).samples.last()));
    }
    QCOMPARE(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF);
}

void TestVR7StreamIntegrity::disconnectionIsAnnouncedOnce_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("byTheDevice");
    for (const QString& link : {QStringLiteral("tcp"), QStringLiteral("usb")}) {
        QTest::addRow("%s, asked for", qPrintable(link)) << link << false;
        QTest::addRow("%s, device hangs up", qPrintable(link)) << link << true;
    }
}

void TestVR7StreamIntegrity::disconnectionIsAnnouncedOnce()
{
    QFETCH(QString, link);
    QFETCH(bool, byTheDevice);
    QVERIFY(connectOver(link));
    QVERIFY(m_fixture->startRealTimeAcquisition());
    if (byTheDevice)
        m_fixture->simulator->closeConnection();
    else
        m_fixture->source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
    QCOMPARE(disconnectionEvents(), 1);
    QCOMPARE(m_fixture->states(ConnectionStateChanged).last(), int(DISCONNECTED));
}

void TestVR7StreamIntegrity::damagedRecordCostsItselfAndOneWarning_data()
{
    using Damage = Vr7SimulatorState::RecordDamage;
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("damaged");
    QTest::addColumn<int>("records");
    QTest::addColumn<Damage>("damage");
    for (const QString& link : {QStringLiteral("tcp"), QStringLiteral("usb")}) {
        QTest::addRow("%s, one record", qPrintable(link))
            << link << int(REAL_TIME_ACQ_MODE) << QList<int>{4} << 12 << Damage::SamplesAndStaleCheckByte;
        QTest::addRow("%s, records in a row", qPrintable(link))
            << link << int(REAL_TIME_ACQ_MODE) << QList<int>{5, 6, 7} << 12 << Damage::SamplesAndStaleCheckByte;
        QTest::addRow("%s, the last record", qPrintable(link))
            << link << int(REAL_TIME_ACQ_MODE) << QList<int>{12} << 12 << Damage::SamplesAndStaleCheckByte;
        // Each check on its own: the check byte alone, and the samples alone.
        QTest::addRow("%s, check byte only", qPrintable(link))
            << link << int(REAL_TIME_ACQ_MODE) << QList<int>{4, 9} << 12 << Damage::CheckByteOnly;
        QTest::addRow("%s, samples under a matching check byte", qPrintable(link))
            << link << int(REAL_TIME_ACQ_MODE) << QList<int>{4, 9, 10} << 12 << Damage::SamplesWithMatchingCheckByte;
    }
    // The window ends on the device's own end marker, after the damaged records.
    QTest::addRow("tcp, time window")
        << QStringLiteral("tcp") << int(DIFFERED_TIME_ACQ_MODE) << QList<int>{903, 910} << 0 << Damage::SamplesAndStaleCheckByte;
    QTest::addRow("tcp, time window, samples under a matching check byte")
        << QStringLiteral("tcp") << int(DIFFERED_TIME_ACQ_MODE) << QList<int>{903, 910} << 0
        << Damage::SamplesWithMatchingCheckByte;
}

void TestVR7StreamIntegrity::damagedRecordCostsItselfAndOneWarning()
{
    QFETCH(QString, link);
    QFETCH(int, mode);
    QFETCH(QList<int>, damaged);
    QFETCH(int, records);
    QFETCH(Vr7SimulatorState::RecordDamage, damage);
    Vr7SimulatorState& state = m_fixture->simulator->state();
    state.speed = 200.0;
    state.damagedRecords = damaged;
    state.recordDamage = damage;
    state.closeAfterRecords = records;
    QVERIFY(connectOver(link));

    LogCapture capture;
    ParamAcquisitionData parameters;
    parameters.mode = mode == REAL_TIME_ACQ_MODE ? REAL_TIME_ACQ_MODE : DIFFERED_TIME_ACQ_MODE;
    parameters.startDateTime = QDateTime(QDate(2014, 6, 1), QTime(10, 0), Qt::UTC);
    parameters.durationTime = 20000.0;
    const int firstSentence = m_fixture->simulator->receivedSentences().size();
    startAcquisition(parameters);
    if (mode == REAL_TIME_ACQ_MODE) {
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 30000);
        // Nothing but the link's end stopped the acquisition.
        QVERIFY(!m_fixture->sentencesSince(firstSentence).contains("BYE"));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->sentencesSince(firstSentence).count("BYE"), 1, 5000);
    }

    // A window is delivered from its start on.
    const double firstTime = mode == REAL_TIME_ACQ_MODE ? 0.0 : parameters.startDateTime.toMSecsSinceEpoch();
    QList<double> expected;
    int damagedSent = 0;
    // A stale check byte still matches one damaged record in 256 (the overwritten sample
    // depends on when the stream started): there the samples tell, as under a check byte
    // computed over the damage.
    int toldBySamples = 0;
    for (const Vr7SimulatorRecord& record : sentPressureRecords()) {
        if (record.damaged) {
            ++damagedSent;
            toldBySamples += hasMatchingCheckByte(record) ? 1 : 0;
        } else if (record.startTimeMs >= firstTime) {
            expected << std::floor(record.startTimeMs);
        }
    }
    QCOMPARE(damagedSent, damaged.size());
    if (damage == Vr7SimulatorState::RecordDamage::SamplesWithMatchingCheckByte)
        QCOMPARE(toldBySamples, damagedSent);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(m_delivery.times, expected);
    // Each damaged record is told once, by the check that caught it: samples under a
    // matching check byte are told apart from a wrong check byte.
    QCOMPARE(capture.count(LogLevels::Warn, DamagedRecordWarning), damagedSent - toldBySamples);
    QCOMPARE(capture.count(LogLevels::Warn, DamagedSamplesWarning), toldBySamples);
}

void TestVR7StreamIntegrity::damagedPacketMarkCostsOnlyItsPacket_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QByteArray>("station");
    // A station named like an answer puts that answer in every record header.
    for (const QString& link : {QStringLiteral("tcp"), QStringLiteral("usb")}) {
        for (const QByteArray& station : {QByteArray("END"), QByteArray("SX")})
            QTest::addRow("%s, station %s", qPrintable(link), station.constData()) << link << station;
    }
}

void TestVR7StreamIntegrity::damagedPacketMarkCostsOnlyItsPacket()
{
    QFETCH(QString, link);
    QFETCH(QByteArray, station);
    Vr7SimulatorState& state = m_fixture->simulator->state();
    state.speed = 50.0;
    state.station = station;
    state.recordDamage = Vr7SimulatorState::RecordDamage::PacketMark;
    state.damagedRecords = {5, 10, 15, 20, 25, 30};
    QVERIFY(connectOver(link));

    LogCapture capture;
    ParamAcquisitionData parameters;
    parameters.mode = REAL_TIME_ACQ_MODE;
    startAcquisition(parameters);
    QTRY_VERIFY_WITH_TIMEOUT(sentPressureRecords().size() >= 32, 20000);
    // The device pauses, so that what it sent can be counted.
    state.frozen = true;
    QList<double> expected;
    int damagedSent = 0;
    for (const Vr7SimulatorRecord& record : sentPressureRecords()) {
        damagedSent += record.damaged ? 1 : 0;
        if (!record.damaged)
            expected << std::floor(record.startTimeMs);
    }
    QCOMPARE(damagedSent, 6);
    QTRY_COMPARE_WITH_TIMEOUT(m_delivery.times, expected, 5000);
    // Each packet lost unseen is told once, counted from the sequence numbers; the stream
    // runs on without another word.
    QStringList lost;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level == LogLevels::Warn && entry.message.startsWith(QStringLiteral("Paquets SEEDLink perdus")))
            lost << entry.message;
    }
    QCOMPARE(lost.size(), damagedSent);
    for (const QString& warning : lost)
        QVERIFY2(warning.startsWith(QStringLiteral("Paquets SEEDLink perdus : 1, ")), qPrintable(warning));
    QCOMPARE(m_fixture->source->getAcquisitionState(), ACQUISITION_ON);
    QCOMPARE(m_fixture->source->getConnectionState(), CONNECTED);
}

void TestVR7StreamIntegrity::acquisitionStartsAtFirstPressOnANoisyLine_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("tcp") << QStringLiteral("tcp");
    QTest::newRow("usb") << QStringLiteral("usb");
}

void TestVR7StreamIntegrity::acquisitionStartsAtFirstPressOnANoisyLine()
{
    QFETCH(QString, link);
    Vr7SimulatorState& state = m_fixture->simulator->state();
    // Noise in front of every answer of the handshake, of every greeting, "OK", packet and
    // end marker.
    state.noiseSeed = 4401;
    LogCapture capture;
    QVERIFY(connectOver(link));
    for (int start = 1; start <= 20; ++start) {
        state.noiseSeed = 4401 + start;
        // Real-time acquisitions and time windows, which end on the device's end marker.
        const bool window = start % 2 == 0;
        ParamAcquisitionData parameters;
        parameters.mode = window ? DIFFERED_TIME_ACQ_MODE : REAL_TIME_ACQ_MODE;
        parameters.startDateTime = QDateTime(QDate(2014, 6, 1), QTime(10, 0), Qt::UTC);
        parameters.durationTime = 5000.0;
        const int firstSentence = m_fixture->simulator->receivedSentences().size();
        const int delivered = m_delivery.times.size();
        const int acquisitionEvents = m_fixture->states(AcquisitionStateChanged).size();
        startAcquisition(parameters);
        QTRY_VERIFY2_WITH_TIMEOUT(m_delivery.times.size() > delivered, qPrintable(QStringLiteral("start %1").arg(start)),
                                  5000);
        if (!window)
            m_fixture->source->stopAcquisition();
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
        // The first press did it: one greeting asked for, one selection, once on, once off.
        const QList<QByteArray> sentences = m_fixture->sentencesSince(firstSentence);
        QCOMPARE(sentences.count("HELLO"), 1);
        QCOMPARE(sentences.count("SELECT ???"), 1);
        QCOMPARE(m_fixture->states(AcquisitionStateChanged).mid(acquisitionEvents),
                 QList<int>({ACQUISITION_ON, ACQUISITION_OFF}));
    }
    QCOMPARE(capture.count(LogLevels::Error), 0);
    QCOMPARE(m_fixture->source->getConnectionState(), CONNECTED);
}

void TestVR7StreamIntegrity::burstIsDecodedWholeWithBoundedMemory()
{
    // Some thirty megabytes of a time window, all sent at once, far faster than the
    // plug-in decodes them.
    const int leadRecords = 900; // the window is asked for from a quarter of an hour before
    const int windowRecords = 56800;
    Vr7SimulatorState& state = m_fixture->simulator->state();
    state.windowRecordsPerTick = leadRecords + windowRecords + 1;
    QVERIFY(connectOver(QStringLiteral("tcp")));
    // Every packet would be traced otherwise.
    log4cplus::Logger logger = log4cplus::Logger::getInstance(LOG4CPLUS_TEXT("VR7DataSource"));
    const log4cplus::LogLevel level = logger.getLogLevel();
    logger.setLogLevel(log4cplus::WARN_LOG_LEVEL);
    LogCapture capture;

    int largestBuffer = 0;
    connect(m_fixture->source.data(), &VR7DataSource::dataAvailable, this, [this, &largestBuffer] {
        if (m_delivery.times.size() % 256 == 0)
            largestBuffer = qMax(largestBuffer, m_fixture->source->getBufferContent().size());
    });
    ParamAcquisitionData parameters;
    parameters.mode = DIFFERED_TIME_ACQ_MODE;
    parameters.startDateTime = QDateTime(QDate(2014, 6, 1), QTime(10, 0), Qt::UTC);
    parameters.durationTime = windowRecords * 1000.0;
    QSignalSpy windowFinished(m_fixture->simulator.data(), &Vr7Simulator::windowFinished);
    startAcquisition(parameters);
    QVERIFY(windowFinished.count() == 1 || windowFinished.wait(120000));
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 120000);
    logger.setLogLevel(level);

    QCOMPARE(sentPressureRecords().size(), leadRecords + windowRecords);
    QCOMPARE(m_delivery.times.size(), windowRecords);
    const double start = parameters.startDateTime.toMSecsSinceEpoch();
    for (int i = 0; i < windowRecords; ++i) {
        if (m_delivery.times.at(i) != start + i * 1000.0)
            QFAIL(qPrintable(QStringLiteral("record %1 starts at %2").arg(i).arg(m_delivery.times.at(i), 0, 'f', 0)));
    }
    QVERIFY2(largestBuffer < 1024 * 1024, qPrintable(QString::number(largestBuffer)));
    QCOMPARE(capture.count(LogLevels::Warn), 0);
}

void TestVR7StreamIntegrity::silenceIsWarnedOnceAndItsEndIsTold_data()
{
    QTest::addColumn<double>("settingSeconds");
    QTest::addColumn<int>("samplesPerRecord");
    QTest::addColumn<int>("expectedDelayMs");
    // The delays are seconds long: a loaded machine may hold the test's thread, which the
    // simulator shares, for a second while the device streams.
    // Records of 100 ms: the setting decides.
    QTest::newRow("the setting") << 3.0 << 10 << 3000;
    // Records of 1 s: three of them outlast the setting.
    QTest::newRow("three records") << 0.5 << 100 << 3000;
}

void TestVR7StreamIntegrity::silenceIsWarnedOnceAndItsEndIsTold()
{
    QFETCH(double, settingSeconds);
    QFETCH(int, samplesPerRecord);
    QFETCH(int, expectedDelayMs);
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, settingSeconds);
    Vr7SimulatorState& state = m_fixture->simulator->state();
    state.samplesPerRecord = samplesPerRecord;
    state.speed = 1.0;
    QVERIFY(connectOver(QStringLiteral("tcp")));
    ParamAcquisitionData parameters;
    parameters.mode = REAL_TIME_ACQ_MODE;
    startAcquisition(parameters);
    // The first record may take longer than the setting to come.
    QTRY_VERIFY_WITH_TIMEOUT(!m_delivery.times.isEmpty(), 10000);
    LogCapture capture;

    for (int silence = 1; silence <= 2; ++silence) {
        const int delivered = m_delivery.times.size();
        QTRY_VERIFY_WITH_TIMEOUT(m_delivery.times.size() >= delivered + 2, 10000);
        state.frozen = true;
        QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::WarnToast, SilenceWarning), silence, 10000);
        // The silence counts from the last bytes, which brought the last packet.
        const qint64 silent = m_delivery.sinceLast.elapsed();
        QVERIFY2(silent >= expectedDelayMs - 50, qPrintable(QString::number(silent)));
        QCOMPARE(capture.count(LogLevels::InfoToast, ResumeNotice), silence - 1);
        state.frozen = false;
        QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::InfoToast, ResumeNotice), silence, 10000);
        QCOMPARE(capture.count(LogLevels::WarnToast, SilenceWarning), silence);
    }
    QCOMPARE(m_fixture->source->getAcquisitionState(), ACQUISITION_ON);

    // A stopped acquisition is not watched.
    m_fixture->source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
}

void TestVR7StreamIntegrity::stopKeepsTheRecordsSentBeforeTheStreamEnded_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("inFlight");
    QTest::newRow("tcp, none on the way") << QStringLiteral("tcp") << 0;
    QTest::newRow("tcp, three on the way") << QStringLiteral("tcp") << 3;
    QTest::newRow("usb, three on the way") << QStringLiteral("usb") << 3;
}

void TestVR7StreamIntegrity::stopKeepsTheRecordsSentBeforeTheStreamEnded()
{
    QFETCH(QString, link);
    QFETCH(int, inFlight);
    m_fixture->simulator->state().itemsInFlightAtLeave = inFlight;
    QVERIFY(connectOver(link));
    ParamAcquisitionData parameters;
    parameters.mode = REAL_TIME_ACQ_MODE;
    startAcquisition(parameters);
    QTRY_VERIFY_WITH_TIMEOUT(m_delivery.times.size() >= 3, 10000);
    int deliveredAtEnd = -1;
    connect(m_fixture->source.data(), &VR7DataSource::dataSourceEvent, this, [&](DataSourceEventType type) {
        if (type == AcquisitionStateChanged && m_fixture->source->getAcquisitionState() == ACQUISITION_OFF)
            deliveredAtEnd = m_delivery.times.size();
    });

    m_fixture->source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
    QVERIFY(!m_fixture->simulator->isStreaming());

    // Every record sent, those on their way at the stop included, came before the end.
    const QList<Vr7SimulatorRecord> sent = sentPressureRecords();
    QCOMPARE(deliveredAtEnd, sent.size());
    QCOMPARE(m_delivery.times.size(), sent.size());
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(m_delivery.times.at(i), std::floor(sent.at(i).startTimeMs));
        QCOMPARE(m_delivery.values.at(i).size(), sent.at(i).samples.size());
    }
    // The link is back to the control dialogue.
    const int before = m_fixture->simulator->receivedSentences().size();
    m_fixture->source->updateBQTLCardState();
    QCOMPARE(m_fixture->sentencesSince(before), QList<QByteArray>({"PVR7QSTAT"}));
}

void TestVR7StreamIntegrity::stopEndsAStreamThatDoesNotEnd()
{
    // A device that takes no notice of BYE streams on.
    m_fixture->simulator->state().answerOverrides.insert("BYE", QByteArray());
    QVERIFY(connectOver(QStringLiteral("tcp")));
    ParamAcquisitionData parameters;
    parameters.mode = REAL_TIME_ACQ_MODE;
    startAcquisition(parameters);
    QTRY_VERIFY_WITH_TIMEOUT(!m_delivery.times.isEmpty(), 10000);

    QElapsedTimer stopping;
    stopping.start();
    m_fixture->source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
    QVERIFY2(stopping.elapsed() < 4000, qPrintable(QString::number(stopping.elapsed())));
    QVERIFY(m_fixture->simulator->isStreaming());
    // What still comes is no longer part of the acquisition.
    const int delivered = m_delivery.times.size();
    const int sent = sentPressureRecords().size();
    QTRY_VERIFY_WITH_TIMEOUT(sentPressureRecords().size() >= sent + 2, 5000);
    QCOMPARE(m_delivery.times.size(), delivered);
}

HALVOREN_TEST_MAIN(TestVR7StreamIntegrity)
#include "tst_vr7streamintegrity.moc"
