#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include "Calibration/CalibrationFactory.h"
#include "Calibration/ICalibration.h"
#include "Calibration/MLSCalibration.h"
#include "Calibration/SinusCalibration.h"
#include "DataSourceController.h"
#include "calibration/CalibrationManager.h"
#include "records/VR7InternalConfiguration.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>

using namespace Halvoren::Core::Log;

// The calibration procedures run by the VR7 data source against the simulated VR7.

namespace {

ParamAcquisitionData realTime()
{
    ParamAcquisitionData parameters;
    parameters.mode = REAL_TIME_ACQ_MODE;
    return parameters;
}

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

// A controller of its own; the program reaches the singleton through instance().
class ScopedController : public DataSourceController
{
public:
    ScopedController() = default;
    ~ScopedController() override = default;
};

} // namespace

class TestVR7Calibration : public QObject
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
    void startRefusedByTheDeviceEndsAtOnce();
    void invalidParametersSendNothing();
    void mlsLengthRefusedBeforeAnyStream_data();
    void mlsLengthRefusedBeforeAnyStream();
    void refusedTimeWindowEndsTheRunAtOnce();
    void busyLinkRefusesTheRunInOneLine();
    void stopAwaitsTheDeviceAnswer();
    void refusedStopStaysOwed();
    void noiseCalibrationEndsWithTheStream();
    void noiseCalibrationSpansItsWindow_data();
    void noiseCalibrationSpansItsWindow();
    void unansweredStartIsStopped();
    void runCutByALostLinkIsStoppedAtTheNextConnection_data();
    void runCutByALostLinkIsStoppedAtTheNextConnection();
    void windowOfADeviceOfUnknownTimeIsAwaited_data();
    void windowOfADeviceOfUnknownTimeIsAwaited();
    void runAcrossAClockStepIsNeverComplete_data();
    void runAcrossAClockStepIsNeverComplete();
    void polarityFollowsTheOperator();
    void polarityEndsAtTheConfirmationOnTheDeviceClock();
    void polarityConfirmedBeforeItsFirstRecordEndsOnTheDeviceClock();
    void polarityBoxLeavesWithTheRun_data();
    void polarityBoxLeavesWithTheRun();
    void calibrationWithoutAStreamIsAnnouncedAndReleased();
    void cancelBetweenStepsSendsNothingMore_data();
    void cancelBetweenStepsSendsNothingMore();

private:
    QVariantMap waitForCalibrationEvent(int index, int timeoutMs = 5000);

    QScopedPointer<VR7SourceFixture> m_fixture;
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

QVariantMap TestVR7Calibration::waitForCalibrationEvent(int index, int timeoutMs)
{
    if (!QTest::qWaitFor([&] { return m_fixture->calibrationEvents().size() > index; }, timeoutMs))
        return QVariantMap();
    return m_fixture->calibrationEvents().at(index);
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

void TestVR7Calibration::startRefusedByTheDeviceEndsAtOnce()
{
    m_fixture->simulator->state().answerBodyOverrides.insert("PVR7CALMLSSTART", "PVR7ERROR,CAL");
    QVERIFY(m_fixture->connectSource());
    LogCapture capture;
    const CalibrationConfiguration configuration{{MLSCalibrationParameter::ORDER_KEY, 3},
                                                {MLSCalibrationParameter::AMPLITUDE_KEY, 100},
                                                {MLSCalibrationParameter::REPEAT_KEY, 2}};
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), MLSCalibrationIdentifier, configuration);
    const QVariantMap ended = waitForCalibrationEvent(0);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(!ended.contains(QStringLiteral("Timestamp")));
    // The device's refusal is told once in the banner, with what was refused and its answer;
    // the end says it was refused and told, so the core adds no word of its own. The device's
    // sentence stays in the dock's log as it came.
    QCOMPARE(capture.count(LogLevels::ErrorToast), 1);
    QCOMPARE(capture.count(LogLevels::ErrorToast, QStringLiteral("Le VR7 a refusé le démarrage de l'étalonnage "
                                                                 "PVR7CALMLSSTART,3,100,2 : il a répondu "
                                                                 "PVR7ERROR,CAL ;")),
             1);
    QVERIFY(ended.value(QStringLiteral("Refused")).toBool());
    QCOMPARE(capture.count(LogLevels::Error, QStringLiteral("PVR7ERROR,CAL")), 1);
    QCOMPARE(capture.count(LogLevels::Error), 1);
    QCOMPARE(m_fixture->calibrationEvents().size(), 1);
    // The stream the run opened ends with it.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->simulator->isStreaming(), 5000);

    // Nothing is left behind: the next calibration runs.
    m_fixture->simulator->state().answerBodyOverrides.clear();
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), MLSCalibrationIdentifier, configuration);
    QCOMPARE(waitForCalibrationEvent(1).value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));
    QVERIFY(!capture.contains(LogLevels::Warn, QStringLiteral("une opération d'étalonnage est déjà en cours")));
}

