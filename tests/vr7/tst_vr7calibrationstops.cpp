#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7CalibrationRuns.h"

#include "DataSourceController.h"
#include "calibration/CalibrationManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>

using namespace Halvoren::Core::Log;

// The stops a calibration run owes the simulated VR7, which excites its sensor on its own
// clock: the operator's stop and its answer, a stop the device refuses, a start it did not
// answer, a run cut by a lost link, a run the operator's disconnection ends, a source unloaded
// during a run, and a run cancelled between its steps; a later stop the device takes, a run
// ended by itself, an entry an earlier version wrote, a settings file that cannot be written,
// the stop the operator types in the console, and two programs sharing it.

namespace {

// A controller of its own; the program reaches the singleton through instance().
class ScopedController : public DataSourceController
{
public:
    ScopedController() = default;
    ~ScopedController() override = default;
};

} // namespace

class TestVR7CalibrationStops : public QObject, private VR7CalibrationRuns
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void stopAwaitsTheDeviceAnswer();
    void refusedStopStaysOwed_data();
    void refusedStopStaysOwed();
    void unansweredStartIsStopped();
    void stopCutByALostLinkStaysOwed_data();
    void stopCutByALostLinkStaysOwed();
    void lateStopAnswerDoesNotAnswerTheIdentity_data();
    void lateStopAnswerDoesNotAnswerTheIdentity();
    void unknownIdentityLeavesTheStopOwedAndIsTold_data();
    void unknownIdentityLeavesTheStopOwedAndIsTold();
    void operatorsCloseReadsTheStopAnswer_data();
    void operatorsCloseReadsTheStopAnswer();
    void unloadedSourceAwaitsTheStopAnswer_data();
    void unloadedSourceAwaitsTheStopAnswer();
    void endDuringTheOwedStopsResendIsTold_data();
    void endDuringTheOwedStopsResendIsTold();
    void runCutByALostLinkIsStoppedAtTheNextConnection_data();
    void runCutByALostLinkIsStoppedAtTheNextConnection();
    void cancelBetweenStepsSendsNothingMore_data();
    void cancelBetweenStepsSendsNothingMore();
    void laterTakenStopSettlesWhatTheDeviceOwed();
    void typedStopSettlesWhatTheDeviceOwed_data();
    void typedStopSettlesWhatTheDeviceOwed();
    void runEndedByItselfSettlesARefusedStop_data();
    void runEndedByItselfSettlesARefusedStop();
    void entryOfAnEarlierVersionIsHonoured();
    void unwritableSettingsFileIsToldOnceAndTheStopKept();
    void twoProgramsKeepEachOthersEntries();

private:
    // A sine of the given repetitions (1 Hz) started on the connected source, told started.
    void startSine(int repeat);
    // Connects again and checks that the stop owed to the device is the first thing it is
    // sent after the identification, and that its run is over.
    void reconnectAndExpectTheOwedStop(Vr7Simulator& device);
};

void TestVR7CalibrationStops::reconnectAndExpectTheOwedStop(Vr7Simulator& device)
{
    const int before = device.receivedSentences().size();
    QVERIFY(m_fixture->connectSource());
    QList<QByteArray> asked = m_fixture->sentencesSince(before);
    asked.removeAll("BYE");
    QVERIFY2(asked.mid(0, 2) == (QList<QByteArray>{"PVR7QID", "PVR7CALSTOP"}), asked.join(' ').constData());
    QVERIFY(!device.isCalibrating());
}

void TestVR7CalibrationStops::startSine(int repeat)
{
    const int before = m_fixture->calibrationEvents().size();
    const CalibrationConfiguration configuration{{SinusCalibrationParameter::FREQUENCY_KEY, 1000},
                                                {SinusCalibrationParameter::AMPLITUDE_KEY, 100},
                                                {SinusCalibrationParameter::REPEAT_KEY, repeat}};
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), SinusCalibrationIdentifier, configuration);
    QCOMPARE(waitForCalibrationEvent(before).value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));
}

void TestVR7CalibrationStops::init()
{
    m_fixture.reset(new VR7SourceFixture);
    QVERIFY(m_fixture->createTcpSource());
}

void TestVR7CalibrationStops::cleanup()
{
    m_fixture.reset();
}

void TestVR7CalibrationStops::stopAwaitsTheDeviceAnswer()
{
    // A stop that waited out the time-out would show here.
    const int timeoutMs = 10000;
    QVERIFY(m_fixture->createTcpSource(timeoutMs));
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
    QVERIFY2(wall.elapsed() < timeoutMs, qPrintable(QString::number(wall.elapsed())));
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

void TestVR7CalibrationStops::refusedStopStaysOwed_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("betweenRecords");
    QTest::addColumn<QByteArray>("refusal");
    QTest::newRow("in a log record, damaged line") << false << false << QByteArray("PVR7ERROR,CHECKSUM");
    QTest::newRow("between records, TCP") << false << true << QByteArray("PVR7ERROR,PARAM");
    QTest::newRow("between records, serial") << true << true << QByteArray("PVR7ERROR,PARAM");
}

