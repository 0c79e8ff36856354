/*
 * Builds the main window and ties it to the application's shared services: commands go into menus
 * and tool bar, panels into docks, and news of the data source into the progress display, the
 * driver tabs and the connection dock's title. The constructor's order counts, as later steps use
 * what earlier ones stored in MainWindowPrivate: docks before the layout, the layout before the
 * message banner, the factory state saved last. A close goes through closeEvent(), which refuses
 * it until the saves and then the source's unloading let it pass. The destructor first cuts the
 * links to the services that outlive the window.
 */
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "AcquisitionProgressWidget.h"
#include "CloseAfterQuestion.h"
#include "FlagsUtils.h"
#include "FocusScrolledIntoView.h"
#include "FocusStaysNear.h"
#include "KeyboardFocusMarker.h"
#include "MainWindowLayout.h"
#include "OwedStopsWarning.h"
#include "RecentSourcesMenu.h"
#include "ReturnPressesFocusedButton.h"
#include "SavesAtQuit.h"
#include "SeenFocusChain.h"
#include "SourceUnloadAtQuit.h"
#include "WindowsSettings.h"
#include "actions/ActionManager.h"
#include "actions/Calibration/ExecuteCalibrationAction.h"
#include "application/HalvorenApplication.h"
#include "application/StartupPaths.h"
#include "connection/ConnectionWidget.h"
#include "selection/SelectionWidget.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/IPrompter.h"
#include "dialogs/Prompter.h"
#include "healthState/HealthStateWidget.h"
#include "validation/ValidationWidget.h"
#include "i18n/I18NManager.h"
#include "visualization/VisualizationWidget.h"
#include "dsp/DSPWidget.h"
#include "widgets/ToastWidget.h"
#include "widgets/docks/CustomDockWidget.h"
#include "widgets/PageScrollArea.h"
#include "widgets/docks/MinimizationArea.h"

#include "ConnectionConfigurationManager.h"
#include "DataSourceController.h"
#include "IDataManager.h"
#include "IDataSourceInternalWidget.h"
#include "calibration/CalibrationManager.h"
#include "io/ImportDataController.h"
#include "model/pattern/DspPatternManager.h"
#include "log/LoggerFactory.h"
#include "settings/HalvorenSettings.h"
#include "utils/qt/FocusChain.h"
#include "utils/qt/LeftAtEnd.h"
#include "utils/qt/ToolBarFocus.h"
#include "visualization/VisualizationController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

using namespace Halvoren::Core::Log;

// Holds the window's panels and helpers, and the steps that MainWindow's constructor and slots
// share. Most pointers start null and are filled by the constructor, so a method called from an
// event has to allow for a window still being built.
class MainWindowPrivate
{
public:
    explicit MainWindowPrivate(MainWindow* window)
        : q(window)
        , m_logger(LoggerFactory::instance().getLogger(QStringLiteral("MainWindow")))
    {
    }

    // May be null, and each caller tests it: without the application object the window is still
    // built, with no shared commands, no settings and no recent sources.
    HalvorenApplication* application() const { return HalvorenApplication::instance(); }

    // The shared commands of the window itself (window-wide keys), of the tool bar, of
    // "&Fichier" and of "&Source de données" up to its recent sources submenu.
    void placeCommandsBeforeRecentMenu(const ActionManager* commands)
    {
        // Added to the window itself and not to a menu: a QAction's shortcut works only through a
        // widget that holds the action, and here that widget is the whole window.
        q->addAction(commands->removeAllSelectedlPlotMarkersAction());
        q->addAction(commands->escapeAction());

        QToolBar* toolBar = q->ui->mainToolBar;
        toolBar->addActions({commands->openFileAction(), commands->activateRecordingAction(),
                             commands->generateReportAction()});
        toolBar->addSeparator();
        toolBar->addActions({commands->selectDataSourceAction(), commands->connectAction(),
                             commands->startAcquisitionAction(), commands->stopAcquisitionAction(),
                             commands->updateHealthStatesAction()});

        // addActions() appends, so the order of calls is the order in the menu. The constructor
        // adds "Quitter" after this method returns, which keeps it last.
        q->ui->menuFile->addActions({commands->openFileAction(), commands->activateRecordingAction(),
                                     commands->generateReportAction(), commands->globalSettingsAction()});
        // Stops here on purpose: the constructor next appends the recent sources submenu, then
        // calls placeCommandsAfterRecentMenu(). Putting the two halves together would push that
        // submenu to the foot of the menu.
        q->ui->menuDataSource->addAction(commands->selectDataSourceAction());
    }

