#include "LogCapture.h"
#include "SimulatedVr7Memory.h"
#include "TestSetup.h"
#include "UserSettings.h"
#include "VR7SourceFixture.h"
#include "VR7WindowRecords.h"

#include "Utils/VR7PluginSettings.h"
#include "Utils/VR7StreamWatchdog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

// Time windows judged on the simulated VR7's clock, which may run apart from the computer's,
// be set right while nothing streams or step during a run: what the device told is asked
// again before a judgement, followed when it changes, and a step's effects told.

using namespace Halvoren::Core::Log;
using SimulatedVr7Memory::utcMs;
using namespace WindowRecords;

namespace {

// What tells the simulated device's clock before a download is judged.
enum ClockTeller
{
    // A short live stream's records.
    LiveStream,
    // The time-reference answer of a health refresh.
    HealthRefresh,
    // Nothing: the download asks the device for its time.
    DownloadQuestion
};

// What becomes of a download.
enum Outcome
{
    // The device holds the window: it comes whole.
    Held,
    // Refused before anything of the window is asked for.
    Refused,
    // The device waits until its clock reaches the window: the download waits with it.
    Awaited
};

// What tells the program that the device's clock was set right during the connection.
enum SetRightTeller
{
    // A new live stream's records.
    NewStream,
    // The time-reference answer of a health refresh.
    TimeAnswer,
    // A new connection, which the download asks for the device's time.
    Reconnection,
    // Nothing: the device's clock was set right while nothing streamed.
    NothingTells
};

// The device's clock steps 5 min ahead, then back two seconds of records later.
bool stepAheadThenBack(Vr7Simulator& simulator)
{
    simulator.setClockOffset(300 * 1000LL);
    if (!waitForMoreRecords(simulator, 10))
        return false;
    simulator.setClockOffset(0);
    return waitForMoreRecords(simulator, 10);
}

} // namespace

class TestVR7WindowClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void downloadIsJudgedOnTheDevicesClock_data();
    void downloadIsJudgedOnTheDevicesClock();
    void clockSetRightDuringTheConnectionIsFollowed_data();
    void clockSetRightDuringTheConnectionIsFollowed();
    void clockSteppingDuringALiveStreamIsFollowed();
    void stepBackAfterAStepAheadTellsWhatComesTwice();
    void downloadReportTellsTheHolesAStepBackLeft();
    void silentPendingWindowAsksTheDevicesTime();
    void logRecordsOfTheMemoryTellNoTimeNow();
    void timeAnswerThatDoesNotReadIsNoAnswer_data();
    void timeAnswerThatDoesNotReadIsNoAnswer();
    void windowClosedByAStepAheadIsToldShort_data();
    void windowClosedByAStepAheadIsToldShort();
};

void TestVR7WindowClock::cleanup()
{
    userSettings().clear();
}

void TestVR7WindowClock::downloadIsJudgedOnTheDevicesClock_data()
{
    // The device's clock less the computer's, and the window's start from the computer's
    // clock; it lasts a minute.
    QTest::addColumn<int>("clockOffsetS");
    QTest::addColumn<int>("startFromComputerNowS");
    QTest::addColumn<int>("outcome");
    // What tells the device's clock on this connection before the download decides.
    QTest::addColumn<int>("toldBy");
    // Whether the device has a time board that answers with its time.
    QTest::addColumn<bool>("timeBoard");
    // The device holds the window, which the computer's clock places 30 min ahead.
    QTest::newRow("device 1 h ahead, a window it holds") << 3600 << 1800 << int(Held) << int(LiveStream) << true;
    QTest::newRow("device 1 h ahead, a window it holds, health refresh")
        << 3600 << 1800 << int(Held) << int(HealthRefresh) << true;
    QTest::newRow("device 1 h ahead, a window it holds, no stream yet")
        << 3600 << 1800 << int(Held) << int(DownloadQuestion) << true;
    // The window began on the computer's clock, not yet on the device's.
    QTest::newRow("device 10 min behind, a window it has not begun")
        << -600 << -300 << int(Refused) << int(LiveStream) << true;
    QTest::newRow("device 10 min behind, a window it has not begun, health refresh")
        << -600 << -300 << int(Refused) << int(HealthRefresh) << true;
    QTest::newRow("device 10 min behind, a window it has not begun, no stream yet")
        << -600 << -300 << int(Refused) << int(DownloadQuestion) << true;
    QTest::newRow("device 10 min behind, a window it holds") << -600 << -1200 << int(Held) << int(LiveStream) << true;
    QTest::newRow("device 10 min behind, a window it holds, no stream yet")
        << -600 << -1200 << int(Held) << int(DownloadQuestion) << true;
    // Without a time board the device answers without a time: until a live stream tells it,
    // its time is unknown, and a window of the last hours may or may not have begun on it.
    QTest::newRow("no time board, device 10 min behind, a window it holds")
        << -600 << -1200 << int(Held) << int(DownloadQuestion) << false;
    QTest::newRow("no time board, device 1 h ahead, a window it holds")
        << 3600 << 1020 << int(Held) << int(DownloadQuestion) << false;
    QTest::newRow("no time board, device 2 h behind, a window it has not reached")
        << -7200 << -3600 << int(Awaited) << int(DownloadQuestion) << false;
    // Once a live stream told it, the device's clock is known.
    QTest::newRow("no time board, device 2 h behind, a window it has not begun")
        << -7200 << -3600 << int(Refused) << int(LiveStream) << false;
}

