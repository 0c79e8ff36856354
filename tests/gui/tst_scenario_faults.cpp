#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationWidget.h"

#include "LogCapture.h"
#include "RecordingFixtures.h"
#include "Recording/RecordingController.h"
#include "calibration/CalibrationManager.h"
#include "visualization/VisualizationController.h"

#include <QAction>
#include <QMenu>
#include <QAbstractButton>

#include <algorithm>
#include <cmath>

using namespace Halvoren::Core::Log;

// Faults met in the field: the simulated VR7 killed while recording and restarted, noise
// and damaged records on the link, the source replaced while a calibration waits, another
// device chosen among the recent sources, the device's clock set back during a live
// acquisition.
class TestScenarioFaults : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void linkLostThenRecoveredAndNoiseOnTheLink();
    void sourceReplacedWhileACalibrationWaits();
    void anotherDeviceChosenFromTheRecentMenu_data();
    void anotherDeviceChosenFromTheRecentMenu();
    void clockSetBackIsToldOnce_data();
    void clockSetBackIsToldOnce();
};

// The newest sample's index; -1 while none has arrived (an import or a stream is
// still on its way when the waits below first look).
static qint64 lastKeyOf(const ScenarioFixture::Samples& samples)
{
    return samples.values.isEmpty() ? -1 : samples.values.lastKey();
}

// The index samplesOf() gives the newest sample a miniSEED file holds; -1 while it holds none.
static qint64 lastKeyInFile(const QString& path)
{
    qint64 last = -1;
    for (const RecordingFixtures::Record& record : RecordingFixtures::readMSeed(path)) {
        if (!record.samples.isEmpty() && record.sampleRate > 0.0)
            last = std::max(last, std::llround(double(record.startMicroseconds) * record.sampleRate / 1e6)
                                      + record.samples.size() - 1);
    }
    return last;
}

