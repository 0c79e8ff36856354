#include "LogCapture.h"
#include "TestSetup.h"

#include "MiniSeedRecordPacker.h"
#include "Vr7Simulator.h"

#include "frames/VR7FrameManager.h"
#include "frames/VR7MiniSeedRecord.h"
#include "log/LoggerFactory.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

#include <libmseed.h>

#include <cstring>
#include <ctime>
#include <limits>

using namespace Halvoren::Core::Log;

namespace {

// One record as libmseed's own reader printed it.
struct ReferenceRecord
{
    qint64 sampleCount = 0;
    double sampleRate = 0.0;
    qint64 startTimeUs = 0;
    QVector<double> values;
    QByteArray text;
};

qint64 referenceTime(const QRegularExpressionMatch& match)
{
    QDate date;
    if (match.captured(QStringLiteral("doy")).isEmpty()) {
        date = QDate::fromString(match.captured(QStringLiteral("date")), Qt::ISODate);
    } else {
        date = QDate(match.captured(QStringLiteral("year")).toInt(), 1, 1)
                   .addDays(match.captured(QStringLiteral("doy")).toInt() - 1);
    }
    const QTime time = QTime::fromString(match.captured(QStringLiteral("time")), QStringLiteral("hh:mm:ss"));
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() * 1000 + match.captured(QStringLiteral("us")).toLongLong();
}

// The records of a ".ref" file: a header line per record, then its samples.
QList<ReferenceRecord> readReference(const QString& path)
{
    static const QRegularExpression header(QStringLiteral(
        "(\\d+) samples, ([0-9.]+) Hz, (?:(?<year>\\d{4}),(?<doy>\\d{3}),|(?<date>\\d{4}-\\d\\d-\\d\\d)T)(?<time>\\d\\d:\\d\\d:\\d\\d)\\.(?<us>\\d{6})"));
    QList<ReferenceRecord> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    bool text = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const QRegularExpressionMatch match = header.match(QString::fromLatin1(line));
        if (match.hasMatch()) {
            ReferenceRecord record;
            record.sampleCount = match.captured(1).toLongLong();
            record.sampleRate = match.captured(2).toDouble();
            record.startTimeUs = referenceTime(match);
            records << record;
            text = false;
        } else if (records.isEmpty() || line.startsWith('#')) {
            continue;
        } else if (line.startsWith("ASCII Data:")) {
            text = true;
        } else if (text) {
            records.last().text += line;
        } else {
            for (const QByteArray& value : line.simplified().split(' ')) {
                if (!value.isEmpty())
                    records.last().values << value.toDouble();
            }
        }
    }
    return records;
}

HalvorenLogger logger()
{
    return LoggerFactory::instance().getLogger(QStringLiteral("VR7FrameManager"));
}

QByteArray sentence(const QByteArray& body)
{
    return Vr7Simulator::controlSentence(body);
}

const qint64 RecordTimeMs = 1401616800000; // 2014-06-01 10:00:00 UTC

QVector<qint32> ramp(int count, qint32 first)
{
    QVector<qint32> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = first + 7 * i - (i % 3) * 1000;
    return samples;
}

QByteArray dataRecord(const QByteArray& channel, qint64 startMs = RecordTimeMs, const QVector<qint32>& samples = ramp(100, -5000))
{
    MiniSeedRecordHeader header;
    header.network = "NX";
    header.station = "SX";
    header.location = "LX";
    header.channel = channel;
    header.sampleRate = 100.0;
    header.startTimeUs = startMs * 1000;
    return MiniSeedRecordPacker::packIntegers(header, samples);
}

QByteArray logRecord(const QByteArray& text, qint64 startMs = RecordTimeMs)
{
    MiniSeedRecordHeader header;
    header.network = "NX";
    header.station = "SX";
    header.location = "LX";
    header.channel = "LOG";
    header.startTimeUs = startMs * 1000;
    return MiniSeedRecordPacker::packText(header, text);
}

// The first `length` bytes of a reference file.
QByteArray referenceBytes(const QString& file, int length = MiniSeedRecordPacker::RecordLength)
{
    QFile input(TestSetup::testData(QStringLiteral("mseed-libmseed/") + file));
    return input.open(QIODevice::ReadOnly) ? input.read(length) : QByteArray();
}

// Writes a 16-bit header field in the record's own byte order (told by its year).
void setHeaderWord(QByteArray& record, int offset, quint16 value)
{
    const quint16 bigEndianYear = quint16((quint8(record.at(20)) << 8) | quint8(record.at(21)));
    const bool bigEndian = bigEndianYear >= 1900 && bigEndianYear <= 2100;
    record[offset + (bigEndian ? 0 : 1)] = static_cast<char>(value >> 8);
    record[offset + (bigEndian ? 1 : 0)] = static_cast<char>(value & 0xFF);
}

const int SampleCountOffset = 30;
const int DataOffsetOffset = 44;

// Overwrites the header's station (5), location (2), channel (3) and network (2) fields.
QByteArray withCodes(QByteArray record, const QByteArray& codes)
{
    record.replace(8, codes.size(), codes);
    MiniSeedRecordPacker::setCheckByte(record);
    return record;
}