void TestVR7WindowClock::downloadIsJudgedOnTheDevicesClock()
{
    QFETCH(int, clockOffsetS);
    QFETCH(int, startFromComputerNowS);
    QFETCH(int, outcome);
    QFETCH(int, toldBy);
    QFETCH(bool, timeBoard);
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 1.0);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    state.fullTimeReference = timeBoard;
    state.clockOffsetMs = clockOffsetS * 1000LL;
    state.speed = 1.0;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    if (toldBy == LiveStream) {
        QVERIFY(fixture.startRealTimeAcquisition());
        QTRY_VERIFY_WITH_TIMEOUT(fixture.simulator->sentRecords().size() >= 3, 10000);
        fixture.source->stopAcquisition();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                                  5000);
        fixture.events.clear();
    } else if (toldBy == HealthRefresh) {
        fixture.source->updateHealthStates();
        // Its last query, once the time-reference answer came.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.simulator->receivedSentences().contains("PVR7QPERCAL"), 10000);
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("memory.mseed"));
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(startFromComputerNowS);
    const int first = fixture.simulator->receivedSentences().size();
    LogCapture capture;
    fixture.source->downloadData({"BDF"}, start, 60000.0, path);
    // What the device told may be out of date once nothing streams: its time is asked again
    // for a window of the last day.
    QCOMPARE(fixture.sentencesSince(first).count("PVR7QPPS"), 1);
    if (outcome == Held) {
        QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                                  10000);
        QVERIFY(!capture.contains(LogLevels::WarnToast, QStringLiteral("Impossible de télécharger")));
        QVERIFY(!capture.contains(LogLevels::WarnToast, SilenceWarning));
        // A minute of the pressure at 100 Hz, in records of a second.
        QCOMPARE(QFileInfo(path).size(), 60 * 512);
        return;
    }
    if (outcome == Awaited) {
        QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON}), 5000);
        // The operator hears that the device's time is unknown, not what it holds.
        QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("L'heure du VR7 est inconnue")), 1);
        QVERIFY(!capture.contains(LogLevels::WarnToast, QStringLiteral("Impossible de télécharger")));
        // Many silence delays pass while the device rightly waits: the stream's watchdog looks
        // at the silence again and again, or once the device's time is known, next when its
        // clock reaches the window; it never blames the silence.
        const auto* watchdog = fixture.source->findChild<VR7StreamWatchdog*>();
        QVERIFY(watchdog && watchdog->findChild<QTimer*>());
        const QTimer* look = watchdog->findChild<QTimer*>();
        QSignalSpy looks(look, &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(looks.count() >= 3 || (look->isActive() && look->remainingTime() > 60000), 30000);
        QVERIFY(!capture.contains(LogLevels::WarnToast, SilenceWarning));
        fixture.source->stopAcquisition();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                                  5000);
        return;
    }
    const QString refusal = QStringLiteral("Impossible de télécharger les données : la fenêtre de temps demandée commence le "
                                           "%1 UTC, après l'heure du VR7 ; le VR7 n'en a encore rien enregistré (heure du "
                                           "VR7 : ")
                                .arg(start.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    QCOMPARE(capture.count(LogLevels::WarnToast, refusal), 1);
    QVERIFY(capture.contains(LogLevels::WarnToast, QStringLiteral("; heure de l'ordinateur : ")));
    // At most the question of the device's time, never the window's.
    for (const QByteArray& sentence : fixture.sentencesSince(first))
        QVERIFY2(sentence.contains("PVR7QPPS"), sentence.constData());
    QVERIFY(fixture.states(AcquisitionStateChanged).isEmpty());
    QVERIFY(!QFile::exists(path));
}

