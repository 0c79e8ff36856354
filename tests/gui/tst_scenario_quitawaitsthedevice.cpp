#include "CalibrationScenarioFixture.h"
#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "NestedLoopProbe.h"
#include "ProgramFixture.h"

#include "mainwindow/MainWindow.h"
#include "validation/ValidationWidget.h"

#include "DataSourceController.h"
#include "calibration/CalibrationManager.h"
#include "utils/qt/LeftAtEnd.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QWindow>

using namespace Halvoren::Core::Log;

// The operator quits while a sine runs on a device that does not answer its stop: the window
// stays in sight, saying what it waits for, and goes by itself once the device's silence was
// waited out; nothing waits in a loop of the window's thread meanwhile.
class TestScenarioQuitAwaitsTheDevice : public CalibrationScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void quitWaitsInSightForTheSilentDevice_data();
    void quitWaitsInSightForTheSilentDevice();
};

void TestScenarioQuitAwaitsTheDevice::quitWaitsInSightForTheSilentDevice_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("end");
    for (const char* link : {"tcp", "serial"})
        for (const char* end : {"menu", "window manager"})
            QTest::addRow("%s, %s", link, end) << QString::fromLatin1(link) << QString::fromLatin1(end);
}

void TestScenarioQuitAwaitsTheDevice::quitWaitsInSightForTheSilentDevice()
{
    QFETCH(QString, link);
    QFETCH(QString, end);
    // The command time-out of the fixture's sources.
    const int commandTimeoutMs = 5000;
    connectOver(link);
    selectChannels({QStringLiteral("BDF")}, Qt::Checked);
    ValidationWidget* validation = validationDock();
    chooseCalibration(validation, QStringLiteral("Sinus"),
                      {{SinusCalibrationParameter::FREQUENCY_KEY, 1000}, {SinusCalibrationParameter::REPEAT_KEY, 1000}});
    auto* execute = child<QAbstractButton>(validation, "executeToolButton");
    QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 20000);
    QTest::mouseClick(execute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->isCalibrating(), 20000);
    // The run as the program knows it: started on the device, its stream flowing.
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceCalibrationState(), CALIBRATION_ON, 20000);
    m_simulator->state().answerOverrides.insert("PVR7CALSTOP", QByteArray());

    LogCapture log;
    MainWindow* window = m_program->window();
    QElapsedTimer clock;
    clock.start();
    {
        const NestedLoopProbe probe;
        if (end == QLatin1String("menu")) {
            window->findChild<QAction*>(QStringLiteral("actionQuit"))->trigger();
        } else {
            // As the window manager's close (title bar, Alt+F4) reaches the window.
            QCloseEvent close;
            QCoreApplication::sendEvent(window->windowHandle(), &close);
        }
        QVERIFY(!probe.fired());
    }
    // The window stays while the device is awaited, and says so.
    QVERIFY(window->isVisible());
    QVERIFY(controller()->isDataSourceUnloading());
    // The end is under way: what the source's end leaves (a recording it stops) is for the
    // next start.
    QVERIFY(LeftAtEnd::isProgramEnding());
    const QString waitText = QStringLiteral("Fermeture : attente de la réponse de l'appareil à l'arrêt de l'étalonnage…");
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QDialog*>(QStringLiteral("sourceUnloadAtQuitBox"))
                                 && window->findChild<QDialog*>(QStringLiteral("sourceUnloadAtQuitBox"))->isVisible(),
                             commandTimeoutMs);
    auto* box = window->findChild<QDialog*>(QStringLiteral("sourceUnloadAtQuitBox"));
    QCOMPARE(box->findChild<QLabel*>()->text(), waitText);
    QVERIFY(window->isVisible());
    QVERIFY(log.contains(LogLevels::Info, waitText));
    QVERIFY(received("PVR7CALSTOP"));

    // A second close while it waits changes nothing.
    window->close();
    QVERIFY(window->isVisible());

    // Gone by itself: the device's silence waited out once, within the controller's bound.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), commandTimeoutMs + DataSourceController::DefaultShutdownTimeout + 10000);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= commandTimeoutMs - 500, qPrintable(QString::number(elapsed)));
    QVERIFY(!box->isVisible());
    QVERIFY(!controller()->isDataSourceActive());
    QVERIFY(received("BYE"));
    QVERIFY(log.contains(LogLevels::ErrorToast, QStringLiteral("n'a pas répondu à l'arrêt de l'étalonnage")));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioQuitAwaitsTheDevice)
#include "tst_scenario_quitawaitsthedevice.moc"
