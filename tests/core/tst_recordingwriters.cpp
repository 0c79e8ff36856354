/*
 * Exercises the recording side on real files: health states, temporary packet files, miniSEED
 * writers and the recorders built on them. Each test works in its own temporary folder, writes
 * through the class under test, then checks the bytes, the records read back, the file names or
 * the captured log. The recorders follow one order: record folder, then the map from node
 * identifiers to tree nodes, then packets, and in most tests a stop. The last tests need root and
 * check which symbolic links a recording follows in a folder open to everyone.
 */
#include "FailingDisk.h"
#include "FileContents.h"
#include "LogCapture.h"
#include "RecordingFixtures.h"
#include "TestFileNode.h"
#include "TestSetup.h"

#include "io/ImportData.h"
#include "io/healthState/WriterHealthState.h"
#include "io/mseed/ImportMSeedData.h"
#include "io/mseed/SaveMSeedData.h"
#include "io/mseed/SaveMSeedSDSData.h"
#include "io/mseed/WriterMSeed.h"
#include "io/packet/IOPackets.h"

#include <libmseed.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

using namespace RecordingFixtures;
using namespace Halvoren::Core::Log;

// QTest runs the private slots that take no argument as tests, and uses a slot ending in _data as
// the table of rows for the test of the same name. The tests share no member, so they can be run
// alone or in another order.
class TestRecordingWriters : public QObject
{
    Q_OBJECT

private:
    // Makes each folder from the record folder to the link's shared as a station folder is
    // (sticky, everyone's), then the link to the target, owned by another account of the
    // group or by ours.
    bool plantSharedLink(const QString& record, const QString& link, const QString& target, bool others)
    {
        // Climbs from the link's parent up to the record folder and stops at the first path that
        // no longer starts with it. For partage/2024/XX/healthState.ini it visits partage/2024/XX,
        // partage/2024, then partage; the temporary folder above keeps its own rights.
        for (QString shared = QFileInfo(link).path(); shared.startsWith(record); shared = QFileInfo(shared).path()) {
            // The first turn already creates the missing parents, but each folder still needs its
            // own chmod: mkpath() gives them default rights, without the sticky bit and subject to
            // the umask.
            if (!QDir().mkpath(shared) || ::chmod(QFile::encodeName(shared).constData(), 01777) != 0)
                return false;
        }
        // The link is made last, once its folder exists, and then given its owner. Handing it to
        // another account needs root, hence the canGiveAway() check in the tests that call this.
        return QFile::link(target, link)
            && FailingDisk::giveTo(link, others ? FailingDisk::otherMember() : ::geteuid(),
                                   others ? FailingDisk::sharedGroup() : ::getegid());
    }

    // One data packet and one health state of a station recorded into the folder.
    void recordOneSecond(FormatType format, const QString& record)
    {
        // The codes and the time used here fix the paths listed in the tables of the link tests:
        // 2024-05-02 is day 123, 05 the hour, 053015 the second. Changing one of them means
        // changing those tables too, or the planted links would no longer lie in the way.
        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("ABC"), QStringLiteral("00"), QStringLiteral("PDF"));
        QScopedPointer<SaveData> writer(writerFor(format));
        writer->setRecordFolder(record);
        // Data is attached to the channel, health states to the station, so the SDS health file
        // falls in the station's folder, 2024/XX/ABC.
        writer->updateAcquisitionMap({{1, tree.channel}, {2, tree.station}});
        writer->onDataPacketToSave(packet(1, utcMs(QStringLiteral("2024-05-02T05:30:15.100")), 10));
        HealthStatePacket health;
        health.nodeId = 2;
        // Same instant as the data packet, since the day and hour folders of the health file come
        // from the health state's own time.
        health.timeStamp = utcMs(QStringLiteral("2024-05-02T05:30:15.100"));
        health.categories.append({QStringLiteral("GPS"), {{QStringLiteral("fix"), 1}}});
        writer->onHealthStatePacketToSave(health);
        // Stopped before returning, so that the callers look at a finished recording.
        writer->onStopRecording();
    }

