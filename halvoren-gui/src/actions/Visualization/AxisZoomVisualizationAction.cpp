/*
 * Decides when an axis zoom is enabled: selection changes and synchronisation changes both end in
 * updateEnabled(), which looks at the plots shown or at the selected ones.
 */
#include "AxisZoomVisualizationAction.h"

#include "visualization/VisualizationController.h"

AxisZoomVisualizationAction::AxisZoomVisualizationAction(Qt::Orientation axis, QObject* parent)
    : VisualizationAction(parent)
    , m_axis(axis)
{
}

void AxisZoomVisualizationAction::onSelectedPlotWidgetsChanged()
{
    VisualizationController* controller = getVisualizationController();
    updateEnabled(m_axis == Qt::Horizontal ? controller->isSynchronizedHorizontal()
                                           : controller->isSynchronizedVertical());
}

void AxisZoomVisualizationAction::onSynchronizationHorizontalStateChanged(int state)
{
    // Both axes' changes arrive here; the other axis must not alter this action. Any non-zero
    // state counts as synchronised.
    if (m_axis == Qt::Horizontal)
        updateEnabled(state != 0);
}

void AxisZoomVisualizationAction::onSynchronizationVerticalStateChanged(int state)
{
    if (m_axis == Qt::Vertical)
        updateEnabled(state != 0);
}

void AxisZoomVisualizationAction::updateEnabled(bool synchronized)
{
    VisualizationController* controller = getVisualizationController();
    // With three plots shown and none selected, a synchronised axis enables the zoom, an
    // independent one disables it.
    setEnabled(synchronized ? !controller->isVisualizationPlotWidgetEmpty()
                            : !controller->isSelectedPlotWidgetEmpty());
}
