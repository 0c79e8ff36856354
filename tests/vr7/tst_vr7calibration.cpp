#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7CalibrationRuns.h"

#include "Calibration/CalibrationFactory.h"
#include "Calibration/ICalibration.h"
#include "Calibration/MLSCalibration.h"
#include "Calibration/SinusCalibration.h"
#include "records/VR7InternalConfiguration.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

#include <algorithm>
#include <limits>

using namespace Halvoren::Core::Log;

// The calibration procedures run by the VR7 data source against the simulated VR7: their
// lengths, the one each operation makes, and how each run ends, at its time, with its stream,
// at the operator's turn of the sensor, or as not complete across a step of the device's clock.

namespace {

// The log record that carried the device's answer to a start command.
double answerRecordTime(const Vr7Simulator& simulator)
{
    for (const Vr7SimulatorRecord& record : simulator.sentRecords()) {
        if (record.channel == "LOG" && record.text.startsWith("$PVR7OK*"))
            return record.startTimeMs;
    }
    return -1.0;
}

QMessageBox* instructionBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class TestVR7Calibration : public QObject, private VR7CalibrationRuns
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void mlsDuration_data();
    void mlsDuration();
    void sineDuration_data();
    void sineDuration();
    void factoryMakesOneProcedurePerOperation_data();
    void factoryMakesOneProcedurePerOperation();

    void timedCalibrationReportsItsWindow_data();
    void timedCalibrationReportsItsWindow();
    void noiseCalibrationEndsWithTheStream();
    void noiseCalibrationSpansItsWindow_data();
    void noiseCalibrationSpansItsWindow();
    void windowOfADeviceOfUnknownTimeIsAwaited_data();
    void windowOfADeviceOfUnknownTimeIsAwaited();
    void runAcrossAClockStepIsNeverComplete_data();
    void runAcrossAClockStepIsNeverComplete();
    void polarityFollowsTheOperator();
    void polarityEndsAtTheConfirmationOnTheDeviceClock();
    void polarityConfirmedBeforeItsFirstRecordEndsOnTheDeviceClock();
    void polarityBoxLeavesWithTheRun_data();
    void polarityBoxLeavesWithTheRun();
};

void TestVR7Calibration::init()
{
    m_fixture.reset(new VR7SourceFixture);
    QVERIFY(m_fixture->createTcpSource());
}

void TestVR7Calibration::cleanup()
{
    m_fixture.reset();
}

void TestVR7Calibration::mlsDuration_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("duration");

    QTest::newRow("order 13, 4 times, 100 Hz") << 13 << 4 << 100 << true << qint64(8191 * 4 * 1000 / 100 + 3000);
    QTest::newRow("truncated") << 3 << 1 << 3 << true << qint64(2333 + 3000);
    QTest::newRow("sample rate 0") << 13 << 4 << 0 << false << qint64(0);
    QTest::newRow("order 0") << 0 << 4 << 100 << false << qint64(0);
    QTest::newRow("no repetition") << 13 << 0 << 100 << false << qint64(0);
    QTest::newRow("order beyond 32 bits") << 40 << 1 << 100 << false << qint64(0);
    // 2^31 − 1 samples at 100 Hz last almost 250 days: no timer waits that long.
    QTest::newRow("too long to wait for") << 31 << 1 << 100 << false << qint64(0);
    QTest::newRow("largest factors") << 31 << std::numeric_limits<int>::max() << 1 << false << qint64(0);
}

void TestVR7Calibration::mlsDuration()
{
    QFETCH(int, order);
    QFETCH(int, repeat);
    QFETCH(int, sampleRate);
    QFETCH(bool, valid);
    QFETCH(qint64, duration);

    qint64 computed = -1;
    QCOMPARE(MLSCalibration::expectedDuration(order, repeat, sampleRate, &computed), valid);
    if (valid)
        QCOMPARE(computed, duration);
}

