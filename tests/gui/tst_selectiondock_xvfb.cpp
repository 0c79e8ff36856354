/*
 * Starts the whole program on an X server, connects it over TCP to a simulated VR7 in the same
 * process, and saves a picture of its selection dock. The program fixture lives for the whole test
 * case, while the simulator is created inside the test, before the data source that connects to
 * it. The picture is read back from the file, so the checks apply to what was written to disk.
 */
#include "HalvorenGuiTest.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "Vr7PluginInstallation.h"
#include "Vr7Simulator.h"
#include "mainwindow/MainWindow.h"
#include "selection/SelectionTabPage.h"
#include "selection/SelectionWidget.h"

#include "DataSourceController.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRadioButton>
#include <QTreeWidget>

// The selection dock on a real X server with the simulated VR7 connected, its pressure
// channel checked and the deferred window shown; its picture is left in
// <build>/screenshots/selectiondock.png for review.
class TestSelectionDockXvfb : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;
    QScopedPointer<Vr7Simulator> m_simulator;

private slots:
    void initTestCase() { m_program.reset(new ProgramFixture(installVr7Plugin)); }

    // The order matters: the data source is unloaded while the simulator it talks to still exists,
    // and the program goes last.
    void cleanupTestCase()
    {
        ProgramFixture::unloadDataSource();
        m_program->closeWindow();
        m_simulator.reset();
        m_program.reset();
    }

    void screenshotOfTheSelectionDock()
    {
        // On another platform plugin, such as offscreen, the picture would not come from an X
        // server, so the test fails at once.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_program->resetState();
        MainWindow* window = m_program->startWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        m_simulator.reset(new Vr7Simulator);
        QVERIFY(m_simulator->listenTcp());
        Configuration settings;
        settings.insert(QStringLiteral("Protocol"), QStringLiteral("TCP/IP"));
        settings.insert(QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1"));
        // The port is asked of the simulator once it listens, so the test relies on no fixed
        // number.
        settings.insert(QStringLiteral("TCPPort"), int(m_simulator->tcpPort()));
        settings.insert(QStringLiteral("Timeout"), 3000);
        DataSourceController* controller = DataSourceController::instance();
        controller->createDataSource(QStringLiteral("VR7 Driver"), false, settings);
        controller->connectDataSource();
        QTRY_COMPARE_WITH_TIMEOUT(controller->getDataSourceConnectedState(), CONNECTED, 10000);

        auto* dock = window->findChild<QDockWidget*>(QStringLiteral("selectionDockWidget"));
        auto* panel = dock->findChild<SelectionWidget*>();
        QVERIFY(panel);
        // The page may appear some time after the connection, so it is awaited before its tree is
        // used.
        QTRY_VERIFY_WITH_TIMEOUT(panel->findChild<SelectionTabPage*>(), 10000);
        auto* tree = panel->findChild<SelectionTabPage*>()->findChild<QTreeWidget*>();
        // The recursive flag is needed to find a channel below the top level of the tree.
        const QList<QTreeWidgetItem*> channels = tree->findItems(QStringLiteral("BDF"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(channels.size(), 1);
        channels.first()->setCheckState(0, Qt::Checked);
        panel->findChild<QRadioButton*>(QStringLiteral("differedTimeRadioButton"))->click();

        QTRY_VERIFY(!dock->grab().isNull());
        const QImage picture = dock->grab().toImage();
        // save() returns the path of the file; an empty one is taken as a failure.
        const QString file = Screenshots::save(picture, QStringLiteral(HALVOREN_SCREENSHOT_DIR),
                                               QStringLiteral("selectiondock"));
        QVERIFY(!file.isEmpty());

        const QImage saved(file);
        QCOMPARE(saved.size(), picture.size());
        QVERIFY(saved.width() >= 200 && saved.height() >= 300);
        // Not a blank picture: the dock drew its tree, tabs and buttons.
        QVERIFY(Screenshots::sampledColours(saved, 5) > 10);
    }
};

HALVOREN_GUI_TEST_MAIN(TestSelectionDockXvfb)
#include "tst_selectiondock_xvfb.moc"
