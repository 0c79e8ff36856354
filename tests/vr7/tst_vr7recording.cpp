#include "LogCapture.h"
#include "RecordingFixtures.h"
#include "SelectionTreePath.h"
#include "TestSetup.h"

#include "Vr7Simulator.h"

#include "DataManager.h"
#include "DataSourceController.h"
#include "Recording/RecordingController.h"
#include "data/DataContainer.h"
#include "io/RecordDataController.h"
#include "io/mseed/ImportMSeedData.h"
#include "io/zelvo/ImportZelvoData.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QDirIterator>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

using namespace Halvoren::Core::Log;

// A live acquisition of the simulated VR7, through the staged plug-in and the core, recorded
// and imported back: the samples and times that come back are the ones the simulator sent.

namespace {

class ScopedController : public DataSourceController
{
public:
    ScopedController() = default;
    ~ScopedController() override = default;
};

// The core's acquisition and recording chain over the staged VR7 plug-in, recording to a
// folder in one format.
struct RecordedVr7Link
{
    RecordedVr7Link(FormatType format, const QString& folder)
    {
        controller.setDataManager(&dataManager);
        dataManager.setDataSourceController(&controller);
        dataManager.setRecordDataController(&records);
        records.setDataManager(&dataManager);
        recording.setDataSourceController(&controller);
        recording.setRecordDataController(&records);
        recording.setFormat(format);
        recording.setFolder(folder);
        controller.initialize(QStringLiteral(HALVOREN_STAGE_DIR "/plugins"));
    }

