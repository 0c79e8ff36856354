/*
 * Drives the calibration dock against a simulated device and checks what remains once the operator
 * has ended a run himself. One test first completes a sine run, then starts a second run of some
 * kind and ends it or has its start refused. It then saves: the record must still hold the sine
 * run, except after a noise run, where the save must be refused. The other test works by keyboard
 * alone and checks that pressing Space again after a stop leaves the program idle. Both take their
 * run parameters from one helper and wait for the manager's worker threads to be gone before
 * judging the outcome.
 */
#include "CalibrationScenarioFixture.h"
#include "HalvorenGuiTest.h"
#include "KeyboardOperator.h"
#include "LogCapture.h"
#include "ProgramFixture.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "validation/ValidationWidget.h"
#include "widgets/docks/CustomDockWidget.h"

#include "calibration/CalibrationManager.h"
#include "validation/ValidationManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace Halvoren::Core::Log;

// Runs of every kind the operator ends himself: the run before stays the one to record.
class TestScenarioCalibrationCancel : public CalibrationScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest pairs a slot with its `_data` namesake and runs it once per row, so the two names
    // must change together.
    void operatorEndLeavesTheCompletedRun_data();
    void operatorEndLeavesTheCompletedRun();
    void spaceOnTheStopStartsNoOtherRun_data();
    void spaceOnTheStopStartsNoOtherRun();

private:
    static CalibrationConfiguration runningParameters(const QString& kind);
};

// A kind that matches no branch, such as Polarité, gets an empty configuration. The refused row
// does not come through here: it passes its own MLS values.
CalibrationConfiguration TestScenarioCalibrationCancel::runningParameters(const QString& kind)
{
    if (kind == QLatin1String("Sinus"))
        return {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 20}};
    if (kind == QLatin1String("MLS"))
        return {{MLSCalibrationParameter::ORDER_KEY, 10}, {MLSCalibrationParameter::REPEAT_KEY, 2}};
    // The prefix covers both noise kinds, bouché and ouvert. The window opens two seconds back and
    // lasts one minute, so most of it is still to come when the test ends the run.
    if (kind.startsWith(QLatin1String("Bruit"))) {
        QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-2);
        // Drops the milliseconds: 10:00:05.730 less two seconds is 10:00:03.730, which becomes
        // 10:00:03. The start therefore lies between two and three seconds in the past.
        start.setTime(QTime(start.time().hour(), start.time().minute(), start.time().second()));
        return {{NoiseSensorCalibrationParameter::STARTDATE_KEY, start},
                {NoiseSensorCalibrationParameter::DURATION_KEY, QTime(0, 1)}};
    }
    return {};
}

void TestScenarioCalibrationCancel::operatorEndLeavesTheCompletedRun_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("end");

    // Four kinds by two ends make eight rows, and the two added below bring them to ten. The kinds
    // hold accented letters, hence fromUtf8.
    for (const char* kind : {"Sinus", "MLS", "Polarité", "Bruit capteur bouché"}) {
        for (const char* end : {"disconnection", "stop"})
            QTest::addRow("%s, %s", kind, end) << QString::fromUtf8(kind) << QString::fromLatin1(end);
    }
    // Only a Polarité run is awaited by its instruction box below, so the end that clicks the
    // box's Cancel is paired with that kind alone.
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
    // The spy and the log come after the completed sine run, so its completion cannot be mistaken
    // for one of the run under test.
    QSignalSpy completed(calibrations(), &CalibrationManager::calibrationCompleted);
    ValidationWidget* validation = validationDock();
    LogCapture log;

    // The history keeps the run's samples: what is sent from now on is told apart by count.
    const int sentBefore = m_simulator->receivedSentences().size();
    // Reads the simulator's history afresh at each call, so it can be polled. With 12 sentences
    // sent before, mid(12) begins at the thirteenth.
    const auto sentSince = [this, sentBefore](const QByteArray& prefix) {
        const QList<QByteArray> sentences = m_simulator->receivedSentences().mid(sentBefore);
        return std::any_of(sentences.cbegin(), sentences.cend(),
                           [&prefix](const QByteArray& sentence) { return sentence.startsWith(prefix); });
    };
    if (end == QLatin1String("refused")) {
        runFromTheDock(kind, {{MLSCalibrationParameter::ORDER_KEY, 15}, {MLSCalibrationParameter::REPEAT_KEY, 65535}},
                       2);
        // This prefix covers both the sine and the MLS start commands awaited in the other branch.
        QVERIFY(!sentSince("PVR7CAL"));
    } else {
        chooseCalibration(validation, kind, runningParameters(kind));
        auto* execute = child<QAbstractButton>(validation, "executeToolButton");
        // A click on a disabled button is lost, so the test waits for it first.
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
        // The end must fall on an acquisition that is on; the manager's running flag alone does
        // not tell that.
        QTRY_VERIFY_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState() == ACQUISITION_ON, 20000);

        // The stop goes through the main acquisition command, not the dock's own ■. The last
        // branch is the box row, whose box was awaited above and so exists.
        if (end == QLatin1String("disconnection"))
            disconnectWithTheCommand();
        else if (end == QLatin1String("stop"))
            commands()->stopAcquisitionAction()->trigger();
        else
            instructionBox()->button(QMessageBox::Cancel)->click();
        // The flag alone is not enough: the run's threads are children of the manager and must be
        // gone too before the log is judged.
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
    // Checked for every row: a link the operator closes himself must not be told as a lost one.
    QVERIFY(!log.contains(LogLevels::ErrorToast, QStringLiteral("a été perdue pendant l'étalonnage")));

    // The save below is made with the link up and the channel checked again; its item must be back
    // in the tree before it can be selected.
    if (end == QLatin1String("disconnection")) {
        commands()->connectAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceConnectedState(), CONNECTED, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(deviceItem(channelPath(QStringLiteral("BDF"))), 5000);
        selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    }
    // Counted before the save, so that a warning raised by it can be told from earlier ones.
    const int warnings = m_prompter->prompts(ScriptedPrompter::Kind::Warning).size();
    pressSave();
    if (kind.startsWith(QLatin1String("Bruit"))) {
        verifyRefused(QStringLiteral("ne sont plus toutes disponibles"), warnings);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(validation, "validationStateLabel")->text(),
                              QStringLiteral("La validation a été enregistrée"), 10000);
    verifyRecordHoldsTheSpan(span);
    // The type is Sinus whatever kind was ended: in the "MLS, stop" row, a record naming MLS would
    // mean that the cancelled run had replaced the completed one.
    QVERIFY(contentsOf(savedFile(QStringLiteral("validation.ini"))).startsWith("CalibrationType = Sinus\n"));
}