void TestVR7WindowClock::clockSetRightDuringTheConnectionIsFollowed_data()
{
    QTest::addColumn<int>("toldBy");
    QTest::newRow("a new live stream") << int(NewStream);
    QTest::newRow("the device's time answer") << int(TimeAnswer);
    QTest::newRow("a new connection") << int(Reconnection);
    QTest::newRow("nothing, the device idle") << int(NothingTells);
}

void TestVR7WindowClock::clockSetRightDuringTheConnectionIsFollowed()
{
    QFETCH(int, toldBy);
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 1.0);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    streamShortRecords(state);
    state.windowRecordsPerTick = 1024;
    // The device ran an hour ahead, without its time reference, and streamed.
    state.clockOffsetMs = 3600 * 1000LL;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    const DataSourceNode streamed = childNamed(
        fixture.source->getAvailableNodes().value(0)->getNodes().value(0)->getNodes().value(0)->getNodes(), "BDF");
    QVERIFY(streamed);
    // Until the program took records of the stream, which tell the device's clock.
    const auto liveStream = [&fixture, streamed] {
        int packets = 0;
        const QMetaObject::Connection counting =
            QObject::connect(fixture.source.data(), &VR7DataSource::dataAvailable, [&packets] { ++packets; });
        fixture.events.clear();
        ParamAcquisitionData live;
        live.mode = REAL_TIME_ACQ_MODE;
        fixture.source->startAcquisition(live, {{1, streamed}});
        const bool streamedRecords = QTest::qWaitFor([&packets] { return packets >= 3; }, 10000);
        QObject::disconnect(counting);
        if (!streamedRecords)
            return false;
        fixture.source->stopAcquisition();
        return QTest::qWaitFor([&] { return fixture.states(AcquisitionStateChanged).size() == 2; }, 5000);
    };
    QVERIFY(liveStream());

    // Its time board locks.
    fixture.simulator->setClockOffset(0);
    if (toldBy == NewStream) {
        QVERIFY(liveStream());
    } else if (toldBy == TimeAnswer) {
        const int first = fixture.simulator->receivedSentences().size();
        fixture.source->updateHealthStates();
        // Its last query, once the time-reference answer came.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.sentencesSince(first).contains("PVR7QPERCAL"), 10000);
    } else if (toldBy == Reconnection) {
        fixture.source->disconnectDataSource();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getConnectionState(), DISCONNECTED, 5000);
        QVERIFY(fixture.connectSource());
    }
    // Told by nothing, the program last heard of the device's clock an hour ahead.
    fixture.events.clear();

    // A window half an hour ahead is no longer in the device's memory.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("memory.mseed"));
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(1800);
    const int first = fixture.simulator->receivedSentences().size();
    LogCapture capture;
    fixture.source->downloadData({"BDF"}, start, 60000.0, path);
    QCOMPARE(capture.count(LogLevels::WarnToast,
                           QStringLiteral("Impossible de télécharger les données : la fenêtre de temps demandée commence "
                                          "le %1 UTC, après l'heure du VR7 ; le VR7 n'en a encore rien enregistré")
                               .arg(start.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))),
             1);
    // What the device told may be out of date once nothing streams: its time is asked.
    QCOMPARE(fixture.sentencesSince(first), QList<QByteArray>{"PVR7QPPS"});
    QVERIFY(fixture.states(AcquisitionStateChanged).isEmpty());

    // A window of a few seconds ahead is announced, and closes without a warning.
    const qint64 endMs = (QDateTime::currentMSecsSinceEpoch() / 1000 + 5) * 1000;
    const qint64 startMs = endMs - 2000;
    state.memoryBeginMs = endMs - 61000;
    state.memoryEndMs = endMs + 3600 * 1000;
    const DataSourceNode pressure = childNamed(
        fixture.source->getAvailableNodes().value(0)->getNodes().value(0)->getNodes().value(0)->getNodes(), "BDF");
    QVERIFY(pressure);
    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    window.startDateTime = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC);
    window.durationTime = endMs - startMs;
    fixture.source->startAcquisition(window, {{1, pressure}});
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              15000);
    // The clocks agree again: the times are told as they are.
    QCOMPARE(capture.count(LogLevels::InfoToast,
                           QStringLiteral("La fenêtre de temps commence le %1 UTC, après l'heure du VR7")
                               .arg(window.startDateTime.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))),
             1);
    QCOMPARE(capture.count(LogLevels::Info, QStringLiteral("(voies attendues : LDO, LKO, au plus tard le ")), 1);
    QVERIFY(!capture.contains(LogLevels::Info, QStringLiteral("à l'heure de l'ordinateur")));
    QCOMPARE(capture.count(LogLevels::WarnToast, SilenceWarning), 0);
}