// Three letters or digits numbering `index` in base 36.
QByteArray base36Code(int index, int length)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QByteArray code(length, '0');
    for (int i = length - 1; i >= 0; --i, index /= 36)
        code[i] = digits[index % 36];
    return code;
}

// The frame manager of a data source that met a VR7 with the given pressure channel and
// input: its node tree holds the pressure, environment and one foreign channel, all
// acquired under identifiers 1 to 4, and the station's health states are listened to
// under 9.
class Fixture
{
public:
    explicit Fixture(const QByteArray& pressureChannel = "BDF", const QByteArray& adcGain = "4",
                     const QByteArray& adcInput = "0")
        : configuration(new VR7InternalConfiguration)
    {
        frameManager.setLogger(logger());
        frameManager.initialize(configuration, &state, &schedule);
        frameManager.decodeNMEAFrame(
            sentence("PVR7CONF,1,100," + adcGain + ",1,9600,NX,LX,SX," + adcInput + "," + pressureChannel + ",0"), -1);
        frameManager.decodeNMEAFrame(sentence("PVR7ADCENV,1,0,1,0,1,0,0.5,-12.25,LKO,LDO"), -1);
        frameManager.nodes().addNewChannel("NX", "SX_LX", "HHZ");
        AcquisitionNodes acquired;
        NodeIdentifier id = 1;
        for (const QString& channel : {QString::fromLatin1(pressureChannel), QStringLiteral("LDO"),
                                       QStringLiteral("LKO"), QStringLiteral("HHZ")})
            acquired.insert(id++, frameManager.nodes().getChannelNodeByName("NX", "SX_LX", channel));
        frameManager.nodes().setAcquiredNodesMap(acquired);
        frameManager.nodes().setHealthStateNodesMap({{9, frameManager.nodes().getStationNodeByName("NX", "SX_LX")}});
    }

    DataPacket decode(const QByteArray& record)
    {
        DataPacket packet;
        packet.nodeId = UnknownNodeIdentifier;
        frameManager.processMSeedData(record, packet, false, QStringList(), nullptr);
        return packet;
    }

    QSharedPointer<VR7InternalConfiguration> configuration;
    VR7InternalState state;
    VR7PeriodicCalibrationParameters schedule;
    VR7FrameManager frameManager;
};

} // namespace

class TestVR7RecordDecoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void referenceRecordsDecodeExactly_data();
    void referenceRecordsDecodeExactly();
    void acquiredRecordBecomesAPacket();
    void unitAndSensitivity_data();
    void unitAndSensitivity();
    void rawCountsFallbackIsWarnedOncePerAcquisition();
    void laterAnswersChangeTheNextPackets();
    void workingConfigurationWithTheHostSensitivities();
    void acquisitionStartTimeFilter_data();
    void acquisitionStartTimeFilter();
    void damagedRecordsAreDropped_data();
    void damagedRecordsAreDropped();
    void steimIntegrityCheck_data();
    void steimIntegrityCheck();
    void samplesOutsideTheRecordAreNeverDecoded_data();
    void samplesOutsideTheRecordAreNeverDecoded();
    void recordCutShortIsDroppedWithOneWarning();
    void unknownChannelJoinsTheTree();
    void onlySeedCodesNameANewChannel_data();
    void onlySeedCodesNameANewChannel();
    void novelSourcesCostTheSameFromFirstToLast_data();
    void novelSourcesCostTheSameFromFirstToLast();
    void logRecordsBecomeHealthStatesOrAnswers();
    void downloadWritesTheChosenChannels();
    void streamPacketCarriesItsRecordTime();
};

void TestVR7RecordDecoding::referenceRecordsDecodeExactly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reference");
    const QList<QPair<const char*, const char*>> files = {
        {"Int32-512byte.mseed", "read-Int32-512byte-encoded.ref"},
        {"Int32-4096byte.mseed", "read-Int32-4096byte-encoded.ref"},
        {"Int16-encoded.mseed", "read-Int16-encoded.ref"},
        {"Float32-encoded.mseed", "read-Float32-encoded.ref"},
        {"Float64-encoded.mseed", "read-Float64-encoded.ref"},
        {"Steim1-AllDifferences-BE.mseed", "read-Steim1-bigendian.ref"},
        {"Steim1-AllDifferences-LE.mseed", "read-Steim1-littleendian.ref"},
        {"Steim2-AllDifferences-BE.mseed", "read-Steim2-bigendian.ref"},
        {"Steim2-AllDifferences-LE.mseed", "read-Steim2-littleendian.ref"},
        {"Int32-oneseries-mixedlengths-mixedorder.mseed", "read-Int32-oneseries-mixedlengths-mixedorder.ref"},
        {"text-encoded.mseed", "read-text-encoded.ref"},
    };
    for (const auto& file : files)
        QTest::newRow(file.first) << QString::fromLatin1(file.first) << QString::fromLatin1(file.second);
}

