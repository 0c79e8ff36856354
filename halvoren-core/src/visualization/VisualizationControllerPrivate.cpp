/*
 * Keeps the view state of plotted nodes (zoom rectangle, box of the last acquisition, real-time
 * width) and computes the time windows and amplitude boxes that plots show. Setters look a node up
 * in m_visualizedNodeIdlist and leave unknown nodes alone, so an entry must exist before
 * initVisualizationAttributes or a setter has any effect. Range methods split a node list into
 * live nodes and file or saved nodes, then read bounds from containers under their read lock. In
 * real time, followArrivingSamples maintains m_liveEndMs, which computeDataSourceNodeRange uses as
 * the right edge of the live window. Some ranges are returned as start and width, others as start
 * and end, so check the method before using the second value.
 */
#include "visualization/VisualizationControllerPrivate.h"

#include "DataSourceController.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "log/LoggerFactory.h"
#include "visualization/VisualizationController.h"
#include "utils/timeConversion/UtcText.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Halvoren::Core::Log;

namespace {
// Live blocks of several nodes end about when they arrive, apart by this much at most beside
// their own length.
constexpr double ClockStepMarginMs = 1000.0;

// Used for log text. Six significant digits put an epoch time in milliseconds in exponent form:
// 1700000000000 becomes 1.7e+12.
QString formatNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// Rounds to whole milliseconds and gives the text in the machine's local time zone. It serves the
// trace logs; the message shown by followArrivingSamples uses UTC instead.
QString formatLocalTime(double ms)
{
    return QDateTime::fromMSecsSinceEpoch(qRound64(ms)).toString(Qt::TextDate);
}
}

// The owner pointer is kept and later used without a null check to emit plotDataChanged and to ask
// canSynchronize, so it must be valid whenever those paths run.
VisualizationControllerPrivate::VisualizationControllerPrivate(VisualizationController* owner)
    : q(owner)
    , m_logger(LoggerFactory::instance().getLogger(QStringLiteral("VisualizationController")))
{
}

// Replaces both axes at once. The width is held to at least 1 ms, so a request of 0 or a negative
// width still gives a time span; the height is taken as given.
void VisualizationControllerPrivate::setZoom(NodeIdentifier nodeId, double x, double y, double width, double height)
{
    auto it = m_visualizedNodeIdlist.find(nodeId);
    if (it == m_visualizedNodeIdlist.end())
        return;
    it->setZoom(QRectF(x, y, std::max(width, 1.0), height));
}

void VisualizationControllerPrivate::setZoomHorizontalQRect(NodeIdentifier nodeId, double x, double width)
{
    auto it = m_visualizedNodeIdlist.find(nodeId);
    if (it == m_visualizedNodeIdlist.end())
        return;
    // The vertical part of the current view is read back and kept, so a time zoom leaves the
    // amplitude scale as it was. The 1 ms minimum width applies here as in setZoom.
    const QRectF view = it->currentZoom();
    it->setZoom(QRectF(x, view.top(), std::max(width, 1.0), view.height()));
}

void VisualizationControllerPrivate::setZoomVerticalQRect(NodeIdentifier nodeId, double y, double height)
{
    auto it = m_visualizedNodeIdlist.find(nodeId);
    if (it == m_visualizedNodeIdlist.end())
        return;
    // Counterpart of the horizontal setter: the time span is carried over unchanged, and only the
    // amplitude range moves.
    const QRectF view = it->currentZoom();
    it->setZoom(QRectF(view.left(), y, view.width(), height));
}

// Records where the node's last acquisition lies without touching its current zoom. The values are
// stored as given, with no minimum width.
void VisualizationControllerPrivate::setLastAcquisitionQRect(NodeIdentifier nodeId, double x, double y, double width,
                                                             double height)
{
    auto it = m_visualizedNodeIdlist.find(nodeId);
    if (it != m_visualizedNodeIdlist.end())
        it->lastAcquisitionBoundingBox = QRectF(x, y, width, height);
}

