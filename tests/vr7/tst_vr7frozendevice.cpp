#include "LogCapture.h"
#include "TestSetup.h"
#include "UserSettings.h"
#include "VR7SourceFixture.h"

#include "Calibration/SinusCalibration.h"
#include "Utils/VR7PluginSettings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

// A device that stops sending with its socket open, against the simulated VR7: told after
// the silence delay whatever channels it streams, in a live stream, a time window and a
// memory download; a window its slow channels close raises nothing.

using namespace Halvoren::Core::Log;

namespace {

const QString SilenceWarning = QStringLiteral("Aucune donnée reçue du VR7");

qint64 utcMs(int hour, int minute)
{
    return QDateTime(QDate(2014, 6, 1), QTime(hour, minute), Qt::UTC).toMSecsSinceEpoch();
}

// The station's channels of these names, as acquisition nodes.
AcquisitionNodes stationNodes(VR7DataSource& source, const QStringList& names)
{
    const QList<DataSourceNode> station =
        source.getAvailableNodes().value(0)->getNodes().value(0)->getNodes().value(0)->getNodes();
    AcquisitionNodes nodes;
    for (const QString& name : names) {
        for (const DataSourceNode& node : station) {
            if (node->getName() == name)
                nodes.insert(NodeIdentifier(nodes.size() + 1), node);
        }
    }
    return nodes;
}

} // namespace

class TestVR7FrozenDevice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void freezeIsToldAfterTheSilenceDelay_data();
    void freezeIsToldAfterTheSilenceDelay();
    void freezeBeforeTheFirstRecordIsToldWhateverTheDevicesTime_data();
    void freezeBeforeTheFirstRecordIsToldWhateverTheDevicesTime();
    void deferredWindowShorterThanASlowRecordClosesWithoutWarning();
    void timedCalibrationRunIsNotCompleteDuringAFreeze();
};

void TestVR7FrozenDevice::cleanup()
{
    userSettings().clear();
}

void TestVR7FrozenDevice::freezeIsToldAfterTheSilenceDelay_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<double>("environmentRateHz");
    for (const char* operation : {"live acquisition", "time window", "memory download"}) {
        for (const double rate : {1.0, 0.1})
            QTest::addRow("%s, environment at %g Hz", operation, rate) << QString::fromLatin1(operation) << rate;
    }
}