void TestVR7RecordDecoding::referenceRecordsDecodeExactly()
{
    QFETCH(QString, file);
    QFETCH(QString, reference);
    const QList<ReferenceRecord> expected = readReference(TestSetup::testData(QStringLiteral("mseed-libmseed/") + reference));
    QVERIFY(!expected.isEmpty());
    QFile input(TestSetup::testData(QStringLiteral("mseed-libmseed/") + file));
    QVERIFY(input.open(QIODevice::ReadOnly));
    const QByteArray bytes = input.readAll();

    VR7MiniSeedRecord record;
    int offset = 0;
    for (const ReferenceRecord& reference : expected) {
        QCOMPARE(record.parse(bytes.constData() + offset, bytes.size() - offset, 0), 0);
        offset += record.recordLength();
        QCOMPARE(record.decodedSampleCount(), reference.sampleCount);
        QCOMPARE(record.headerSampleCount(), reference.sampleCount);
        // The reference prints the rate with eight significant digits.
        QVERIFY(qAbs(record.sampleRate() - reference.sampleRate) <= 1e-7 * reference.sampleRate);
        QCOMPARE(record.startTimeUs(), reference.startTimeUs);
        if (record.sampleType() == 'a') {
            // The reference prints the text with a line end of its own.
            QCOMPARE(record.text() + '\n', reference.text);
            continue;
        }
        const QVector<double> values = record.values();
        QCOMPARE(values.size(), reference.values.size());
        for (int i = 0; i < values.size(); ++i) {
            if (record.sampleType() == 'i')
                QCOMPARE(values.at(i), reference.values.at(i));
            else
                QVERIFY2(qFuzzyCompare(values.at(i), reference.values.at(i)), qPrintable(QString::number(i)));
        }
    }
    QCOMPARE(offset, bytes.size());
}

void TestVR7RecordDecoding::acquiredRecordBecomesAPacket()
{
    Fixture fixture;
    const QVector<qint32> samples = ramp(100, -5000);
    const DataPacket packet = fixture.decode(dataRecord("BDF", RecordTimeMs + 250, samples));
    QCOMPARE(packet.nodeId, NodeIdentifier(1));
    QCOMPARE(packet.frequency, 100.0);
    QCOMPARE(packet.timestamp, double(RecordTimeMs + 250));
    QCOMPARE(packet.values.size(), samples.size());
    for (int i = 0; i < samples.size(); ++i)
        QCOMPARE(packet.values.at(i), double(samples.at(i)));
}

void TestVR7RecordDecoding::unitAndSensitivity_data()
{
    QTest::addColumn<QByteArray>("pressureChannel");
    QTest::addColumn<QByteArray>("adcGain");
    QTest::addColumn<QByteArray>("adcInput");
    QTest::addColumn<double>("nominalGain");
    QTest::addColumn<QByteArray>("statusGain");
    QTest::addColumn<QByteArray>("channel");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("sensitivity");
    QTest::addColumn<bool>("warned");

    // 2.356 / (1 × 2.0 × 4) × 0.001
    QTest::newRow("pressure derivative") << QByteArray("BDF") << QByteArray("4") << QByteArray("0") << 2.356
                                         << QByteArray() << QByteArray("BDF") << "Pa/s" << 0.0002945 << false;
    // 2.356 / (2 × 20.0 × 4) × 0.001
    QTest::newRow("pressure, status gain 2") << QByteArray("BDF") << QByteArray("4") << QByteArray("1") << 2.356
                                             << QByteArray("2") << QByteArray("BDF") << "Pa" << 0.000014725 << false;
    QTest::newRow("renamed pressure channel") << QByteArray("BDX") << QByteArray("4") << QByteArray("0") << 2.356
                                              << QByteArray() << QByteArray("BDX") << "Pa/s" << 0.0002945 << false;
    QTest::newRow("atmospheric pressure") << QByteArray("BDF") << QByteArray("4") << QByteArray("0") << 2.356
                                          << QByteArray() << QByteArray("LDO") << "hPa" << 0.01 << false;
    QTest::newRow("temperature") << QByteArray("BDF") << QByteArray("4") << QByteArray("0") << 2.356 << QByteArray()
                                 << QByteArray("LKO") << "°C" << 0.01 << false;
    QTest::newRow("channel the device never described")
        << QByteArray("BDF") << QByteArray("4") << QByteArray("0") << 2.356 << QByteArray() << QByteArray("HHZ")
        << "lsb" << 1.0 << false;
    QTest::newRow("nominal gain 0") << QByteArray("BDF") << QByteArray("4") << QByteArray("0") << 0.0 << QByteArray()
                                    << QByteArray("BDF") << "lsb" << 1.0 << true;
    QTest::newRow("status gain 0") << QByteArray("BDF") << QByteArray("4") << QByteArray("0") << 2.356
                                   << QByteArray("0") << QByteArray("BDF") << "lsb" << 1.0 << true;
    QTest::newRow("ADC gain no number") << QByteArray("BDF") << QByteArray("x4") << QByteArray("0") << 2.356
                                        << QByteArray() << QByteArray("BDF") << "lsb" << 1.0 << true;
}