// The operator's stop refused by the device (a damaged line gives a refusal too), whichever
// way its answer travels in the stream: the run is over for the program, but the device may
// still excite its sensor, and is told so, then sent the stop again at the next connection.
void TestVR7CalibrationStops::refusedStopStaysOwed()
{
    QFETCH(bool, serial);
    QFETCH(bool, betweenRecords);
    QFETCH(QByteArray, refusal);
    // A refusal waited for past the command's time-out would be told as no answer.
    const int timeoutMs = 20000;
    m_fixture.reset(new VR7SourceFixture);
    QVERIFY(m_fixture->createSourceOver(serial, timeoutMs));
    QVERIFY(m_fixture->connectSource());
    Vr7Simulator& device = *m_fixture->simulator;
    device.state().answersBetweenRecords = betweenRecords;
    const CalibrationConfiguration configuration{{SinusCalibrationParameter::FREQUENCY_KEY, 1000},
                                                {SinusCalibrationParameter::AMPLITUDE_KEY, 100},
                                                {SinusCalibrationParameter::REPEAT_KEY, 60}};
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), SinusCalibrationIdentifier, configuration);
    QCOMPARE(waitForCalibrationEvent(0).value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));

    LogCapture capture;
    device.state().answerBodyOverrides.insert("PVR7CALSTOP", refusal);
    QElapsedTimer wall;
    wall.start();
    m_fixture->source->stopAcquisition();
    const QVariantMap ended = waitForCalibrationEvent(1, timeoutMs + 5000);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(ended.value(QStringLiteral("LeftRunning")).toBool());
    QVERIFY(device.isCalibrating());
    QCOMPARE(capture.count(LogLevels::ErrorToast, QStringLiteral("Le VR7 a refusé l'arrêt de l'étalonnage")), 1);
    QVERIFY(!capture.contains(LogLevels::ErrorToast, QStringLiteral("n'a pas répondu")));
    QVERIFY2(wall.elapsed() < timeoutMs, qPrintable(QString::number(wall.elapsed())));

    device.state().answerBodyOverrides.clear();
    m_fixture->source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
    reconnectAndExpectTheOwedStop(device);
    if (QTest::currentTestFailed())
        return;
    // Told by the run's true end: no link was lost.
    QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("L'étalonnage laissé en cours après un arrêt refusé "
                                                                "est arrêté sur le VR7 VR7SIM000042")),
             1);
    QVERIFY(!capture.contains(LogLevels::InfoToast, QStringLiteral("perte de la liaison")));
}

// A start the frozen device does not answer may still be taken once it thaws: the operator
// is told, and the device is told to stop, so that it excites nothing without a run.
void TestVR7CalibrationStops::unansweredStartIsStopped()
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
    // Its stop unanswered too, the device may be exciting: the stop stays owed to it.
    QVERIFY(ended.value(QStringLiteral("LeftRunning")).toBool());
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

    // Its stop sent again at the next connection is told by the run's true end.
    m_fixture->source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
    QVERIFY(m_fixture->connectSource());
    QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("L'étalonnage laissé en cours après un arrêt sans "
                                                                "réponse est arrêté sur le VR7 VR7SIM000042")),
             1);
}

void TestVR7CalibrationStops::stopCutByALostLinkStaysOwed_data()
{
    QTest::addColumn<bool>("serial");
    QTest::newRow("TCP reset") << false;
    QTest::newRow("serial port gone") << true;
}

// The operator's stop written, and the link lost before the device answered it: the device
// may not have taken it, so it stays owed, and goes first at the next connection, told by
// the lost link.
void TestVR7CalibrationStops::stopCutByALostLinkStaysOwed()
{
    QFETCH(bool, serial);
    // The loss comes long before the stop's time-out.
    const int timeoutMs = 20000;
    QSharedPointer<VR7SourceFixture::PortLister> ports;
    QList<SerialPortDescription> plugged;
    m_fixture.reset(new VR7SourceFixture);
    if (serial) {
        QVERIFY(m_fixture->createUsbSource(false, timeoutMs));
        ports = m_fixture->usbPortLister(false).staticCast<VR7SourceFixture::PortLister>();
        plugged = ports->ports;
        m_fixture->source->setSerialPortLister(ports);
    } else {
        QVERIFY(m_fixture->createTcpSource(timeoutMs));
    }
    QVERIFY(m_fixture->connectSource());
    Vr7Simulator& device = *m_fixture->simulator;
    const CalibrationConfiguration configuration{{SinusCalibrationParameter::FREQUENCY_KEY, 1000},
                                                {SinusCalibrationParameter::AMPLITUDE_KEY, 100},
                                                {SinusCalibrationParameter::REPEAT_KEY, 60}};
    m_fixture->source->startCalibration(realTime(), AcquisitionNodes(), SinusCalibrationIdentifier, configuration);
    QCOMPARE(waitForCalibrationEvent(0).value(QStringLiteral("State")).toInt(), int(CALIBRATION_ON));

    // The stop never reaches the device: the link goes as it is written.
    device.state().answerOverrides.insert("PVR7CALSTOP", QByteArray());
    QObject::connect(&device, &Vr7Simulator::sentenceReceived, &device, [&device, serial, ports](const QByteArray& body) {
        if (!body.startsWith("PVR7CALSTOP"))
            return;
        if (serial)
            ports->ports.clear();
        else
            QMetaObject::invokeMethod(&device, [&device] { device.closeConnection(); }, Qt::QueuedConnection);
    });
    LogCapture capture;
    m_fixture->source->stopAcquisition();
    const QVariantMap ended = waitForCalibrationEvent(1, timeoutMs + 5000);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(ended.value(QStringLiteral("LeftRunning")).toBool());
    QVERIFY(device.isCalibrating());
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
    QVERIFY(!capture.contains(LogLevels::ErrorToast, QStringLiteral("n'a pas répondu")));

    QObject::disconnect(&device, &Vr7Simulator::sentenceReceived, &device, nullptr);
    device.state().answerOverrides.clear();
    if (serial)
        ports->ports = plugged;
    reconnectAndExpectTheOwedStop(device);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("L'étalonnage que la perte de la liaison avait "
                                                                "interrompu est arrêté sur le VR7 VR7SIM000042")),
             1);
}

