/*
 * Holds the selection, zooms and display choices of the plots shown, and announces their changes
 * through signals. The data manager drives it: a new node selection rebuilds the list of plots,
 * and new samples recompute their boxes. That goes in steps: time ranges first, amplitudes over
 * these ranges next, then the default views and the notifications. Zooms are kept apart from the
 * boxes and spread to other plots by time or by unit when synchronisation applies. The data
 * manager, settings and visualization are set from outside, and the methods here test them for
 * null before using them.
 */
#include "visualization/VisualizationController.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "data/DataContainer.h"
#include "settings/HalvorenSettings.h"
#include "visualization/IVisualization.h"
#include "visualization/VisualizationControllerPrivate.h"

#include <cmath>
#include <utility>

using namespace Halvoren::Core::Log;

namespace {
const QString ViewDateFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz");
// A node's samples have settled when none came for this long.
constexpr int PointLimitSettleMs = 500;
// Counted from the first node noted. Until then, new data of a noted node restarts the 500 ms
// timer: a block at 4900 ms still does, one at 5200 ms no longer does, so the timer runs out at
// 5400 ms unless another limit report restarts it.
constexpr qint64 PointLimitMaxWaitMs = 5000;
}

VisualizationController::VisualizationController(QObject* parent)
    : IVisualizationController(parent)
    , d(new VisualizationControllerPrivate(this))
{
    d->m_pointLimitTimer.setSingleShot(true);
    d->m_pointLimitTimer.setInterval(PointLimitSettleMs);
    connect(&d->m_pointLimitTimer, &QTimer::timeout, this, &VisualizationController::tellPointLimits);
}

VisualizationController::~VisualizationController() = default;

void VisualizationController::setDataManager(IDataManager* dataManager)
{
    // Without this, setting the same manager again would deliver each signal twice, and an earlier
    // manager would go on updating the plots.
    if (d->m_dataManager)
        disconnect(d->m_dataManager, nullptr, this, nullptr);
    d->m_dataManager = dataManager;
    if (!dataManager)
        return;
    // dataChanged and maxNumberOfDrawablePointsReached come from the data worker's thread:
    // the automatic connection queues them into the GUI thread.
    connect(dataManager, &IDataManager::selectedNodesChanged, this, &VisualizationController::updateVisualizedNodeIds);
    connect(dataManager, &IDataManager::dataChanged, this, &VisualizationController::onPlotDataChanged);
    connect(dataManager, &IDataManager::maxNumberOfDrawablePointsReached, this,
            &VisualizationController::onMaxNumberOfDrawablePointsReached);
}

void VisualizationController::setSettings(HalvorenSettings* settings)
{
    if (!settings) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'utiliser les préférences car son pointeur est nul"));
        return;
    }
    // The values are copied here and the getters below answer from the copies: a setter that wrote
    // only the settings would not change what they return.
    d->m_settings = settings;
    d->m_synchroTolerance = settings->getSynchronizationTolerance();
    d->m_zoomInHFactor = settings->getZoomInHorizontalFactor();
    d->m_zoomInVFactor = settings->getZoomInVerticalFactor();
    d->m_isSynchronizedHorizontal = settings->getSynchronizationHorizontalEnable();
    d->m_isSynchronizedVertical = settings->getSynchronizationVerticalEnable();
    d->m_displaySamplesEnabled = settings->getDisplaySamplesEnable();
    d->m_upscaleCurvesEnabled = settings->getUpscaleCurvesEnable();
    d->m_centerAmplitudesEnabled = settings->getCenterAmplitudesEnable();
}

void VisualizationController::setVisualization(IVisualization* visualization)
{
    d->m_visualization = visualization;
}

void VisualizationController::setParamAcquisition(ParamAcquisitionData param)
{
    // onMaxNumberOfDrawablePointsReached() reads the mode kept here to leave out live channels
    // that scroll, so it has to be up to date before the samples of the new acquisition reach
    // their limit.
    d->acquisitionParam = param;
    d->m_liveEndMs = -1.0;
    // Live plots start the new acquisition unzoomed; their boxes follow the next data.
    for (NodeIdentifier nodeId : d->getDataSourceNodeIds(getVisualizedNodeIds()))
        d->restoreDefaultZoom(nodeId);
    Q_EMIT acquisitionModeChanged(param.mode);
}