void TestVR7Calibration::invalidParametersSendNothing()
{
    QVERIFY(m_fixture->connectSource());
    QVERIFY(m_fixture->startRealTimeAcquisition());
    LogCapture capture;
    const CalibrationConfiguration configuration{{SinusCalibrationParameter::FREQUENCY_KEY, 0},
                                                {SinusCalibrationParameter::AMPLITUDE_KEY, 100},
                                                {SinusCalibrationParameter::REPEAT_KEY, 2}};
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), SinusCalibrationIdentifier, configuration);
    QCOMPARE(m_fixture->calibrationEvents().size(), 1);
    QCOMPARE(m_fixture->calibrationEvents().first().value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    // Nothing was sent: a refusal, told by its reason alone.
    QVERIFY(m_fixture->calibrationEvents().first().value(QStringLiteral("Refused")).toBool());
    QVERIFY(capture.contains(LogLevels::WarnToast, QStringLiteral("Paramètres de calibration sinusoïdale invalides : fréquence 0 mHz")));
    for (const QByteArray& sentence : m_fixture->simulator->receivedSentences())
        QVERIFY(!sentence.startsWith("PVR7CAL"));
}

void TestVR7Calibration::mlsLengthRefusedBeforeAnyStream_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QString>("reason");

    // Each factor is within its range; their product, about 248 days at 100 Hz, is not.
    QTest::newRow("too long") << 15 << 65535
                              << QStringLiteral("Calibration MLS refusée : la séquence d'ordre 15 répétée 65535 fois "
                                                "durerait 248.5 jours à 100 Hz");
    QTest::newRow("order out of range") << 32 << 1
                                        << QStringLiteral("Calibration MLS refusée : ordre 32 hors des limites (de 1 à 31)");
    QTest::newRow("no repetition") << 10 << 0
                                   << QStringLiteral("Calibration MLS refusée : nombre de répétitions 0 (au moins 1)");
}

void TestVR7Calibration::mlsLengthRefusedBeforeAnyStream()
{
    QFETCH(int, order);
    QFETCH(int, repeat);
    QFETCH(QString, reason);

    QVERIFY(m_fixture->connectSource());
    const int sentBefore = m_fixture->simulator->receivedSentences().size();
    LogCapture capture;
    const CalibrationConfiguration configuration{{MLSCalibrationParameter::ORDER_KEY, order},
                                                {MLSCalibrationParameter::AMPLITUDE_KEY, 5000},
                                                {MLSCalibrationParameter::REPEAT_KEY, repeat}};
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), MLSCalibrationIdentifier, configuration);

    // Refused at once, as a calibration that did not complete: no end time.
    QCOMPARE(m_fixture->calibrationEvents().size(), 1);
    const QVariantMap ended = m_fixture->calibrationEvents().first();
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(!ended.contains(QStringLiteral("Timestamp")));
    // A banner tells the operator why, and the end says it was refused; nothing failed.
    QVERIFY(capture.contains(LogLevels::WarnToast, reason));
    QVERIFY(ended.value(QStringLiteral("Refused")).toBool());
    QCOMPARE(capture.count(LogLevels::Error), 0);
    QVERIFY(!capture.contains(LogLevels::Info, QStringLiteral("Opération de calibration terminée")));

    // Nothing reached the device: no stream was opened for it, none runs.
    QTest::qWait(200);
    QCOMPARE(m_fixture->sentencesSince(sentBefore), QList<QByteArray>());
    QVERIFY(!m_fixture->simulator->isInSeedLink());
    QCOMPARE(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF);
    QCOMPARE(m_fixture->source->getCalibrationState(), CALIBRATION_OFF);
}

