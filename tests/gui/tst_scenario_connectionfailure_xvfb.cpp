#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"
#include "Screenshots.h"

#include "mainwindow/MainWindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

// A recent source whose device no longer listens, chosen on a real X server: the banner says
// why the connection failed whatever dock is in front. The picture is left in
// <build>/screenshots/connection-refused.png for review.
class TestScenarioConnectionFailureXvfb : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void refusedConnectionShowsItsCauseOnTheBanner();
};

void TestScenarioConnectionFailureXvfb::refusedConnectionShowsItsCauseOnTheBanner()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(m_simulator->listenTcp());
    const quint16 port = m_simulator->tcpPort();
    addRecentSource(tcpSettings());
    m_simulator.reset(); // nobody listens there any more

    MainWindow* window = m_program->startWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY_WITH_TIMEOUT(recentMenu() && !recentMenu()->actions().isEmpty(), 5000);
    recentMenu()->actions().first()->trigger();

    auto* banner = window->findChild<QToolBar*>(QStringLiteral("toastWidget"));
    QVERIFY(banner);
    auto* message = banner->findChild<QLabel*>(QStringLiteral("labelMessage"));
    QVERIFY(message);
    const QString expected = QStringLiteral("Connexion au VR7 impossible : connexion refusée par 127.0.0.1:%1").arg(port);
    QTRY_COMPARE_WITH_TIMEOUT(message->text(), expected, 10000);
    QVERIFY(banner->isVisible());
    QCOMPARE(controller()->getDataSourceConnectedState(), DISCONNECTED);

    const QImage picture = window->grab().toImage();
    const QString file = Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                           QStringLiteral("connection-refused"));
    QVERIFY(!file.isEmpty());
    QVERIFY(Screenshots::sampledColours(QImage(file), 7) > 10);
}

HALVOREN_GUI_TEST_MAIN(TestScenarioConnectionFailureXvfb)
#include "tst_scenario_connectionfailure_xvfb.moc"