// Selection

void VisualizationController::updateSelectedPlotWidget(const NodeIdentifier& nodeId)
{
    // The call toggles the node. With 3 and 5 selected and 5 the last, a call for 5 leaves 3
    // selected and no last node: the one before is not brought back. A call for 3 instead leaves 5
    // as the last.
    const int index = d->m_selectedNodeIdlist.indexOf(nodeId);
    if (index < 0) {
        d->m_selectedNodeIdlist.append(nodeId);
        d->m_lastSelectedNodeId = nodeId;
    } else {
        d->m_selectedNodeIdlist.removeAt(index);
        if (d->m_lastSelectedNodeId == nodeId)
            d->m_lastSelectedNodeId = UnknownNodeIdentifier;
    }
    Q_EMIT selectedPlotWidgetsChanged();
}

void VisualizationController::addSelectedPlotWidgets(const QList<NodeIdentifier>& nodeIds)
{
    for (NodeIdentifier nodeId : nodeIds) {
        if (d->m_selectedNodeIdlist.contains(nodeId))
            continue;
        d->m_selectedNodeIdlist.append(nodeId);
        d->m_lastSelectedNodeId = nodeId;
    }
    Q_EMIT selectedPlotWidgetsChanged();
}

void VisualizationController::setSelectedPlotWidget(const NodeIdentifier& nodeId)
{
    d->m_selectedNodeIdlist = {nodeId};
    d->m_lastSelectedNodeId = nodeId;
    Q_EMIT selectedPlotWidgetsChanged();
}

NodeIdentifier VisualizationController::getLastNodeIdSelected() const
{
    return d->m_lastSelectedNodeId;
}

QList<NodeIdentifier> VisualizationController::getSelectedNodeIds() const
{
    return d->m_selectedNodeIdlist;
}

QList<NodeIdentifier> VisualizationController::getVisualizedNodeIds() const
{
    return d->m_visualizedNodeIdlist.keys();
}

bool VisualizationController::isVisualizationPlotWidgetEmpty() const
{
    return d->m_visualizedNodeIdlist.isEmpty();
}

bool VisualizationController::isSelectedPlotWidgetEmpty() const
{
    return d->m_selectedNodeIdlist.isEmpty();
}

void VisualizationController::unselectAll()
{
    d->m_selectedNodeIdlist.clear();
    Q_EMIT selectedPlotWidgetsChanged();
}

void VisualizationController::selectAll()
{
    for (NodeIdentifier nodeId : getVisualizedNodeIds()) {
        if (!d->m_selectedNodeIdlist.contains(nodeId))
            d->m_selectedNodeIdlist.append(nodeId);
    }
    Q_EMIT selectedPlotWidgetsChanged();
}

void VisualizationController::removeSelectedPlots()
{
    // The plots go when the data manager announces its new selection.
    if (d->m_dataManager)
        d->m_dataManager->removeNodesFromAcquisition(d->m_selectedNodeIdlist);
}