void TestVR7Calibration::refusedTimeWindowEndsTheRunAtOnce()
{
    // The device answers ERROR to the time window request, as to an impossible date.
    m_fixture->simulator->state().answerOverrides.insert("TIME", "ERROR\r\n");
    QVERIFY(m_fixture->connectSource());
    LogCapture capture;
    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    window.startDateTime = QDateTime::currentDateTimeUtc().addSecs(-3600);
    window.durationTime = 60000;
    QElapsedTimer wall;
    wall.start();
    m_fixture->source->startCalibration(window, AcquisitionNodes(), NoiseSensorCalibrationIdentifier,
                                        CalibrationConfiguration());
    const QVariantMap ended = waitForCalibrationEvent(0);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(!ended.contains(QStringLiteral("Timestamp")));
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
    // At once, not after the stream's silence watchdog.
    QVERIFY(wall.elapsed() < 10000);
    QVERIFY(capture.contains(LogLevels::ErrorToast,
                             QStringLiteral("Le VR7 a refusé la demande d'acquisition (réponse ERROR à TIME ")));
    QVERIFY(!capture.contains(LogLevels::WarnToast, QStringLiteral("Aucune donnée reçue")));
    QCOMPARE(m_fixture->calibrationEvents().size(), 1);
}

// The link still busy with a configuration the device is slow to answer: the run is refused
// before anything is sent, told once by its cause.
void TestVR7Calibration::busyLinkRefusesTheRunInOneLine()
{
    QVERIFY(m_fixture->connectSource());
    m_fixture->simulator->state().answerDelaysMs.insert("PVR7SCONF", 1000);
    LogCapture capture;
    const int before = m_fixture->simulator->receivedSentences().size();
    QTimer::singleShot(200, m_fixture.data(), [this] {
        const CalibrationConfiguration configuration{{SinusCalibrationParameter::FREQUENCY_KEY, 1000},
                                                    {SinusCalibrationParameter::AMPLITUDE_KEY, 100},
                                                    {SinusCalibrationParameter::REPEAT_KEY, 10}};
        m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), SinusCalibrationIdentifier,
                                            configuration);
    });
    m_fixture->source->applyNewConfiguration(m_fixture->source->getInternalConfiguration(), false);
    const QVariantMap ended = waitForCalibrationEvent(0);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(ended.value(QStringLiteral("Refused")).toBool());
    QCOMPARE(capture.count(LogLevels::Error, QStringLiteral("une séquence est déjà active")), 1);
    for (const QByteArray& sentence : m_fixture->sentencesSince(before))
        QVERIFY2(!sentence.startsWith("HELLO") && !sentence.startsWith("PVR7CAL"), sentence.constData());
}