void TestVR7Calibration::sineDuration_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("duration");

    QTest::newRow("1 Hz, 10 periods") << 1000 << 10 << true << qint64(13000);
    QTest::newRow("40 mHz, 3 periods") << 40 << 3 << true << qint64(78000);
    QTest::newRow("truncated") << 3000 << 1 << true << qint64(333 + 3000);
    QTest::newRow("frequency 0") << 0 << 3 << false << qint64(0);
    QTest::newRow("negative frequency") << -40 << 3 << false << qint64(0);
    QTest::newRow("no period") << 40 << 0 << false << qint64(0);
    QTest::newRow("too long to wait for") << 1 << std::numeric_limits<int>::max() << false << qint64(0);
}

void TestVR7Calibration::sineDuration()
{
    QFETCH(int, frequency);
    QFETCH(int, repeat);
    QFETCH(bool, valid);
    QFETCH(qint64, duration);

    qint64 computed = -1;
    QCOMPARE(SinusCalibration::expectedDuration(frequency, repeat, &computed), valid);
    if (valid)
        QCOMPARE(computed, duration);
}

void TestVR7Calibration::factoryMakesOneProcedurePerOperation_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("procedure");

    QTest::newRow("noise") << int(NoiseSensorCalibrationIdentifier) << "NoiseSensorCalibration";
    QTest::newRow("sine") << int(SinusCalibrationIdentifier) << "SinusCalibration";
    QTest::newRow("MLS") << int(MLSCalibrationIdentifier) << "MLSCalibration";
    QTest::newRow("polarity") << int(PolarityCalibrationIdentifier) << "PolarityCalibration";
    QTest::newRow("unknown") << int(UnknownCalibratonIdentifier) << QString();
    QTest::newRow("out of range") << 9 << QString();
}

void TestVR7Calibration::factoryMakesOneProcedurePerOperation()
{
    QFETCH(int, operation);
    QFETCH(QString, procedure);

    QScopedPointer<ICalibration> calibration(
        CalibrationFactory().createCalibration(static_cast<CalibrationOperationIdentifier>(operation)));
    QCOMPARE(calibration ? QString::fromLatin1(calibration->metaObject()->className()) : QString(), procedure);
    if (calibration)
        QVERIFY(!calibration->parent());
}

void TestVR7Calibration::timedCalibrationReportsItsWindow_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("firstKey");
    QTest::addColumn<int>("firstValue");
    QTest::addColumn<QByteArray>("sentence");
    QTest::addColumn<qint64>("expectedDuration");
    // A rate the device took but puts in service only at its restart; empty for none.
    QTest::addColumn<QByteArray>("pendingRate");
    // A live stream ran first, with the device's periodic log records telling the rate set.
    QTest::addColumn<bool>("logRecordsFirst");

    // 100 Hz: (2^2 − 1) × 1 samples last 30 ms.
    QTest::newRow("MLS") << int(MLSCalibrationIdentifier) << MLSCalibrationParameter::ORDER_KEY << 2
                         << QByteArray("PVR7CALMLSSTART,2,150,1") << qint64(30 + 3000) << QByteArray() << false;
    // The device samples at 100 Hz until its restart: not 150 ms at 20 Hz.
    QTest::newRow("MLS, 20 Hz awaiting the restart")
        << int(MLSCalibrationIdentifier) << MLSCalibrationParameter::ORDER_KEY << 2
        << QByteArray("PVR7CALMLSSTART,2,150,1") << qint64(30 + 3000) << QByteArray("20") << false;
    QTest::newRow("MLS, 20 Hz awaiting the restart, told by the device's log records")
        << int(MLSCalibrationIdentifier) << MLSCalibrationParameter::ORDER_KEY << 2
        << QByteArray("PVR7CALMLSSTART,2,150,1") << qint64(30 + 3000) << QByteArray("20") << true;
    // One period of 50 Hz lasts 20 ms.
    QTest::newRow("sine") << int(SinusCalibrationIdentifier) << SinusCalibrationParameter::FREQUENCY_KEY << 50000
                          << QByteArray("PVR7CALSINSTART,50000,150,1") << qint64(20 + 3000) << QByteArray() << false;
}