void VisualizationController::updateVisualizedNodeIds()
{
    if (!d->m_dataManager)
        return;
    const AcquisitionNodes nodes = d->m_dataManager->getNodesToVisualizes(IDataSourceNode::DATA);
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Mise à jour des noeuds de visualization: Taille avant maj : %1")
                     .arg(d->m_visualizedNodeIdlist.size()));

    // The loop goes over a copy of the keys, so entries can be removed during it. A removed node
    // loses its VisualizationAttributes and its zoom with them, and starts afresh if it comes
    // back; a node that stays keeps its own.
    for (NodeIdentifier nodeId : getVisualizedNodeIds()) {
        if (nodes.contains(nodeId))
            continue;
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral(" On supprime le noeud %1 de la lise des noeuds visualisés").arg(nodeId));
        d->m_visualizedNodeIdlist.remove(nodeId);
        d->m_selectedNodeIdlist.removeAll(nodeId);
    }

    // A new node is shown only if it exists and carries the DATA feature. One that is skipped gets
    // no entry, so it is looked at again at the next selection change.
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
        const NodeIdentifier nodeId = it.key();
        if (d->m_visualizedNodeIdlist.contains(nodeId))
            continue;
        if (!it.value()) {
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Aucun DataSourceNode attachée au noeud d'id %1").arg(nodeId));
            continue;
        }
        if (!FlagsUtils::testFlag(it.value()->getFeatures(), IDataSourceNode::DATA))
            continue;
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Ajout du noeud %1 dans la liste des noeuds visualisées").arg(nodeId));
        d->m_visualizedNodeIdlist.insert(nodeId, VisualizationAttributes());
        d->initVisualizationAttributes(nodeId);
        d->m_selectedNodeIdlist.append(nodeId);
    }

    if (!d->m_selectedNodeIdlist.isEmpty())
        d->m_lastSelectedNodeId = d->m_selectedNodeIdlist.first();
    Q_EMIT visualizedPlotsChanged();
    Q_EMIT selectedPlotWidgetsChanged();
}

void VisualizationController::onMaxNumberOfDrawablePointsReached(int nodeId)
{
    if (!d->m_dataManager)
        return;
    const NodeIdentifier id = static_cast<NodeIdentifier>(nodeId);
    // A live channel scrolling in real time is expected to drop its oldest blocks.
    if (d->acquisitionParam.mode == REAL_TIME_ACQ_MODE && d->m_dataManager->isDataSourceAcquiredNode(id))
        return;
    // The spans are told once the node's samples stop coming: a file reaches the limit long
    // before its last sample is read.
    if (d->m_pointLimitNodes.isEmpty())
        d->m_pointLimitWait.start();
    // Being a set, it tells a node once however often it was reported before the timer ends. The
    // stopwatch above starts only for the first node, which makes one shared wait for them all.
    d->m_pointLimitNodes.insert(id);
    d->m_pointLimitTimer.start();
}

void VisualizationController::tellPointLimits()
{
    // The set is emptied before anything else, even without a data manager: a later report then
    // starts a new round with its own stopwatch.
    const QSet<NodeIdentifier> nodes = std::exchange(d->m_pointLimitNodes, {});
    if (!d->m_dataManager)
        return;
    for (NodeIdentifier id : nodes) {
        const QString name = d->m_dataManager->getCompleteName(id);
        const PDataContainer data = d->container(id);
        const QString spans = data ? data->leftOutDescription() : QString();
        if (spans.isEmpty())
            HALVOREN_LOG(d->m_logger, LogLevels::WarnToast, tr("La voie %1 a atteint la limite de nombre de point").arg(name));
        else
            HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                         tr("La voie %1 a atteint la limite de nombre de point : %2").arg(name, spans));
    }
}

// Zoom stacks

QRectF VisualizationController::getCurrentView(const NodeIdentifier& nodeId) const
{
    auto it = d->m_visualizedNodeIdlist.constFind(nodeId);
    return it == d->m_visualizedNodeIdlist.constEnd() ? QRectF() : it->currentZoom();
}

QStack<QRectF> VisualizationController::getZoomStack(const NodeIdentifier& nodeId) const
{
    // For a node that is not shown, value() gives default attributes, whose constructor pushes one
    // null rectangle: the caller still gets a stack with one entry.
    return d->m_visualizedNodeIdlist.value(nodeId).currentZoomStack;
}

