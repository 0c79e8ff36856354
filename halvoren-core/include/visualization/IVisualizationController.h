#ifndef HALVOREN_IVISUALIZATIONCONTROLLER_H
#define HALVOREN_IVISUALIZATIONCONTROLLER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QStack>

// The model of the time-series view as the plots and the validation manager see it:
// which plots exist and are selected, each plot's zoom stack, the synchronisation flags
// and the display flags. Plot rectangles hold x = start time (ms since the epoch),
// width = duration (ms), y = lowest amplitude and height = amplitude span.
class HALVOREN_CORE_EXPORT IVisualizationController : public QObject
{
    Q_OBJECT
public:
    explicit IVisualizationController(QObject* parent = nullptr) : QObject(parent) {}
    ~IVisualizationController() override = default;

    virtual void updateSelectedPlotWidget(const NodeIdentifier& nodeId) = 0;
    virtual void addSelectedPlotWidgets(const QList<NodeIdentifier>& nodeIds) = 0;
    virtual void setSelectedPlotWidget(const NodeIdentifier& nodeId) = 0;
    virtual NodeIdentifier getLastNodeIdSelected() const = 0;
    virtual QList<NodeIdentifier> getSelectedNodeIds() const = 0;
    virtual QList<NodeIdentifier> getVisualizedNodeIds() const = 0;
    virtual QRectF getCurrentView(const NodeIdentifier& nodeId) const = 0;
    virtual QStack<QRectF> getZoomStack(const NodeIdentifier& nodeId) const = 0;
    virtual void restoreDefaultZoom(NodeIdentifier nodeId) = 0;
    virtual void addZoom(NodeIdentifier nodeId, const QRectF& rect) = 0;
    virtual bool isSynchronizedHorizontal() const = 0;
    virtual bool isSynchronizedVertical() const = 0;
    virtual bool isDisplaySamplesEnabled() const = 0;
    virtual bool isUpscaleCurvesEnabled() const = 0;
    virtual bool isCenterAmplitudesEnabled() const = 0;

Q_SIGNALS:
    void selectedPlotWidgetsChanged();
    void synchronizationHorizontalStateChanged(int state);
    void synchronizationVerticalStateChanged(int state);
    void currentViewChanged();
    void visualizedPlotsChanged();
    void plotDataChanged(NodeIdentifier nodeId);
    void plotMarkersRemoved(QList<NodeIdentifier> nodeIds);
    // For the plots' own use: the controller never emits it.
    void plotActiveMarkerRemoved(QList<NodeIdentifier> nodeIds);
    void centerAmplitudeEnabled(bool enabled);
    void zoomAdded();
    void acquisitionModeChanged(AcquisitionMode mode);
};

#endif // HALVOREN_IVISUALIZATIONCONTROLLER_H