void TestVR7Calibration::timedCalibrationReportsItsWindow()
{
    QFETCH(int, operation);
    QFETCH(QString, firstKey);
    QFETCH(int, firstValue);
    QFETCH(QByteArray, sentence);
    QFETCH(qint64, expectedDuration);
    QFETCH(QByteArray, pendingRate);
    QFETCH(bool, logRecordsFirst);

    QVERIFY(m_fixture->connectSource());
    if (!pendingRate.isEmpty()) {
        QVERIFY(m_fixture->reconnectWithConfigurationAwaitingRestart(pendingRate + ",4,1,9600,NX,LX,SX,0,BDF,0"));
        QCOMPARE(m_fixture->source->getInternalConfiguration()->getSampleRate().toLatin1(), pendingRate);
    }
    if (logRecordsFirst) {
        const auto logRecords = [this] {
            const QList<Vr7SimulatorRecord> records = m_fixture->simulator->sentRecords();
            return std::count_if(records.cbegin(), records.cend(),
                                 [](const Vr7SimulatorRecord& record) { return record.channel == "LOG"; });
        };
        QVERIFY(m_fixture->startRealTimeAcquisition());
        QTRY_VERIFY_WITH_TIMEOUT(logRecords() >= 2, 5000);
        m_fixture->source->stopAcquisition();
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
        m_fixture->simulator->clearHistory();
    }
    const CalibrationConfiguration configuration{{firstKey, firstValue},
                                                {MLSCalibrationParameter::AMPLITUDE_KEY, 150},
                                                {MLSCalibrationParameter::REPEAT_KEY, 1},
                                                {MLSCalibrationParameter::DIGITIZER_KEY, 1}};
    LogCapture capture;
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(),
                                        static_cast<CalibrationOperationIdentifier>(operation), configuration);
    const QVariantMap started = waitForCalibrationEvent(0);
    QCOMPARE(started.value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));
    QCOMPARE(m_fixture->source->getCalibrationState(), CALIBRATION_ON);
    QVERIFY(m_fixture->simulator->receivedSentences().contains(sentence));
    // The device's answer came inside the stream: the window opens one second after it.
    const double answerTime = answerRecordTime(*m_fixture->simulator);
    QVERIFY(answerTime > 0);
    const double start = started.value(QStringLiteral("Timestamp")).toDouble();
    QCOMPARE(start, answerTime + 1000);
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Commande de calibration envoyée avec succès")));

    QElapsedTimer wall;
    wall.start();
    const QVariantMap finished = waitForCalibrationEvent(1, 10000);
    QCOMPARE(finished.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QCOMPARE(finished.value(QStringLiteral("Timestamp")).toDouble(), start + expectedDuration);
    // The end is announced one second plus the expected duration after the answer.
    QVERIFY(wall.elapsed() >= expectedDuration);
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Opération de calibration terminée !")));
    QCOMPARE(m_fixture->source->getCalibrationState(), CALIBRATION_OFF);
    if (operation == MLSCalibrationIdentifier) {
        // An MLS ends the stream it opened itself.
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->simulator->isStreaming(), 5000);
    } else {
        // A sine's live signal goes on until the operator's ■.
        QCOMPARE(m_fixture->source->getAcquisitionState(), ACQUISITION_ON);
    }
}

void TestVR7Calibration::noiseCalibrationEndsWithTheStream()
{
    QVERIFY(m_fixture->connectSource());
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), NoiseSensorCalibrationIdentifier,
                                        CalibrationConfiguration());
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->simulator->isStreaming(), 5000);
    // Records, log records and answers go by without ending it.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->simulator->sentRecords().size() > 3, 5000);
    m_fixture->simulator->sendLogRecord();
    m_fixture->source->updateBQTLCardState();
    QVERIFY(m_fixture->calibrationEvents().isEmpty());

    m_fixture->simulator->endStream();
    const double lastRecord = m_fixture->simulator->sentRecords().last().startTimeMs;
    const QVariantMap ended = waitForCalibrationEvent(0);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    // The end line has no time of its own: the stream's last record gives it.
    QCOMPARE(ended.value(QStringLiteral("Timestamp")).toDouble(), lastRecord);
    QCOMPARE(m_fixture->calibrationEvents().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
}

void TestVR7Calibration::noiseCalibrationSpansItsWindow_data()
{
    QTest::addColumn<int>("startFromNowSeconds");
    QTest::addColumn<int>("durationSeconds");

    QTest::newRow("in the past") << -600 << 20;
    // Served as its records fill, until after now.
    QTest::newRow("running into the present") << -3 << 5;
}

