#include "CalibrationScenarioFixture.h"
#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationWidget.h"

#include "calibration/CalibrationManager.h"
#include "validation/ValidationManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>

using namespace Halvoren::Core::Log;

// Noise runs: the window of the device's memory, recorded and told as the operator reads it.
class TestScenarioCalibrationNoise : public CalibrationScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void noiseRunWithoutStartDateSendsNothing_data();
    void noiseRunWithoutStartDateSendsNothing();
    void noiseRunRecordsItsWindow_data();
    void noiseRunRecordsItsWindow();
    // Apart from the rows above: each lasts as long as the device's clock is behind, and
    // one test function must end within QtTest's five minutes.
    void noiseRunOnAClockNothingToldRecordsItsWindow_data();
    void noiseRunOnAClockNothingToldRecordsItsWindow();
    void unansweredNoiseStartIsBannered();
    void linkLostAfterTheRunsOwnStopIsALoss();

private:
    // The noise run's window, from `fromNow` seconds on the computer's clock, whole seconds.
    static QDateTime windowStart(int fromNow);
};

QDateTime TestScenarioCalibrationNoise::windowStart(int fromNow)
{
    QDateTime start = QDateTime::currentDateTimeUtc().addSecs(fromNow);
    start.setTime(QTime(start.time().hour(), start.time().minute(), start.time().second()));
    return start;
}

void TestScenarioCalibrationNoise::noiseRunWithoutStartDateSendsNothing_data()
{
    QTest::addColumn<bool>("cellOpened");
    QTest::newRow("start cell never opened") << false;
    QTest::newRow("start cell opened and left by Escape") << true;
}

// The editor's start date is empty until the operator takes one: the dock's ▶ refuses it
// naming the cell, whether its editor was never opened or left by Escape, and nothing is sent.
void TestScenarioCalibrationNoise::noiseRunWithoutStartDateSendsNothing()
{
    QFETCH(bool, cellOpened);
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    ValidationWidget* validation = validationDock();
    QVERIFY(validation);
    for (QWidget* above = validation; above; above = above->parentWidget())
        above->show();
    chooseCalibration(validation, QStringLiteral("Bruit capteur bouché"),
                      {{NoiseSensorCalibrationParameter::STARTDATE_KEY, QDateTime()}});
    QTableWidget* table = nullptr;
    for (QTableWidget* candidate : validation->findChildren<QTableWidget*>())
        if (candidate->isVisible())
            table = candidate;
    QVERIFY(table);
    const QModelIndex start = table->model()->index(0, 1);
    if (cellOpened) {
        table->setCurrentIndex(start);
        table->edit(start);
        auto* box = qobject_cast<QAbstractSpinBox*>(table->indexWidget(start));
        QVERIFY(box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(!table->indexWidget(start));
    }
    QVERIFY(!start.data(Qt::EditRole).toDateTime().isValid());
    LogCapture log;
    m_simulator->clearHistory();
    const int warningsBefore = m_prompter->prompts(ScriptedPrompter::Kind::Warning).size();
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QTest::mouseClick(execute, Qt::LeftButton);
    const auto warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning);
    QCOMPARE(warnings.size(), warningsBefore + 1);
    QCOMPARE(warnings.last().text, QStringLiteral("Date de début : Saisir une date."));
    // The operator is sent back to the cell, its editor open.
    QTRY_VERIFY(table->indexWidget(start));
    QCOMPARE(table->currentIndex(), start);
    QCOMPARE(log.count(LogLevels::WarnToast), 0);
    QVERIFY2(!received("TIME") && !received("BYE") && !received("HELLO"),
             m_simulator->receivedSentences().join(' ').constData());
    QVERIFY(!calibrations()->isCalibrationRunning());
}

namespace {

void addNoiseWindowColumns()
{
    QTest::addColumn<int>("startFromNowSeconds");
    QTest::addColumn<int>("durationSeconds");
    QTest::addColumn<int>("deviceClockOffsetSeconds");
    // Whether the device has a time board that answers with its time.
    QTest::addColumn<bool>("timeBoard");
    // Whether a live stream told the device's clock before the run.
    QTest::addColumn<bool>("liveStreamFirst");
}

} // namespace

void TestScenarioCalibrationNoise::noiseRunRecordsItsWindow_data()
{
    addNoiseWindowColumns();
    QTest::newRow("window in the past") << -900 << 20 << 0 << true << false;
    QTest::newRow("window running into the present") << -4 << 8 << 0 << true << false;
    // The device serves the window by its own clock, which has not reached its end: the
    // run lasts until it has, longer than twice the window and the margin on ours.
    QTest::newRow("window in the past of the computer, the future of the device") << -12 << 10 << -150 << true << true;
}

void TestScenarioCalibrationNoise::noiseRunOnAClockNothingToldRecordsItsWindow_data()
{
    addNoiseWindowColumns();
    // Nothing tells the device's time before the run: its first records tell the least.
    QTest::newRow("no time board, the run first thing after connecting, device 151 s behind")
        << -12 << 10 << -151 << false << false;
}

void TestScenarioCalibrationNoise::noiseRunOnAClockNothingToldRecordsItsWindow()
{
    noiseRunRecordsItsWindow();
}

