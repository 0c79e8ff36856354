#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"
#include "Screenshots.h"

#include "actions/ActionManager.h"
#include "actions/StartAcquisitionAction.h"
#include "LogCapture.h"
#include "mainwindow/MainWindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>

#include <algorithm>

using namespace Halvoren::Core::Log;

// A deferred window that ends a few seconds ahead, on a real X server: the device sends the
// pressure as it comes, then waits for the environment records that hold the window's end,
// and the progress names them meanwhile. The pictures are left in
// <build>/screenshots/deferred-window-awaits-*.png for review.
class TestScenarioDeferredXvfb : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void windowEndingInTheFutureSaysWhatItAwaits_data();
    void windowEndingInTheFutureSaysWhatItAwaits();
};

void TestScenarioDeferredXvfb::windowEndingInTheFutureSaysWhatItAwaits_data()
{
    QTest::addColumn<QStringList>("channels");
    // The progress while the environment records are awaited.
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("picture");
    QTest::newRow("pressure") << QStringList({"BDF"}) << 100 << QStringLiteral("deferred-window-awaits-pressure");
    // The pressure is whole, the environment channels have nothing of the window yet.
    QTest::newRow("pressure and environment")
        << QStringList({"BDF", "LDO", "LKO"}) << 33 << QStringLiteral("deferred-window-awaits-environment");
}

void TestScenarioDeferredXvfb::windowEndingInTheFutureSaysWhatItAwaits()
{
    QFETCH(QStringList, channels);
    QFETCH(int, percent);
    QFETCH(QString, picture);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"), QStringLiteral("HALVOREN"))
        .setValue(QStringLiteral("VR7/SilenceWarningDelay"), 1.0);
    Vr7SimulatorState& state = m_simulator->state();
    // Records of 0.4 s of pressure and of 8 s of the environment channels; no log records.
    state.sampleRate = "20";
    state.environmentSampleRate = 1.0;
    state.samplesPerRecord = 8;
    state.logPeriodMs = 0;
    state.streamTickMs = 5;
    state.windowRecordsPerTick = 1024;
    connectOverTcp();
    MainWindow* window = m_program->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    selectForAcquisition(channels);

    // Far enough ahead for the quarter of an hour before the window to be through first.
    const qint64 endMs = (QDateTime::currentMSecsSinceEpoch() / 1000 + 8) * 1000;
    // The environment record holding the window's end is full 7 s after it.
    state.memoryBeginMs = endMs - 1001000;
    state.memoryEndMs = endMs + 3600 * 1000;
    LogCapture log;
    auto* acquire = qobject_cast<StartAcquisitionAction*>(commands()->startAcquisitionAction());
    acquire->setAcquisitionMode(DIFFERED_TIME_ACQ_MODE);
    acquire->setStartTime(QDateTime::fromMSecsSinceEpoch(endMs - 2000, Qt::UTC));
    acquire->setDurationTime(QTime(0, 0, 2));
    acquire->trigger();
    acquire->setAcquisitionMode(REAL_TIME_ACQ_MODE);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    const QString awaited =
        QStringLiteral("Fin de la fenêtre atteinte : attente des enregistrements des voies LDO, LKO");
    const auto progressLabel = [window, &awaited]() -> QLabel* {
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        const auto found = std::find_if(labels.cbegin(), labels.cend(), [&awaited](const QLabel* label) {
            return label->isVisible() && label->text() == awaited;
        });
        return found != labels.cend() ? *found : nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(progressLabel(), 20000);
    QCOMPARE(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON);
    auto* bar = progressLabel()->parentWidget()->findChild<QProgressBar*>();
    QVERIFY(bar);
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), percent, 5000);
    const QString file = Screenshots::save(window->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR), picture);
    QVERIFY(!file.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
    QStringList warnings;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.level == LogLevels::WarnToast)
            warnings << entry.message;
    }
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

HALVOREN_GUI_TEST_MAIN(TestScenarioDeferredXvfb)
#include "tst_scenario_deferred_xvfb.moc"