// A noise measurement is the window asked of the device's memory: its span is the window,
// whatever the records that brought it.
void TestVR7Calibration::noiseCalibrationSpansItsWindow()
{
    QFETCH(int, startFromNowSeconds);
    QFETCH(int, durationSeconds);

    m_fixture->simulator->state().speed = 1.0;
    m_fixture->simulator->state().environmentSampleRate = 0.0;
    QVERIFY(m_fixture->connectSource());
    QDateTime start = QDateTime::currentDateTimeUtc().addSecs(startFromNowSeconds);
    start.setTime(QTime(start.time().hour(), start.time().minute(), start.time().second()));
    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    window.startDateTime = start;
    window.durationTime = durationSeconds * 1000.0;
    m_fixture->source->startCalibration(window, AcquisitionNodes(), NoiseSensorCalibrationIdentifier,
                                        CalibrationConfiguration());

    const QVariantMap started = waitForCalibrationEvent(0, 30000);
    QCOMPARE(started.value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));
    QCOMPARE(started.value(QStringLiteral("Timestamp")).toDouble(), double(start.toMSecsSinceEpoch()));
    const QVariantMap ended = waitForCalibrationEvent(1, 60000);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    // Its last millisecond: the window holds no sample at its end.
    QCOMPARE(ended.value(QStringLiteral("Timestamp")).toDouble(),
             double(start.toMSecsSinceEpoch()) + durationSeconds * 1000.0 - 1.0);
    QCOMPARE(m_fixture->calibrationEvents().size(), 2);
}

void TestVR7Calibration::runAcrossAClockStepIsNeverComplete_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("stepSeconds");
    QTest::addColumn<QString>("told");

    const QString stepped = QStringLiteral("Étalonnage non terminé : l'horloge du VR7 a sauté de 300 s ");
    QTest::newRow("sine, clock 5 min ahead") << int(SinusCalibrationIdentifier) << 300 << stepped + "en avant";
    QTest::newRow("sine, clock 5 min back") << int(SinusCalibrationIdentifier) << -300 << stepped + "en arrière";
    // Ahead: the device dates what it records next beyond the window's end, and closes it.
    QTest::newRow("noise window, clock 5 min ahead")
        << int(NoiseSensorCalibrationIdentifier) << 300
        << QStringLiteral("Étalonnage non terminé : le VR7 a clos la fenêtre de temps sans ses données du ");
    // Back: the window's span comes a second time.
    QTest::newRow("noise window, clock 5 min back") << int(NoiseSensorCalibrationIdentifier) << -300
                                                    << stepped + "en arrière";
}