// A noise run is the window of the device's memory: its record spans the window and holds
// exactly its samples. Its completion is told as such, with nothing at ERROR.
void TestScenarioCalibrationNoise::noiseRunRecordsItsWindow()
{
    QFETCH(int, startFromNowSeconds);
    QFETCH(int, durationSeconds);
    QFETCH(int, deviceClockOffsetSeconds);
    QFETCH(bool, timeBoard);
    QFETCH(bool, liveStreamFirst);
    emptyTheSaveFolder();
    m_simulator->state().clockOffsetMs = deviceClockOffsetSeconds * 1000LL;
    m_simulator->state().fullTimeReference = timeBoard;
    if (deviceClockOffsetSeconds != 0) {
        // The device's clock as its live stream tells it: records as they are taken.
        m_simulator->state().speed = 1.0;
    }
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    if (liveStreamFirst) {
        QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
        commands()->startAcquisitionAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(sentUntil(*m_simulator, "BDF") > 0.0, 20000);
    }
    LogCapture log;

    const QDateTime start = windowStart(startFromNowSeconds);
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    runFromTheDock(QStringLiteral("Bruit capteur bouché"),
                   {{NoiseSensorCalibrationParameter::STARTDATE_KEY, start},
                    {NoiseSensorCalibrationParameter::DURATION_KEY, QTime(0, 0).addSecs(durationSeconds)}},
                   1);
    // Until the device's clock passed the window's end, and the records of it came.
    const qint64 windowDueIn = start.addSecs(durationSeconds - deviceClockOffsetSeconds).toMSecsSinceEpoch()
        - QDateTime::currentMSecsSinceEpoch();
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 60000 + int(std::max<qint64>(0, windowDueIn)));
    // The window as the run was given it: the editor's own reading of the date is the run's.
    const CalibrationConfiguration given = completed.first().at(1).value<CalibrationConfiguration>();
    const double windowStart = double(given.value(NoiseSensorCalibrationParameter::STARTDATE_KEY)
                                          .toDateTime()
                                          .toMSecsSinceEpoch());
    const double windowEnd = windowStart
        + given.value(NoiseSensorCalibrationParameter::DURATION_KEY).toTime().msecsSinceStartOfDay();
    const Span span = spanOf(completed);
    QCOMPARE(span.start, windowStart);
    // The window holds no sample at its end itself.
    QCOMPARE(span.end, windowEnd - 1.0);

    ValidationManager* validations = m_program->application()->getValidationManager();
    QTRY_VERIFY2_WITH_TIMEOUT(validations->saveRefusal().isEmpty(), qPrintable(validations->saveRefusal()), 20000);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validationDock(), "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span);
    // The run ended the window's acquisition itself: no early end, no failure.
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
    QCoreApplication::processEvents();
    for (const LogCapture::Entry& entry : log.entries())
        QVERIFY2(entry.level < LogLevels::Error, qPrintable(entry.message));
}

// The device takes the stop of the live stream, then answers nothing: the window's start
// is told as the other runs' unanswered starts are, in a banner.
void TestScenarioCalibrationNoise::unansweredNoiseStartIsBannered()
{
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    m_simulator->state().answerOverrides.insert("HELLO", QByteArray());
    LogCapture log;
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    runFromTheDock(QStringLiteral("Bruit capteur bouché"),
                   {{NoiseSensorCalibrationParameter::STARTDATE_KEY, windowStart(-60)},
                    {NoiseSensorCalibrationParameter::DURATION_KEY, QTime(0, 0, 10)}},
                   2);
    QVERIFY(completed.isEmpty());
    QCOMPARE(log.count(LogLevels::ErrorToast,
                       QStringLiteral("Le VR7 n'a pas répondu à la commande SeedLink HELLO qui ouvre le flux de "
                                          "données de l'étalonnage")),
             1);
    // The banner and the run's end, once: nothing had started, so nothing stopped early.
    QCoreApplication::processEvents();
    verifyToldByTheBannerAndOneLine(log, QStringLiteral("Le VR7 n'a pas répondu à la commande SeedLink HELLO qui "
                                                        "ouvre le flux de données de l'étalonnage"));
    QCOMPARE(log.count(-1, QStringLiteral("L'acquisition s'est arrêtée avant la fin de l'étalonnage")), 0);
}

// The run stops the live stream itself before it asks for its window: a link lost after
// that stop is a loss, told as one, not the operator's cancel.
void TestScenarioCalibrationNoise::linkLostAfterTheRunsOwnStopIsALoss()
{
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    QTRY_VERIFY_WITH_TIMEOUT(commands()->startAcquisitionAction()->isEnabled(), 20000);
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    LogCapture log;
    // A window running a minute into the present: the device serves it as it records.
    chooseCalibration(validationDock(), QStringLiteral("Bruit capteur bouché"),
                      {{NoiseSensorCalibrationParameter::STARTDATE_KEY, windowStart(-2)},
                       {NoiseSensorCalibrationParameter::DURATION_KEY, QTime(0, 1)}});
    auto* execute = child<QAbstractButton>(validationDock(), "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    m_simulator->clearHistory();
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(received("TIME") && calibrations()->isCalibrationRunning(), 20000);
    QVERIFY(received("BYE"));
    m_simulator->closeConnection();
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning(), 20000);
    QCOMPARE(log.count(LogLevels::ErrorToast, QStringLiteral("a été perdue pendant l'étalonnage")), 1);
    QVERIFY(!log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage annulée")));
    // The run's end is told by that banner alone; the link tells its own loss.
    QCOMPARE(log.count(LogLevels::ErrorToast), 1);
    for (const LogCapture::Entry& entry : log.entries())
        QVERIFY2(entry.level != LogLevels::Error, qPrintable(entry.message));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioCalibrationNoise)
#include "tst_scenario_calibration_noise.moc"
