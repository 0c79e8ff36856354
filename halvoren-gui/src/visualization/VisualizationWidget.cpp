/*
 * Keeps one plot per visualized node in a vertical stack and passes requests between the
 * visualization controller and those plots. Controller signals add, remove, select or refresh
 * plots, while clicks on plots go back to the controller as selection requests, so the selection
 * itself is held there and not here. The map from node to plot in the private class is what nearly
 * every method works from. A timer drives the drawing: each tick looks for plots that ask for a
 * replot, aligns the axes and canvases of the whole stack, then redraws those plots. The image
 * methods use the same plots, except for a span image, which is drawn from a temporary one. The
 * data manager and then the controller should be set before the first plots are announced, since a
 * plot receives both when it is made.
 */
#include "visualization/VisualizationWidget.h"
#include "ui_VisualizationWidget.h"

#include "visualization/NodeTitleElider.h"
#include "visualization/PageImageLayout.h"
#include "visualization/TellingFolders.h"
#include "visualization/VisualizationPlotWidget.h"

#include "actions/ActionManager.h"
#include "application/HalvorenApplication.h"
#include "selection/SelectionNodeMimeData.h"

#include "IDataManager.h"
#include "io/ImportFileNode.h"
#include "log/LoggerFactory.h"
#include "utils/qt/FocusChain.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "visualization/IVisualizationController.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMap>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace Halvoren::Core::Log;

namespace {
// At 25 ms there are at most 40 passes a second, and several changes to a plot between two ticks
// cost a single redraw.
const int ReplotIntervalMs = 25;
}

// State behind the view, with the work that concerns all plots at once. It holds plain pointers
// and deletes nothing: the plots, the action and the timer belong to the Qt parent tree, and the
// data manager and the controller to others.
class VisualizationWidgetPrivate
{
public:
    // Gives every plot the widest amplitude axis, so that the canvases line up.
    void synchronizePlotWidgetsExtent();
    // Gives every plot the widest canvas width. doReplot calls it after the extent pass, so that
    // the widths are read once all plots have received the common axis extent.
    void synchronizePlotWidgetsCanvasWidth();
    // Plots of the same codes (day files of one station and channel) keep in their titles
    // what their files' names tell apart.
    void tellSharedNamesApart();
    // Without a data manager the name is the number itself, so node 12 is called "12" and names
    // stay distinct.
    QString completeName(NodeIdentifier nodeId) const
    {
        return m_dataManager ? m_dataManager->getCompleteName(nodeId) : QString::number(nodeId);
    }

    HalvorenLogger m_logger;
    // Iterates in ascending node id, which need not be the order of the stack; use plotWidgets()
    // where the position on screen matters. A plot is taken out of here before its deletion is
    // requested, so a pointer found here is still in use.
    QMap<NodeIdentifier, VisualizationPlotWidget*> m_plots;
    const IDataManager* m_dataManager = nullptr;
    IVisualizationController* m_visualizationController = nullptr;
    QAction* m_toggleViewToolBarAction = nullptr;
    QTimer* m_refreshTimer = nullptr;
};

// Works in two passes, because a name can only be told from the others once all are collected. It
// covers every plot and not just new ones: adding or removing one changes what the rest must be
// told from.
void VisualizationWidgetPrivate::tellSharedNamesApart()
{
    const AcquisitionNodes nodes =
        m_dataManager ? m_dataManager->getNodesToVisualizes(IDataSourceNode::DATA) : AcquisitionNodes();
    QMap<NodeIdentifier, QString> names;
    QMap<NodeIdentifier, QString> files;
    for (auto it = m_plots.cbegin(); it != m_plots.cend(); ++it) {
        names.insert(it.key(), completeName(it.key()));
        // The cast gives null both for a node that is not in the list and for one that does not
        // come from an imported file. Such a plot gets no entry in files, and its folder is then
        // looked up as an empty string.
        const auto file = nodes.value(it.key()).dynamicCast<ImportFileNode>();
        if (file && !file->getCompleteFileName().isEmpty())
            files.insert(it.key(), file->getCompleteFileName());
    }
    const QMap<NodeIdentifier, QString> folders = TellingFolders::of(names, files);
    for (auto it = m_plots.cbegin(); it != m_plots.cend(); ++it) {
        // Taking the plot's own entry out by id keeps the equal names of other plots. With names
        // 1: A, 2: A, 3: B, plot 1 is compared with A and B; removing by name would have lost the
        // duplicate that matters.
        QMap<NodeIdentifier, QString> others = names;
        const QString name = others.take(it.key());
        it.value()->setNameTellingFrom(NodeTitleElider::tellingFrom(name, others.values()));
        it.value()->setNameTellingFolder(folders.value(it.key()));
    }
}