void TestVR7CalibrationStops::lateStopAnswerDoesNotAnswerTheIdentity_data()
{
    QTest::addColumn<bool>("serial");
    // The device's late answer to the stop it was sent before the link went.
    QTest::addColumn<QByteArray>("lateAnswer");
    for (const bool serial : {false, true}) {
        for (const QByteArray& lateAnswer : {QByteArray("PVR7OK"), QByteArray("PVR7ERROR,CAL")})
            QTest::addRow("%s, late %s", serial ? "serial" : "TCP", lateAnswer.constData()) << serial << lateAnswer;
    }
}

// A device that stood still through the stop's wait answers it once it goes on again: its
// answer reaches the next connection before the answer to that connection's first question.
// It answers no question of the handshake: the device is still known by its own answer, and
// the stop it owes is sent and settled.
void TestVR7CalibrationStops::lateStopAnswerDoesNotAnswerTheIdentity()
{
    QFETCH(bool, serial);
    QFETCH(QByteArray, lateAnswer);
    const int timeoutMs = 1500;
    m_fixture.reset(new VR7SourceFixture);
    QVERIFY(m_fixture->createSourceOver(serial, timeoutMs));
    QVERIFY(m_fixture->connectSource());
    Vr7Simulator& device = *m_fixture->simulator;
    startSine(60);

    device.state().frozen = true;
    m_fixture->source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 3 * timeoutMs);
    VR7OwedCalibrationStops::Entry owed;
    QVERIFY(m_fixture->owedStops->entry(QStringLiteral("VR7SIM000042"), &owed));
    QCOMPARE(owed.cause, VR7OwedCalibrationStops::Cause::StopUnanswered);
    QVERIFY(device.isCalibrating());

    // The device goes on as the next connection asks who it is: the stop's late OK comes
    // first, then the answers to what the new connection sent.
    bool lateAnswerSent = false;
    QObject::connect(&device, &Vr7Simulator::sentenceReceived, &device,
                     [&device, &lateAnswerSent, lateAnswer](const QByteArray& body) {
        if (lateAnswerSent || !body.startsWith("PVR7QID"))
            return;
        lateAnswerSent = true;
        QMetaObject::invokeMethod(
            &device,
            [&device, lateAnswer] {
                device.sendRaw(Vr7Simulator::controlSentence(lateAnswer));
                device.thaw();
            },
            Qt::QueuedConnection);
    });
    LogCapture capture;
    const int before = device.receivedSentences().size();
    QVERIFY(m_fixture->connectSource());
    QVERIFY(lateAnswerSent);
    // The device is asked who it is (again, after a refusal that may be the late one), then
    // told to stop, before anything else.
    QList<QByteArray> asked = m_fixture->sentencesSince(before);
    asked.removeAll("BYE");
    const int questions = asked.indexOf("PVR7CALSTOP");
    QVERIFY2(questions >= 1 && questions <= 2 && asked.mid(0, questions).count("PVR7QID") == questions,
             asked.join(' ').constData());
    QVERIFY(!device.isCalibrating());
    QVERIFY(!m_fixture->owedStops->entry(QStringLiteral("VR7SIM000042"), &owed));
    QCOMPARE(m_fixture->source->getProperty(IDataSource::CalibrationStopsOwedProperty).toStringList(), QStringList());
    QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("est arrêté sur le VR7 VR7SIM000042")), 1);
    QCOMPARE(capture.count(LogLevels::ErrorToast), 0);
}

void TestVR7CalibrationStops::unknownIdentityLeavesTheStopOwedAndIsTold_data()
{
    QTest::addColumn<bool>("serial");
    // "refused" (every identity question) or "silent" (to it).
    QTest::addColumn<QString>("answer");
    for (const bool serial : {false, true}) {
        for (const char* answer : {"refused", "silent"})
            QTest::addRow("%s, %s", serial ? "serial" : "TCP", answer) << serial << QString::fromLatin1(answer);
    }
}