void TestVR7RecordDecoding::unitAndSensitivity()
{
    QFETCH(QByteArray, pressureChannel);
    QFETCH(QByteArray, adcGain);
    QFETCH(QByteArray, adcInput);
    QFETCH(double, nominalGain);
    QFETCH(QByteArray, statusGain);
    QFETCH(QByteArray, channel);
    QFETCH(QString, unit);
    QFETCH(double, sensitivity);
    QFETCH(bool, warned);

    Fixture fixture(pressureChannel, adcGain, adcInput);
    fixture.configuration->setNumerisorGainNominal(nominalGain);
    if (!statusGain.isEmpty())
        fixture.frameManager.decodeNMEAFrame(sentence("PVR7STAT,12345,2.14,3600," + statusGain + ",C,H,G,2150,101325,3125"), -1);
    LogCapture capture;
    const DataPacket packet = fixture.decode(dataRecord(channel));
    QVERIFY(packet.nodeId != UnknownNodeIdentifier);
    QCOMPARE(packet.unit, unit);
    QVERIFY2(qAbs(packet.sensibility - sensitivity) <= 1e-12 * sensitivity, qPrintable(QString::number(packet.sensibility, 'g', 17)));
    QCOMPARE(capture.contains(LogLevels::Warn, QStringLiteral("valeurs brutes en lsb")), warned);
}

void TestVR7RecordDecoding::rawCountsFallbackIsWarnedOncePerAcquisition()
{
    Fixture fixture;
    fixture.configuration->setNumerisorGainNominal(0.0);
    LogCapture capture;
    fixture.decode(dataRecord("BDF"));
    fixture.decode(dataRecord("BDF", RecordTimeMs + 1000));
    QCOMPARE(capture.count(LogLevels::Warn, QStringLiteral("valeurs brutes en lsb")), 1);
    fixture.frameManager.setAcquisitionStartTime(0);
    fixture.decode(dataRecord("BDF", RecordTimeMs + 2000));
    QCOMPARE(capture.count(LogLevels::Warn, QStringLiteral("valeurs brutes en lsb")), 2);
}

void TestVR7RecordDecoding::laterAnswersChangeTheNextPackets()
{
    Fixture fixture;
    QCOMPARE(fixture.decode(dataRecord("BDF")).sensibility, 0.0002945);
    // A status answer with another gain, then a new pressure input.
    fixture.frameManager.decodeNMEAFrame(sentence("PVR7STAT,12345,2.14,3600,2,C,H,G,2150,101325,3125"), -1);
    QCOMPARE(fixture.decode(dataRecord("BDF")).sensibility, 0.0002945 / 2);
    fixture.configuration->setADCEntry(QStringLiteral("1"));
    const DataPacket pressure = fixture.decode(dataRecord("BDF"));
    QCOMPARE(pressure.unit, QStringLiteral("Pa"));
    QCOMPARE(pressure.sensibility, 2.356 / (2 * 20.0 * 4) * 0.001);
    // A channel no longer acquired gives no packet.
    fixture.frameManager.nodes().setAcquiredNodesMap({{1, fixture.frameManager.nodes().getChannelNodeByName("NX", "SX_LX", "LDO")}});
    QCOMPARE(fixture.decode(dataRecord("BDF")).nodeId, UnknownNodeIdentifier);
    QCOMPARE(fixture.decode(dataRecord("LDO")).nodeId, NodeIdentifier(1));
}

// The records are taken with the channel, input, gain and rate the device works with, and
// scaled by the host's own sensitivities, kept with the configuration as set.
void TestVR7RecordDecoding::workingConfigurationWithTheHostSensitivities()
{
    // Set since, awaiting the restart: the pressure channel renamed, its input and gain.
    Fixture fixture("HDF", "8", "1");
    fixture.configuration->setNumerisorGainNominal(4.712);
    fixture.configuration->setDerivPressure(4.0);
    QSharedPointer<VR7InternalConfiguration> working(new VR7InternalConfiguration);
    working->beginUpdate();
    working->setSampleRate(QStringLiteral("50"));
    working->setADCGain(QStringLiteral("4"));
    working->setADCEntry(QStringLiteral("0"));
    working->setBDFChannel(QStringLiteral("BDF"));
    working->endUpdate();
    QCOMPARE(fixture.frameManager.getFe(), 100);
    fixture.frameManager.setWorkingConfiguration(working);
    QCOMPARE(fixture.frameManager.getFe(), 50);
    fixture.frameManager.nodes().addNewChannel("NX", "SX_LX", "BDF");
    fixture.frameManager.nodes().setAcquiredNodesMap({{1, fixture.frameManager.nodes().getChannelNodeByName("NX", "SX_LX", "BDF")},
                                              {2, fixture.frameManager.nodes().getChannelNodeByName("NX", "SX_LX", "HDF")}});

    // 4.712 / (1 × 4.0 × 4) × 0.001
    DataPacket packet = fixture.decode(dataRecord("BDF"));
    QCOMPARE(packet.unit, QStringLiteral("Pa/s"));
    QCOMPARE(packet.sensibility, 0.0002945);
    // A name the device does not stream under is no pressure channel yet.
    QCOMPARE(fixture.decode(dataRecord("HDF")).unit, QStringLiteral("lsb"));
    // The working configuration changes (a new connection's): the next records follow it.
    working->setADCGain(QStringLiteral("2"));
    packet = fixture.decode(dataRecord("BDF"));
    QCOMPARE(packet.sensibility, 0.000589);
}