// Finds the maximum first and applies it afterwards, since no plot can be given the common value
// before all have been asked. Extents of 40, 55 and 48 give 55 to all three. The maximum is
// computed afresh on each call, so it can also shrink when the widest plot goes or gets narrower
// labels.
void VisualizationWidgetPrivate::synchronizePlotWidgetsExtent()
{
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("Synchronisation de l'extent démarré pour %1 graphiques").arg(m_plots.size()));
    double maxExtent = 0.0;
    for (VisualizationPlotWidget* plot : qAsConst(m_plots)) {
        const double extent = plot->getDisplayExtent();
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("candidate extent = %1 for node %2").arg(extent).arg(completeName(plot->getNodeId())));
        if (extent > maxExtent)
            maxExtent = extent;
    }
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Max extent = %1").arg(maxExtent));
    for (VisualizationPlotWidget* plot : qAsConst(m_plots))
        plot->setYAxisExtent(maxExtent);
    for (VisualizationPlotWidget* plot : qAsConst(m_plots))
        plot->invalidate();
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Synchronisation de l'extent terminé"));
}

// Same two steps as for the extent: widths of 600, 580 and 610 give 610 to every plot.
void VisualizationWidgetPrivate::synchronizePlotWidgetsCanvasWidth()
{
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("Synchronisation de la largeur du canvas démarré pour %1 graphiques").arg(m_plots.size()));
    double maxWidth = 0.0;
    for (VisualizationPlotWidget* plot : qAsConst(m_plots)) {
        const double width = plot->getCanvasWidth();
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("candidate width = %1 for node %2").arg(width).arg(completeName(plot->getNodeId())));
        if (width > maxWidth)
            maxWidth = width;
    }
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("maxWidth = %1").arg(maxWidth));
    for (VisualizationPlotWidget* plot : qAsConst(m_plots))
        plot->setCanvasWidth(maxWidth);
    for (VisualizationPlotWidget* plot : qAsConst(m_plots))
        plot->invalidate();
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Synchronisation de la largeur du canvas terminé"));
}

// The logger is set before bindToolButtons, which may write to it. The timer runs from here until
// the view is destroyed; while there are no plots, each tick returns at once.
VisualizationWidget::VisualizationWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::VisualizationWidget), d(new VisualizationWidgetPrivate)
{
    ui->setupUi(this);
    d->m_logger = LoggerFactory::instance().getLogger(QStringLiteral("VisualizationWidget"));
    setAcceptDrops(true);
    d->m_toggleViewToolBarAction = new QAction(tr("Barre d'outils de visualisation"), this);
    d->m_toggleViewToolBarAction->setCheckable(true);
    d->m_toggleViewToolBarAction->setChecked(true);
    // QAction emits triggered when the user activates it, not on setChecked, so the setChecked
    // call above or a later one from code does not show or hide the tool bar.
    connect(d->m_toggleViewToolBarAction, &QAction::triggered, this, &VisualizationWidget::setToolBarVisible);
    bindToolButtons();

    d->m_refreshTimer = new QTimer(this);
    d->m_refreshTimer->setInterval(ReplotIntervalMs);
    connect(d->m_refreshTimer, &QTimer::timeout, this, &VisualizationWidget::doReplot);
    d->m_refreshTimer->start();
}