// A device that does not say who it is cannot be told the stop it may be owed: nothing is
// sent, the stop stays owed, and the operator is told once that it was not sent.
void TestVR7CalibrationStops::unknownIdentityLeavesTheStopOwedAndIsTold()
{
    QFETCH(bool, serial);
    QFETCH(QString, answer);
    const int timeoutMs = 1500;
    m_fixture.reset(new VR7SourceFixture);
    QVERIFY(m_fixture->createSourceOver(serial, timeoutMs));
    QVERIFY(m_fixture->connectSource());
    Vr7Simulator& device = *m_fixture->simulator;
    startSine(60);
    device.state().answerOverrides.insert("PVR7CALSTOP", QByteArray());
    m_fixture->source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 3 * timeoutMs);
    VR7OwedCalibrationStops::Entry owed;
    QVERIFY(m_fixture->owedStops->entry(QStringLiteral("VR7SIM000042"), &owed));

    if (answer == QLatin1String("refused"))
        device.state().answerBodyOverrides.insert("PVR7QID", "PVR7ERROR,CMD");
    else
        device.state().answerOverrides.insert("PVR7QID", QByteArray());
    LogCapture capture;
    const int before = device.receivedSentences().size();
    m_fixture->source->connectDataSource();
    const QString told = QStringLiteral("l'arrêt d'étalonnage dû au VR7 VR7SIM000042 n'a pas été envoyé ; il le sera à "
                                        "la prochaine connexion.");
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(LogLevels::ErrorToast, told), 10 * timeoutMs);
    // The handshake asks who the device is too: the connection fails there.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 10 * timeoutMs);
    QCOMPARE(capture.count(LogLevels::ErrorToast, told), 1);
    QVERIFY(!m_fixture->sentencesSince(before).contains("PVR7CALSTOP"));
    QVERIFY(device.isCalibrating());
    QVERIFY(m_fixture->owedStops->entry(QStringLiteral("VR7SIM000042"), &owed));
}

void TestVR7CalibrationStops::operatorsCloseReadsTheStopAnswer_data()
{
    QTest::addColumn<bool>("serial");
    // As the core closes a streaming source: the acquisition's stop, then the disconnection,
    // both queued at once, the second run while the first awaits the device's answer.
    QTest::addColumn<bool>("stopAskedFirst");
    // The device's answer to the stop; empty: none.
    QTest::addColumn<QByteArray>("answer");

    for (const bool serial : {false, true}) {
        for (const bool stopAskedFirst : {false, true}) {
            for (const QByteArray& answer : {QByteArray("PVR7OK"), QByteArray("PVR7ERROR,CAL"), QByteArray()}) {
                QTest::addRow("%s, %s, %s", serial ? "serial" : "TCP",
                              stopAskedFirst ? "stop then disconnection" : "disconnection",
                              answer.isEmpty() ? "silent" : answer.constData())
                    << serial << stopAskedFirst << answer;
            }
        }
    }
}

// The operator closes the link during a run: the stop goes first and the device's answer is
// read before the link goes, bounded by the command's time-out. Its OK settles what the run
// owed; a refusal or silence leaves it owed, with its cause, to the next connection.
void TestVR7CalibrationStops::operatorsCloseReadsTheStopAnswer()
{
    QFETCH(bool, serial);
    QFETCH(bool, stopAskedFirst);
    QFETCH(QByteArray, answer);
    const bool taken = answer == "PVR7OK";
    const int timeoutMs = 10000;
    m_fixture.reset(new VR7SourceFixture);
    QVERIFY(m_fixture->createSourceOver(serial, timeoutMs));
    QVERIFY(m_fixture->connectSource());
    Vr7Simulator& device = *m_fixture->simulator;
    startSine(60);
    if (answer.isEmpty())
        device.state().answerOverrides.insert("PVR7CALSTOP", QByteArray());
    else if (!taken)
        device.state().answerBodyOverrides.insert("PVR7CALSTOP", answer);

    LogCapture capture;
    const int before = device.receivedSentences().size();
    QElapsedTimer wall;
    wall.start();
    if (stopAskedFirst)
        QMetaObject::invokeMethod(m_fixture->source.data(), "stopAcquisition", Qt::QueuedConnection);
    QMetaObject::invokeMethod(m_fixture->source.data(), "disconnectDataSource", Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 3 * timeoutMs);
    // The answer read as it came, a silence waited out once.
    QVERIFY2(wall.elapsed() < (answer.isEmpty() ? 2 * timeoutMs : timeoutMs), qPrintable(QString::number(wall.elapsed())));
    const QVariantMap ended = waitForCalibrationEvent(1);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QCOMPARE(ended.value(QStringLiteral("LeftRunning")).toBool(), !taken);
    QCOMPARE(device.isCalibrating(), !taken);
    // The stop once, before the stream's goodbye, which the device reads after the close.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->sentencesSince(before).contains("BYE"), 5000);
    const QList<QByteArray> sent = m_fixture->sentencesSince(before);
    QVERIFY2(sent.count("PVR7CALSTOP") == 1 && sent.indexOf("PVR7CALSTOP") < sent.indexOf("BYE"),
             sent.join(' ').constData());
    VR7OwedCalibrationStops::Entry owed;
    QCOMPARE(m_fixture->owedStops->entry(QStringLiteral("VR7SIM000042"), &owed), !taken);
    QCOMPARE(m_fixture->source->getProperty(IDataSource::CalibrationStopsOwedProperty).toStringList(),
             taken ? QStringList() : QStringList{QStringLiteral("VR7SIM000042")});
    if (!taken) {
        QCOMPARE(owed.cause, answer.isEmpty() ? VR7OwedCalibrationStops::Cause::StopUnanswered
                                              : VR7OwedCalibrationStops::Cause::StopRefused);
        QCOMPARE(capture.count(LogLevels::ErrorToast, answer.isEmpty()
                                                          ? QStringLiteral("Le VR7 n'a pas répondu à l'arrêt")
                                                          : QStringLiteral("Le VR7 a refusé l'arrêt")),
                 1);
    }
    QCOMPARE(capture.count(LogLevels::ErrorToast), taken ? 0 : 1);

    device.state().answerOverrides.clear();
    device.state().answerBodyOverrides.clear();
    if (!taken) {
        reconnectAndExpectTheOwedStop(device);
        return;
    }
    const int reconnected = device.receivedSentences().size();
    QVERIFY(m_fixture->connectSource());
    const QList<QByteArray> sentOnReconnection = m_fixture->sentencesBeforeMarker(reconnected);
    QVERIFY2(!sentOnReconnection.contains("PVR7CALSTOP"), sentOnReconnection.join(' ').constData());
}