    // Connected over TCP to the device at this port, its pressure channel ticked, recording.
    bool startRecordingPressure(quint16 port)
    {
        Configuration settings;
        settings.insert(QStringLiteral("Timeout"), 5000);
        settings.insert(QStringLiteral("Protocol"), QStringLiteral("TCP/IP"));
        settings.insert(QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1"));
        settings.insert(QStringLiteral("TCPPort"), int(port));
        controller.createDataSource(QStringLiteral("VR7 Driver"), false, settings);
        controller.connectDataSource();
        if (!QTest::qWaitFor([this] { return controller.getDataSourceConnectedState() == CONNECTED; }, 5000))
            return false;
        SelectionTreeWidgetItem* pressure = nullptr;
        const QStringList path{"VR7", "NX", "SX_LX", "BDF"};
        if (!QTest::qWaitFor(
                [&] { return (pressure = SelectionTreePath::find(dataManager.getDataSourceAvailableNodesItemsRoot(), path)); },
                5000))
            return false;
        pressure->setCheckState(0, Qt::Checked);
        recording.startRecording();
        return recording.isRecording();
    }

    // The acquisition started, its records recorded from here on.
    bool acquire(const ParamAcquisitionData& parameters = ParamAcquisitionData())
    {
        controller.startAcquisition(parameters);
        return QTest::qWaitFor([this] { return controller.getDataSourceAcquisitionState() == ACQUISITION_ON; }, 5000);
    }

    // The operator's stop, which ends the recording, then the link closed.
    bool stopAndDisconnect()
    {
        controller.stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        if (!QTest::qWaitFor(
                [this] {
                    return controller.getDataSourceAcquisitionState() == ACQUISITION_OFF && !recording.isRecording();
                },
                5000))
            return false;
        controller.disconnectDataSource();
        return QTest::qWaitFor([this] { return controller.getDataSourceConnectedState() == DISCONNECTED; }, 5000);
    }

    DataManager dataManager;
    ScopedController controller;
    RecordDataController records;
    RecordingController recording;
};

// Once the link is gone: its pool workers ended, and the finished data worker, which the
// runnable-object manager deletes from the event queue, deleted.
bool workersEnded()
{
    const bool ended =
        QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 5000);
    QCoreApplication::sendPostedEvents();
    return ended;
}

QList<DataPacket> importNode(ImportData* reader, const QString& path, const QString& completeName)
{
    QList<DataPacket> packets;
    QObject::connect(reader, &ImportData::dataProduced, [&](const DataPacket& p) { packets.append(p); });
    reader->setCompleteName(completeName);
    reader->setNodeIdentifier(1);
    reader->initialize(QFileInfo(path));
    reader->read();
    delete reader;
    return packets;
}

QStringList filesUnder(const QString& folder, const QString& pattern)
{
    QStringList files;
    QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

} // namespace

class TestVR7Recording : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordedAcquisitionImportsBack_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("miniSEED") << int(MSEED_SINGLE_FILE);
        QTest::newRow("Zelvo") << int(ZELVO_SINGLE_FILE);
    }

    void recordedAcquisitionImportsBack()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        Vr7Simulator simulator;
        simulator.state().speed = 20.0;
        simulator.state().streamTickMs = 20;
        // Records the device sent before it took the stop belong to the recording too.
        simulator.state().itemsInFlightAtLeave = 3;
        QVERIFY(simulator.listenTcp());
        {
            RecordedVr7Link link(FormatType(format), dir.path());
            QVERIFY(link.startRecordingPressure(simulator.tcpPort()));
            simulator.clearHistory();
            ParamAcquisitionData parameters;
            parameters.startDateTime = QDateTime::currentDateTimeUtc();
            QVERIFY(link.acquire(parameters));
            QTRY_VERIFY_WITH_TIMEOUT(sent(simulator).size() >= 8, 10000);
            // The end of the acquisition stops the recording.
            QVERIFY(link.stopAndDisconnect());
        }
        QVERIFY(workersEnded());

        const QList<Vr7SimulatorRecord> records = sent(simulator);
        QVector<double> sentSamples;
        for (const Vr7SimulatorRecord& record : records) {
            for (qint32 sample : record.samples)
                sentSamples.append(sample);
        }
        if (format == MSEED_SINGLE_FILE) {
            const QStringList files = filesUnder(dir.path(), QStringLiteral("save_*.mseed"));
            QCOMPARE(files.size(), 1);
            const QString name = QFileInfo(files.first()).fileName();
            // The station level "SX_LX" gives the station and location codes.
            const QList<DataPacket> packets =
                importNode(new ImportMSeedData, files.first(), name + QStringLiteral("/NX/SX/LX/BDF"));
            // Records that follow each other come back joined in fewer packets.
            QVERIFY(packets.size() >= 1);
            QVERIFY(packets.size() <= records.size());
            QCOMPARE(packets.first().timestamp, std::floor(records.first().startTimeMs));
            QVector<double> imported;
            for (const DataPacket& packet : packets) {
                QCOMPARE(packet.frequency, 100.0);
                imported += packet.values;
            }
            QCOMPARE(imported, sentSamples);
        } else {
            const QStringList files = filesUnder(dir.path(), QStringLiteral("*c"));
            QVERIFY(!files.isEmpty());
            QVector<double> imported;
            double firstTimestamp = -1.0;
            for (const QString& file : files) {
                const QList<DataPacket> packets = importNode(new ImportZelvoData, file, QString());
                QCOMPARE(packets.size(), 1);
                if (firstTimestamp < 0)
                    firstTimestamp = packets[0].timestamp;
                QCOMPARE(packets[0].unit, QStringLiteral("Pa/s"));
                imported += packets[0].values;
            }
            QCOMPARE(firstTimestamp, std::floor(records.first().startTimeMs));
            QCOMPARE(imported, sentSamples);
        }
    }

    void clockStepsDuringARecordingAreToldOnce_data()
    {
        QTest::addColumn<qint64>("firstOffsetMs");
        QTest::addColumn<QList<qint64> >("offsetsMs");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("1 h back") << qint64(0) << QList<qint64>({-3600 * 1000LL})
                                  << QStringList({"3600 s en arrière"});
        QTest::newRow("5 min ahead, then back") << qint64(0) << QList<qint64>({300 * 1000LL, 0})
                                                << QStringList({"300 s en avant", "300 s en arrière"});
        // The device's clock just past midnight goes back a minute, to the day before.
        const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
        const qint64 midnightMs = (nowMs / 86400000 + 1) * 86400000;
        const qint64 firstOffsetMs = midnightMs - nowMs - 3000;
        QTest::newRow("60 s back over midnight") << firstOffsetMs << QList<qint64>({firstOffsetMs - 60 * 1000LL})
                                                 << QStringList({"60 s en arrière"});
    }

    // The files hold the records as the device sent them; each step of its clock is told
    // once with its size, whatever the channels that show it, and the recording goes on.
    void clockStepsDuringARecordingAreToldOnce()
    {
        QFETCH(qint64, firstOffsetMs);
        QFETCH(QList<qint64>, offsetsMs);
        QFETCH(QStringList, told);
        QTemporaryDir dir;
        Vr7Simulator simulator;
        Vr7SimulatorState& state = simulator.state();
        state.speed = 1.0;
        state.streamTickMs = 5;
        state.sampleRate = "20";
        state.samplesPerRecord = 4;
        state.clockOffsetMs = firstOffsetMs;
        QVERIFY(simulator.listenTcp());
        LogCapture log;
        {
            RecordedVr7Link link(MSEED_SDS, dir.path());
            QVERIFY(link.startRecordingPressure(simulator.tcpPort()));
            simulator.clearHistory();
            QVERIFY(link.acquire());
            for (const qint64 offsetMs : offsetsMs) {
                // Past midnight on the device's clock, when it starts just before.
                const int before = sent(simulator).size();
                QTRY_VERIFY_WITH_TIMEOUT(sent(simulator).size() >= before + 12, 30000);
                simulator.setClockOffset(offsetMs);
            }
            // Until every channel showed the last step: the environment's records last 4 s.
            const int before = sent(simulator).size();
            QTRY_VERIFY_WITH_TIMEOUT(sent(simulator).size() >= before + 12, 30000);
            QVERIFY(link.recording.isRecording());
            QVERIFY(link.stopAndDisconnect());
        }
        QVERIFY(workersEnded());

        for (const QString& step : told)
            QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("L'horloge du VR7 a sauté de %1 (voie ").arg(step)), 1);
        QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("L'horloge du VR7 a sauté")), told.size());
        // Every sample the device sent is in the day files, as it came.
        int sentSamples = 0;
        for (const Vr7SimulatorRecord& record : sent(simulator))
            sentSamples += record.samples.size();
        int recordedSamples = 0;
        for (const QString& file : filesUnder(dir.path(), QStringLiteral("*BDF*"))) {
            for (const RecordingFixtures::Record& record : RecordingFixtures::readMSeed(file))
                recordedSamples += record.samples.size();
        }
        QCOMPARE(recordedSamples, sentSamples);
    }

    void leapSecondIsRecordedAsTheDeviceDatedIt_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("one file") << int(MSEED_SINGLE_FILE);
        QTest::newRow("day files") << int(MSEED_SDS);
        QTest::newRow("Zelvo") << int(ZELVO_SINGLE_FILE);
        QTest::newRow("Zelvo hours") << int(ZELVO_TREE);
    }

    // The device's clock passes a leap second during a recording: the files hold the second
    // it dated 23:59:60 under that date, in the day it ends, and the next one under 00:00:00;
    // no second twice.
    void leapSecondIsRecordedAsTheDeviceDatedIt()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        Vr7Simulator simulator;
        Vr7SimulatorState& state = simulator.state();
        state.speed = 20.0;
        state.streamTickMs = 20;
        // Records of a second at whole seconds, of the pressure alone.
        state.recordsAtFixedPlaces = true;
        state.environmentSampleRate = 0.0;
        state.logPeriodMs = 0;
        const qint64 dayMs = 24 * 3600 * 1000LL;
        const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
        const qint64 leapMs = (nowMs / dayMs + 2) * dayMs;
        state.leapSecondBeforeMs = leapMs;
        state.clockOffsetMs = leapMs - nowMs - 3000;
        QVERIFY(simulator.listenTcp());
        {
            RecordedVr7Link link(FormatType(format), dir.path());
            QVERIFY(link.startRecordingPressure(simulator.tcpPort()));
            simulator.clearHistory();
            QVERIFY(link.acquire());
            const auto pastTheLeap = [&simulator, leapMs] {
                const QList<Vr7SimulatorRecord> records = sent(simulator);
                return std::count_if(records.cbegin(), records.cend(),
                                     [leapMs](const Vr7SimulatorRecord& record) { return record.startTimeMs >= leapMs; });
            };
            QTRY_VERIFY_WITH_TIMEOUT(pastTheLeap() >= 3, 15000);
            QVERIFY(link.stopAndDisconnect());
        }
        QVERIFY(workersEnded());

        if (format == ZELVO_SINGLE_FILE || format == ZELVO_TREE) {
            checkZelvoLeapSecond(dir.path(), sent(simulator), leapMs);
            return;
        }
        const QDateTime dayBefore = QDateTime::fromMSecsSinceEpoch(leapMs - dayMs, Qt::UTC);
        const QStringList files = filesUnder(
            dir.path(), format == MSEED_SINGLE_FILE ? QStringLiteral("save_*.mseed") : QStringLiteral("*BDF*"));
        QVERIFY(!files.isEmpty());
        // Each record's start as its header holds it: year, day, hour, minute, second, fraction.
        QSet<QByteArray> starts;
        QList<QByteArray> leapStarts;
        QList<RecordingFixtures::Record> records;
        for (const QString& path : files) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const QList<RecordingFixtures::Record> fileRecords = RecordingFixtures::readMSeed(path);
            QVERIFY(!fileRecords.isEmpty());
            QCOMPARE(bytes.size() % fileRecords.size(), 0);
            records += fileRecords;
            const int recordLength = bytes.size() / fileRecords.size();
            for (int offset = 0; offset < bytes.size(); offset += recordLength) {
                const QByteArray start = bytes.mid(offset + 20, 10);
                QVERIFY2(!starts.contains(start), "a record dated twice");
                starts.insert(start);
                if (start.at(6) != 60)
                    continue;
                leapStarts << start;
                // A day file holds the day the device dated.
                if (format == MSEED_SDS)
                    QVERIFY2(path.endsWith(QStringLiteral(".%1").arg(dayBefore.date().dayOfYear(), 3, 10, QLatin1Char('0'))),
                             qPrintable(path));
            }
        }
        QCOMPARE(leapStarts.size(), 1);
        QCOMPARE(int(quint8(leapStarts.first().at(0))) * 256 + quint8(leapStarts.first().at(1)), dayBefore.date().year());
        QCOMPARE(int(quint8(leapStarts.first().at(2))) * 256 + quint8(leapStarts.first().at(3)),
                 dayBefore.date().dayOfYear());
        QCOMPARE(int(leapStarts.first().at(4)), 23);
        QCOMPARE(int(leapStarts.first().at(5)), 59);
        // Every sample the device sent, once.
        int sentSamples = 0;
        for (const Vr7SimulatorRecord& record : sent(simulator))
            sentSamples += record.samples.size();
        int recordedSamples = 0;
        for (const RecordingFixtures::Record& record : records)
            recordedSamples += record.samples.size();
        QCOMPARE(recordedSamples, sentSamples);
    }

