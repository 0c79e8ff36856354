#include "LogCapture.h"
#include "RecordingFixtures.h"
#include "TestSetup.h"

#include "io/FormatType.h"
#include "io/ImportData.h"
#include "io/SaveData.h"
#include "io/mseed/SaveMSeedData.h"
#include "io/mseed/SaveMSeedSDSData.h"
#include "io/packet/IOPackets.h"
#include "io/zelvo/SaveZelvoData.h"
#include "io/zelvo/SaveZelvoTreeData.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace RecordingFixtures;
using namespace Halvoren::Core::Log;

namespace {
const double Start = utcMs(QStringLiteral("2024-05-02T05:30:00"));
// What the other instance answers starts with this; its log's console lines do not.
const QString Answer = QStringLiteral("@@ ");

// Packet i of an instance: one second of 100 Hz from the start, valued from `first` + i * 100,
// so that every sample tells which instance and which packet it came from.
DataPacket second(int i, double first)
{
    return packet(1, Start + i * 1000.0, 100, 100.0, QStringLiteral("Pa"), 0.5, first + i * 100.0);
}

QVector<double> wholeRun(double first, int packets)
{
    QVector<double> values;
    for (int i = 0; i < packets; ++i)
        values += second(i, first).values;
    return values;
}

// One recording of an instance: a station whose first three letters it shares with the
// other's, so that both get the same abbreviation, file names and miniSEED station code.
struct Recording
{
    Recording(FormatType format, const QString& folder, const QString& station)
        : tree(deviceTree(QStringLiteral("XX"), station, QString(), QStringLiteral("PDF")))
        , writer(writerFor(format))
    {
        writer->setRecordFolder(folder);
        writer->updateAcquisitionMap({{1, tree.channel}});
    }

    Tree tree;
    QScopedPointer<SaveData> writer;
};

// The other instance: this program started again as a recorder, told packet by packet what
// to record, and answering once each is written.
int runOtherInstance(const QStringList& arguments)
{
    if (arguments.size() != 4)
        return 2;
    LogCapture log;
    Recording recording(FormatType(arguments.at(0).toInt()), arguments.at(1), arguments.at(2));
    const double first = arguments.at(3).toDouble();
    QTextStream in(stdin);
    QTextStream out(stdout);
    QString line;
    while (in.readLineInto(&line) && line != QStringLiteral("stop")) {
        recording.writer->onDataPacketToSave(second(line.toInt(), first));
        out << Answer << "ok" << Qt::endl;
    }
    recording.writer->onStopRecording();
    recording.writer.reset();
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.level >= LogLevels::Warn)
            out << Answer << "log " << entry.level << ' ' << entry.message << Qt::endl;
    }
    out << Answer << "done" << Qt::endl;
    return 0;
}

class OtherInstance
{
public:
    OtherInstance(FormatType format, const QString& folder, const QString& station, double first)
    {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments({QStringLiteral("--other-instance"), QString::number(int(format)), folder, station,
                                QString::number(first)});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
    }

    ~OtherInstance()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // Records packet i; true once it is written.
    bool record(int i)
    {
        m_process.write(QByteArray::number(i) + '\n');
        return answer() == QStringLiteral("ok");
    }

    // Stops the recording; true once the instance ended, its log kept.
    bool stop()
    {
        m_process.write("stop\n");
        m_process.closeWriteChannel();
        for (QString said = answer(); said != QStringLiteral("done"); said = answer()) {
            if (!said.startsWith(QStringLiteral("log ")))
                return false;
            m_log.append(said.mid(4));
        }
        return m_process.waitForFinished(30000) && m_process.exitCode() == 0;
    }

    // Ends the instance as a crash or a power cut does, in the middle of its recording.
    bool kill()
    {
        m_process.kill();
        return m_process.waitForFinished(30000);
    }

    // Its log lines at WARN and above, each "level text".
    QStringList log() const { return m_log; }

private:
    QString answer()
    {
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(Answer))
                    return line.mid(Answer.size());
            }
            if (!m_process.waitForReadyRead(30000))
                return QString();
        }
    }

    QProcess m_process;
    QStringList m_log;
};

// The samples of every file of the folder, by the codes they were written under: the
// station and channel of a signal file, the station, location and channel of each miniSEED
// record, in the order of the files' names and of the records in each.
QMap<QString, QVector<double> > samplesByCodes(const QString& folder)
{
    QMap<QString, QVector<double> > samples;
    for (const QString& name : filesUnder(folder)) {
        const QString path = QDir(folder).filePath(name);
        if (name.endsWith(QStringLiteral(".mseed")) || name.contains(QStringLiteral(".D."))) {
            for (const Record& record : readMSeed(path))
                samples[QStringList{record.station, record.location, record.channel}.join(QLatin1Char('.'))] +=
                    record.samples;
            continue;
        }
        if (name.endsWith(QStringLiteral("healthState.ini")))
            continue;
        QScopedPointer<ImportData> reader(importReaderFor(path));
        if (!reader) {
            samples[QStringLiteral("unreadable ") + name];
            continue;
        }
        reader->initialize(QFileInfo(path));
        reader->readInfo();
        const DataSourceNode station = reader->getNode()->getNodes().value(0);
        const DataSourceNode channel = station ? station->getNodes().value(0) : DataSourceNode();
        const QString codes = channel ? station->getName() + QLatin1Char('.') + channel->getName() : name;
        QSignalSpy produced(reader.data(), &ImportData::dataProduced);
        reader->read();
        for (const QList<QVariant>& signal : qAsConst(produced))
            samples[codes] += signal.at(0).value<DataPacket>().values;
    }
    return samples;
}
} // namespace

