#include "IndependentZelvoDecoder.h"
#include "LogCapture.h"
#include "RecordingFixtures.h"
#include "TestFileNode.h"
#include "TestSetup.h"

#include "DataManager.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "io/ImportDataController.h"
#include "io/ImportFileNode.h"
#include "io/ReaderFactory.h"
#include "io/mseed/ImportMSeedData.h"
#include "io/mseed/SaveMSeedData.h"
#include "io/mseed/WriterMSeed.h"
#include "io/zelvo/ImportZelvoData.h"
#include "io/zelvo/SaveZelvoData.h"
#include "signalfile/SignalFile.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "utils/qt/OperatorLocale.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <libmseed.h>

using namespace RecordingFixtures;
using namespace Halvoren::Core::Log;

namespace {
// One record of a reference file: its codes, rate, start and decoded samples.
struct RefRecord
{
    QString network, station, location, channel;
    double rate = 0.0;
    qint64 startMicroseconds = 0;
    QVector<double> samples;
    QByteArray text;
};

qint64 microseconds(const QDate& date, const QString& time)
{
    const QStringList hms = time.split(QLatin1Char(':'));
    const QStringList secParts = hms.value(2).split(QLatin1Char('.'));
    const qint64 seconds = QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() + hms.value(0).toInt() * 3600
                           + hms.value(1).toInt() * 60 + secParts.value(0).toInt();
    return seconds * 1000000 + secParts.value(1).leftJustified(6, QLatin1Char('0')).toLongLong();
}

// Reads both layouts of the reference files: the parser's one ("XFDSN:NET_STA_LOC_B_S_SS, ...")
// and the per-record one ("NET_STA_LOC_CHAN, N bytes, ...").
QList<RefRecord> readReference(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QList<RefRecord> records;
    const QRegularExpression sourceId(QStringLiteral("^XFDSN:([^_]*)_([^_]*)_([^_]*)_(.)_(.)_(.), [^,]+, [^,]+, "
                                                     "\\d+ samples, ([0-9.]+) Hz, (\\d+),(\\d+),([0-9:.]+)$"));
    const QRegularExpression perRecord(QStringLiteral("^([^_]*)_([^_]*)_([^_]*)_([^,]*), \\d+ bytes, \\d+ samples, "
                                                      "([0-9.]+) Hz, (\\d+-\\d+-\\d+)T([0-9:.]+)$"));
    bool inText = false;
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine();
        const QString line = QString::fromLatin1(raw).trimmed();
        QRegularExpressionMatch m = sourceId.match(line);
        if (m.hasMatch()) {
            RefRecord r{m.captured(1), m.captured(2), m.captured(3), m.captured(4) + m.captured(5) + m.captured(6),
                        m.captured(7).toDouble(), 0, {}, {}};
            r.startMicroseconds = microseconds(QDate(m.captured(8).toInt(), 1, 1).addDays(m.captured(9).toInt() - 1),
                                               m.captured(10));
            records.append(r);
            continue;
        }
        m = perRecord.match(line);
        if (m.hasMatch()) {
            RefRecord r{m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5).toDouble(), 0, {}, {}};
            r.startMicroseconds = microseconds(QDate::fromString(m.captured(6), Qt::ISODate), m.captured(7));
            records.append(r);
            continue;
        }
        if (line.startsWith(QLatin1Char('#')) || records.isEmpty())
            continue;
        if (line == QLatin1String("ASCII Data:")) {
            inText = true;
            continue;
        }
        if (inText) {
            records.last().text += raw;
            continue;
        }
        for (const QString& value : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            records.last().samples.append(value.toDouble());
    }
    return records;
}

// The packets of one node of a file, read in this thread.
QList<DataPacket> readNode(ImportData* reader, const QString& path, const QString& completeName)
{
    QList<DataPacket> packets;
    QObject::connect(reader, &ImportData::dataProduced, [&](const DataPacket& p) { packets.append(p); });
    QSignalSpy atEnd(reader, &ImportData::fileAtEnd);
    reader->setCompleteName(completeName);
    reader->setNodeIdentifier(42);
    reader->initialize(QFileInfo(path));
    reader->read();
    if (atEnd.count() != 1)
        packets.clear();
    return packets;
}

QStringList treeNames(const DataSourceNode& node, const QString& indent = QString())
{
    QStringList lines{indent + node->getName()};
    for (const DataSourceNode& child : node->getNodes())
        lines += treeNames(child, indent + QLatin1Char(' '));
    return lines;
}

QString mseedDir()
{
    return TestSetup::testData(QStringLiteral("mseed-libmseed"));
}

// Every sample of the packets in order; a packet's samples follow each other at its rate.
struct TimedSample
{
    double timeMs;
    double value;
};

QVector<TimedSample> samplesOf(const QList<DataPacket>& packets)
{
    QVector<TimedSample> samples;
    for (const DataPacket& p : packets) {
        for (int i = 0; i < p.values.size(); ++i)
            samples.append({p.timestamp + i * 1000.0 / p.frequency, p.values[i]});
    }
    return samples;
}

QVector<double> valuesOf(const QList<DataPacket>& packets)
{
    QVector<double> values;
    for (const DataPacket& p : packets)
        values += p.values;
    return values;
}

// ---- Files made with libmseed ----

struct Codes
{
    const char* network;
    const char* station;
    const char* location;
    const char* channel;
};

constexpr qint64 FixtureStart = 1394620200000000LL; // 2014-03-12T10:30:00 in microseconds

// Distinct integers with small differences, as a channel compresses.
QVector<qint32> rampSamples(int count, int offset)
{
    QVector<qint32> samples;
    for (int i = 0; i < count; ++i)
        samples.append(offset + 3 * i - (i % 7) * 11);
    return samples;
}

// The Steim-2 records of one channel's samples, packed by libmseed.
QList<QByteArray> packRecords(const Codes& codes, const QVector<qint32>& samples, qint64 startMicroseconds = FixtureStart,
                              double rate = 100.0, int recordLength = 512)
{
    QList<QByteArray> records;
    MSTrace* trace = mst_init(nullptr);
    qstrncpy(trace->network, codes.network, sizeof trace->network);
    qstrncpy(trace->station, codes.station, sizeof trace->station);
    qstrncpy(trace->location, codes.location, sizeof trace->location);
    qstrncpy(trace->channel, codes.channel, sizeof trace->channel);
    trace->starttime = startMicroseconds;
    trace->samprate = rate;
    trace->sampletype = 'i';
    trace->numsamples = trace->samplecnt = samples.size();
    trace->datasamples = std::malloc(sizeof(qint32) * size_t(samples.size())); // freed with the trace
    std::memcpy(trace->datasamples, samples.constData(), sizeof(qint32) * size_t(samples.size()));
    mst_pack(
        trace, [](char* record, int length, void* out) { static_cast<QList<QByteArray>*>(out)->append(QByteArray(record, length)); },
        &records, recordLength, DE_STEIM2, 1, nullptr, 1, 0, nullptr);
    mst_free(&trace);
    return records;
}