void VisualizationController::addZoom(NodeIdentifier nodeId, const QRectF& rect)
{
    // QRectF::isEmpty() holds for a width or height of 0 or below, so a flat or unnormalised
    // rectangle changes nothing.
    if (rect.isEmpty())
        return;
    const QList<NodeIdentifier> visualized = getVisualizedNodeIds();
    // The node itself takes the whole rectangle. The others are given only its time part under
    // horizontal synchronisation and only its amplitude part under vertical: for 1000 to 1500 ms
    // and -2 to 2, that is left 1000 with width 500, and top -2 with height 4.
    d->setZoom(nodeId, rect.left(), rect.top(), rect.width(), rect.height());
    Q_EMIT plotDataChanged(nodeId);
    bool sourceNodeInvolved = d->containsDataSourceNode({nodeId});

    const bool horizontal = d->isHorizontalSynchronizationApplying();
    const bool vertical = d->isVerticalSynchronizationApplying();
    if (horizontal || vertical) {
        QList<NodeIdentifier> changed;
        if (horizontal) {
            const QList<NodeIdentifier> synchronizable = d->getSynchronizableNodesIds(visualized);
            if (synchronizable.contains(nodeId)) {
                for (NodeIdentifier other : synchronizable) {
                    d->setZoomHorizontalQRect(other, rect.left(), rect.width());
                    sourceNodeInvolved = sourceNodeInvolved || d->containsDataSourceNode({other});
                    changed.append(other);
                }
            }
        }
        if (vertical) {
            // Without a container or a unit the amplitudes cannot be spread. The node's own zoom
            // and the horizontal spread made before stand, and the notifications below still go
            // out.
            const PDataContainer data = d->container(nodeId);
            if (!data) {
                HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                             QStringLiteral("Impossible de synchroniser le zoom vertical du node %1 car il n'a pas "
                                            "de container de donnée")
                                 .arg(nodeId));
            } else {
                const QString unit = VisualizationControllerPrivate::containerUnit(data);
                if (unit.isEmpty()) {
                    HALVOREN_LOG(d->m_logger, LogLevels::Error,
                                 tr("Impossible de synchroniser verticalement une des voies n'a pas d'unité"));
                } else {
                    const QMultiMap<QString, NodeIdentifier> groups = d->getNodeIdsWithSameUnities(visualized);
                    for (NodeIdentifier other : VisualizationControllerPrivate::idsOfUnit(groups, unit)) {
                        d->setZoomVerticalQRect(other, rect.top(), rect.height());
                        sourceNodeInvolved = sourceNodeInvolved || d->containsDataSourceNode({other});
                        changed.append(other);
                    }
                }
            }
        }
        d->notifyChanged(changed);
    }

    if (sourceNodeInvolved)
        Q_EMIT zoomAdded();
    if (d->isCurrentViewHasChanged(nodeId))
        Q_EMIT currentViewChanged();
}

void VisualizationController::zoomInHorizontalVisualization()
{
    // The factor multiplies the width, so zooming in takes one below 1: 0.5 turns 10000 ms into
    // 5000, and its inverse, 2, gives 10000 back when zooming out. It must not be 0, as zooming
    // out divides by it.
    zoomHorizontal(d->m_zoomInHFactor);
}

void VisualizationController::zoomOutHorizontalVisualization()
{
    zoomHorizontal(1.0 / d->m_zoomInHFactor);
}

void VisualizationController::zoomInVerticalVisualization()
{
    zoomVertical(d->m_zoomInVFactor);
}

void VisualizationController::zoomOutVerticalVisualization()
{
    zoomVertical(1.0 / d->m_zoomInVFactor);
}

void VisualizationController::zoomHorizontal(double factor)
{
    const bool horizontal = d->isHorizontalSynchronizationApplying();
    const QList<NodeIdentifier> synchronizable =
        horizontal ? d->getSynchronizableNodesIds(getVisualizedNodeIds()) : QList<NodeIdentifier>();
    // With horizontal synchronisation the synchronizable plots are scaled, selected or not.
    const QList<NodeIdentifier> targets = horizontal ? synchronizable : d->m_selectedNodeIdlist;
    for (NodeIdentifier nodeId : targets) {
        const QRectF view = getCurrentView(nodeId);
        const double width = view.width() * factor;
        // The centre stays put: a view starting at 1000 with width 400 and factor 0.5 becomes 200
        // wide and starts at 1000 + 200 - 100 = 1100. Each plot scales its own view, so plots that
        // show different times are not brought together.
        d->setZoomHorizontalQRect(nodeId, view.left() + view.width() / 2 - width / 2, width);
    }
    d->notifyChanged(targets);

    const QList<NodeIdentifier> signalTargets =
        d->isVerticalSynchronizationApplying() ? getVisualizedNodeIds()
                                               : (horizontal ? synchronizable : d->m_selectedNodeIdlist);
    if (d->containsDataSourceNode(signalTargets))
        Q_EMIT zoomAdded();
}

