#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"
#include "actions/StartAcquisitionAction.h"
#include "application/HalvorenApplication.h"
#include "calibration/CalibrationManager.h"
#include "mainwindow/MainWindow.h"
#include "Recording/RecordingController.h"
#include "SimulatedVr7Memory.h"
#include "validation/ValidationWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QToolBar>

using namespace Halvoren::Core::Log;

// Every end of an operation ends it on the device too: a calibration run stopped by the
// operator's ■, his disconnection, a change of source or the program's end leaves the device
// without excitation and out of its stream, over TCP and over the serial link, and none of
// these ends is told as a failure.
class TestScenarioOperationEnds : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void calibrationEndLeavesTheDeviceIdle_data();
    void calibrationEndLeavesTheDeviceIdle();
    void unconfirmedStopIsToldOwed_data();
    void unconfirmedStopIsToldOwed();
    void startWithoutAChannelIsRefused();
    void noiseRunTellsTheRecordingItEnds();
    void cancelledRunEndsTheRecordingAsTheOperatorsStop();
    void lostLinkIsToldOnce_data();
    void lostLinkIsToldOnce();
    void lostLinkWhileTheAcquisitionStartsIsToldOnce_data();
    void lostLinkWhileTheAcquisitionStartsIsToldOnce();
    void operatorsEndOfAnAcquisitionIsNoLoss_data();
    void operatorsEndOfAnAcquisitionIsNoLoss();

private:
    CalibrationManager* calibrations() const { return m_program->application()->getCalibrationManager(); }
    ValidationWidget* validationDock() const { return m_program->window()->findChild<ValidationWidget*>(); }
    // Every line at error level or above.
    // Every line the dock shows (warnings and above).
    static QStringList dockedLines(const LogCapture& log);
    // The head of the line that tells the link's loss, over "tcp" or "serial".
    QString lostLinkCause(const QString& link) const;
    // Connected over TCP, BDF acquired live and recorded; null on a failure.
    RecordingController* recordALiveAcquisition();
    // The sentences the device took since the `from`th, by their start.
    QList<QByteArray> sentencesSince(int from) const;
};

QStringList TestScenarioOperationEnds::dockedLines(const LogCapture& log)
{
    QStringList lines;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.level >= LogLevels::Warn)
            lines << entry.message;
    }
    return lines;
}

QString TestScenarioOperationEnds::lostLinkCause(const QString& link) const
{
    return link == QLatin1String("tcp")
               ? QStringLiteral("Liaison avec le VR7 perdue : connexion fermée par 127.0.0.1:%1").arg(m_simulator->tcpPort())
               : QStringLiteral("Liaison avec le VR7 perdue : port série %1 ").arg(m_simulator->ptyPath());
}

RecordingController* TestScenarioOperationEnds::recordALiveAcquisition()
{
    connectOverTcp();
    selectForAcquisition({QStringLiteral("BDF")});
    commands()->startAcquisitionAction()->trigger();
    if (!QTest::qWaitFor([this] { return controller()->getDataSourceAcquisitionState() == ACQUISITION_ON; }, 20000))
        return nullptr;
    RecordingController* recorder = m_program->application()->getRecordingController();
    configureRecording(MSEED_SINGLE_FILE, folder(QStringLiteral("records")));
    commands()->activateRecordingAction()->trigger();
    waitForRecords(QStringLiteral("BDF"), 3);
    return QTest::currentTestFailed() ? nullptr : recorder;
}

QList<QByteArray> TestScenarioOperationEnds::sentencesSince(int from) const
{
    return m_simulator->receivedSentences().mid(from);
}

void TestScenarioOperationEnds::calibrationEndLeavesTheDeviceIdle_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("end");
    for (const char* link : {"tcp", "serial"}) {
        for (const char* end : {"stop", "disconnection", "switch", "quit"})
            QTest::addRow("%s, %s", link, end) << QString::fromLatin1(link) << QString::fromLatin1(end);
    }
}