void TestVR7Calibration::stopAwaitsTheDeviceAnswer()
{
    // A stop that waited out the time-out would show here.
    QVERIFY(m_fixture->createTcpSource(4000));
    QVERIFY(m_fixture->connectSource());
    const CalibrationConfiguration configuration{{SinusCalibrationParameter::FREQUENCY_KEY, 1000},
                                                {SinusCalibrationParameter::AMPLITUDE_KEY, 100},
                                                {SinusCalibrationParameter::REPEAT_KEY, 60}};
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), SinusCalibrationIdentifier, configuration);
    QCOMPARE(waitForCalibrationEvent(0).value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));

    LogCapture capture;
    QElapsedTimer wall;
    wall.start();
    m_fixture->source->stopAcquisition();
    QVERIFY(wall.elapsed() < 3000);
    QVERIFY(m_fixture->simulator->receivedSentences().contains("PVR7CALSTOP"));
    const QVariantMap ended = m_fixture->calibrationEvents().value(1);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(!ended.contains(QStringLiteral("Timestamp")));
    // The stop was asked for: no failure of the device's.
    QVERIFY(!capture.contains(LogLevels::Error, QStringLiteral("Opération de calibration annulée")));
    QVERIFY(!ended.value(QStringLiteral("Canceled")).toBool());
    QCOMPARE(m_fixture->source->getCalibrationState(), CALIBRATION_OFF);
    // The stream ends once the records already on their way are in.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);
    QCOMPARE(m_fixture->calibrationEvents().size(), 2);
}

// The operator's stop refused by the device (a damaged line gives a refusal too): the run is
// over for the program, but the device may still excite its sensor, and is told so, then
// sent the stop again at the next connection.
void TestVR7Calibration::refusedStopStaysOwed()
{
    QVERIFY(m_fixture->connectSource());
    Vr7Simulator& device = *m_fixture->simulator;
    const CalibrationConfiguration configuration{{SinusCalibrationParameter::FREQUENCY_KEY, 1000},
                                                {SinusCalibrationParameter::AMPLITUDE_KEY, 100},
                                                {SinusCalibrationParameter::REPEAT_KEY, 60}};
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), SinusCalibrationIdentifier, configuration);
    QCOMPARE(waitForCalibrationEvent(0).value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));

    LogCapture capture;
    device.state().answerBodyOverrides.insert("PVR7CALSTOP", "PVR7ERROR,CHECKSUM");
    m_fixture->source->stopAcquisition();
    const QVariantMap ended = waitForCalibrationEvent(1);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(ended.value(QStringLiteral("LeftRunning")).toBool());
    QVERIFY(device.isCalibrating());
    QCOMPARE(capture.count(LogLevels::ErrorToast, QStringLiteral("Le VR7 a refusé l'arrêt de l'étalonnage")), 1);

    device.state().answerBodyOverrides.clear();
    m_fixture->source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
    const int before = device.receivedSentences().size();
    QVERIFY(m_fixture->connectSource());
    QList<QByteArray> asked = m_fixture->sentencesSince(before);
    asked.removeAll("BYE");
    QVERIFY2(asked.mid(0, 2) == (QList<QByteArray>{"PVR7QID", "PVR7CALSTOP"}), asked.join(' ').constData());
    QVERIFY(!device.isCalibrating());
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

// A start the frozen device does not answer may still be taken once it thaws: the operator
// is told, and the device is told to stop, so that it excites nothing without a run.
void TestVR7Calibration::unansweredStartIsStopped()
{
    QVERIFY(m_fixture->connectSource());
    QVERIFY(m_fixture->startRealTimeAcquisition());
    m_fixture->simulator->clearHistory();
    m_fixture->simulator->state().frozen = true;
    LogCapture capture;
    // About an hour long at 100 Hz: it would run on long after the program gave up.
    const CalibrationConfiguration configuration{{MLSCalibrationParameter::ORDER_KEY, 15},
                                                {MLSCalibrationParameter::AMPLITUDE_KEY, 100},
                                                {MLSCalibrationParameter::REPEAT_KEY, 10}};
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), MLSCalibrationIdentifier, configuration);
    const QVariantMap ended = waitForCalibrationEvent(0, 20000);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(!ended.contains(QStringLiteral("Timestamp")));
    // Told by its banner alone; its end tells the core the rest.
    QCOMPARE(capture.count(LogLevels::ErrorToast,
                           QStringLiteral("Le VR7 n'a pas répondu à la commande de démarrage de l'étalonnage")),
             1);
    QCOMPARE(capture.count(LogLevels::ErrorToast), 1);
    QCOMPARE(capture.count(LogLevels::Error), 0);
    const QList<QByteArray> sent = m_fixture->simulator->receivedSentences();
    const int start = sent.indexOf("PVR7CALMLSSTART,15,100,10");
    QVERIFY2(start >= 0, sent.join(' ').constData());
    QVERIFY2(sent.indexOf("PVR7CALSTOP") > start, sent.join(' ').constData());

    // The device takes both in turn once it thaws: it started, then stopped.
    m_fixture->simulator->thaw();
    QCOMPARE(m_fixture->simulator->startedCalibrations(), QList<QByteArray>{"PVR7CALMLSSTART,15,100,10"});
    QVERIFY(!m_fixture->simulator->isCalibrating());
}