void TestVR7RecordDecoding::acquisitionStartTimeFilter_data()
{
    QTest::addColumn<qint64>("startTime");
    QTest::addColumn<bool>("delivered");
    // The records hold 100 samples at 100 Hz: their last sample comes 990 ms after the first.
    QTest::newRow("no start time") << qint64(0) << true;
    QTest::newRow("record at the start") << RecordTimeMs << true;
    QTest::newRow("record straddling the start") << RecordTimeMs + 1 << true;
    QTest::newRow("last sample at the start") << RecordTimeMs + 990 << true;
    QTest::newRow("last sample 1 ms before the start") << RecordTimeMs + 991 << false;
}

void TestVR7RecordDecoding::acquisitionStartTimeFilter()
{
    QFETCH(qint64, startTime);
    QFETCH(bool, delivered);
    Fixture fixture;
    fixture.frameManager.setAcquisitionStartTime(startTime);
    QCOMPARE(fixture.decode(dataRecord("BDF")).nodeId != UnknownNodeIdentifier, delivered);
}

void TestVR7RecordDecoding::damagedRecordsAreDropped_data()
{
    QTest::addColumn<int>("announcedSamples");
    QTest::addColumn<int>("overwrittenAt"); // -1: nothing written over
    QTest::addColumn<QByteArray>("overwrite");
    QTest::addColumn<bool>("breakCheckByte");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("written"); // in a download
    // Each fault is told by its own name: the check byte, the Steim decoding, the Steim
    // integrity check.
    const QString damaged = QStringLiteral("Somme de contrôle de la trame SEEDLink non valide !");
    const QString undecodable = QStringLiteral("Échec du décodage Steim de la trame SEEDLink !");
    const QString damagedSamples = QStringLiteral("Contrôle d'intégrité Steim de la trame SEEDLink non valide !");
    const int data = MiniSeedRecordPacker::DataOffset;
    // Steim frames that hold fewer samples than announced cannot be decoded.
    QTest::newRow("header announces one sample more") << 101 << -1 << QByteArray() << false << undecodable << false;
    QTest::newRow("header announces more samples than the record holds")
        << 800 << -1 << QByteArray() << false << "Problème de décodage du paquet MSRecord" << false;
    QTest::newRow("no sample") << 0 << -1 << QByteArray() << false << "Aucune donnée d'échantillon dans ce paquet" << true;
    QTest::newRow("wrong check byte") << 100 << -1 << QByteArray() << true << damaged << false;
    // The check byte computed over the damage: the samples' own integrity check tells.
    QTest::newRow("differences written over, check byte right")
        << 100 << data + 100 << QByteArray("END") << false << undecodable << false;
    QTest::newRow("first sample written over, check byte right")
        << 100 << data + 4 << QByteArray("\x7F\x01", 2) << false << damagedSamples << false;
    QTest::newRow("reverse-integration constant written over, check byte right")
        << 100 << data + 8 << QByteArray("\x7F\x01", 2) << false << damagedSamples << false;
}

void TestVR7RecordDecoding::damagedRecordsAreDropped()
{
    QFETCH(int, announcedSamples);
    QFETCH(int, overwrittenAt);
    QFETCH(QByteArray, overwrite);
    QFETCH(bool, breakCheckByte);
    QFETCH(QString, warning);
    QFETCH(bool, written);
    Fixture fixture;
    QByteArray record = dataRecord("BDF");
    record[30] = static_cast<char>(announcedSamples >> 8); // big-endian header sample count
    record[31] = static_cast<char>(announcedSamples & 0xFF);
    if (overwrittenAt >= 0)
        record.replace(overwrittenAt, overwrite.size(), overwrite);
    MiniSeedRecordPacker::setCheckByte(record);
    if (breakCheckByte)
        record[MiniSeedRecordPacker::CheckByteOffset] = static_cast<char>(record.at(MiniSeedRecordPacker::CheckByteOffset) ^ 0x5A);
    LogCapture capture;
    const DataPacket packet = fixture.decode(record);
    QCOMPARE(packet.nodeId, UnknownNodeIdentifier);
    QVERIFY(packet.values.isEmpty());
    QVERIFY2(capture.contains(LogLevels::Warn, warning), qPrintable(warning));
    QCOMPARE(capture.count(LogLevels::Warn, QString()), 1);

    // A download keeps only what passed its checks.
    QBuffer output;
    QVERIFY(output.open(QIODevice::WriteOnly));
    DataPacket downloaded;
    downloaded.nodeId = UnknownNodeIdentifier;
    fixture.frameManager.processMSeedData(record, downloaded, true, {"BDF"}, &output);
    QCOMPARE(output.data().size(), written ? record.size() : 0);
}

void TestVR7RecordDecoding::steimIntegrityCheck_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("flippedWord"); // of the first data frame, -1 for none
    QTest::addColumn<bool>("passes");
    for (const char* file : {"Steim1-AllDifferences-BE.mseed", "Steim1-AllDifferences-LE.mseed",
                             "Steim2-AllDifferences-BE.mseed", "Steim2-AllDifferences-LE.mseed"}) {
        QTest::addRow("%s, intact", file) << QString::fromLatin1(file) << -1 << true;
        QTest::addRow("%s, first sample changed", file) << QString::fromLatin1(file) << 1 << false;
        QTest::addRow("%s, reverse-integration constant changed", file) << QString::fromLatin1(file) << 2 << false;
    }
    // Other encodings carry no such constant.
    QTest::newRow("integers, intact") << QStringLiteral("Int32-512byte.mseed") << -1 << true;
    QTest::newRow("integers, third sample changed") << QStringLiteral("Int32-512byte.mseed") << 2 << true;
}

