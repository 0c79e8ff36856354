#include "LogCapture.h"
#include "RecordingFixtures.h"
#include "TestFileNode.h"
#include "TestSetup.h"

#include "io/ImportDataController.h"
#include "io/mseed/ImportMSeedData.h"
#include "io/mseed/SaveMSeedData.h"
#include "io/mseed/WriterMSeed.h"
#include "io/zelvo/ImportZelvoData.h"
#include "io/zelvo/SaveZelvoData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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
        QCOMPARE(packets.size(), expected.size());
        for (int i = 0; i < packets.size(); ++i) {
            const DataPacket& p = packets[i];
            QCOMPARE(p.nodeId, 42u);
            QCOMPARE(p.unit, QStringLiteral("USI"));
            QCOMPARE(p.sensibility, 1.0);
            QCOMPARE(p.timestamp, expected[i].startMicroseconds / 1000.0);
            QVERIFY2(qAbs(p.frequency - expected[i].rate) <= 1e-6 * qMax(1.0, expected[i].rate),
                     qPrintable(QString::number(p.frequency, 'g', 12)));
            if (!expected[i].text.isEmpty()) {
                QByteArray text;
                for (double c : p.values)
                    text.append(char(int(c)));
                QVERIFY(expected[i].text.startsWith(text));
                QVERIFY(expected[i].text.size() - text.size() <= 1);
            } else {
                QCOMPARE(p.values, expected[i].samples);
            }
        }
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
        QTest::newRow("last record cut short") << 1000 << QByteArray() << 2;
        QTest::newRow("garbage after the records") << 0 << QByteArray(600, 'z') << 3;
        QTest::newRow("corrupt header after two records") << 0 << QByteArray() << 2;
    }

    void damagedFilesKeepWhatWasRead()
    {
        QFETCH(int, cutBytes);
        QFETCH(QByteArray, garbage);
        QFETCH(int, records);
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
        QCOMPARE(packets.size(), records);
        QCOMPARE(packets.last().values.first(), (records - 1) * 100.0);
        QVERIFY(log.contains(LogLevels::Error, QFileInfo(path).canonicalFilePath()));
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
        QCOMPARE(fromMSeed.size(), sent.size());
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(fromMSeed[i].timestamp, sent[i].timestamp);
            QCOMPARE(fromMSeed[i].frequency, 100.0);
            QCOMPARE(fromMSeed[i].values, sent[i].values);
        }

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
        QVERIFY(log.contains(LogLevels::Error, QFileInfo(corrupt).canonicalFilePath()));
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
        for (const QString& path : {text, dir.filePath(QStringLiteral("absent.mseed"))}) {
            controller.loadNodes(path);
            QVERIFY(log.contains(LogLevels::Error,
                                 QStringLiteral("Impossible de lire le fichier %1: aucun reader ne correspond").arg(path)));
        }
        QVERIFY(controller.getImportDataNodes().isEmpty());

        controller.loadNodes(QDir(mseedDir()).filePath(QStringLiteral("Steim2-AllDifferences-BE.mseed")));
        QTRY_COMPARE_WITH_TIMEOUT(controller.getImportDataNodes().size(), 1, 5000);
        const DataSourceNode root = controller.getImportDataNodes().first();
        QCOMPARE(root->getName(), QStringLiteral("Steim2-AllDifferences-BE.mseed"));
        QCOMPARE(root->getNodes().size(), 1);
    }
};

HALVOREN_TEST_MAIN(TestImportData)
#include "tst_importdata.moc"