void TestVR7CalibrationStops::unloadedSourceAwaitsTheStopAnswer_data()
{
    // The program's end: the window lets the source go, then the controller goes. (The
    // controller's own end waits without a loop, in which this simulator could not answer:
    // the test of the owed stops' ends, whose device runs in another process, covers it.)
    QTest::addColumn<bool>("quit");
    QTest::newRow("another source") << false;
    QTest::newRow("quit") << true;
}

// The core unloads the source during a run: its wait for the disconnection covers the
// device's answer to the stop, which comes after the core's own bound but within the
// command's time-out, and settles the stop.
void TestVR7CalibrationStops::unloadedSourceAwaitsTheStopAnswer()
{
    QFETCH(bool, quit);
    const int ownBoundMs = 500;
    const int answerDelayMs = 2500;
    m_fixture.reset();
    Vr7Simulator simulator;
    simulator.state().speed = 20.0;
    simulator.state().streamTickMs = 20;
    QVERIFY(simulator.listenTcp());
    QScopedPointer<ScopedController> controller(new ScopedController);
    controller->setShutdownTimeout(ownBoundMs);
    controller->initialize(QStringLiteral(HALVOREN_STAGE_DIR "/plugins"));
    controller->createDataSource(QStringLiteral("VR7 Driver"), false,
                                 Configuration{{QStringLiteral("Protocol"), QStringLiteral("TCP/IP")},
                                               {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")},
                                               {QStringLiteral("TCPPort"), int(simulator.tcpPort())},
                                               {QStringLiteral("Timeout"), 10000}});
    controller->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceConnectedState(), CONNECTED, 10000);
    controller->startCalibration(realTime(), SinusCalibrationIdentifier,
                                 {{SinusCalibrationParameter::FREQUENCY_KEY, 1000},
                                  {SinusCalibrationParameter::AMPLITUDE_KEY, 100},
                                  {SinusCalibrationParameter::REPEAT_KEY, 60}});
    QTRY_VERIFY_WITH_TIMEOUT(simulator.isCalibrating() && controller->getDataSourceCalibrationState() == CALIBRATION_ON,
                             10000);
    simulator.state().answerDelaysMs.insert("PVR7CALSTOP", answerDelayMs);

    LogCapture log;
    QElapsedTimer wall;
    wall.start();
    // Either returns at once; a new source is made once the former one is gone.
    QSignalSpy unloaded(controller.data(), &DataSourceController::dataSourceUnloaded);
    if (quit) {
        controller->destroyActiveDataSource();
    } else {
        controller->createDataSource(QStringLiteral("VR7 Driver"), false,
                                     Configuration{{QStringLiteral("Protocol"), QStringLiteral("TCP/IP")},
                                                   {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")},
                                                   {QStringLiteral("TCPPort"), 1}});
    }
    QVERIFY(controller->isDataSourceUnloading());
    QVERIFY(unloaded.wait(10000 + ownBoundMs + 5000));
    if (quit)
        controller.reset();
    const qint64 elapsed = wall.elapsed();
    // Waited for the answer (a timer may fire a little early), well beyond the core's own bound.
    QVERIFY2(elapsed >= answerDelayMs - 500 && elapsed < 10000 + ownBoundMs, qPrintable(QString::number(elapsed)));
    QCOMPARE(log.count(LogLevels::Error), 0);
    QCOMPARE(log.count(LogLevels::ErrorToast), 0);
    QVERIFY(!simulator.isCalibrating());
    const QList<QByteArray> sent = simulator.receivedSentences();
    QVERIFY2(sent.lastIndexOf("PVR7CALSTOP") < sent.lastIndexOf("BYE"), sent.join(' ').constData());
    // Nothing owed to the device: the stop is settled in the plug-in's own settings file.
    VR7OwedCalibrationStops stops;
    stops.reload();
    QVERIFY(stops.owedDevices().isEmpty());
}

void TestVR7CalibrationStops::endDuringTheOwedStopsResendIsTold_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("lostLink");
    QTest::newRow("TCP, the operator's disconnection") << false << false;
    QTest::newRow("TCP, a lost link") << false << true;
    QTest::newRow("serial, the operator's disconnection") << true << false;
}