void TestVR7RecordDecoding::steimIntegrityCheck()
{
    QFETCH(QString, file);
    QFETCH(int, flippedWord);
    QFETCH(bool, passes);
    QFile input(TestSetup::testData(QStringLiteral("mseed-libmseed/") + file));
    QVERIFY(input.open(QIODevice::ReadOnly));
    QByteArray bytes = input.readAll();
    VR7MiniSeedRecord record;
    QCOMPARE(record.parse(bytes.constData(), bytes.size(), 0), 0);
    const QVector<double> intact = record.values();
    if (flippedWord >= 0) {
        // The lowest bit of the word, whatever the record's byte order.
        const quint16 bigEndianYear = quint16((quint8(bytes.at(20)) << 8) | quint8(bytes.at(21)));
        const bool bigEndian = bigEndianYear >= 1900 && bigEndianYear <= 2100;
        const int dataOffset = bigEndian ? (quint8(bytes.at(44)) << 8) | quint8(bytes.at(45))
                                         : (quint8(bytes.at(45)) << 8) | quint8(bytes.at(44));
        const int lowestByte = dataOffset + 4 * flippedWord + (bigEndian ? 3 : 0);
        bytes[lowestByte] = static_cast<char>(bytes.at(lowestByte) ^ 1);
    }
    QCOMPARE(record.parse(bytes.constData(), bytes.size(), 0), 0);
    QCOMPARE(record.passesIntegrityCheck(), passes);
    QCOMPARE(record.decodedSampleCount(), record.headerSampleCount());
    if (flippedWord < 0)
        QCOMPARE(record.values(), intact);
}

void TestVR7RecordDecoding::samplesOutsideTheRecordAreNeverDecoded_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("dataOffset"); // -1 keeps the header's
    QTest::addColumn<int>("sampleCount");
    QTest::addColumn<int>("result");

    // The first 512 bytes of 4096-byte records: their headers announce far more samples.
    for (const char* file : {"text-encoded.mseed", "Int16-encoded.mseed", "Int32-4096byte.mseed", "Float32-encoded.mseed",
                             "Float64-encoded.mseed", "Steim1-AllDifferences-BE.mseed", "Steim1-AllDifferences-LE.mseed",
                             "Steim2-AllDifferences-BE.mseed", "Steim2-AllDifferences-LE.mseed"})
        QTest::newRow(file) << QString::fromLatin1(file) << -1 << -1 << int(MS_WRONGLENGTH);
    // A 512-byte record of 112 integers from byte 64 on.
    const QString integers = QStringLiteral("Int32-512byte.mseed");
    QTest::newRow("text through a large data offset") << QStringLiteral("text-encoded.mseed") << 500 << 100 << int(MS_WRONGLENGTH);
    QTest::newRow("integers from byte 500") << integers << 500 << -1 << int(MS_WRONGLENGTH);
    QTest::newRow("data offset past the end") << integers << 60000 << -1 << int(MS_WRONGLENGTH);
    QTest::newRow("data offset inside the fixed header") << integers << 40 << -1 << int(MS_WRONGLENGTH);
    QTest::newRow("one integer more than fits") << integers << -1 << 113 << int(MS_WRONGLENGTH);
    QTest::newRow("integers filling the record") << integers << -1 << 112 << 0;
}

void TestVR7RecordDecoding::samplesOutsideTheRecordAreNeverDecoded()
{
    QFETCH(QString, file);
    QFETCH(int, dataOffset);
    QFETCH(int, sampleCount);
    QFETCH(int, result);
    QByteArray bytes = referenceBytes(file);
    QCOMPARE(bytes.size(), MiniSeedRecordPacker::RecordLength);
    if (dataOffset >= 0)
        setHeaderWord(bytes, DataOffsetOffset, quint16(dataOffset));
    if (sampleCount >= 0)
        setHeaderWord(bytes, SampleCountOffset, quint16(sampleCount));
    // Exactly the record's bytes, so that reading past them is caught.
    QScopedArrayPointer<char> packet(new char[bytes.size()]);
    memcpy(packet.data(), bytes.constData(), bytes.size());

    VR7MiniSeedRecord record;
    QCOMPARE(record.parse(packet.data(), bytes.size(), bytes.size()), result);
    QCOMPARE(record.decodedSampleCount(), result == 0 ? record.headerSampleCount() : 0);
}

void TestVR7RecordDecoding::recordCutShortIsDroppedWithOneWarning()
{
    Fixture fixture;
    QByteArray record = referenceBytes(QStringLiteral("text-encoded.mseed"));
    MiniSeedRecordPacker::setCheckByte(record);
    QSignalSpy frames(&fixture.frameManager, &VR7FrameManager::frameReceived);
    QSignalSpy healthStates(&fixture.frameManager, &VR7FrameManager::newHealthStateAvailable);
    LogCapture capture;
    QCOMPARE(fixture.decode(record).nodeId, UnknownNodeIdentifier);
    QCOMPARE(capture.count(LogLevels::Warn, QString()), 1);
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Problème de décodage du paquet MSRecord : taille des données non valide (-3)")));
    QVERIFY(frames.isEmpty());
    QVERIFY(healthStates.isEmpty());
}

