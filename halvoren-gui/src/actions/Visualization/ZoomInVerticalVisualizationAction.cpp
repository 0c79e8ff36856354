/*
 * Passes a trigger on to the controller's zoomInVerticalVisualization, under the plain plus key;
 * without a controller it does nothing.
 */
#include "ZoomInVerticalVisualizationAction.h"

#include "visualization/VisualizationController.h"

#include <QKeySequence>

ZoomInVerticalVisualizationAction::ZoomInVerticalVisualizationAction(QObject* parent)
    : AxisZoomVisualizationAction(Qt::Vertical, parent)
{
    setText(tr("Zoomer verticalement"));
    setIcon(QIcon(QStringLiteral(":/icones/zoom_in_y.png")));
    // No modifier here: the platform's standard zoom-in bindings are taken by the horizontal
    // command.
    setShortcut(QKeySequence(Qt::Key_Plus));
    connect(this, &QAction::triggered, this, &ZoomInVerticalVisualizationAction::onActionTriggered);
    setEnabled(false);
}

void ZoomInVerticalVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->zoomInVerticalVisualization();
}
