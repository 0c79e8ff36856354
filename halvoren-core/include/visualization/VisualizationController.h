#ifndef HALVOREN_VISUALIZATIONCONTROLLER_H
#define HALVOREN_VISUALIZATIONCONTROLLER_H

#include "HalvorenCoreExport.h"
#include "visualization/IVisualizationController.h"
#include "visualization/SpanChannel.h"

#include <QDateTime>
#include <QImage>
#include <QScopedPointer>

class HalvorenSettings;
class IDataManager;
class IVisualization;
class VisualizationControllerPrivate;

// The core's model of the time-series view. It follows the data manager's selection (one
// plot per selected data node), keeps each plot's zoom stack and bounding boxes, shares
// time and amplitude ranges between plots when synchronisation applies, freezes live
// scrolling while paused, and tells the plots by signals when to redraw. It never draws.
// Lives in the GUI thread.
class HALVOREN_CORE_EXPORT VisualizationController : public IVisualizationController
{
    Q_OBJECT
public:
    explicit VisualizationController(QObject* parent = nullptr);
    ~VisualizationController() override;

    void setDataManager(IDataManager* dataManager);
    void setSettings(HalvorenSettings* settings);
    void setVisualization(IVisualization* visualization);
    void setParamAcquisition(ParamAcquisitionData param);

    void updateSelectedPlotWidget(const NodeIdentifier& nodeId) override;
    void addSelectedPlotWidgets(const QList<NodeIdentifier>& nodeIds) override;
    void setSelectedPlotWidget(const NodeIdentifier& nodeId) override;
    NodeIdentifier getLastNodeIdSelected() const override;
    QList<NodeIdentifier> getSelectedNodeIds() const override;
    QList<NodeIdentifier> getVisualizedNodeIds() const override;
    bool isVisualizationPlotWidgetEmpty() const;
    bool isSelectedPlotWidgetEmpty() const;
    void unselectAll();
    void selectAll();
    void removeSelectedPlots();

    QRectF getCurrentView(const NodeIdentifier& nodeId) const override;
    QStack<QRectF> getZoomStack(const NodeIdentifier& nodeId) const override;
    void restoreDefaultZoom(NodeIdentifier nodeId) override;
    void restoreDefaultZoom(QList<NodeIdentifier> nodeIds);
    void addZoom(NodeIdentifier nodeId, const QRectF& rect) override;
    void zoomInHorizontalVisualization();
    void zoomOutHorizontalVisualization();
    void zoomInVerticalVisualization();
    void zoomOutVerticalVisualization();
    void zoomDefaultVisualization();

    bool isSynchronizedHorizontal() const override;
    bool isSynchronizedVertical() const override;
    void setSynchronizedHorizontal(bool synchronized);
    void setSynchronizedVertical(bool synchronized);
    bool canSynchronize() const;
    void setPause(bool paused);

    bool isDisplaySamplesEnabled() const override;
    bool isUpscaleCurvesEnabled() const override;
    bool isCenterAmplitudesEnabled() const override;
    void setDisplaySamplesEnabled(bool enabled);
    void setUpscaleCurvesEnabled(bool enabled);
    void setCenterAmplitudesEnabled(bool enabled);

    void removeAllMarkers();
    bool isMarkersExist();
    QList<QImage> createImage(int width, int height);
    QImage createImage(NodeIdentifier nodeId, int width, int height);
    // The view's image of the channel's samples over the span; a null image without a view.
    QImage createSpanImage(const SpanChannel& channel, double tStart, double tEnd);

public Q_SLOTS:
    // Every plot's time range becomes [tstart, tend] (the calibration's centre-view step).
    void setView(QDateTime tstart, QDateTime tend);

Q_SIGNALS:
    // setView() centred the plots on a calibration's interval; told before its zoomAdded().
    void viewCentred();

private Q_SLOTS:
    void updateVisualizedNodeIds();
    void onPlotDataChanged(NodeIdentifier nodeId);
    void onMaxNumberOfDrawablePointsReached(int nodeId);
    void tellPointLimits();

private:
    void updateLastAcquisitionBoundingBox();
    void updateXRect(QList<NodeIdentifier> nodeIds);
    void updateYRect(QList<NodeIdentifier> nodeIds);
    void updateYRectWithSameUnity(QList<NodeIdentifier> nodeIds);
    void zoomHorizontal(double factor);
    void zoomVertical(double factor);

    QScopedPointer<VisualizationControllerPrivate> d;
};

#endif // HALVOREN_VISUALIZATIONCONTROLLER_H