void TestVR7WindowClock::clockSteppingDuringALiveStreamIsFollowed()
{
    // Longer than the window's thread may be held up on a loaded machine, with the simulator in
    // it: a step must not read as a silence, and a freeze must still be told after the delay.
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 5.0);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    state.sampleRate = "20";
    state.environmentSampleRate = 1.0;
    state.samplesPerRecord = 4;
    state.streamTickMs = 5;
    state.speed = 1.0;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    LogCapture capture;
    QVERIFY(fixture.startRealTimeAcquisition());
    QVERIFY(waitForMoreRecords(*fixture.simulator, 5));
    // The device's clock jumps 5 min ahead, then back.
    fixture.simulator->setClockOffset(300 * 1000LL);
    QVERIFY(waitForMoreRecords(*fixture.simulator, 10));
    const double aheadRecordMs = fixture.simulator->sentRecords().last().startTimeMs;
    QVERIFY2(aheadRecordMs > QDateTime::currentMSecsSinceEpoch() + 250000.0, qPrintable(QString::number(aheadRecordMs)));
    fixture.simulator->setClockOffset(0);
    QVERIFY(waitForMoreRecords(*fixture.simulator, 10));
    QCOMPARE(capture.count(LogLevels::WarnToast, SilenceWarning), 0);

    // A freeze after it is told after the delay.
    state.frozen = true;
    QElapsedTimer sinceFrozen;
    sinceFrozen.start();
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::WarnToast, SilenceWarning), 1, 20000);
    // The silence counts from the device's last bytes, up to a stream tick before the freeze.
    QVERIFY2(sinceFrozen.elapsed() >= 4800, qPrintable(QString::number(sinceFrozen.elapsed())));
    state.frozen = false;
    fixture.source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              10000);

    // The device's clock is the one it came back to: a window 2 min ahead has not begun.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("memory.mseed"));
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(120);
    fixture.source->downloadData({"BDF"}, start, 60000.0, path);
    QCOMPARE(capture.count(LogLevels::WarnToast,
                           QStringLiteral("Impossible de télécharger les données : la fenêtre de temps demandée commence "
                                          "le %1 UTC, après l'heure du VR7 ; le VR7 n'en a encore rien enregistré")
                               .arg(start.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))),
             1);
}

// The clock steps 5 min ahead, then back a few seconds later: the step back brings again only
// the seconds received since the step ahead; the rest of the span it covers never came and
// fills the hole the step ahead left.
void TestVR7WindowClock::stepBackAfterAStepAheadTellsWhatComesTwice()
{
    VR7SourceFixture fixture;
    streamShortPressureRecords(fixture.simulator->state());
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    LogCapture capture;
    QVERIFY(fixture.startRealTimeAcquisition());
    QVERIFY(waitForMoreRecords(*fixture.simulator, 5));
    QVERIFY(stepAheadThenBack(*fixture.simulator));
    fixture.source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getAcquisitionState(), ACQUISITION_OFF, 10000);

    // Where the records the device sent step ahead and back.
    double beforeAheadEndMs = 0.0, aheadStartMs = 0.0, beforeBackEndMs = 0.0, backStartMs = 0.0, endMs = 0.0;
    for (const Vr7SimulatorRecord& record : fixture.simulator->sentRecords()) {
        const double startMs = record.startTimeMs;
        if (endMs > 0.0 && startMs > endMs + 1000.0) {
            beforeAheadEndMs = endMs;
            aheadStartMs = startMs;
        } else if (endMs > 0.0 && startMs < endMs - 1000.0) {
            beforeBackEndMs = endMs;
            backStartMs = startMs;
        }
        endMs = startMs + record.samples.size() * 1000.0 / record.sampleRate;
    }
    QVERIFY(aheadStartMs > 0.0 && backStartMs > beforeAheadEndMs);
    QCOMPARE(capture.count(LogLevels::WarnToast, QStringLiteral("rien n'est daté du %1 au %2 UTC")
                                                     .arg(utcText(beforeAheadEndMs), utcText(aheadStartMs))),
             1);
    QCOMPARE(capture.count(LogLevels::WarnToast, QStringLiteral("les temps du %1 au %2 UTC reviennent une seconde fois")
                                                     .arg(utcText(aheadStartMs), utcText(beforeBackEndMs))),
             1);
    QCOMPARE(capture.count(LogLevels::WarnToast,
                           QStringLiteral("les temps du %1 au %2 UTC, qui n'étaient pas venus, arrivent maintenant")
                               .arg(utcText(backStartMs), utcText(aheadStartMs))),
             1);
    QCOMPARE(capture.count(LogLevels::WarnToast, QStringLiteral("L'horloge du VR7 a sauté")), 2);
}