void TestVR7FrozenDevice::freezeIsToldAfterTheSilenceDelay()
{
    QFETCH(QString, operation);
    QFETCH(double, environmentRateHz);
    // Seconds long: a loaded machine may hold the test's thread, which the simulator shares,
    // for a second while the device streams.
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 3.0);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    // Records of 0.2 s of pressure, and of 4 s or 40 s of the environment channels, all
    // ticked: the environment's records are 20 or 200 times longer than the pressure's.
    state.sampleRate = "20";
    state.environmentSampleRate = environmentRateHz;
    state.samplesPerRecord = 4;
    // A live stream reaches the freeze within a few seconds.
    state.speed = 200.0;
    state.logPeriodMs = 0;
    state.streamTickMs = 5;
    state.windowRecordsPerTick = 16;
    state.memoryBeginMs = utcMs(1, 0);
    state.memoryEndMs = utcMs(2, 0);
    // Past the first records of every channel, before the window's end.
    state.freezeAfterRecords = 300;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    const QStringList channels = {"BDF", "LDO", "LKO"};
    const AcquisitionNodes nodes = stationNodes(*fixture.source, channels);
    QCOMPARE(nodes.size(), 3);
    QSet<QString> channelsReceived;
    connect(fixture.source.data(), &VR7DataSource::dataAvailable, this,
            [&](const DataPacket& packet) { channelsReceived << nodes.value(packet.nodeId)->getName(); });

    LogCapture capture;
    QTemporaryDir folder;
    ParamAcquisitionData parameters;
    parameters.startDateTime = QDateTime::fromMSecsSinceEpoch(utcMs(1, 0), Qt::UTC);
    parameters.durationTime = 600000.0;
    if (operation == QLatin1String("memory download")) {
        fixture.source->downloadData(channels, parameters.startDateTime, parameters.durationTime,
                                     folder.filePath(QStringLiteral("memory.mseed")));
    } else {
        parameters.mode = operation == QLatin1String("live acquisition") ? REAL_TIME_ACQ_MODE : DIFFERED_TIME_ACQ_MODE;
        fixture.source->startAcquisition(parameters, nodes);
    }
    QTRY_VERIFY_WITH_TIMEOUT(state.frozen, 30000);
    QElapsedTimer sinceFrozen;
    sinceFrozen.start();
    const QDateTime frozenSeen = QDateTime::currentDateTimeUtc();
    if (operation != QLatin1String("memory download"))
        QCOMPARE(channelsReceived.size(), 3);

    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::WarnToast, SilenceWarning), 1, 15000);
    // The test sees the freeze only at its next poll (every 50 ms, later on a loaded machine),
    // so its count starts after the device's: a warning before the 3 s delay is below 2800 ms.
    QVERIFY2(sinceFrozen.elapsed() >= 2800, qPrintable(QString::number(sinceFrozen.elapsed())));
    // The warning stays in the log for as long as the silence lasts: it names the instant the
    // last bytes came, on the computer's clock, which stays true, not a length that would not.
    QString warning;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level == LogLevels::WarnToast && entry.message.startsWith(SilenceWarning))
            warning = entry.message;
    }
    const QRegularExpressionMatch since =
        QRegularExpression(QStringLiteral("^Aucune donnée reçue du VR7 depuis le (\\S+ \\S+) UTC \\(heure de "
                                          "l'ordinateur\\) : "))
            .match(warning);
    QVERIFY2(since.hasMatch(), qPrintable(warning));
    const QDateTime lastBytes = QDateTime::fromString(since.captured(1), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    QVERIFY(lastBytes.isValid());
    const qint64 beforeSeenSeconds = QDateTime(lastBytes.date(), lastBytes.time(), Qt::UTC).secsTo(frozenSeen);
    // The last bytes came before the test saw the freeze, within its poll on a loaded machine.
    QVERIFY2(beforeSeenSeconds >= 0 && beforeSeenSeconds <= 5, qPrintable(warning));

    state.freezeAfterRecords = 0;
    state.frozen = false;
    fixture.source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              10000);
    QCOMPARE(capture.count(LogLevels::WarnToast, SilenceWarning), 1);
}

void TestVR7FrozenDevice::freezeBeforeTheFirstRecordIsToldWhateverTheDevicesTime_data()
{
    QTest::addColumn<bool>("download");
    // Whether a time board tells the device's time when the window is asked for.
    QTest::addColumn<bool>("timeBoard");
    for (const bool download : {false, true}) {
        for (const bool timeBoard : {true, false}) {
            QTest::addRow("%s, %s", download ? "memory download" : "time window",
                          timeBoard ? "time board" : "no time board")
                << download << timeBoard;
        }
    }
}

// A device 20 min ahead freezes as soon as it is asked for a window of the last minutes: a
// device without a time board may as well wait for the window to begin on its own clock, but
// its silence is told after the delay all the same.
void TestVR7FrozenDevice::freezeBeforeTheFirstRecordIsToldWhateverTheDevicesTime()
{
    QFETCH(bool, download);
    QFETCH(bool, timeBoard);
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 1.0);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    state.logPeriodMs = 0;
    state.clockOffsetMs = 20 * 60 * 1000LL;
    state.fullTimeReference = timeBoard;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    QElapsedTimer sinceFrozen;
    connect(fixture.simulator.data(), &Vr7Simulator::sentenceReceived, this, [&](const QByteArray& body) {
        if (body.startsWith("TIME")) {
            state.frozen = true;
            sinceFrozen.start();
        }
    });
    LogCapture capture;
    QTemporaryDir folder;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-60);
    if (download) {
        fixture.source->downloadData({"BDF"}, start, 30000.0, folder.filePath(QStringLiteral("memory.mseed")));
    } else {
        ParamAcquisitionData window;
        window.mode = DIFFERED_TIME_ACQ_MODE;
        window.startDateTime = start;
        window.durationTime = 30000.0;
        fixture.source->startAcquisition(window, stationNodes(*fixture.source, {"BDF"}));
    }
    QTRY_VERIFY_WITH_TIMEOUT(state.frozen, 5000);

    // Three spans of the pressure's records at 100 Hz make the delay: 3.4 s.
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::WarnToast, SilenceWarning), 1, 30000);
    QVERIFY2(sinceFrozen.elapsed() >= 3000, qPrintable(QString::number(sinceFrozen.elapsed())));
    state.frozen = false;
    fixture.source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              10000);
    QCOMPARE(capture.count(LogLevels::WarnToast, SilenceWarning), 1);
}