// Two instances of the program with one home record into one folder: each keeps every
// sample of its own, whole, under its own codes, and neither takes the other's living files
// for the leftovers of an earlier recording.
class TestRecordingInstances : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoInstancesRecordIntoOneFolder_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("codesOfA");
        QTest::addColumn<QString>("codesOfB");
        // The miniSEED recordings share a file: the same second, the same station code.
        QTest::newRow("miniSEED file") << int(MSEED_SINGLE_FILE) << "STA.A.PDF"
                                       << "STA.B.PDF";
        QTest::newRow("SDS") << int(MSEED_SDS) << "STA.A.PDF"
                             << "STA.B.PDF";
        QTest::newRow("Zelvo") << int(ZELVO_SINGLE_FILE) << "STA_A.PDF"
                               << "STA_B.PDF";
        QTest::newRow("Zelvo tree") << int(ZELVO_TREE) << "STA_A.PDF"
                                    << "STA_B.PDF";
    }

    void twoInstancesRecordIntoOneFolder()
    {
        QFETCH(int, format);
        QFETCH(QString, codesOfA);
        QFETCH(QString, codesOfB);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const double firstOfA = 0.0;
        const double firstOfB = 100000.0;
        const int packets = 6;

        // B records first; A starts a few packets later, into the same folder.
        OtherInstance other(FormatType(format), folder.path(), QStringLiteral("STA_B"), firstOfB);
        for (int i = 0; i < 3; ++i)
            QVERIFY(other.record(i));
        LogCapture log;
        {
            Recording recording(FormatType(format), folder.path(), QStringLiteral("STA_A"));
            for (int i = 0; i < 3; ++i)
                recording.writer->onDataPacketToSave(second(i, firstOfA));
            for (int i = 3; i < packets; ++i) {
                QVERIFY(other.record(i));
                recording.writer->onDataPacketToSave(second(i, firstOfA));
            }
            QVERIFY(other.stop());
            recording.writer->onStopRecording();
        }

        QStringList logOfA;
        for (const LogCapture::Entry& entry : log.entries()) {
            if (entry.level >= LogLevels::Warn)
                logOfA << QStringLiteral("%1 %2").arg(entry.level).arg(entry.message);
        }
        QVERIFY2(logOfA.isEmpty(), qPrintable(logOfA.join(QLatin1Char('\n'))));
        QVERIFY2(other.log().isEmpty(), qPrintable(other.log().join(QLatin1Char('\n'))));
        QMap<QString, QVector<double> > expected;
        expected.insert(codesOfA, wholeRun(firstOfA, packets));
        expected.insert(codesOfB, wholeRun(firstOfB, packets));
        const QMap<QString, QVector<double> > found = samplesByCodes(folder.path());
        QVERIFY2(found == expected, qPrintable(filesUnder(folder.path()).join(QLatin1Char(' ')) + QStringLiteral(" / ")
                                               + found.keys().join(QLatin1Char(' '))));
        for (const QString& file : filesUnder(folder.path()))
            QVERIFY2(!file.endsWith(QStringLiteral("temp")), qPrintable(file));
    }

    // Another instance makes its temporary file and locks it an instant later: a recording that
    // looks for leftovers in between finds it empty and free. It is removed without a word, and
    // the other instance, whose lock then fails, takes the next name.
    void fileMadeButNotYetClaimedByAnotherInstance()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString made = folder.filePath(QStringLiteral("2024-123/05/STA13000.00temp"));
        QVERIFY(QDir().mkpath(QFileInfo(made).absolutePath()));
        QFile file(made);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        LogCapture log;
        {
            Recording recording(ZELVO_SINGLE_FILE, folder.path(), QStringLiteral("STA_A"));
            recording.writer->onDataPacketToSave(second(0, 0.0));
            recording.writer->onStopRecording();
        }
        QCOMPARE(log.count(LogLevels::Warn), 0);
        QCOMPARE(filesUnder(folder.path()), QStringList(QStringLiteral("2024-123/05/STA13000.00c")));
        QMap<QString, QVector<double> > expected;
        expected.insert(QStringLiteral("STA_A.PDF"), wholeRun(0.0, 1));
        QCOMPARE(samplesByCodes(folder.path()), expected);
    }

    // An instance killed in the middle of its recording leaves its temporary file: the next
    // recording into the folder converts it once, whole, under the codes it was recorded under.
    void killedInstanceLeftoverKeepsItsCodes_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("Zelvo") << int(ZELVO_SINGLE_FILE);
        QTest::newRow("Zelvo tree") << int(ZELVO_TREE);
    }

    void killedInstanceLeftoverKeepsItsCodes()
    {
        QFETCH(int, format);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const double firstOfKilled = 100000.0;
        {
            OtherInstance killed(FormatType(format), folder.path(), QStringLiteral("STA_B"), firstOfKilled);
            for (int i = 0; i < 3; ++i)
                QVERIFY(killed.record(i));
            QVERIFY(killed.kill());
        }
        LogCapture log;
        {
            Recording recording(FormatType(format), folder.path(), QStringLiteral("STA_A"));
            recording.writer->onDataPacketToSave(second(10, 0.0));
            recording.writer->onStopRecording();
        }
        QCOMPARE(log.count(LogLevels::Warn, QStringLiteral("laissé par un enregistrement précédent")), 1);
        QMap<QString, QVector<double> > expected;
        expected.insert(QStringLiteral("STA_A.PDF"), second(10, 0.0).values);
        expected.insert(QStringLiteral("STA_B.PDF"), wholeRun(firstOfKilled, 3));
        const QMap<QString, QVector<double> > found = samplesByCodes(folder.path());
        QVERIFY2(found == expected, qPrintable(filesUnder(folder.path()).join(QLatin1Char(' ')) + QStringLiteral(" / ")
                                               + found.keys().join(QLatin1Char(' '))));
    }

    // A temporary file of an earlier version carries no codes: it is converted, whole, under
    // none, and said to be recovered, never under codes made up from its name.
    void leftoverWithoutCodesIsRecoveredWithoutCodes()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile old(folder.filePath(QStringLiteral("2024-123/05/STA13000.00temp")));
        QVERIFY(QDir().mkpath(QFileInfo(old).absolutePath()));
        QVERIFY(old.open(QIODevice::WriteOnly));
        {
            // Records alone, as earlier versions wrote them.
            QDataStream stream(&old);
            const DataPacket p = second(0, 500.0);
            stream << p.nodeId << p.frequency << p.timestamp << p.unit << p.sensibility << quint32(p.values.size());
            for (double value : p.values)
                stream << value;
        }
        old.close();
        LogCapture log;
        {
            Recording recording(ZELVO_SINGLE_FILE, folder.path(), QStringLiteral("STA_A"));
            recording.writer->onDataPacketToSave(second(10, 0.0));
            recording.writer->onStopRecording();
        }
        QCOMPARE(log.count(LogLevels::Warn, QStringLiteral("sans les codes de sa station et de sa voie")), 1);
        QMap<QString, QVector<double> > expected;
        expected.insert(QStringLiteral("STA_A.PDF"), second(10, 0.0).values);
        // No codes: the import names it by its file.
        expected.insert(QStringLiteral("2024-123/05/STA13000.00c"), second(0, 500.0).values);
        const QMap<QString, QVector<double> > found = samplesByCodes(folder.path());
        QVERIFY2(found == expected, qPrintable(filesUnder(folder.path()).join(QLatin1Char(' ')) + QStringLiteral(" / ")
                                               + found.keys().join(QLatin1Char(' '))));
    }

    // A recording looking for leftovers while another starts its temporary file never takes
    // the living file: whatever the moment, the file its writer writes is the one its path
    // names, and it is held.
    void leftoverSearchDuringTheMakingOfAFile()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("STA13000.00temp"));
        std::atomic<bool> searching{true};
        std::atomic<int> removed{0};
        // What the search for leftovers does with a file it finds empty and free.
        std::thread search([&] {
            while (searching) {
                IOPackets found;
                found.setFileName(path);
                if (found.claim() && found.size() == 0 && found.destroy())
                    ++removed;
            }
        });
        LogCapture log;
        int started = 0;
        int lost = 0;
        for (int attempt = 0; attempt < 2000; ++attempt) {
            IOPackets living;
            living.setFileName(path);
            // The name taken meanwhile: a recording takes the next one.
            if (!living.startWriting()) {
                QVERIFY(living.isHeldByAnother());
                continue;
            }
            ++started;
            QVERIFY(living.writeData(second(attempt, 0.0)));
            IOPackets other;
            other.setFileName(path);
            lost += other.claim() ? 1 : 0;
            other.setFileName(QString());
            living.destroy();
        }
        searching = false;
        search.join();
        QVERIFY(started > 0);
        QCOMPARE(lost, 0);
        QCOMPARE(log.count(LogLevels::Error, QStringLiteral("n'existe plus à son emplacement")), 0);
        qInfo("%d files started, %d removed by the search", started, int(removed));
    }
};

int main(int argc, char** argv)
{
    TestSetup::prepareEnvironment();
    QApplication app(argc, argv);
    TestSetup setup;
    // The other instance is this program, started again.
    if (argc > 1 && qstrcmp(argv[1], "--other-instance") == 0)
        return runOtherInstance(app.arguments().mid(2));
    TestRecordingInstances test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_recordinginstances.moc"