void TestScenarioCalibrationCancel::spaceOnTheStopStartsNoOtherRun_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"Sinus", "MLS", "Bruit capteur bouché", "Bruit capteur ouvert"})
        QTest::newRow(kind) << QString::fromUtf8(kind);
}

// The operator at the validation dock with the keyboard alone: Space on ▶ starts a run, Space
// on ■ stops it, and a second Space, where the focus rests then, starts nothing.
void TestScenarioCalibrationCancel::spaceOnTheStopStartsNoOtherRun()
{
    QFETCH(QString, kind);
    connectOverTcp();
    // Keyboard focus belongs to the active window; without one, QApplication::focusWidget() is
    // null.
    QVERIFY(KeyboardOperator::activate(m_program->window()));
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    ValidationWidget* validation = validationDock();
    CustomDockWidget* dock = nullptr;
    // Climbs from the widget itself to the nearest enclosing dock, and leaves null if there is
    // none.
    for (QWidget* up = validation; up && !dock; up = up->parentWidget())
        dock = qobject_cast<CustomDockWidget*>(up);
    QVERIFY(dock);
    // The action toggles, so triggering it on a visible dock would hide it, and Tab cannot reach a
    // hidden button.
    if (!validation->isVisible())
        dock->toggleShowAction()->trigger();
    QTRY_VERIFY(validation->isVisible());
    chooseCalibration(validation, kind, runningParameters(kind));
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    auto* cancel = child<QAbstractButton>(validation, "cancelToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    const auto focusName = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? QStringLiteral("%1 (%2)").arg(focus->objectName(), focus->metaObject()->className())
                     : QStringLiteral("nothing");
    };
    QSignalSpy state(calibrations(), &CalibrationManager::calibrationStateChanged);

    QVERIFY(KeyboardOperator::tabTo(execute));
    KeyboardOperator::press(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(calibrations()->isCalibrationRunning(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState() == ACQUISITION_ON, 20000);

    QVERIFY(KeyboardOperator::tabTo(cancel));
    KeyboardOperator::press(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(!calibrations()->isCalibrationRunning()
                                 && calibrations()->findChildren<QThread*>().isEmpty(),
                             20000);
    // While ▶ is disabled a Space could not start a run through it, and the check below would
    // prove nothing. The events still pending are then handled before the focus is read.
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QCoreApplication::processEvents();
    // Having no focus at all fails too, as does resting on any push or tool button other than ■.
    QWidget* focus = QApplication::focusWidget();
    // ■ keeps it (a second press stops nothing more), else a control where a key starts nothing.
    QVERIFY2(focus == cancel || (focus && !qobject_cast<QPushButton*>(focus) && !qobject_cast<QToolButton*>(focus)),
             qPrintable(focusName()));

    // Taken just before the second Space, so the start and stop of the first run are left out.
    const int sentBefore = m_simulator->receivedSentences().size();
    state.clear();
    KeyboardOperator::press(Qt::Key_Space);
    // A run started would have changed the manager's state well within this bound.
    QVERIFY2(!state.wait(3000), qPrintable(focusName()));
    QVERIFY(!calibrations()->isCalibrationRunning());
    // Other sentences may still go out; only a calibration command fails the test, and the message
    // shows which one.
    const QList<QByteArray> sent = m_simulator->receivedSentences().mid(sentBefore);
    for (const QByteArray& sentence : sent)
        QVERIFY2(!sentence.startsWith("PVR7CAL"), sentence.constData());
}

HALVOREN_GUI_TEST_MAIN(TestScenarioCalibrationCancel)
#include "tst_scenario_calibration_cancel.moc"
