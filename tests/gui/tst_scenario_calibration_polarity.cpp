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
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

using namespace Halvoren::Core::Log;

// Polarity runs: the operator turns the sensor over while the device may freeze.
class TestScenarioCalibrationPolarity : public CalibrationScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void polarityRecordHoldsTheTurnOfAFrozenDevice();
};

// The device freezes while the operator turns the sensor over, and delivers late: the run
// ends at his confirmation on the device's clock, and its record holds the turn or is
// refused until it does.
void TestScenarioCalibrationPolarity::polarityRecordHoldsTheTurnOfAFrozenDevice()
{
    emptyTheSaveFolder();
    // The device's clock runs as ours.
    m_simulator->state().speed = 1.0;
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    ValidationWidget* validation = validationDock();
    chooseCalibration(validation, QStringLiteral("Polarité"), {});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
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

HALVOREN_GUI_TEST_MAIN(TestScenarioCalibrationPolarity)
#include "tst_scenario_calibration_polarity.moc"