// The same steps during a download stopped before the device's clock reached the step ahead
// again: the file holds no time twice, and lacks only what no record covers.
void TestVR7WindowClock::downloadReportTellsTheHolesAStepBackLeft()
{
    VR7SourceFixture fixture;
    streamShortPressureRecords(fixture.simulator->state());
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("memory.mseed"));
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000;
    LogCapture capture;
    fixture.source->downloadData({"BDF"}, QDateTime::fromMSecsSinceEpoch(nowMs - 8000, Qt::UTC), 600000.0, path);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON}), 5000);
    // Into what the device records as it goes.
    QVERIFY(waitForRecordsOfNow(*fixture.simulator));
    QVERIFY(stepAheadThenBack(*fixture.simulator));
    fixture.source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              10000);

    // Where the records written step ahead and back, and where the last one ends: the download
    // stopped short keeps them under a name of its own.
    double beforeAheadEndMs = 0.0, aheadStartMs = 0.0, backStartMs = 0.0, endMs = 0.0;
    const QString partial = folder.filePath(QStringLiteral("memory (partiel).mseed"));
    for (const Block& block : decodeFile(partial).value(QStringLiteral("BDF"))) {
        if (endMs > 0.0 && block.startMs > endMs + 1000.0) {
            beforeAheadEndMs = endMs;
            aheadStartMs = block.startMs;
        } else if (endMs > 0.0 && block.startMs < endMs - 1000.0) {
            backStartMs = block.startMs;
        }
        endMs = block.startMs + block.values.size() * 1000.0 / block.rate;
    }
    QVERIFY(aheadStartMs > 0.0 && backStartMs > beforeAheadEndMs && endMs < aheadStartMs);
    QCOMPARE(capture.count(LogLevels::WarnToast,
                           QStringLiteral("(aucune donnée du %1 au %2, du %3 au %4)")
                               .arg(utcText(beforeAheadEndMs), utcText(backStartMs), utcText(endMs), utcText(aheadStartMs))),
             1);
    QVERIFY(!capture.contains(-1, QStringLiteral("répètent")));
}