void VisualizationControllerPrivate::setLastAcquisitionHorizontalQRect(NodeIdentifier nodeId, double x, double width)
{
    auto it = m_visualizedNodeIdlist.find(nodeId);
    if (it == m_visualizedNodeIdlist.end())
        return;
    // Copies the box first, because the new rectangle reuses its top and height while the time
    // span is replaced.
    const QRectF box = it->lastAcquisitionBoundingBox;
    it->lastAcquisitionBoundingBox = QRectF(x, box.top(), width, box.height());
}

void VisualizationControllerPrivate::setLastAcquisitionVerticalQRect(NodeIdentifier nodeId, double y, double height)
{
    auto it = m_visualizedNodeIdlist.find(nodeId);
    if (it == m_visualizedNodeIdlist.end())
        return;
    // Keeps the time span of the stored box and replaces its amplitude range, so the two halves
    // can be updated separately.
    const QRectF box = it->lastAcquisitionBoundingBox;
    it->lastAcquisitionBoundingBox = QRectF(box.left(), y, box.width(), height);
}

// The recorded acquisition box reaches the node's base only through this step, so set the box
// first and then call this.
void VisualizationControllerPrivate::updateBaseToLastAcquisitionBoundingBox(NodeIdentifier nodeId)
{
    auto it = m_visualizedNodeIdlist.find(nodeId);
    if (it != m_visualizedNodeIdlist.end())
        it->updateBaseToLastAcquisition();
}

void VisualizationControllerPrivate::updateDefaultBoundingBox(const QList<NodeIdentifier>& nodeIds)
{
    for (NodeIdentifier nodeId : nodeIds)
        updateBaseToLastAcquisitionBoundingBox(nodeId);
}

void VisualizationControllerPrivate::restoreDefaultZoom(NodeIdentifier nodeId)
{
    auto it = m_visualizedNodeIdlist.find(nodeId);
    if (it != m_visualizedNodeIdlist.end())
        it->restoreDefaultZoom();
}

// Looks up with constFind, which neither adds an entry nor detaches the shared map. An unknown
// node counts as unchanged.
bool VisualizationControllerPrivate::isCurrentViewHasChanged(NodeIdentifier nodeId) const
{
    auto it = m_visualizedNodeIdlist.constFind(nodeId);
    return it != m_visualizedNodeIdlist.constEnd() && it->isCurrentViewHasChanged();
}

void VisualizationControllerPrivate::restoreRealtimeOffset(const QList<NodeIdentifier>& nodeIds)
{
    for (NodeIdentifier nodeId : nodeIds) {
        auto it = m_visualizedNodeIdlist.find(nodeId);
        if (it != m_visualizedNodeIdlist.end())
            it->setOffsetRealTime(VisualizationAttributes::DefaultOffsetRealTimeMs);
    }
}

// Makes the live window of each node as wide as the time span it is zoomed to. The offset set here
// feeds the widest-window search in computeDataSourceNodeRange.
void VisualizationControllerPrivate::updaseOffsetRealTimeHorizontalToZoomWidth(const QList<NodeIdentifier>& nodeIds)
{
    for (NodeIdentifier nodeId : nodeIds) {
        auto it = m_visualizedNodeIdlist.find(nodeId);
        if (it == m_visualizedNodeIdlist.end())
            continue;
        const QRectF view = it->currentZoom();
        // A view with no extent on either axis has not been given a usable zoom, so the node keeps
        // its previous offset rather than taking a zero or negative width.
        if (view.width() > 0 && view.height() > 0)
            it->setOffsetRealTime(view.width());
    }
}

// For an unknown node, value() returns default-constructed attributes without inserting them, so
// the caller gets the box those start with.
QRectF VisualizationControllerPrivate::lastAcquisitionBoundingBox(NodeIdentifier nodeId) const
{
    return m_visualizedNodeIdlist.value(nodeId).lastAcquisitionBoundingBox;
}

