#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7CalibrationRuns.h"

#include "records/VR7InternalConfiguration.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace Halvoren::Core::Log;

// Calibration runs of the VR7 data source refused before they run, against the simulated VR7:
// by the device, for their parameters or their length, for a time window the device refuses,
// a link still busy, or a stream that cannot start; each ends at once, told once by its cause,
// and leaves nothing behind for the next.

class TestVR7CalibrationRefusals : public QObject, private VR7CalibrationRuns
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startRefusedByTheDeviceEndsAtOnce_data();
    void startRefusedByTheDeviceEndsAtOnce();
    void invalidParametersSendNothing();
    void mlsLengthRefusedBeforeAnyStream_data();
    void mlsLengthRefusedBeforeAnyStream();
    void refusedTimeWindowEndsTheRunAtOnce();
    void busyLinkRefusesTheRunInOneLine();
    void calibrationWithoutAStreamIsAnnouncedAndReleased();
};

void TestVR7CalibrationRefusals::init()
{
    m_fixture.reset(new VR7SourceFixture);
    QVERIFY(m_fixture->createTcpSource());
}

void TestVR7CalibrationRefusals::cleanup()
{
    m_fixture.reset();
}

void TestVR7CalibrationRefusals::startRefusedByTheDeviceEndsAtOnce_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("betweenRecords");
    QTest::newRow("in a log record") << false << false;
    QTest::newRow("between records, TCP") << false << true;
    QTest::newRow("between records, serial") << true << true;
}

// Whichever way the device's answer travels in the stream.
void TestVR7CalibrationRefusals::startRefusedByTheDeviceEndsAtOnce()
{
    QFETCH(bool, serial);
    QFETCH(bool, betweenRecords);
    // A refusal waited for past the command's time-out would be told as no answer.
    const int timeoutMs = 20000;
    m_fixture.reset(new VR7SourceFixture);
    QVERIFY(m_fixture->createSourceOver(serial, timeoutMs));
    m_fixture->simulator->state().answerBodyOverrides.insert("PVR7CALMLSSTART", "PVR7ERROR,CAL");
    m_fixture->simulator->state().answersBetweenRecords = betweenRecords;
    QVERIFY(m_fixture->connectSource());
    LogCapture capture;
    const CalibrationConfiguration configuration{{MLSCalibrationParameter::ORDER_KEY, 3},
                                                {MLSCalibrationParameter::AMPLITUDE_KEY, 100},
                                                {MLSCalibrationParameter::REPEAT_KEY, 2}};
    QElapsedTimer wall;
    wall.start();
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), MLSCalibrationIdentifier, configuration);
    const QVariantMap ended = waitForCalibrationEvent(0, timeoutMs + 5000);
    QVERIFY2(wall.elapsed() < timeoutMs, qPrintable(QString::number(wall.elapsed())));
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

void TestVR7CalibrationRefusals::invalidParametersSendNothing()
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

void TestVR7CalibrationRefusals::mlsLengthRefusedBeforeAnyStream_data()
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

void TestVR7CalibrationRefusals::mlsLengthRefusedBeforeAnyStream()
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
    QCOMPARE(m_fixture->sentencesBeforeMarker(sentBefore), QList<QByteArray>());
    QVERIFY(!m_fixture->simulator->isInSeedLink());
    QCOMPARE(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF);
    QCOMPARE(m_fixture->source->getCalibrationState(), CALIBRATION_OFF);
}

void TestVR7CalibrationRefusals::refusedTimeWindowEndsTheRunAtOnce()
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
void TestVR7CalibrationRefusals::busyLinkRefusesTheRunInOneLine()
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

void TestVR7CalibrationRefusals::calibrationWithoutAStreamIsAnnouncedAndReleased()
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
                           QStringLiteral("Le VR7 n'a pas répondu à la commande SeedLink HELLO qui ouvre le flux de "
                                          "données de l'étalonnage")),
             1);
    QVERIFY(!capture.contains(LogLevels::Warn, QStringLiteral("une opération d'étalonnage est déjà en cours")));

    // The next one is not refused as if one still ran.
    m_fixture->simulator->state().answerOverrides.clear();
    m_fixture->source->startCalibration(window, AcquisitionNodes(), NoiseSensorCalibrationIdentifier,
                                        CalibrationConfiguration());
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->simulator->isStreaming() || m_fixture->calibrationEvents().size() > 2, 5000);
    QVERIFY(!capture.contains(LogLevels::Warn, QStringLiteral("une opération d'étalonnage est déjà en cours")));
}

HALVOREN_TEST_MAIN(TestVR7CalibrationRefusals)
#include "tst_vr7calibrationrefusals.moc"