// A deferred window announced on a device an hour ahead, whose clock is set right before the
// window begins: the program, not told, sees the window's start pass on the clock it learnt.
// Before it blames the device or the link for the silence, it asks the device's time, and
// tells the wait the answer shows.
void TestVR7WindowClock::silentPendingWindowAsksTheDevicesTime()
{
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 1.0);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    state.sampleRate = "20";
    state.environmentSampleRate = 0.0;
    state.samplesPerRecord = 4;
    state.logPeriodMs = 0;
    state.streamTickMs = 5;
    state.windowRecordsPerTick = 1024;
    state.clockOffsetMs = 3600 * 1000LL;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    const DataSourceNode pressure = childNamed(
        fixture.source->getAvailableNodes().value(0)->getNodes().value(0)->getNodes().value(0)->getNodes(), "BDF");
    QVERIFY(pressure);
    // A few seconds ahead on the device's clock.
    const qint64 startMs = (QDateTime::currentMSecsSinceEpoch() / 1000 + 3600 + 5) * 1000;
    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    window.startDateTime = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC);
    window.durationTime = 2000.0;
    LogCapture capture;
    fixture.source->startAcquisition(window, {{1, pressure}});
    const QString startText = window.startDateTime.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    QTRY_COMPARE_WITH_TIMEOUT(
        capture.count(LogLevels::InfoToast,
                      QStringLiteral("La fenêtre de temps commence le %1 UTC à l'heure du VR7").arg(startText)),
        1, 5000);
    // The records before the window came; its time board locks.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.simulator->sentRecords().isEmpty(), 5000);
    const int first = fixture.simulator->receivedSentences().size();
    fixture.simulator->setClockOffset(0);

    // Once the window's start passed on the clock learnt, the device's time is asked, and the
    // wait told on the clock it answered.
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::InfoToast,
                                            QStringLiteral("Le VR7 n'envoie rien : son horloge n'a pas encore atteint "
                                                           "la fenêtre de temps, qui commence le %1 UTC")
                                                .arg(startText)),
                              1, 15000);
    QCOMPARE(fixture.sentencesSince(first), QList<QByteArray>{"PVR7QPPS"});
    QCOMPARE(capture.count(LogLevels::WarnToast, SilenceWarning), 0);
    QCOMPARE(fixture.source->getAcquisitionState(), ACQUISITION_ON);
    fixture.source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getAcquisitionState(), ACQUISITION_OFF, 5000);
}

void TestVR7WindowClock::logRecordsOfTheMemoryTellNoTimeNow()
{
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    // Records of 5 s of pressure, log records every 10 s holding the status of their hour.
    state.sampleRate = "20";
    state.environmentSampleRate = 0.0;
    state.logPeriodMs = 10000;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    QTemporaryDir folder;
    const auto download = [&fixture, &folder](const QDateTime& start, double durationMs) {
        fixture.events.clear();
        fixture.source->downloadData({"BDF"}, start, durationMs, folder.filePath(QStringLiteral("memory.mseed")));
        return QTest::qWaitFor(
            [&fixture] {
                return fixture.states(AcquisitionStateChanged) == QList<int>({ACQUISITION_ON, ACQUISITION_OFF});
            },
            10000);
    };
    const qint64 nowS = QDateTime::currentSecsSinceEpoch() / 60 * 60;
    LogCapture capture;
    // Ten minutes of two days ago: their log records hold the time board's line of then.
    // The device may run days apart from the computer: its time is asked all the same.
    QVERIFY(download(QDateTime::fromSecsSinceEpoch(nowS - 2 * 86400, Qt::UTC), 600000.0));
    QCOMPARE(fixture.sentencesSince(0).count("PVR7QPPS"), 1);
    // A window of yesterday, after records whose log lines told the hours of two days ago.
    QVERIFY(download(QDateTime::fromSecsSinceEpoch(nowS - 30 * 3600, Qt::UTC), 60000.0));
    // The window of the last half hour, judged on the time the device answers.
    QVERIFY(download(QDateTime::fromSecsSinceEpoch(nowS - 1800, Qt::UTC), 60000.0));
    QVERIFY(!capture.contains(LogLevels::WarnToast, QStringLiteral("Impossible de télécharger")));
}

void TestVR7WindowClock::timeAnswerThatDoesNotReadIsNoAnswer_data()
{
    QTest::addColumn<bool>("download");
    // The body of the device's answer to the question of its time; empty for its own answer.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("answered");
    // What the operator is told of the answer; empty when it reads.
    QTest::addColumn<QString>("cause");
    // The schedule asked just before: its answer is still on its way when the time is asked.
    QTest::addColumn<bool>("scheduleAsked");
    const QByteArray today = QDateTime::currentDateTimeUtc().date().toString(QStringLiteral("d,M,yyyy")).toLatin1();
    const QByteArray rest = ",0,0,448,0,0,9,0,0,0,3,0.0";
    const QString unread = QStringLiteral("commande QPPS envoyée, réponse du VR7 illisible : $PVR7PPS,");
    for (const bool download : {true, false}) {
        const QByteArray operation = download ? "download, " : "window, ";
        QTest::newRow(operation + "valid answer") << download << QByteArray() << true << QString() << false;
        QTest::newRow(operation + "valid answer after the schedule's")
            << download << QByteArray() << true << QString() << true;
        QTest::newRow(operation + "impossible time and date")
            << download << QByteArray("PVR7PPS,12,999999,31,2,2026") + rest << true << unread << false;
        QTest::newRow(operation + "empty fields") << download << QByteArray("PVR7PPS,,") << true << unread << false;
        QTest::newRow(operation + "empty hour")
            << download << "PVR7PPS,12,," + today + rest << true << unread << false;
        QTest::newRow(operation + "letters in the hour")
            << download << "PVR7PPS,12,1O2O3O," + today + rest << true << unread << false;
        QTest::newRow(operation + "unanswered")
            << download << QByteArray() << false
            << QStringLiteral("commande QPPS envoyée, aucune réponse du VR7 en 2000 ms") << false;
        QTest::newRow(operation + "unanswered after the schedule's")
            << download << QByteArray() << false
            << QStringLiteral("commande QPPS envoyée, aucune réponse du VR7 en 2000 ms") << true;
    }
}