void VisualizationController::zoomVertical(double factor)
{
    const bool vertical = d->isVerticalSynchronizationApplying();
    const QList<NodeIdentifier> candidates = vertical ? getVisualizedNodeIds() : d->m_selectedNodeIdlist;
    const QMultiMap<QString, NodeIdentifier> groups = d->getNodeIdsWithSameUnities(candidates);
    for (const QString& unit : groups.uniqueKeys()) {
        QList<NodeIdentifier> group;
        for (NodeIdentifier nodeId : VisualizationControllerPrivate::idsOfUnit(groups, unit)) {
            // Scaling multiplies the present height, so a node met twice would be scaled twice:
            // 0.5 applied again gives a quarter of the height instead of half.
            if (!group.contains(nodeId))
                group.append(nodeId);
        }
        for (NodeIdentifier nodeId : group) {
            const QRectF view = getCurrentView(nodeId);
            const double height = view.height() * factor;
            // Same centring as for time: top -4 and height 8 with factor 0.5 give height 4 and top
            // -4 + 4 - 2 = -2. Plots of one unit share the factor here, not the range.
            d->setZoomVerticalQRect(nodeId, view.top() + view.height() / 2 - height / 2, height);
        }
        d->notifyChanged(group);
    }

    const QList<NodeIdentifier> signalTargets =
        vertical ? candidates
                 : (d->isHorizontalSynchronizationApplying() ? d->getSynchronizableNodesIds(getVisualizedNodeIds())
                                                             : d->m_selectedNodeIdlist);
    if (d->containsDataSourceNode(signalTargets))
        Q_EMIT zoomAdded();
}

void VisualizationController::restoreDefaultZoom(NodeIdentifier nodeId)
{
    // One synchronised direction is enough to restore the plots shown together: resetting one
    // alone would leave it out of step with those that took the same zoom.
    const bool synchronized = d->isHorizontalSynchronizationApplying() || d->isVerticalSynchronizationApplying();
    restoreDefaultZoom(synchronized ? getVisualizedNodeIds() : QList<NodeIdentifier>{nodeId});
}

void VisualizationController::zoomDefaultVisualization()
{
    const bool synchronized = d->isHorizontalSynchronizationApplying() || d->isVerticalSynchronizationApplying();
    restoreDefaultZoom(synchronized ? getVisualizedNodeIds() : d->m_selectedNodeIdlist);
}

void VisualizationController::restoreDefaultZoom(QList<NodeIdentifier> nodeIds)
{
    // Taken by value, the list stays whole even if a slot on currentViewChanged() changes the
    // selection it came from while the loop runs.
    d->restoreRealtimeOffset(nodeIds);
    for (NodeIdentifier nodeId : nodeIds) {
        d->restoreDefaultZoom(nodeId);
        if (d->isCurrentViewHasChanged(nodeId))
            Q_EMIT currentViewChanged();
    }
    // The zooms are gone by now. The last acquisition boxes are worked out anew for the plots
    // shown, and only then are the default views of the given nodes updated, so that the plots are
    // notified with finished boxes.
    updateLastAcquisitionBoundingBox();
    d->updateDefaultBoundingBox(nodeIds);
    d->notifyChanged(nodeIds);
}

// Synchronisation, pause and acquisition modes

bool VisualizationController::isSynchronizedHorizontal() const
{
    return d->m_isSynchronizedHorizontal;
}

bool VisualizationController::isSynchronizedVertical() const
{
    return d->m_isSynchronizedVertical;
}