// Groups nodes by the unit text of their container. Nodes are inserted in list order, which
// idsOfUnit relies on to give that order back; a node without data is logged and is absent from
// the result.
QMultiMap<QString, NodeIdentifier>
VisualizationControllerPrivate::getNodeIdsWithSameUnities(const QList<NodeIdentifier>& nodeIds) const
{
    QMultiMap<QString, NodeIdentifier> groups;
    for (NodeIdentifier nodeId : nodeIds) {
        const PDataContainer data = container(nodeId);
        if (!data) {
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         VisualizationController::tr(
                             "Impossible de faire un zoom sur un graphique qui ne contient pas de données"));
            continue;
        }
        groups.insert(containerUnit(data), nodeId);
    }
    return groups;
}

QList<NodeIdentifier> VisualizationControllerPrivate::idsOfUnit(const QMultiMap<QString, NodeIdentifier>& groups,
                                                                const QString& unit)
{
    // QMultiMap gives the values of one key newest first.
    QList<NodeIdentifier> ids = groups.values(unit);
    // Undoes that order: nodes 3, 7 and 9 inserted in turn come out of values() as 9, 7, 3 and are
    // returned as 3, 7, 9. An unknown unit gives an empty list.
    std::reverse(ids.begin(), ids.end());
    return ids;
}

// Resets the real-time width to its default and gives the node a first acquisition box. It does
// not make that box the base; updateBaseToLastAcquisitionBoundingBox does.
void VisualizationControllerPrivate::initVisualizationAttributes(NodeIdentifier nodeId)
{
    auto it = m_visualizedNodeIdlist.find(nodeId);
    if (it == m_visualizedNodeIdlist.end())
        return;
    it->setOffsetRealTime(VisualizationAttributes::DefaultOffsetRealTimeMs);

    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    const double realTimeWidth = VisualizationAttributes::DefaultOffsetRealTimeMs;
    if (m_dataManager && m_dataManager->isDataSourceAcquiredNode(nodeId)) {
        const PDataContainer data = m_dataManager->getData(nodeId);
        // A live node without a container yet gets the default-width window ending now, so its
        // plot has a time span before the first sample.
        if (!data) {
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         QStringLiteral("initVisualizationAttributes node :%1, data null ts: %2 width: %3")
                             .arg(nodeId)
                             .arg(formatNumber(now - realTimeWidth), formatNumber(realTimeWidth)));
            setLastAcquisitionQRect(nodeId, now - realTimeWidth, 1.0, realTimeWidth, 2.0);
            return;
        }
        // Once a container exists, the box covers exactly the time its data span; the end is
        // turned into a width because the setter expects one.
        const TimeRange bounds = containerBounds(data);
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("initVisualizationAttributes node :%1, data non null ts: %2 width: %3")
                         .arg(nodeId)
                         .arg(formatNumber(bounds.first), formatNumber(bounds.second - bounds.first)));
        setLastAcquisitionQRect(nodeId, bounds.first, 1.0, bounds.second - bounds.first, 2.0);
        return;
    }

    // A file or saved node shows the window the live plots would show until its data are measured.
    const double twelveHours = 43200000.0;
    // The mode is read here from the data source controller, not from acquisitionParam as in the
    // other methods. Differed time gives a box of 12 hours (12 x 3600 x 1000 = 43200000 ms), any
    // other mode the default real-time width.
    const double width =
        DataSourceController::instance()->getCurrentAcquisitionData().mode == DIFFERED_TIME_ACQ_MODE
            ? twelveHours
            : realTimeWidth;
    setLastAcquisitionQRect(nodeId, now - width, 1.0, width, 2.0);
}

// Emits one signal per list entry in list order, so a node listed twice is announced twice. Slots
// connected directly run before the next node is handled.
void VisualizationControllerPrivate::notifyChanged(const QList<NodeIdentifier>& nodeIds)
{
    for (NodeIdentifier nodeId : nodeIds) {
        HALVOREN_LOG(m_logger, LogLevels::Trace,
                     QStringLiteral("notifyChanged: Signal plotDataChanged envoyé pour le nodeId %1").arg(nodeId));
        Q_EMIT q->plotDataChanged(nodeId);
    }
}

