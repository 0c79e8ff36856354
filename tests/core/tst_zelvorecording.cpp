/*
 * Records packets end to end: a SaveZelvoData or SaveZelvoTreeData writes them into a temporary
 * folder, and the files found there are compared by name and content. The folder and the map from
 * identifiers to nodes are set before the first packet, and onStopRecording turns the .temp files
 * still open into their final form. Tests that compare samples number them on from packet to
 * packet, so that readSignal and range together show a lost, repeated or misplaced one. A name
 * such as 2024-123/05/ABC13015.00c holds year and day of year, hour, station letters, channel
 * abbreviation (1), minute, second and counter.
 */
#include "LogCapture.h"
#include "RecordingFixtures.h"
#include "TestSetup.h"

#include "io/packet/IOPackets.h"
#include "io/zelvo/SaveZelvoData.h"
#include "io/zelvo/SaveZelvoTreeData.h"
#include "io/zelvo/WriterZelvo.h"
#include "signalfile/SignalFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

using namespace RecordingFixtures;
using namespace Halvoren::Core::Log;

namespace {
// A signal file read back through the library's exported functions.
struct Signal
{
    // Answer of the last library function called: 0 for success; after any other value the fields
    // below are not to be relied on.
    int result = -99;
    QString station;
    QString channel;
    QString unit;
    float frequency = 0.0f;
    float sensitivity = 0.0f;
    // In seconds, from the same origin as the packets' times in milliseconds.
    double begin = 0.0;
    QVector<double> samples;
};

// Reads in two calls: the first gives the header and the sample count, which sizes the buffer the
// second fills. If the first is refused, the result is not 0 and samples stays empty, so a
// comparison of either one fails in the test.
Signal readSignal(const QString& path)
{
    Signal s;
    QByteArray name = path.toUtf8();
    int nameLength = name.size();
    int error = 0;
    char station[32] = {};
    char channel[32] = {};
    char unit[32] = {};
    int count = 0;
    int type = 0;
    s.result = getSignalInfo(name.constData(), &nameLength, &error, station, channel, unit, &s.frequency, &s.begin,
                             &count, &type, &s.sensitivity);
    if (s.result != 0)
        return s;
    // Copied before the second call, which is handed the same three arrays again.
    s.station = QString::fromUtf8(station);
    s.channel = QString::fromUtf8(channel);
    s.unit = QString::fromUtf8(unit);
    // Ten places beyond the announced count, so that samples in excess can show up as a longer
    // list, and so that data() points to real memory even for a count of 0.
    std::vector<float> buffer(size_t(count) + 10);
    // With hour and duration left at -1, the tests expect the whole signal back, 300 samples in
    // the first of them.
    int year = 0, month = 0, day = 0, hour = -1, minute = 0, bufferLength = int(buffer.size()), debug = 0, read = 0;
    float second = 0.0f, duration = -1.0f, sensitivity = 0.0f, frequency = 0.0f;
    s.result = litSigElvo(name.constData(), &nameLength, &year, &month, &day, &hour, &minute, &second, &duration,
                          &bufferLength, &debug, &error, station, channel, unit, &read, &sensitivity, &frequency,
                          buffer.data());
    // Bounded by what was read, not by the buffer's size: the places left over hold zeros that
    // would pass for samples.
    for (int i = 0; i < read; ++i)
        s.samples.append(buffer[size_t(i)]);
    return s;
}

// Consecutive values: range(100, 100) is 100 to 199, what a file must hold when it starts with the
// second packet of 100 samples.
QVector<double> range(double first, int count)
{
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values.append(first + i);
    return values;
}
}

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. The class has no fields, so no test depends on another having run.
class TestZelvoRecording : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Packets that follow each other without a gap end up in one file, whose header and samples
    // must match what was sent.
    void continuousRunBecomesOneSignalFile()
    {
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("ABCDEF"), QString(), QStringLiteral("PDF"));
        SaveZelvoData writer;
        writer.setRecordFolder(dir.path());
        writer.updateAcquisitionMap({{1, tree.channel}});
        const double t0 = utcMs(QStringLiteral("2024-05-02T05:30:15.250"));
        // Each packet lasts one second, 100 samples at 100 Hz, and starts 1000 ms after the one
        // before, with values from 0, 100 and 200.
        for (int i = 0; i < 3; ++i)
            writer.onDataPacketToSave(packet(1, t0 + i * 1000.0, 100, 100.0, QStringLiteral("°C"), 0.5, i * 100.0));
        // Until the stop, the samples are under the final name with temp in place of the last c.
        // The 250 ms of the start do not appear in the name; begin, checked below, must keep them.
        QCOMPARE(filesUnder(dir.path()), QStringList(QStringLiteral("2024-123/05/ABC13015.00temp")));
        // Created before the stop, since a spy counts only the signals emitted after its
        // construction.
        QSignalSpy finished(&writer, &SaveData::writingFinished);
        writer.onStopRecording();
        // No event loop runs in between, so the signal has to be emitted before onStopRecording
        // returns.
        QCOMPARE(finished.count(), 1);

        QCOMPARE(filesUnder(dir.path()), QStringList(QStringLiteral("2024-123/05/ABC13015.00c")));
        const Signal s = readSignal(dir.filePath(QStringLiteral("2024-123/05/ABC13015.00c")));
        QCOMPARE(s.result, 0);
        // The file name keeps only ABC; the header must hold the full station.
        QCOMPARE(s.station, QStringLiteral("ABCDEF"));
        QCOMPARE(s.channel, QStringLiteral("PDF"));
        QCOMPARE(s.unit, QStringLiteral("°C"));
        QCOMPARE(s.frequency, 100.0f);
        QCOMPARE(s.sensitivity, 0.5f);
        // Rounded, because seconds times 1000 in floating point may miss the whole millisecond by
        // a hair.
        QCOMPARE(qRound64(s.begin * 1000.0), qint64(t0));
        // Whole numbers this small are exact in the library's floats, so no tolerance is needed.
        QCOMPARE(s.samples, range(0, 300));
    }

    // Each row but the first changes one property of the second packet. At 100 Hz the samples are
    // 10 ms apart and the tolerance is 4 ms either way: 996 and 1004 continue the file, 995.999
    // and 1004.001 open another.
    void newFileRules_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("sensitivity");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("files");
        // The first packet's last sample is at t0 + 990 ms; the next one is due at t0 + 1000 ms.
        QTest::newRow("on time") << 1000.0 << 0.5 << QStringLiteral("Pa") << 1;
        QTest::newRow("earliest continuation") << 996.0 << 0.5 << QStringLiteral("Pa") << 1;
        QTest::newRow("latest continuation") << 1004.0 << 0.5 << QStringLiteral("Pa") << 1;
        QTest::newRow("too early") << 995.999 << 0.5 << QStringLiteral("Pa") << 2;
        QTest::newRow("too late") << 1004.001 << 0.5 << QStringLiteral("Pa") << 2;
        // The packet is on time here, so only the changed sensitivity can open the second file;
        // the same goes for the unit below.
        QTest::newRow("sensitivity changed") << 1000.0 << 0.25 << QStringLiteral("Pa") << 2;
        QTest::newRow("unit changed") << 1000.0 << 0.5 << QStringLiteral("hPa") << 2;
    }

    // The first packet takes the helper's default frequency, unit and sensitivity. They have to
    // equal the 100 Hz, Pa and 0.5 of the "on time" row, or even that row would give two files.
    void newFileRules()
    {
        QFETCH(double, offset);
        QFETCH(double, sensitivity);
        QFETCH(QString, unit);
        QFETCH(int, files);
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QString(), QStringLiteral("PDF"));
        SaveZelvoData writer;
        writer.setRecordFolder(dir.path());
        writer.updateAcquisitionMap({{1, tree.channel}});
        const double t0 = utcMs(QStringLiteral("2024-05-02T05:30:15.000"));
        writer.onDataPacketToSave(packet(1, t0, 100));
        // Values go on from 100, so one file holds 0 to 199, and two files hold 0 to 99 and 100 to
        // 199.
        writer.onDataPacketToSave(packet(1, t0 + offset, 100, 100.0, unit, sensitivity, 100.0));
        writer.onStopRecording();
        QCOMPARE(filesUnder(dir.path()).size(), files);
        const Signal first = readSignal(dir.filePath(QStringLiteral("2024-123/05/STA13015.00c")));
        QCOMPARE(first.samples, range(0, files == 1 ? 200 : 100));
        if (files == 2) {
            // A packet at 995.999 ms still falls in second 15, whose counter 00 is used, so it
            // gets 01. From 1000 ms on the start is in second 16, where the counter begins again
            // at 00.
            const QString second = offset < 1000.0 ? QStringLiteral("STA13015.01c") : QStringLiteral("STA13016.00c");
            QCOMPARE(readSignal(dir.filePath(QStringLiteral("2024-123/05/") + second)).samples, range(100, 100));
        }
    }

    // Sixteen channels of one station show how abbreviations go past 9, and channel 1 shows how
    // the counter steps over names already in use.
    void abbreviationsAndCounters()
    {
        QTemporaryDir dir;
        QList<Tree> trees;
        AcquisitionNodes nodes;
        for (int i = 0; i < 16; ++i) {
            trees.append(deviceTree(QStringLiteral("XX"), QStringLiteral("ST"), QString(), QStringLiteral("C%1").arg(i)));
            nodes.insert(NodeIdentifier(i + 1), trees.last().channel);
        }
        // Still written by another recording into the folder: the new file takes the next
        // counter, and the other recording's file is left alone.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("2024-123/05"))));
        // Stays open to the end of the test, so its file is in use during the whole recording and
        // the conversion.
        IOPackets other;
        other.setFileName(dir.filePath(QStringLiteral("2024-123/05/ST10000.00temp")));
        QVERIFY(other.startWriting());

        LogCapture log;
        SaveZelvoData writer;
        writer.setRecordFolder(dir.path());
        writer.updateAcquisitionMap(nodes);
        const double t0 = utcMs(QStringLiteral("2024-05-02T05:00:00.000"));
        for (NodeIdentifier id = 1; id <= 16; ++id)
            writer.onDataPacketToSave(packet(id, t0, 10));
        // A gap within the same second: a second file of channel 1 in that second.
        writer.onDataPacketToSave(packet(1, t0 + 500.0, 10));
        writer.onStopRecording();

        const QStringList files = filesUnder(dir.path());
        QVERIFY2(files.contains(QStringLiteral("2024-123/05/ST10000.01c")), qPrintable(files.join(' ')));
        // Channel 1's first packet lasts 100 ms and the next comes at 500 ms, so a new file is
        // due. It starts in the same second, where 00 and 01 are used, hence 02.
        QVERIFY(files.contains(QStringLiteral("2024-123/05/ST10000.02c")));
        QVERIFY(files.contains(QStringLiteral("2024-123/05/ST10000.00temp")));
        QVERIFY(files.contains(QStringLiteral("2024-123/05/ST90000.00c")));
        // Abbreviations count in lower-case hexadecimal: the tenth channel is a, the fifteenth f,
        // and the sixteenth 10, which makes the name one character longer.
        QVERIFY(files.contains(QStringLiteral("2024-123/05/STa0000.00c")));
        QVERIFY(files.contains(QStringLiteral("2024-123/05/STf0000.00c")));
        QVERIFY(files.contains(QStringLiteral("2024-123/05/ST100000.00c")));
        // Sixteen first files, the second one of channel 1, and the temporary file of the other
        // recording.
        QCOMPARE(files.size(), 18);
        QCOMPARE(log.count(LogLevels::Warn, QStringLiteral("son ABBR fera donc plus de 4")), 1);
    }

    // The recording's own name already taken by a file that is not its own (another account's
    // file, a link planted there): the samples go under the next name, which is told, and the
    // other file is left as it was.
    void takenNameIsToldAndLeftAlone_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("another's file") << false;
        QTest::newRow("a link to another's file") << true;
    }

    void takenNameIsToldAndLeftAlone()
    {
        QFETCH(bool, link);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("2024-123/05"))));
        const QString taken = dir.filePath(QStringLiteral("2024-123/05/ABC13015.00c"));
        // In the link case the content lives in another folder. Writing through the link would
        // change it there while the name in the recording folder looked the same, so the check at
        // the end reads this path.
        const QString others = link ? elsewhere.filePath(QStringLiteral("others")) : taken;
        QFile file(others);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not this recording's");
        file.close();
        if (link)
            QVERIFY(QFile::link(others, taken));

        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("ABCDEF"), QString(), QStringLiteral("PDF"));
        LogCapture log;
        SaveZelvoData writer;
        writer.setRecordFolder(dir.path());
        writer.updateAcquisitionMap({{1, tree.channel}});
        const double t0 = utcMs(QStringLiteral("2024-05-02T05:30:15.250"));
        writer.onDataPacketToSave(packet(1, t0, 100, 100.0, QStringLiteral("°C"), 0.5, 0.0));
        writer.onStopRecording();

        QCOMPARE(readSignal(dir.filePath(QStringLiteral("2024-123/05/ABC13015.01c"))).samples.size(), 100);
        QFile kept(others);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("not this recording's"));
        QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("est déjà pris par un fichier qui n'est pas de cet "
                                                                "enregistrement")),
                 1);
        // The message is expected to show the path with the platform's own separators, so the text
        // looked for is converted too.
        QVERIFY(log.contains(LogLevels::WarnToast, QDir::toNativeSeparators(taken)));
        QVERIFY(log.contains(LogLevels::WarnToast, QStringLiteral("ABC13015.01c")));
    }

    // Both channels belong to station STA, so only the abbreviation, 1 or 2, tells their files
    // apart. A channel that leaves and returns must get its old one back.
    void channelLeavingIsConvertedAtOnceAndKeepsItsAbbreviation()
    {
        QTemporaryDir dir;
        Tree a = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QString(), QStringLiteral("PDF"));
        Tree b = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QString(), QStringLiteral("LKO"));
        SaveZelvoData writer;
        writer.setRecordFolder(dir.path());
        writer.updateAcquisitionMap({{1, a.channel}, {2, b.channel}});
        const double t0 = utcMs(QStringLiteral("2024-05-02T05:00:00.000"));
        writer.onDataPacketToSave(packet(1, t0, 10));
        writer.onDataPacketToSave(packet(2, t0, 10));
        // Channel 1 is missing from this map, so its file is converted without any stop, while
        // channel 2 goes on in its temporary file.
        writer.updateAcquisitionMap({{2, b.channel}});
        QCOMPARE(filesUnder(dir.path()),
                 QStringList({QStringLiteral("2024-123/05/STA10000.00c"), QStringLiteral("2024-123/05/STA20000.00temp")}));
        writer.updateAcquisitionMap({{1, a.channel}, {2, b.channel}});
        // One minute later, hence STA10100: abbreviation 1, minute 01, second 00.
        writer.onDataPacketToSave(packet(1, t0 + 60000.0, 10));
        writer.onStopRecording();
        QCOMPARE(filesUnder(dir.path()),
                 QStringList({QStringLiteral("2024-123/05/STA10000.00c"), QStringLiteral("2024-123/05/STA10100.00c"),
                              QStringLiteral("2024-123/05/STA20000.00c")}));
    }

    void singleFileEndsWithTheUtcDay()
    {
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QString(), QStringLiteral("LKO"));
        SaveZelvoData writer;
        writer.setRecordFolder(dir.path());
        writer.updateAcquisitionMap({{1, tree.channel}});
        const double t0 = utcMs(QStringLiteral("2024-05-02T23:59:50.000"));
        // Ten samples at 1 Hz run from 23:59:50 to 23:59:59, and the next packet starts at
        // 00:00:00. There is no gap, so only the change of day, from 123 to 124, can split the
        // run.
        writer.onDataPacketToSave(packet(1, t0, 10, 1.0));
        writer.onDataPacketToSave(packet(1, t0 + 10000.0, 10, 1.0, QStringLiteral("Pa"), 0.5, 10.0));
        writer.onStopRecording();
        QCOMPARE(filesUnder(dir.path()),
                 QStringList({QStringLiteral("2024-123/23/STA15950.00c"), QStringLiteral("2024-124/00/STA10000.00c")}));
        QCOMPARE(readSignal(dir.filePath(QStringLiteral("2024-124/00/STA10000.00c"))).samples, range(10, 10));
    }

    void treeSplitsAtTheUtcHour()
    {
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QString(), QStringLiteral("PDF"));
        LogCapture log;
        SaveZelvoTreeData writer;
        writer.setRecordFolder(dir.path());
        writer.updateAcquisitionMap({{1, tree.channel}});
        const double t0 = utcMs(QStringLiteral("2024-05-02T05:59:58.000"));
        // The packets start at 05:59:58, 05:59:59 and 06:00:00, so hour 05 gets 200 samples and
        // hour 06 the last 100, though nothing is missing between them.
        for (int i = 0; i < 3; ++i)
            writer.onDataPacketToSave(packet(1, t0 + i * 1000.0, 100, 100.0, QStringLiteral("Pa"), 0.5, i * 100.0));
        writer.onStopRecording();
        QCOMPARE(filesUnder(dir.path()),
                 QStringList({QStringLiteral("2024-123/05/STA15958.00c"), QStringLiteral("2024-123/06/STA10000.00c")}));
        QCOMPARE(readSignal(dir.filePath(QStringLiteral("2024-123/05/STA15958.00c"))).samples, range(0, 200));
        QCOMPARE(readSignal(dir.filePath(QStringLiteral("2024-123/06/STA10000.00c"))).samples, range(200, 100));
        QVERIFY(log.contains(LogLevels::Debug, QStringLiteral("Changement d'horaire détecter pour le nodeId 1: 05 -> 06")));
    }

    void leapSecondEndsTheFileOfItsDay_data()
    {
        QTest::addColumn<bool>("tree");
        // Where the leap second falls in the packets, as times counting none give them.
        QTest::addColumn<QList<double> >("startsFromMidnightMs");
        // True for each packet that holds at least one sample of second 60.
        QTest::addColumn<QList<bool> >("leapSecond");
        QTest::addColumn<QString>("dayBeforeFile");
        QTest::addColumn<int>("dayBeforeSamples");
        // Second 60 has the same time as the midnight after it, hence 0.0 twice: first 23:59:60,
        // flagged, then 00:00:00. Three packets, 300 samples, belong to the day before.
        const QList<double> whole({-2000.0, -1000.0, 0.0, 0.0, 1000.0});
        const QList<bool> wholeLeap({false, false, true, false, false});
        // The leap second ends in the middle of the fourth packet.
        const QList<double> halves({-2500.0, -1500.0, -500.0, 500.0, 500.0});
        // The third packet runs from 23:59:59.5 into second 60 and the fourth from 23:59:60.5 into
        // the new day, so the day before gets 3 * 100 + 50 = 350 samples.
        const QList<bool> halvesLeap({false, false, true, true, false});
        // The recording starts in the leap second, at its start or in its middle: its first
        // file is named by the second 60 the device dated it.
        const QList<double> fromLeap({0.0, 0.0, 1000.0});
        const QList<bool> fromLeapLeap({true, false, false});
        const QList<double> fromHalfLeap({500.0, 500.0});
        const QList<bool> fromHalfLeapLeap({true, false});
        // Midnight ends an hour as well as a day, so both writers must give the same files.
        for (const bool tree : {false, true}) {
            const QByteArray format = tree ? "hour files, " : "one file, ";
            QTest::newRow(format + "records at whole seconds")
                << tree << whole << wholeLeap
                << QStringLiteral("2016-366/23/STA15958.00c") << 300;
            QTest::newRow(format + "records across the leap second")
                << tree << halves << halvesLeap
                << QStringLiteral("2016-366/23/STA15957.00c") << 350;
            QTest::newRow(format + "starting with the leap second")
                << tree << fromLeap << fromLeapLeap << QStringLiteral("2016-366/23/STA15960.00c") << 100;
            QTest::newRow(format + "starting within the leap second")
                << tree << fromHalfLeap << fromHalfLeapLeap << QStringLiteral("2016-366/23/STA15960.00c") << 50;
        }
    }

    // A signal file's time line has no second 60: the samples the device dated in it end the
    // file of the day before, right after second 59, and the next day's file starts with the
    // first sample of 00:00:00 at that time; every sample once, in order.
    void leapSecondEndsTheFileOfItsDay()
    {
        QFETCH(bool, tree);
        QFETCH(QList<double>, startsFromMidnightMs);
        QFETCH(QList<bool>, leapSecond);
        QFETCH(QString, dayBeforeFile);
        QFETCH(int, dayBeforeSamples);
        QTemporaryDir dir;
        Tree channel = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QString(), QStringLiteral("BDF"));
        QScopedPointer<SaveZelvoData> writer(tree ? new SaveZelvoTreeData : new SaveZelvoData);
        writer->setRecordFolder(dir.path());
        writer->updateAcquisitionMap({{1, channel.channel}});
        const double midnight = utcMs(QStringLiteral("2017-01-01T00:00:00.000"));
        for (int i = 0; i < startsFromMidnightMs.size(); ++i) {
            DataPacket p = packet(1, midnight + startsFromMidnightMs[i], 100, 100.0, QStringLiteral("Pa"), 0.5, i * 100.0);
            p.leapSecond = leapSecond[i];
            writer->onDataPacketToSave(p);
        }
        writer->onStopRecording();
        const QString nextDayFile = QStringLiteral("2017-001/00/STA10000.00c");
        QCOMPARE(filesUnder(dir.path()), QStringList({dayBeforeFile, nextDayFile}));
        const Signal before = readSignal(dir.filePath(dayBeforeFile));
        // Begin counts no leap second either. A recording that starts at 23:59:60.5 has a first
        // file beginning at midnight + 500 ms, later than the next day's file, which begins at
        // midnight.
        QCOMPARE(qRound64(before.begin * 1000.0), qRound64(midnight + startsFromMidnightMs.first()));
        QCOMPARE(before.samples, range(0, dayBeforeSamples));
        const Signal after = readSignal(dir.filePath(nextDayFile));
        QCOMPARE(qRound64(after.begin * 1000.0), qRound64(midnight));
        // What remains of all the packets: with five packets and 350 samples before midnight, the
        // 150 values from 350 to 499.
        QCOMPARE(after.samples, range(dayBeforeSamples, 100 * startsFromMidnightMs.size() - dayBeforeSamples));
    }

    // The temporary file is the only copy of the samples, so it must outlive a conversion that
    // fails, and the error must name it.
    void failedConversionKeepsTheTemporaryFile()
    {
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QString(), QStringLiteral("PDF"));
        LogCapture log;
        SaveZelvoData writer;
        writer.setRecordFolder(dir.path());
        writer.updateAcquisitionMap({{1, tree.channel}});
        // The library refuses a signal without a frequency.
        writer.onDataPacketToSave(packet(1, utcMs(QStringLiteral("2024-05-02T05:00:00.000")), 10, 0.0));
        writer.onStopRecording();
        QCOMPARE(filesUnder(dir.path()), QStringList(QStringLiteral("2024-123/05/STA10000.00temp")));
        QVERIFY(log.contains(LogLevels::Error, QStringLiteral("STA10000.00temp")));
    }

    void healthStatesGoToOneFilePerHour()
    {
        QTemporaryDir dir;
        Tree tree = deviceTree(QStringLiteral("XX"), QStringLiteral("STA"), QString(), QStringLiteral("PDF"));
        SaveZelvoData writer;
        writer.setRecordFolder(dir.path());
        // Health states belong to the station, so the map holds the station node here instead of a
        // channel.
        writer.updateAcquisitionMap({{1, tree.station}});
        for (const QString& time : {QStringLiteral("2024-05-02T05:10:00"), QStringLiteral("2024-05-02T05:50:00"),
                                    QStringLiteral("2024-05-02T06:10:00")}) {
            HealthStatePacket health;
            health.nodeId = 1;
            health.timeStamp = utcMs(time);
            writer.onHealthStatePacketToSave(health);
        }
        // Checked without a stop: the files must be there as soon as the packets have been handed
        // over. The states of 05:10 and 05:50 share one file, that of 06:10 opens the next.
        QCOMPARE(filesUnder(dir.path()), QStringList({QStringLiteral("2024-123/05/healthState.ini"),
                                                      QStringLiteral("2024-123/06/healthState.ini")}));
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("2024-123/05/healthState.ini"))).size(), qint64(2));
    }

    // A write without packets must return something other than 0 and log the file name.
    void writerNeedsPackets()
    {
        LogCapture log;
        WriterZelvo writer;
        writer.setFileName(QStringLiteral("/nonexistent/x.00c"));
        QVERIFY(writer.write() != 0);
        QVERIFY(log.contains(LogLevels::Error, QStringLiteral("sans donnée : /nonexistent/x.00c")));
    }
};

HALVOREN_TEST_MAIN(TestZelvoRecording)
#include "tst_zelvorecording.moc"