private Q_SLOTS:
    // Fixes the text format: a category in brackets, one "key = value" line per entry, and a blank
    // line at the end of each packet, not of each category. Neither the node identifier nor the
    // time is written.
    void healthStateFileIsWrittenByteForByte()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("healthState.ini"));
        HealthStatePacket first;
        first.nodeId = 3;
        // Given as k2, k1, Temp, these come out as Temp, k1, k2: keys are sorted, capitals before
        // small letters, whatever the order of insertion.
        first.categories.append({QStringLiteral("A"), {{QStringLiteral("k2"), QStringLiteral("x")},
                                                       {QStringLiteral("k1"), 1},
                                                       {QStringLiteral("Temp"), QStringLiteral("21 °C")}}});
        // A category without entries still gets its heading, so that it is not lost from the file.
        first.categories.append({QStringLiteral("B"), {}});
        HealthStatePacket second;
        second.categories.append({QStringLiteral("C"), {{QStringLiteral("z"), 2.5}}});

        // A new writer for each packet on the same path: the second must add to what the first
        // left, not replace it.
        for (const HealthStatePacket& packet : {first, second}) {
            WriterHealthState writer;
            writer.setFileName(path);
            QVERIFY(writer.startWriting());
            writer.writeHealthState(packet);
            QVERIFY(writer.close());
        }
        // The degree sign is expected as its two UTF-8 bytes. The literal is cut before "C"
        // because C is a hexadecimal digit and would otherwise be read as part of the \xb0 escape.
        QCOMPARE(contentsOf(path), QByteArray("[A]\nTemp = 21 \xc2\xb0" "C\nk1 = 1\nk2 = x\n[B]\n\n[C]\nz = 2.5\n\n"));
    }

    // A write before startWriting() must log an error and leave no file behind, and close() must
    // report that there was nothing to close.
    void healthStateWriteWithoutOpenIsRefused()
    {
        QTemporaryDir dir;
        LogCapture log;
        WriterHealthState writer;
        writer.setFileName(dir.filePath(QStringLiteral("h.ini")));
        writer.writeHealthState(HealthStatePacket());
        QVERIFY(log.contains(LogLevels::Error, QStringLiteral("non ouvert")));
        QVERIFY(!QFile::exists(writer.getFileName()));
        QVERIFY(!writer.close());
    }

    // Guards the binary layout that a later recording has to read back from a leftover file. A
    // record is node 4 bytes, frequency 8, timestamp 8, unit as a 4-byte length and UTF-16 text,
    // sensibility 8, sample count 4, then 8 bytes per sample: 36 bytes plus the text and the
    // samples.
    void packetFileRecordsHaveTheirFixedLayout()
    {
        QTemporaryDir dir;
        IOPackets io;
        io.setFileName(dir.filePath(QStringLiteral("p.temp")));
        QVERIFY(io.startWriting({QStringLiteral("AB"), QStringLiteral("C")}));
        DataPacket withUnit = packet(7, 1234.5, 3, 10.0, QStringLiteral("°C"), 0.25);
        // The other extreme: no samples and a null unit, which must come back null and not merely
        // empty.
        DataPacket nullUnit = packet(8, 99.0, 0, 1.0, QString());
        io.writeData(withUnit);
        io.writeData(nullUnit);
        QVERIFY(io.close());
        // The second close() finds nothing open and says so.
        QVERIFY(!io.close());

        // The codes first, from the first byte: a mark, then each as a data-stream text.
        const QByteArray head = QByteArray("\x89HVPK\r\n\x1a", 8) + QByteArray("\x00\x00\x00\x04\x00" "A\x00" "B", 8)
            + QByteArray("\x00\x00\x00\x02\x00" "C", 6);
        const QByteArray bytes = contentsOf(io.getFileName());
        // The lengths are passed to QByteArray wherever the text contains zero bytes, as it would
        // otherwise stop at the first one.
        QCOMPARE(bytes.left(head.size()), head);
        // Header 8 + 8 + 6 = 22 bytes, first record 36 + 4 for the two UTF-16 characters of the
        // unit + 24 for three samples = 64, second record 36: 122 bytes in all.
        QCOMPARE(bytes.size(), head.size() + (36 + 4 + 24) + 36);
        // Offset 20 in a record is where the unit's length stands, after 4 + 8 + 8 bytes. It
        // counts bytes, not characters: 4 for "°C".
        QCOMPARE(bytes.mid(head.size() + 20, 4), QByteArray("\x00\x00\x00\x04", 4));
        // QDataStream marks a null string with a length of 0xffffffff, which is how the reader
        // tells it from an empty one.
        QCOMPARE(bytes.mid(head.size() + 64 + 20, 4), QByteArray("\xff\xff\xff\xff"));
        QCOMPARE(io.size(), qint64(bytes.size()));
        IOPackets::Names codes;
        // The size and the codes are both asked for between close() and startReading(): neither
        // needs the caller to open the file first.
        QVERIFY(io.codes(&codes));
        QCOMPARE(codes.station, QStringLiteral("AB"));
        QCOMPARE(codes.channel, QStringLiteral("C"));

        QVERIFY(io.startReading());
        // Only packets come back from readData(): the codes at the head of the file must be
        // skipped, not taken for a record.
        const QList<DataPacket> back = io.readData();
        io.close();
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[0].nodeId, 7u);
        QCOMPARE(back[0].unit, QStringLiteral("°C"));
        QCOMPARE(back[0].values, withUnit.values);
        QCOMPARE(back[0].timestamp, 1234.5);
        QCOMPARE(back[0].sensibility, 0.25);
        QVERIFY(back[1].unit.isNull());
        QVERIFY(back[1].values.isEmpty());
        QVERIFY(io.destroy());
        QVERIFY(!QFile::exists(io.getFileName()));
    }

    void truncatedLastRecordIsDropped_data()
    {
        // Bytes removed from the end of the file. The last record is 36 + 4 + 40 = 80 bytes, so a
        // cut of 62 leaves 18 and stops in the timestamp (bytes 12 to 19), 54 leaves 26 and stops
        // in the unit's text, and 30 leaves 50, one sample and a quarter.
        QTest::addColumn<int>("cut");
        QTest::newRow("inside the timestamp") << 62;
        QTest::newRow("inside the unit") << 54;
        QTest::newRow("inside the samples") << 30;
        QTest::newRow("one sample short") << 8;
        QTest::newRow("one byte short") << 1;
    }

    // A recording ended in the middle of a write leaves a partial last record. The whole ones
    // before it must still be read, the partial one dropped rather than returned with fewer
    // samples, and a warning must name the file.
    void truncatedLastRecordIsDropped()
    {
        QFETCH(int, cut);
        QTemporaryDir dir;
        IOPackets io;
        io.setFileName(dir.filePath(QStringLiteral("p.temp")));
        QVERIFY(io.startWriting());
        io.writeData(packet(1, 0.0, 5));
        // Follows the first packet and takes its values from 5.0, so a sample of this record
        // slipping into the result would show.
        io.writeData(packet(1, 50.0, 5, 100.0, QStringLiteral("Pa"), 0.5, 5.0));
        io.close();
        QFile file(io.getFileName());
        QVERIFY(file.resize(file.size() - cut));

        LogCapture log;
        QVERIFY(io.startReading());
        const QList<DataPacket> back = io.readData();
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].values, QVector<double>({0, 1, 2, 3, 4}));
        QVERIFY(log.contains(LogLevels::Warn, io.getFileName()));
    }

    void miniSeedWriterRecordsReadBack()
    {
        QTemporaryDir dir;
        // The space and the accents check that the path survives its conversion to the file name
        // bytes that the system expects.
        const QString path = dir.filePath(QStringLiteral("dossier été/out.mseed"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const double t0 = utcMs(QStringLiteral("2024-05-02T05:30:15.250"));
        {
            WriterMSeed writer;
            QVERIFY(writer.setFileName(path));
            writer.setNetwork(QStringLiteral("XX"));
            writer.setStation(QStringLiteral("ABC"));
            writer.setLocation(QStringLiteral("00"));
            writer.setChannel(QStringLiteral("PDF"));
            writer.setDataPacket(packet(1, t0, 100, 100.0, QStringLiteral("Pa"), 0.5, -50.25));
            // 100 samples of 8 bytes fit in one 4096-byte record, which is written in full even
            // though it is not filled.
            QVERIFY(writer.write());
            // Flushed record by record: the file is complete while the writer still holds it.
            QCOMPARE(QFileInfo(path).size(), qint64(4096));
            // 1000 samples are 8000 bytes, too many for one record: the packet is split in two.
            // Together with the first this makes the three records expected below.
            writer.setDataPacket(packet(1, t0 + 1000.0, 1000, 100.0));
            QVERIFY(writer.write());
        }
        const QList<Record> records = readMSeed(path);
        QCOMPARE(QFileInfo(path).size(), qint64(4096) * records.size());
        QCOMPARE(records.size(), 1 + 2);
        QCOMPARE(records[0].recordLength, 4096);
        QCOMPARE(int(records[0].encoding), int(DE_FLOAT64));
        QCOMPARE(records[0].network, QStringLiteral("XX"));
        QCOMPARE(records[0].station, QStringLiteral("ABC"));
        QCOMPARE(records[0].location, QStringLiteral("00"));
        QCOMPARE(records[0].channel, QStringLiteral("PDF"));
        QCOMPARE(records[0].startMicroseconds, qint64(t0) * 1000);
        QCOMPARE(records[0].sampleRate, 100.0);
        QCOMPARE(records[0].samples, packet(1, t0, 100, 100.0, QString(), 1.0, -50.25).values);
        // How the samples are shared out between the two records is left open; only their
        // sequence, end to end, is checked.
        QVector<double> second = records[1].samples + records[2].samples;
        QCOMPARE(second, packet(1, 0, 1000).values);
        QCOMPARE(records[1].startMicroseconds, qint64(t0 + 1000.0) * 1000);
    }

    void miniSeedWriterAppendsOrOverwrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("v.mseed"));
        // A new writer on each call, so that the choice between adding and replacing is made on a
        // file left by another writer, not on a handle still open.
        const auto writeOne = [&](bool overwrite, double first) {
            WriterMSeed writer;
            writer.setFileName(path);
            if (overwrite)
                writer.enableOverWrite(true);
            writer.setDataPacket(packet(1, 0.0, 10, 10.0, QString(), 1.0, first));
            return writer.write();
        };
        QVERIFY(writeOne(false, 0));
        QVERIFY(writeOne(false, 100));
        QCOMPARE(readMSeed(path).size(), 2);
        // Overwriting is asked for after the name is set and still has to drop both earlier
        // records: only the one starting at 200 is left.
        QVERIFY(writeOne(true, 200));
        const QList<Record> records = readMSeed(path);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].samples.first(), 200.0);
    }

    void miniSeedWriterTimesAreTruncatedMicroseconds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.mseed"));
        WriterMSeed writer;
        writer.setFileName(path);
        // 1000.0006 ms is 1000000.6 µs: truncation gives 1000000 where rounding would give
        // 1000001.
        writer.setDataPacket(packet(1, 1000.0006, 3, 10.0));
        QVERIFY(writer.write());
        QCOMPARE(readMSeed(path).value(0).startMicroseconds, qint64(1000000));
    }

    void miniSeedWriterRefusals()
    {
        QTemporaryDir dir;
        LogCapture log;
        WriterMSeed empty;
        const QString path = dir.filePath(QStringLiteral("e.mseed"));
        QVERIFY(empty.setFileName(path));
        // A packet without samples makes no miniSEED record: write() must fail and log it rather
        // than report success for nothing.
        empty.setDataPacket(packet(1, 0.0, 0));
        QVERIFY(!empty.write());
        QVERIFY(log.contains(LogLevels::Error, QStringLiteral("Erreur d'écriture du paquet miniSEED")));
        // QFileInfo also gives 0 for a missing file, so this proves that nothing was written, not
        // that the file exists.
        QCOMPARE(QFileInfo(path).size(), qint64(0));

        WriterMSeed unopened;
        const QString bad = dir.filePath(QStringLiteral("missing/folder/x.mseed"));
        // The writer does not create missing folders; it is up to its caller to make them. After
        // the failed opening, write() must still return false and not crash.
        QVERIFY(!unopened.setFileName(bad));
        QVERIFY(log.contains(LogLevels::Error, QStringLiteral("Échec de l'ouverture du fichier %1").arg(bad)));
        unopened.setDataPacket(packet(1, 0.0, 3));
        QVERIFY(!unopened.write());
    }

    // A file is named after the second of the first packet it receives, and a channel then keeps
    // its file for the whole recording.
    void singleFileRecordingNamesAndCodes()
    {
        QTemporaryDir dir;
        Tree a = deviceTree(QStringLiteral("XX"), QStringLiteral("ABC_1"), QString(), QStringLiteral("PDF"));
        Tree b = deviceTree(QStringLiteral("XX"), QStringLiteral("ABC_1"), QString(), QStringLiteral("LKO"));
        Tree c = deviceTree(QStringLiteral("XX"), QStringLiteral("DEF"), QStringLiteral("10"), QStringLiteral("BDF"));
        SaveMSeedData writer;
        writer.setRecordFolder(dir.path());
        writer.updateAcquisitionMap({{1, a.channel}, {2, b.channel}, {3, c.channel}, {4, a.station}});

        writer.onDataPacketToSave(packet(1, utcMs(QStringLiteral("2024-05-02T05:30:15.100")), 10));
        // 15.900 is cut to the second, not rounded to 16: this channel joins the file that the
        // first one opened at 15.100.
        writer.onDataPacketToSave(packet(2, utcMs(QStringLiteral("2024-05-02T05:30:15.900")), 10));
        writer.onDataPacketToSave(packet(3, utcMs(QStringLiteral("2024-05-02T05:30:16.000")), 10));
        // A day later the channel stays in its file.
        writer.onDataPacketToSave(packet(1, utcMs(QStringLiteral("2024-05-03T07:00:00.000")), 10));
        // Node 99 is not in the map, so its packet is ignored. Were it recorded, its time 0 would
        // add a save_19700101_000000 file to the list checked below.
        writer.onDataPacketToSave(packet(99, 0.0, 10));
        HealthStatePacket health;
        health.nodeId = 4;
        health.categories.append({QStringLiteral("GPS"), {{QStringLiteral("fix"), 1}}});
        writer.onHealthStatePacketToSave(health);
        // Made before the stop, as a spy sees only the signals emitted after its creation.
        QSignalSpy finished(&writer, &SaveData::writingFinished);
        writer.onStopRecording();
        QCOMPARE(finished.count(), 1);

        QDir folder(dir.path());
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
                 QStringList({QStringLiteral("healthState.ini"), QStringLiteral("save_20240502_053015.mseed"),
                              QStringLiteral("save_20240502_053016.mseed")}));
        const QList<Record> shared = readMSeed(folder.filePath(QStringLiteral("save_20240502_053015.mseed")));
        // In the order of arrival: channel 1, channel 2, then channel 1 again from the day after.
        QCOMPARE(shared.size(), 3);
        // The station level "ABC_1" carries the location: the records say so too.
        QCOMPARE(shared[0].station, QStringLiteral("ABC"));
        QCOMPARE(shared[0].location, QStringLiteral("1"));
        QCOMPARE(shared[0].channel, QStringLiteral("PDF"));
        QCOMPARE(shared[1].channel, QStringLiteral("LKO"));
        QCOMPARE(shared[2].channel, QStringLiteral("PDF"));
        const QList<Record> other = readMSeed(folder.filePath(QStringLiteral("save_20240502_053016.mseed")));
        QCOMPARE(other.value(0).station, QStringLiteral("DEF"));
        QCOMPARE(other.value(0).location, QStringLiteral("10"));
        QCOMPARE(contentsOf(folder.filePath(QStringLiteral("healthState.ini"))), QByteArray("[GPS]\nfix = 1\n\n"));
    }

    // A tree that starts at the station, with no network above it and no location below, must
    // still give records with complete codes: network XX and location 00.
    void missingNetworkAndLocationLevelsGetDefaults()
    {
        QTemporaryDir dir;
        auto station = TestFileNode::create(QStringLiteral("STA"));
        station->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::STATION);
        auto channel = station->addChild(QStringLiteral("HHZ"), IDataSourceNode::DATA);
        channel->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::CHANNEL);
        SaveMSeedData writer;
        writer.setRecordFolder(dir.path());
        writer.updateAcquisitionMap({{5, channel}});
        writer.onDataPacketToSave(packet(5, 0.0, 4));
        // Time 0 is the epoch, hence the name. The file is read while the writer is alive and not
        // stopped: each packet is on disk as soon as it has been handed over.
        const QList<Record> records = readMSeed(dir.filePath(QStringLiteral("save_19700101_000000.mseed")));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].network, QStringLiteral("XX"));
        QCOMPARE(records[0].location, QStringLiteral("00"));
        QCOMPARE(records[0].station, QStringLiteral("STA"));
    }

    void sdsRecordingPaths_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QStringList>("files");
        // The day of the packet's start, in UTC, chooses the file: 2024-05-02 is day 123 (31 + 29
        // + 31 + 30 + 2), and exactly midnight already belongs to day 124.
        QTest::newRow("midnight starts the next day")
            << QStringLiteral("ABC") << QStringLiteral("00") << QStringLiteral("PDF")
            << QStringList({QStringLiteral("2024-05-02T23:59:59.000"), QStringLiteral("2024-05-03T00:00:00.000")})
            << QStringList({QStringLiteral("2024/XX/ABC/PDF.D/XX.ABC.00.PDF.D.2024.123"),
                            QStringLiteral("2024/XX/ABC/PDF.D/XX.ABC.00.PDF.D.2024.124")});
        // The year changes in the top folder and in the file name together, and the day is padded
        // to three digits.
        QTest::newRow("new year")
            << QStringLiteral("ABC") << QStringLiteral("00") << QStringLiteral("PDF")
            << QStringList({QStringLiteral("2023-12-31T23:59:59.000"), QStringLiteral("2024-01-01T00:00:00.000")})
            << QStringList({QStringLiteral("2023/XX/ABC/PDF.D/XX.ABC.00.PDF.D.2023.365"),
                            QStringLiteral("2024/XX/ABC/PDF.D/XX.ABC.00.PDF.D.2024.001")});
        QTest::newRow("2026 into 2027")
            << QStringLiteral("SX") << QStringLiteral("LX") << QStringLiteral("BDF")
            << QStringList({QStringLiteral("2026-12-31T23:59:59.000"), QStringLiteral("2027-01-01T00:00:00.000")})
            << QStringList({QStringLiteral("2026/XX/SX/BDF.D/XX.SX.LX.BDF.D.2026.365"),
                            QStringLiteral("2027/XX/SX/BDF.D/XX.SX.LX.BDF.D.2027.001")});
        // Codes are cut to eight characters, in the folders and in the file name alike. The
        // location level, 00, wins over the "_2" carried by the station's name.
        QTest::newRow("long codes") << QStringLiteral("STATIONLONG_2") << QStringLiteral("00")
                                    << QStringLiteral("ABCDEFGHIJ") << QStringList({QStringLiteral("2024-05-02T01:00:00")})
                                    << QStringList({QStringLiteral(
                                           "2024/XX/STATIONL/ABCDEFGH.D/XX.STATIONL.00.ABCDEFGH.D.2024.123")});
        // The location keeps its place between the dots even with nothing in it, hence the two
        // dots in a row.
        QTest::newRow("empty location") << QStringLiteral("ABC") << QString(QLatin1String("")) << QStringLiteral("PDF")
                                        << QStringList({QStringLiteral("2024-05-02T01:00:00")})
                                        << QStringList({QStringLiteral("2024/XX/ABC/PDF.D/XX.ABC..PDF.D.2024.123")});
        QTest::newRow("station carrying its location")
            << QStringLiteral("ABC_1") << QString() << QStringLiteral("PDF")
            << QStringList({QStringLiteral("2024-05-02T01:00:00")})
            << QStringList({QStringLiteral("2024/XX/ABC/PDF.D/XX.ABC.1.PDF.D.2024.123")});
    }

    void sdsRecordingPaths()
    {
        QFETCH(QString, station);
        QFETCH(QString, location);
        QFETCH(QString, channel);
        QFETCH(QStringList, times);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("XX"), station, location, channel);
        SaveMSeedSDSData writer;
        writer.setRecordFolder(dir.path());
        writer.updateAcquisitionMap({{1, tree.channel}});
        // times[i] and files[i] go together: each packet must end up alone in its own file.
        for (const QString& time : times)
            writer.onDataPacketToSave(packet(1, utcMs(time), 100));
        writer.onStopRecording();
        for (int i = 0; i < files.size(); ++i) {
            const QList<Record> records = readMSeed(dir.filePath(files[i]));
            QCOMPARE(records.size(), 1);
            QCOMPARE(records[0].startMicroseconds, qint64(utcMs(times[i])) * 1000);
        }
    }

    // The level of the node decides the place: a network's states go to the network folder, a
    // station's to the station folder, and a channel's beside the station's, with the channel code
    // in front of the file name. All are read before any stop, so a state is written as soon as it
    // arrives.
    void sdsHealthStatePaths()
    {
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("ABC_1"), QString(), QStringLiteral("PDF"));
        SaveMSeedSDSData writer;
        writer.setRecordFolder(dir.path());
        writer.updateAcquisitionMap({{1, tree.network}, {2, tree.station}, {3, tree.channel}});
        LogCapture log;
        // Node 2 comes twice, so its file must hold both blocks. Node 9 is not in the map and must
        // leave nothing in the three files.
        for (NodeIdentifier id : {1u, 2u, 3u, 2u, 9u}) {
            HealthStatePacket health;
            health.nodeId = id;
            health.timeStamp = utcMs(QStringLiteral("2024-05-02T01:00:00"));
            health.categories.append({QStringLiteral("N"), {{QStringLiteral("id"), id}}});
            writer.onHealthStatePacketToSave(health);
        }
        QCOMPARE(contentsOf(dir.filePath(QStringLiteral("2024/XX/healthState.ini"))), QByteArray("[N]\nid = 1\n\n"));
        QCOMPARE(contentsOf(dir.filePath(QStringLiteral("2024/XX/ABC/healthState.ini"))),
                 QByteArray("[N]\nid = 2\n\n[N]\nid = 2\n\n"));
        QCOMPARE(contentsOf(dir.filePath(QStringLiteral("2024/XX/ABC/PDFhealthState.ini"))), QByteArray("[N]\nid = 3\n\n"));
        // An unknown node is passed over before its type is looked at, so it must not cause the
        // message about a node of no known type.
        QVERIFY(!log.contains(LogLevels::Debug, QStringLiteral("n'appartien à aucun type")));
    }

    // Two recorders in turn, each destroyed before the next one starts: the second must continue
    // the day's file, leaving two records and not one.
    void restartedRecordingAppendsToTheDayFile()
    {
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("ABC"), QStringLiteral("00"), QStringLiteral("PDF"));
        for (int run = 0; run < 2; ++run) {
            SaveMSeedSDSData writer;
            writer.setRecordFolder(dir.path());
            writer.updateAcquisitionMap({{1, tree.channel}});
            writer.onDataPacketToSave(packet(1, utcMs(QStringLiteral("2024-05-02T01:00:00")) + run * 1000.0, 10));
        }
        QCOMPARE(readMSeed(dir.filePath(QStringLiteral("2024/XX/ABC/PDF.D/XX.ABC.00.PDF.D.2024.123"))).size(), 2);
    }

    // An SDS reader knows nothing of the recorder: it builds the path from the stream codes and
    // the day, and must find every sample recorded that day there, across a new year too.
    void sdsDayFileIsFoundByItsSdsName()
    {
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("NX"), QStringLiteral("SX"), QStringLiteral("LX"), QStringLiteral("BDF"));
        QList<DataPacket> recorded;
        {
            SaveMSeedSDSData writer;
            writer.setRecordFolder(dir.path());
            writer.updateAcquisitionMap({{1, tree.channel}});
            // Four packets of one second from 23:59:58: two end exactly at midnight, two start
            // there. None straddles the two days, so each file should hold 200 samples.
            double t = utcMs(QStringLiteral("2026-12-31T23:59:58.000"));
            for (int i = 0; i < 4; ++i, t += 1000.0) {
                recorded.append(packet(1, t, 100, 100.0, QStringLiteral("Pa"), 0.5, i * 100.0 - 150.5));
                writer.onDataPacketToSave(recorded.last());
            }
            writer.onStopRecording();
        }
        // Built from the codes and the date alone, without asking the recorder, so that a shared
        // mistake cannot hide. The first arg() fills both places of the year; the day is padded,
        // so 1 January gives 001.
        const auto sdsPath = [&](const QDate& day) {
            return dir.filePath(QStringLiteral("%1/NX/SX/BDF.D/NX.SX.LX.BDF.D.%1.%2")
                                    .arg(day.year())
                                    .arg(day.dayOfYear(), 3, 10, QLatin1Char('0')));
        };
        const QDate lastDay(2026, 12, 31);
        for (const QDate& day : {lastDay, lastDay.addDays(1)}) {
            QVector<double> expected;
            for (const DataPacket& p : qAsConst(recorded)) {
                // The date is taken in UTC, as the recorder does. In local time the packets would
                // be split at another hour.
                if (QDateTime::fromMSecsSinceEpoch(qint64(p.timestamp), Qt::UTC).date() == day)
                    expected += p.values;
            }
            QVector<double> read;
            for (const Record& record : readMSeed(sdsPath(day))) {
                QCOMPARE(record.network, QStringLiteral("NX"));
                QCOMPARE(record.channel, QStringLiteral("BDF"));
                read += record.samples;
            }
            QCOMPARE(read, expected);
            // The import recognises the file by its content, whatever its name.
            QScopedPointer<ImportData> reader(importReaderFor(sdsPath(day)));
            QVERIFY(qobject_cast<ImportMSeedData*>(reader.data()));
        }
    }

    // A day begun under the name ending in .mseed is neither renamed nor continued: its one record
    // stays there and the new packets go to the SDS name.
    void resumedArchiveOfTheOldNamingGoesOnUnderTheSdsName()
    {
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("ABC"), QStringLiteral("00"), QStringLiteral("PDF"));
        const QString sdsName = dir.filePath(QStringLiteral("2024/XX/ABC/PDF.D/XX.ABC.00.PDF.D.2024.123"));
        const QString oldName = sdsName + QStringLiteral(".mseed");
        QVERIFY(QDir().mkpath(QFileInfo(oldName).absolutePath()));
        {
            WriterMSeed old;
            QVERIFY(old.setFileName(oldName));
            old.setDataPacket(packet(1, utcMs(QStringLiteral("2024-05-02T00:00:00")), 10));
            QVERIFY(old.write());
        }
        LogCapture log;
        {
            SaveMSeedSDSData writer;
            writer.setRecordFolder(dir.path());
            writer.updateAcquisitionMap({{1, tree.channel}});
            // Two packets on day 123 and one on day 124: the warning about the old file must come
            // once, not for each packet, nor again when the day changes.
            for (const QString& time : {QStringLiteral("2024-05-02T01:00:00"), QStringLiteral("2024-05-02T01:00:01"),
                                        QStringLiteral("2024-05-03T00:00:00")})
                writer.onDataPacketToSave(packet(1, utcMs(time), 100));
        }
        QCOMPARE(readMSeed(oldName).size(), 1);
        QCOMPARE(readMSeed(sdsName).size(), 2);
        QCOMPARE(log.count(LogLevels::Warn, oldName), 1);
    }

    // As root, into a record folder every account may write (sticky, as /tmp or a shared
    // station folder): a link another account planted where a file of the recording goes
    // leads nowhere, the writer's own link is followed.
    void linkPlantedInASharedRecordFolder_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("others");
        const QList<std::tuple<const char*, FormatType, QString>> files = {
            {"Zelvo, health states", ZELVO_SINGLE_FILE, QStringLiteral("2024-123/05/healthState.ini")},
            {"Zelvo tree, health states", ZELVO_TREE, QStringLiteral("2024-123/05/healthState.ini")},
            {"miniSEED, data", MSEED_SINGLE_FILE, QStringLiteral("save_20240502_053015.mseed")},
            {"miniSEED, health states", MSEED_SINGLE_FILE, QStringLiteral("healthState.ini")},
            {"SDS, data", MSEED_SDS, QStringLiteral("2024/XX/ABC/PDF.D/XX.ABC.00.PDF.D.2024.123")},
            {"SDS, health states", MSEED_SDS, QStringLiteral("2024/XX/ABC/healthState.ini")}};
        // Each file is tried with both owners, which makes twelve rows. The foreign link shows
        // that the recording is held back, our own that it is held back by the owner and not by
        // the link itself.
        for (const auto& row : files) {
            for (bool others : {true, false}) {
                QTest::addRow("%s, %s", std::get<0>(row), others ? "another account's link" : "own link")
                    << int(std::get<1>(row)) << std::get<2>(row) << others;
            }
        }
    }

    void linkPlantedInASharedRecordFolder()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        QFETCH(bool, others);
        if (!FailingDisk::canGiveAway())
            QSKIP("only root can make a link of another account");
        QTemporaryDir dir;
        // Kept outside the record folder, so that plantSharedLink() does not open its folder to
        // everyone on its way up.
        const QString secret = dir.filePath(QStringLiteral("root/fichier"));
        QVERIFY(QDir().mkpath(QFileInfo(secret).path()));
        QVERIFY(::chmod(QFile::encodeName(QFileInfo(secret).path()).constData(), 0700) == 0);
        const QByteArray former("à root seul\n");
        QVERIFY(FailingDisk::write(secret, former));
        const QString record = dir.filePath(QStringLiteral("partage"));
        const QString link = record + QLatin1Char('/') + file;
        // Each folder on the way shared as the record folder is.
        QVERIFY(plantSharedLink(record, link, secret, others));

        LogCapture log;
        recordOneSecond(FormatType(format), record);

        // Whoever owns it, the link must still be there: the writer may not remove it or put a
        // file in its place.
        QVERIFY(QFileInfo(link).isSymLink());
        if (others) {
            QCOMPARE(contentsOf(secret), former);
            // The cause names the link the program does not follow, not the system's refusal.
            QVERIFY(log.contains(-1, QStringLiteral("%1 est un lien symbolique d'un autre compte").arg(link)));
        } else {
            // Through our own link the recording reaches the target, which must have grown.
            QVERIFY(contentsOf(secret).size() > former.size());
        }
    }

    // The same with the link planted in place of a folder the recording makes: another
    // account's leads the writer to make nothing inside the folder it points to (root's own,
    // private), the writer's own is followed.
    void folderLinkPlantedInASharedRecordFolder_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("others");
        const QList<std::tuple<const char*, FormatType, QString>> folders = {
            {"Zelvo, day folder", ZELVO_SINGLE_FILE, QStringLiteral("2024-123")},
            {"Zelvo tree, day folder", ZELVO_TREE, QStringLiteral("2024-123")},
            {"SDS, network folder", MSEED_SDS, QStringLiteral("2024/XX")}};
        for (const auto& row : folders) {
            for (bool others : {true, false}) {
                QTest::addRow("%s, %s", std::get<0>(row), others ? "another account's link" : "own link")
                    << int(std::get<1>(row)) << std::get<2>(row) << others;
            }
        }
    }

    void folderLinkPlantedInASharedRecordFolder()
    {
        QFETCH(int, format);
        QFETCH(QString, folder);
        QFETCH(bool, others);
        if (!FailingDisk::canGiveAway())
            QSKIP("only root can make a link of another account");
        QTemporaryDir dir;
        const QString secret = dir.filePath(QStringLiteral("root"));
        QVERIFY(QDir().mkpath(secret));
        QVERIFY(::chmod(QFile::encodeName(secret).constData(), 0700) == 0);
        // One known file in the target folder, against which anything the recording makes there
        // will show.
        QVERIFY(FailingDisk::write(secret + QStringLiteral("/fichier"), "à root seul\n"));
        const QString record = dir.filePath(QStringLiteral("partage"));
        const QString link = record + QLatin1Char('/') + folder;
        QVERIFY(plantSharedLink(record, link, secret, others));

        LogCapture log;
        recordOneSecond(FormatType(format), record);

        QVERIFY(QFileInfo(link).isSymLink());
        const QStringList made = FailingDisk::entries(secret);
        if (others) {
            // Neither a folder nor a file may appear behind the foreign link, and the log must
            // name the folder's link itself, not a file below it.
            QCOMPARE(made, QStringList{QStringLiteral("fichier")});
            QVERIFY(log.contains(-1, QStringLiteral("%1 est un lien symbolique d'un autre compte").arg(link)));
        } else {
            // More than the one file put there means that the recording made its folders or files
            // through our own link.
            QVERIFY2(made.size() > 1, qPrintable(made.join(QLatin1Char(' '))));
        }
    }
};

// The moc output is included after this line because the Q_OBJECT class is declared in a source
// file, not in a header; without it the class's meta-object code would be missing at link time.
HALVOREN_TEST_MAIN(TestRecordingWriters)
#include "tst_recordingwriters.moc"