// The device's clock steps while a run's records come: the run ends as not complete, the
// step named, never complete with a hole or with a span sent twice; a sine's excitation is
// stopped. The step itself is told once, whatever the channels that show it.
void TestVR7Calibration::runAcrossAClockStepIsNeverComplete()
{
    QFETCH(int, operation);
    QFETCH(int, stepSeconds);
    QFETCH(QString, told);
    Vr7SimulatorState& state = m_fixture->simulator->state();
    state.speed = 1.0;
    state.streamTickMs = 5;
    state.sampleRate = "20";
    state.samplesPerRecord = 4;
    const bool noise = operation == NoiseSensorCalibrationIdentifier;
    if (noise) {
        // The window's slow channels would hold its closing back by their long records.
        state.environmentSampleRate = 0.0;
        // The quarter of an hour asked before the window comes at once.
        state.windowRecordsPerTick = 1000;
    }
    QVERIFY(m_fixture->connectSource());
    // A sine runs on an acquisition of the operator's, which goes on after the run: every
    // channel shows the step. A window run opens its own stream, and ends it.
    if (!noise)
        QVERIFY(m_fixture->startRealTimeAcquisition());
    LogCapture capture;

    ParamAcquisitionData acquisition = realTime();
    // A window that began a moment ago and ends well after the step: its records come as
    // the device records them.
    QDateTime windowStart = QDateTime::currentDateTimeUtc().addSecs(-2);
    windowStart.setTime(QTime(windowStart.time().hour(), windowStart.time().minute(), windowStart.time().second()));
    if (noise) {
        acquisition.mode = DIFFERED_TIME_ACQ_MODE;
        acquisition.startDateTime = windowStart;
        acquisition.durationTime = 20000.0;
    }
    const CalibrationConfiguration configuration{{SinusCalibrationParameter::FREQUENCY_KEY, 1000},
                                                {SinusCalibrationParameter::AMPLITUDE_KEY, 100},
                                                {SinusCalibrationParameter::REPEAT_KEY, 8}};
    m_fixture->source->startCalibration(acquisition, AcquisitionNodes(),
                                        static_cast<CalibrationOperationIdentifier>(operation), configuration);
    QCOMPARE(waitForCalibrationEvent(0, 10000).value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));
    const auto recordsOf = [this](const QByteArray& channel) {
        int count = 0;
        for (const Vr7SimulatorRecord& record : m_fixture->simulator->sentRecords())
            count += record.channel == channel ? 1 : 0;
        return count;
    };
    const int before = recordsOf("BDF");
    QTRY_VERIFY_WITH_TIMEOUT(recordsOf("BDF") >= before + 10, 20000);
    if (noise) {
        // Stepped once the window's records come as they are recorded.
        const double recordedMs = double(windowStart.toMSecsSinceEpoch()) + 2500.0;
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->simulator->sentRecords().last().startTimeMs > recordedMs, 10000);
    }

    const qint64 stepMs = stepSeconds * 1000LL;
    m_fixture->simulator->setClockOffset(stepMs);
    const QVariantMap ended = waitForCalibrationEvent(1, 15000);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(!ended.contains(QStringLiteral("Timestamp")));
    QCOMPARE(capture.count(LogLevels::ErrorToast, told), 1);
    QVERIFY(!capture.contains(LogLevels::Info, QStringLiteral("Opération de calibration terminée !")));
    if (operation == SinusCalibrationIdentifier) {
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->simulator->receivedSentences().contains("PVR7CALSTOP"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->simulator->isCalibrating(), 5000);
        // Every channel showed the step once its next record came.
        const auto stepped = [this, stepMs](const QByteArray& channel) {
            for (const Vr7SimulatorRecord& record : m_fixture->simulator->sentRecords()) {
                const double apart = record.startTimeMs - double(QDateTime::currentMSecsSinceEpoch());
                if (record.channel == channel && (stepMs > 0 ? apart > 200000.0 : apart < -200000.0))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(stepped("BDF") && stepped(state.temperatureChannel)
                                     && stepped(state.atmosphericChannel),
                                 10000);
        const int records = m_fixture->simulator->sentRecords().size();
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->simulator->sentRecords().size() > records + 3, 5000);
        QCOMPARE(capture.count(LogLevels::WarnToast,
                               QStringLiteral("L'horloge du VR7 a sauté de 300 s %1 (voie BDF)")
                                   .arg(stepMs > 0 ? QStringLiteral("en avant") : QStringLiteral("en arrière"))),
                 1);
        QCOMPARE(capture.count(LogLevels::WarnToast, QStringLiteral("L'horloge du VR7 a sauté")), 1);
        QCOMPARE(m_fixture->source->getAcquisitionState(), ACQUISITION_ON);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
    }
    QCOMPARE(m_fixture->source->getCalibrationState(), CALIBRATION_OFF);
}

void TestVR7Calibration::windowOfADeviceOfUnknownTimeIsAwaited_data()
{
    QTest::addColumn<bool>("timeBoard");
    QTest::addColumn<bool>("awaited");

    // Its answer tells no time: it may be hours behind, its first records will tell.
    QTest::newRow("no time board") << false << true;
    // Its answer tells its time: the window is judged on its clock.
    QTest::newRow("time board") << true << false;
}