void TestVR7RecordDecoding::unknownChannelJoinsTheTree()
{
    Fixture fixture;
    QSignalSpy nodesChanged(&fixture.frameManager.nodes(), &VR7DeviceNodeTree::deviceNodesListChanged);
    QCOMPARE(fixture.decode(dataRecord("BHN")).nodeId, UnknownNodeIdentifier);
    QVERIFY(fixture.frameManager.nodes().getChannelNodeByName("NX", "SX_LX", "BHN"));
    QCOMPARE(nodesChanged.count(), 1);
    fixture.decode(dataRecord("BHN", RecordTimeMs + 1000));
    QCOMPARE(nodesChanged.count(), 1);
}

void TestVR7RecordDecoding::onlySeedCodesNameANewChannel_data()
{
    // Station (5), location (2), channel (3) and network (2) as the header holds them.
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("stationLoc");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<bool>("added");

    QTest::newRow("known station") << QByteArray("SX   LXBHNNX") << "NX" << "SX_LX" << "BHN" << true;
    QTest::newRow("blank location") << QByteArray("SX2    BHNNX") << "NX" << "SX2_" << "BHN" << true;
    QTest::newRow("one-letter network") << QByteArray("SX   LXBHNN ") << "N" << "SX_LX" << "BHN" << true;
    QTest::newRow("lower-case channel") << QByteArray("SX   LXbhnNX") << "NX" << "SX_LX" << "bhn" << false;
    QTest::newRow("control character") << QByteArray("SX   LXBNNX", 12) << "NX" << "SX_LX" << "BN" << false;
    QTest::newRow("punctuation") << QByteArray("S#   LXBHNNX") << "NX" << "S#_LX" << "BHN" << false;
    QTest::newRow("space inside a code") << QByteArray("S X  LXBHNNX") << "NX" << "SX_LX" << "BHN" << false;
    QTest::newRow("space before a code") << QByteArray(" SX  LXBHNNX") << "NX" << "SX_LX" << "BHN" << false;
    QTest::newRow("blank channel") << QByteArray("SX   LX   NX") << "NX" << "SX_LX" << "" << false;
    QTest::newRow("blank station") << QByteArray("     LXBHNNX") << "NX" << "_LX" << "BHN" << false;
    QTest::newRow("blank network") << QByteArray("SX   LXBHN  ") << "" << "SX_LX" << "BHN" << false;
    QTest::newRow("byte 0x80 and above") << QByteArray("SX   LXBHÉNX") << "NX" << "SX_LX" << QString::fromLatin1("BHÉ") << false;
}

void TestVR7RecordDecoding::onlySeedCodesNameANewChannel()
{
    QFETCH(QByteArray, codes);
    QFETCH(QString, network);
    QFETCH(QString, stationLoc);
    QFETCH(QString, channel);
    QFETCH(bool, added);
    Fixture fixture;
    QSignalSpy nodesChanged(&fixture.frameManager.nodes(), &VR7DeviceNodeTree::deviceNodesListChanged);
    QCOMPARE(fixture.decode(withCodes(dataRecord("BHN"), codes)).nodeId, UnknownNodeIdentifier);
    QCOMPARE(nodesChanged.count(), added ? 1 : 0);
    QCOMPARE(!fixture.frameManager.nodes().getChannelNodeByName(network, stationLoc, channel).isNull(), added);
}

void TestVR7RecordDecoding::novelSourcesCostTheSameFromFirstToLast_data()
{
    QTest::addColumn<bool>("seedCodes");
    QTest::newRow("new stations") << true;
    QTest::newRow("damaged codes") << false;
}

void TestVR7RecordDecoding::novelSourcesCostTheSameFromFirstToLast()
{
    QFETCH(bool, seedCodes);
    const int chunks = 16;
    const int chunkSize = 1000;
    Fixture fixture;
    QVector<QByteArray> records;
    records.reserve(chunks * chunkSize);
    const QByteArray record = dataRecord("BHN");
    for (int i = 0; i < chunks * chunkSize; ++i) {
        // Each record names a station of its own; a lower-case channel code is no SEED code.
        records << withCodes(record, "S" + base36Code(i, 3) + (seedCodes ? " LXBHNNX" : " LXbhnNX"));
    }
    QSignalSpy nodesChanged(&fixture.frameManager.nodes(), &VR7DeviceNodeTree::deviceNodesListChanged);
    // The fastest chunk of the first quarter against the fastest of the last: a cost that
    // grows with the sources already seen shows as a ratio far above 1. Timed in this
    // thread's CPU time, so that other work on a loaded machine does not count.
    const auto threadCpuNanoseconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    };
    qint64 firstQuarter = std::numeric_limits<qint64>::max();
    qint64 lastQuarter = std::numeric_limits<qint64>::max();
    for (int chunk = 0; chunk < chunks; ++chunk) {
        const qint64 chunkStart = threadCpuNanoseconds();
        for (int i = chunk * chunkSize; i < (chunk + 1) * chunkSize; ++i)
            fixture.decode(records.at(i));
        const qint64 elapsed = threadCpuNanoseconds() - chunkStart;
        if (chunk < chunks / 4)
            firstQuarter = qMin(firstQuarter, elapsed);
        else if (chunk >= chunks - chunks / 4)
            lastQuarter = qMin(lastQuarter, elapsed);
    }
    QCOMPARE(nodesChanged.count(), seedCodes ? chunks * chunkSize : 0);
    if (seedCodes)
        QVERIFY(fixture.frameManager.nodes().getChannelNodeByName("NX", "S" + base36Code(chunks * chunkSize - 1, 3) + "_LX", "BHN"));
    QVERIFY2(lastQuarter < 3 * firstQuarter,
             qPrintable(QStringLiteral("first %1 ms, last %2 ms per %3 records")
                            .arg(firstQuarter / 1e6).arg(lastQuarter / 1e6).arg(chunkSize)));
}