// Keeps the nodes that the data manager reports as acquired from a data source, in their given
// order. Without a manager the result is empty, which callers cannot tell from a list with no live
// node except through the log.
QList<NodeIdentifier> VisualizationControllerPrivate::getDataSourceNodeIds(const QList<NodeIdentifier>& nodeIds) const
{
    if (!m_dataManager) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     VisualizationController::tr("Impossible de déterminer les voies provenant d'une source de données "
                                                 "car le manager de données vaut null"));
        return {};
    }
    QList<NodeIdentifier> live;
    for (NodeIdentifier nodeId : nodeIds) {
        if (m_dataManager->isDataSourceAcquiredNode(nodeId))
            live.append(nodeId);
    }
    return live;
}

// Complement of getDataSourceNodeIds: with a manager present, each node of the list falls in
// exactly one of the two results. Without one, both are empty.
QList<NodeIdentifier> VisualizationControllerPrivate::getFileAndSaveNodesIds(const QList<NodeIdentifier>& nodeIds) const
{
    if (!m_dataManager) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     VisualizationController::tr("Impossible de déterminer les voies provenants de fichier de donnée: "
                                                 "le manager de données vaut null"));
        return {};
    }
    QList<NodeIdentifier> files;
    for (NodeIdentifier nodeId : nodeIds) {
        if (!m_dataManager->isDataSourceAcquiredNode(nodeId))
            files.append(nodeId);
    }
    return files;
}

// Stops at the first live node. A missing manager gives false without logging an error, unlike the
// two filters above.
bool VisualizationControllerPrivate::containsDataSourceNode(const QList<NodeIdentifier>& nodeIds) const
{
    return m_dataManager
           && std::any_of(nodeIds.cbegin(), nodeIds.cend(), [this](NodeIdentifier nodeId) {
                  return m_dataManager->isDataSourceAcquiredNode(nodeId);
              });
}

// The flag holds the requested setting; it takes effect only while the owner also reports that
// synchronization is possible. The vertical counterpart works the same way.
bool VisualizationControllerPrivate::isHorizontalSynchronizationApplying() const
{
    return m_isSynchronizedHorizontal && q->canSynchronize();
}

bool VisualizationControllerPrivate::isVerticalSynchronizationApplying() const
{
    return m_isSynchronizedVertical && q->canSynchronize();
}