void TestVR7FrozenDevice::deferredWindowShorterThanASlowRecordClosesWithoutWarning()
{
    // Shorter than the slow channels' wait, longer than a loaded machine holds the thread the
    // simulator and the source share: only a wrong judgement of the wait reads as a silence.
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 3.0);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    // Records of 50 ms of pressure and of 10 s of the environment at 0.1 Hz.
    state.sampleRate = "20";
    state.environmentSampleRate = 0.1;
    state.samplesPerRecord = 1;
    state.logPeriodMs = 0;
    state.streamTickMs = 5;
    state.windowRecordsPerTick = 1024;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    // A window of 4 s ending a few seconds ahead, inside the environment record that runs
    // from 5 s before its end to 5 s after it: no record of those channels comes before the
    // pressure passes the end, and the device closes the window once that record is full.
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 endMs = (nowMs + 6000) / 10000 * 10000 + 10000 + 5000;
    const qint64 startMs = endMs - 4000;
    state.memoryBeginMs = endMs - 5000;
    state.memoryEndMs = endMs + 3600000;
    LogCapture capture;
    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    window.startDateTime = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC);
    window.durationTime = endMs - startMs;
    fixture.source->startAcquisition(window, stationNodes(*fixture.source, {"BDF"}));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              30000);

    QCOMPARE(capture.count(LogLevels::WarnToast, SilenceWarning), 0);
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("(voies attendues : LDO, LKO, au plus tard")));
    // The environment's record holding the end came last, well after the pressure's.
    const QList<Vr7SimulatorRecord> records = fixture.simulator->sentRecords();
    QCOMPARE(records.last().channel.at(0), 'L');
    QCOMPARE(records.last().startTimeMs, double(endMs - 5000));
}

void TestVR7FrozenDevice::timedCalibrationRunIsNotCompleteDuringAFreeze()
{
    // Longer than the run and its margin: the run's timer has fired when the freeze is told.
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 6.0);
    VR7SourceFixture fixture;
    fixture.simulator->state().speed = 1.0;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    // One period of 50 Hz and the 3 s margin.
    const CalibrationConfiguration configuration{{SinusCalibrationParameter::FREQUENCY_KEY, 50000},
                                                {SinusCalibrationParameter::AMPLITUDE_KEY, 150},
                                                {SinusCalibrationParameter::REPEAT_KEY, 1}};
    LogCapture capture;
    ParamAcquisitionData realTime;
    realTime.mode = REAL_TIME_ACQ_MODE;
    fixture.source->startCalibration(realTime, AcquisitionNodes(), SinusCalibrationIdentifier, configuration);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.calibrationEvents().size(), 1, 10000);
    fixture.simulator->state().frozen = true;
    const QVariantMap started = fixture.calibrationEvents().first();
    QCOMPARE(started.value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));

    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::WarnToast, SilenceWarning), 1, 15000);
    QCOMPARE(fixture.calibrationEvents().size(), 1);
    QVERIFY(!capture.contains(LogLevels::Info, QStringLiteral("Opération de calibration terminée !")));

    // Once the stream brings the run, it is complete.
    fixture.simulator->state().frozen = false;
    QTRY_COMPARE_WITH_TIMEOUT(fixture.calibrationEvents().size(), 2, 15000);
    const QVariantMap finished = fixture.calibrationEvents().at(1);
    QCOMPARE(finished.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QCOMPARE(finished.value(QStringLiteral("Timestamp")).toDouble(),
             started.value(QStringLiteral("Timestamp")).toDouble() + 20 + 3000);
}

HALVOREN_TEST_MAIN(TestVR7FrozenDevice)
#include "tst_vr7frozendevice.moc"