void TestVR7Calibration::runCutByALostLinkIsStoppedAtTheNextConnection_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("anotherDeviceFirst");
    // Each connection after the loss made by a new source object, as a source chosen again.
    QTest::addColumn<bool>("newSource");
    // The device's answer to the first stop it is sent.
    QTest::addColumn<QByteArray>("firstStopAnswer");

    const QByteArray ok("PVR7OK");
    // Minutes long: the device would run it on long after the link was lost.
    QTest::newRow("sine, TCP reset") << false << int(SinusCalibrationIdentifier)
                                     << QByteArray("PVR7CALSINSTART,1000,100,100") << false << false << ok;
    QTest::newRow("MLS, TCP reset") << false << int(MLSCalibrationIdentifier)
                                    << QByteArray("PVR7CALMLSSTART,15,100,10") << false << false << ok;
    QTest::newRow("sine, serial port gone") << true << int(SinusCalibrationIdentifier)
                                            << QByteArray("PVR7CALSINSTART,1000,100,100") << false << false << ok;
    QTest::newRow("another device answers first") << false << int(SinusCalibrationIdentifier)
                                                  << QByteArray("PVR7CALSINSTART,1000,100,100") << true << false << ok;
    QTest::newRow("sine, TCP reset, new source") << false << int(SinusCalibrationIdentifier)
                                                 << QByteArray("PVR7CALSINSTART,1000,100,100") << false << true << ok;
    QTest::newRow("MLS, serial port gone, new source, another device first")
        << true << int(MLSCalibrationIdentifier) << QByteArray("PVR7CALMLSSTART,15,100,10") << true << true << ok;
    QTest::newRow("sine, TCP reset, stop refused") << false << int(SinusCalibrationIdentifier)
                                                   << QByteArray("PVR7CALSINSTART,1000,100,100") << false << true
                                                   << QByteArray("PVR7ERROR,PARAM");
    QTest::newRow("MLS, serial port gone, stop refused on a noisy line")
        << true << int(MLSCalibrationIdentifier) << QByteArray("PVR7CALMLSSTART,15,100,10") << false << false
        << QByteArray("PVR7ERROR,CHECKSUM");
}

