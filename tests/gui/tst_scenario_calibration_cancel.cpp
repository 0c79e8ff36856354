#include "CalibrationScenarioFixture.h"
#include "HalvorenGuiTest.h"
#include "LogCapture.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationWidget.h"

#include "calibration/CalibrationManager.h"
#include "validation/ValidationManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>

#include <algorithm>
#include <cmath>

using namespace Halvoren::Core::Log;

// Runs of every kind the operator ends himself: the run before stays the one to record.
class TestScenarioCalibrationCancel : public CalibrationScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void operatorEndLeavesTheCompletedRun_data();
    void operatorEndLeavesTheCompletedRun();
};

void TestScenarioCalibrationCancel::operatorEndLeavesTheCompletedRun_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("end");

    for (const char* kind : {"Sinus", "MLS", "Polarité", "Bruit capteur bouché"}) {
        for (const char* end : {"disconnection", "stop"})
            QTest::addRow("%s, %s", kind, end) << QString::fromUtf8(kind) << QString::fromLatin1(end);
    }
    QTest::newRow("Polarité, box cancelled") << QStringLiteral("Polarité") << QStringLiteral("box");
    QTest::newRow("MLS, start refused") << QStringLiteral("MLS") << QStringLiteral("refused");
}

// The operator's own end of a run is a cancel, told at INFO, and leaves no completed run:
// the one before stays the one to record, as it does after a start refused before anything
// was sent. A noise run's window acquisition releases the former run's samples: its record
// is refused then.
void TestScenarioCalibrationCancel::operatorEndLeavesTheCompletedRun()
{
    QFETCH(QString, kind);
    QFETCH(QString, end);
    emptyTheSaveFolder();
    connectOverTcp();
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    const Span span = completedSineRun();
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    ValidationWidget* validation = validationDock();
    LogCapture log;

    // The history keeps the run's samples: what is sent from now on is told apart by count.
    const int sentBefore = m_simulator->receivedSentences().size();
    const auto sentSince = [this, sentBefore](const QByteArray& prefix) {
        const QList<QByteArray> sentences = m_simulator->receivedSentences().mid(sentBefore);
        return std::any_of(sentences.cbegin(), sentences.cend(),
                           [&prefix](const QByteArray& sentence) { return sentence.startsWith(prefix); });
    };
    if (end == QLatin1String("refused")) {
        runFromTheDock(kind, {{MLSCalibrationParameter::ORDER_KEY, 15}, {MLSCalibrationParameter::REPEAT_KEY, 65535}},
                       2);
        QVERIFY(!sentSince("PVR7CAL"));
    } else {
        CalibrationConfiguration parameters;
        if (kind == QLatin1String("Sinus"))
            parameters = {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 20}};
        else if (kind == QLatin1String("MLS"))
            parameters = {{MLSCalibrationParameter::ORDER_KEY, 10}, {MLSCalibrationParameter::REPEAT_KEY, 2}};
        else if (kind.startsWith(QLatin1String("Bruit"))) {
            QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-2);
            start.setTime(QTime(start.time().hour(), start.time().minute(), start.time().second()));
            parameters = {{NoiseSensorCalibrationParameter::STARTDATE_KEY, start},
                          {NoiseSensorCalibrationParameter::DURATION_KEY, QTime(0, 1)}};
        }
        chooseCalibration(validation, kind, parameters);
        auto* execute = child<QAbstractButton>(validation, "executeToolButton");
        QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
        QTest::mouseClick(execute, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(calibrations()->isCalibrationRunning(), 20000);
        // Under way on the device.
        if (kind == QLatin1String("Sinus"))
            QTRY_VERIFY_WITH_TIMEOUT(sentSince("PVR7CALSIN"), 20000);
        else if (kind == QLatin1String("MLS"))
            QTRY_VERIFY_WITH_TIMEOUT(sentSince("PVR7CALMLS"), 20000);
        else if (kind == QStringLiteral("Polarité"))
            QTRY_VERIFY_WITH_TIMEOUT(instructionBox(), 20000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(sentSince("TIME"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState() == ACQUISITION_ON, 20000);

        if (end == QLatin1String("disconnection"))
            disconnectWithTheCommand();
        else if (end == QLatin1String("stop"))
            commands()->stopAcquisitionAction()->trigger();
        else
            instructionBox()->button(QMessageBox::Cancel)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning()
                                     && calibrations()->findChildren<QThread*>().isEmpty(),
                                 20000);
        // The disconnection reads the device's answer to the stop before the link closes: the
        // run is cancelled on the device too, never ended here only.
        QVERIFY(log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage annulée")));
        QVERIFY(!log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage arrêtée dans le programme")));
        QTRY_VERIFY_WITH_TIMEOUT(!instructionBox(), 5000);
    }
    QVERIFY(completed.isEmpty());
    QVERIFY(!log.contains(LogLevels::Info, QStringLiteral("Opération d'étalonnage finie")));
    // The operator's end is no failure; a refusal is told by its banner.
    for (const char* failure : {"Erreur détectée lors de l'opération d'étalonnage", "Une erreur est survenue",
                                "interrompu l'étalonnage", "Opération de calibration en échec", "Perte de connexion"})
        QVERIFY2(end == QLatin1String("refused") || !log.contains(LogLevels::Error, QString::fromUtf8(failure)),
                 failure);
    QVERIFY(!log.contains(LogLevels::ErrorToast, QStringLiteral("a été perdue pendant l'étalonnage")));

    if (end == QLatin1String("disconnection")) {
        commands()->connectAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("BDF"))), 5000);
        selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    }
    const int warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning).size();
    pressSave();
    if (kind.startsWith(QLatin1String("Bruit"))) {
        verifyRefused(QStringLiteral("ne sont plus toutes disponibles"), warnings);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validation, "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span);
    QVERIFY(contentsOf(savedFile(QStringLiteral("validation.ini"))).startsWith("CalibrationType = Sinus\n"));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioCalibrationCancel)
#include "tst_scenario_calibration_cancel.moc"
