#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "QuitQuestion.h"
#include "ScenarioFixture.h"
#include "SlowDisk.h"
#include "WindowSystemClose.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "connection/ConnectionWidget.h"
#include "mainwindow/MainWindow.h"

#include "Recording/RecordingController.h"
#include "utils/qt/FilesBeingWritten.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>

// The operator's answer to the quit's own box ("Fermeture de HALVOREN", shown while files are
// written) holds: a close given while it shows is the question that box answers, never a
// quit of its own once the box is answered, whichever way "Ne pas quitter" is given.
class TestScenarioQuitAnswer : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void secondCloseDuringTheQuitBoxThenStay_data();
    void secondCloseDuringTheQuitBoxThenStay();
};

void TestScenarioQuitAnswer::secondCloseDuringTheQuitBoxThenStay_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("its button") << QStringLiteral("button");
    QTest::newRow("Escape") << QStringLiteral("Escape");
    // The box's own title bar, or Alt+F4 with the box in front.
    QTest::newRow("the box closed") << QStringLiteral("box closed");
}

void TestScenarioQuitAnswer::secondCloseDuringTheQuitBoxThenStay()
{
    QFETCH(QString, answer);
    connectOverTcp();
    selectForAcquisition({QStringLiteral("BDF")});
    commands()->startAcquisitionAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    RecordingController* recorder = m_program->application()->getRecordingController();
    configureRecording(MSEED_SINGLE_FILE, folder(QStringLiteral("records")));
    commands()->activateRecordingAction()->trigger();
    QVERIFY(recorder->isRecording());
    waitForRecords(QStringLiteral("BDF"), 3);

    // A file written on a slow disk: the quit waits for it, its box showing.
    const QString slowFolder = folder(QStringLiteral("lent"));
    m_prompter->answerFile(slowFolder + QStringLiteral("/logs.txt"));
    QScopedPointer<SlowDisk> disk(new SlowDisk(slowFolder, 1500, 3000));
    MainWindow* window = m_program->window();
    window->findChild<ConnectionWidget*>()->findChild<QAbstractButton*>(QStringLiteral("saveLogButton"))->click();
    QVERIFY(!FilesBeingWritten::works().isEmpty());

    QVERIFY(!WindowSystemClose::of(window));
    QMessageBox* box = QuitQuestion::shown(window);
    QVERIFY(box);
    // Closed again while the box shows, then "Ne pas quitter".
    QVERIFY(!WindowSystemClose::of(window));
    QVERIFY(window->isVisible());
    if (answer == QLatin1String("button")) {
        QVERIFY(QuitQuestion::choose(box, QStringLiteral("Ne pas quitter")));
    } else if (answer == QLatin1String("Escape")) {
        QTest::keyClick(box, Qt::Key_Escape);
    } else {
        QVERIFY(WindowSystemClose::of(box));
    }
    QVERIFY(!box->isVisible());

    // The write ends; the window, the acquisition and its recording go on.
    QTRY_VERIFY_WITH_TIMEOUT(FilesBeingWritten::works().isEmpty(), 60000);
    disk.reset();
    const int before = m_simulator->sentRecords().size();
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->sentRecords().size() >= before + 3, 20000);
    QVERIFY2(window->isVisible(), "the answer \"Ne pas quitter\" did not hold");
    QVERIFY(!box->isVisible());
    QCOMPARE(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON);
    QVERIFY(recorder->isRecording());
}

HALVOREN_GUI_TEST_MAIN(TestScenarioQuitAnswer)
#include "tst_scenario_quitanswer.moc"