// The device runs the excitation on its own clock: a run cut by a lost link is stopped at
// the next connection to that device before anything else is asked of it, and never on
// another device met on the same way.
void TestVR7Calibration::runCutByALostLinkIsStoppedAtTheNextConnection()
{
    QFETCH(bool, serial);
    QFETCH(int, operation);
    QFETCH(QByteArray, start);
    QFETCH(bool, anotherDeviceFirst);
    QFETCH(bool, newSource);
    QFETCH(QByteArray, firstStopAnswer);
    // The ports the system lists, the device's own among them until its cable is pulled.
    QSharedPointer<VR7SourceFixture::PortLister> ports;
    QList<SerialPortDescription> plugged;
    if (serial) {
        m_fixture.reset(new VR7SourceFixture);
        QVERIFY(m_fixture->createUsbSource(false));
        ports = m_fixture->usbPortLister(false).staticCast<VR7SourceFixture::PortLister>();
        plugged = ports->ports;
        m_fixture->source->setSerialPortLister(ports);
    }
    Vr7Simulator& device = *m_fixture->simulator;
    QVERIFY(m_fixture->connectSource());
    const QList<QByteArray> parameters = start.split(',').mid(1);
    const CalibrationConfiguration configuration =
        operation == SinusCalibrationIdentifier
            ? CalibrationConfiguration{{SinusCalibrationParameter::FREQUENCY_KEY, parameters.at(0).toInt()},
                                       {SinusCalibrationParameter::AMPLITUDE_KEY, parameters.at(1).toInt()},
                                       {SinusCalibrationParameter::REPEAT_KEY, parameters.at(2).toInt()}}
            : CalibrationConfiguration{{MLSCalibrationParameter::ORDER_KEY, parameters.at(0).toInt()},
                                       {MLSCalibrationParameter::AMPLITUDE_KEY, parameters.at(1).toInt()},
                                       {MLSCalibrationParameter::REPEAT_KEY, parameters.at(2).toInt()}};
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(),
                                        static_cast<CalibrationOperationIdentifier>(operation), configuration);
    QCOMPARE(waitForCalibrationEvent(0).value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));
    QCOMPARE(device.startedCalibrations(), QList<QByteArray>{start});

    LogCapture capture;
    if (serial) {
        // The cable pulled: the port goes from the system's list, the device knows nothing.
        ports->ports.clear();
    } else {
        device.closeConnection();
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
    const QVariantMap ended = waitForCalibrationEvent(1);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(!ended.contains(QStringLiteral("Timestamp")));
    QVERIFY(ended.value(QStringLiteral("LeftRunning")).toBool());
    QVERIFY(device.isCalibrating());
    // The stop was not sent, and nothing says the link was never opened.
    QVERIFY(!capture.contains(LogLevels::Error, QStringLiteral("PVR7CALSTOP")));
    QVERIFY(!capture.contains(LogLevels::Error, QStringLiteral("connexion non initialisée")));

    const auto reconnect = [this, serial, newSource, &ports, &plugged, &device] {
        if (serial)
            ports->ports = plugged;
        if (newSource) {
            m_fixture->renewSource();
            if (serial)
                m_fixture->source->setSerialPortLister(ports);
        }
        const int before = device.receivedSentences().size();
        [&] { QVERIFY(m_fixture->connectSource()); }();
        QList<QByteArray> asked;
        for (const QByteArray& sentence : m_fixture->sentencesSince(before)) {
            if (sentence != "BYE")
                asked << sentence.split(',').first();
        }
        return asked;
    };
    if (anotherDeviceFirst) {
        // Another VR7 on the same address: it is asked who it is, and nothing of the run.
        const QByteArray serialNumber = device.state().serialNumber;
        device.state().serialNumber = "VR7SIM000077";
        const QList<QByteArray> asked = reconnect();
        QVERIFY2(!asked.contains("PVR7CALSTOP"), asked.join(' ').constData());
        QVERIFY(device.isCalibrating());
        m_fixture->source->disconnectDataSource();
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
        device.state().serialNumber = serialNumber;
    }
    if (firstStopAnswer != "PVR7OK") {
        // Refused: the device may still run it, and the stop stays owed.
        device.state().answerBodyOverrides.insert("PVR7CALSTOP", firstStopAnswer);
        const QList<QByteArray> asked = reconnect();
        QVERIFY2(asked.mid(0, 2) == (QList<QByteArray>{"PVR7QID", "PVR7CALSTOP"}), asked.join(' ').constData());
        QVERIFY(device.isCalibrating());
        QCOMPARE(capture.count(LogLevels::ErrorToast, QStringLiteral("a refusé l'arrêt de l'étalonnage")), 1);
        QVERIFY(!capture.contains(LogLevels::InfoToast, QStringLiteral("est arrêté sur le VR7")));
        device.state().answerBodyOverrides.remove("PVR7CALSTOP");
        m_fixture->source->disconnectDataSource();
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
    }
    // The device is asked who it is, then told to stop, before anything else.
    QList<QByteArray> asked = reconnect();
    QVERIFY2(asked.mid(0, 2) == (QList<QByteArray>{"PVR7QID", "PVR7CALSTOP"}), asked.join(' ').constData());
    QVERIFY(!device.isCalibrating());
    QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("est arrêté sur le VR7")), 1);
    // Once heard, the stop is owed no more.
    m_fixture->source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
    asked = reconnect();
    QVERIFY2(!asked.contains("PVR7CALSTOP"), asked.join(' ').constData());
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
    QCOMPARE(box->windowTitle(), QStringLiteral("Etalonnage de la polarité"));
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

    if (end == "box")
        box->button(QMessageBox::Cancel)->click();
    else if (end == "stop")
        m_fixture->source->stopAcquisition();
    else
        m_fixture->simulator->closeConnection();

    // The run ends without a time of its own, and the box goes with it. The box's Cancel is
    // the operator's own end, told as such: the core knows of a stop and a lost link itself.
    const QVariantMap ended = waitForCalibrationEvent(1);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(!ended.contains(QStringLiteral("Timestamp")));
    QCOMPARE(ended.value(QStringLiteral("Canceled")).toBool(), end == "box");
    QTRY_VERIFY_WITH_TIMEOUT(!instructionBox(), 5000);
    QCOMPARE(m_fixture->source->getCalibrationState(), CALIBRATION_OFF);
}