// Can run without an application object or an action manager, in which case it leaves the buttons
// unbound.
void VisualizationWidget::bindToolButtons()
{
    HalvorenApplication* application = HalvorenApplication::instance();
    const ActionManager* commands = application ? application->getActionManager() : nullptr;
    if (!commands) {
        // The buttons keep the form's look and do nothing.
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Aucun action manager n'est attaché à l'application"));
        return;
    }
    // The buttons show the shared commands, so their icons, texts and states follow the
    // menus and tool bars that carry the same commands.
    const QList<QPair<QToolButton*, QAction*>> bindings = {
        {ui->pauseToolButton, commands->pauseVisuAction()},
        {ui->synchronizeHorizontalToolButton, commands->synchronizeHorizontalAction()},
        {ui->synchronizeVerticalToolButton, commands->synchronizeVerticalAction()},
        {ui->drawToolButton, commands->displaySamplesAction()},
        {ui->upscaleSignalToolButton, commands->upscaleCurvesAction()},
        {ui->centerSignalToolButton, commands->centerAmplitudesAction()},
        {ui->selectAllToolButton, commands->selectAllGraphAction()},
        {ui->unselectAllToolButton, commands->unselectAllGraphAction()},
        {ui->removeToolButton, commands->removeSelectedGraphAction()},
        {ui->zoomInHorizontalToolButton, commands->zoomInHorizontalAction()},
        {ui->zoomOutHorizontalToolButton, commands->zoomOutHorizontalAction()},
        {ui->zoomInVerticalToolButton, commands->zoomInVerticalAction()},
        {ui->zoomOutVerticalToolButton, commands->zoomOutVerticalAction()},
        {ui->zoomDefaultToolButton, commands->zoomDefaultAction()},
        {ui->printToolButton, commands->printAction()},
        {ui->exportAsImageToolButton, commands->exportAsImageAction()},
        {ui->copyToClipboardToolButton, commands->copyToClipboardAction()},
    };
    for (const auto& binding : bindings)
        binding.first->setDefaultAction(binding.second);
}

VisualizationWidget::~VisualizationWidget()
{
    // The base destructors still delete the plots: no controller signal may reach them then.
    if (d->m_visualizationController)
        disconnect(d->m_visualizationController, nullptr, this, nullptr);
    // The plots and the timer outlive d, since they go with the widget tree in the base
    // destructors. The slots read d, which is why the disconnection has to come first.
    delete d;
    delete ui;
}

QAction* VisualizationWidget::toggleViewToolBarAction() const
{
    return d->m_toggleViewToolBarAction;
}

void VisualizationWidget::setToolBarVisible(bool visible)
{
    ui->toolbar->setVisible(visible);
}

// Plots take this pointer when they are made, so a manager set later does not reach the plots
// already in the stack.
void VisualizationWidget::setDataManager(const IDataManager* dataManager)
{
    d->m_dataManager = dataManager;
}

// Only listens from now on: nodes already visualized get their plots at the next
// visualizedPlotsChanged. With no controller, the slots that need one return early.
void VisualizationWidget::setVisualizationController(IVisualizationController* controller)
{
    d->m_visualizationController = controller;
    if (!controller)
        return;
    connect(controller, &IVisualizationController::selectedPlotWidgetsChanged, this,
            &VisualizationWidget::onSelectedPlotWidgetsChanged);
    connect(controller, &IVisualizationController::visualizedPlotsChanged, this, &VisualizationWidget::onVisualizedPlotChanged);
    connect(controller, &IVisualizationController::plotDataChanged, this, &VisualizationWidget::onPlotDataChanged);
    connect(controller, &IVisualizationController::plotMarkersRemoved, this, &VisualizationWidget::onPlotMarkersRemoved);
    connect(controller, &IVisualizationController::plotActiveMarkerRemoved, this,
            &VisualizationWidget::onPlotActiveMarkerRemoved);
}

// Searches the widget tree and not the map. A plot removed from the map stays a child until its
// deferred deletion runs, so for a short time this list can be longer than m_plots.
QList<VisualizationPlotWidget*> VisualizationWidget::plotWidgets() const
{
    return ui->scrollAreaWidgetContents->findChildren<VisualizationPlotWidget*>();
}

// Returns null when the node has no plot.
VisualizationPlotWidget* VisualizationWidget::plotWidget(NodeIdentifier nodeId) const
{
    return d->m_plots.value(nodeId, nullptr);
}

