/*
 * Keeps one plot's views as a stack whose bottom is the default view and whose second entry, if
 * present, is the current zoom. setZoom() replaces an existing zoom instead of piling up, so one
 * restoreDefaultZoom() comes back to the base. Both note the view they leave in
 * lastCurrentViewBoundingBox.
 */
#include "visualization/VisualizationAttributes.h"

VisualizationAttributes::VisualizationAttributes()
{
    currentZoomStack.push(QRectF());
}

QRectF& VisualizationAttributes::base()
{
    return currentZoomStack.first();
}

QRectF& VisualizationAttributes::currentZoom()
{
    return currentZoomStack.top();
}

const QRectF& VisualizationAttributes::currentZoom() const
{
    return currentZoomStack.top();
}

void VisualizationAttributes::setZoom(const QRectF& rect)
{
    if (currentZoomStack.size() == 1) {
        lastCurrentViewBoundingBox = currentZoomStack.first();
        currentZoomStack.push(rect);
    } else {
        lastCurrentViewBoundingBox = currentZoomStack.top();
        currentZoomStack.top() = rect;
    }
}

void VisualizationAttributes::restoreDefaultZoom()
{
    if (currentZoomStack.size() < 2)
        return;
    lastCurrentViewBoundingBox = currentZoomStack.pop();
}

void VisualizationAttributes::updateBaseToLastAcquisition()
{
    // Changes only the bottom of the stack: a zoom on top stays in view.
    base() = lastAcquisitionBoundingBox;
}

void VisualizationAttributes::setOffsetRealTime(double ms)
{
    m_offsetRealTimeMs = ms;
}

bool VisualizationAttributes::isCurrentViewHasChanged() const
{
    const QRectF& view = currentZoom();
    return view.left() != lastCurrentViewBoundingBox.left() && view.right() != lastCurrentViewBoundingBox.right();
}