void TestVR7Calibration::calibrationWithoutAStreamIsAnnouncedAndReleased()
{
    // The default time-out: the connection and the last start must succeed however slow the
    // machine; only the ignored greeting waits it out.
    QVERIFY(m_fixture->createTcpSource());
    m_fixture->simulator->state().dumpMode = true;
    QVERIFY(m_fixture->connectSource());
    LogCapture capture;
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), NoiseSensorCalibrationIdentifier,
                                        CalibrationConfiguration());
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Dump Mode : acquisition en temps réel impossible")));
    QCOMPARE(m_fixture->calibrationEvents().size(), 1);
    QCOMPARE(m_fixture->calibrationEvents().first().value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));

    // A stream that never starts: the device ignores the greeting.
    m_fixture->simulator->state().answerOverrides.insert("HELLO", QByteArray());
    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    window.startDateTime = QDateTime(QDate(2014, 6, 1), QTime(0, 0), Qt::UTC);
    window.durationTime = 60000;
    m_fixture->source->startCalibration(window, AcquisitionNodes(), NoiseSensorCalibrationIdentifier,
                                        CalibrationConfiguration());
    QCOMPARE(waitForCalibrationEvent(1, 30000).value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    // The refused stream is told by its reason above, the unanswered start by its banner
    // alone: neither adds a failure line of the runner's.
    QCOMPARE(capture.count(LogLevels::Debug, QStringLiteral("Opération de calibration refusée")), 1);
    QCOMPARE(capture.count(LogLevels::Debug, QStringLiteral("Opération de calibration en échec !")), 1);
    QCOMPARE(capture.count(LogLevels::Error), 0);
    QCOMPARE(capture.count(LogLevels::ErrorToast,
                           QStringLiteral("Le VR7 n'a pas répondu à la commande de démarrage de l'étalonnage")),
             1);
    QVERIFY(!capture.contains(LogLevels::Warn, QStringLiteral("une opération d'étalonnage est déjà en cours")));

    // The next one is not refused as if one still ran.
    m_fixture->simulator->state().answerOverrides.clear();
    m_fixture->source->startCalibration(window, AcquisitionNodes(), NoiseSensorCalibrationIdentifier,
                                        CalibrationConfiguration());
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->simulator->isStreaming() || m_fixture->calibrationEvents().size() > 2, 5000);
    QVERIFY(!capture.contains(LogLevels::Warn, QStringLiteral("une opération d'étalonnage est déjà en cours")));
}