// Applies only the difference between the map and the controller's list, so plots that stay keep
// their widget and state. With plots 1, 2, 3 and a list of 2, 4, it removes 1 and 3, keeps 2 and
// adds 4 below it. New plots go to the end of the layout, so the stack shows the order of arrival,
// whatever place the list gives them among existing ones.
void VisualizationWidget::onVisualizedPlotChanged()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Début de la mise a jour des graphiques à afficher"));
    if (!d->m_visualizationController)
        return;
    QLayout* layout = ui->scrollAreaWidgetContents->layout();
    const QList<NodeIdentifier> visualized = d->m_visualizationController->getVisualizedNodeIds();
    // keys() returns a copy, so the map can be changed inside the loop.
    for (NodeIdentifier id : d->m_plots.keys()) {
        if (visualized.contains(id))
            continue;
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Suppression du graphique associé au noeud %1").arg(id));
        // The plot leaves the map and the layout at once, but the object is deleted from the event
        // loop. A plot whose own event handler is still running is thus not destroyed under it.
        VisualizationPlotWidget* plot = d->m_plots.take(id);
        layout->removeWidget(plot);
        plot->deleteLater();
    }
    for (NodeIdentifier id : visualized) {
        if (d->m_plots.contains(id))
            continue;
        auto* plot = new VisualizationPlotWidget;
        // The node, the data manager and the controller are all set before initialize(), and the
        // plot enters the map only once it is initialized.
        plot->setNodeId(id);
        plot->setDataManager(d->m_dataManager);
        plot->setVisualizationController(d->m_visualizationController);
        plot->initialize();
        d->m_plots.insert(id, plot);
        layout->addWidget(plot);
        connect(plot, &VisualizationPlotWidget::plotWidgetClicked, this, &VisualizationWidget::onPlotWidgetClicked);
    }
    // A plot made now joins the end of the window's Tab order, past every dock: Tab from the
    // view's tool bar would leave the view. The plots' controls follow the tool bar's last
    // button, in the order the plots show.
    for (int index = layout->count() - 1; index >= 0; --index) {
        // Each plot is placed directly after the same button, so the loop runs from the last to
        // the first: for A, B, C it places C, then B before it, then A, giving button, A, B, C.
        // Layout items without a widget, such as spacers, are skipped.
        if (QWidget* plot = layout->itemAt(index)->widget())
            FocusChain::placeAfter(ui->copyToClipboardToolButton, plot);
    }
    d->tellSharedNamesApart();
}

// Writes the state of every plot, selected or not, so a plot dropped from the selection is also
// cleared.
void VisualizationWidget::onSelectedPlotWidgetsChanged()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Mise à jour de la liste des graphiques sélectionnés"));
    if (!d->m_visualizationController)
        return;
    const QList<NodeIdentifier> selected = d->m_visualizationController->getSelectedNodeIds();
    for (auto it = d->m_plots.cbegin(); it != d->m_plots.cend(); ++it)
        it.value()->setSeletected(selected.contains(it.key()));
}

// A plain click selects through setSelectedPlotWidget, and modifiers change the request. Control
// is tested before Shift, so both together act as Control alone. Other modifiers on their own,
// such as Alt, do nothing. The plots are not marked here: that follows in
// onSelectedPlotWidgetsChanged.
void VisualizationWidget::onPlotWidgetClicked(NodeIdentifier nodeId, Qt::KeyboardModifiers keyboardModifiers)
{
    if (!d->m_visualizationController)
        return;
    if (keyboardModifiers == Qt::NoModifier)
        d->m_visualizationController->setSelectedPlotWidget(nodeId);
    else if (keyboardModifiers.testFlag(Qt::ControlModifier))
        d->m_visualizationController->updateSelectedPlotWidget(nodeId);
    else if (keyboardModifiers.testFlag(Qt::ShiftModifier))
        updateShiftPlotWidgetClicked(nodeId);
}