// The device's clock, an hour ahead when a stream told it, is set right while nothing streams;
// a window half an hour ahead is then asked for. An answer that does not read, or none, leaves
// the device's time unknown: the operation stops there, told once with the command unanswered,
// and nothing more is sent: its window was chosen on a clock the device no longer vouches for.
void TestVR7WindowClock::timeAnswerThatDoesNotReadIsNoAnswer()
{
    QFETCH(bool, download);
    QFETCH(QByteArray, answer);
    QFETCH(bool, answered);
    QFETCH(QString, cause);
    QFETCH(bool, scheduleAsked);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    streamShortPressureRecords(state);
    state.clockOffsetMs = 3600 * 1000LL;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    QVERIFY(fixture.startRealTimeAcquisition());
    QTRY_VERIFY_WITH_TIMEOUT(fixture.simulator->sentRecords().size() >= 5, 5000);
    fixture.source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getAcquisitionState(), ACQUISITION_OFF, 5000);
    fixture.simulator->setClockOffset(0);
    if (!answered)
        state.answerOverrides.insert("PVR7QPPS", QByteArray());
    else if (!answer.isEmpty())
        state.answerBodyOverrides.insert("PVR7QPPS", answer);
    fixture.events.clear();

    const QDateTime start = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 1800, Qt::UTC);
    const QString startText = start.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const int first = fixture.simulator->receivedSentences().size();
    LogCapture capture;
    QTemporaryDir folder;
    if (scheduleAsked)
        fixture.source->refreshPeriodicCalibrationParameters();
    // What the operation sent, after the schedule's question.
    const auto sent = [&] {
        QList<QByteArray> sentences = fixture.sentencesSince(first);
        if (scheduleAsked && sentences.value(0) == "PVR7QPERCAL")
            sentences.removeFirst();
        return sentences;
    };
    if (download) {
        fixture.source->downloadData({"BDF"}, start, 60000.0, folder.filePath(QStringLiteral("memory.mseed")));
    } else {
        const DataSourceNode pressure = fixture.channelNode(QStringLiteral("BDF"));
        QVERIFY(pressure);
        ParamAcquisitionData window;
        window.mode = DIFFERED_TIME_ACQ_MODE;
        window.startDateTime = start;
        window.durationTime = 60000.0;
        fixture.source->startAcquisition(window, {{1, pressure}});
    }

    if (scheduleAsked)
        QCOMPARE(fixture.sentencesSince(first).value(0), QByteArray("PVR7QPERCAL"));
    QCOMPARE(sent().value(0), QByteArray("PVR7QPPS"));
    QCOMPARE(sent().count("PVR7QPPS"), 1);
    const QString noTime = QStringLiteral("le VR7 n'a pas donné son heure (");
    const QString unknownTime = QStringLiteral("L'heure du VR7 est inconnue : s'il n'a pas encore atteint la fenêtre "
                                               "de temps commençant le %1 UTC")
                                    .arg(startText);
    if (cause.isEmpty()) {
        QCOMPARE(capture.count(-1, noTime), 0);
        if (download) {
            QCOMPARE(capture.count(LogLevels::WarnToast,
                                   QStringLiteral("Impossible de télécharger les données : la fenêtre de temps "
                                                  "demandée commence le %1 UTC, après l'heure du VR7")
                                       .arg(startText)),
                     1);
            QVERIFY(fixture.states(AcquisitionStateChanged).isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(
                capture.count(LogLevels::InfoToast, QStringLiteral("La fenêtre de temps commence le %1 UTC").arg(startText)),
                1, 5000);
        }
    } else {
        const QString refusal = download ? QStringLiteral("Téléchargement non lancé : ")
                                         : QStringLiteral("Acquisition différée non lancée : ");
        QCOMPARE(capture.count(-1, noTime), 1);
        QCOMPARE(capture.count(LogLevels::WarnToast, refusal + noTime + cause), 1);
        // What proposed a start on the device's clock follows the computer's again.
        qint64 aheadMs = 0;
        QVERIFY(!fixture.source->deviceClockAhead(&aheadMs));
        // Nothing sent after the question, the window not judged, no acquisition begun.
        QCOMPARE(sent(), QList<QByteArray>{"PVR7QPPS"});
        QVERIFY(fixture.states(AcquisitionStateChanged).isEmpty());
        QVERIFY(!capture.contains(-1, unknownTime));
        QVERIFY(!capture.contains(-1, QStringLiteral("Impossible de télécharger")));
        QVERIFY(!capture.contains(-1, QStringLiteral("La fenêtre de temps commence")));
    }
    if (!fixture.states(AcquisitionStateChanged).isEmpty()) {
        QCOMPARE(fixture.states(AcquisitionStateChanged).first(), int(ACQUISITION_ON));
        fixture.source->stopAcquisition();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getAcquisitionState(), ACQUISITION_OFF, 5000);
    }
}

