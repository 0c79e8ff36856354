/*
 * Passes a trigger on to the controller's zoomInHorizontalVisualization, under the platform's
 * usual zoom-in keys; without a controller it does nothing.
 */
#include "ZoomInHorizontalVisualizationAction.h"

#include "visualization/VisualizationController.h"

#include <QKeySequence>

ZoomInHorizontalVisualizationAction::ZoomInHorizontalVisualizationAction(QObject* parent)
    : AxisZoomVisualizationAction(Qt::Horizontal, parent)
{
    setText(tr("Zoomer horizontalement"));
    setIcon(QIcon(QStringLiteral(":/icones/zoom_in_x.png")));
    // setShortcuts takes every binding the platform has for zooming in, not just the first.
    setShortcuts(QKeySequence::ZoomIn);
    connect(this, &QAction::triggered, this, &ZoomInHorizontalVisualizationAction::onActionTriggered);
    setEnabled(false);
}

void ZoomInHorizontalVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->zoomInHorizontalVisualization();
}
