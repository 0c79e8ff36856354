/*
 * Drives a complete download from the simulated device's memory with the main window as wide as
 * the screen, and checks what the closing report does to the layout. The memory is filled before
 * the program connects, and the log capture starts just before the download, so that the report
 * can be read back from the log. That text is then the reference for the width checks, the
 * banner's tooltip and the log count. The width is checked while the banner shows and again once
 * its message has gone.
 */
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"
#include "Screenshots.h"
#include "ShownToolTip.h"

#include "mainwindow/MainWindow.h"
#include "widgets/ToastWidget.h"

#include "LogCapture.h"
#include "SimulatedVr7Memory.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QToolBar>

using namespace Halvoren::Core::Log;
using SimulatedVr7Memory::utcMs;

// The report of a download of the device's four channels names each one's span in a line
// wider than a 1,920-pixel screen: the banner shows it within the window, which keeps its
// width. The picture is left in <build>/screenshots/download-report-four-channels.png.
class TestScenarioDownloadReportXvfb : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void longReportKeepsTheWindowWidth();
};

void TestScenarioDownloadReportXvfb::longReportKeepsTheWindowWidth()
{
    // The checks below rest on a real X screen of 1,920 pixels, so another platform or size stops
    // the test here rather than at a puzzling width.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(screen.width(), 1920);
    // The memory holds the whole hour downloaded.
    SimulatedVr7Memory::fill(m_simulator->state(), utcMs(0, 0), utcMs(0, 0) + 60 * 60 * 1000,
                             SimulatedVr7Memory::PressureEnvironmentAndLog);
    connectOverTcp();
    MainWindow* window = m_program->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Full width and three quarters of the height: 1,080 available pixels would give 810. The
    // window system applies the size later, hence the wait that follows.
    window->setGeometry(screen.adjusted(0, 0, 0, -screen.height() / 4));
    QTRY_COMPARE_WITH_TIMEOUT(window->width(), screen.width(), 5000);
    auto* banner = window->findChild<QToolBar*>(QStringLiteral("toastWidget"));
    QVERIFY(banner);

    LogCapture log;
    const QString output = m_folder->filePath(QStringLiteral("a-folder-of-the-operator/with-a-name-that-says-what-it-"
                                                             "holds/memory-of-the-vr7-on-the-first-of-june.mseed"));
    QVERIFY(QDir().mkpath(QFileInfo(output).path()));
    downloadFromTheMemoryPage({QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO"),
                               QStringLiteral("LOG")},
                              QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC), output);
    const QString head = QStringLiteral("Téléchargement terminé : ");
    QString report;
    // The lambda is called again at each retry and leaves the last matching entry in the report,
    // which stays empty until the download has ended.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const LogCapture::Entry& entry : log.entries()) {
                if (entry.message.startsWith(head))
                    report = entry.message;
            }
            return !report.isEmpty();
        }(),
        20000);
    // Wider than the screen, the four spans named.
    QVERIFY2(window->fontMetrics().horizontalAdvance(report) > screen.width(), qPrintable(report));
    for (const char* channel : {"BDF : ", "LDO : ", "LKO : ", "LOG : "})
        QVERIFY2(report.contains(QLatin1String(channel)), qPrintable(report));
    QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), 5000);
    // Handles the pending layout events, so that the geometry read next takes the banner into
    // account.
    QCoreApplication::processEvents();
    QCOMPARE(window->width(), screen.width());
    // A minimum width beyond the screen would push the window wider at its next layout, even if
    // its present width is right.
    QVERIFY(window->minimumSizeHint().width() <= screen.width());
    QVERIFY(banner->geometry().right() <= window->width());
    auto* message = banner->findChild<QLabel*>(QStringLiteral("labelMessage"));
    QVERIFY(message);
    // Whatever the label has room for, its tooltip must carry the report whole.
    QCOMPARE(shownToolTip(message->toolTip()), report);
    QVERIFY(message->geometry().right() <= banner->width());
    const QString file = Screenshots::save(window->grab().toImage(), QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                           QStringLiteral("download-report-four-channels"));
    QVERIFY(!file.isEmpty());

    // The whole report stays in the log, and the window as it was once the banner goes.
    QVERIFY2(log.count(LogLevels::InfoToast, report) == 1, qPrintable(report));
    QTRY_VERIFY_WITH_TIMEOUT(!banner->findChild<ToastWidget*>()->isShowingMessage(), 10000);
    QCOMPARE(window->width(), screen.width());
}

HALVOREN_GUI_TEST_MAIN(TestScenarioDownloadReportXvfb)
#include "tst_scenario_downloadreport_xvfb.moc"