void VisualizationController::setSynchronizedHorizontal(bool synchronized)
{
    // Without settings the choice still applies, but is held only by this controller. The flag is
    // in place before the boxes are recomputed; the default views follow, then the plots are told,
    // and the signal with the new state goes out last, when the boxes are done.
    if (d->m_settings)
        d->m_settings->setSynchronizationHorizontalEnable(synchronized);
    d->m_isSynchronizedHorizontal = synchronized;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Synchronisation horizontal : %1").arg(synchronized ? 1 : 0));
    updateLastAcquisitionBoundingBox();
    const QList<NodeIdentifier> visualized = getVisualizedNodeIds();
    d->updateDefaultBoundingBox(visualized);
    d->notifyChanged(visualized);
    Q_EMIT synchronizationHorizontalStateChanged(synchronized ? 1 : 0);
}

void VisualizationController::setSynchronizedVertical(bool synchronized)
{
    if (d->m_settings)
        d->m_settings->setSynchronizationVerticalEnable(synchronized);
    d->m_isSynchronizedVertical = synchronized;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Synchronisation vertical : %1").arg(synchronized ? 1 : 0));
    updateLastAcquisitionBoundingBox();
    const QList<NodeIdentifier> visualized = getVisualizedNodeIds();
    d->updateDefaultBoundingBox(visualized);
    d->notifyChanged(visualized);
    Q_EMIT synchronizationVerticalStateChanged(synchronized ? 1 : 0);
}

bool VisualizationController::canSynchronize() const
{
    return d->containsDataSourceNode(getVisualizedNodeIds());
}

void VisualizationController::setPause(bool paused)
{
    d->m_isPaused = paused;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Visualization pause : %1").arg(paused ? 1 : 0));
    // Pausing only raises the flag, which makes onPlotDataChanged() leave the default views alone
    // in real time; the catching up is done on resuming.
    if (paused)
        return;

    // The scrolling width has to be taken from the zooms before restoreDefaultZoom() drops them:
    // the other way round, the width chosen during the pause would be gone. Only data source nodes
    // are reset, so the zoom of other plots is not touched.
    const QList<NodeIdentifier> live = d->getDataSourceNodeIds(getVisualizedNodeIds());
    // A window zoomed during the pause keeps scrolling at its zoomed width.
    d->updaseOffsetRealTimeHorizontalToZoomWidth(live);
    for (NodeIdentifier nodeId : live) {
        d->restoreDefaultZoom(nodeId);
        if (d->isCurrentViewHasChanged(nodeId))
            Q_EMIT currentViewChanged();
    }
    updateLastAcquisitionBoundingBox();
    d->updateDefaultBoundingBox(live);
    d->notifyChanged(live);
}

void VisualizationController::setView(QDateTime tstart, QDateTime tend)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Affichage de la vue demandé pour tstart=%1, tend=%2")
                     .arg(tstart.toString(ViewDateFormat), tend.toString(ViewDateFormat)));
    if (tstart.isNull()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Impossible de modifier la vue, paramètre 'tstart' non valide"));
        return;
    }
    if (tend.isNull()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Impossible de modifier la vue, paramètre 'tend' non valide"));
        return;
    }
    // Equal times are refused too: they would give a view of width 0.
    if (tend <= tstart) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Impossible de modifier la vue, paramètre 'tend' inferieur à 'tstart', tstart=%1, tend=%2")
                         .arg(tstart.toString(ViewDateFormat), tend.toString(ViewDateFormat)));
        return;
    }
    const double start = static_cast<double>(tstart.toMSecsSinceEpoch());
    // In milliseconds: 10:00:00 to 10:00:30 gives a width of 30000. The span goes to the plots
    // shown whatever the selection or the synchronisation.
    const double width = static_cast<double>(tend.toMSecsSinceEpoch()) - start;
    const QList<NodeIdentifier> visualized = getVisualizedNodeIds();
    for (NodeIdentifier nodeId : visualized)
        d->setZoomHorizontalQRect(nodeId, start, width);
    d->notifyChanged(visualized);
    Q_EMIT viewCentred();
    Q_EMIT zoomAdded();
}

// Bounding boxes and data updates