// The stop a device owes is sent again at the connection: a link that goes before the device
// answered it leaves it owed, and says so where the operator looks, once.
void TestVR7CalibrationStops::endDuringTheOwedStopsResendIsTold()
{
    QFETCH(bool, serial);
    QFETCH(bool, lostLink);
    const QString device = QStringLiteral("VR7SIM000042");
    // The end comes long before the stop's time-out.
    const int timeoutMs = 20000;
    m_fixture.reset(new VR7SourceFixture);
    m_fixture->owedStops->reload();
    m_fixture->owedStops->oweFromStart(device, -1, 3600000);
    m_fixture->owedStops->leave(device, VR7OwedCalibrationStops::Cause::StopUnanswered);
    QVERIFY(m_fixture->createSourceOver(serial, timeoutMs));
    Vr7Simulator& simulator = *m_fixture->simulator;
    simulator.state().answerOverrides.insert("PVR7CALSTOP", QByteArray());
    VR7DataSource* source = m_fixture->source.data();
    QObject::connect(&simulator, &Vr7Simulator::sentenceReceived, &simulator,
                     [&simulator, source, lostLink](const QByteArray& body) {
                         if (!body.startsWith("PVR7CALSTOP"))
                             return;
                         if (lostLink)
                             QMetaObject::invokeMethod(&simulator, [&simulator] { simulator.closeConnection(); },
                                                       Qt::QueuedConnection);
                         else
                             QMetaObject::invokeMethod(source, "disconnectDataSource", Qt::QueuedConnection);
                     });
    LogCapture capture;
    QElapsedTimer clock;
    clock.start();
    source->connectDataSource();
    QTRY_VERIFY_WITH_TIMEOUT(simulator.receivedSentences().contains("PVR7CALSTOP"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(source->getConnectionState(), DISCONNECTED, 10000);
    QVERIFY2(clock.elapsed() < timeoutMs, qPrintable(QString::number(clock.elapsed())));
    QCoreApplication::sendPostedEvents();
    const QString told = QStringLiteral("La liaison avec le VR7 %1 a pris fin avant sa réponse à l'arrêt de "
                                        "l'étalonnage laissé en cours après un arrêt sans réponse")
                             .arg(device);
    QCOMPARE(capture.count(LogLevels::WarnToast, told), 1);
    QCOMPARE(m_fixture->owedStops->owedDevices(), QStringList{device});
    VR7OwedCalibrationStops restarted(m_fixture->settingsFile());
    restarted.reload();
    QCOMPARE(restarted.owedDevices(), QStringList{device});
}

void TestVR7CalibrationStops::runCutByALostLinkIsStoppedAtTheNextConnection_data()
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
void TestVR7CalibrationStops::runCutByALostLinkIsStoppedAtTheNextConnection()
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
    QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("L'étalonnage que la perte de la liaison avait "
                                                                "interrompu est arrêté sur le VR7 VR7SIM000042")),
             1);
    // Once heard, the stop is owed no more.
    m_fixture->source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
    asked = reconnect();
    QVERIFY2(!asked.contains("PVR7CALSTOP"), asked.join(' ').constData());
}

void TestVR7CalibrationStops::cancelBetweenStepsSendsNothingMore_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("run goes on") << false;
    QTest::newRow("cancelled as the acquisition stops") << true;
}

// A noise run first stops the acquisition; the operator cancels just as the stop is announced,
// while the run's thread is between that step and the next. The next step's device command
// must not go out.
void TestVR7CalibrationStops::cancelBetweenStepsSendsNothingMore()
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

// A refused stop, then on the same connection another run whose stop the device takes: its
// OK settles what the device owed, for this program and the next.
void TestVR7CalibrationStops::laterTakenStopSettlesWhatTheDeviceOwed()
{
    QVERIFY(m_fixture->connectSource());
    Vr7Simulator& device = *m_fixture->simulator;
    startSine(60);
    device.state().answerBodyOverrides.insert("PVR7CALSTOP", "PVR7ERROR,PARAM");
    m_fixture->source->stopAcquisition();
    QVERIFY(waitForCalibrationEvent(1).value(QStringLiteral("LeftRunning")).toBool());
    QCOMPARE(m_fixture->owedStops->owedDevices(), QStringList{QStringLiteral("VR7SIM000042")});
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getAcquisitionState(), ACQUISITION_OFF, 5000);

    device.state().answerBodyOverrides.clear();
    startSine(60);
    m_fixture->source->stopAcquisition();
    const QVariantMap ended = waitForCalibrationEvent(3);
    QCOMPARE(ended.value(QStringLiteral("State")).toInt(), int(CALIBRATION_OFF));
    QVERIFY(!ended.value(QStringLiteral("LeftRunning")).toBool());
    QVERIFY(!device.isCalibrating());
    // The banner goes.
    QVariantList told;
    for (const auto& event : qAsConst(m_fixture->events)) {
        if (event.first == CalibrationStopsOwed)
            told << event.second.value(CalibrationStopsOwedArgs::DEVICES_KEY);
    }
    QVERIFY(!told.isEmpty());
    QCOMPARE(told.last().toStringList(), QStringList());
    QVERIFY(m_fixture->source->getProperty(IDataSource::CalibrationStopsOwedProperty).toStringList().isEmpty());

    // Nor does the next program owe it.
    m_fixture->source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
    m_fixture->restartProgram();
    m_fixture->renewSource();
    const int before = device.receivedSentences().size();
    QVERIFY(m_fixture->connectSource());
    const QList<QByteArray> sent = m_fixture->sentencesBeforeMarker(before);
    QVERIFY2(!sent.contains("PVR7CALSTOP"), sent.join(' ').constData());
}