private:
    // A signal file's time line counts no second 60: the leap second's samples end the file of
    // the day the device dated them, right after its second 59, and the next day's first file
    // starts with the second the device dated 00:00:00; every sample once, in order.
    static void checkZelvoLeapSecond(const QString& folder, const QList<Vr7SimulatorRecord>& records, qint64 leapMs)
    {
        QList<DataPacket> files;
        for (const QString& path : filesUnder(folder, QStringLiteral("*c")))
            files += importNode(new ImportZelvoData, path, QString());
        QVERIFY(!files.isEmpty());
        std::stable_sort(files.begin(), files.end(),
                         [](const DataPacket& a, const DataPacket& b) { return a.timestamp < b.timestamp; });
        QVector<double> sentSamples;
        for (const Vr7SimulatorRecord& record : records)
            sentSamples += QVector<double>(record.samples.cbegin(), record.samples.cend());
        QVector<double> recorded;
        for (const DataPacket& file : qAsConst(files))
            recorded += file.values;
        QCOMPARE(recorded, sentSamples);

        const auto leap = std::find_if(records.cbegin(), records.cend(),
                                       [](const Vr7SimulatorRecord& record) { return record.leapSecond; });
        QVERIFY(leap != records.cend() && leap + 1 != records.cend());
        const QVector<double> leapSamples(leap->samples.cbegin(), leap->samples.cend());
        const QVector<double> midnightSamples((leap + 1)->samples.cbegin(), (leap + 1)->samples.cend());
        const auto atMidnight = std::find_if(files.cbegin(), files.cend(),
                                             [leapMs](const DataPacket& file) { return file.timestamp >= leapMs; });
        QVERIFY(atMidnight != files.cbegin() && atMidnight != files.cend());
        QCOMPARE(std::count_if(files.cbegin(), files.cend(),
                               [leapMs](const DataPacket& file) { return file.timestamp == leapMs; }),
                 1);
        QCOMPARE(atMidnight->timestamp, double(leapMs));
        QCOMPARE(atMidnight->values.mid(0, midnightSamples.size()), midnightSamples);
        const DataPacket& dayBefore = *(atMidnight - 1);
        QVERIFY(dayBefore.values.size() > leapSamples.size());
        QCOMPARE(dayBefore.values.mid(dayBefore.values.size() - leapSamples.size()), leapSamples);
    }

    static QList<Vr7SimulatorRecord> sent(const Vr7Simulator& simulator)
    {
        QList<Vr7SimulatorRecord> records;
        for (const Vr7SimulatorRecord& record : simulator.sentRecords()) {
            if (record.channel == "BDF")
                records << record;
        }
        return records;
    }
};

HALVOREN_TEST_MAIN(TestVR7Recording)
#include "tst_vr7recording.moc"