void TestVR7RecordDecoding::logRecordsBecomeHealthStatesOrAnswers()
{
    Fixture fixture;
    // Log records are not subject to the acquisition's start time.
    fixture.frameManager.setAcquisitionStartTime(RecordTimeMs + 60000);
    QSignalSpy healthStates(&fixture.frameManager, &VR7FrameManager::newHealthStateAvailable);
    QSignalSpy frames(&fixture.frameManager, &VR7FrameManager::frameReceived);

    const QByteArray status = "STAT,12000,2.15,60,1,C,H,G,2150,101325,3125";
    fixture.decode(logRecord("#VR7#LOGPERIODIC\n" + status + "*" + Vr7Simulator::checksumText("PVR7" + status) + "\n"));
    QCOMPARE(healthStates.count(), 1);
    const HealthStatePacket packet = healthStates.first().first().value<HealthStatePacket>();
    QCOMPARE(packet.nodeId, NodeIdentifier(9));
    QCOMPARE(packet.timeStamp, double(RecordTimeMs));
    QCOMPARE(fixture.frameManager.getFirmwareVersion(), QStringLiteral("2.15"));

    // One answer sentence travels alone, stamped with its record's time.
    frames.clear();
    fixture.decode(logRecord(sentence("PVR7OK"), RecordTimeMs + 5));
    QCOMPARE(healthStates.count(), 1);
    QCOMPARE(frames.first().first().value<VR7Frame>().type, OK_FRAME);
    QCOMPARE(frames.first().first().value<VR7Frame>().timestamp, RecordTimeMs + 5);

    // A station nobody listens to still gets its packet, without a node.
    fixture.frameManager.nodes().setHealthStateNodesMap(AcquisitionNodes());
    fixture.decode(logRecord("#VR7#LOGPERIODIC\n" + status + "*" + Vr7Simulator::checksumText("PVR7" + status) + "\n"));
    QCOMPARE(healthStates.count(), 2);
    QCOMPARE(healthStates.last().first().value<HealthStatePacket>().nodeId, UnknownNodeIdentifier);
}

void TestVR7RecordDecoding::downloadWritesTheChosenChannels()
{
    Fixture fixture;
    fixture.frameManager.nodes().setAcquiredNodesMap(AcquisitionNodes());
    QBuffer output;
    QVERIFY(output.open(QIODevice::WriteOnly));
    const QByteArray pressure = dataRecord("BDF");
    const QByteArray temperature = dataRecord("LKO");
    const QByteArray log = logRecord("#VR7#LOGPERIODIC\n\n");
    QSignalSpy healthStates(&fixture.frameManager, &VR7FrameManager::newHealthStateAvailable);
    for (const QByteArray& record : {pressure, temperature, log}) {
        DataPacket packet;
        packet.nodeId = UnknownNodeIdentifier;
        fixture.frameManager.processMSeedData(record, packet, true, {"BDF", "LOG"}, &output);
        QCOMPARE(packet.nodeId, UnknownNodeIdentifier);
    }
    // Unchanged, even though no node is acquired; the log record still gives health states.
    QCOMPARE(output.data(), pressure + log);
    QCOMPARE(healthStates.count(), 1);
}

void TestVR7RecordDecoding::streamPacketCarriesItsRecordTime()
{
    Fixture fixture;
    QSignalSpy frames(&fixture.frameManager, &VR7FrameManager::frameReceived);
    fixture.frameManager.push("SL00002A" + dataRecord("HHZ", RecordTimeMs + 42) + "SL00002B" + dataRecord("BDF"));
    DataPacket packet;
    packet.nodeId = UnknownNodeIdentifier;
    QCOMPARE(fixture.frameManager.processSeedLinkPacket(true, packet, false, QStringList(), nullptr), SEEDLINK_FRAME);
    QCOMPARE(packet.nodeId, NodeIdentifier(4));
    QCOMPARE(frames.last().first().value<VR7Frame>().timestamp, RecordTimeMs + 42);
    // Not acquiring: the record is taken but not decoded.
    DataPacket ignored;
    ignored.nodeId = UnknownNodeIdentifier;
    QCOMPARE(fixture.frameManager.processSeedLinkPacket(false, ignored, false, QStringList(), nullptr), SEEDLINK_FRAME);
    QCOMPARE(ignored.nodeId, UnknownNodeIdentifier);
    QVERIFY(fixture.frameManager.getBufferContent().isEmpty());
}

HALVOREN_TEST_MAIN(TestVR7RecordDecoding)
#include "tst_vr7recorddecoding.moc"