// A control header record of a SEED volume: a telemetry volume identifier (blockette 008).
QByteArray volumeHeaderRecord(int length = 512)
{
    QByteArray record("000001V 0080074 02.309STA1   HHZ2014,071,10:30:00.0000~2014,072,00:00:00.0000~~~XX");
    return record.leftJustified(length, ' ');
}

// A blank or noise record: a sequence number, then padding.
QByteArray noiseRecord(int length = 512)
{
    return QByteArray("000042").leftJustified(length, ' ');
}

// Takes one record of each channel in turn until all are used.
QByteArray interleave(const QList<QList<QByteArray> >& channels)
{
    QByteArray bytes;
    for (int r = 0;; ++r) {
        bool any = false;
        for (const QList<QByteArray>& records : channels) {
            if (r < records.size()) {
                bytes += records[r];
                any = true;
            }
        }
        if (!any)
            return bytes;
    }
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The samples a container holds, in time order.
QVector<double> containerValues(const PDataContainer& container)
{
    QVector<double> values;
    if (!container)
        return values;
    container->lockForRead();
    for (const ContinuousDataPacket* chain : container->packets()) {
        for (int i = 0; i < chain->count(); ++i)
            values.append(chain->value(i));
    }
    container->unlock();
    return values;
}

// Counts the reader threads a controller starts, its only children: each reads the file once.
// A child is announced before it is fully built, so it is counted without looking at its type.
class ReaderThreadCounter : public QObject
{
public:
    explicit ReaderThreadCounter(QObject* controller) { controller->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            ++count;
        return false;
    }
};
}

// Reads the files that start with "HELD" or "DONE": a held reader keeps reading until its
// thread is asked to stop, as one reading a long file; the other ends at once. Neither builds
// a tree. The points a reader reaches are told through semaphores, its life by a count.
class ScriptedReader : public ImportData
{
    Q_OBJECT
public:
    ScriptedReader() { ++living; }
    ~ScriptedReader() override { --living; }

    static bool fileMatch(const QString& path)
    {
        QFile file(path);
        const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
        return start == "HELD" || start == "DONE";
    }
    void initialize(const QFileInfo& fileInfo) override
    {
        QFile file(fileInfo.filePath());
        m_held = file.open(QIODevice::ReadOnly) && file.read(4) == "HELD";
    }
    void setCompleteName(QString) override {}
    void setNodeIdentifier(unsigned int) override {}
    DataSourceNode getNode() override { return {}; }
    QList<QSharedPointer<IDataSourceNode> > getAcquirableNodes() override { return {}; }
    void readInfo() override { read(); }
    void read() override
    {
        if (m_held) {
            reading.release();
            while (!QThread::currentThread()->isInterruptionRequested())
                QThread::yieldCurrentThread();
        }
        emit fileAtEnd();
        if (!m_held)
            ended.release();
    }

    static std::atomic<int> living;
    static QSemaphore reading;
    static QSemaphore ended;

private:
    bool m_held = false;
};

std::atomic<int> ScriptedReader::living{0};
QSemaphore ScriptedReader::reading;
QSemaphore ScriptedReader::ended;

namespace {
class ScriptedImportController : public ImportDataController
{
public:
    explicit ScriptedImportController(QObject* parent) : ImportDataController(parent)
    {
        readerFactory().registerReader<ScriptedReader>();
    }
};

// The program quitting while a file is imported: the controller goes with the application
// object's children, once no application is left to deliver an event. Started as a process of
// its own; its exit code is the count of readers left.
int quitWhileReading(int argc, char** argv, bool held)
{
    auto* app = new QCoreApplication(argc, argv);
    QTemporaryDir dir;
    auto* controller = new ScriptedImportController(app);
    controller->loadNodes(writeFile(dir, QStringLiteral("scripted"), held ? "HELD" : "DONE"));
    QSemaphore& reached = held ? ScriptedReader::reading : ScriptedReader::ended;
    if (!reached.tryAcquire(1, 30000)) {
        std::fprintf(stderr, "the reader never reached its point\n");
        return 100;
    }
    delete app;
    if (ScriptedReader::living != 0)
        std::fprintf(stderr, "%d reader(s) left after the application\n", ScriptedReader::living.load());
    return ScriptedReader::living;
}
}

