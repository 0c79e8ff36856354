#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"
#include "ScriptedPrompter.h"
#include "TestFileNode.h"
#include "actions/ActionManager.h"
#include "actions/CreateDataSourceAction.h"
#include "dialogs/ConfigureRecordingDialog.h"
#include "i18n/I18NManager.h"
#include "log/LoggerFactory.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/WindowPlacement.h"
#include "widgets/docks/CustomDockWidget.h"
#include "widgets/docks/CustomTitleBar.h"
#include "widgets/docks/MinimizationArea.h"
#include "utils/qt/TypedDateTimeField.h"
#include "utils/qt/TypedNumberSpinBox.h"

#include "ConnectionConfigurationManager.h"
#include "DataSourceController.h"
#include "DataSourceDriverManager.h"
#include "IDataManager.h"
#include "IDataSourceDriver.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "settings/HalvorenSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QTextEdit>
#include <QDialog>
#include <QDockWidget>
#include <QSignalSpy>
#include <QGuiApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidgetItem>

#include <algorithm>

using namespace Halvoren::Core::Log;

// The main window as the operator gets it: its frame, docks and minimization areas, the
// saved, reloaded and factory layouts, the menu bar that hides, and its reactions to the
// active data source, the recent connections, files and the manual.
class TestMainWindow : public QObject
{
    Q_OBJECT

    QScopedPointer<ProgramFixture> m_program;
    IFakeDataSourceControl* m_fake = nullptr;
    QSharedPointer<TestFileNode> m_device;

    MainWindow* window() const { return m_program->window(); }
    HalvorenSettings* settings() const { return m_program->application()->getSettings(); }
    ConnectionConfigurationManager* recentConnections() const
    {
        return m_program->application()->getConnectionConfigurationManager();
    }

    template<typename T>
    T* child(const QString& name) const
    {
        return window()->findChild<T*>(name);
    }
    CustomDockWidget* dock(const QString& name) const { return child<CustomDockWidget>(name); }
    MinimizationArea* area(const QString& name) const { return child<MinimizationArea>(name); }
    QAction* action(const QString& name) const { return child<QAction>(name); }
    QMenu* menu(const QString& name) const { return child<QMenu>(name); }
    QTabWidget* tabs() const { return child<QTabWidget>(QStringLiteral("tabWidget")); }

    static QStringList texts(const QList<QAction*>& actions)
    {
        QStringList result;
        for (QAction* entry : actions)
            result << (entry->isSeparator() ? QStringLiteral("--") : entry->text());
        return result;
    }

    QMenu* recentMenu() const
    {
        for (QAction* entry : menu(QStringLiteral("menuDataSource"))->actions())
            if (entry->menu() && entry->text() == QStringLiteral("Sources de données récentes"))
                return entry->menu();
        return nullptr;
    }

    void addRecent(const QString& port, const QString& description = QString())
    {
        recentConnections()->addConfiguration(QStringLiteral("FakeDriver"), QStringLiteral("2.1.0"),
                                              description.isEmpty() ? QStringLiteral("Fake ") + port : description,
                                              Configuration{{QStringLiteral("port"), port}});
    }

    // One key press as the platform delivers it: the modifiers held before the key, which
    // the event adds the pressed modifier key to (Alt alone reads as exactly Alt).
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(window(), &press);
    }

    QAction* timeSeriesToolBarToggle() const
    {
        for (QAction* entry : menu(QStringLiteral("menuDisplay"))->actions())
            if (entry->text() == QStringLiteral("Barre d'outils de visualisation"))
                return entry;
        return nullptr;
    }
    QWidget* timeSeriesToolBar() const
    {
        return child<QWidget>(QStringLiteral("visualization"))->findChild<QWidget*>(QStringLiteral("toolbar"));
    }

    QToolBar* toastBar() const { return child<QToolBar>(QStringLiteral("toastWidget")); }
    QString toastText() const { return toastBar()->findChild<QLabel*>(QStringLiteral("labelMessage"))->text(); }