void VisualizationController::updateXRect(QList<NodeIdentifier> nodeIds)
{
    // Synchronizable nodes share one range, the others get that of their own container. The two
    // results are read differently: range.second goes in as the width, while span.second is an
    // end, so a container from 1000 to 4000 gives left 1000 and width 3000.
    const QList<NodeIdentifier> synchronizable = d->getSynchronizableNodesIds(nodeIds);
    const TimeRange range = d->computeRange(synchronizable);
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("application de la synchro temporelle sur %1 noeuds").arg(synchronizable.size()));
    for (NodeIdentifier nodeId : synchronizable)
        d->setLastAcquisitionHorizontalQRect(nodeId, range.first, range.second);

    for (NodeIdentifier nodeId : nodeIds) {
        if (synchronizable.contains(nodeId))
            continue;
        const TimeRange span = d->computePDataContainerNodesRange({nodeId});
        // Without a container there is no span to show: the plot keeps its previous box.
        if (!std::isfinite(span.second - span.first))
            continue;
        d->setLastAcquisitionHorizontalQRect(nodeId, span.first, span.second - span.first);
    }
}

void VisualizationController::updateYRect(QList<NodeIdentifier> nodeIds)
{
    if (nodeIds.isEmpty())
        return;
    QRectF box;
    for (int i = 0; i < nodeIds.size(); ++i) {
        // The amplitudes are measured over the node's own time range, which updateXRect() must
        // have set before.
        const QRectF timeRange = d->lastAcquisitionBoundingBox(nodeIds.at(i));
        const QRectF nodeBox = d->getVisualizationBoundingBox(nodeIds.at(i), timeRange.left(), timeRange.right());
        // The union covers the whole group: boxes from -2 to 3 and from -5 to 1 give top -5 and
        // height 8, applied to both nodes. Its time extent is not used, and with a single node the
        // box is simply its own.
        box = i == 0 ? nodeBox : box.united(nodeBox);
    }
    for (NodeIdentifier nodeId : nodeIds)
        d->setLastAcquisitionVerticalQRect(nodeId, box.top(), box.height());
}

void VisualizationController::updateYRectWithSameUnity(QList<NodeIdentifier> nodeIds)
{
    const QMultiMap<QString, NodeIdentifier> groups = d->getNodeIdsWithSameUnities(nodeIds);
    // Each unit gets a common range of its own, so plots of different units do not stretch one
    // another.
    for (const QString& unit : groups.uniqueKeys())
        updateYRect(VisualizationControllerPrivate::idsOfUnit(groups, unit));
}

void VisualizationController::updateLastAcquisitionBoundingBox()
{
    const bool horizontal = d->isHorizontalSynchronizationApplying();
    const bool vertical = d->isVerticalSynchronizationApplying();
    const QList<NodeIdentifier> visualized = getVisualizedNodeIds();
    // Time goes before amplitude, because updateYRect() reads the time range set here. Without
    // synchronisation each node goes in alone: passing the whole list would give the
    // synchronizable ones a shared range.
    if (horizontal) {
        updateXRect(visualized);
    } else {
        for (NodeIdentifier nodeId : visualized)
            updateXRect({nodeId});
    }
    if (vertical) {
        updateYRectWithSameUnity(visualized);
    } else {
        for (NodeIdentifier nodeId : visualized)
            updateYRect({nodeId});
    }
}