// Selects the run of plots between the last selected one, the anchor, and the clicked one. The
// caller has already checked that there is a controller.
void VisualizationWidget::updateShiftPlotWidgetClicked(NodeIdentifier nodeId)
{
    const NodeIdentifier last = d->m_visualizationController->getLastNodeIdSelected();
    // With no anchor there is no range, so the click is handled like a Control click.
    if (last == UnknownNodeIdentifier) {
        d->m_visualizationController->updateSelectedPlotWidget(nodeId);
        return;
    }
    const QList<VisualizationPlotWidget*> widgets = plotWidgets();
    // The sizes differ while a removed plot still waits for its deletion. The indexes below would
    // then count a plot that is no longer shown, so the click is dropped.
    if (widgets.size() != d->m_plots.size()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible de faire du shit + click, seulement %1 graphiques détectecté au lieu de %2 ")
                         .arg(widgets.size())
                         .arg(d->m_plots.size()));
        return;
    }
    const auto anchor = std::find_if(widgets.cbegin(), widgets.cend(),
                                     [last](const VisualizationPlotWidget* w) { return w->getNodeId() == last; });
    if (anchor == widgets.cend()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Le controller de visualisation connait un dernier NodeIdentier sélectionné "
                                    "%1alors qu'aucun PlotWidget correspondant n'est visualisé")
                         .arg(last));
        return;
    }
    VisualizationPlotWidget* clicked = d->m_plots.value(nodeId, nullptr);
    if (!clicked) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Aucun VisualizationWidget correspondant au noeud %1 n'a été trouvé").arg(nodeId));
        return;
    }
    // Both indexes are positions in the stack, so the range is what the user sees between the two
    // plots. The lower one is passed first: anchor 4 and click 1 give 1 to 4. A click on the
    // anchor itself leaves the list empty.
    const int anchorIndex = int(anchor - widgets.cbegin());
    const int clickedIndex = widgets.indexOf(clicked);
    QList<NodeIdentifier> toSelect;
    if (clickedIndex < anchorIndex)
        fillNodeIdentifierListToSelect(clickedIndex, anchorIndex, toSelect);
    else if (clickedIndex > anchorIndex)
        fillNodeIdentifierListToSelect(anchorIndex, clickedIndex, toSelect);
    d->m_visualizationController->addSelectedPlotWidgets(toSelect);
}

// Both ends are included, so 1 to 3 yields three ids. Indexes must lie between 0 and size - 1,
// with startIndex not above endIndex. On an index out of range the list is left as it was;
// otherwise its old content is replaced.
void VisualizationWidget::fillNodeIdentifierListToSelect(int startIndex, int endIndex, QList<NodeIdentifier>& listToFill)
{
    const QList<VisualizationPlotWidget*> widgets = plotWidgets();
    if (startIndex < 0 || endIndex < 0 || startIndex >= widgets.size() || endIndex >= widgets.size()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible de remplir la liste de noeud à sélectionner startIndex : %1 ou endIndex : "
                                    "%2 n'est pas dans le range [0,%3]")
                         .arg(startIndex)
                         .arg(endIndex)
                         .arg(widgets.size()));
        return;
    }
    listToFill.clear();
    for (int i = startIndex; i <= endIndex; ++i)
        listToFill.append(widgets.at(i)->getNodeId());
}

// New data can change the width of the amplitude labels, so the extents of all plots are aligned
// again and not just this one's. Canvas widths are left to doReplot.
void VisualizationWidget::onPlotDataChanged(NodeIdentifier nodeId)
{
    VisualizationPlotWidget* plot = d->m_plots.value(nodeId, nullptr);
    if (!plot) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible de mettre à jour la visu, le graphique associé au noeud %1 n'existe pas...")
                         .arg(nodeId));
        return;
    }
    plot->updatePlotData();
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Synchronisation de l'extent a partie de la voie %1").arg(nodeId));
    d->synchronizePlotWidgetsExtent();
}

// Called on every timer tick, so it first looks for work and returns cheaply when there is none.
// Alignment covers all plots, because one marked plot with wider labels moves the common extent
// for the others. Redrawing comes last, with the aligned sizes, and only for the plots that ask
// for it.
void VisualizationWidget::doReplot()
{
    const bool anyToReplot = std::any_of(d->m_plots.cbegin(), d->m_plots.cend(),
                                         [](const VisualizationPlotWidget* plot) { return plot->needReplot(); });
    if (!anyToReplot)
        return;
    d->synchronizePlotWidgetsExtent();
    d->synchronizePlotWidgetsCanvasWidth();
    for (auto it = d->m_plots.cbegin(); it != d->m_plots.cend(); ++it) {
        if (!it.value()->needReplot())
            continue;
        HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Redessin du graphique %1").arg(d->completeName(it.key())));
        it.value()->replot();
    }
}