// Returns the live nodes first, followed by the file or saved nodes whose start and end both lie
// close enough to the reference window. The reference is the programmed acquisition window in
// differed time, or the span of the live data when acquisition is off.
QList<NodeIdentifier> VisualizationControllerPrivate::getSynchronizableNodesIds(const QList<NodeIdentifier>& nodeIds) const
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Entre dans getSynchronizableNodesIds"));
    const QList<NodeIdentifier> live = getDataSourceNodeIds(nodeIds);
    QList<NodeIdentifier> synchronizable = live;

    const AcquisitionState state = DataSourceController::instance()->getDataSourceAcquisitionState();
    const AcquisitionMode mode = acquisitionParam.mode;
    if (state == ACQUISITION_ON && mode == REAL_TIME_ACQ_MODE) {
        // A live window scrolls: only live plots follow it.
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("ACQUISITION_ON  && REAL_TIME_ACQ_MODE"));
        return synchronizable;
    }

    double left = 0;
    double right = 0;
    if (state == ACQUISITION_ON && mode == DIFFERED_TIME_ACQ_MODE) {
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("ACQUISITION_ON  && DIFFERED_TIME_ACQ_MODE"));
        // This range comes as start and width, so the right edge has to be added up.
        const TimeRange window = computeDataSourceNodeRange(live);
        left = window.first;
        right = window.first + window.second;
    } else if (state == ACQUISITION_OFF) {
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("ACQUISITION_OFF"));
        // This one already comes as start and end; adding the two values as above would put the
        // right edge far too late.
        const TimeRange span = computePDataContainerNodesRange(live);
        left = span.first;
        right = span.second;
    } else {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     VisualizationController::tr("Impossible de déterminer correctement les noeuds synchronizables "
                                                 "avec l'état d'acquisition: %1 et les paramètres d'acquisition:")
                         .arg(static_cast<int>(state)));
    }

    const QList<NodeIdentifier> files = getFileAndSaveNodesIds(nodeIds);
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("fileNodeIds is not empty %1").arg(files.size()));
    // The margin scales with the reference window. With a window from 0 to 100000 ms and
    // m_synchroTolerance at 0.1, the margin is 10000 ms: a file from 5000 to 108000 is accepted,
    // while one from 5000 to 120000 is refused because its end passes 110000.
    const double tolerance = (right - left) * m_synchroTolerance;
    for (NodeIdentifier nodeId : files) {
        const PDataContainer data = container(nodeId);
        if (!data) {
            HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("fileNodeId %1 Container is empty").arg(nodeId));
            continue;
        }
        const TimeRange bounds = containerBounds(data);
        const double start = bounds.first;
        const double end = bounds.second;
        if (start < left - tolerance || start > left + tolerance || end < right - tolerance
            || end > right + tolerance) {
            HALVOREN_LOG(m_logger, LogLevels::Trace,
                         QStringLiteral("No Synchro: left min: %1 < flmin %2 < left max %3")
                             .arg(formatLocalTime(left - tolerance), formatLocalTime(start),
                                  formatLocalTime(left + tolerance)));
            HALVOREN_LOG(m_logger, LogLevels::Trace,
                         QStringLiteral("No Synchro: Right min: %1 < flmin %2 < Right max %3")
                             .arg(formatLocalTime(right - tolerance), formatLocalTime(end),
                                  formatLocalTime(right + tolerance)));
            continue;
        }
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("fileNodeId %1 Container is synchronizable").arg(nodeId));
        synchronizable.append(nodeId);
    }
    return synchronizable;
}

// Moves m_liveEndMs forward as blocks arrive and moves it back when a block is dated clearly
// before it. It acts only in real-time mode and for live nodes. That filter also guarantees a data
// manager by the time the message asks for the node's name.
void VisualizationControllerPrivate::followArrivingSamples(NodeIdentifier nodeId)
{
    if (acquisitionParam.mode != REAL_TIME_ACQ_MODE || getDataSourceNodeIds({nodeId}).isEmpty())
        return;
    const PDataContainer data = container(nodeId);
    if (!data)
        return;
    const double startMs = data->latestBlockStart();
    const double endMs = data->latestBlockEnd();
    // A negative end means there is no block to date, and letting it through would look like a
    // huge step back.
    if (endMs < 0.0)
        return;
    // Each live block ends about when it arrives; one that ends before the live end by more
    // than its own length was dated by a clock set back. A block of another node that follows
    // the step later ends about the new live end, and moves nothing back.
    if (m_liveEndMs < 0.0 || endMs >= m_liveEndMs - (endMs - startMs) - ClockStepMarginMs) {
        m_liveEndMs = std::max(m_liveEndMs, endMs);
        return;
    }
    // The old end is saved before being overwritten because the message names the span left aside,
    // from the new end up to the old one.
    const double receivedEndMs = m_liveEndMs;
    m_liveEndMs = endMs;
    // A source that tells the steps of its clock told this one: the view follows it silently.
    if (DataSourceController::instance()->dataSourceTellsClockSteps())
        return;
    HALVOREN_LOG(m_logger, LogLevels::InfoToast,
                 VisualizationController::tr("Les données de %1 arrivent datées avant celles reçues (l'horloge de la "
                                             "source a reculé) : la vue en direct les suit, et laisse de côté "
                                             "celles reçues du %2 au %3 (UTC)")
                     .arg(m_dataManager->getCompleteName(nodeId), UtcText::toMillisecond(endMs), UtcText::toMillisecond(receivedEndMs)));
}