void TestVR7Calibration::cancelBetweenStepsSendsNothingMore_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("run goes on") << false;
    QTest::newRow("cancelled as the acquisition stops") << true;
}

// A noise run first stops the acquisition; the operator cancels just as the stop is announced,
// while the run's thread is between that step and the next. The next step's device command
// must not go out.
void TestVR7Calibration::cancelBetweenStepsSendsNothingMore()
{
    QFETCH(bool, cancel);

    // The whole road: the controller loads the staged plug-in, whose source runs in its own
    // thread, and the run has a thread of its own.
    m_fixture.reset();
    Vr7Simulator simulator;
    simulator.state().speed = 20.0;
    simulator.state().streamTickMs = 20;
    QVERIFY(simulator.listenTcp());
    ScopedController controller;
    controller.initialize(QStringLiteral(HALVOREN_STAGE_DIR "/plugins"));
    controller.createDataSource(QStringLiteral("VR7 Driver"), false,
                                Configuration{{QStringLiteral("Protocol"), QStringLiteral("TCP/IP")},
                                              {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")},
                                              {QStringLiteral("TCPPort"), int(simulator.tcpPort())}});
    QVERIFY(controller.isDataSourceActive());
    controller.connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(controller.getDataSourceConnectedState(), CONNECTED, 10000);
    controller.startAcquisition(realTime());
    QTRY_VERIFY_WITH_TIMEOUT(controller.getDataSourceAcquisitionState() == ACQUISITION_ON && simulator.isStreaming(),
                             10000);

    CalibrationManager manager;
    manager.setDataSourceController(&controller);
    QSignalSpy state(&manager, &CalibrationManager::calibrationStateChanged);
    // Connected before the run's own link to the controller, so it runs first.
    int sentBeforeTheNextStep = -1;
    connect(&controller, &DataSourceController::dataSourceAcquisitionStateChanged, this, [&] {
        if (controller.getDataSourceAcquisitionState() != ACQUISITION_OFF || sentBeforeTheNextStep >= 0)
            return;
        sentBeforeTheNextStep = simulator.receivedSentences().size();
        if (cancel)
            manager.cancelCalibration();
    });
    manager.executeCalibration(QStringLiteral("Bruit capteur bouché"),
                               {{QStringLiteral("StartDate"), QDateTime::currentDateTimeUtc()},
                                {QStringLiteral("Duration"), QTime(0, 0, 2)}});
    QTRY_VERIFY_WITH_TIMEOUT(sentBeforeTheNextStep >= 0, 10000);
    // What went to the device after the announcement, but for the "BYE" that closes the stopped
    // stream's session: it belongs to the stop.
    const auto sentSince = [&] {
        QList<QByteArray> sentences = simulator.receivedSentences().mid(sentBeforeTheNextStep);
        sentences.removeAll("BYE");
        return sentences;
    };

    if (!cancel) {
        // The next step talks to the device.
        QTRY_VERIFY_WITH_TIMEOUT(!sentSince().isEmpty(), 10000);
        manager.cancelCalibration();
    }
    QTRY_VERIFY_WITH_TIMEOUT(manager.findChildren<QThread*>().isEmpty(), 10000);
    QVERIFY(!manager.isCalibrationRunning());
    if (!cancel)
        return;

    // Whatever the run had handed over is on the wire before a command sent after its end.
    const QByteArray marker = Vr7Simulator::controlSentence("PVR7QID");
    controller.sendNewManualCommand(marker);
    QTRY_VERIFY_WITH_TIMEOUT(sentSince().contains("PVR7QID"), 10000);
    QCOMPARE(sentSince(), QList<QByteArray>{"PVR7QID"});
    // Started, then cancelled.
    QCOMPARE(state.count(), 2);
}

HALVOREN_TEST_MAIN(TestVR7Calibration)
#include "tst_vr7calibration.moc"