void TestVR7CalibrationStops::typedStopSettlesWhatTheDeviceOwed_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<QByteArray>("typed");
    // The device's answer to a stop; empty: its own OK.
    QTest::addColumn<QByteArray>("stopAnswer");
    QTest::addColumn<bool>("settled");
    for (const bool serial : {false, true}) {
        const char* link = serial ? "pty" : "tcp";
        QTest::addRow("%s: the stop, taken", link) << serial << Vr7Simulator::controlSentence("PVR7CALSTOP")
                                                   << QByteArray() << true;
        QTest::addRow("%s: the stop ended by a line feed, taken", link)
            << serial << QByteArray("$PVR7CALSTOP*35\n") << QByteArray() << true;
        QTest::addRow("%s: the stop, refused", link) << serial << Vr7Simulator::controlSentence("PVR7CALSTOP")
                                                     << QByteArray("PVR7ERROR,PARAM") << false;
        // The device takes no sentence without its checksum: no answer comes.
        QTest::addRow("%s: the stop without checksum, unanswered", link)
            << serial << QByteArray("$PVR7CALSTOP\r\n") << QByteArray() << false;
        QTest::addRow("%s: another sentence", link) << serial << Vr7Simulator::controlSentence("PVR7QID")
                                                    << QByteArray() << false;
    }
}

// The operator types the stop in the console while the device owes one: its OK settles it
// as the program's own stop would, in memory, in the banner and in the file; a refusal, no
// answer or another sentence leaves it owed.
void TestVR7CalibrationStops::typedStopSettlesWhatTheDeviceOwed()
{
    QFETCH(bool, serial);
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, stopAnswer);
    QFETCH(bool, settled);
    const QString owedDevice = QStringLiteral("VR7SIM000042");
    m_fixture.reset(new VR7SourceFixture);
    {
        QSettings earlier(m_fixture->settingsFile(), QSettings::IniFormat);
        earlier.setValue(VR7OwedCalibrationStops::Group + QStringLiteral("/") + owedDevice,
                         QStringLiteral("2026-03-01T10:00:00Z stop-refused"));
    }
    m_fixture->restartProgram();
    QVERIFY(m_fixture->createSourceOver(serial, 2000));
    Vr7Simulator& device = *m_fixture->simulator;
    // The connection's own stop is refused: the device still owes it.
    device.state().answerBodyOverrides.insert("PVR7CALSTOP", "PVR7ERROR,PARAM");
    QVERIFY(m_fixture->connectSource());
    QCOMPARE(m_fixture->source->getProperty(IDataSource::CalibrationStopsOwedProperty).toStringList(),
             QStringList{owedDevice});

    device.state().answerBodyOverrides.clear();
    if (!stopAnswer.isEmpty())
        device.state().answerBodyOverrides.insert("PVR7CALSTOP", stopAnswer);
    const int toldBefore = m_fixture->events.size();
    m_fixture->source->sendManualCommand(typed);
    const QStringList owed = settled ? QStringList() : QStringList{owedDevice};
    // Read once the answer came or its time ran out.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getProperty(IDataSource::CalibrationStopsOwedProperty).toStringList(),
                              owed, 5000);
    QCOMPARE(m_fixture->owedStops->owedDevices(), owed);
    QStringList told = {owedDevice};
    for (const auto& event : m_fixture->events.mid(toldBefore)) {
        if (event.first == CalibrationStopsOwed)
            told = event.second.value(CalibrationStopsOwedArgs::DEVICES_KEY).toStringList();
    }
    QCOMPARE(told, owed);
    VR7OwedCalibrationStops restarted(m_fixture->settingsFile());
    restarted.reload();
    QCOMPARE(restarted.owedDevices(), owed);
    // The link goes on.
    QCOMPARE(m_fixture->source->getConnectionState(), CONNECTED);
}

void TestVR7CalibrationStops::runEndedByItselfSettlesARefusedStop_data()
{
    QTest::addColumn<qint64>("deviceClockAheadMs");
    QTest::addColumn<bool>("settled");
    QTest::newRow("its length elapsed on the device's clock") << qint64(3 * 3600 * 1000) << true;
    QTest::newRow("its length not yet elapsed") << qint64(0) << false;
}

// A device that runs nothing may refuse a stop: once the run's known length has elapsed on
// the device's clock (which it is asked), the run ended by itself and nothing is owed. Before
// that, a refusal leaves the stop owed.
void TestVR7CalibrationStops::runEndedByItselfSettlesARefusedStop()
{
    QFETCH(qint64, deviceClockAheadMs);
    QFETCH(bool, settled);
    QVERIFY(m_fixture->connectSource());
    Vr7Simulator& device = *m_fixture->simulator;
    // Minutes long on the device.
    startSine(300);
    device.state().answerBodyOverrides.insert("PVR7CALSTOP", "PVR7ERROR,PARAM");
    m_fixture->source->stopAcquisition();
    QVERIFY(waitForCalibrationEvent(1).value(QStringLiteral("LeftRunning")).toBool());
    m_fixture->source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);

    device.setClockOffset(deviceClockAheadMs);
    m_fixture->restartProgram();
    m_fixture->renewSource();
    LogCapture capture;
    const int before = device.receivedSentences().size();
    QVERIFY(m_fixture->connectSource());
    QList<QByteArray> asked = m_fixture->sentencesSince(before);
    asked.removeAll("BYE");
    QVERIFY2(asked.mid(0, 3) == (QList<QByteArray>{"PVR7QID", "PVR7CALSTOP", "PVR7QPPS"}), asked.join(' ').constData());
    VR7OwedCalibrationStops::Entry owed;
    QCOMPARE(!m_fixture->owedStops->entry(QStringLiteral("VR7SIM000042"), &owed), settled);
    QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("est terminé de lui-même sur le VR7 VR7SIM000042")),
             settled ? 1 : 0);
    QCOMPARE(capture.count(LogLevels::ErrorToast, QStringLiteral("a refusé l'arrêt de l'étalonnage")), settled ? 0 : 1);
}

