#ifndef HALVOREN_VISUALIZATIONCONTROLLERPRIVATE_H
#define HALVOREN_VISUALIZATIONCONTROLLERPRIVATE_H

#include "IDataManager.h"
#include "visualization/VisualizationAttributes.h"

#include "ILogger.h"

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QElapsedTimer>
#include <QRectF>
#include <QSet>
#include <QTimer>

class HalvorenSettings;
class IVisualization;
class VisualizationController;

// Time range as two doubles in ms since the epoch: (start, width) or (start, end).
typedef QPair<double, double> TimeRange;

// State of the visualization controller and its operations on one plot record, on node
// classification (data-source versus file or saved nodes) and on time ranges.
class VisualizationControllerPrivate
{
public:
    explicit VisualizationControllerPrivate(VisualizationController* owner);

    // Plot records; each operation ignores an id that is not visualized.
    void setZoom(NodeIdentifier nodeId, double x, double y, double width, double height);
    void setZoomHorizontalQRect(NodeIdentifier nodeId, double x, double width);
    void setZoomVerticalQRect(NodeIdentifier nodeId, double y, double height);
    void setLastAcquisitionQRect(NodeIdentifier nodeId, double x, double y, double width, double height);
    void setLastAcquisitionHorizontalQRect(NodeIdentifier nodeId, double x, double width);
    void setLastAcquisitionVerticalQRect(NodeIdentifier nodeId, double y, double height);
    void updateBaseToLastAcquisitionBoundingBox(NodeIdentifier nodeId);
    void updateDefaultBoundingBox(const QList<NodeIdentifier>& nodeIds);
    void restoreDefaultZoom(NodeIdentifier nodeId);
    bool isCurrentViewHasChanged(NodeIdentifier nodeId) const;
    void restoreRealtimeOffset(const QList<NodeIdentifier>& nodeIds);
    void updaseOffsetRealTimeHorizontalToZoomWidth(const QList<NodeIdentifier>& nodeIds);
    QRectF lastAcquisitionBoundingBox(NodeIdentifier nodeId) const;

    // Unit -> node ids, the ids of one unit in the listed order (see idsOfUnit); nodes
    // without a data container are left out.
    QMultiMap<QString, NodeIdentifier> getNodeIdsWithSameUnities(const QList<NodeIdentifier>& nodeIds) const;
    static QList<NodeIdentifier> idsOfUnit(const QMultiMap<QString, NodeIdentifier>& groups, const QString& unit);

    void initVisualizationAttributes(NodeIdentifier nodeId);
    void notifyChanged(const QList<NodeIdentifier>& nodeIds);
    QList<NodeIdentifier> getDataSourceNodeIds(const QList<NodeIdentifier>& nodeIds) const;
    QList<NodeIdentifier> getFileAndSaveNodesIds(const QList<NodeIdentifier>& nodeIds) const;
    bool containsDataSourceNode(const QList<NodeIdentifier>& nodeIds) const;

    bool isHorizontalSynchronizationApplying() const;
    bool isVerticalSynchronizationApplying() const;
    QList<NodeIdentifier> getSynchronizableNodesIds(const QList<NodeIdentifier>& nodeIds) const;
    // A live node's samples came in real time: the live window ends at the newest, which a
    // source's clock set back dates before those received already. That step is followed once,
    // whichever node shows it first, and the span the window leaves out named.
    void followArrivingSamples(NodeIdentifier nodeId);
    TimeRange computeDataSourceNodeRange(const QList<NodeIdentifier>& nodeIds) const;
    TimeRange computePDataContainerNodesRange(const QList<NodeIdentifier>& nodeIds) const;
    TimeRange computeFileNodeRange(const QList<NodeIdentifier>& nodeIds) const;
    TimeRange computeRange(const QList<NodeIdentifier>& nodeIds) const;

    QRectF getVisualizationBoundingBox(NodeIdentifier nodeId, double left, double right) const;

    // The node's container, or null (also without a data manager).
    PDataContainer container(NodeIdentifier nodeId) const;
    // (tStart, tEnd) read under the container's read lock.
    static TimeRange containerBounds(const PDataContainer& container);
    static QString containerUnit(const PDataContainer& container);

    VisualizationController* q;
    HalvorenLogger m_logger;
    IDataManager* m_dataManager = nullptr;
    HalvorenSettings* m_settings = nullptr;
    IVisualization* m_visualization = nullptr;
    ParamAcquisitionData acquisitionParam;
    // Where the live samples arriving end; -1 until some came in this acquisition.
    double m_liveEndMs = -1.0;
    QList<NodeIdentifier> m_selectedNodeIdlist;
    QMap<NodeIdentifier, VisualizationAttributes> m_visualizedNodeIdlist;
    NodeIdentifier m_lastSelectedNodeId = UnknownNodeIdentifier;
    bool m_isSynchronizedHorizontal = false;
    bool m_isSynchronizedVertical = false;
    bool m_isPaused = false;
    bool m_displaySamplesEnabled = false;
    bool m_upscaleCurvesEnabled = false;
    bool m_centerAmplitudesEnabled = false;
    double m_synchroTolerance = 0.1;
    double m_zoomInHFactor = 0.9;
    double m_zoomInVFactor = 0.9;
    // Nodes past their point limit, told once their samples settle.
    QSet<NodeIdentifier> m_pointLimitNodes;
    QTimer m_pointLimitTimer;
    QElapsedTimer m_pointLimitWait;
};

#endif // HALVOREN_VISUALIZATIONCONTROLLERPRIVATE_H