void TestScenarioOperationEnds::calibrationEndLeavesTheDeviceIdle()
{
    QFETCH(QString, link);
    QFETCH(QString, end);
    connectOver(link);
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    ValidationWidget* validation = validationDock();
    // A sine long enough for the operator to end it.
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 60}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->isCalibrating() && m_simulator->isStreaming(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(calibrations()->isCalibrationRunning(), 20000);
    const int sentBefore = m_simulator->receivedSentences().size();

    LogCapture log;
    endByTheOperator(end);
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning()
                                 && calibrations()->findChildren<QThread*>().isEmpty(),
                             20000);
    if (end == QLatin1String("stop"))
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);

    // The excitation stopped, then the stream: both reached the device before its link closed.
    QTRY_VERIFY_WITH_TIMEOUT(!m_simulator->isCalibrating() && !m_simulator->isStreaming(), 10000);
    // Up to the next connection's handshake, which starts with a BYE of its own.
    QList<QByteArray> sent;
    const QList<QByteArray> since = sentencesSince(sentBefore);
    for (int index = 0; index < since.size(); ++index) {
        if (index + 1 < since.size() && since.at(index) == "BYE"
            && (since.at(index + 1) == "PVR7QID" || since.at(index + 1) == "PVR7QCONF"))
            break;
        if (since.at(index).startsWith("PVR7CALSTOP") || since.at(index) == "BYE")
            sent << since.at(index);
    }
    QCOMPARE(sent, (QList<QByteArray>{"PVR7CALSTOP", "BYE"}));
    QVERIFY(!m_simulator->isInSeedLink());
    // The device's OK was read before its link closed, whichever end carried the stop: the run
    // is cancelled, nothing is owed to the device and no banner says it may still excite.
    QVERIFY(log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage annulée")));
    QVERIFY(!log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage arrêtée dans le programme")));
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"),
                       QStringLiteral("HALVOREN"));
    settings.beginGroup(QStringLiteral("VR7OwedCalibrationStops"));
    QCOMPARE(settings.childGroups(), QStringList());
    QVERIFY(!log.contains(LogLevels::ErrorToast, QStringLiteral("arrêt de l'étalonnage")));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(log.linesFrom(LogLevels::Error), QString());
}

void TestScenarioOperationEnds::unconfirmedStopIsToldOwed_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("end");
    // The device's answer to CALSTOP: "refused" or "silent".
    QTest::addColumn<QString>("answer");
    // When the device answers the start: "" before the end, "during the start" once the end
    // is under way, "late" once the stop was written, after the command's time-out.
    QTest::addColumn<QString>("startAnswer");
    for (const char* link : {"tcp", "serial"}) {
        for (const char* end : {"stop", "dock", "disconnection", "switch", "quit"}) {
            for (const char* answer : {"refused", "silent"}) {
                for (const char* startAnswer : {"", "during the start", "late"})
                    QTest::addRow("%s, %s, %s%s%s", link, end, answer, *startAnswer ? ", " : "", startAnswer)
                        << QString::fromLatin1(link) << QString::fromLatin1(end) << QString::fromLatin1(answer)
                        << QString::fromLatin1(startAnswer);
            }
        }
    }
}

// Whatever ends the run, a stop the device refused or left unanswered did not stop it: the
// dock's line says the run ended in the program only and that its stop is owed to the device,
// which the plug-in keeps for the next connection; nothing says the run was cancelled.
void TestScenarioOperationEnds::unconfirmedStopIsToldOwed()
{
    QFETCH(QString, link);
    QFETCH(QString, end);
    QFETCH(QString, answer);
    QFETCH(QString, startAnswer);
    const bool duringTheStart = !startAnswer.isEmpty();
    const bool late = startAnswer == QLatin1String("late");
    connectOver(link);
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    if (answer == QLatin1String("refused"))
        m_simulator->state().answerBodyOverrides.insert("PVR7CALSTOP", "PVR7ERROR,CAL");
    else
        m_simulator->state().answerOverrides.insert("PVR7CALSTOP", QByteArray());
    // The device stands still as the start reaches it, and takes it (then what came after it,
    // in turn) once the operator's end is under way, or once the stop reached it: the start's
    // OK then comes first after the stop, and the stop's own answer after it.
    if (duringTheStart) {
        connect(m_simulator.data(), &Vr7Simulator::sentenceReceived, this, [this, late](const QByteArray& body) {
            if (body.startsWith("PVR7CALSIN"))
                m_simulator->state().frozen = true;
            else if (late && body.startsWith("PVR7CALSTOP"))
                QTimer::singleShot(0, m_simulator.data(), [this] { m_simulator->thaw(); });
        });
    }
    ValidationWidget* validation = validationDock();
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 60}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QTest::mouseClick(execute, Qt::LeftButton);
    if (duringTheStart) {
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->state().frozen, 20000);
        if (!late) {
            m_simulator->disconnect(this);
            QTimer::singleShot(1000, m_simulator.data(), [this] { m_simulator->thaw(); });
        }
    } else {
        // The device's answer to the start read: the run as the program knows it is under way.
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceCalibrationState(), CALIBRATION_ON, 20000);
        QVERIFY(m_simulator->isCalibrating());
    }

    LogCapture log;
    // The lines told by the time the stop reached the device.
    int toldBeforeTheStop = -1;
    QObject stopWatch;
    connect(m_simulator.data(), &Vr7Simulator::sentenceReceived, &stopWatch, [&log, &toldBeforeTheStop](const QByteArray& body) {
        if (body.startsWith("PVR7CALSTOP") && toldBeforeTheStop < 0)
            toldBeforeTheStop = log.entries().size();
    });
    if (end == QLatin1String("dock"))
        QTest::mouseClick(child<QAbstractButton>(validation, "cancelToolButton"), Qt::LeftButton);
    else
        endByTheOperator(end);
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning()
                                 && calibrations()->findChildren<QThread*>().isEmpty(),
                             30000);
    m_simulator->disconnect(this);
    // The run's end is told once the device's answer to its stop, or its silence, is known.
    const QList<LogCapture::Entry> told = log.entries();
    QVERIFY(toldBeforeTheStop >= 0);
    for (int index = 0; index < toldBeforeTheStop; ++index)
        QVERIFY2(!told.at(index).message.startsWith(QStringLiteral("Opération d'étalonnage a")),
                 qPrintable(told.at(index).message));
    QVERIFY(received("PVR7CALSTOP"));
    QVERIFY(m_simulator->isCalibrating());
    QCoreApplication::sendPostedEvents();
    QVERIFY2(log.count(LogLevels::Info, QStringLiteral("Opération d'étalonnage arrêtée dans le programme, sans que "
                                                       "l'appareil confirme l'arrêt de son excitation : l'arrêt lui "
                                                       "sera envoyé de nouveau à la prochaine connexion"))
                 == 1,
             qPrintable(log.linesFrom(LogLevels::Info)));
    QVERIFY(!log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage annulée")));
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"),
                       QStringLiteral("HALVOREN"));
    settings.beginGroup(QStringLiteral("VR7OwedCalibrationStops"));
    QVERIFY(!settings.childGroups().isEmpty());
}