void TestScenarioFaults::linkLostThenRecoveredAndNoiseOnTheLink()
{
    QVERIFY(m_simulator->listenTcp());
    const quint16 port = m_simulator->tcpPort();
    addRecentSource(tcpSettings());
    connectFromRecentMenu();
    selectForAcquisition({QStringLiteral("BDF")});
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    const NodeIdentifier pressure = deviceNode(QStringLiteral("BDF"));
    waitForRecords(QStringLiteral("BDF"), 5);

    // Recording to a miniSEED file when the simulator dies.
    const QString records = folder(QStringLiteral("records"));
    configureRecording(MSEED_SINGLE_FILE, records);
    commands()->activateRecordingAction()->trigger();
    QVERIFY(m_program->application()->getRecordingController()->isRecording());
    waitForRecords(QStringLiteral("BDF"), 20);
    const Samples sent = sentSamples(QStringLiteral("BDF"));
    QVERIFY(commands()->activateRecordingAction()->isChecked());
    LogCapture lossLog;
    m_simulator.reset();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), DISCONNECTED, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_program->application()->getRecordingController()->isRecording(), 20000);
    QVERIFY(m_program->window()->isVisible());
    // The operator is told the recording stopped, and why; its switch is off.
    QCOMPARE(lossLog.count(LogLevels::WarnToast), 1);
    QCOMPARE(lossLog.count(LogLevels::WarnToast,
                           QStringLiteral("Enregistrement arrêté : liaison avec la source de données perdue")),
             1);
    QVERIFY(!commands()->activateRecordingAction()->isChecked());

    // The window keeps every sample it held, each the one sent.
    const Samples held = samplesOf(dataManager()->getData(pressure));
    QVERIFY(!held.values.isEmpty());
    QCOMPARE(held.chains, 1);
    for (auto it = held.values.cbegin(); it != held.values.cend(); ++it)
        QCOMPARE(it.value(), sent.values.value(it.key(), std::nan("")));

    // The recording holds everything received up to the loss.
    const QStringList files = filesUnder(records);
    QCOMPARE(files.size(), 1);
    // The writer goes on, off the window's thread, with what it held when the switch went off:
    // the file is imported once it holds the last sample the window held.
    QTRY_COMPARE_WITH_TIMEOUT(lastKeyInFile(files.first()), held.values.lastKey(), 20000);
    const QMap<QString, NodeIdentifier> imported = importFile(files.first());
    QCOMPARE(QStringList(imported.keys()), QStringList{QStringLiteral("BDF")});
    const NodeIdentifier recorded = imported.value(QStringLiteral("BDF"));
    QTRY_COMPARE_WITH_TIMEOUT(lastKeyOf(samplesOf(dataManager()->getData(recorded))), held.values.lastKey(), 10000);
    const Samples fromFile = samplesOf(dataManager()->getData(recorded));
    QCOMPARE(fromFile.chains, 1);
    for (auto it = fromFile.values.cbegin(); it != fromFile.values.cend(); ++it)
        QCOMPARE(it.value(), held.values.value(it.key(), std::nan("")));
    QVERIFY(fromFile.values.size() >= 10 * Vr7SimulatorState().samplesPerRecord);

    // The simulator back on the same port: the recent source reconnects.
    resetSimulator();
    QVERIFY(m_simulator->listenTcp(port));
    connectFromRecentMenu();

    // Garbage and damaged records on the link: dropped with a logged error, and the
    // acquisition goes on with every other record.
    selectForAcquisition({QStringLiteral("BDF")});
    m_simulator->clearHistory();
    m_simulator->state().damagedRecords = {5, 6, 12};
    LogCapture log;
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    waitForRecords(QStringLiteral("BDF"), 8);
    m_simulator->sendRaw(QByteArray("\x13\x37garbage on the line\r\n$PVR7STAT,1,2,3*00\r\n"));
    m_simulator->sendRaw(QByteArray("SL0000FF") + QByteArray(100, '\xA5'));
    waitForRecords(QStringLiteral("BDF"), 10);
    const NodeIdentifier again = deviceNode(QStringLiteral("BDF"));
    QTRY_VERIFY_WITH_TIMEOUT(lastKeyOf(samplesOf(dataManager()->getData(again)))
                                 >= lastKeyOf(sentSamples(QStringLiteral("BDF"))) - 500,
                             10000);
    QCOMPARE(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON);
    QVERIFY2(controller()->getDataSourceConnectedState() == CONNECTED, qPrintable(QString::number(int(controller()->getDataSourceConnectedState()))));
    // Each damaged record is told once: by its check byte, or, the one time in 256 that the
    // damage leaves the check byte matching, by its samples.
    QVERIFY(log.count(LogLevels::Warn, QStringLiteral("Somme de contrôle de la trame SEEDLink non valide"))
                + log.count(LogLevels::Warn, QStringLiteral("Contrôle d'intégrité Steim de la trame SEEDLink non valide"))
            >= 3);
    const Samples afterNoise = samplesOf(dataManager()->getData(again));
    const QString fault = compareWithSent(QStringLiteral("BDF"), afterNoise);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The damaged records left their holes, nothing else is missing. The environment's records
    // share the stream's count, so which of the three fall on BDF depends on when each channel's
    // first record came: a run of damaged records in BDF's own sequence is one hole.
    int damaged = 0;
    int damagedPressure = 0;
    int holes = 0;
    bool inHole = false;
    for (const Vr7SimulatorRecord& record : m_simulator->sentRecords()) {
        damaged += record.damaged ? 1 : 0;
        if (record.channel != "BDF")
            continue;
        if (record.damaged) {
            ++damagedPressure;
            holes += inHole ? 0 : 1;
        }
        inHole = record.damaged;
    }
    QCOMPARE(damaged, 3);
    QVERIFY(damagedPressure > 0);
    QCOMPARE(afterNoise.chains, holes + 1);
    commands()->stopAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
}

void TestScenarioFaults::sourceReplacedWhileACalibrationWaits()
{
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);

    // A sine long enough to be waited for, then the operator picks the source again from the
    // recent list: the waiting procedure goes with its source.
    auto* validation = m_program->window()->findChild<ValidationWidget*>();
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 100}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    CalibrationManager* calibrations = m_program->application()->getCalibrationManager();
    m_simulator->clearHistory();
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(calibrations->isCalibrationRunning(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(received("PVR7CALSIN"), 20000);

    chooseRecentSource(recentMenu()->actions().first());
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations->isCalibrationRunning(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 10000);
    QVERIFY(m_program->window()->isVisible());
    // The new source calibrates again.
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 2000}, {SinusCalibrationParameter::REPEAT_KEY, 1}});
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(calibrations->isCalibrationRunning(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations->isCalibrationRunning(), 30000);
}

