#include "IndependentZelvoDecoder.h"
#include "LogCapture.h"
#include "RecordingFixtures.h"
#include "TestFileNode.h"
#include "ImportedFiles.h"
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

using namespace ImportedFiles;
using namespace RecordingFixtures;
using namespace Halvoren::Core::Log;

// miniSEED files read back: the reference set decoded exactly, damage kept apart from the
// samples around it, records joined on their grid and told by their codes, each file decoded once.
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
} // namespace

class TestImportMSeed : public QObject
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

    // Records around the leap second before 2015-07-01 00:00:00 UTC, one second of 100 Hz each,
    // as a device dates them: by their first sample, in second 60 within the leap second. The
    // library reads second 60 as the next minute's first, flag (activity bit 4) or not: the
    // samples of the leap second come in a packet that says it holds one, and the next second
    // in its own, never joined on a grid that counts no leap second.
    void leapSecondRecordsAreToldAsSuch_data()
    {
        QTest::addColumn<qint64>("firstFromMidnightUs");
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<QList<int> >("packetSizes");
        QTest::addColumn<QList<bool> >("packetLeapSeconds");
        QTest::addColumn<QList<qint64> >("packetStartsFromMidnightUs");
        // 23:59:59, 23:59:60, 00:00:00.
        QTest::newRow("second 60 not flagged") << qint64(-1000000) << false << QList<int>({200, 100})
                                               << QList<bool>({true, false}) << QList<qint64>({-1000000, 0});
        QTest::newRow("second 60 flagged") << qint64(-1000000) << true << QList<int>({200, 100})
                                           << QList<bool>({true, false}) << QList<qint64>({-1000000, 0});
        // 23:59:59.5, 23:59:60.5, 00:00:00.5: the first two records hold part of the leap second each.
        QTest::newRow("across the leap second") << qint64(-500000) << true << QList<int>({200, 100})
                                                << QList<bool>({true, false}) << QList<qint64>({-500000, 500000});
    }

    void leapSecondRecordsAreToldAsSuch()
    {
        QFETCH(qint64, firstFromMidnightUs);
        QFETCH(bool, flagged);
        QFETCH(QList<int>, packetSizes);
        QFETCH(QList<bool>, packetLeapSeconds);
        QFETCH(QList<qint64>, packetStartsFromMidnightUs);
        const qint64 midnightUs = QDateTime(QDate(2015, 7, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() * 1000;
        const Codes codes{"XX", "STA1", "", "HHZ"};
        // The second record starts in the leap second: packed at the time the library gives
        // it, then dated as the device dates it, in second 60 of the day before.
        // The third record follows the leap second: the library times it as the second one.
        QList<QByteArray> records;
        QVector<double> samples;
        for (int i = 0; i < 3; ++i) {
            const QVector<qint32> values = rampSamples(100, i * 1000);
            records += packRecords(codes, values, midnightUs + firstFromMidnightUs + qMin(i, 1) * 1000000);
            samples += QVector<double>(values.cbegin(), values.cend());
        }
        QCOMPARE(records.size(), 3);
        QByteArray& leap = records[1];
        auto* header = reinterpret_cast<uchar*>(leap.data());
        QCOMPARE(header[24], uchar(0));
        qToBigEndian<quint16>(qFromBigEndian<quint16>(header + 22) - 1, header + 22);
        header[24] = 23;
        header[25] = 59;
        header[26] = 60;
        // Each record that holds part of the leap second.
        if (flagged) {
            leap[36] = char(leap[36] | 0x10);
            if (firstFromMidnightUs > -1000000)
                records[0][36] = char(records[0][36] | 0x10);
        }
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("leap.mseed"), records.join());

        ImportMSeedData reader;
        const QList<DataPacket> read = readNode(&reader, path, QStringLiteral("leap.mseed/XX/STA1//HHZ"));
        QCOMPARE(valuesOf(read), samples);
        QList<int> sizes;
        QList<bool> leapSeconds;
        QList<qint64> starts;
        for (const DataPacket& packet : read) {
            sizes << packet.values.size();
            leapSeconds << packet.leapSecond;
            starts << qRound64(packet.timestamp * 1000.0) - midnightUs;
        }
        QCOMPARE(sizes, packetSizes);
        QCOMPARE(leapSeconds, packetLeapSeconds);
        QCOMPARE(starts, packetStartsFromMidnightUs);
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
};

HALVOREN_TEST_MAIN(TestImportMSeed)
#include "tst_importmseed.moc"