// A noise window that ended a moment ago on the computer's clock, asked of a device 20 min
// behind: the core is told how much later the device may reach it when nothing tells its time,
// before anything of the window comes.
void TestVR7Calibration::windowOfADeviceOfUnknownTimeIsAwaited()
{
    QFETCH(bool, timeBoard);
    QFETCH(bool, awaited);
    Vr7SimulatorState& state = m_fixture->simulator->state();
    state.fullTimeReference = timeBoard;
    state.clockOffsetMs = -20 * 60 * 1000LL;
    state.environmentSampleRate = 0.0;
    QVERIFY(m_fixture->connectSource());
    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    window.startDateTime = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch() / 1000 * 1000 - 12000,
                                                          Qt::UTC);
    window.durationTime = 10000.0;
    m_fixture->source->startCalibration(window, AcquisitionNodes(), NoiseSensorCalibrationIdentifier,
                                        CalibrationConfiguration());
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->simulator->isStreaming(), 5000);
    const auto awaitedDoubts = [this] {
        QList<qint64> doubts;
        for (const auto& event : m_fixture->events) {
            if (event.first == CalibrationWindowAwaited)
                doubts << event.second.value(CalibrationWindowAwaitedArgs::DOUBT_KEY).toLongLong();
        }
        return doubts;
    };
    // Told as the window is asked, before the device took the request.
    QCOMPARE(awaitedDoubts(), awaited ? QList<qint64>{24 * 3600 * 1000LL} : QList<qint64>());
    QVERIFY(m_fixture->calibrationEvents().isEmpty());
    QCOMPARE(m_fixture->source->getAcquisitionState(), ACQUISITION_ON);
}

void TestVR7Calibration::polarityEndsAtTheConfirmationOnTheDeviceClock()
{
    // The device's clock runs as ours.
    m_fixture->simulator->state().speed = 1.0;
    QVERIFY(m_fixture->connectSource());
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), PolarityCalibrationIdentifier,
                                        CalibrationConfiguration());
    QCOMPARE(waitForCalibrationEvent(0).value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));
    QTRY_VERIFY_WITH_TIMEOUT(instructionBox(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->simulator->sentRecords().size() > 3, 5000);

    // The device freezes while the operator turns the sensor over; he confirms well after.
    m_fixture->simulator->state().frozen = true;
    const double frozenAt = QDateTime::currentMSecsSinceEpoch();
    double lastEnd = 0.0;
    for (const Vr7SimulatorRecord& record : m_fixture->simulator->sentRecords()) {
        if (record.sampleRate > 0)
            lastEnd = std::max(lastEnd, record.startTimeMs + record.samples.size() * 1000.0 / record.sampleRate);
    }
    // A freeze lasts by nature: nothing comes to wait for.
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentMSecsSinceEpoch() - frozenAt > 2000, 5000);
    const double confirmedAt = QDateTime::currentMSecsSinceEpoch();
    instructionBox()->accept();
    QTRY_VERIFY_WITH_TIMEOUT(!instructionBox(), 5000);
    m_fixture->simulator->thaw();

    // Late records do not end it before the confirmation, on the device's clock.
    const QVariantMap finished = waitForCalibrationEvent(1);
    QCOMPARE(finished.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    const double end = finished.value(QStringLiteral("Timestamp")).toDouble();
    const double deviceTimeOfConfirmation = lastEnd + (confirmedAt - frozenAt);
    QVERIFY2(end >= deviceTimeOfConfirmation - 500.0,
             qPrintable(QStringLiteral("ends %1 ms before the confirmation").arg(deviceTimeOfConfirmation - end)));
}

void TestVR7Calibration::polarityConfirmedBeforeItsFirstRecordEndsOnTheDeviceClock()
{
    // A device 10 min behind, without its time reference; a live stream told its clock.
    Vr7SimulatorState& state = m_fixture->simulator->state();
    state.speed = 1.0;
    state.clockOffsetMs = -600 * 1000LL;
    QVERIFY(m_fixture->connectSource());
    QVERIFY(m_fixture->startRealTimeAcquisition());
    const int records = m_fixture->simulator->sentRecords().size();
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->simulator->sentRecords().size() > records + 3, 5000);
    m_fixture->source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              5000);

    // The run's stream is slow to start: the operator turns the sensor over and confirms
    // before its first record.
    state.answerDelaysMs.insert("DATA", 1500);
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), PolarityCalibrationIdentifier,
                                        CalibrationConfiguration());
    QTRY_VERIFY_WITH_TIMEOUT(instructionBox(), 5000);
    QVERIFY(m_fixture->calibrationEvents().isEmpty());
    const double confirmedOnTheDevice = double(QDateTime::currentMSecsSinceEpoch() + state.clockOffsetMs);
    instructionBox()->accept();

    // It ends as soon as it began, at the turn on the device's time.
    QCOMPARE(waitForCalibrationEvent(0).value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));
    const QVariantMap finished = waitForCalibrationEvent(1);
    QCOMPARE(finished.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    const double end = finished.value(QStringLiteral("Timestamp")).toDouble();
    QVERIFY2(end >= confirmedOnTheDevice - 500.0 && end <= confirmedOnTheDevice + 5000.0,
             qPrintable(QStringLiteral("ends %1 ms after the confirmation").arg(end - confirmedOnTheDevice)));
}