class TestImportData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void referenceFilesImportExactly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reference");
        const QDir dir(mseedDir());
        const QStringList refs = dir.entryList({QStringLiteral("*.ref")}, QDir::Files, QDir::Name);
        QCOMPARE(refs.size(), 11);
        for (const QString& ref : refs) {
            QFile file(dir.filePath(ref));
            file.open(QIODevice::ReadOnly);
            const QString command = QString::fromLatin1(file.readLine());
            QRegularExpression data(QStringLiteral("([A-Za-z0-9-]+\\.mseed)"));
            QString mseed = data.match(command).captured(1);
            if (mseed.isEmpty())
                mseed = ref.mid(5).replace(QStringLiteral(".ref"), QStringLiteral(".mseed"));
            QTest::newRow(qPrintable(mseed)) << dir.filePath(mseed) << dir.filePath(ref);
        }
    }

    void referenceFilesImportExactly()
    {
        QFETCH(QString, file);
        QFETCH(QString, reference);
        QVERIFY2(QFile::exists(file), qPrintable(file));
        const QList<RefRecord> expected = readReference(reference);
        QVERIFY(!expected.isEmpty());
        QVERIFY(ImportMSeedData::fileMatch(file));
        QVERIFY(!ImportZelvoData::fileMatch(file));

        ImportMSeedData info;
        info.initialize(QFileInfo(file));
        QSignalSpy nodes(&info, &ImportData::newNodeDetected);
        info.readInfo();
        QCOMPARE(nodes.count(), 1);
        const QList<QSharedPointer<IDataSourceNode> > channels = info.getAcquirableNodes();
        QCOMPARE(channels.size(), 1);
        const RefRecord& r = expected.first();
        QCOMPARE(treeNames(info.getNode()),
                 QStringList({QFileInfo(file).fileName(), QStringLiteral(" ") + r.network,
                              QStringLiteral("  ") + r.station, QStringLiteral("   ") + r.location,
                              QStringLiteral("    ") + r.channel}));

        ImportMSeedData reader;
        const QList<DataPacket> packets = readNode(
            &reader, file,
            QStringList({QFileInfo(file).fileName(), r.network, r.station, r.location, r.channel}).join(QLatin1Char('/')));
        QVERIFY(!packets.isEmpty());
        // The pass that built the tree decoded the same samples and holds them for the channel.
        QCOMPARE(valuesOf(channels.first().dynamicCast<ImportFileNode>()->takeDecodedPackets()), valuesOf(packets));
        for (const DataPacket& p : packets) {
            QCOMPARE(p.nodeId, 42u);
            QCOMPARE(p.unit, QStringLiteral("USI"));
            QCOMPARE(p.sensibility, 1.0);
        }
        if (!expected.first().text.isEmpty()) {
            // Text records have no rate: each stays a packet of its own.
            QCOMPARE(packets.size(), expected.size());
            for (int i = 0; i < packets.size(); ++i) {
                QCOMPARE(packets[i].timestamp, expected[i].startMicroseconds / 1000.0);
                QByteArray text;
                for (double c : packets[i].values)
                    text.append(char(int(c)));
                QVERIFY(expected[i].text.startsWith(text));
                QVERIFY(expected[i].text.size() - text.size() <= 1);
            }
            return;
        }
        // Records that follow each other are joined: every sample keeps its value, and its time
        // stays within the file's time resolution of the one its record gives.
        QVERIFY(packets.size() <= expected.size());
        QCOMPARE(packets.first().timestamp, expected.first().startMicroseconds / 1000.0);
        const QVector<TimedSample> samples = samplesOf(packets);
        int next = 0;
        for (const RefRecord& record : expected) {
            const double period = 1000.0 / record.rate;
            for (int j = 0; j < record.samples.size(); ++j, ++next) {
                QVERIFY2(next < samples.size(), "fewer samples than the reference");
                QCOMPARE(samples[next].value, record.samples[j]);
                const double time = record.startMicroseconds / 1000.0 + j * period;
                QVERIFY2(qAbs(samples[next].timeMs - time) <= qMax(1e-3, 1e-3 * period),
                         qPrintable(QStringLiteral("sample %1 at %2 ms, expected %3 ms")
                                        .arg(next)
                                        .arg(samples[next].timeMs, 0, 'f', 4)
                                        .arg(time, 0, 'f', 4)));
            }
        }
        QCOMPARE(samples.size(), next);
        for (const DataPacket& p : packets)
            QVERIFY2(qAbs(p.frequency - expected.first().rate) <= 1e-6 * qMax(1.0, expected.first().rate),
                     qPrintable(QString::number(p.frequency, 'g', 12)));
    }

    void recordsOfOtherChannelsAndBadNamesAreSkipped_data()
    {
        QTest::addColumn<QString>("completeName");
        QTest::addColumn<int>("count");
        QTest::newRow("first channel") << QStringLiteral("two.mseed/XX/STA1//HHZ") << 2;
        QTest::newRow("second channel") << QStringLiteral("two.mseed/XX/STA1//HHN") << 1;
        QTest::newRow("four parts") << QStringLiteral("two.mseed/XX/STA1/HHZ") << 0;
        QTest::newRow("six parts") << QStringLiteral("two.mseed/XX/STA1///HHZ") << 0;
        QTest::newRow("other file") << QStringLiteral("other.mseed/XX/STA1//HHZ") << 0;
    }

    void recordsOfOtherChannelsAndBadNamesAreSkipped()
    {
        QFETCH(QString, completeName);
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("two.mseed"));
        WriterMSeed writer;
        writer.setFileName(path);
        writer.setNetwork(QStringLiteral("XX"));
        writer.setStation(QStringLiteral("STA1"));
        for (const QString& channel : {QStringLiteral("HHZ"), QStringLiteral("HHN"), QStringLiteral("HHZ")}) {
            writer.setChannel(channel);
            writer.setDataPacket(packet(1, 1.5, 10));
            QVERIFY(writer.write());
        }

        ImportMSeedData info;
        info.initialize(QFileInfo(path));
        info.readInfo();
        QCOMPARE(treeNames(info.getNode()),
                 QStringList({QStringLiteral("two.mseed"), QStringLiteral(" XX"), QStringLiteral("  STA1"),
                              QStringLiteral("   "), QStringLiteral("    HHZ"), QStringLiteral("    HHN")}));
        QCOMPARE(info.getAcquirableNodes().size(), 2);
        auto channel = info.getAcquirableNodes().first().dynamicCast<ImportFileNode>();
        QCOMPARE(channel->getCompleteFileName(), QFileInfo(path).canonicalFilePath());
        QCOMPARE(channel->getParent()->getParent()->getName(), QStringLiteral("STA1"));

        ImportMSeedData reader;
        QCOMPARE(readNode(&reader, path, completeName).size(), count);
    }

    void damagedFilesKeepWhatWasRead_data()
    {
        QTest::addColumn<int>("cutBytes");
        QTest::addColumn<QByteArray>("garbage");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("damagedBytes");
        QTest::newRow("last record cut short") << 1000 << QByteArray() << 2 << 4096 - 1000;
        QTest::newRow("garbage after the records") << 0 << QByteArray(600, 'z') << 3 << 600;
        QTest::newRow("corrupt header after two records") << 0 << QByteArray() << 2 << 4096;
    }

    void damagedFilesKeepWhatWasRead()
    {
        QFETCH(int, cutBytes);
        QFETCH(QByteArray, garbage);
        QFETCH(int, records);
        QFETCH(int, damagedBytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("damaged.mseed"));
        {
            WriterMSeed writer;
            writer.setFileName(path);
            writer.setNetwork(QStringLiteral("XX"));
            writer.setStation(QStringLiteral("STA"));
            writer.setLocation(QStringLiteral("00"));
            writer.setChannel(QStringLiteral("HHZ"));
            for (int i = 0; i < 3; ++i) {
                writer.setDataPacket(packet(1, i * 1000.0, 100, 100.0, QString(), 1.0, i * 100.0));
                QVERIFY(writer.write());
            }
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (cutBytes > 0)
            QVERIFY(file.resize(file.size() - cutBytes));
        if (!garbage.isEmpty()) {
            file.seek(file.size());
            file.write(garbage);
        }
        if (QByteArray(QTest::currentDataTag()).startsWith("corrupt")) {
            file.seek(2 * 4096 + 6);
            file.write("??????????");
        }
        file.close();

        LogCapture log;
        ImportMSeedData reader;
        const QList<DataPacket> packets = readNode(&reader, path, QStringLiteral("damaged.mseed/XX/STA/00/HHZ"));
        QCOMPARE(valuesOf(packets), packet(1, 0.0, records * 100).values);
        QCOMPARE(packets.first().timestamp, 0.0);
        QCOMPARE(log.count(LogLevels::Error, QFileInfo(path).canonicalFilePath()), 1);
        QVERIFY(log.contains(LogLevels::Error, QStringLiteral(" %1 octets ").arg(damagedBytes)));
        // Nothing readable follows the damage: the file ends there.
        QVERIFY(log.contains(LogLevels::Error, QStringLiteral("(fin de fichier)")));
    }

    // Records the library skips on purpose are no damage; bytes that hold no record are, and
    // neither loses the samples around them.
    void skippedRecordsAreTold_data()
    {
        QTest::addColumn<QByteArray>("inserted");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("damagedBytes");
        QTest::newRow("volume control header first") << volumeHeaderRecord() << 0 << 0;
        QTest::newRow("noise record between records") << noiseRecord() << 1 << 0;
        QTest::newRow("blank padding at the end") << noiseRecord() + noiseRecord() << -1 << 0;
        QTest::newRow("foreign bytes between records") << QByteArray(512, 'z') << 1 << 512;
        QTest::newRow("foreign bytes before a control header") << QByteArray(512, '\x7f') + volumeHeaderRecord() << 0 << 512;
    }

    void skippedRecordsAreTold()
    {
        QFETCH(QByteArray, inserted);
        QFETCH(int, position);
        QFETCH(int, damagedBytes);
        const QVector<qint32> samples = rampSamples(1500, -400);
        QList<QByteArray> records = packRecords({"XX", "STA1", "", "HHZ"}, samples);
        QVERIFY(records.size() >= 2);
        int insertedAt = 0;
        for (int i = 0; i < position; ++i)
            insertedAt += records.at(i).size();
        records.insert(position < 0 ? records.size() : position, inserted);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("volume.mseed"), records.join());

        LogCapture log;
        ImportMSeedData info;
        info.initialize(QFileInfo(path));
        info.readInfo();
        QCOMPARE(info.getAcquirableNodes().size(), 1);
        ImportMSeedData reader;
        const QList<DataPacket> packets = readNode(&reader, path, QStringLiteral("volume.mseed/XX/STA1//HHZ"));
        QCOMPARE(valuesOf(packets), QVector<double>(samples.cbegin(), samples.cend()));
        QCOMPARE(packets.first().timestamp, FixtureStart / 1000.0);
        // Once by the tree's pass and once by the channel's.
        QCOMPARE(log.count(LogLevels::Error, QFileInfo(path).canonicalFilePath()), damagedBytes > 0 ? 2 : 0);
        if (damagedBytes > 0) {
            QVERIFY(log.contains(LogLevels::Error, QStringLiteral(" %1 octets ").arg(damagedBytes)));
            // Records follow the damage: where it starts is told, not an end of file.
            QCOMPARE(log.count(LogLevels::Error, QStringLiteral("(enregistrement illisible à l'octet %1)").arg(insertedAt)),
                     2);
            QVERIFY(!log.contains(LogLevels::Error, QStringLiteral("fin de fichier")));
        }
    }

    // A channel's records are joined into one packet while each starts where the previous one
    // ends, at the same rate; a gap, an overlap or a new rate starts another packet.
    void recordsJoinOnTheirSampleGrid_data()
    {
        QTest::addColumn<qint64>("secondStartShift");
        QTest::addColumn<double>("secondRate");
        QTest::addColumn<int>("packets");
        QTest::newRow("contiguous") << qint64(0) << 100.0 << 1;
        QTest::newRow("within the time resolution") << qint64(5) << 100.0 << 1;
        QTest::newRow("one sample missing") << qint64(10000) << 100.0 << 2;
        QTest::newRow("overlap") << qint64(-10000) << 100.0 << 2;
        QTest::newRow("new rate") << qint64(0) << 50.0 << 2;
    }

    void recordsJoinOnTheirSampleGrid()
    {
        QFETCH(qint64, secondStartShift);
        QFETCH(double, secondRate);
        QFETCH(int, packets);
        const QVector<qint32> first = rampSamples(700, 0);
        const QVector<qint32> second = rampSamples(700, 5000);
        const qint64 secondStart = FixtureStart + 7000000 + secondStartShift;
        const QList<QByteArray> records = packRecords({"XX", "STA1", "", "HHZ"}, first)
                                          + packRecords({"XX", "STA1", "", "HHZ"}, second, secondStart, secondRate);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("grid.mseed"), records.join());

        ImportMSeedData reader;
        const QList<DataPacket> read = readNode(&reader, path, QStringLiteral("grid.mseed/XX/STA1//HHZ"));
        QCOMPARE(read.size(), packets);
        QCOMPARE(valuesOf(read), QVector<double>(first.cbegin(), first.cend()) + QVector<double>(second.cbegin(), second.cend()));
        QCOMPARE(read.first().timestamp, FixtureStart / 1000.0);
        if (packets == 2) {
            QCOMPARE(read.last().timestamp, secondStart / 1000.0);
            QCOMPARE(read.last().frequency, secondRate);
        }
    }

    // Interleaved channels, one of them with a "/" in its station code, are told apart by
    // their codes: each node asked for receives its own samples, from one pass over the file.
    void channelsAreToldByTheirCodes()
    {
        const QList<Codes> codes{{"XX", "STA1", "", "HHZ"}, {"XX", "STA1", "", "HHN"}, {"XX", "A/B", "00", "HHZ"}};
        QList<QVector<qint32> > samples;
        QList<QList<QByteArray> > records;
        for (int c = 0; c < codes.size(); ++c) {
            samples.append(rampSamples(1200 + 300 * c, 1000 * c));
            records.append(packRecords(codes[c], samples.last()));
        }
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("mixed.mseed"), interleave(records));

        LogCapture log;
        ImportMSeedData info;
        info.initialize(QFileInfo(path));
        info.readInfo();
        QCOMPARE(treeNames(info.getNode()),
                 QStringList({QStringLiteral("mixed.mseed"), QStringLiteral(" XX"), QStringLiteral("  STA1"),
                              QStringLiteral("   "), QStringLiteral("    HHZ"), QStringLiteral("    HHN"),
                              QStringLiteral("  A/B"), QStringLiteral("   00"), QStringLiteral("    HHZ")}));
        const QList<QSharedPointer<IDataSourceNode> > channels = info.getAcquirableNodes();
        QCOMPARE(channels.size(), codes.size());

        AcquisitionNodes nodes;
        for (int c = 0; c < channels.size(); ++c)
            nodes.insert(NodeIdentifier(10 + c), channels[c]);
        ImportMSeedData reader;
        QVERIFY(reader.setNodesToRead(nodes));
        reader.initialize(QFileInfo(path));
        QMap<NodeIdentifier, QList<DataPacket> > byNode;
        connect(&reader, &ImportData::dataProduced, this, [&](const DataPacket& p) { byNode[p.nodeId].append(p); });
        reader.read();
        QCOMPARE(byNode.keys(), nodes.keys());
        for (int c = 0; c < channels.size(); ++c) {
            const QVector<double> expected(samples[c].cbegin(), samples[c].cend());
            QCOMPARE(valuesOf(byNode.value(NodeIdentifier(10 + c))), expected);
            QCOMPARE(byNode.value(NodeIdentifier(10 + c)).size(), 1);
            // The tree's pass holds the same samples for each channel.
            QCOMPARE(valuesOf(channels[c].dynamicCast<ImportFileNode>()->takeDecodedPackets()), expected);
        }

        // A complete name is matched whole, "/" of the code included.
        ImportMSeedData byName;
        QCOMPARE(valuesOf(readNode(&byName, path, QStringLiteral("mixed.mseed/XX/A/B/00/HHZ"))),
                 QVector<double>(samples[2].cbegin(), samples[2].cend()));
        QCOMPARE(log.count(LogLevels::Error), 0);
    }

    // Opening a file decodes it once: its tree comes from the pass that decodes, and the
    // channels that select themselves take their samples from it. A channel none of whose
    // records decode is left out of the tree, and the damage is reported once.
    void importDecodesEachFileOnce_data()
    {
        QTest::addColumn<bool>("undecodable");
        QTest::newRow("three interleaved channels") << false;
        QTest::newRow("and one that never decodes") << true;
    }

    void importDecodesEachFileOnce()
    {
        QFETCH(bool, undecodable);
        const QList<Codes> codes{{"XX", "STA1", "", "HHZ"}, {"XX", "STA1", "", "HHN"}, {"XX", "A/B", "00", "HHZ"}};
        QList<QList<QByteArray> > records;
        QVector<double> all;
        for (int c = 0; c < codes.size(); ++c) {
            const QVector<qint32> samples = rampSamples(1500, 1000 * c);
            records.append(packRecords(codes[c], samples));
            all += QVector<double>(samples.cbegin(), samples.cend());
        }
        if (undecodable) {
            // Encoding 99 in blockette 1000, which follows the fixed header.
            QByteArray bad = packRecords({"XX", "STA1", "", "HHE"}, rampSamples(100, 0)).first();
            bad[48 + 4] = char(99);
            records.append({bad});
        }
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("once.mseed"), interleave(records));

        LogCapture log;
        auto* manager = new DataManager;
        auto* controller = new ImportDataController;
        controller->setDataManager(manager);
        manager->setImportDataController(controller);
        ReaderThreadCounter threads(controller);
        controller->loadNodes(path);
        QTRY_COMPARE_WITH_TIMEOUT(controller->getImportDataNodes().size(), 1, 5000);
        const AcquisitionNodes selected = manager->getImportAcquiredNodes(IDataSourceNode::DATA);
        QCOMPARE(selected.size(), codes.size());
        const auto containersHold = [&](const AcquisitionNodes& nodes) {
            QVector<double> values;
            for (NodeIdentifier id : nodes.keys())
                values += containerValues(manager->getData(id));
            return values;
        };
        QTRY_COMPARE_WITH_TIMEOUT(containersHold(selected), all, 5000);
        QCOMPARE(threads.count, 1);
        QCOMPARE(log.count(LogLevels::Error, QFileInfo(path).canonicalFilePath()), undecodable ? 1 : 0);

        // Selected again in one go, the channels are read again together, in one more pass.
        QTreeWidgetItem* fileItem = manager->getImportAvailableNodesItemsRoot().first();
        fileItem->setCheckState(0, Qt::Unchecked);
        QVERIFY(manager->getImportAcquiredNodes(IDataSourceNode::DATA).isEmpty());
        fileItem->setCheckState(0, Qt::Checked);
        const AcquisitionNodes reselected = manager->getImportAcquiredNodes(IDataSourceNode::DATA);
        QCOMPARE(reselected.size(), codes.size());
        QTRY_COMPARE_WITH_TIMEOUT(containersHold(reselected), all, 5000);
        QCOMPARE(threads.count, 2);

        delete controller; // waits for its reader threads
        delete manager;
        QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 5000);
        QCoreApplication::sendPostedEvents();
    }

    void zelvoFileTestLooksAtTheMagic_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("match");
        QTest::newRow("upper case") << QByteArray("ELVO....") << true;
        QTest::newRow("lower case") << QByteArray("elvo....") << true;
        QTest::newRow("mixed case") << QByteArray("Elvo....") << true;
        QTest::newRow("fourth byte differs") << QByteArray("ELVA....") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void zelvoFileTestLooksAtTheMagic()
    {
        QFETCH(QByteArray, start);
        QFETCH(bool, match);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("f.mseed")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(start);
        file.close();
        QCOMPARE(ImportZelvoData::fileMatch(file.fileName()), match);
        QVERIFY(!ImportMSeedData::fileMatch(file.fileName()));
    }

    void recordedFilesImportBack()
    {
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("ABC_1"), QString(), QStringLiteral("PDF"));
        const double t0 = utcMs(QStringLiteral("2024-05-02T05:30:15.250"));
        QList<DataPacket> sent;
        for (int i = 0; i < 5; ++i)
            sent.append(packet(1, t0 + i * 1000.0, 100, 100.0, QStringLiteral("°C"), 0.5, -250.0 + i * 100.0));
        for (SaveData* writer : {static_cast<SaveData*>(new SaveMSeedData), static_cast<SaveData*>(new SaveZelvoData)}) {
            writer->setRecordFolder(dir.path());
            writer->updateAcquisitionMap({{1, tree.channel}});
            for (const DataPacket& p : sent)
                writer->onDataPacketToSave(p);
            writer->onStopRecording();
            delete writer;
        }
        QVector<double> all;
        for (const DataPacket& p : sent)
            all += p.values;

        // Each file is given to the reader that recognises its content, whatever its name.
        const QString mseed = dir.filePath(QStringLiteral("recording.dat"));
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("save_20240502_053015.mseed")), mseed));
        const QString zelvo = dir.filePath(QStringLiteral("2024-123/05/ABC13015.00c"));
        QVERIFY(!ImportZelvoData::fileMatch(mseed));
        QVERIFY(ImportMSeedData::fileMatch(mseed));
        QVERIFY(ImportZelvoData::fileMatch(zelvo));

        ImportMSeedData mseedInfo;
        mseedInfo.initialize(QFileInfo(mseed));
        mseedInfo.readInfo();
        QCOMPARE(treeNames(mseedInfo.getNode()),
                 QStringList({QStringLiteral("recording.dat"), QStringLiteral(" XX"), QStringLiteral("  ABC"),
                              QStringLiteral("   1"), QStringLiteral("    PDF")}));
        ImportMSeedData mseedReader;
        const QList<DataPacket> fromMSeed = readNode(&mseedReader, mseed, QStringLiteral("recording.dat/XX/ABC/1/PDF"));
        QVERIFY(!fromMSeed.isEmpty());
        QCOMPARE(fromMSeed.first().timestamp, t0);
        for (const DataPacket& p : fromMSeed)
            QCOMPARE(p.frequency, 100.0);
        QCOMPARE(valuesOf(fromMSeed), all);

        ImportZelvoData zelvoInfo;
        zelvoInfo.initialize(QFileInfo(zelvo));
        QSignalSpy announced(&zelvoInfo, &ImportData::newNodeDetected);
        zelvoInfo.readInfo();
        QCOMPARE(announced.count(), 1);
        QCOMPARE(treeNames(zelvoInfo.getNode()),
                 QStringList({QStringLiteral("ABC13015.00c"), QStringLiteral(" ABC_1"), QStringLiteral("  PDF")}));
        QCOMPARE(zelvoInfo.getAcquirableNodes().size(), 1);
        ImportZelvoData zelvoReader;
        const QList<DataPacket> fromZelvo = readNode(&zelvoReader, zelvo, QString());
        QCOMPARE(fromZelvo.size(), 1);
        QCOMPARE(fromZelvo[0].nodeId, 42u);
        QCOMPARE(fromZelvo[0].values, all);
        QCOMPARE(fromZelvo[0].timestamp, t0);
        QCOMPARE(fromZelvo[0].unit, QStringLiteral("°C"));
        QCOMPARE(fromZelvo[0].sensibility, 0.5);
        QCOMPARE(fromZelvo[0].frequency, 100.0);
    }

    void zelvoReaderFailures()
    {
        QTemporaryDir dir;
        LogCapture log;
        const QString missing = dir.filePath(QStringLiteral("missing.00c"));
        ImportZelvoData reader;
        QCOMPARE(readNode(&reader, missing, QString()).size(), 0);
        QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("car il n'existe pas")));

        const QString corrupt = dir.filePath(QStringLiteral("corrupt.00c"));
        QFile file(corrupt);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("ELVO") + QByteArray(20, '\x7f'));
        file.close();
        ImportZelvoData info;
        info.initialize(QFileInfo(corrupt));
        QSignalSpy atEnd(&info, &ImportData::fileAtEnd);
        info.readInfo();
        QCOMPARE(atEnd.count(), 1);
        QVERIFY(info.getNode()->getNodes().isEmpty());
        // The operator chose the file and sees no channel come: a banner tells why.
        QVERIFY(log.contains(LogLevels::ErrorToast, QFileInfo(corrupt).canonicalFilePath()));

        // A path past the format's 126 characters.
        const QString deep = dir.filePath(QString(130 - dir.path().size(), QLatin1Char('d')));
        QVERIFY(QDir().mkpath(deep));
        const QString tooLong = deep + QStringLiteral("/long.00c");
        QVERIFY(QFile::copy(corrupt, tooLong));
        ImportZelvoData longInfo;
        longInfo.initialize(QFileInfo(tooLong));
        QSignalSpy longAtEnd(&longInfo, &ImportData::fileAtEnd);
        longInfo.readInfo();
        QCOMPARE(longAtEnd.count(), 1);
        QVERIFY(longInfo.getNode()->getNodes().isEmpty());
        QVERIFY(log.contains(LogLevels::ErrorToast,
                             QStringLiteral("Impossible d'importer le fichier zelvo %1 car le chemin est trop long")
                                 .arg(QFileInfo(tooLong).canonicalFilePath())));
    }

    // An interrupted copy or a full disk leaves a file that still announces its whole span:
    // only the samples on disk are data, and where they stop is told.
    void cutZelvoFilesKeepWhatWasRead_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<QString>("cut");
        QTest::newRow("whole") << false << QStringLiteral("none");
        QTest::newRow("in the file header") << false << QStringLiteral("header");
        QTest::newRow("in the offset table") << false << QStringLiteral("table");
        QTest::newRow("at a block's end") << false << QStringLiteral("block end");
        QTest::newRow("in a block's first sample") << false << QStringLiteral("block start");
        QTest::newRow("inside a block") << false << QStringLiteral("inside");
        QTest::newRow("first half kept") << false << QStringLiteral("half");
        // A quiet signal packs more than a sample per byte: half its bytes hold fewer samples than
        // half its header's count.
        QTest::newRow("first half of a quiet signal kept") << true << QStringLiteral("half");
    }

    void cutZelvoFilesKeepWhatWasRead()
    {
        QFETCH(bool, smooth);
        QFETCH(QString, cut);
        constexpr int Count = 60000;
        constexpr int BlockSamples = 256;
        constexpr int CutBlock = 117;
        QVector<float> samples(Count);
        quint32 noise = 12345;
        for (int i = 0; i < Count; ++i) {
            noise = noise * 1103515245u + 12345u;
            samples[i] = smooth ? float(1000 + (i / 50) % 3) : float(int(noise >> 8) % 200000 - 100000);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("STA0100.BDF"));
        {
            const QByteArray name = path.toUtf8();
            int nameLength = name.size();
            int year = 2024, month = 5, day = 2, hour = 10, minute = 0, debug = 0, error = 0, count = Count;
            float second = 0.0f, sensitivity = 1.0f, frequency = 100.0f;
            QCOMPARE(ecrSigElvo(&debug, name.constData(), &nameLength, &year, &month, &day, &hour, &minute, &second,
                                &error, "STA01", "BDF", "Pa", &count, &sensitivity, &frequency, samples.data()),
                     0);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        const int H = qFromLittleEndian<qint16>(bytes.constData() + 6);
        const auto blockAt = [&](int k) { return qFromLittleEndian<qint32>(bytes.constData() + H + 4 * k); };
        const QMap<QString, qint64> cutAt{{QStringLiteral("none"), bytes.size()},
                                         {QStringLiteral("header"), 20},
                                         {QStringLiteral("table"), H + 8},
                                         {QStringLiteral("block end"), blockAt(CutBlock)},
                                         {QStringLiteral("block start"), blockAt(CutBlock) + 2},
                                         {QStringLiteral("inside"), (blockAt(CutBlock) + blockAt(CutBlock + 1)) / 2},
                                         {QStringLiteral("half"), bytes.size() / 2}};
        QVERIFY(file.resize(cutAt.value(cut)));
        file.close();

        LogCapture log;
        ImportZelvoData reader;
        const QList<DataPacket> packets = readNode(&reader, path, QString());
        const QString canonical = QFileInfo(path).canonicalFilePath();
        const double t0 = utcMs(QStringLiteral("2024-05-02T10:00:00.000"));
        QVector<double> written;
        for (const float value : samples)
            written.append(value);
        if (cut == QLatin1String("none")) {
            QCOMPARE(packets.size(), 1);
            QCOMPARE(packets[0].values, written);
            QCOMPARE(packets[0].timestamp, t0);
            QCOMPARE(log.count(LogLevels::Error, canonical), 0);
            return;
        }
        QCOMPARE(log.count(LogLevels::Error, canonical), 1);
        if (cut == QLatin1String("header")) {
            QVERIFY(packets.isEmpty());
            QVERIFY(log.contains(LogLevels::Error, QStringLiteral("lecture du header")));
            return;
        }
        const int read = packets.isEmpty() ? 0 : packets[0].values.size();
        QVERIFY(packets.size() <= 1);
        QVERIFY2(read < Count, qPrintable(QString::number(read)));
        if (read > 0) {
            QCOMPARE(packets[0].values, written.mid(0, read));
            QCOMPARE(packets[0].timestamp, t0);
        }
        if (cut == QLatin1String("table"))
            QCOMPARE(read, 0);
        if (cut == QLatin1String("block end") || cut == QLatin1String("block start"))
            QCOMPARE(read, CutBlock * BlockSamples);
        if (cut == QLatin1String("inside")) {
            QVERIFY(read > CutBlock * BlockSamples);
            QVERIFY(read < (CutBlock + 1) * BlockSamples);
        }
        if (cut == QLatin1String("half"))
            QVERIFY(read > Count / 4);
        // Told from the time of the first sample missing, on the file's clock.
        const QString stop = QDateTime::fromMSecsSinceEpoch(qint64(t0) + read * 10, Qt::UTC)
                                 .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"));
        QVERIFY2(log.contains(LogLevels::Error,
                              QStringLiteral("Fichier Zelvo %1 endommagé à partir du %2 (UTC) : %3 échantillons "
                                             "lisibles sur 60000 annoncés ; les échantillons lus sont conservés")
                                  .arg(canonical, stop)
                                  .arg(read)),
                 qPrintable(stop));
    }

    // A block inside a file cut short, overwritten or missing, the offset table and the later
    // blocks kept consistent: the library keeps zeros there so that the later samples keep
    // their times, but those zeros were never measured. Only what each block truly holds, as
    // a decoder written from the format's description finds it, is data; the rest is a gap
    // between runs, told with its span.
    void damagedZelvoBlocksInsideAFileAreGaps_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QList<int>>("damagedBlocks");
        QTest::newRow("block cut to half its bytes") << QStringLiteral("half") << QList<int>{100};
        QTest::newRow("block overwritten with 0xFF") << QStringLiteral("ff") << QList<int>{117};
        QTest::newRow("block overwritten with 0x00") << QStringLiteral("00") << QList<int>{117};
        QTest::newRow("block overwritten with 0x7F") << QStringLiteral("7f") << QList<int>{117};
        QTest::newRow("block missing") << QStringLiteral("missing") << QList<int>{117};
        QTest::newRow("block overwritten with noise") << QStringLiteral("noise") << QList<int>{117};
        QTest::newRow("two bytes of a block overwritten with noise") << QStringLiteral("two bytes") << QList<int>{117};
        QTest::newRow("first block cut to half its bytes") << QStringLiteral("half") << QList<int>{0};
        QTest::newRow("last block overwritten with 0xFF") << QStringLiteral("ff") << QList<int>{234};
        // Damage far apart is told span by span: the good blocks between are no damage.
        QTest::newRow("two blocks far apart overwritten with 0xFF") << QStringLiteral("ff") << QList<int>{50, 150};
        QTest::newRow("three blocks, the last one at the end") << QStringLiteral("ff") << QList<int>{10, 90, 234};
        QTest::newRow("five blocks missing") << QStringLiteral("missing") << QList<int>{20, 60, 61, 100, 140, 200};
    }

    void damagedZelvoBlocksInsideAFileAreGaps()
    {
        QFETCH(QString, damage);
        QFETCH(QList<int>, damagedBlocks);
        constexpr int Count = 60000;
        constexpr int BlockSamples = 256;
        QVector<float> samples(Count);
        quint32 noise = 54321;
        for (int i = 0; i < Count; ++i) {
            noise = noise * 1103515245u + 12345u;
            samples[i] = float(int(noise >> 8) % 4000 - 2000);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("STA0100.BDF"));
        {
            const QByteArray name = path.toUtf8();
            int nameLength = name.size();
            int year = 2024, month = 5, day = 2, hour = 10, minute = 0, debug = 0, error = 0, count = Count;
            float second = 0.0f, sensitivity = 1.0f, frequency = 100.0f;
            QCOMPARE(ecrSigElvo(&debug, name.constData(), &nameLength, &year, &month, &day, &hour, &minute, &second,
                                &error, "STA01", "BDF", "Pa", &count, &sensitivity, &frequency, samples.data()),
                     0);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const int H = qFromLittleEndian<qint16>(bytes.constData() + 6);
        const int blocks = (Count + BlockSamples - 1) / BlockSamples;
        const auto entry = [&](int k) { return qFromLittleEndian<qint32>(bytes.constData() + H + 4 * k); };
        const auto damageBlock = [&](int block) {
            const int begin = entry(block);
            const int size = entry(block + 1) - begin;
            if (damage == QLatin1String("half") || damage == QLatin1String("missing")) {
                const int lost = damage == QLatin1String("half") ? size - size / 2 : size;
                for (int k = block + 1; k <= blocks; ++k)
                    qToLittleEndian<qint32>(entry(k) - lost, bytes.data() + H + 4 * k);
                bytes.remove(begin + size - lost, lost);
            } else if (damage == QLatin1String("noise") || damage == QLatin1String("two bytes")) {
                const int from = damage == QLatin1String("noise") ? 0 : size / 3;
                const int to = damage == QLatin1String("noise") ? size : from + 2;
                for (int i = from; i < to; ++i) {
                    noise = noise * 1103515245u + 12345u;
                    bytes[begin + i] = char(noise >> 24);
                }
            } else {
                const char value = char(damage.toInt(nullptr, 16));
                bytes.replace(begin, size, QByteArray(size, value));
            }
        };
        // From the last block back, so that the offsets of the blocks still to damage hold.
        for (auto it = damagedBlocks.crbegin(); it != damagedBlocks.crend(); ++it)
            damageBlock(*it);
        QVERIFY(file.resize(0));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();

        const QMap<int, std::int32_t> held = IndependentZelvoDecoder::heldSamples(bytes, Count, BlockSamples);
        // The decoder finds every sample written outside the damaged blocks.
        for (int i = 0; i < Count; ++i) {
            if (!damagedBlocks.contains(i / BlockSamples))
                QVERIFY2(held.contains(i) && held.value(i) == int(samples[i]), qPrintable(QString::number(i)));
        }
        for (int block : qAsConst(damagedBlocks)) {
            if (damage == QLatin1String("half"))
                QVERIFY(held.contains(block * BlockSamples + 10));
            else if (damage != QLatin1String("two bytes"))
                QVERIFY(!held.contains(block * BlockSamples + 1));
        }

        LogCapture log;
        ImportZelvoData reader;
        const QList<DataPacket> packets = readNode(&reader, path, QString());
        const double t0 = utcMs(QStringLiteral("2024-05-02T10:00:00.000"));
        QMap<int, std::int32_t> shown;
        for (const DataPacket& packet : packets) {
            const int first = int(std::lround((packet.timestamp - t0) * packet.frequency / 1000.0));
            QCOMPARE(packet.timestamp, t0 + first * 10.0);
            for (int i = 0; i < packet.values.size(); ++i)
                shown.insert(first + i, std::int32_t(packet.values[i]));
        }
        QCOMPARE(shown.size(), held.size());
        QCOMPARE(shown, held);
        // Drawn as runs of samples with a gap between them.
        PDataContainer container(new DataContainer);
        QList<DataPacket> batch = packets;
        container->addPackets(batch);
        QCOMPARE(container->pointsCount(), held.size());
        QCOMPARE(container->count(), packets.size());
        // The held samples of the damaged block are the ones written. The format has no check
        // bytes: items changed into others of the same codes cannot be told, and are shown as
        // any decoder reads them.
        for (int block : qAsConst(damagedBlocks)) {
            for (auto it = held.lowerBound(block * BlockSamples);
                 damage != QLatin1String("two bytes") && it != held.cend() && it.key() / BlockSamples == block; ++it)
                QCOMPARE(it.value(), int(samples[it.key()]));
        }

        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (held.size() == Count) {
            QCOMPARE(log.count(LogLevels::Error, canonical), 0);
            return;
        }
        // The damaged spans, as the decoder finds them: first and last sample not held.
        QVector<QPair<int, int>> spans;
        for (int i = 0; i < Count; ++i) {
            if (held.contains(i))
                continue;
            if (!spans.isEmpty() && spans.last().second == i - 1)
                spans.last().second = i;
            else
                spans.append(qMakePair(i, i));
        }
        const auto utc = [&](int sample) {
            return QDateTime::fromMSecsSinceEpoch(qint64(t0) + sample * 10, Qt::UTC)
                .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"));
        };
        QCOMPARE(log.count(LogLevels::Error, canonical), 1);
        QString where;
        if (spans.size() <= 3) {
            QStringList named;
            for (const auto& span : qAsConst(spans))
                named << (span.second == Count - 1 ? QStringLiteral("à partir du %1").arg(utc(span.first))
                                                   : QStringLiteral("du %1 au %2").arg(utc(span.first), utc(span.second)));
            where = named.join(QStringLiteral(", ")) + QStringLiteral(" (UTC)");
        } else {
            where = QStringLiteral("en %1 plages entre le %2 et le %3 (UTC), %4 s en tout")
                        .arg(spans.size())
                        .arg(utc(spans.first().first), utc(spans.last().second),
                             OperatorLocale::number((Count - held.size()) / 100.0));
        }
        const bool gaps = spans.first().second < Count - 1;
        const QString told = QStringLiteral("Fichier Zelvo %1 endommagé %2 : %3 échantillons lisibles sur 60000 "
                                            "annoncés ; les échantillons lus sont conservés%4")
                                 .arg(canonical, where)
                                 .arg(held.size())
                                 .arg(gaps ? QStringLiteral(", les autres laissés en lacune") : QString());
        QVERIFY2(log.contains(LogLevels::Error, told), qPrintable(told));
    }

    // A week of day files given at once: the files join the imported ones in the order they
    // were given, whichever reader ends first, so that their channels are numbered, and
    // plotted, by day. A file that cannot be read holds back none of the later ones.
    void filesJoinInTheOrderGiven()
    {
        QTemporaryDir dir;
        // A long miniSEED day, whose tree takes a pass over all its records, before signal files
        // whose header tells everything.
        QByteArray records;
        for (const QByteArray& record : packRecords({"XX", "TST", "00", "BDF"}, rampSamples(2000000, 0)))
            records += record;
        const QString first = writeFile(dir, QStringLiteral("XX.TST.00.BDF.2026.349"), records);
        const QString damaged = writeFile(dir, QStringLiteral("TST.2026.350.00c"), QByteArray("ELVO") + QByteArray(20, '\x7f'));
        QStringList later;
        for (const int number : {351, 352}) {
            const QString path = dir.filePath(QStringLiteral("TST.2026.%1.00c").arg(number));
            const QByteArray name = path.toUtf8();
            QVector<float> samples(100, 1.0f);
            int nameLength = name.size();
            int year = 2026, month = 12, day = number - 334, hour = 0, minute = 0, debug = 0, error = 0, count = 100;
            float second = 0.0f, sensitivity = 1.0f, frequency = 100.0f;
            QCOMPARE(ecrSigElvo(&debug, name.constData(), &nameLength, &year, &month, &day, &hour, &minute, &second,
                                &error, "TST", "BDF", "Pa", &count, &sensitivity, &frequency, samples.data()),
                     0);
            later << path;
        }
        LogCapture log;
        ImportDataController controller;
        for (const QString& path : QStringList{first, damaged} + later)
            controller.loadNodes(path);
        QTRY_COMPARE_WITH_TIMEOUT(controller.getImportDataNodes().size(), 3, 60000);
        QStringList names;
        for (const DataSourceNode& root : controller.getImportDataNodes())
            names << root->getName();
        QCOMPARE(names, (QStringList{"XX.TST.00.BDF.2026.349", "TST.2026.351.00c", "TST.2026.352.00c"}));
    }

    // Each file is read in a thread of its own, which ends with its reader without waiting for
    // this thread's event loop: once the program quits, that loop never runs again.
    void readerThreadEndsWithItsReader()
    {
        ImportDataController controller;
        controller.loadNodes(QDir(mseedDir()).filePath(QStringLiteral("Steim2-AllDifferences-BE.mseed")));
        const QList<QThread*> threads = controller.findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(threads.size(), 1);
        // No event of this thread is delivered while it waits.
        QVERIFY(threads.first()->wait(30000));
        // The tree the reader announced before it went still joins.
        QTRY_COMPARE_WITH_TIMEOUT(controller.getImportDataNodes().size(), 1, 5000);
    }

    // Quitting with a file still read, or read but its thread not yet ended, leaves no reader:
    // the controller, among the application object's children, goes when no application is
    // left to deliver a deferred deletion.
    void quittingWhileImportingLeavesNoReader_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("reader still reading") << QStringLiteral("held");
        QTest::newRow("reader ended, its thread not yet") << QStringLiteral("ended");
    }

    void quittingWhileImportingLeavesNoReader()
    {
        QFETCH(QString, state);
        QProcess program;
        program.setProgram(QCoreApplication::applicationFilePath());
        program.setArguments({QStringLiteral("--quit-while-reading"), state});
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void controllerChoosesByContent()
    {
        QTemporaryDir dir;
        LogCapture log;
        ImportDataController controller;
        const QString text = dir.filePath(QStringLiteral("notes.mseed"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("neither a signal file nor miniSEED\n");
        file.close();
        const QString empty = dir.filePath(QStringLiteral("empty.mseed"));
        QFile emptyFile(empty);
        QVERIFY(emptyFile.open(QIODevice::WriteOnly));
        emptyFile.close();
        const QString image = dir.filePath(QStringLiteral("picture.mseed"));
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(image, "PNG"));
        for (const QString& path : {text, empty, image}) {
            controller.loadNodes(path);
            QVERIFY(log.contains(LogLevels::ErrorToast,
                                 QStringLiteral("Fichier %1 non importé : ce n'est ni un fichier miniSEED ni un fichier Zelvo lisible").arg(path)));
        }
        // A path that names no file is told for what it is.
        const QString absent = dir.filePath(QStringLiteral("absent.mseed"));
        controller.loadNodes(absent);
        QVERIFY(log.contains(LogLevels::ErrorToast, QStringLiteral("Fichier %1 non importé : il n'existe pas").arg(absent)));
        controller.loadNodes(dir.path());
        QVERIFY(log.contains(LogLevels::ErrorToast,
                             QStringLiteral("%1 non importé : c'est un dossier, pas un fichier").arg(dir.path())));
        QCOMPARE(log.count(LogLevels::ErrorToast), 5);
        QVERIFY(controller.getImportDataNodes().isEmpty());

        controller.loadNodes(QDir(mseedDir()).filePath(QStringLiteral("Steim2-AllDifferences-BE.mseed")));
        QTRY_COMPARE_WITH_TIMEOUT(controller.getImportDataNodes().size(), 1, 5000);
        const DataSourceNode root = controller.getImportDataNodes().first();
        QCOMPARE(root->getName(), QStringLiteral("Steim2-AllDifferences-BE.mseed"));
        QCOMPARE(root->getNodes().size(), 1);
    }
};

int main(int argc, char** argv)
{
    TestSetup::prepareEnvironment();
    // That process destroys its application object itself, so it makes it.
    if (argc > 2 && qstrcmp(argv[1], "--quit-while-reading") == 0)
        return quitWhileReading(argc, argv, qstrcmp(argv[2], "held") == 0);
    QApplication app(argc, argv);
    TestSetup setup;
    TestImportData test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_importdata.moc"