    // The rest of "&Source de données", "&Visualisation" and "&Calibration".
    void placeCommandsAfterRecentMenu(const ActionManager* commands)
    {
        q->ui->menuDataSource->addActions({commands->connectAction(), commands->startAcquisitionAction(),
                                           commands->stopAcquisitionAction(), commands->updateHealthStatesAction()});

        QMenu* view = q->ui->menuView;
        view->addActions({commands->selectAllGraphAction(), commands->unselectAllGraphAction(),
                          commands->removeSelectedGraphAction()});
        view->addSeparator();
        view->addActions({commands->synchronizeHorizontalAction(), commands->synchronizeVerticalAction(),
                          commands->pauseVisuAction(), commands->displaySamplesAction(),
                          commands->upscaleCurvesAction(), commands->centerAmplitudesAction()});
        view->addSeparator();
        view->addActions({commands->zoomInHorizontalAction(), commands->zoomOutHorizontalAction(),
                          commands->zoomInVerticalAction(), commands->zoomOutVerticalAction(),
                          commands->zoomDefaultAction()});
        view->addSeparator();
        view->addActions({commands->printAction(), commands->exportAsImageAction(),
                          commands->copyToClipboardAction()});

        q->ui->menuCalibration->addAction(commands->executeCalibrationAction());
    }

    // Null without an application. The layout and the saves at quit are given that null as it is;
    // only the constructor tests it before use.
    HalvorenSettings* settings() const
    {
        HalvorenApplication* app = application();
        return app ? app->getSettings() : nullptr;
    }

    // Until its own panel lands, a dock shows an empty page titled as that panel.
    QWidget* createPanel(const QString& title) const
    {
        auto* panel = new QWidget(q);
        panel->setWindowTitle(title);
        panel->setMinimumSize(180, 120);
        return panel;
    }

    // Makes one of the bars that take the minimized docks of a side. The object name matters:
    // QMainWindow::saveState() recognises tool bars by it, so changing a name makes the states
    // already stored lose track of that bar.
    MinimizationArea* createMinimizationArea(const QString& name, Qt::Orientation orientation,
                                             Qt::ToolBarArea toolBarArea) const
    {
        auto* area = new MinimizationArea(q);
        area->setObjectName(name);
        area->setOrientation(orientation);
        q->addToolBar(toolBarArea, area);
        return area;
    }

    // The bar on the side of a dock area. The top area has none, and a dock without an area gives
    // null too; onDockWidgetMinimizationTriggered() then does nothing.
    MinimizationArea* minimizationArea(Qt::DockWidgetArea dockArea) const
    {
        switch (dockArea) {
        case Qt::LeftDockWidgetArea:
            return m_leftMinimizationArea;
        case Qt::RightDockWidgetArea:
            return m_rightMinimizationArea;
        case Qt::BottomDockWidgetArea:
            return m_bottomMinimizationArea;
        default:
            return nullptr;
        }
    }

    // Only the docks that take up room beside the centre count: a minimized, hidden or floating
    // dock leaves its side free, though the window still knows an area for it.
    QList<QDockWidget*> dockOnArea(Qt::DockWidgetArea area) const
    {
        QList<QDockWidget*> docks;
        const QList<CustomDockWidget*> all = q->findChildren<CustomDockWidget*>();
        for (CustomDockWidget* dock : all) {
            if (dock->isExpanded() && dock->isVisible() && !dock->isFloating() && q->dockWidgetArea(dock) == area)
                docks.append(dock);
        }
        return docks;
    }

    // Docks of one side are stacked as tabs, so the widest gives the room the side takes, not
    // their sum: widths of 250 and 300 give 300. An empty list gives 0.
    static int widestDock(const QList<QDockWidget*>& docks)
    {
        int widest = 0;
        for (const QDockWidget* dock : docks)
            widest = std::max(widest, dock->width());
        return widest;
    }

    // Keeps the titles of the bottom area clear of the docks standing on both sides.
    void updateBottomMinimizationAreaSize()
    {
        // Null until the constructor has made the area: a layout request arriving before that has
        // nothing to place.
        if (!m_bottomMinimizationArea)
            return;
        // The margin is the widest dock plus the minimization bar of that side. With docks of 250
        // and 300 and a bar whose size hint is 24 wide, the first margin is 324; with no dock
        // standing there it is 24.
        m_bottomMinimizationArea->setFirstMargin(widestDock(dockOnArea(Qt::LeftDockWidgetArea))
                                                 + m_leftMinimizationArea->sizeHint().width());
        m_bottomMinimizationArea->setLastMargin(widestDock(dockOnArea(Qt::RightDockWidgetArea))
                                                + m_rightMinimizationArea->sizeHint().width());
    }

    // Puts the menu bar away again once it has served, but only while the operator has chosen to
    // keep it hidden; otherwise it stays in place.
    void hideMenuHelper()
    {
        if (q->ui->menuBar->isVisible() && q->ui->actionHideMenuBar->isChecked())
            q->ui->menuBar->hide();
    }