// Returns start and width, not start and end. The pair -1, -1 means the list holds no live node,
// and computeRange tests for it.
TimeRange VisualizationControllerPrivate::computeDataSourceNodeRange(const QList<NodeIdentifier>& nodeIds) const
{
    const QList<NodeIdentifier> live = getDataSourceNodeIds(nodeIds);
    if (live.isEmpty())
        return {-1, -1};
    if (acquisitionParam.mode == DIFFERED_TIME_ACQ_MODE)
        return {static_cast<double>(acquisitionParam.startDateTime.toMSecsSinceEpoch()), acquisitionParam.durationTime};

    // The real-time window ends at the newest live samples and is as wide as the widest plot
    // window. A channel that has sent nothing yet (a 1 Hz channel before its first record)
    // has no end; while none has, the window ends at the present, as a new plot's does.
    double maxEnd = std::numeric_limits<double>::lowest();
    // The width is the largest offset among the live nodes, so one plot widened by its zoom widens
    // the shared window. Nodes without a visualization entry do not contribute.
    double maxWidth = 0;
    for (NodeIdentifier nodeId : live) {
        const PDataContainer data = container(nodeId);
        if (data) {
            if (data->pointsCount() > 0)
                maxEnd = std::max(maxEnd, containerBounds(data).second);
        } else {
            HALVOREN_LOG(m_logger, LogLevels::Warn,
                         VisualizationController::tr(
                             "Impossible d'évaluer le tEnd: les données associées au noeud %1 sont nulles")
                             .arg(nodeId));
        }
        auto it = m_visualizedNodeIdlist.constFind(nodeId);
        if (it == m_visualizedNodeIdlist.constEnd())
            continue;
        HALVOREN_LOG(m_logger, LogLevels::Trace,
                     QStringLiteral("le candidateOffsetRealTimeMs vaut %1 pour le node %2")
                         .arg(formatNumber(it->m_offsetRealTimeMs))
                         .arg(nodeId));
        maxWidth = std::max(maxWidth, it->m_offsetRealTimeMs);
    }
    // The tracked live end replaces the newest sample found in the containers. After a clock step
    // back, older samples with later dates are still there and would otherwise hold the window at
    // the old end.
    if (m_liveEndMs >= 0.0 && maxEnd != std::numeric_limits<double>::lowest())
        maxEnd = m_liveEndMs;
    if (maxEnd == std::numeric_limits<double>::lowest())
        maxEnd = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    // With the end at 50000 and offsets of 10000 and 30000, the result is 20000 as start and 30000
    // as width.
    return {maxEnd - maxWidth, maxWidth};
}

// Returns the earliest start and the latest end over the containers found: data from 1000 to 4000
// and from 3000 to 9000 give 1000 and 9000. An empty list or a missing manager gives 0, 0.
TimeRange VisualizationControllerPrivate::computePDataContainerNodesRange(const QList<NodeIdentifier>& nodeIds) const
{
    if (!m_dataManager) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     VisualizationController::tr("Impossible de calculer les bornes des données associées aux noeux "
                                                 "demandés: le manager de données vaut null"));
        return {0, 0};
    }
    if (nodeIds.isEmpty()) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Un calcul de bornes de données pour une liste vide a été demandé"));
        return {0, 0};
    }
    // The extremes are seeds that the first container's bounds replace. The end starts from -max()
    // because min() for a double is the smallest positive value, not the most negative one.
    double start = std::numeric_limits<double>::max();
    double end = -std::numeric_limits<double>::max();
    for (NodeIdentifier nodeId : nodeIds) {
        const PDataContainer data = m_dataManager->getData(nodeId);
        if (!data) {
            HALVOREN_LOG(m_logger, LogLevels::Warn,
                         VisualizationController::tr(
                             "Impossible d'évaluer le tEnd: les données associées au noeud %1 sont nulles")
                             .arg(nodeId));
            continue;
        }
        const TimeRange bounds = containerBounds(data);
        start = std::min(start, bounds.first);
        end = std::max(end, bounds.second);
    }
    return {start, end};
}

