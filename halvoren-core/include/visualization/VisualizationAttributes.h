#ifndef HALVOREN_VISUALIZATIONATTRIBUTES_H
#define HALVOREN_VISUALIZATIONATTRIBUTES_H

#include "HalvorenCoreExport.h"
#include <QRectF>
#include <QStack>

// The view state of one plot: its zoom stack (the default view at the bottom, at most one
// zoom above it), the box of its latest data, the view the latest zoom change replaced
// and the width of its real-time window.
class HALVOREN_CORE_EXPORT VisualizationAttributes
{
public:
    static constexpr double DefaultOffsetRealTimeMs = 30000.0;

    VisualizationAttributes();

    // Entry 0 of the stack: the default view.
    QRectF& base();
    // The top of the stack: the view the plot shows.
    QRectF& currentZoom();
    const QRectF& currentZoom() const;

    // Pushes the zoom above the base, or replaces the zoom already there.
    void setZoom(const QRectF& rect);
    // Drops the zoom; without one nothing changes.
    void restoreDefaultZoom();
    void updateBaseToLastAcquisition();
    void setOffsetRealTime(double ms);
    // True only when the current view moved both its left and its right edge away from
    // the view that the latest zoom change replaced.
    bool isCurrentViewHasChanged() const;

    QStack<QRectF> currentZoomStack;
    QRectF lastAcquisitionBoundingBox;
    QRectF lastCurrentViewBoundingBox;
    double m_offsetRealTimeMs = DefaultOffsetRealTimeMs;
};

#endif // HALVOREN_VISUALIZATIONATTRIBUTES_H