// After a reconnection no box of the tree is ticked: ▶ is refused, as the download is, and
// the device is asked for nothing.
void TestScenarioOperationEnds::startWithoutAChannelIsRefused()
{
    connectOverTcp();
    disconnectWithTheCommand();
    commands()->connectAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("BDF"))), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 5000);
    const int sentBefore = m_simulator->receivedSentences().size();

    LogCapture log;
    commands()->startAcquisitionAction()->trigger();
    QCOMPARE(log.count(LogLevels::WarnToast,
                       QStringLiteral("Impossible de démarrer l'acquisition : aucune voie choisie, cochez les voies à "
                                      "acquérir")),
             1);
    QCoreApplication::processEvents();
    QCOMPARE(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF);
    QVERIFY(commands()->startAcquisitionAction()->isEnabled());
    QVERIFY(!m_simulator->isStreaming());
    QVERIFY(!sentencesSince(sentBefore).contains("HELLO"));

    // A channel ticked, the same command starts.
    selectForAcquisition({QStringLiteral("BDF")});
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    waitForRecords(QStringLiteral("BDF"), 2);
}

// A noise run takes the device's stream for its window: the recording it ends is told so,
// once, where the operator looks.
void TestScenarioOperationEnds::noiseRunTellsTheRecordingItEnds()
{
    RecordingController* recorder = recordALiveAcquisition();
    QVERIFY(recorder && recorder->isRecording());

    LogCapture log;
    QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-900);
    start.setTime(QTime(start.time().hour(), start.time().minute(), start.time().second()));
    ValidationWidget* validation = validationDock();
    chooseCalibration(validation, QStringLiteral("Bruit capteur bouché"),
                      {{NoiseSensorCalibrationParameter::STARTDATE_KEY, start},
                       {NoiseSensorCalibrationParameter::DURATION_KEY, QTime(0, 0, 20)}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QTest::mouseClick(execute, Qt::LeftButton);
    const QString told = QStringLiteral("Enregistrement arrêté : l'étalonnage arrête l'acquisition pour acquérir sa "
                                        "propre fenêtre de temps");
    auto* banner = m_program->window()->findChild<QToolBar*>(QStringLiteral("toastWidget"));
    QVERIFY(banner);
    auto* bannerText = banner->findChild<QLabel*>(QStringLiteral("labelMessage"));
    QVERIFY(bannerText);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder->isRecording(), 20000);
    // In the banner, as the recording stops; the log of the dock has it too.
    QCOMPARE(bannerText->text(), told);
    QVERIFY(banner->isVisible());
    QCOMPARE(log.count(LogLevels::WarnToast, told), 1);
    QVERIFY(!commands()->activateRecordingAction()->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning(), 30000);
    QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("Enregistrement arrêté")), 1);
}