void TestVR7Calibration::polarityFollowsTheOperator()
{
    QVERIFY(m_fixture->connectSource());
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), PolarityCalibrationIdentifier,
                                        CalibrationConfiguration());
    const QVariantMap started = waitForCalibrationEvent(0);
    QCOMPARE(started.value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));
    QTRY_VERIFY_WITH_TIMEOUT(instructionBox(), 5000);
    QMessageBox* box = instructionBox();
    QCOMPARE(box->windowTitle(), QStringLiteral("Étalonnage de la polarité"));
    QCOMPARE(box->text(), QStringLiteral("Veuillez retourner le capteur VR7 pendant 1 seconde et le remettre à "
                                         "l'endroit.\r\nCliquer sur Ok, une fois l'opération effectuée."));
    // More records before the box is closed start nothing more.
    const int records = m_fixture->simulator->sentRecords().size();
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->simulator->sentRecords().size() > records + 2, 5000);
    QCOMPARE(m_fixture->calibrationEvents().size(), 1);

    box->accept();
    const QVariantMap finished = waitForCalibrationEvent(1);
    QCOMPARE(finished.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(finished.value(QStringLiteral("Timestamp")).toDouble() > started.value(QStringLiteral("Timestamp")).toDouble());
    QTRY_VERIFY_WITH_TIMEOUT(!instructionBox(), 5000);
}

void TestVR7Calibration::polarityBoxLeavesWithTheRun_data()
{
    QTest::addColumn<QString>("end");

    QTest::newRow("cancelled in the box") << "box";
    QTest::newRow("escape in the box") << "escape";
    QTest::newRow("box closed by its window's close button") << "close";
    QTest::newRow("run stopped") << "stop";
    QTest::newRow("link lost") << "link";
}

void TestVR7Calibration::polarityBoxLeavesWithTheRun()
{
    QFETCH(QString, end);
    QVERIFY(m_fixture->connectSource());
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), PolarityCalibrationIdentifier,
                                        CalibrationConfiguration());
    QCOMPARE(waitForCalibrationEvent(0).value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));
    QTRY_VERIFY_WITH_TIMEOUT(instructionBox(), 5000);
    QMessageBox* box = instructionBox();
    // The rest of the program stays usable while it shows: the run can be stopped there.
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(box->button(QMessageBox::Cancel));

    const bool answeredInTheBox = end == "box" || end == "escape" || end == "close";
    if (end == "box")
        box->button(QMessageBox::Cancel)->click();
    else if (end == "escape")
        QTest::keyClick(box, Qt::Key_Escape);
    else if (end == "close")
        box->close();
    else if (end == "stop")
        m_fixture->source->stopAcquisition();
    else
        m_fixture->simulator->closeConnection();

    // The run ends without a time of its own, and the box goes with it. A Cancel in the box
    // (its button, Escape, its window's close button) is the operator's own end, told as such:
    // the core knows of a stop and a lost link itself.
    const QVariantMap ended = waitForCalibrationEvent(1);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(!ended.contains(QStringLiteral("Timestamp")));
    QCOMPARE(ended.value(QStringLiteral("Canceled")).toBool(), answeredInTheBox);
    QTRY_VERIFY_WITH_TIMEOUT(!instructionBox(), 5000);
    QCOMPARE(m_fixture->source->getCalibrationState(), CALIBRATION_OFF);
}

HALVOREN_TEST_MAIN(TestVR7Calibration)
#include "tst_vr7calibration.moc"
