/*
 * Drives a running main window through its actions, dock buttons and settings and checks the state
 * it ends in. The program is started once, and init() starts a window before each test and each
 * data row. The layout tests share one path: change the docks and menus, trigger actionSaveLayout,
 * then start another window or trigger a load action and compare the result with what was saved.
 * The placement tests with data rows call WindowPlacement with given rectangles instead, so their
 * results do not depend on the machine's screens.
 */
#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "MainWindowFixture.h"
#include "log/LoggerFactory.h"
#include "mainwindow/WindowPlacement.h"
#include "widgets/docks/CustomTitleBar.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

using namespace Halvoren::Core::Log;

// The main window's frame as the operator gets it: its title, menus and tool bars, its docks
// and minimization areas, the saved, reloaded and factory layouts and where the window comes
// back on the screens there are.
class TestMainWindow : public QObject, private MainWindowFixture
{
    Q_OBJECT

    QAction* timeSeriesToolBarToggle() const
    {
        // The entry is matched by the text it displays, not by an object name, so a relabelled
        // entry is not found and the result is nullptr. Tests call this again after a restart to
        // get the entry of the current window.
        for (QAction* entry : menu(QStringLiteral("menuDisplay"))->actions())
            if (entry->text() == QStringLiteral("Barre d'outils de visualisation"))
                return entry;
        return nullptr;
    }
    QWidget* timeSeriesToolBar() const
    {
        // The search starts at the visualization widget, so a widget named "toolbar" elsewhere in
        // the window cannot be returned.
        return child<QWidget>(QStringLiteral("visualization"))->findChild<QWidget*>(QStringLiteral("toolbar"));
    }

private slots:
    void initTestCase() { startProgram(); }
    void cleanupTestCase() { stopProgram(); }
    // Qt Test calls init() before each test function and, where there are data rows, before each
    // row, while initTestCase() and cleanupTestCase() run once around them all.
    void init() { startWindow(); }

    void frameHasItsTitleNamesMenusAndToolBars()
    {
        QCOMPARE(window()->windowTitle(), QStringLiteral("Halvoren 1.0.2"));
        QCOMPARE(window()->objectName(), QStringLiteral("HalvorenMainWindow"));

        QStringList menus;
        for (QAction* entry : window()->menuBar()->actions())
            menus << entry->menu()->objectName() + QLatin1Char('=') + entry->text();
        // String lists compare element by element, so this fixes the order of the menus as well as
        // their names. The ampersands are part of the action's text, where Qt uses them to mark
        // the keyboard mnemonic.
        QCOMPARE(menus, (QStringList{"menuFile=&Fichier", QStringLiteral("menuDataSource=&Source de données"),
                                     "menuView=&Visualisation", "menuCalibration=&Calibration",
                                     "menuDisplay=&Affichage", "menu=?"}));
        // Just the first two entries are compared, so entries after them can change without
        // failing this test.
        QCOMPARE(texts(menu(QStringLiteral("menu"))->actions()).mid(0, 2), (QStringList{"Aide", "À propos"}));
        QCOMPARE(texts(menu(QStringLiteral("menuFile"))->actions()).last(), QStringLiteral("Quitter"));
        QCOMPARE(texts(menu(QStringLiteral("menuDisplay"))->actions()),
                 (QStringList{QStringLiteral("Sélection"), "Connexion", QStringLiteral("État de santé"), "DSP",
                              "Validation", "--", "Barre d'outils", "Barre d'outils de visualisation", "Masquer la barre de menu", "--",
                              QStringLiteral("Interdire le désancrage"), "--", "Sauvegarder", "Recharger",
                              QStringLiteral("Charger les préférences usine")}));
        QVERIFY(recentMenu());

        QCOMPARE(tabs()->count(), 1);
        QCOMPARE(tabs()->tabText(0), QStringLiteral("Visualisation"));
        QCOMPARE(tabs()->widget(0)->objectName(), QStringLiteral("visualization"));

        auto* mainToolBar = child<QToolBar>(QStringLiteral("mainToolBar"));
        QVERIFY(mainToolBar && mainToolBar->isVisible() && !mainToolBar->isFloatable());
        QCOMPARE(window()->toolBarArea(mainToolBar), Qt::TopToolBarArea);
        QVERIFY(toastBar() && toastBar()->isVisible() && !banner()->isShowingMessage());
        QCOMPARE(window()->toolBarArea(toastBar()), Qt::TopToolBarArea);
        QVERIFY(window()->toolBarBreak(toastBar()));
        QVERIFY(window()->findChild<QWidget*>(QStringLiteral("toast")));
        const QList<QProgressBar*> bars = mainToolBar->findChildren<QProgressBar*>();
        QCOMPARE(bars.size(), 1);
        // isHidden() tells that the progress bar itself is hidden, whereas isVisible() would also
        // be false because of a hidden parent.
        QVERIFY(bars.first()->isHidden());
    }

    void docksAndAreasAtFirstStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Qt::DockWidgetArea>("area");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("closable");

        // The selection dock is the one row that is not closable, so its show action must be
        // disabled too: the test compares both with the same column.
        QTest::newRow("selection") << "selectionDockWidget" << QStringLiteral("Sélection") << Qt::LeftDockWidgetArea
                                   << true << false;
        QTest::newRow("connection") << "connectionDockWidget" << "Connexion" << Qt::BottomDockWidgetArea << true << true;
        QTest::newRow("health states") << "healthStateDockWidget" << QStringLiteral("État de santé")
                                       << Qt::RightDockWidgetArea << false << true;
        QTest::newRow("spectra") << "dspDockWidget" << "DSP" << Qt::BottomDockWidgetArea << false << true;
        QTest::newRow("validation") << "validationDockWidget" << "Validation" << Qt::RightDockWidgetArea << false
                                    << true;
    }

    void docksAndAreasAtFirstStart()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(Qt::DockWidgetArea, area);
        QFETCH(bool, visible);
        QFETCH(bool, closable);

        CustomDockWidget* panel = dock(name);
        QVERIFY(panel);
        QCOMPARE(panel->windowTitle(), title);
        QCOMPARE(window()->dockWidgetArea(panel), area);
        QCOMPARE(panel->isVisible(), visible);
        // Expanded is the opposite of minimized, not of hidden: the three docks that start hidden
        // must be expanded as well.
        QVERIFY(panel->isExpanded());
        QCOMPARE(panel->features().testFlag(QDockWidget::DockWidgetClosable), closable);
        QCOMPARE(panel->toggleShowAction()->isEnabled(), closable);
        QCOMPARE(panel->widget()->windowTitle(), title);
    }

    void firstStartPlacesTheWindowAndTabifiesTheHiddenDocks()
    {
        QCOMPARE(window()->geometry().size(), QSize(800, 600));
        QVERIFY(!window()->isMaximized());
        QVERIFY(window()->menuBar()->isVisible());
        QVERIFY(!action(QStringLiteral("actionBanFloattingDocks"))->isChecked());
        // The spectra dock is reported in the connection dock's tab group although it is still
        // hidden at this point.
        QCOMPARE(window()->tabifiedDockWidgets(dock(QStringLiteral("connectionDockWidget"))),
                 QList<QDockWidget*>{dock(QStringLiteral("dspDockWidget"))});
        // Both docks on the right start hidden, so they are shown before their tab group is
        // compared.
        dock(QStringLiteral("healthStateDockWidget"))->show();
        dock(QStringLiteral("validationDockWidget"))->show();
        QCOMPARE(window()->tabifiedDockWidgets(dock(QStringLiteral("healthStateDockWidget"))),
                 QList<QDockWidget*>{dock(QStringLiteral("validationDockWidget"))});

        const QStringList areas{"leftMinimizationArea", "bottomMinimizationArea", "rightMinimizationArea"};
        const QList<Qt::ToolBarArea> edges{Qt::LeftToolBarArea, Qt::BottomToolBarArea, Qt::RightToolBarArea};
        // The two lists are parallel: the area at an index must sit on the edge at the same index.
        for (int i = 0; i < areas.size(); ++i) {
            QVERIFY(area(areas[i]));
            QCOMPARE(window()->toolBarArea(area(areas[i])), edges[i]);
            QVERIFY(area(areas[i])->minimizedDocks().isEmpty());
        }
        // The whole value is compared, so Qt's default options, AnimatedDocks and
        // AllowTabbedDocks, must be off.
        QCOMPARE(window()->dockOptions(), QMainWindow::ForceTabbedDocks);
        // The left docks own the bottom left corner, so they reach down beside the bottom docks.
        // bottomAreaKeepsClearOfTheLeftDocks() checks that the minimized bars respect this.
        QCOMPARE(window()->corner(Qt::BottomLeftCorner), Qt::LeftDockWidgetArea);
        QCOMPARE(window()->corner(Qt::TopRightCorner), Qt::RightDockWidgetArea);
    }

    void minimizingFromTheDisplayMenuMovesTheDockIntoItsArea()
    {
        CustomDockWidget* selection = dock(QStringLiteral("selectionDockWidget"));
        MinimizationArea* left = area(QStringLiteral("leftMinimizationArea"));
        // One action works both ways: this trigger minimizes the dock, and the second one below
        // restores it.
        selection->toggleMinimizeAction()->trigger();
        QVERIFY(!selection->isExpanded());
        QVERIFY(selection->isHidden());
        QCOMPARE(left->minimizedDocks(), QList<CustomDockWidget*>{selection});
        QCOMPARE(left->titleBar(selection)->title(), QStringLiteral("Sélection"));

        selection->toggleMinimizeAction()->trigger();
        QVERIFY(selection->isExpanded());
        QVERIFY(selection->isVisible());
        QVERIFY(left->minimizedDocks().isEmpty());
    }

    void areaBarsRestoreUndockAndCloseTheirDock()
    {
        CustomDockWidget* connection = dock(QStringLiteral("connectionDockWidget"));
        MinimizationArea* bottom = area(QStringLiteral("bottomMinimizationArea"));

        connection->titleBar()->button(CustomTitleBar::CollapseButton)->click();
        QVERIFY(connection->isHidden());
        // A QPointer becomes null when its object is destroyed, which lets the test see that the
        // area drops the bar once the dock has left it.
        QPointer<CustomTitleBar> bar = bottom->titleBar(connection);
        QVERIFY(bar);
        bar->button(CustomTitleBar::UndockButton)->click();
        QVERIFY(connection->isExpanded());
        QVERIFY(connection->isFloating());
        QVERIFY(connection->isVisible());
        QVERIFY(bottom->minimizedDocks().isEmpty());
        // The check polls because the bar's own button started the removal, and the bar may be
        // destroyed only once the event loop runs.
        QTRY_VERIFY(bar.isNull());

        // The dock was left floating by the first half, so it is docked again before it is
        // collapsed for the close button.
        connection->setFloating(false);
        connection->collapse();
        bottom->titleBar(connection)->button(CustomTitleBar::CloseButton)->click();
        // Closing from the area also ends the minimized state: the dock ends up hidden but
        // expanded, and the area no longer holds it.
        QVERIFY(connection->isExpanded());
        QVERIFY(connection->isHidden());
        QVERIFY(bottom->minimizedDocks().isEmpty());
        QVERIFY(!connection->toggleShowAction()->isChecked());
    }

    void bottomAreaKeepsClearOfTheLeftDocks()
    {
        CustomDockWidget* selection = dock(QStringLiteral("selectionDockWidget"));
        MinimizationArea* left = area(QStringLiteral("leftMinimizationArea"));
        MinimizationArea* bottom = area(QStringLiteral("bottomMinimizationArea"));
        CustomDockWidget* connection = dock(QStringLiteral("connectionDockWidget"));
        // The layout may not grant exactly 300 px, so the width really obtained is read below and
        // must reach 250 for the comparison to mean something.
        window()->resizeDocks({selection}, {300}, Qt::Horizontal);
        connection->collapse();
        CustomTitleBar* bar = bottom->titleBar(connection);
        const int selectionWidth = selection->width();
        QVERIFY(selectionWidth >= 250);
        QTRY_VERIFY(bar->x() >= selectionWidth);

        // With the dock minimized, its column is replaced by the narrow left area. The bottom bar
        // must move left of the old dock width, but not below the width the left area asks for.
        // The width was stored earlier because the dock is now hidden.
        selection->collapse();
        QTRY_VERIFY(left->sizeHint().width() > 0);
        QTRY_VERIFY(bar->x() < selectionWidth);
        QVERIFY(bar->x() >= left->sizeHint().width());
    }

    void savedLayoutComesBackAfterARestart()
    {
        // The spectra dock starts hidden, so it is shown first and then collapsed, which gives the
        // saved layout a minimized dock.
        dock(QStringLiteral("dspDockWidget"))->show();
        dock(QStringLiteral("dspDockWidget"))->collapse();
        dock(QStringLiteral("healthStateDockWidget"))->show();
        action(QStringLiteral("actionHideMenuBar"))->trigger();
        action(QStringLiteral("actionBanFloattingDocks"))->trigger();
        // Wider than the window's minimum, which the docks' panels set.
        window()->setGeometry(QRect(40, 50, 1100, 760));
        action(QStringLiteral("actionSaveLayout"))->trigger();

        // From here on each dock, action and area is looked up again, so that the checks read the
        // restarted window and not objects of the one before.
        m_program->startWindow();
        QCOMPARE(window()->geometry().size(), QSize(1100, 760));
        QVERIFY(!dock(QStringLiteral("dspDockWidget"))->isExpanded());
        QCOMPARE(area(QStringLiteral("bottomMinimizationArea"))->minimizedDocks(),
                 QList<CustomDockWidget*>{dock(QStringLiteral("dspDockWidget"))});
        QVERIFY(dock(QStringLiteral("healthStateDockWidget"))->isVisible());
        QVERIFY(action(QStringLiteral("actionHideMenuBar"))->isChecked());
        QVERIFY(window()->menuBar()->isHidden());
        QVERIFY(action(QStringLiteral("actionBanFloattingDocks"))->isChecked());
        QVERIFY(!dock(QStringLiteral("selectionDockWidget"))->features().testFlag(QDockWidget::DockWidgetFloatable));
        // The ban must reach minimized docks too: the bar in the area would otherwise still offer
        // to undock one.
        QVERIFY(area(QStringLiteral("bottomMinimizationArea"))
                    ->titleBar(dock(QStringLiteral("dspDockWidget")))
                    ->button(CustomTitleBar::UndockButton)
                    ->isHidden());
    }

    void timeSeriesToolBarIsKeptBySaveAndShownByTheFactoryLayout()
    {
        timeSeriesToolBarToggle()->trigger();
        QVERIFY(timeSeriesToolBar()->isHidden());
        action(QStringLiteral("actionSaveLayout"))->trigger();
        QVERIFY(!settings()->getMainWindowsVisualizationBarIsVisible());

        m_program->startWindow();
        QVERIFY(!timeSeriesToolBarToggle()->isChecked());
        QVERIFY(timeSeriesToolBar()->isHidden());

        // Loading the factory layout shows the tool bar but leaves the stored setting at false,
        // which is why reloading the saved layout afterwards hides it again.
        action(QStringLiteral("actionLoadDefaultLayout"))->trigger();
        QVERIFY(timeSeriesToolBarToggle()->isChecked());
        QVERIFY(timeSeriesToolBar()->isVisible());
        QVERIFY(!settings()->getMainWindowsVisualizationBarIsVisible());

        action(QStringLiteral("actionLoadLayout"))->trigger();
        QVERIFY(!timeSeriesToolBarToggle()->isChecked());
        QVERIFY(timeSeriesToolBar()->isHidden());
    }

    void closingSavesNothing()
    {
        const QByteArray saved = settings()->getMainWindowState();
        // Showing a dock makes the live layout differ from the stored one, so a save on closing
        // would change the stored bytes.
        dock(QStringLiteral("validationDockWidget"))->show();
        window()->close();
        QCOMPARE(settings()->getMainWindowState(), saved);
    }

    void factoryLayoutLeavesTheSavedLayoutForReload()
    {
        dock(QStringLiteral("selectionDockWidget"))->collapse();
        dock(QStringLiteral("validationDockWidget"))->show();
        action(QStringLiteral("actionHideMenuBar"))->trigger();
        action(QStringLiteral("actionSaveLayout"))->trigger();
        // The window is maximized after the save, so the factory layout has a state to undo that
        // the saved layout does not hold.
        window()->showMaximized();
        const QByteArray saved = settings()->getMainWindowState();

        action(QStringLiteral("actionLoadDefaultLayout"))->trigger();
        QVERIFY(!window()->isMaximized());
        // The factory size, as far as the screen shows it whole with the window's frame.
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The frame geometry includes the window's decorations and size() does not, so the
        // difference is what they take from the screen.
        const QSize frame = window()->frameGeometry().size() - window()->size();
        // The size is polled because a window system may apply a resize some time after it was
        // asked for.
        QTRY_COMPARE(window()->size(), QSize(800, 600).boundedTo(screen - frame));
        QVERIFY(window()->menuBar()->isVisible());
        QVERIFY(!action(QStringLiteral("actionHideMenuBar"))->isChecked());
        QVERIFY(dock(QStringLiteral("selectionDockWidget"))->isExpanded());
        QVERIFY(dock(QStringLiteral("selectionDockWidget"))->isVisible());
        QVERIFY(dock(QStringLiteral("validationDockWidget"))->isHidden());
        QVERIFY(area(QStringLiteral("leftMinimizationArea"))->minimizedDocks().isEmpty());
        QCOMPARE(settings()->getMainWindowState(), saved);

        // The stored state was untouched by the factory layout, so this brings back what was
        // saved: selection minimized, validation shown and the menu bar hidden.
        action(QStringLiteral("actionLoadLayout"))->trigger();
        QVERIFY(!dock(QStringLiteral("selectionDockWidget"))->isExpanded());
        QVERIFY(dock(QStringLiteral("validationDockWidget"))->isVisible());
        QVERIFY(window()->menuBar()->isHidden());
    }

    void floatingBanDocksEveryDockAndLiftsToMovableAndFloatable()
    {
        CustomDockWidget* connection = dock(QStringLiteral("connectionDockWidget"));
        // The dock floats before the ban is triggered, so the test sees that the ban docks it
        // again and does not merely prevent later floating.
        connection->setFloating(true);
        QAction* ban = action(QStringLiteral("actionBanFloattingDocks"));
        ban->trigger();
        QVERIFY(!connection->isFloating());
        for (CustomDockWidget* panel : window()->findChildren<CustomDockWidget*>()) {
            QVERIFY(!panel->features().testFlag(QDockWidget::DockWidgetFloatable));
            QVERIFY(!panel->features().testFlag(QDockWidget::DockWidgetMovable));
            QVERIFY(panel->titleBar()->button(CustomTitleBar::UndockButton)->isHidden());
        }
        ban->trigger();
        CustomDockWidget* selection = dock(QStringLiteral("selectionDockWidget"));
        // The selection dock is not closable, so its restored features are exactly these two. The
        // connection dock must also keep its closable flag through the ban.
        QCOMPARE(selection->features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        QVERIFY(connection->features().testFlag(QDockWidget::DockWidgetClosable));
        QVERIFY(connection->features().testFlag(QDockWidget::DockWidgetFloatable));
    }

    // A window saved on a second screen came back with 158 of its 1,600 px on the one left.
    void savedPlaceComesBackOnlyWhereAScreenShowsIt_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("placed");
        const QRect laptop(0, 0, 1920, 1040);
        QTest::newRow("on its screen") << QList<QRect>{laptop} << QRect(100, 60, 1600, 900) << QRect(100, 60, 1600, 900);
        QTest::newRow("on a second screen still there") << QList<QRect>{laptop, QRect(1920, 0, 1920, 1040)}
                                                        << QRect(2000, 40, 1600, 900) << QRect(2000, 40, 1600, 900);
        // The right edge, 1762 + 1600 = 3362, lies past 1920, so x becomes 1920 - 1600 = 320. The
        // height fits, as 40 + 900 = 940 is within 1040, so y stays.
        QTest::newRow("on a second screen unplugged")
            << QList<QRect>{laptop} << QRect(1762, 40, 1600, 900) << QRect(320, 40, 1600, 900);
        // The size is cut to the screen in both directions, from 1600 x 900 to 1280 x 680, which
        // leaves the screen's origin as the only place.
        QTest::newRow("larger than the screen left")
            << QList<QRect>{QRect(0, 0, 1280, 680)} << QRect(2100, 30, 1600, 900) << QRect(0, 0, 1280, 680);
        // Only the bottom 100 px would show, as -500 + 600 = 100. The window moves down to y = 0
        // and keeps its x, which already fits.
        QTest::newRow("above the screens") << QList<QRect>{laptop} << QRect(100, -500, 800, 600)
                                           << QRect(100, 0, 800, 600);
        // The window spans x from 1800 to 2800, so the first screen shows 120 px of its width and
        // the second 880. It goes to the second, at that screen's left edge and top.
        QTest::newRow("onto the screen showing most of it")
            << QList<QRect>{laptop, QRect(1920, 0, 1280, 1024)} << QRect(1800, -300, 1000, 700)
            << QRect(1920, 0, 1000, 700);
        // With no screen to fit the window to, the saved rectangle comes back unchanged.
        QTest::newRow("no screen") << QList<QRect>{} << QRect(5000, 50, 800, 600) << QRect(5000, 50, 800, 600);
    }

    void savedPlaceComesBackOnlyWhereAScreenShowsIt()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, saved);
        QTEST(WindowPlacement::onScreens(saved, screens), "placed");
    }

    // The factory layout's window, wherever it was moved to, is shown whole.
    void factoryPlaceIsWhollyOnAScreen_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("placed");
        const QRect screen(0, 0, 1600, 1000);
        QTest::newRow("whole already") << QList<QRect>{screen} << QRect(100, 300, 800, 600) << QRect(100, 300, 800, 600);
        // The window would end at 1400 + 800 = 2200 on a screen 1600 wide, so x becomes 1600 - 800
        // = 800.
        QTest::newRow("three quarters off the right")
            << QList<QRect>{screen} << QRect(1400, 300, 800, 600) << QRect(800, 300, 800, 600);
        QTest::newRow("below the screen") << QList<QRect>{screen} << QRect(200, 900, 800, 600) << QRect(200, 400, 800, 600);
        // From 1500 to 2300, the first screen shows 100 px of the width and the second 700, so the
        // window starts at the second screen's left edge.
        QTest::newRow("across two screens, onto the one showing most")
            << QList<QRect>{screen, QRect(1600, 0, 1280, 1024)} << QRect(1500, 100, 800, 600)
            << QRect(1600, 100, 800, 600);
        // Just the height is cut, from 600 to 550, which forces y to 0. The width still fits, with
        // x = 1024 - 800 = 224.
        QTest::newRow("larger than the screen") << QList<QRect>{QRect(0, 0, 1024, 550)} << QRect(500, 20, 800, 600)
                                                << QRect(224, 0, 800, 550);
    }

    void factoryPlaceIsWhollyOnAScreen()
    {
        QFETCH(QList<QRect>, screens);
        // This local hides the fixture's window() function for the rest of the test.
        QFETCH(QRect, window);
        QTEST(WindowPlacement::whollyOnAScreen(window, screens), "placed");
    }

    // With no place saved the window takes a roomy share of the screen, centred; a small screen
    // still gets the classic size it has room for.
    void firstPlaceIsAShareOfTheScreen_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("placed");
        // The share is 80 % of the width and 85 % of the height: 1536 of 1920 and 918 of 1080.
        // Half of what remains gives the margins, 192 and 81.
        QTest::newRow("office screen") << QRect(0, 0, 1920, 1080) << QRect(192, 81, 1536, 918);
        // The screen's own origin is added to the margins: 1920 + 256 = 2176 and 30 + 106 = 136.
        // The height, 85 % of 1410, is 1198.5 and is rounded down.
        QTest::newRow("second screen with a panel") << QRect(1920, 30, 2560, 1410) << QRect(2176, 136, 2048, 1198);
        // 85 % of 600 would be 510, below the classic height of 600, so the full height is taken.
        // The width, 80 % of 1024, is 819 and already above 800.
        QTest::newRow("netbook") << QRect(0, 0, 1024, 600) << QRect(102, 0, 819, 600);
        // Both shares fall below 800 x 600 and the screen is smaller than that too, so the window
        // fills the screen.
        QTest::newRow("smaller than classic") << QRect(0, 0, 640, 480) << QRect(0, 0, 640, 480);
    }

    void firstPlaceIsAShareOfTheScreen()
    {
        QFETCH(QRect, screen);
        QTEST(WindowPlacement::firstPlace(screen), "placed");
    }

    // The window of a layout saved on a screen there is no more, and the factory layout's.
    void windowComesBackOnTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window()->setGeometry(QRect(screen.right() + 400, screen.top() + 50, 700, 500));
        action(QStringLiteral("actionSaveLayout"))->trigger();
        m_program->startWindow();
        QVERIFY2(screen.contains(window()->frameGeometry()), qPrintable(QStringLiteral("%1,%2").arg(window()->x()).arg(window()->y())));
        // The size is compared with the stored one and not with 700 x 500, because the docks'
        // panels set a minimum that may be larger.
        QCOMPARE(window()->size(), settings()->getMainWindowGeometryAsQRect().size());

        // Out of sight, and mostly off the screen with its top-left corner on it: the factory
        // layout shows the whole window either way.
        for (const int left : {screen.right() + 400, screen.right() - 199}) {
            // right() is the last column inside the screen, so the second position, right() - 199,
            // leaves 200 columns of the window on it.
            window()->move(left, screen.top() + 50);
            action(QStringLiteral("actionLoadDefaultLayout"))->trigger();
            // The factory size, as far as the screen shows it with the window's frame.
            const QSize frame = window()->frameGeometry().size() - window()->size();
            QTRY_COMPARE(window()->size(), QSize(800, 600).boundedTo(screen.size() - frame));
            QVERIFY2(screen.contains(window()->frameGeometry()),
                     qPrintable(QStringLiteral("from %1: %2,%3").arg(left).arg(window()->x()).arg(window()->y())));
        }
    }

    void damagedSavedLayoutStillOpensTheWindow()
    {
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end and leave the array empty.
        settings()->setMainWindowState(QByteArray("\x00\x01 pas un état de fenêtre", 24));
        settings()->setMainWindowGeometryAsQRect(QRect());
        // The capture is created before the window starts, so that it is there when the two errors
        // are logged during the start.
        LogCapture capture;
        m_program->startWindow();
        QVERIFY(window()->isVisible());
        // The place of a first start, as far as the screen shows it with the window's frame.
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        const QSize frame = window()->frameGeometry().size() - window()->size();
        QTRY_COMPARE(window()->size(), WindowPlacement::firstPlace().size().boundedTo(screen - frame));
        QVERIFY(dock(QStringLiteral("selectionDockWidget"))->isVisible());
        QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Disposition de la fenêtre enregistrée illisible")));
        QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Géométrie de la fenêtre enregistrée illisible")));
    }

    // The banner's row is kept between messages: the controls below it stay under the pointer
    // when a message shows and when it goes, in the layout a session saved while the row came
    // and went too. Its close button is there only with a message, the list once one came.
    void bannerMovesNoControl()
    {
        QWidget* connectionDock = dock(QStringLiteral("connectionDockWidget"));
        QWidget* central = window()->centralWidget();
        // The layout is activated first so that a pending change is applied before the positions
        // are read. Without this, a control about to move could still report its old place.
        const auto places = [&] {
            window()->layout()->activate();
            return QList<QPoint>{central->mapTo(window(), QPoint()), connectionDock->mapTo(window(), QPoint())};
        };
        // isVisibleTo() counts the buttons that show whenever the window does, whether or not the
        // window itself is on screen.
        const auto bannerButtonsShown = [this] {
            int shown = 0;
            for (const QAbstractButton* button : banner()->findChildren<QAbstractButton*>())
                shown += button->isVisibleTo(window()) ? 1 : 0;
            return shown;
        };
        const QList<QPoint> before = places();
        QCOMPARE(bannerButtonsShown(), 0);

        const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("TestMainWindow"));
        HALVOREN_LOG(logger, LogLevels::ErrorToast, QStringLiteral("Connexion au VR7 impossible"));
        QVERIFY(banner()->isShowingMessage());
        QCOMPARE(places(), before);
        QCOMPARE(bannerButtonsShown(), 1);
        HALVOREN_LOG(logger, LogLevels::ErrorToast, QStringLiteral("Liaison perdue"));
        QCOMPARE(places(), before);
        // The first message brought the close button alone. The second replaces it as the current
        // message, so the list button joins it.
        QCOMPARE(bannerButtonsShown(), 2);

        // A layout saved while the row was hidden, as every earlier version saved it.
        toastBar()->hide();
        action(QStringLiteral("actionSaveLayout"))->trigger();
        toastBar()->show();
        banner()->findChild<QPushButton*>(QStringLiteral("pushButtonClose"))->click();
        QVERIFY(!banner()->isShowingMessage());
        QCOMPARE(places(), before);
        // The close button goes with the message, while the list button stays because a message
        // has come before.
        QCOMPARE(bannerButtonsShown(), 1);
        // The saved state says the row is hidden, so the load has to show it again after restoring
        // that state.
        action(QStringLiteral("actionLoadLayout"))->trigger();
        QVERIFY(toastBar()->isVisible());
        QCOMPARE(places(), before);
        action(QStringLiteral("actionLoadDefaultLayout"))->trigger();
        QVERIFY(toastBar()->isVisible());
        // Nothing offers to hide the row.
        QScopedPointer<QMenu> toolBars(window()->createPopupMenu());
        // Either way is accepted: the row's toggle action may be absent from the window's context
        // menu, or be in it but invisible.
        QVERIFY(!toolBars->actions().contains(toastBar()->toggleViewAction())
                || !toastBar()->toggleViewAction()->isVisible());
    }
};

HALVOREN_GUI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
