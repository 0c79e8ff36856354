#include "CalibrationScenarioFixture.h"
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationWidget.h"

#include "calibration/CalibrationManager.h"
#include "validation/ValidationManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Halvoren::Core::Log;

// Polarity runs: the operator turns the sensor over while the device may freeze.
class TestScenarioCalibrationPolarity : public CalibrationScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void polarityRecordHoldsTheTurnOfAFrozenDevice();
    void spanStartsAtTheRunsOwnStart_data();
    void spanStartsAtTheRunsOwnStart();

private:
    // Connected over TCP, the pressure ticked, the polarity run chosen: its execute button,
    // once enabled.
    QAbstractButton* polarityReadyOnThePressure();
};

QAbstractButton* TestScenarioCalibrationPolarity::polarityReadyOnThePressure()
{
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    chooseCalibration(validationDock(), QStringLiteral("Polarité"), {});
    auto* execute = child<QAbstractButton>(validationDock(), "executeToolButton");
    return QTest::qWaitFor([execute] { return execute && execute->isEnabled(); }, 20000) ? execute : nullptr;
}

// The device freezes while the operator turns the sensor over, and delivers late: the run
// ends at his confirmation on the device's clock, and its record holds the turn or is
// refused until it does.
void TestScenarioCalibrationPolarity::polarityRecordHoldsTheTurnOfAFrozenDevice()
{
    emptyTheSaveFolder();
    // The device's clock runs as ours.
    m_simulator->state().speed = 1.0;
    QAbstractButton* execute = polarityReadyOnThePressure();
    QVERIFY(execute);
    ValidationWidget* validation = validationDock();
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(instructionBox(), 20000);
    // The box belongs to the main window, which keeps it above itself.
    QCOMPARE(instructionBox()->parentWidget(), static_cast<QWidget*>(m_program->window()));
    QVERIFY(instructionBox()->isWindow());
    QTRY_VERIFY_WITH_TIMEOUT(sentUntil(*m_simulator, "BDF") > 0.0, 20000);

    m_simulator->state().frozen = true;
    const double frozenAt = double(QDateTime::currentMSecsSinceEpoch());
    const double lastEnd = sentUntil(*m_simulator, "BDF");
    // A freeze lasts by nature: nothing comes to wait for.
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentMSecsSinceEpoch() - frozenAt > 2000, 5000);
    const double confirmedAt = double(QDateTime::currentMSecsSinceEpoch());
    const QDir screenshots(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    QDir().mkpath(screenshots.path());
    instructionBox()->grab().save(screenshots.filePath(QStringLiteral("polarity-box.png")));
    instructionBox()->button(QMessageBox::Ok)->click();
    m_simulator->thaw();
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 20000);
    const Span span = spanOf(completed);
    const double confirmation = lastEnd + (confirmedAt - frozenAt);
    QVERIFY2(span.end >= confirmation - 500.0,
             qPrintable(QStringLiteral("the run ends %1 ms before the confirmation").arg(confirmation - span.end)));

    // Until the late records are in, the record is refused; then it holds the turn.
    ValidationManager* validations = m_program->application()->getValidationManager();
    const QString refusal = validations->saveRefusal();
    QVERIFY2(refusal.isEmpty() || refusal.contains(QStringLiteral("pas encore toutes reçues")), qPrintable(refusal));
    QTRY_VERIFY2_WITH_TIMEOUT(validations->saveRefusal().isEmpty(), qPrintable(validations->saveRefusal()), 30000);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validation, "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span);
    QVERIFY(contentsOf(savedFile(QStringLiteral("validation.ini"))).startsWith("CalibrationType = Polarité\n"));
}

void TestScenarioCalibrationPolarity::spanStartsAtTheRunsOwnStart_data()
{
    QTest::addColumn<bool>("acquiring");
    QTest::newRow("acquisition stopped") << false;
    QTest::newRow("acquisition running") << true;
}