    // Needs m_layout, so the constructor calls it after creating the layout; and OwedStopsWarning
    // is given m_toastWidget, so it has to be created after this call.
    void buildToastBar()
    {
        m_toastDockWidget = new QToolBar(q->ui->mainToolBar);
        m_toastDockWidget->setObjectName(WindowsSettings::ToastWidget);
        m_toastWidget = new ToastWidget(m_toastDockWidget);
        // The break starts a new row in the top area, so the banner does not share the width of
        // the tool bars before it.
        q->addToolBarBreak(Qt::TopToolBarArea);
        q->addToolBar(Qt::TopToolBarArea, m_toastDockWidget);
        m_toastDockWidget->addWidget(m_toastWidget);
        // The banner's row stays, empty between messages: a message showing or going would
        // otherwise move every control below it under the operator's pointer. Neither the
        // operator nor a layout hides or moves it.
        m_toastDockWidget->setMovable(false);
        m_toastDockWidget->setFloatable(false);
        // QMainWindow lists its tool bars' view actions in its context menu. An invisible action
        // does not appear there, which takes away that way of hiding the banner.
        m_toastDockWidget->toggleViewAction()->setVisible(false);
        m_layout->keepShown(m_toastDockWidget);
    }

    // Tab 0, the time-series view, belongs to the window and stays; every tab after it came from a
    // data source.
    void removeDriverTabs()
    {
        // Index 1 is right on every turn because the tabs shift left: with three tabs, the second
        // goes, the third becomes the second and goes in its turn, and the loop ends at a count of
        // 1.
        while (q->ui->tabWidget->count() > 1) {
            QWidget* page = q->ui->tabWidget->widget(1);
            q->ui->tabWidget->removeTab(1);
            // QTabWidget::removeTab() takes the page out without deleting it. The deletion waits
            // for the event loop, so a page with an event still being handled is not destroyed
            // under it.
            page->deleteLater();
        }
    }