// Cancel in the validation dock is the operator's own end of the run and of its acquisition,
// as ■ is: the recording ends with it without a word said for the run.
void TestScenarioOperationEnds::cancelledRunEndsTheRecordingAsTheOperatorsStop()
{
    RecordingController* recorder = recordALiveAcquisition();
    QVERIFY(recorder && recorder->isRecording());

    LogCapture log;
    const int sentBefore = m_simulator->receivedSentences().size();
    ValidationWidget* validation = validationDock();
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 20}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(sentencesSince(sentBefore).join('\n').contains("PVR7CALSIN"), 20000);
    QVERIFY(recorder->isRecording());

    auto* cancel = child<QAbstractButton>(validation, "cancelToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(cancel->isEnabled(), 20000);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder->isRecording(), 20000);
    QVERIFY(log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage annulée")));
    QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("Enregistrement arrêté")), 0);
    QCOMPARE(log.linesFrom(LogLevels::Error), QString());
}

void TestScenarioOperationEnds::lostLinkIsToldOnce_data()
{
    QTest::addColumn<QString>("link");
    // "acquisition", "recording" (a recorded acquisition), "window" (a time window of the
    // device's memory) or "sine" (a calibration run).
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("told");
    const QString acquisition =
        QStringLiteral("La liaison avec la source de données a été perdue pendant l'acquisition : elle est arrêtée.");
    const QString recording = QStringLiteral("Enregistrement arrêté : liaison avec la source de données perdue");
    const QString sine = QStringLiteral("La liaison avec la source de données a été perdue pendant l'étalonnage Sinus : "
                                        "il est interrompu, mais l'appareil exécute peut-être encore son excitation ; "
                                        "l'arrêt lui sera envoyé dès la prochaine connexion.");
    for (const char* link : {"tcp", "serial"}) {
        const QString name = QString::fromLatin1(link);
        QTest::addRow("%s, acquisition", link) << name << QStringLiteral("acquisition") << acquisition;
        QTest::addRow("%s, recording", link) << name << QStringLiteral("recording") << recording;
        QTest::addRow("%s, window", link) << name << QStringLiteral("window") << acquisition;
        QTest::addRow("%s, sine", link) << name << QStringLiteral("sine") << sine;
    }
}

// The device's end of the link during an acquisition, recorded or not, a time window or a
// calibration run: the operator is told once, in the program's words, in the banner; the log
// of the dock adds one line, the cause, in words too.
void TestScenarioOperationEnds::lostLinkIsToldOnce()
{
    QFETCH(QString, link);
    QFETCH(QString, operation);
    QFETCH(QString, told);
    if (operation == QLatin1String("window")) {
        // Ten minutes of memory, sent a record a tick.
        SimulatedVr7Memory::fill(m_simulator->state(), SimulatedVr7Memory::utcMs(0, 0),
                                 SimulatedVr7Memory::utcMs(10, 0), SimulatedVr7Memory::PressureEnvironmentAndLog);
        m_simulator->state().windowRecordsPerTick = 1;
        m_simulator->state().streamTickMs = 20;
    }
    connectOver(link);
    RecordingController* recorder = m_program->application()->getRecordingController();
    if (operation == QLatin1String("sine")) {
        selectChannels({QStringLiteral("BDF")}, Qt::Checked);
        ValidationWidget* validation = validationDock();
        chooseCalibration(validation, QStringLiteral("Sinus"),
                          {{SinusCalibrationParameter::FREQUENCY_KEY, 1000},
                           {SinusCalibrationParameter::REPEAT_KEY, 100}});
        auto* execute = child<QAbstractButton>(validation, "executeToolButton");
        QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
        QTest::mouseClick(execute, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_simulator->isCalibrating() && calibrations()->isCalibrationRunning(), 20000);
    } else {
        selectForAcquisition({QStringLiteral("BDF")});
        auto* acquire = qobject_cast<StartAcquisitionAction*>(commands()->startAcquisitionAction());
        QVERIFY(acquire);
        if (operation == QLatin1String("window")) {
            acquire->setAcquisitionMode(DIFFERED_TIME_ACQ_MODE);
            acquire->setStartTime(QDateTime::fromMSecsSinceEpoch(SimulatedVr7Memory::utcMs(0, 0), Qt::UTC));
            acquire->setDurationTime(QTime(0, 10, 0));
        }
        acquire->trigger();
        acquire->setAcquisitionMode(REAL_TIME_ACQ_MODE);
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
        if (operation == QLatin1String("recording")) {
            configureRecording(MSEED_SINGLE_FILE, folder(QStringLiteral("records")));
            commands()->activateRecordingAction()->trigger();
            QVERIFY(recorder->isRecording());
        }
    }
    waitForRecords(QStringLiteral("BDF"), 3);

    LogCapture log;
    m_simulator->closeConnection();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder->isRecording() && !calibrations()->isCalibrationRunning(), 10000);
    auto* banner = m_program->window()->findChild<QToolBar*>(QStringLiteral("toastWidget"));
    QVERIFY(banner);
    auto* bannerText = banner->findChild<QLabel*>(QStringLiteral("labelMessage"));
    QVERIFY(bannerText);
    QTRY_COMPARE_WITH_TIMEOUT(bannerText->text(), told, 5000);
    QVERIFY(banner->isVisible());
    // The news still queued are in.
    QCoreApplication::processEvents();

    const QString cause = lostLinkCause(link);
    const QStringList docked = dockedLines(log);
    QVERIFY2(docked.size() == 2, qPrintable(docked.join(QLatin1Char('\n'))));
    QCOMPARE(docked.count(told), 1);
    QVERIFY2(docked.filter(cause).size() == 1, qPrintable(docked.join(QLatin1Char('\n'))));
}