// After the cursors are gone, each plot goes through the same refresh as for new data, including
// the alignment. An unknown id is logged and skipped, and the rest are still handled.
void VisualizationWidget::onPlotMarkersRemoved(QList<NodeIdentifier> nodeIds)
{
    for (NodeIdentifier id : qAsConst(nodeIds)) {
        VisualizationPlotWidget* plot = d->m_plots.value(id, nullptr);
        if (!plot) {
            HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                         tr("Impossible de supprimer les curseurs de la visu, le graphique associé au noeud %1 n'existe pas...")
                             .arg(id));
            continue;
        }
        plot->removeAllMarkers();
        onPlotDataChanged(id);
    }
}

// Unlike the removal of all cursors, this does not refresh the plot's data or align the extents.
void VisualizationWidget::onPlotActiveMarkerRemoved(QList<NodeIdentifier> nodeIds)
{
    for (NodeIdentifier id : qAsConst(nodeIds)) {
        VisualizationPlotWidget* plot = d->m_plots.value(id, nullptr);
        if (!plot) {
            HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                         tr("Impossible de supprimer l'active curseur de la visu, le graphique associé au noeud %1 n'existe "
                            "pas...")
                             .arg(id));
            continue;
        }
        plot->removeActiveMarker();
    }
}

// True as soon as one of the nodes has a plot with cursors. Nodes without a plot count as having
// none, and an empty list gives false.
bool VisualizationWidget::isMarkersExist(QList<NodeIdentifier> nodeIds)
{
    for (NodeIdentifier id : qAsConst(nodeIds)) {
        VisualizationPlotWidget* plot = d->m_plots.value(id, nullptr);
        if (!plot) {
            HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                         tr("Impossible de supprimer le curseur actif de la visu, le graphique associé au noeud %1 n'existe "
                            "pas...")
                             .arg(id));
            continue;
        }
        if (!plot->isMarkersEmpty())
            return true;
    }
    return false;
}

// Makes the pictures of the selected plots, in the order the controller lists them, and combines
// them into pages. The plots are first measured together, because the shared info column and the
// page fit must be known before any is drawn.
QList<QImage> VisualizationWidget::createImage(int width, int height)
{
    if (!d->m_visualizationController)
        return {};
    // Both dimensions are needed to fit a page. If either is 0, each plot is drawn at its own
    // size.
    const bool dimensionImposed = width != 0 && height != 0;

    QList<VisualizationPlotWidget*> plots;
    for (NodeIdentifier id : d->m_visualizationController->getSelectedNodeIds()) {
        VisualizationPlotWidget* plot = d->m_plots.value(id, nullptr);
        if (plot)
            plots.append(plot);
        else
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Impossible de créer l'image du graphique associé au noeud %1 car il n'existe pas...")
                             .arg(id));
    }
    QList<int> minimalHeights;
    QList<int> heights;
    int xSeparatorInfoPlot = 0;
    for (VisualizationPlotWidget* plot : qAsConst(plots)) {
        // Measured with the information of the curve drawn in the picture.
        plot->completeDisplay();
        const QRect minimal = plot->getMinimalPrintableExtraInfoAndTitleGeometry();
        minimalHeights.append(minimal.height());
        // A picture is never lower than its title and information need: a plot height of 120 with
        // a minimum of 150 counts as 150.
        heights.append(std::max(plot->getHeight(width), minimal.height()));
        // Every image reserves the same info column, so that the plots line up.
        xSeparatorInfoPlot = std::max(xSeparatorInfoPlot, minimal.width());
    }

    PageImageLayout::Fit fit;
    if (dimensionImposed) {
        fit = PageImageLayout::fitToPage(heights, minimalHeights, width, height);
    } else {
        fit.margin = PageImageLayout::DefaultMargin;
        fit.imageWidth = width;
        // Starts with the gaps between the plots, one fewer than the plots; the loop below adds
        // the height of each image. Three images of 200 thus come to 600 plus two margins.
        fit.totalHeight = (plots.size() - 1) * fit.margin;
    }

    QList<QImage> imagesToCombine;
    for (int i = 0; i < plots.size(); ++i) {
        QImage image;
        if (dimensionImposed) {
            image = plots.at(i)->createImage(fit.imageWidth, fit.heights.at(i), xSeparatorInfoPlot);
        } else {
            image = plots.at(i)->createImage(0, 0, xSeparatorInfoPlot);
            // The requested width is only a lower bound here: the page grows to the widest image.
            fit.imageWidth = std::max(fit.imageWidth, image.width());
            fit.totalHeight += image.height();
        }
        if (!image.isNull())
            imagesToCombine.append(image);
    }
    // A page height of 0 is passed when no dimensions are imposed.
    return PageImageLayout::combine(imagesToCombine, fit.imageWidth, dimensionImposed ? height : 0, fit.totalHeight,
                                    fit.margin, palette().brush(backgroundRole()));
}