    // Recreates the source from the first stored configuration, the list being taken as latest
    // first. It asks for the source's creation and gives no start command itself.
    void loadLastAcquisition()
    {
        HalvorenApplication* app = application();
        ConnectionConfigurationManager* manager = app ? app->getConnectionConfigurationManager() : nullptr;
        const QList<ConfigurationObject> recent =
            manager ? manager->getConnectionConfigurationInfos() : QList<ConfigurationObject>();
        // Covers a missing application, a missing manager and an empty list alike. It must come
        // before first(), which may not be called on an empty list.
        if (recent.isEmpty()) {
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         QStringLiteral("Aucune configuration à charger comme dernière configuration utilisée"));
            return;
        }
        // A reference into the local list, valid until this method returns; the list must not
        // change while it is in use.
        const ConfigurationObject& last = recent.first();
        DataSourceController::instance()->createDataSource(last.name, false, last.config);
        HALVOREN_LOG(m_logger, LogLevels::Info, MainWindow::tr("Chargement de la dernière configuration utilisée"));
    }

    // The language whose manual "Aide" opens; French, the source language, when none is
    // current (no translation could be installed).
    QString manualLanguage() const
    {
        HalvorenApplication* app = application();
        I18NManager* languages = app ? app->getI18Manager() : nullptr;
        // Empty when there is no language manager or no current language; both cases end in "fr"
        // below.
        const QString code = languages ? languages->getCurrentLanguage().code : QString();
        return code.isEmpty() ? QStringLiteral("fr") : code;
    }

    // The folder is worked out from the program folder the application knows; when there is no
    // application or that folder is empty, the executable's own folder takes its place.
    QString manualsFolder() const
    {
        HalvorenApplication* app = application();
        const QString programFolder = app && !app->programFolder().isEmpty() ? app->programFolder()
                                                                              : QCoreApplication::applicationDirPath();
        return StartupPaths(programFolder).manualsFolder();
    }

    // Has to stay the first member: members are initialised in the order they are declared, and
    // the initialisers of m_savesAtQuit, m_closeAfterQuestion and m_sourceUnloadAtQuit below
    // already use it.
    MainWindow* q;
    HalvorenLogger m_logger;
    MinimizationArea* m_leftMinimizationArea = nullptr;
    MinimizationArea* m_rightMinimizationArea = nullptr;
    MinimizationArea* m_bottomMinimizationArea = nullptr;
    CustomDockWidget* m_connectionDockWidget = nullptr;
    CustomDockWidget* m_selectionDockWidget = nullptr;
    CustomDockWidget* m_healthStateDockWigdet = nullptr;
    CustomDockWidget* m_dspDockWidget = nullptr;
    CustomDockWidget* m_validationDockWidget = nullptr;
    ToastWidget* m_toastWidget = nullptr;
    ValidationWidget* m_validationWidget = nullptr;
    // Null during most of the constructor; MainWindow::focusNextPrevChild() tests it and falls
    // back on Qt's own move until then.
    SeenFocusChain* m_seenFocusChain = nullptr;
    // This helper and the next two exist from the start, unlike the panels, so closeEvent() uses
    // them without a test.
    SavesAtQuit* m_savesAtQuit = new SavesAtQuit(q);
    CloseAfterQuestion* m_closeAfterQuestion = new CloseAfterQuestion(q);
    SourceUnloadAtQuit* m_sourceUnloadAtQuit = new SourceUnloadAtQuit(q);
    OwedStopsWarning* m_owedStopsWarning = nullptr;
    // Empty until the constructor resets it, once the docks it is given exist. The layout slots
    // and buildToastBar() use it without a test.
    QScopedPointer<MainWindowLayout> m_layout;
    QToolBar* m_toastDockWidget = nullptr;
    AcquisitionProgressWidget* m_progress = nullptr;
};

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , d(new MainWindowPrivate(this))
{
    setObjectName(QStringLiteral("HalvorenMainWindow"));
    ui->setupUi(this);
    // The window filters its own events, so that eventFilter() sees the layout requests sent to
    // it.
    installEventFilter(this);

    setWindowTitle(tr("Halvoren %1.%2.%3").arg(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2")));

    HalvorenApplication* app = d->application();
    if (I18NManager* languages = app ? app->getI18Manager() : nullptr)
        connect(languages, &I18NManager::languageChanged, this, &MainWindow::onLanguageChanged);

    // Null without an application: the menus then hold only the window's own entries, and each use
    // below is guarded.
    ActionManager* commands = app ? app->getActionManager() : nullptr;
    if (commands)
        d->placeCommandsBeforeRecentMenu(commands);
    ui->menuFile->addAction(ui->actionQuit);

    ui->menuDataSource->addMenu(
        new RecentSourcesMenu(app ? app->getConnectionConfigurationManager() : nullptr, ui->menuDataSource));
    if (commands)
        d->placeCommandsAfterRecentMenu(commands);

    QMenu* languagesMenu = new QMenu(tr("Langues"), this);
    languagesMenu->setObjectName(QStringLiteral("menuLanguages"));
    if (commands)
        languagesMenu->addActions(commands->i18nActions());
    // With no commands or no languages the submenu is empty; greyed out, it shows that there is
    // nothing to choose.
    languagesMenu->setEnabled(!languagesMenu->actions().isEmpty());
    ui->menu->addMenu(languagesMenu);

    DataSourceController* controller = DataSourceController::instance();
    // While the window lives the controller is its child. The destructor takes it back out, or the
    // window would delete it along with its other children.
    controller->setParent(this);
    connect(controller, &IDataSourceController::dataSourceChanged, this, &MainWindow::onDataSourceChanged);
    d->m_progress = new AcquisitionProgressWidget(this);
    connect(controller, &IDataSourceController::dataSourceAcquisitionStateChanged, d->m_progress,
            &AcquisitionProgressWidget::onDataSourceAcquisitionStateChanged);
    connect(controller, &IDataSourceController::dataSourceAwaitedChannelsChanged, d->m_progress,
            &AcquisitionProgressWidget::onDataSourceAwaitedChannelsChanged);
    connect(controller, &IDataSourceController::dataSourceTransferReached, d->m_progress,
            &AcquisitionProgressWidget::onDataSourceTransferReached);

    // Added after the shared commands, so the progress stands at the right of their buttons in the
    // tool bar.
    ui->mainToolBar->addWidget(d->m_progress);

    if (const IDataManager* dataManager = controller->getDataManager())
        connect(dataManager, &IDataManager::dataChanged, d->m_progress, &AcquisitionProgressWidget::onDataChanged);

    // The time-series view is the first tab; the controller asks it for images and markers.
    ui->visualization->setDataManager(controller->getDataManager());
    if (VisualizationController* visualization = app ? app->getVisualizationController() : nullptr) {
        ui->visualization->setVisualizationController(visualization);
        visualization->setVisualization(ui->visualization);
    }

    d->m_leftMinimizationArea = d->createMinimizationArea(QStringLiteral("leftMinimizationArea"), Qt::Vertical,
                                                          Qt::LeftToolBarArea);
    d->m_bottomMinimizationArea = d->createMinimizationArea(QStringLiteral("bottomMinimizationArea"),
                                                            Qt::Horizontal, Qt::BottomToolBarArea);
    d->m_rightMinimizationArea = d->createMinimizationArea(QStringLiteral("rightMinimizationArea"), Qt::Vertical,
                                                           Qt::RightToolBarArea);
    // The four corners go to the side areas: left and right docks run the full height, and the
    // bottom docks fit between them.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    // Replaces Qt's default options. Each area holds one single stack of tabs, so a dock dropped
    // by the operator joins the tabs instead of splitting the area, as createDockWidget() also
    // does.
    setDockOptions(QMainWindow::ForceTabbedDocks);
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    const QDockWidget::DockWidgetFeatures closable =
        QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;

    DockWidgetOptions selection;
    selection.area = Qt::LeftDockWidgetArea;
    selection.allowedAreas = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
    auto* selectionPanel = new SelectionWidget(this);
    d->m_selectionDockWidget = createDockWidget(selectionPanel, selection);
    // The object name is the key under which saveState() and restoreState() know the dock. It must
    // be unique and set before the factory state is saved at the end of this constructor; the same
    // goes for the four docks below.
    d->m_selectionDockWidget->setObjectName(WindowsSettings::SelectionDockWidget);
    // Carries the panel's minimum over to its dock, so the operator cannot drag the dock narrower
    // than the panel allows.
    d->m_selectionDockWidget->setMinimumWidth(selectionPanel->minimumWidth());

    DockWidgetOptions connection;
    connection.area = Qt::BottomDockWidgetArea;
    connection.allowedAreas = Qt::BottomDockWidgetArea;
    connection.features = closable;
    d->m_connectionDockWidget = createDockWidget(new ConnectionWidget(this), connection);
    d->m_connectionDockWidget->setObjectName(WindowsSettings::ConnectionDockWidget);

    DockWidgetOptions healthStates;
    healthStates.area = Qt::RightDockWidgetArea;
    healthStates.features = closable;
    healthStates.isVisible = false;
    auto* healthStateWidget = new HealthStateWidget(this);
    if (app)
        healthStateWidget->setHealthStateValidatorManager(app->getHealthStateValidatorManager());
    if (commands)
        healthStateWidget->setUpdateHealthStatesAction(commands->updateHealthStatesAction());
    d->m_healthStateDockWigdet = createDockWidget(healthStateWidget, healthStates);
    d->m_healthStateDockWigdet->setObjectName(WindowsSettings::HealthStateDockWidget);

    DockWidgetOptions dsp;
    dsp.area = Qt::BottomDockWidgetArea;
    dsp.features = closable;
    dsp.isVisible = false;
    DspPatternManager* patterns = app ? app->getDspPatternManager() : nullptr;
    auto* dspWidget = new DSPWidget(this);
    dspWidget->setDataManager(controller->getDataManager());
    if (VisualizationController* visualization = app ? app->getVisualizationController() : nullptr)
        dspWidget->setVisualizationController(visualization);
    dspWidget->setDspPatternManager(patterns);
    d->m_dspDockWidget = createDockWidget(dspWidget, dsp);
    d->m_dspDockWidget->setObjectName(WindowsSettings::DspDockWidget);
    // A validation stores the image of the spectra as shown.
    if (patterns)
        patterns->setDsp(dspWidget);

    DockWidgetOptions validation;
    validation.area = Qt::RightDockWidgetArea;
    validation.allowedAreas = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
    validation.features = closable;
    validation.isVisible = false;
    // The calibration manager comes last: it fills the view, which uses the other two.
    auto* validationWidget = new ValidationWidget(this);
    // Kept for closeEvent(), which hands it to the saves at quit.
    d->m_validationWidget = validationWidget;
    validationWidget->setDataSourceController(controller);
    if (app) {
        validationWidget->setValidationManager(app->getValidationManager());
        validationWidget->setCalibrationManager(app->getCalibrationManager());
    }
    d->m_validationDockWidget = createDockWidget(validationWidget, validation);
    d->m_validationDockWidget->setObjectName(WindowsSettings::ValidationDockWidget);
    if (commands) {
        validationWidget->setGenerateReportAction(commands->generateReportAction());
        // The calibration started from its dialog is the one the next validation records.
        if (auto* calibrate = qobject_cast<ExecuteCalibrationAction*>(commands->executeCalibrationAction()))
            connect(calibrate, &ExecuteCalibrationAction::calibrationParameterChanged, validationWidget,
                    &ValidationWidget::setCalibrationParameters);
    }

    MainWindowLayout::Toggles toggles;
    toggles.hideMenuBar = ui->actionHideMenuBar;
    toggles.banFloatingDocks = ui->actionBanFloattingDocks;
    toggles.timeSeriesToolBar = ui->visualization->toggleViewToolBarAction();
    // Comes after the five docks, which it takes as pointers, and before buildToastBar(), which
    // registers the banner with it.
    d->m_layout.reset(new MainWindowLayout(this, toggles,
                                           {d->m_selectionDockWidget, d->m_connectionDockWidget,
                                            d->m_healthStateDockWigdet, d->m_dspDockWidget, d->m_validationDockWidget},
                                           {d->m_selectionDockWidget, d->m_connectionDockWidget}));

    // Takes the tool bars existing at this point: the main one and the three minimization bars
    // among them. The banner's bar is made further down and is not reached by this loop.
    for (QToolBar* bar : findChildren<QToolBar*>())
        ToolBarFocus::reachByTab(bar);
    d->m_seenFocusChain = new SeenFocusChain(this);
    // No pointer is kept to these helpers: as children of the window they last as long as it does.
    // KeyboardFocusMarker and FocusStaysNear install their filters on the application, so they act
    // in dialogs too, and making them twice would handle each focus change twice.
    new KeyboardFocusMarker(this);
    new FocusScrolledIntoView(this);
    new FocusStaysNear(this);
    new ReturnPressesFocusedButton(this);

    // A calibration step that asks for the spectra shows and raises their dock.
    if (CalibrationManager* calibration = app ? app->getCalibrationManager() : nullptr)
        calibration->registerShowDSPHandler(d->m_dspDockWidget, SLOT(show()));

    // createDockWidget() has already put one entry per dock into this menu, in the order the docks
    // were created; this separator closes that group.
    ui->menuDisplay->addSeparator();
    ui->menuDisplay->addAction(ui->mainToolBar->toggleViewAction());
    ui->menuDisplay->addAction(ui->visualization->toggleViewToolBarAction());
    ui->menuDisplay->addAction(ui->actionHideMenuBar);
    ui->menuDisplay->addSeparator();
    ui->menuDisplay->addAction(ui->actionBanFloattingDocks);
    ui->menuDisplay->addSeparator();
    ui->menuDisplay->addAction(ui->actionSaveLayout);
    ui->menuDisplay->addAction(ui->actionLoadLayout);
    ui->menuDisplay->addAction(ui->actionLoadDefaultLayout);

    d->buildToastBar();
    // A device left running its calibration excitation stays in the banner until it took
    // its stop.
    d->m_owedStopsWarning = new OwedStopsWarning(controller, d->m_toastWidget, this);

    if (app) {
        // Both kinds of press are watched: one inside a window, and one on its frame or title bar,
        // which Qt reports as a separate event type. Either one should put a temporarily shown
        // menu bar away.
        app->installEventDetector(ui->menuBar, QEvent::MouseButtonPress, this,
                                  SLOT(onMenuBarMousePressedEvent(bool)));
        app->installEventDetector(ui->menuBar, QEvent::NonClientAreaMouseButtonPress, this,
                                  SLOT(onMenuBarMousePressedEvent(bool)));
    }

    // Taken at every start, so the factory layout is that of the running version.
    if (HalvorenSettings* settings = d->settings())
        settings->setMainWindowStateUsine(saveState(0));
}

MainWindow::~MainWindow()
{
    // The controller outlives the window and goes with the application: tearing its source
    // down waits for the device to let go, and a window half gone must take no key nor click
    // meanwhile. Nor may the source's last news reach this window's reactions.
    DataSourceController* controller = DataSourceController::instance();
    // The constructor made the controller a child, and a child is deleted with its parent. The
    // test leaves it alone if it has been given another owner since.
    if (controller->parent() == this)
        controller->setParent(nullptr);
    for (const QObject* receiver :
         {static_cast<QObject*>(this), static_cast<QObject*>(d->m_progress), static_cast<QObject*>(d->m_owedStopsWarning)}) {
        // A null receiver would mean every receiver to disconnect() and cut off the controller's
        // links with the rest of the program. The three listed here are all set by the
        // constructor, so none is null.
        disconnect(controller, nullptr, receiver, nullptr);
        if (const IDataManager* dataManager = controller->getDataManager())
            disconnect(dataManager, nullptr, receiver, nullptr);
    }
    // The controller outlives the window: it must neither ask a deleted view for images nor
    // make it build plots while the window's children (the source among them) are destroyed.
    HalvorenApplication* app = d->application();
    if (VisualizationController* visualization = app ? app->getVisualizationController() : nullptr) {
        visualization->setVisualization(nullptr);
        disconnect(visualization, nullptr, ui->visualization, nullptr);
        if (d->m_dspDockWidget)
            disconnect(visualization, nullptr, d->m_dspDockWidget->widget(), nullptr);
    }
    // Nor may a validation saved later ask the spectral view for its image.
    if (DspPatternManager* patterns = app ? app->getDspPatternManager() : nullptr)
        patterns->setDsp(nullptr);
    // Left to the end because the lines above still read ui->visualization. This frees only the
    // structure of pointers; the widgets themselves are children of the window and go with it.
    delete ui;
}

// Wraps a panel in a dock, places it, and gives it its entry in the display menu. The first dock
// of an area is added to it and later ones join its tabs: in the constructor, the spectra join the
// connection at the bottom, and the validation joins the health states on the right.
CustomDockWidget* MainWindow::createDockWidget(QWidget* widget, MainWindow::DockWidgetOptions options)
{
    auto* dock = new CustomDockWidget(this);
    dock->setAllowedAreas(options.allowedAreas);
    dock->setWidget(widget);
    // The title is copied once, here, so the panel needs its window title before it is passed in.
    // onDataSourceChanged() later sets the connection dock's title on the dock directly.
    dock->setWindowTitle(widget->windowTitle());
    dock->setFloating(options.floating);
    dock->setFeatures(options.features);

    QDockWidget* neighbour = nullptr;
    // The new dock is already a child of the window and is in this list as well, hence the test
    // that keeps it from becoming its own neighbour.
    const QList<QDockWidget*> docks = findChildren<QDockWidget*>();
    for (QDockWidget* candidate : docks) {
        if (candidate != dock && dockWidgetArea(candidate) == options.area) {
            neighbour = candidate;
            break;
        }
    }
    if (neighbour)
        tabifyDockWidget(neighbour, dock);
    else
        addDockWidget(options.area, dock);

    // A dock that may be closed is shown and hidden from the menu. One that may not can only be
    // minimized: its menu entry does that, and its show action is disabled so that it cannot be
    // used to hide it.
    if (options.features.testFlag(QDockWidget::DockWidgetClosable)) {
        ui->menuDisplay->addAction(dock->toggleShowAction());
    } else {
        ui->menuDisplay->addAction(dock->toggleMinimizeAction());
        dock->toggleShowAction()->setEnabled(false);
    }
    connect(dock->toggleMinimizeAction(), &QAction::triggered, this, &MainWindow::onDockWidgetMinimizationTriggered);
    // Hidden only after it was placed: the dock then has its area and its tab waiting for it when
    // it is first shown.
    if (!options.isVisible)
        dock->hide();
    return dock;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends the window a layout request when the arrangement of its contents has to be redone,
    // as when a dock appears or goes; the bottom bar's margins are worked out afresh then. The
    // event still goes on to its normal handling.
    if (watched == this && event->type() == QEvent::LayoutRequest)
        d->updateBottomMinimizationAreaSize();
    return QMainWindow::eventFilter(watched, event);
}

// Receives the keys that the focused control did not accept. While the menu bar is kept hidden,
// Alt shows it or puts it away, and another key that gets here puts it away.
void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // An exact comparison: Alt together with Shift or Ctrl does not count. Pressing Alt by itself
    // does, since Qt's modifiers for that press already include it.
    if (event->modifiers() == Qt::AltModifier && ui->actionHideMenuBar->isChecked()) {
        ui->menuBar->setVisible(!ui->menuBar->isVisible());
        ui->menuBar->setFocus();
    } else {
        d->hideMenuHelper();
    }
    QMainWindow::keyPressEvent(event);
}

bool MainWindow::focusNextPrevChild(bool next)
{
    // QMainWindow's own move is wrapped in a function instead of being made at once, so that
    // m_seenFocusChain can run it within its own handling of what is in sight.
    const auto windowMove = [this, next] { return QMainWindow::focusNextPrevChild(next); };
    return d->m_seenFocusChain ? d->m_seenFocusChain->moveFocus(windowMove) : windowMove();
}

// Called by the detectors the constructor installs. A press that reached the menu bar is about to
// open a menu, so the bar must stay; a press anywhere else puts it away if it is only shown for
// the moment.
void MainWindow::onMenuBarMousePressedEvent(bool reachedMenuBar)
{
    if (!reachedMenuBar)
        d->hideMenuHelper();
}

// The signal comes after the action has changed state, so isChecked() already gives the new
// choice.
void MainWindow::on_actionHideMenuBar_triggered()
{
    ui->menuBar->setVisible(!ui->actionHideMenuBar->isChecked());
}

void MainWindow::on_actionAbout_triggered()
{
    Prompter::instance().open(new AboutDialog, nullptr);
}

// Only announces the change: the texts of this window were translated when it was built and are
// not set again here.
void MainWindow::onLanguageChanged()
{
    HALVOREN_LOG(d->m_logger, LogLevels::InfoToast,
                 tr("Le changement de langue s'effectuera au prochain démarrage de HALVOREN"));
}

// close() runs closeEvent() and returns false when the event was ignored, so the program is not
// ended while a question, a save or the source's unloading holds the window open.
void MainWindow::on_actionQuit_triggered()
{
    // A close put off for the saves under way quits once it comes back.
    if (close())
        QCoreApplication::quit();
}

// Three gates in a fixed order: a question already on screen, the saves, then the source's
// unloading. Each refusal ignores the event and leaves the window open, so the close has to be
// asked for again. Once the unloading is under way the first two are skipped, and a repeated close
// goes straight to the third.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // A close while the quit's own box shows is the question that box answers: the operator's
    // answer there holds. Once the source is being let go, the saves have let the close
    // through already.
    const bool sourceGoing = d->m_sourceUnloadAtQuit->isUnderWay();
    if (!sourceGoing && !d->m_savesAtQuit->isWaiting() && d->m_closeAfterQuestion->holds()) {
        event->ignore();
        return;
    }
    if (!sourceGoing && !d->m_savesAtQuit->allowsClose(d->settings(), d->m_validationWidget)) {
        event->ignore();
        return;
    }
    // Past the saves the window closes for good, once its source is gone: what the end leaves
    // from now on (a recording the source's end stops) is for the next start.
    LeftAtEnd::setProgramEnding();
    // Last, because letting the source go cannot be taken back: a refusal by the saves must still
    // find the source in place.
    if (!d->m_sourceUnloadAtQuit->allowsClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::onDockWidgetMinimizationTriggered(bool expand)
{
    // The dock is found through the action that sent the signal, whose parent is the dock. Called
    // directly, with no sender, the slot does nothing.
    auto* action = qobject_cast<QAction*>(sender());
    auto* dock = action ? qobject_cast<CustomDockWidget*>(action->parent()) : nullptr;
    if (!dock)
        return;
    MinimizationArea* area = d->minimizationArea(dockWidgetArea(dock));
    if (!area)
        return;
    // The title in the bar and the dock itself take each other's place: the one comes in as the
    // other goes, so a minimized dock can always be brought back from its bar.
    if (expand) {
        area->removeDock(dock);
        dock->show();
    } else {
        area->addDock(dock);
        dock->hide();
    }
}

// Banning takes both the floating and the moving from every dock, driver or not, and from the
// minimization bars' undock actions; lifting the ban gives both back to every dock, whatever its
// features were at creation.
void MainWindow::on_actionBanFloattingDocks_triggered(bool enable)
{
    const QList<QDockWidget*> docks = findChildren<QDockWidget*>();
    for (QDockWidget* dock : docks) {
        QDockWidget::DockWidgetFeatures features = dock->features();
        if (enable) {
            FlagsUtils::clearFlag(features, QDockWidget::DockWidgetFloatable);
            FlagsUtils::clearFlag(features, QDockWidget::DockWidgetMovable);
            // Taking the feature away does not bring back a dock that already floats, hence the
            // separate step after it.
            dock->setFeatures(features);
            if (dock->isFloating())
                dock->setFloating(false);
        } else {
            FlagsUtils::setFlag(features, QDockWidget::DockWidgetFloatable);
            FlagsUtils::setFlag(features, QDockWidget::DockWidgetMovable);
            dock->setFeatures(features);
        }
    }
    d->m_bottomMinimizationArea->banUndockAction(enable);
    d->m_leftMinimizationArea->banUndockAction(enable);
    d->m_rightMinimizationArea->banUndockAction(enable);
}

void MainWindow::on_actionSaveLayout_triggered()
{
    d->m_layout->save(d->settings());
}

void MainWindow::on_actionLoadLayout_triggered()
{
    loadUserDisplaySettings();
}

void MainWindow::loadUserDisplaySettings()
{
    d->m_layout->load(d->settings());
}

void MainWindow::on_actionLoadDefaultLayout_triggered()
{
    d->m_layout->loadFactory(d->settings());
}

// Runs when a source comes, changes or goes: the old driver tabs are always cleared first, then
// rebuilt only if a source is active, and the connection dock's title follows.
void MainWindow::onDataSourceChanged()
{
    DataSourceController* controller = DataSourceController::instance();
    // The pages of a source that is gone must not outlive it.
    d->removeDriverTabs();
    if (controller->isDataSourceActive()) {
        const QList<IDataSourceInternalWidget*> pages = controller->createDataSourceInternalWidgets(this);
        // Kept in tab order for the backward loop below. Each page is placed directly after the
        // tab bar, so for pages A and B, B is placed first and A then comes before it: tab bar, A,
        // B.
        QList<QWidget*> shown;
        for (IDataSourceInternalWidget* page : pages) {
            // A device's page is a form taller than a laptop's screen leaves it beside the
            // docks: it scrolls, rather than making the window taller than the screen.
            shown << new PageScrollArea(page);
            ui->tabWidget->addTab(shown.last(), page->windowTitle());
        }
        // Tab goes from the page's tab into the page, not after a whole turn of the window.
        for (auto page = shown.crbegin(); page != shown.crend(); ++page)
            FocusChain::placeAfter(ui->tabWidget->tabBar(), *page);
    }

    QString title = tr("Connexion");
    const DataSourceConnectionConfiguration configuration =
        controller->isDataSourceActive() ? controller->getDataSourceConnectionConfiguration()
                                         : DataSourceConnectionConfiguration();
    // Without an active source the configuration is the default one, which tests false, and the
    // plain title stays. Both values go into a single arg() call so that a "%2" inside a source's
    // name is not taken for a placeholder.
    if (configuration)
        title = tr("Connexion - %1 - %2").arg(controller->getActiveDataSourceName(), configuration->getDescription());
    d->m_connectionDockWidget->setWindowTitle(title);
}

void MainWindow::runLastAcquisition()
{
    d->loadLastAcquisition();
}

// Loads the files one after another in the order given. No result is looked at between them, so a
// refused file does not hold up the next.
void MainWindow::openFiles(QList<QString> files)
{
    HalvorenApplication* app = d->application();
    ImportDataController* importer = app ? app->getImportDataController() : nullptr;
    // Without an application there is no importer: the whole list is dropped with one logged
    // error.
    if (!importer) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'ouvrir des fichiers car le contrôleur de fichiers est nul"));
        return;
    }
    // A file that cannot be read is refused by the import itself, with the banner the same
    // file gets when chosen in the dialog.
    for (const QString& file : qAsConst(files)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Ouverture du fichier %1").arg(file));
        importer->loadNodes(file);
    }
}

void MainWindow::on_actionHelp_triggered()
{
    // One manual per language code: with "fr" the file looked for is halvoren-mu_fr.pdf in the
    // manuals folder.
    const QString manual = QDir(d->manualsFolder())
                               .absoluteFilePath(QStringLiteral("halvoren-mu_%1.pdf").arg(d->manualLanguage()));
    const QUrl address = QUrl::fromLocalFile(manual);
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Affichage du manuel utilisateur : %1").arg(address.toString()));
    // A missing file is reported here: some desktops "open" a missing file without failing.
    if (!QFileInfo(manual).isFile() || !Prompter::instance().openUrl(address)) {
        // Reached both for a missing file, where openUrl() is not even tried, and for a refused
        // opening. The log keeps the full address, while the banner shows the operator a short
        // message.
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Erreur à l'ouverture du manuel utilisateur : %1").arg(address.toString()));
        d->m_toastWidget->showNotification(tr("Erreur à l'ouverture du manuel utilisateur"), ToastWidget::ErrorToast,
                                           ToastWidget::DefaultDuration);
    }
}