void TestScenarioOperationEnds::lostLinkWhileTheAcquisitionStartsIsToldOnce_data()
{
    QTest::addColumn<QString>("link");
    // The sentence whose arrival the device answers by hanging up.
    QTest::addColumn<QByteArray>("phase");
    for (const char* link : {"tcp", "serial"}) {
        for (const char* phase : {"HELLO", "SELECT"})
            QTest::addRow("%s, %s", link, phase) << QString::fromLatin1(link) << QByteArray(phase);
    }
}

// The device hangs up while the acquisition opens its stream: nothing started, and the link's
// loss is told once, with its cause; the failed steps of the start add nothing.
void TestScenarioOperationEnds::lostLinkWhileTheAcquisitionStartsIsToldOnce()
{
    QFETCH(QString, link);
    QFETCH(QByteArray, phase);
    connectOver(link);
    selectForAcquisition({QStringLiteral("BDF")});
    bool hungUp = false;
    // The device takes the sentence without answering it, then hangs up (queued: out of its
    // reading): however late the hang-up comes on a loaded machine, the start is still under way.
    connect(m_simulator.data(), &Vr7Simulator::sentenceReceived, this, [this, phase](const QByteArray& body) {
        if (body.startsWith(phase))
            m_simulator->state().silent = true;
    });
    connect(
        m_simulator.data(), &Vr7Simulator::sentenceReceived, this,
        [this, &hungUp, phase](const QByteArray& body) {
            if (!hungUp && body.startsWith(phase)) {
                hungUp = true;
                m_simulator->closeConnection();
            }
        },
        Qt::QueuedConnection);

    LogCapture log;
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 10000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    m_simulator->disconnect(this);
    QVERIFY(hungUp);

    const QString cause = lostLinkCause(link);
    const QStringList docked = dockedLines(log);
    QVERIFY2(docked.size() == 1, qPrintable(docked.join(QLatin1Char('\n'))));
    QVERIFY2(docked.first().startsWith(cause), qPrintable(docked.first()));
}

void TestScenarioOperationEnds::operatorsEndOfAnAcquisitionIsNoLoss_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("end");
    for (const char* link : {"tcp", "serial"}) {
        for (const char* end : {"disconnection", "switch"})
            QTest::addRow("%s, %s", link, end) << QString::fromLatin1(link) << QString::fromLatin1(end);
    }
}

// The operator's own end of the link under an acquisition is his, not a loss: nothing of a
// lost link is told.
void TestScenarioOperationEnds::operatorsEndOfAnAcquisitionIsNoLoss()
{
    QFETCH(QString, link);
    QFETCH(QString, end);
    connectOver(link);
    selectForAcquisition({QStringLiteral("BDF")});
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    waitForRecords(QStringLiteral("BDF"), 3);

    LogCapture log;
    endByTheOperator(end);
    QTRY_VERIFY_WITH_TIMEOUT(!m_simulator->isStreaming(), 10000);
    QCoreApplication::processEvents();
    QStringList docked;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.level >= LogLevels::Warn)
            docked << entry.message;
    }
    QVERIFY2(docked.isEmpty(), qPrintable(docked.join(QLatin1Char('\n'))));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioOperationEnds)
#include "tst_scenario_operationends.moc"