// The device keeps its records at fixed places: the environment's, 1000 s long, and the
// pressure's, 10 s long, complete together. ▶ comes in the pressure record before: the first
// record after it is the environment's, begun a quarter of an hour earlier. The run spans
// from its own start, and its record holds nothing from before it.
void TestScenarioCalibrationPolarity::spanStartsAtTheRunsOwnStart()
{
    QFETCH(bool, acquiring);
    emptyTheSaveFolder();
    Vr7SimulatorState& state = m_simulator->state();
    state.speed = 1.0;
    state.recordsAtFixedPlaces = true;
    state.sampleRate = "10";
    state.environmentSampleRate = 0.1;
    // No log record comes between: the first record after ▶ is the slow channel's.
    state.logPeriodMs = 0;
    const double pressureRecordMs = state.samplesPerRecord * 100.0;
    const double environmentRecordMs = state.samplesPerRecord * 10000.0;
    QAbstractButton* execute = polarityReadyOnThePressure();
    QVERIFY(execute);
    ValidationWidget* validation = validationDock();

    // Both records complete at the device's time `closing`; its clock is set while nothing
    // streams, as its time board may lock.
    const double computerNow = double(QDateTime::currentMSecsSinceEpoch());
    const double closing = (std::floor(computerNow / environmentRecordMs) + 1.0) * environmentRecordMs;
    const double lead = acquiring ? 2.5 * pressureRecordMs : 0.5 * pressureRecordMs;
    m_simulator->setClockOffset(qint64(closing - lead - computerNow));
    const auto deviceNow = [this] {
        return double(QDateTime::currentMSecsSinceEpoch() + m_simulator->state().clockOffsetMs);
    };
    if (acquiring) {
        commands()->startAcquisitionAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
        // The pressure record before the closing one came: the next comes with the environment's.
        QTRY_VERIFY_WITH_TIMEOUT(sentUntil(*m_simulator, "BDF") >= closing - pressureRecordMs, 30000);
    }
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    const int sentBefore = m_simulator->sentRecords().size();
    // The device's clock as the program knew it at ▶: at least the last sample it held of the
    // stream under way; nothing, when none streamed (the clock was set meanwhile).
    double knownAtClick = -std::numeric_limits<double>::infinity();
    if (acquiring) {
        const Samples held = samplesOf(dataManager()->getData(deviceNode(QStringLiteral("BDF"))));
        QVERIFY(!held.values.isEmpty());
        knownAtClick = held.values.lastKey() * 1000.0 / held.rate;
    }
    const double clicked = deviceNow();
    QVERIFY2(clicked < closing - 1000.0, "the run must start before the records complete");
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(instructionBox(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(sentUntil(*m_simulator, "BDF") >= closing, 30000);
    QVERIFY2(sentUntil(*m_simulator, "LDO") >= closing,
             qPrintable(QStringLiteral("clicked %1 ms before the records complete; first record at %2 ms")
                            .arg(closing - clicked, 0, 'f', 0)
                            .arg(m_simulator->sentRecords().value(sentBefore).startTimeMs - closing, 0, 'f', 0)));
    // The scene as meant: the run's first data record is a slow channel's.
    const QList<Vr7SimulatorRecord> sent = m_simulator->sentRecords();
    const auto firstData = std::find_if(sent.cbegin() + sentBefore, sent.cend(), [](const Vr7SimulatorRecord& record) {
        return record.channel == "BDF" || record.channel == "LDO" || record.channel == "LKO";
    });
    QVERIFY(firstData != sent.cend() && firstData->channel != "BDF");
    instructionBox()->button(QMessageBox::Ok)->click();
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 30000);
    const Span span = spanOf(completed);
    // Nothing from before the run's first record, nor from before ▶ on the device's clock as
    // the program knew it then; its start is before the records that came after ▶ complete.
    QVERIFY2(span.start >= firstData->startTimeMs && span.start >= knownAtClick && span.start < closing,
             qPrintable(QStringLiteral("the run starts %1 ms after ▶, %2 ms after the clock known then, %3 ms after "
                                       "its first record's start, %4 ms before the records complete")
                            .arg(span.start - clicked, 0, 'f', 0)
                            .arg(span.start - knownAtClick, 0, 'f', 0)
                            .arg(span.start - firstData->startTimeMs, 0, 'f', 0)
                            .arg(closing - span.start, 0, 'f', 0)));

    ValidationManager* validations = m_program->application()->getValidationManager();
    QTRY_VERIFY2_WITH_TIMEOUT(validations->saveRefusal().isEmpty(), qPrintable(validations->saveRefusal()), 30000);
    pressSave();
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validation, "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span);
}

HALVOREN_GUI_TEST_MAIN(TestScenarioCalibrationPolarity)
#include "tst_scenario_calibration_polarity.moc"
