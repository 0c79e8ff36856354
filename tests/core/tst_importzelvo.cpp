/*
 * Checks Zelvo import by making files on disk, altering their bytes where the test calls for it,
 * reading them back and comparing packets and log messages with what was written. QtTest calls a
 * slot ending in _data first, then runs the slot of the same name without the suffix once for each
 * row. The damage tests find blocks through the header length and the offset table in the raw
 * bytes, so they follow the block layout the library actually wrote. For damage inside a file the
 * expected samples come from IndependentZelvoDecoder, not from the reader under test. Each test
 * that touches files has its own temporary folder and log capture, so tests share no state.
 */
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

// Zelvo files read back: told by their magic, recorded files read as written, and files cut
// short or damaged inside keeping only what their blocks truly hold.
class TestImportZelvo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Four bytes decide the match, in either case, and the last row covers a file with no bytes at
    // all. The dots are only filler after the magic.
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

    // Each row is written to a file named f.mseed and then tested, so a match cannot come from the
    // extension. The miniSEED test must refuse every row too, including the ones that are not
    // Zelvo, because the name alone must not be enough for it either.
    void zelvoFileTestLooksAtTheMagic()
    {
        QFETCH(QByteArray, start);
        QFETCH(bool, match);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("f.mseed")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(start);
        // Closing flushes the bytes to disk; the match test opens the file by name and could
        // otherwise see it still empty.
        file.close();
        QCOMPARE(ImportZelvoData::fileMatch(file.fileName()), match);
        QVERIFY(!ImportMSeedData::fileMatch(file.fileName()));
    }

    // Sends the same packets through both writers, then reads each file twice with separate
    // objects: one for the node tree that readInfo builds, one for the samples that readNode
    // returns. Both formats must give back the start time and the values of the original packets.
    void recordedFilesImportBack()
    {
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("ABC_1"), QString(), QStringLiteral("PDF"));
        const double t0 = utcMs(QStringLiteral("2024-05-02T05:30:15.250"));
        QList<DataPacket> sent;
        // Five packets of 100 samples at 100 Hz, each starting 1000 ms after the one before, so
        // they join without a gap into 500 samples over five seconds. That continuity is what lets
        // the Zelvo reader be held to a single packet further down.
        for (int i = 0; i < 5; ++i)
            sent.append(packet(1, t0 + i * 1000.0, 100, 100.0, QStringLiteral("°C"), 0.5, -250.0 + i * 100.0));
        // The casts give both pointers the common base type that the initializer list needs. The
        // loop owns the writers and deletes each one itself.
        for (SaveData* writer : {static_cast<SaveData*>(new SaveMSeedData), static_cast<SaveData*>(new SaveZelvoData)}) {
            writer->setRecordFolder(dir.path());
            writer->updateAcquisitionMap({{1, tree.channel}});
            for (const DataPacket& p : sent)
                writer->onDataPacketToSave(p);
            // Recording has to be stopped before the writer goes away and before anything reads
            // the files.
            writer->onStopRecording();
            delete writer;
        }
        // The values of all packets end to end, which is the form both readers are compared
        // against.
        QVector<double> all;
        for (const DataPacket& p : sent)
            all += p.values;

        // Each file is given to the reader that recognises its content, whatever its name.
        const QString mseed = dir.filePath(QStringLiteral("recording.dat"));
        // The miniSEED file loses its extension here, so only its content can identify it. The
        // rename also proves that the writer named the file after the first sample's time,
        // 05:30:15 on 2 May 2024.
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("save_20240502_053015.mseed")), mseed));
        const QString zelvo = dir.filePath(QStringLiteral("2024-123/05/ABC13015.00c"));
        // The Zelvo path compared here sits in a folder for the day of the year and one for the
        // hour: 2 May 2024 is day 31 + 29 + 31 + 30 + 2 = 123, and the recording starts in hour
        // 05.
        QVERIFY(!ImportZelvoData::fileMatch(mseed));
        QVERIFY(ImportMSeedData::fileMatch(mseed));
        QVERIFY(ImportZelvoData::fileMatch(zelvo));

        ImportMSeedData mseedInfo;
        mseedInfo.initialize(QFileInfo(mseed));
        mseedInfo.readInfo();
        // One leading space stands for one level of depth. The miniSEED tree splits ABC_1 into two
        // levels, ABC and 1, while the Zelvo tree below keeps it as one name.
        QCOMPARE(treeNames(mseedInfo.getNode()),
                 QStringList({QStringLiteral("recording.dat"), QStringLiteral(" XX"), QStringLiteral("  ABC"),
                              QStringLiteral("   1"), QStringLiteral("    PDF")}));
        ImportMSeedData mseedReader;
        const QList<DataPacket> fromMSeed = readNode(&mseedReader, mseed, QStringLiteral("recording.dat/XX/ABC/1/PDF"));
        // The number of miniSEED packets is left open: only the first timestamp, each frequency
        // and the joined values are fixed. The emptiness check must stay ahead of the call to
        // first().
        QVERIFY(!fromMSeed.isEmpty());
        QCOMPARE(fromMSeed.first().timestamp, t0);
        for (const DataPacket& p : fromMSeed)
            QCOMPARE(p.frequency, 100.0);
        QCOMPARE(valuesOf(fromMSeed), all);

        ImportZelvoData zelvoInfo;
        zelvoInfo.initialize(QFileInfo(zelvo));
        // The spy has to be attached before readInfo, since it only records signals emitted after
        // its creation. One channel in the file means one announcement.
        QSignalSpy announced(&zelvoInfo, &ImportData::newNodeDetected);
        zelvoInfo.readInfo();
        QCOMPARE(announced.count(), 1);
        QCOMPARE(treeNames(zelvoInfo.getNode()),
                 QStringList({QStringLiteral("ABC13015.00c"), QStringLiteral(" ABC_1"), QStringLiteral("  PDF")}));
        QCOMPARE(zelvoInfo.getAcquirableNodes().size(), 1);
        ImportZelvoData zelvoReader;
        const QList<DataPacket> fromZelvo = readNode(&zelvoReader, zelvo, QString());
        // The size is checked first because the lines after it index element 0.
        QCOMPARE(fromZelvo.size(), 1);
        QCOMPARE(fromZelvo[0].nodeId, 42u);
        QCOMPARE(fromZelvo[0].values, all);
        QCOMPARE(fromZelvo[0].timestamp, t0);
        QCOMPARE(fromZelvo[0].unit, QStringLiteral("°C"));
        QCOMPARE(fromZelvo[0].sensibility, 0.5);
        QCOMPARE(fromZelvo[0].frequency, 100.0);
    }

    // Three ways an import can yield nothing: no file, a file with the right magic but unusable
    // content, and a path too long for the format. Each must leave a message for the user, and the
    // two that go through readInfo must still emit fileAtEnd once.
    void zelvoReaderFailures()
    {
        QTemporaryDir dir;
        // Created before the first read so that it is in place when the messages are logged.
        LogCapture log;
        const QString missing = dir.filePath(QStringLiteral("missing.00c"));
        ImportZelvoData reader;
        QCOMPARE(readNode(&reader, missing, QString()).size(), 0);
        QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("car il n'existe pas")));

        const QString corrupt = dir.filePath(QStringLiteral("corrupt.00c"));
        QFile file(corrupt);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Twenty-four bytes in all: the magic gets the file recognised, and the twenty bytes of
        // 0x7F behind it give no channel.
        file.write(QByteArray("ELVO") + QByteArray(20, '\x7f'));
        file.close();
        ImportZelvoData info;
        info.initialize(QFileInfo(corrupt));
        QSignalSpy atEnd(&info, &ImportData::fileAtEnd);
        info.readInfo();
        // The end signal is expected even though nothing was imported, so code waiting for it is
        // not left hanging.
        QCOMPARE(atEnd.count(), 1);
        QVERIFY(info.getNode()->getNodes().isEmpty());
        // The operator chose the file and sees no channel come: a banner tells why.
        QVERIFY(log.contains(LogLevels::ErrorToast, QFileInfo(corrupt).canonicalFilePath()));

        // A path past the format's 126 characters.
        const QString deep = dir.filePath(QString(130 - dir.path().size(), QLatin1Char('d')));
        // The folder name is sized from the temporary path, so the folder path comes to 131
        // characters, slash included, whatever the machine. With the nine characters of
        // "/long.00c" the file path reaches 140. This holds as long as the temporary path itself
        // is shorter than 130 characters.
        QVERIFY(QDir().mkpath(deep));
        const QString tooLong = deep + QStringLiteral("/long.00c");
        // The content is the same as in the previous case, so the message expected below depends
        // on the path alone.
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
        // The text in the cut column must be a key of the cutAt map in the test. An unknown text
        // would look up as 0 and empty the file.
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

    // Writes 60000 samples, shortens the file at the chosen place and reads it. What comes back
    // must be an unbroken start of the written signal at its original time, with one error naming
    // the moment where the samples stop.
    void cutZelvoFilesKeepWhatWasRead()
    {
        QFETCH(bool, smooth);
        QFETCH(QString, cut);
        // 60000 samples in blocks of 256 make 235 blocks: 234 full ones and a last one of 60000 -
        // 234 * 256 = 96 samples. Block 117 lies near the middle and starts at sample 117 * 256 =
        // 29952.
        constexpr int Count = 60000;
        constexpr int BlockSamples = 256;
        constexpr int CutBlock = 117;
        QVector<float> samples(Count);
        // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same signal on every
        // run and platform.
        quint32 noise = 12345;
        for (int i = 0; i < Count; ++i) {
            noise = noise * 1103515245u + 12345u;
            // The smooth signal holds 1000, 1001 or 1002 for 50 samples at a time. The noisy one
            // runs from -100000 to 99999. Both are whole numbers small enough for a float to hold
            // exactly, which is why the values can later be compared for equality.
            samples[i] = smooth ? float(1000 + (i / 50) % 3) : float(int(noise >> 8) % 200000 - 100000);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("STA0100.BDF"));
        {
            // The byte array must outlive the call, since its raw pointer is passed. The length is
            // counted in UTF-8 bytes, not in characters.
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
        // Bytes 6 and 7 hold the header length, and the offset table begins right after the
        // header. Entry k is a 32-bit position where block k starts and block k - 1 ends.
        const int H = qFromLittleEndian<qint16>(bytes.constData() + 6);
        const auto blockAt = [&](int k) { return qFromLittleEndian<qint32>(bytes.constData() + H + 4 * k); };
        // Positions are worked out from bytes, a copy of the whole file taken before it is
        // shortened. Two bytes past a block's start is too little for its first sample, so "block
        // start" must read the same count as "block end".
        const QMap<QString, qint64> cutAt{{QStringLiteral("none"), bytes.size()},
                                         {QStringLiteral("header"), 20},
                                         {QStringLiteral("table"), H + 8},
                                         {QStringLiteral("block end"), blockAt(CutBlock)},
                                         {QStringLiteral("block start"), blockAt(CutBlock) + 2},
                                         {QStringLiteral("inside"), (blockAt(CutBlock) + blockAt(CutBlock + 1)) / 2},
                                         {QStringLiteral("half"), bytes.size() / 2}};
        // For the "none" row this is the full size, so the file stays as it was.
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
        // An untouched file gives one packet with every sample and no error that names it.
        if (cut == QLatin1String("none")) {
            QCOMPARE(packets.size(), 1);
            QCOMPARE(packets[0].values, written);
            QCOMPARE(packets[0].timestamp, t0);
            QCOMPARE(log.count(LogLevels::Error, canonical), 0);
            return;
        }
        QCOMPARE(log.count(LogLevels::Error, canonical), 1);
        // Without a complete header there is neither a start time nor a count, so the error speaks
        // of reading the header and the span message below does not apply.
        if (cut == QLatin1String("header")) {
            QVERIFY(packets.isEmpty());
            QVERIFY(log.contains(LogLevels::Error, QStringLiteral("lecture du header")));
            return;
        }
        // An empty list counts as zero samples read, which is the result required when the offset
        // table itself is cut.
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
            // The cut falls halfway through the bytes of block 117, so the count must lie strictly
            // between 29952 and 30208: part of the block is kept, but not all of it.
            QVERIFY(read > CutBlock * BlockSamples);
            QVERIFY(read < (CutBlock + 1) * BlockSamples);
        }
        // A quarter, 15000 samples, is the lower bound that suits both signals; half the count
        // would be too strict for the quiet one.
        if (cut == QLatin1String("half"))
            QVERIFY(read > Count / 4);
        // Told from the time of the first sample missing, on the file's clock.
        const QString stop = QDateTime::fromMSecsSinceEpoch(qint64(t0) + read * 10, Qt::UTC)
                                 .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"));
        // At 100 Hz a sample lasts 10 ms. With 29952 samples read the stop is 299520 ms after
        // 10:00:00, so the message must say 02/05/2024 10:04:59.520. The first arg call fills the
        // path and the time together, and the next one fills the marker left over, the count.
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
        // Block numbers run from 0 to 234 and must be listed in ascending order, because the test
        // walks the list backwards. Text in the damage column that is not one of the four words
        // the test knows is read as a hexadecimal byte value.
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
        // Three separate spans is the most the message names one by one, and the last of them
        // reaches the end of the file, which has a wording of its own.
        QTest::newRow("three blocks, the last one at the end") << QStringLiteral("ff") << QList<int>{10, 90, 234};
        // Blocks 60 and 61 touch, so the six blocks listed form five spans. That is past three and
        // brings the summary wording into play.
        QTest::newRow("five blocks missing") << QStringLiteral("missing") << QList<int>{20, 60, 61, 100, 140, 200};
    }

    // Damages chosen blocks, asks the independent decoder which samples survive, and requires the
    // reader to give exactly those at their original times. The expected error text is then
    // rebuilt from the samples the decoder did not find.
    void damagedZelvoBlocksInsideAFileAreGaps()
    {
        QFETCH(QString, damage);
        QFETCH(QList<int>, damagedBlocks);
        constexpr int Count = 60000;
        constexpr int BlockSamples = 256;
        QVector<float> samples(Count);
        quint32 noise = 54321;
        for (int i = 0; i < Count; ++i) {
            // The same generator later supplies the noise bytes, carrying on from where the signal
            // left it, so the damage is repeatable as well.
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
        // Rounded up to 235 so that the short last block counts. The table has one entry more than
        // that, and entry 235 marks where the last block ends.
        const int blocks = (Count + BlockSamples - 1) / BlockSamples;
        const auto entry = [&](int k) { return qFromLittleEndian<qint32>(bytes.constData() + H + 4 * k); };
        const auto damageBlock = [&](int block) {
            // Start and size are taken before the table is changed; the entry that closes this
            // block is among those rewritten below.
            const int begin = entry(block);
            const int size = entry(block + 1) - begin;
            if (damage == QLatin1String("half") || damage == QLatin1String("missing")) {
                // For "half", size / 2 bytes stay and the rest goes, so a block of 301 bytes keeps
                // 150 and loses 151. For "missing" the whole block is lost.
                const int lost = damage == QLatin1String("half") ? size - size / 2 : size;
                // Every later entry, the closing one included, moves down by the bytes removed.
                // Without this the following blocks would be looked up at the wrong place and the
                // damage would spread beyond the chosen block.
                for (int k = block + 1; k <= blocks; ++k)
                    qToLittleEndian<qint32>(entry(k) - lost, bytes.data() + H + 4 * k);
                bytes.remove(begin + size - lost, lost);
            } else if (damage == QLatin1String("noise") || damage == QLatin1String("two bytes")) {
                // Noise fills the whole block, while "two bytes" touches only two, starting a
                // third of the way in.
                const int from = damage == QLatin1String("noise") ? 0 : size / 3;
                const int to = damage == QLatin1String("noise") ? size : from + 2;
                for (int i = from; i < to; ++i) {
                    noise = noise * 1103515245u + 12345u;
                    bytes[begin + i] = char(noise >> 24);
                }
            } else {
                // "ff" gives 255, "7f" gives 127 and "00" gives 0. The block keeps its length, so
                // the offset table needs no change.
                const char value = char(damage.toInt(nullptr, 16));
                bytes.replace(begin, size, QByteArray(size, value));
            }
        };
        // From the last block back, so that the offsets of the blocks still to damage hold.
        for (auto it = damagedBlocks.crbegin(); it != damagedBlocks.crend(); ++it)
            damageBlock(*it);
        // The damaged content can be shorter than the file, and writing over it without emptying
        // it first would leave old bytes at the end.
        QVERIFY(file.resize(0));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();

        // Maps a sample's index to its value for each sample the decoder could recover; an index
        // that is absent was not held.
        const QMap<int, std::int32_t> held = IndependentZelvoDecoder::heldSamples(bytes, Count, BlockSamples);
        // The decoder finds every sample written outside the damaged blocks.
        for (int i = 0; i < Count; ++i) {
            // This checks the reference itself before it is used to judge the reader: damage in
            // one block must not disturb the others.
            if (!damagedBlocks.contains(i / BlockSamples))
                QVERIFY2(held.contains(i) && held.value(i) == int(samples[i]), qPrintable(QString::number(i)));
        }
        // Makes sure the damage took effect. Half a block still holds its early samples, while a
        // block that is gone or overwritten has lost its second one. Two altered bytes promise
        // neither, so that case is left out.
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
            // Turns a packet's time back into a sample index. If block 117 is missing, the next
            // run starts 302080 ms after t0, which gives 302080 * 100 / 1000 = 30208, or 118 *
            // 256. Rounding absorbs floating-point error, and the comparison that follows requires
            // the time to sit exactly on the 10 ms grid.
            const int first = int(std::lround((packet.timestamp - t0) * packet.frequency / 1000.0));
            QCOMPARE(packet.timestamp, t0 + first * 10.0);
            for (int i = 0; i < packet.values.size(); ++i)
                shown.insert(first + i, std::int32_t(packet.values[i]));
        }
        // The sizes are compared first because a failure then prints both numbers, whereas
        // comparing the maps only says that they differ.
        QCOMPARE(shown.size(), held.size());
        QCOMPARE(shown, held);
        // Drawn as runs of samples with a gap between them.
        PDataContainer container(new DataContainer);
        QList<DataPacket> batch = packets;
        container->addPackets(batch);
        // The container must hold the recovered samples and no filler for the gaps, and as many
        // entries as there were packets.
        QCOMPARE(container->pointsCount(), held.size());
        QCOMPARE(container->count(), packets.size());
        // The held samples of the damaged block are the ones written. The format has no check
        // bytes: items changed into others of the same codes cannot be told, and are shown as
        // any decoder reads them.
        for (int block : qAsConst(damagedBlocks)) {
            // Starts at the first held sample at or after the block's start and stops when the
            // index leaves the block; for block 100 that is 25600 to 25855. A block with nothing
            // held is passed over without a comparison.
            for (auto it = held.lowerBound(block * BlockSamples);
                 damage != QLatin1String("two bytes") && it != held.cend() && it.key() / BlockSamples == block; ++it)
                QCOMPARE(it.value(), int(samples[it.key()]));
        }

        const QString canonical = QFileInfo(path).canonicalFilePath();
        // Changed bytes can still decode to a full set of samples. Nothing is then missing, and
        // the reader must log no error for the file.
        if (held.size() == Count) {
            QCOMPARE(log.count(LogLevels::Error, canonical), 0);
            return;
        }
        // The damaged spans, as the decoder finds them: first and last sample not held.
        QVector<QPair<int, int>> spans;
        // Missing samples that follow one another are joined into one span with both ends
        // included, across block borders too. If all of block 117 is lost, the span is 29952 to
        // 30207.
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
        // One message covers the whole file, however many spans it has.
        QCOMPARE(log.count(LogLevels::Error, canonical), 1);
        QString where;
        if (spans.size() <= 3) {
            QStringList named;
            // A span that reaches sample 59999 is given by its start alone, since no good sample
            // follows it; the others are given by their first and last missing sample.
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
        // If the first span already runs to the last sample, the file simply ends early and no gap
        // lies between samples, so the closing words about gaps are left out. With blocks 10, 90
        // and 234 the first span ends well before the end, and they are expected.
        const bool gaps = spans.first().second < Count - 1;
        const QString told = QStringLiteral("Fichier Zelvo %1 endommagé %2 : %3 échantillons lisibles sur 60000 "
                                            "annoncés ; les échantillons lus sont conservés%4")
                                 .arg(canonical, where)
                                 .arg(held.size())
                                 .arg(gaps ? QStringLiteral(", les autres laissés en lacune") : QString());
        QVERIFY2(log.contains(LogLevels::Error, told), qPrintable(told));
    }
};

// The class uses Q_OBJECT inside a source file, so the generated moc code has to be included here,
// after the class definition, for the program to link.
HALVOREN_TEST_MAIN(TestImportZelvo)
#include "tst_importzelvo.moc"
