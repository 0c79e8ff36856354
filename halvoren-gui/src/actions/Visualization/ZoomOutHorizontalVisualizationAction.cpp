/*
 * Passes a trigger on to the controller's zoomOutHorizontalVisualization, under the platform's
 * first zoom-out key; without a controller it does nothing.
 */
#include "ZoomOutHorizontalVisualizationAction.h"

#include "visualization/VisualizationController.h"

#include <QKeySequence>

ZoomOutHorizontalVisualizationAction::ZoomOutHorizontalVisualizationAction(QObject* parent)
    : AxisZoomVisualizationAction(Qt::Horizontal, parent)
{
    setText(tr("Dézoomer horizontalement"));
    setIcon(QIcon(QStringLiteral(":/icones/zoom_out_x.png")));
    // value(0) gives an empty sequence, hence no shortcut, where the platform has no such binding.
    setShortcut(QKeySequence::keyBindings(QKeySequence::ZoomOut).value(0));
    connect(this, &QAction::triggered, this, &ZoomOutHorizontalVisualizationAction::onActionTriggered);
    setEnabled(false);
}

void ZoomOutHorizontalVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->zoomOutHorizontalVisualization();
}
