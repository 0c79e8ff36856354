/*
 * Passes a trigger on to the controller's zoomOutVerticalVisualization, under the plain minus key;
 * without a controller it does nothing.
 */
#include "ZoomOutVerticalVisualizationAction.h"

#include "visualization/VisualizationController.h"

#include <QKeySequence>

ZoomOutVerticalVisualizationAction::ZoomOutVerticalVisualizationAction(QObject* parent)
    : AxisZoomVisualizationAction(Qt::Vertical, parent)
{
    setText(tr("Dézoomer verticalement"));
    setIcon(QIcon(QStringLiteral(":/icones/zoom_out_y.png")));
    // No modifier here: the platform's first standard zoom-out binding is taken by the horizontal
    // command.
    setShortcut(QKeySequence(Qt::Key_Minus));
    connect(this, &QAction::triggered, this, &ZoomOutVerticalVisualizationAction::onActionTriggered);
    setEnabled(false);
}

void ZoomOutVerticalVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->zoomOutVerticalVisualization();
}