void VisualizationController::onPlotDataChanged(NodeIdentifier nodeId)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                 QStringLiteral("Mise à jour du graphique associé au noeud %1").arg(nodeId));
    // A node past its limit is told once its samples settle, or after a bounded wait for a
    // stream that never settles.
    if (d->m_pointLimitNodes.contains(nodeId) && !d->m_pointLimitWait.hasExpired(PointLimitMaxWaitMs))
        d->m_pointLimitTimer.start();
    // News still queued for a channel that left the views (its source disconnected or
    // changed, the channel unticked) has no view to update.
    if (!d->m_visualizedNodeIdlist.contains(nodeId))
        return;
    if (!d->container(nodeId)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Impossible de mettre à jour la visu, les données associées au noeud %1 sont nulles")
                         .arg(d->m_dataManager ? d->m_dataManager->getCompleteName(nodeId) : QString::number(nodeId)));
        return;
    }

    d->followArrivingSamples(nodeId);
    const bool horizontal = d->isHorizontalSynchronizationApplying();
    const bool vertical = d->isVerticalSynchronizationApplying();
    // With either synchronisation, new samples of one node can move the boxes of others, so the
    // plots shown are handled together. With only the vertical one, the time range is recomputed
    // for this node alone, but the amplitudes are redone unit by unit.
    const QList<NodeIdentifier> changed =
        horizontal || vertical ? getVisualizedNodeIds() : QList<NodeIdentifier>{nodeId};
    if (horizontal)
        updateXRect(changed);
    else
        updateXRect({nodeId});
    if (vertical) {
        updateYRectWithSameUnity(changed);
    } else {
        // With horizontal synchronisation alone the amplitudes are redone for the other plots too,
        // as the time range they are measured over may have moved.
        for (NodeIdentifier id : changed)
            updateYRect({id});
    }

    // Paused in real time, the default views stay where the operator froze them.
    const bool frozen = d->m_isPaused
                        && DataSourceController::instance()->getCurrentAcquisitionData().mode == REAL_TIME_ACQ_MODE;
    // Only the default views are held back: the last acquisition boxes above go on following the
    // samples, and the plots are still notified.
    if (!frozen)
        d->updateDefaultBoundingBox(changed);
    d->notifyChanged(changed);
}

// Display flags, markers and images

bool VisualizationController::isDisplaySamplesEnabled() const
{
    return d->m_displaySamplesEnabled;
}

bool VisualizationController::isUpscaleCurvesEnabled() const
{
    return d->m_upscaleCurvesEnabled;
}

bool VisualizationController::isCenterAmplitudesEnabled() const
{
    return d->m_centerAmplitudesEnabled;
}

void VisualizationController::setDisplaySamplesEnabled(bool enabled)
{
    if (d->m_settings)
        d->m_settings->setDisplaySamplesEnable(enabled);
    // The copy is updated before the plots are told, so that one asking isDisplaySamplesEnabled()
    // in answer gets the new value.
    d->m_displaySamplesEnabled = enabled;
    d->notifyChanged(getVisualizedNodeIds());
}

void VisualizationController::setUpscaleCurvesEnabled(bool enabled)
{
    if (d->m_settings)
        d->m_settings->setUpscaleCurvesEnable(enabled);
    d->m_upscaleCurvesEnabled = enabled;
    d->notifyChanged(getVisualizedNodeIds());
}

void VisualizationController::setCenterAmplitudesEnabled(bool enabled)
{
    if (d->m_settings)
        d->m_settings->setCenterAmplitudesEnable(enabled);
    d->m_centerAmplitudesEnabled = enabled;
    // Unlike the two flags above, this one does not go through notifyChanged(): its own signal
    // carries the new value, and acting on it is left to whoever listens.
    Q_EMIT centerAmplitudeEnabled(enabled);
}

void VisualizationController::removeAllMarkers()
{
    // The controller keeps no markers: the signal hands the selected nodes to whoever does, and an
    // empty selection is sent as it is.
    Q_EMIT plotMarkersRemoved(d->m_selectedNodeIdlist);
}

bool VisualizationController::isMarkersExist()
{
    return d->m_visualization && d->m_visualization->isMarkersExist(d->m_selectedNodeIdlist);
}

QList<QImage> VisualizationController::createImage(int width, int height)
{
    // Without a visualization the caller gets an empty list here and a null QImage from the two
    // single-image calls below, so the result has to be tested before it is used or saved.
    return d->m_visualization ? d->m_visualization->createImage(width, height) : QList<QImage>();
}

QImage VisualizationController::createImage(NodeIdentifier nodeId, int width, int height)
{
    return d->m_visualization ? d->m_visualization->createImage(nodeId, width, height) : QImage();
}

QImage VisualizationController::createSpanImage(const SpanChannel& channel, double tStart, double tEnd)
{
    return d->m_visualization ? d->m_visualization->createSpanImage(channel, tStart, tEnd) : QImage();
}