private slots:
    void initTestCase() { m_program.reset(new ProgramFixture); }
    void cleanupTestCase() { m_program.reset(); }

    void init()
    {
        m_program->resetState();
        m_program->startWindow();
    }

    void frameHasItsTitleNamesMenusAndToolBars()
    {
        QCOMPARE(window()->windowTitle(), QStringLiteral("Halvoren 1.0.2"));
        QCOMPARE(window()->objectName(), QStringLiteral("HalvorenMainWindow"));

        QStringList menus;
        for (QAction* entry : window()->menuBar()->actions())
            menus << entry->menu()->objectName() + QLatin1Char('=') + entry->text();
        QCOMPARE(menus, (QStringList{"menuFile=&Fichier", QStringLiteral("menuDataSource=&Source de données"),
                                     "menuView=&Visualisation", "menuCalibration=&Calibration",
                                     "menuDisplay=&Affichage", "menu=?"}));
        QCOMPARE(texts(menu(QStringLiteral("menu"))->actions()).mid(0, 2), (QStringList{"Aide", "A propos"}));
        QCOMPARE(texts(menu(QStringLiteral("menuFile"))->actions()).last(), QStringLiteral("Quitter"));
        QCOMPARE(texts(menu(QStringLiteral("menuDisplay"))->actions()),
                 (QStringList{QStringLiteral("Sélection"), "Connexion", QStringLiteral("Etat de santés"), "DSP",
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
        QVERIFY(toastBar() && toastBar()->isHidden());
        QCOMPARE(window()->toolBarArea(toastBar()), Qt::TopToolBarArea);
        QVERIFY(window()->toolBarBreak(toastBar()));
        QVERIFY(window()->findChild<QWidget*>(QStringLiteral("toast")));
        const QList<QProgressBar*> bars = mainToolBar->findChildren<QProgressBar*>();
        QCOMPARE(bars.size(), 1);
        QVERIFY(bars.first()->isHidden());
    }

    void docksAndAreasAtFirstStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Qt::DockWidgetArea>("area");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("closable");

        QTest::newRow("selection") << "selectionDockWidget" << QStringLiteral("Sélection") << Qt::LeftDockWidgetArea
                                   << true << false;
        QTest::newRow("connection") << "connectionDockWidget" << "Connexion" << Qt::BottomDockWidgetArea << true << true;
        QTest::newRow("health states") << "healthStateDockWidget" << QStringLiteral("Etat de santés")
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
        QCOMPARE(window()->tabifiedDockWidgets(dock(QStringLiteral("connectionDockWidget"))),
                 QList<QDockWidget*>{dock(QStringLiteral("dspDockWidget"))});
        dock(QStringLiteral("healthStateDockWidget"))->show();
        dock(QStringLiteral("validationDockWidget"))->show();
        QCOMPARE(window()->tabifiedDockWidgets(dock(QStringLiteral("healthStateDockWidget"))),
                 QList<QDockWidget*>{dock(QStringLiteral("validationDockWidget"))});

        const QStringList areas{"leftMinimizationArea", "bottomMinimizationArea", "rightMinimizationArea"};
        const QList<Qt::ToolBarArea> edges{Qt::LeftToolBarArea, Qt::BottomToolBarArea, Qt::RightToolBarArea};
        for (int i = 0; i < areas.size(); ++i) {
            QVERIFY(area(areas[i]));
            QCOMPARE(window()->toolBarArea(area(areas[i])), edges[i]);
            QVERIFY(area(areas[i])->minimizedDocks().isEmpty());
        }
        QCOMPARE(window()->dockOptions(), QMainWindow::ForceTabbedDocks);
        QCOMPARE(window()->corner(Qt::BottomLeftCorner), Qt::LeftDockWidgetArea);
        QCOMPARE(window()->corner(Qt::TopRightCorner), Qt::RightDockWidgetArea);
    }

    void minimizingFromTheDisplayMenuMovesTheDockIntoItsArea()
    {
        CustomDockWidget* selection = dock(QStringLiteral("selectionDockWidget"));
        MinimizationArea* left = area(QStringLiteral("leftMinimizationArea"));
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
        QPointer<CustomTitleBar> bar = bottom->titleBar(connection);
        QVERIFY(bar);
        bar->button(CustomTitleBar::UndockButton)->click();
        QVERIFY(connection->isExpanded());
        QVERIFY(connection->isFloating());
        QVERIFY(connection->isVisible());
        QVERIFY(bottom->minimizedDocks().isEmpty());
        QTRY_VERIFY(bar.isNull());

        connection->setFloating(false);
        connection->collapse();
        bottom->titleBar(connection)->button(CustomTitleBar::CloseButton)->click();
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
        window()->resizeDocks({selection}, {300}, Qt::Horizontal);
        connection->collapse();
        CustomTitleBar* bar = bottom->titleBar(connection);
        const int selectionWidth = selection->width();
        QVERIFY(selectionWidth >= 250);
        QTRY_VERIFY(bar->x() >= selectionWidth);

        selection->collapse();
        QTRY_VERIFY(left->sizeHint().width() > 0);
        QTRY_VERIFY(bar->x() < selectionWidth);
        QVERIFY(bar->x() >= left->sizeHint().width());
    }

    void savedLayoutComesBackAfterARestart()
    {
        dock(QStringLiteral("dspDockWidget"))->show();
        dock(QStringLiteral("dspDockWidget"))->collapse();
        dock(QStringLiteral("healthStateDockWidget"))->show();
        action(QStringLiteral("actionHideMenuBar"))->trigger();
        action(QStringLiteral("actionBanFloattingDocks"))->trigger();
        // Wider than the window's minimum, which the docks' panels set.
        window()->setGeometry(QRect(40, 50, 1100, 760));
        action(QStringLiteral("actionSaveLayout"))->trigger();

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
        window()->showMaximized();
        const QByteArray saved = settings()->getMainWindowState();

        action(QStringLiteral("actionLoadDefaultLayout"))->trigger();
        QVERIFY(!window()->isMaximized());
        // The factory size, as far as the screen shows it whole with the window's frame.
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        const QSize frame = window()->frameGeometry().size() - window()->size();
        QTRY_COMPARE(window()->size(), QSize(800, 600).boundedTo(screen - frame));
        QVERIFY(window()->menuBar()->isVisible());
        QVERIFY(!action(QStringLiteral("actionHideMenuBar"))->isChecked());
        QVERIFY(dock(QStringLiteral("selectionDockWidget"))->isExpanded());
        QVERIFY(dock(QStringLiteral("selectionDockWidget"))->isVisible());
        QVERIFY(dock(QStringLiteral("validationDockWidget"))->isHidden());
        QVERIFY(area(QStringLiteral("leftMinimizationArea"))->minimizedDocks().isEmpty());
        QCOMPARE(settings()->getMainWindowState(), saved);

        action(QStringLiteral("actionLoadLayout"))->trigger();
        QVERIFY(!dock(QStringLiteral("selectionDockWidget"))->isExpanded());
        QVERIFY(dock(QStringLiteral("validationDockWidget"))->isVisible());
        QVERIFY(window()->menuBar()->isHidden());
    }

    void floatingBanDocksEveryDockAndLiftsToMovableAndFloatable()
    {
        CustomDockWidget* connection = dock(QStringLiteral("connectionDockWidget"));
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
        QTest::newRow("on a second screen unplugged")
            << QList<QRect>{laptop} << QRect(1762, 40, 1600, 900) << QRect(320, 40, 1600, 900);
        QTest::newRow("larger than the screen left")
            << QList<QRect>{QRect(0, 0, 1280, 680)} << QRect(2100, 30, 1600, 900) << QRect(0, 0, 1280, 680);
        QTest::newRow("above the screens") << QList<QRect>{laptop} << QRect(100, -500, 800, 600)
                                           << QRect(100, 0, 800, 600);
        QTest::newRow("onto the screen showing most of it")
            << QList<QRect>{laptop, QRect(1920, 0, 1280, 1024)} << QRect(1800, -300, 1000, 700)
            << QRect(1920, 0, 1000, 700);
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
        QTest::newRow("three quarters off the right")
            << QList<QRect>{screen} << QRect(1400, 300, 800, 600) << QRect(800, 300, 800, 600);
        QTest::newRow("below the screen") << QList<QRect>{screen} << QRect(200, 900, 800, 600) << QRect(200, 400, 800, 600);
        QTest::newRow("across two screens, onto the one showing most")
            << QList<QRect>{screen, QRect(1600, 0, 1280, 1024)} << QRect(1500, 100, 800, 600)
            << QRect(1600, 100, 800, 600);
        QTest::newRow("larger than the screen") << QList<QRect>{QRect(0, 0, 1024, 550)} << QRect(500, 20, 800, 600)
                                                << QRect(224, 0, 800, 550);
    }

    void factoryPlaceIsWhollyOnAScreen()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, window);
        QTEST(WindowPlacement::whollyOnAScreen(window, screens), "placed");
    }

    // The window of a layout saved on a screen there is no more, and the factory layout's.
    void windowComesBackOnTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window()->setGeometry(QRect(screen.right() + 400, screen.top() + 50, 700, 500));
        action(QStringLiteral("actionSaveLayout"))->trigger();
        m_program->startWindow();
        QVERIFY2(screen.contains(window()->frameGeometry()), qPrintable(QStringLiteral("%1,%2").arg(window()->x()).arg(window()->y())));
        QCOMPARE(window()->size(), settings()->getMainWindowGeometryAsQRect().size());

        // Out of sight, and mostly off the screen with its top-left corner on it: the factory
        // layout shows the whole window either way.
        for (const int left : {screen.right() + 400, screen.right() - 199}) {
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
        settings()->setMainWindowState(QByteArray("\x00\x01 pas un état de fenêtre", 24));
        settings()->setMainWindowGeometryAsQRect(QRect());
        LogCapture capture;
        m_program->startWindow();
        QVERIFY(window()->isVisible());
        QCOMPARE(window()->size(), QSize(800, 600));
        QVERIFY(dock(QStringLiteral("selectionDockWidget"))->isVisible());
        QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Disposition de la fenêtre enregistrée illisible")));
        QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("Géométrie de la fenêtre enregistrée illisible")));
    }

    void hiddenMenuBarShowsOnAltAndHidesOnAnyOtherInput()
    {
        QMenuBar* bar = window()->menuBar();
        pressKey(Qt::Key_Alt, Qt::NoModifier);
        QVERIFY(bar->isVisible());

        action(QStringLiteral("actionHideMenuBar"))->trigger();
        QVERIFY(bar->isHidden());
        pressKey(Qt::Key_Alt, Qt::NoModifier);
        QVERIFY(bar->isVisible());
        pressKey(Qt::Key_A, Qt::NoModifier);
        QVERIFY(bar->isHidden());
        pressKey(Qt::Key_Alt, Qt::ShiftModifier);
        QVERIFY(bar->isHidden());

        pressKey(Qt::Key_Alt, Qt::NoModifier);
        QVERIFY(bar->isVisible());
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 2, bar->height() / 2));
        QVERIFY(bar->isVisible());
        QTest::mouseClick(tabs(), Qt::LeftButton);
        QVERIFY(bar->isHidden());
    }

    void spaceGoesToTheFocusedControlFirst_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("pauses");
        QTest::newRow("the validation's check box") << "validateCheckBox" << false;
        QTest::newRow("the validation's comment") << "commentaryTextEdit" << false;
        QTest::newRow("the health states' tree") << "treeWidget" << false;
        QTest::newRow("the time series' view") << "visualization" << true;
    }

    // Space ticks, presses or types in the focused control that uses it; elsewhere it is the
    // pause key of the plots.
    void spaceGoesToTheFocusedControlFirst()
    {
        QFETCH(QString, focused);
        QFETCH(bool, pauses);
        window()->show();
        QApplication::setActiveWindow(window());
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QAction* pause = m_program->application()->getActionManager()->pauseVisuAction();
        QVERIFY(pause->isEnabled());
        const bool paused = pause->isChecked();
        auto* control = child<QWidget>(focused);
        QVERIFY(control);
        control->setFocusPolicy(control->focusPolicy() == Qt::NoFocus ? Qt::StrongFocus : control->focusPolicy());
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
        auto* box = qobject_cast<QCheckBox*>(control);
        const bool ticked = box && box->isChecked();
        QTest::keyClick(control, Qt::Key_Space);
        QCOMPARE(pause->isChecked(), pauses ? !paused : paused);
        if (box)
            QCOMPARE(box->isChecked(), !ticked);
        if (auto* comment = qobject_cast<QTextEdit*>(control))
            QCOMPARE(comment->toPlainText(), QStringLiteral(" "));
        if (pauses)
            pause->trigger();
    }

    void escapeGoesToAFieldHoldingARefusedTextFirst_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refused");
        QTest::newRow("a date field") << "date" << "15/12/2026 24:00";
        QTest::newRow("a date field left empty") << "date" << "";
        QTest::newRow("a number field") << "number" << "1,5";
    }

    // Escape in a field of the window showing a text it refused takes the former value back,
    // even while the plots' Escape (markers, zoom) is on; elsewhere it stays the plots' key.
    void escapeGoesToAFieldHoldingARefusedTextFirst()
    {
        QFETCH(QString, field);
        QFETCH(QString, refused);
        window()->show();
        QApplication::setActiveWindow(window());
        QVERIFY(QTest::qWaitForWindowActive(window()));
        // As when a plot is selected.
        QAction* plotsEscape = m_program->application()->getActionManager()->escapeAction();
        plotsEscape->setEnabled(true);
        QSignalSpy plotsEscaped(plotsEscape, &QAction::triggered);
        QScopedPointer<QDockWidget> dock(new QDockWidget(window()));
        QAbstractSpinBox* box = nullptr;
        if (field == QLatin1String("date")) {
            auto* date = new DateTimeField(dock.data());
            date->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
            date->setDateTime(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
            box = date;
        } else {
            auto* number = new DecimalSpinBox(dock.data());
            number->setDecimals(0);
            number->setValue(1);
            box = number;
        }
        dock->setWidget(box);
        window()->addDockWidget(Qt::LeftDockWidgetArea, dock.data());
        dock->show();
        const QString former = box->text();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        if (refused.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, refused);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), refused);
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(box->text(), former);
        QCOMPARE(plotsEscaped.count(), 0);
        // With nothing to take back, Escape is the plots' again.
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(plotsEscaped.count(), 1);
        window()->removeDockWidget(dock.data());
    }

    // Tab moves the focus on, out of the connection's log table and the validation's comment,
    // which it would otherwise walk through or fill.
    void tabLeavesTheLogTableAndTheComment_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("the log table") << "tableViewLog";
        QTest::newRow("the validation's comment") << "commentaryTextEdit";
    }

    void tabLeavesTheLogTableAndTheComment()
    {
        QFETCH(QString, focused);
        window()->show();
        QApplication::setActiveWindow(window());
        QVERIFY(QTest::qWaitForWindowActive(window()));
        auto* control = child<QWidget>(focused);
        QVERIFY(control);
        if (auto* table = qobject_cast<QTableView*>(control)) {
            // Rows of lines and columns to walk through.
            const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("TestMainWindow"));
            for (int line = 0; line < 3; ++line)
                HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("line %1").arg(line));
            QTRY_VERIFY(table->model()->rowCount() >= 3);
            table->setCurrentIndex(table->model()->index(0, 0));
        }
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        QTest::keyClick(control, Qt::Key_Tab);
        QVERIFY(!control->hasFocus());
        if (auto* comment = qobject_cast<QTextEdit*>(control))
            QVERIFY(!comment->toPlainText().contains(QLatin1Char('\t')));
    }

    void tabReachesOnlyTheControlsSeen_data()
    {
        QTest::addColumn<QString>("unseen");
        QTest::newRow("the connection under the spectra") << "covered";
        QTest::newRow("the connection floating") << "floating";
        QTest::newRow("the connection closed") << "closed";
        QTest::newRow("the connection minimized") << "minimized";
    }

    // The connection dock's controls are out of the window's Tab chain, both ways, while the
    // operator does not see them in it; the spectra over them are in it.
    void tabReachesOnlyTheControlsSeen()
    {
        QFETCH(QString, unseen);
        DataSourceController::instance()->createDataSource(QStringLiteral("FakeDriver"), false,
                                                           Configuration{{QStringLiteral("port"), QStringLiteral("COM3")}});
        window()->show();
        QApplication::setActiveWindow(window());
        QVERIFY(QTest::qWaitForWindowActive(window()));
        CustomDockWidget* connection = dock(QStringLiteral("connectionDockWidget"));
        CustomDockWidget* spectra = dock(QStringLiteral("dspDockWidget"));
        QList<QWidget*> connectionControls;
        for (QWidget* control : connection->findChildren<QWidget*>())
            if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && control->isVisibleTo(connection))
                connectionControls << control;
        QVERIFY(connectionControls.size() >= 3);
        spectra->show();
        if (unseen == QLatin1String("covered"))
            QTRY_VERIFY(!window()->rect().intersects(connection->geometry()));
        else
            spectra->close();
        if (unseen == QLatin1String("floating"))
            connection->setFloating(true);
        else if (unseen == QLatin1String("closed"))
            connection->close();
        else if (unseen == QLatin1String("minimized"))
            connection->collapse();

        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QWidget* first = tabs()->tabBar();
            QVERIFY(first->isVisible() && (first->focusPolicy() & Qt::TabFocus));
            first->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(first->hasFocus());
            QList<QWidget*> stops;
            for (int press = 0; press < 300 && (stops.isEmpty() || QApplication::focusWidget() != first); ++press) {
                QTest::keyClick(QApplication::focusWidget(), key);
                stops << QApplication::focusWidget();
            }
            QCOMPARE(QApplication::focusWidget(), first);
            for (QWidget* stop : stops)
                QVERIFY2(stop && !connection->isAncestorOf(stop), stop ? stop->metaObject()->className() : "nothing");
            if (unseen == QLatin1String("covered")) {
                const bool spectraReached = std::any_of(stops.cbegin(), stops.cend(),
                                                        [spectra](QWidget* stop) { return spectra->isAncestorOf(stop); });
                QVERIFY(spectraReached);
            }
        }
        if (unseen != QLatin1String("covered"))
            return;
        // Shown again in front, its controls are walked again.
        connection->show();
        QTRY_VERIFY(window()->rect().intersects(connection->geometry()));
        bool connectionReached = false;
        for (int press = 0; press < 300 && !connectionReached; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            connectionReached = connection->isAncestorOf(QApplication::focusWidget());
        }
        QVERIFY(connectionReached);
    }

    // A control holding the focus as its dock goes behind another gives it on to a control
    // seen: Space there would press a button the operator cannot see.
    void focusLeavesADockGoingBehindAnother()
    {
        DataSourceController::instance()->createDataSource(QStringLiteral("FakeDriver"), false,
                                                           Configuration{{QStringLiteral("port"), QStringLiteral("COM3")}});
        window()->show();
        QApplication::setActiveWindow(window());
        QVERIFY(QTest::qWaitForWindowActive(window()));
        CustomDockWidget* connection = dock(QStringLiteral("connectionDockWidget"));
        QAbstractButton* button = nullptr;
        for (QAbstractButton* candidate : connection->widget()->findChildren<QAbstractButton*>())
            if (candidate->isEnabled() && candidate->isVisibleTo(connection) && (candidate->focusPolicy() & Qt::TabFocus))
                button = candidate;
        QVERIFY(button);
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());
        QSignalSpy pressed(button, &QAbstractButton::clicked);

        // As a calibration step asks for the spectra.
        dock(QStringLiteral("dspDockWidget"))->show();
        QTRY_VERIFY(!window()->rect().intersects(connection->geometry()));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(!connection->isAncestorOf(focus), focus->metaObject()->className());
        QTest::keyClick(focus, Qt::Key_Space);
        QCOMPARE(pressed.count(), 0);
    }

    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<bool>("inADialog");
        QTest::newRow("the recording dialog's chooser") << true;
        QTest::newRow("a button of the window") << false;
    }

    // Return on a focused button presses it, as Space does: neither the dialog's OK nor
    // nothing at all.
    void returnPressesTheFocusedButton()
    {
        QFETCH(bool, inADialog);
        ScriptedPrompter prompter;
        QTemporaryDir folder;
        QScopedPointer<ConfigureRecordingDialog> dialog;
        QAbstractButton* button = nullptr;
        QWidget* shown = window();
        if (inADialog) {
            dialog.reset(new ConfigureRecordingDialog(window()));
            dialog->setFolder(folder.path());
            button = dialog->findChild<QAbstractButton*>(QStringLiteral("recordingFolderToolButton"));
            shown = dialog.data();
        } else {
            button = child<QAbstractButton>(QStringLiteral("configureRecordingToolButton"));
        }
        QVERIFY(button);
        QSignalSpy pressed(button, &QAbstractButton::clicked);
        prompter.answerFile(QString());
        if (!inADialog)
            prompter.answerDialog([](QDialog*) { return int(QDialog::Rejected); });
        shown->show();
        QApplication::setActiveWindow(shown);
        QVERIFY(QTest::qWaitForWindowActive(shown));
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(pressed.count(), 1);
        if (inADialog) {
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Folder).size(), 1);
        }
    }

    void driverTabsFollowTheActiveSource()
    {
        DataSourceController* controller = DataSourceController::instance();
        CustomDockWidget* connection = dock(QStringLiteral("connectionDockWidget"));
        controller->createDataSource(QStringLiteral("FakeDriver"), false, Configuration{{"port", "A"}});
        QTRY_COMPARE(tabs()->count(), 3);
        QCOMPARE(connection->windowTitle(), QStringLiteral("Connexion - FakeDriver - Fake A"));
        QCOMPARE(connection->toggleShowAction()->text(), connection->windowTitle());
        QPointer<QWidget> firstPage = tabs()->widget(1);

        controller->createDataSource(QStringLiteral("FakeDriver"), false, Configuration{{"port", "B"}});
        QTRY_VERIFY(firstPage.isNull());
        QCOMPARE(tabs()->count(), 3);
        QCOMPARE(tabs()->tabText(0), QStringLiteral("Visualisation"));
        QCOMPARE(connection->windowTitle(), QStringLiteral("Connexion - FakeDriver - Fake B"));

        QPointer<QWidget> secondPage = tabs()->widget(2);
        controller->destroyActiveDataSource();
        QCOMPARE(tabs()->count(), 1);
        QTRY_VERIFY(secondPage.isNull());
        QCOMPARE(connection->windowTitle(), QStringLiteral("Connexion"));
    }

    void recentSourcesMenuListsNewestFirstAndSurvivesItsOwnClick()
    {
        QVERIFY(!recentMenu()->isEnabled());
        for (const char* port : {"1", "2", "3", "4", "5", "6"})
            addRecent(QString::fromLatin1(port));
        QTRY_COMPARE(recentMenu()->actions().size(), 5);
        QVERIFY(recentMenu()->isEnabled());
        QCOMPARE(texts(recentMenu()->actions()), (QStringList{"FakeDriver: Fake 6", "FakeDriver: Fake 5",
                                                              "FakeDriver: Fake 4", "FakeDriver: Fake 3",
                                                              "FakeDriver: Fake 2"}));

        QPointer<QAction> chosen = recentMenu()->actions().at(3);
        chosen->trigger();
        // The entry outlives its own trigger; the menu is rebuilt afterwards.
        QVERIFY(!chosen.isNull());
        QCOMPARE(DataSourceController::instance()->getDataSourceConnectionConfiguration()->getDescription(),
                 QStringLiteral("Fake 3"));
        QTRY_VERIFY(chosen.isNull());
        QCOMPARE(texts(recentMenu()->actions()).first(), QStringLiteral("FakeDriver: Fake 3"));
        QCOMPARE(recentMenu()->actions().size(), 5);
    }

    void longRecentDescriptionIsElidedAfterTheDriverName()
    {
        const QString description = QStringLiteral("TCP ") + QString(200, QLatin1Char('x'));
        addRecent(QStringLiteral("9"), description);
        QTRY_COMPARE(recentMenu()->actions().size(), 1);
        const QString text = recentMenu()->actions().first()->text();
        QVERIFY(text.startsWith(QStringLiteral("FakeDriver: TCP ")));
        QVERIFY(text.endsWith(QChar(0x2026)));
        QVERIFY(QFontMetrics(QApplication::font()).horizontalAdvance(text.mid(12)) <= 500);
    }

    void lastAcquisitionRecreatesTheNewestConnectionUnconnected()
    {
        LogCapture capture;
        window()->runLastAcquisition();
        QVERIFY(!DataSourceController::instance()->isDataSourceActive());
        QVERIFY(capture.contains(LogLevels::Debug, QStringLiteral("Aucune configuration à charger")));

        addRecent(QStringLiteral("old"));
        addRecent(QStringLiteral("new"));
        window()->runLastAcquisition();
        DataSourceController* controller = DataSourceController::instance();
        QVERIFY(controller->isDataSourceActive());
        QCOMPARE(controller->getDataSourceConnectionConfiguration()->getDescription(), QStringLiteral("Fake new"));
        QCOMPARE(controller->getDataSourceConnectedState(), DISCONNECTED);
        QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Chargement de la dernière configuration utilisée")));
        QCOMPARE(recentConnections()->getConnectionConfigurationInfos().first().description, QStringLiteral("Fake new"));
    }

    void languageChangeIsAnnouncedAndStoredForTheNextStart()
    {
        I18NManager* languages = m_program->application()->getI18Manager();
        QCOMPARE(languages->getCurrentLanguage().code, QStringLiteral("fr"));
        const QString before = action(QStringLiteral("actionHelp"))->text();
        languages->changeCurrentLanguage(QStringLiteral("en"));
        QCOMPARE(settings()->getLanguage(), QStringLiteral("en"));
        QVERIFY(toastBar()->isVisible());
        QCOMPARE(toastText(), QStringLiteral("Le changement de langue s'effectuera au prochain démarrage de HALVOREN"));
        QCOMPARE(action(QStringLiteral("actionHelp"))->text(), before);

        // "Aide" follows the current language at once: the English manual.
        m_program->installation().writeFile(QStringLiteral("manuals/halvoren-mu_en.pdf"), "%PDF-1.4\n");
        ScriptedPrompter prompter;
        action(QStringLiteral("actionHelp"))->trigger();
        QCOMPARE(prompter.openedUrls(),
                 QList<QUrl>{QUrl::fromLocalFile(m_program->installation().path(QStringLiteral("manuals/halvoren-mu_en.pdf")))});
        languages->changeCurrentLanguage(QStringLiteral("fr"));
        QCOMPARE(settings()->getLanguage(), QStringLiteral("fr"));
    }

    void helpOpensTheManualAsALocalFile()
    {
        // The installation's folder name holds a blank, "#" and "%", which an address built
        // by hand would mangle.
        const TestInstallation& installation = m_program->installation();
        installation.writeFile(QStringLiteral("manuals/halvoren-mu_fr.pdf"), "%PDF-1.4\n");
        ScriptedPrompter prompter;
        action(QStringLiteral("actionHelp"))->trigger();
        const QUrl opened = prompter.openedUrls().value(0);
        QVERIFY(opened.isLocalFile());
        QCOMPARE(opened.toLocalFile(), installation.path(QStringLiteral("manuals/halvoren-mu_fr.pdf")));
        QVERIFY(toastBar()->isHidden());
    }

    void aboutShowsTheAboutBoxModally()
    {
        ScriptedPrompter prompter;
        QString title;
        prompter.answerDialog([&title](QDialog* dialog) {
            title = dialog->windowTitle();
            return int(QDialog::Accepted);
        });
        action(QStringLiteral("actionAbout"))->trigger();
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Dialog).size(), 1);
        QCOMPARE(title, QStringLiteral("A propos de Halvoren..."));
    }

    void missingManualGivesAnErrorToast()
    {
        QFile::remove(m_program->installation().path(QStringLiteral("manuals/halvoren-mu_fr.pdf")));
        ScriptedPrompter prompter;
        LogCapture capture;
        action(QStringLiteral("actionHelp"))->trigger();
        QVERIFY(toastBar()->isVisible());
        QCOMPARE(toastText(), QStringLiteral("Erreur à l'ouverture du manuel utilisateur"));
        QVERIFY(capture.contains(LogLevels::Error, QStringLiteral("halvoren-mu_fr.pdf")));
        QVERIFY(prompter.openedUrls().isEmpty());
    }

    void manualTheDesktopCannotOpenGivesAnErrorToast()
    {
        m_program->installation().writeFile(QStringLiteral("manuals/halvoren-mu_fr.pdf"), "%PDF-1.4\n");
        ScriptedPrompter prompter;
        prompter.setOpenUrlResult(false);
        action(QStringLiteral("actionHelp"))->trigger();
        QCOMPARE(prompter.openedUrls().size(), 1);
        QVERIFY(toastBar()->isVisible());
        QCOMPARE(toastText(), QStringLiteral("Erreur à l'ouverture du manuel utilisateur"));
    }

    // The fake source offers device / XX / STA / 00 / the two channels, both selected.
    QList<NodeIdentifier> connectFakeSourceWithTwoSelectedChannels()
    {
        DataSourceController* controller = DataSourceController::instance();
        controller->createDataSource(QStringLiteral("FakeDriver"), true, Configuration{{"port", "A"}});
        [&] { QTRY_COMPARE(controller->getDataSourceConnectedState(), CONNECTED); }();
        DataSourceDriverManager drivers;
        drivers.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
        auto* driver = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load(QStringLiteral("FakeDriver"))));
        m_fake = driver ? qobject_cast<IFakeDataSourceControl*>(driver->lastDataSource()) : nullptr;
        if (!m_fake)
            return {};

        m_device = TestFileNode::create(QStringLiteral("VR7"));
        auto location = m_device->addChild(QStringLiteral("XX"))->addChild(QStringLiteral("STA"))->addChild(QStringLiteral("00"));
        location->addChild(QStringLiteral("HHZ"), IDataSourceNode::DATA);
        location->addChild(QStringLiteral("HHN"), IDataSourceNode::DATA);
        m_fake->setAvailableNodes({m_device});
        m_fake->announceAvailableNodesChanged();
        const IDataManager* dataManager = controller->getDataManager();
        [&] { QTRY_VERIFY(!dataManager->getDataSourceAvailableNodesItemsRoot().isEmpty()); }();
        QTreeWidgetItem* channels = dataManager->getDataSourceAvailableNodesItemsRoot().first()->child(0)->child(0)->child(0);
        channels->child(0)->setCheckState(0, Qt::Checked);
        channels->child(1)->setCheckState(0, Qt::Checked);
        return dataManager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).keys();
    }

    // Samples one second apart from start, the last one at lastSample.
    void feed(NodeIdentifier node, double start, double lastSample)
    {
        DataPacket packet;
        packet.nodeId = node;
        packet.frequency = 1.0;
        packet.timestamp = start;
        packet.unit = QStringLiteral("Pa");
        packet.sensibility = 1.0;
        for (double t = start; t <= lastSample; t += 1000.0)
            packet.values.append(t - start);
        m_fake->sendPacket(packet);
    }

    void deferredAcquisitionShowsTheMeanAdvanceOfItsNodes()
    {
        const QList<NodeIdentifier> nodes = connectFakeSourceWithTwoSelectedChannels();
        QCOMPARE(nodes.size(), 2);
        DataSourceController* controller = DataSourceController::instance();
        QProgressBar* bar = child<QToolBar>(QStringLiteral("mainToolBar"))->findChild<QProgressBar*>();

        const QDateTime start = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00Z"), Qt::ISODate);
        const double t = double(start.toMSecsSinceEpoch());
        ParamAcquisitionData deferred;
        deferred.mode = DIFFERED_TIME_ACQ_MODE;
        deferred.startDateTime = start;
        deferred.durationTime = 10000.0;
        controller->startAcquisition(deferred);
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 0);
        QVERIFY(bar->isTextVisible());

        feed(nodes[0], t, t + 5000.0);
        QTRY_COMPARE(bar->value(), 25);
        feed(nodes[1], t, t + 2000.0);
        QTRY_COMPARE(bar->value(), 35);
        feed(nodes[1], t + 3000.0, t + 3000.0);
        QTRY_COMPARE(bar->value(), 40);
        feed(nodes[0], t + 6000.0, t + 12000.0);
        feed(nodes[1], t + 4000.0, t + 10000.0);
        QTRY_COMPARE(bar->value(), 100);

        // A real-time acquisition afterwards is a busy bar, whatever the old nodes say.
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QTRY_VERIFY(bar->isHidden());
        ParamAcquisitionData realTime;
        realTime.mode = REAL_TIME_ACQ_MODE;
        controller->startAcquisition(realTime);
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->maximum(), 0);
        feed(nodes[0], t + 13000.0, t + 14000.0);
        QCOMPARE(bar->maximum(), 0);
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QTRY_VERIFY(bar->isHidden());
        m_fake = nullptr;
    }

    void realTimeAcquisitionShowsTheBusyBar()
    {
        DataSourceController* controller = DataSourceController::instance();
        controller->createDataSource(QStringLiteral("FakeDriver"), true, Configuration{{"port", "A"}});
        QTRY_COMPARE(controller->getDataSourceConnectedState(), CONNECTED);
        QProgressBar* bar = child<QToolBar>(QStringLiteral("mainToolBar"))->findChild<QProgressBar*>();
        ParamAcquisitionData realTime;
        realTime.mode = REAL_TIME_ACQ_MODE;
        controller->startAcquisition(realTime);
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->maximum(), 0);
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        QTRY_VERIFY(bar->isHidden());
    }

    void standingWarningNamesEveryOwedDevice_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("warning");
        QTest::newRow("one device") << QStringList{QStringLiteral("VR7SIM000042")}
                                    << QStringLiteral("L'appareil VR7SIM000042 exécute peut-être encore son excitation "
                                                      "d'étalonnage : l'arrêt lui sera envoyé dès la prochaine connexion.");
        QTest::newRow("two devices") << QStringList{QStringLiteral("VR7SIM000042"), QStringLiteral("VR7SIM000077")}
                                     << QStringLiteral("Les 2 appareils VR7SIM000042, VR7SIM000077 exécutent peut-être "
                                                       "encore leur excitation d'étalonnage : l'arrêt sera envoyé à "
                                                       "chacun dès sa prochaine connexion.");
    }

    // The devices a source says are owed a calibration stop stay in the banner, in words
    // that fit their number, until none is.
    void standingWarningNamesEveryOwedDevice()
    {
        QFETCH(QStringList, devices);
        QFETCH(QString, warning);
        DataSourceController* controller = DataSourceController::instance();
        controller->createDataSource(QStringLiteral("FakeDriver"), false, Configuration{{"port", "A"}});
        DataSourceDriverManager drivers;
        drivers.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
        auto* driver = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load(QStringLiteral("FakeDriver"))));
        IFakeDataSourceControl* fake = driver ? qobject_cast<IFakeDataSourceControl*>(driver->lastDataSource()) : nullptr;
        QVERIFY(fake);
        fake->sendEvent(CalibrationStopsOwed, {{CalibrationStopsOwedArgs::DEVICES_KEY, devices}});
        QTRY_VERIFY(toastBar()->isVisible());
        QTRY_COMPARE(toastText(), warning);
        fake->sendEvent(CalibrationStopsOwed, {{CalibrationStopsOwedArgs::DEVICES_KEY, QStringList()}});
        QTRY_VERIFY(toastBar()->isHidden());
        controller->destroyActiveDataSource();
    }
};

HALVOREN_GUI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