// An entry an earlier version wrote, one text of its time and cause, is owed all the same.
void TestVR7CalibrationStops::entryOfAnEarlierVersionIsHonoured()
{
    {
        QSettings earlier(m_fixture->settingsFile(), QSettings::IniFormat);
        earlier.setValue(QStringLiteral("VR7OwedCalibrationStops/VR7SIM000042"),
                         QStringLiteral("2026-03-01T10:00:00Z stop-refused"));
        earlier.setValue(QStringLiteral("VR7OwedCalibrationStops/VR7SIM000077"), QStringLiteral("2026-03-01T10:00:00Z"));
    }
    m_fixture->restartProgram();
    m_fixture->renewSource();
    QCOMPARE(m_fixture->source->getProperty(IDataSource::CalibrationStopsOwedProperty).toStringList(),
             (QStringList{QStringLiteral("VR7SIM000042"), QStringLiteral("VR7SIM000077")}));
    VR7OwedCalibrationStops::Entry owed;
    QVERIFY(m_fixture->owedStops->entry(QStringLiteral("VR7SIM000077"), &owed));
    QCOMPARE(owed.cause, VR7OwedCalibrationStops::Cause::LinkLost);
    QCOMPARE(owed.owedSince, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    LogCapture capture;
    reconnectAndExpectTheOwedStop(*m_fixture->simulator);
    QCOMPARE(capture.count(LogLevels::InfoToast, QStringLiteral("L'étalonnage laissé en cours après un arrêt refusé "
                                                                "est arrêté sur le VR7 VR7SIM000042")),
             1);
    // Settled in the file too; the other device's entry stays.
    QSettings stored(m_fixture->settingsFile(), QSettings::IniFormat);
    stored.beginGroup(VR7OwedCalibrationStops::Group);
    QCOMPARE(stored.childKeys(), QStringList{QStringLiteral("VR7SIM000077")});
    QVERIFY(stored.childGroups().isEmpty());
}

// The plug-in's settings file cannot be written: the operator is told once, and the stops are
// owed in memory for the rest of the program's run.
void TestVR7CalibrationStops::unwritableSettingsFileIsToldOnceAndTheStopKept()
{
    // A folder stands where the file would be written.
    const QString unwritable = m_fixture->home.filePath(QStringLiteral("taken"));
    QVERIFY(QDir().mkpath(unwritable));
    m_fixture->owedStops.reset(new VR7OwedCalibrationStops(unwritable));
    m_fixture->renewSource();
    LogCapture capture;
    QVERIFY(m_fixture->connectSource());
    Vr7Simulator& device = *m_fixture->simulator;
    startSine(100);
    device.closeConnection();
    QVERIFY(waitForCalibrationEvent(1).value(QStringLiteral("LeftRunning")).toBool());
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->source->getConnectionState(), DISCONNECTED, 5000);
    QCOMPARE(m_fixture->owedStops->owedDevices(), QStringList{QStringLiteral("VR7SIM000042")});
    reconnectAndExpectTheOwedStop(device);
    QCOMPARE(capture.count(LogLevels::ErrorToast, QStringLiteral("Le fichier de réglages %1 ne peut pas être écrit")
                                                      .arg(unwritable)),
             1);
    QVERIFY(m_fixture->owedStops->owedDevices().isEmpty());
}

// Two programs with the same home, each running on a device of its own: what one writes, in
// any order, keeps the other's entry, which it never read.
void TestVR7CalibrationStops::twoProgramsKeepEachOthersEntries()
{
    const QString file = m_fixture->settingsFile();
    VR7OwedCalibrationStops first(file);
    VR7OwedCalibrationStops second(file);
    first.reload();
    second.reload();
    first.oweFromStart(QStringLiteral("VR7SIM000001"), -1, 60000);
    second.oweFromStart(QStringLiteral("VR7SIM000002"), -1, 60000);
    first.leave(QStringLiteral("VR7SIM000001"), VR7OwedCalibrationStops::Cause::StopRefused);
    second.leave(QStringLiteral("VR7SIM000002"), VR7OwedCalibrationStops::Cause::LinkLost);
    VR7OwedCalibrationStops restarted(file);
    restarted.reload();
    QCOMPARE(restarted.owedDevices(), (QStringList{QStringLiteral("VR7SIM000001"), QStringLiteral("VR7SIM000002")}));

    // The second settles its device: the first's entry stays, and the other way round.
    second.settle(QStringLiteral("VR7SIM000002"));
    restarted.reload();
    QCOMPARE(restarted.owedDevices(), QStringList{QStringLiteral("VR7SIM000001")});
    VR7OwedCalibrationStops::Entry entry;
    QVERIFY(restarted.entry(QStringLiteral("VR7SIM000001"), &entry));
    QCOMPARE(entry.cause, VR7OwedCalibrationStops::Cause::StopRefused);
    second.oweFromStart(QStringLiteral("VR7SIM000002"), -1, 60000);
    first.settle(QStringLiteral("VR7SIM000001"));
    restarted.reload();
    QCOMPARE(restarted.owedDevices(), QStringList{QStringLiteral("VR7SIM000002")});
}

HALVOREN_TEST_MAIN(TestVR7CalibrationStops)

#include "tst_vr7calibrationstops.moc"