void TestVR7WindowClock::windowClosedByAStepAheadIsToldShort_data()
{
    QTest::addColumn<bool>("download");
    // Seconds of the window's own records before the step; 0 steps as soon as the stream starts.
    QTest::addColumn<int>("stepAfterS");
    QTest::newRow("deferred window, step at its start") << false << 0;
    QTest::newRow("deferred window, step inside it") << false << 3;
    QTest::newRow("download, step inside it") << true << 3;
}

// The device's clock steps 5 min ahead during a window it records as it goes: past the
// window's end, the device closes it. What came is told as short of the rest, with the span
// the records left out, never as a whole window.
void TestVR7WindowClock::windowClosedByAStepAheadIsToldShort()
{
    QFETCH(bool, download);
    QFETCH(int, stepAfterS);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    streamShortPressureRecords(state);
    state.windowRecordsPerTick = 1000;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000 - 1000;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC);
    const qint64 endMs = startMs + 20000;
    LogCapture capture;
    QTemporaryDir folder;
    if (download) {
        fixture.source->downloadData({"BDF"}, start, 20000.0, folder.filePath(QStringLiteral("memory.mseed")));
    } else {
        ParamAcquisitionData window;
        window.mode = DIFFERED_TIME_ACQ_MODE;
        window.startDateTime = start;
        window.durationTime = 20000.0;
        fixture.source->startAcquisition(window, {{1, fixture.channelNode(QStringLiteral("BDF"))}});
    }
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON}), 5000);
    // The device streams the window.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.simulator->sentRecords().isEmpty()
                                 && fixture.simulator->sentRecords().last().startTimeMs
                                        >= double(startMs + stepAfterS * 1000) - 900.0 * 1000.0 * (stepAfterS == 0),
                             10000);
    fixture.simulator->setClockOffset(300 * 1000LL);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              15000);

    // The records of the pressure the device sent end where the span left out begins.
    double receivedUntilMs = double(startMs);
    for (const Vr7SimulatorRecord& record : fixture.simulator->sentRecords()) {
        if (record.channel == "BDF")
            receivedUntilMs = qMax(receivedUntilMs, record.startTimeMs + record.samples.size() * 1000.0 / record.sampleRate);
    }
    QVERIFY2(receivedUntilMs < double(endMs) - 10000.0, qPrintable(QString::number(receivedUntilMs)));
    const QString span =
        QStringLiteral("le VR7 a clos la fenêtre de temps sans ses données du %1 au %2 UTC (voies BDF, à l'heure du VR7)")
            .arg(utcText(receivedUntilMs), utcText(double(endMs)));
    const QString head = download ? QStringLiteral("Téléchargement incomplet : ") : QStringLiteral("Acquisition incomplète : ");
    QCOMPARE(capture.count(LogLevels::WarnToast, head), 1);
    QCOMPARE(capture.count(LogLevels::WarnToast, span), 1);
    QVERIFY(!capture.contains(-1, QStringLiteral("Téléchargement terminé")));
}

HALVOREN_TEST_MAIN(TestVR7WindowClock)
#include "tst_vr7windowclock.moc"