void TestScenarioFaults::anotherDeviceChosenFromTheRecentMenu_data()
{
    QTest::addColumn<bool>("acquiring");
    QTest::addColumn<bool>("autoConnect");

    QTest::newRow("A connected") << false << true;
    QTest::newRow("A acquiring") << true << true;
    // B's entry stored without its auto-connect flag only recreates the source.
    QTest::newRow("B connected by the operator") << true << false;
}

void TestScenarioFaults::anotherDeviceChosenFromTheRecentMenu()
{
    QFETCH(bool, acquiring);
    QFETCH(bool, autoConnect);

    // Device A connected, its pressure in view.
    m_simulator->state().station = "SX";
    m_simulator->state().location = "LX";
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    const QStringList pathOfA = channelPath(QStringLiteral("BDF"));
    QVERIFY(deviceItem(pathOfA));
    if (acquiring) {
        QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
        commands()->startAcquisitionAction()->trigger();
        waitForRecords(QStringLiteral("BDF"), 5);
    }

    // Device B, other codes, chosen among the recent sources while A is connected.
    QScopedPointer<Vr7Simulator> deviceA(m_simulator.take());
    m_simulator.reset(new Vr7Simulator);
    m_simulator->state() = deviceA->state();
    m_simulator->state().station = "ABCDE";
    m_simulator->state().location = "L9";
    QVERIFY(m_simulator->listenTcp());
    Configuration settingsOfB = tcpSettings();
    settingsOfB.insert(QStringLiteral("AutoConnect"), autoConnect);
    addRecentSource(settingsOfB);
    QTRY_VERIFY_WITH_TIMEOUT(recentMenu()->actions().size() == 2, 5000);
    chooseRecentSource(recentMenu()->actions().first());
    if (!autoConnect) {
        QCOMPARE(controller()->getDataSourceConnectedState(), DISCONNECTED);
        QVERIFY(!deviceItem(pathOfA.mid(0, 3)));
        QTRY_VERIFY_WITH_TIMEOUT(commands()->connectAction()->isEnabled(), 5000);
        commands()->connectAction()->trigger();
    }

    // B's channel tree, and nothing of A's in the tree or the views.
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 20000);
    QVERIFY(commands()->connectAction()->isChecked());
    for (const Channel& channel : Channels)
        QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(channel.code)), 20000);
    QVERIFY(!deviceItem(pathOfA.mid(0, 3)));
    const QList<NodeIdentifier> shown =
        m_program->application()->getVisualizationController()->getVisualizedNodeIds();
    for (NodeIdentifier node : shown)
        QVERIFY2(!dataManager()->getCompleteName(node).contains(pathOfA.at(2)),
                 qPrintable(dataManager()->getCompleteName(node)));
}

void TestScenarioFaults::clockSetBackIsToldOnce_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("tcp") << QStringLiteral("tcp");
    QTest::newRow("serial") << QStringLiteral("serial");
}

// The device's clock steps 300 s back while the pressure streams live and is plotted: the
// driver tells the step, and the live view, which follows the samples back, tells nothing more
// of it.
void TestScenarioFaults::clockSetBackIsToldOnce()
{
    QFETCH(QString, link);
    connectOver(link);
    selectForAcquisition({QStringLiteral("BDF")});
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    waitForRecords(QStringLiteral("BDF"), 3);
    const PDataContainer pressure = dataManager()->getData(deviceNode(QStringLiteral("BDF")));
    QVERIFY(pressure);
    QTRY_VERIFY_WITH_TIMEOUT(pressure->latestBlockEnd() > 0.0, 20000);

    LogCapture log;
    const double endBeforeMs = pressure->latestBlockEnd();
    m_simulator->setClockOffset(m_simulator->state().clockOffsetMs - 300 * 1000);
    // The records of the new clock reached the plots, and more came after them.
    QTRY_VERIFY_WITH_TIMEOUT(pressure->latestBlockEnd() < endBeforeMs - 200 * 1000.0, 20000);
    const double endAfterStepMs = pressure->latestBlockEnd();
    QTRY_VERIFY_WITH_TIMEOUT(pressure->latestBlockEnd() > endAfterStepMs, 20000);
    commands()->stopAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
    // The news still queued are in.
    QCoreApplication::processEvents();

    QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral(" s en arrière (voie BDF)")), 1);
    QCOMPARE(log.count(-1, QStringLiteral("l'horloge de la source a reculé")), 0);
}

HALVOREN_GUI_TEST_MAIN(TestScenarioFaults)
#include "tst_scenario_faults.moc"