TimeRange VisualizationControllerPrivate::computeFileNodeRange(const QList<NodeIdentifier>& nodeIds) const
{
    const QList<NodeIdentifier> files = getFileAndSaveNodesIds(nodeIds);
    if (files.isEmpty())
        return {-1, -1};
    const TimeRange span = computePDataContainerNodesRange(files);
    // Converts start and end into start and width to match computeDataSourceNodeRange: a span from
    // 1000 to 4000 becomes 1000 and 3000.
    return {span.first, span.second - span.first};
}

TimeRange VisualizationControllerPrivate::computeRange(const QList<NodeIdentifier>& nodeIds) const
{
    const TimeRange live = computeDataSourceNodeRange(nodeIds);
    const TimeRange files = computeFileNodeRange(nodeIds);
    // A start of exactly -1 marks a side without nodes, and the other side is then returned as it
    // is. If both sides are empty, the marker itself goes back to the caller.
    if (live.first == -1)
        return files;
    if (files.first == -1)
        return live;
    return {std::min(live.first, files.first), std::max(live.second, files.second)};
}

// The box takes its time span from the arguments, not from the data, and its amplitude span from
// the extremes of the samples between left and right.
QRectF VisualizationControllerPrivate::getVisualizationBoundingBox(NodeIdentifier nodeId, double left,
                                                                   double right) const
{
    QRectF box;
    const PDataContainer data = container(nodeId);
    if (!data) {
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     VisualizationController::tr(
                         "Impossible de mettre à jour la visu, les données associées au noeud %1 sont nulles")
                         .arg(nodeId));
    } else {
        int points = 0;
        double min = 0;
        double max = 0;
        // The lock is taken by hand and held while the packet pointers are in use. Any exit added
        // before unlock() must release it first.
        data->lockForRead();
        const QList<ContinuousDataPacket*> chains = data->packetsForRange(left, right);
        for (const ContinuousDataPacket* chain : chains) {
            const ContinuousDataPacketInfo info = chain->getInfo(left, right);
            if (info.nbPoints <= 0)
                continue;
            // A zero count marks the first chain with samples, whose extremes become the starting
            // values. Starting from 0 instead would pull the box to zero for a signal that stays
            // between 40 and 50.
            if (points == 0) {
                min = info.min;
                max = info.max;
            } else {
                min = std::min(min, info.min);
                max = std::max(max, info.max);
            }
            points += info.nbPoints;
        }
        data->unlock();

        if (points > 0) {
            // A flat signal still gets an amplitude span, centred on its value.
            box = min == max ? QRectF(left, min - 1.0, right - left, 2.0) : QRectF(left, min, right - left, max - min);
        }
    }
    // Covers missing data and a range without samples: the plot then gets an amplitude from -1 to
    // 1 over the requested time.
    if (box.isEmpty())
        box = QRectF(left, -1.0, right - left, 2.0);
    return box;
}

// Folds a missing manager into an empty pointer, so callers have a single null test to make before
// using the data.
PDataContainer VisualizationControllerPrivate::container(NodeIdentifier nodeId) const
{
    return m_dataManager ? m_dataManager->getData(nodeId) : PDataContainer();
}

// Reads both bounds under one lock so that they describe the same state of the container. The
// pointer is not tested here, so the caller must have done so.
TimeRange VisualizationControllerPrivate::containerBounds(const PDataContainer& container)
{
    container->lockForRead();
    const TimeRange bounds(container->tStart(), container->tEnd());
    container->unlock();
    return bounds;
}

QString VisualizationControllerPrivate::containerUnit(const PDataContainer& container)
{
    container->lockForRead();
    // The text is copied while the lock is held, so it can be returned after the release.
    const QString unit = container->unit();
    container->unlock();
    return unit;
}