// Picture of a single plot, selected or not. Its info column is as wide as this plot needs, as
// there is no other to line up with. Returns a null image when the node has no plot.
QImage VisualizationWidget::createImage(NodeIdentifier nodeId, int width, int height)
{
    VisualizationPlotWidget* plot = d->m_plots.value(nodeId, nullptr);
    if (!plot) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible de créer une image pour le noeud d'identifiant %1").arg(nodeId));
        return QImage();
    }
    plot->completeDisplay();
    const int infoWidth = plot->getMinimalPrintableExtraInfoAndTitleGeometry().width();
    // As for the pages, one dimension alone is ignored and the plot is drawn at its own size.
    if (width != 0 && height != 0)
        return plot->createImage(width, height, infoWidth);
    return plot->createImage(0, 0, infoWidth);
}

QImage VisualizationWidget::createSpanImage(const SpanChannel& channel, double tStart, double tEnd)
{
    // A plot of its own, laid out but never on screen, so that the image holds the span
    // whatever the channel's plot shows, scrolled out of sight, not drawn yet or gone.
    VisualizationPlotWidget plot;
    // Has to be set before show(), which then lays the plot out without a window appearing. The
    // plot is not in m_plots, so the timer and the controller's slots do not touch it, and it is
    // destroyed on return.
    plot.setAttribute(Qt::WA_DontShowOnScreen);
    plot.setNodeId(channel.id);
    plot.showData(channel.name, channel.data);
    plot.resize(spanPlotSize(channel, plot.sizeHint()));
    plot.show();
    plot.showSpan(tStart, tEnd);
    const QImage image = plot.createImage(0, 0, plot.getMinimalPrintableExtraInfoAndTitleGeometry().width());
    plot.hide();
    return image;
}

QSize VisualizationWidget::spanPlotSize(const SpanChannel& channel, const QSize& hint) const
{
    // The plot that shows the channel now: its node, or the node that stands for it since a
    // reconnection, under the same name. Else any plot of the view, which all share its
    // height; else the room the view gives its plots.
    const VisualizationPlotWidget* shown = d->m_plots.value(channel.id, nullptr);
    // Skipped when the id was found directly; otherwise it stops at the first plot with the
    // channel's name.
    for (auto it = d->m_plots.cbegin(); !shown && it != d->m_plots.cend(); ++it) {
        if (d->completeName(it.key()) == channel.name)
            shown = it.value();
    }
    if (!shown && !d->m_plots.isEmpty())
        shown = d->m_plots.first();
    // A plot not laid out yet can have an empty size, and so can the viewport. The last resort is
    // the view's width with the hint's height: a view 900 wide and a hint 180 high give 900 x 180.
    if (shown && !shown->size().isEmpty())
        return shown->size();
    const QSize room = ui->scrollArea->viewport()->size();
    return room.isEmpty() ? QSize(width(), hint.height()) : room;
}

namespace {
// Tests the class of the object and not a MIME format, so it accepts only drags started inside
// this process. Null data gives false.
bool isSelectionNode(const QMimeData* data)
{
    return qobject_cast<const SelectionNodeMimeData*>(data) != nullptr;
}
} // namespace

void VisualizationWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (isSelectionNode(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Makes no plot itself: it checks the node's item in the selection tree, and a plot is added only
// when the controller announces the node. An item already checked, or partially checked, is left
// alone, so dropping a node twice changes nothing.
void VisualizationWidget::dropEvent(QDropEvent* event)
{
    if (!isSelectionNode(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drag names the node; the item is looked up now, since it may have gone meanwhile.
    SelectionTreeWidgetItem* item = SelectionNodeMimeData::findItem(event->mimeData(), d->m_dataManager);
    if (item && item->checkState(0) == Qt::Unchecked)
        item->setCheckState(0, Qt::Checked);
}
