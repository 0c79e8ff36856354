/*
 * Passes a trigger on to the controller's zoomDefaultVisualization, and recomputes its enabled
 * state at each selection signal from the selection and both synchronisation flags.
 */
#include "ZoomDefaultVisualizationAction.h"

#include "visualization/VisualizationController.h"

ZoomDefaultVisualizationAction::ZoomDefaultVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Revenir au zoom par défaut"));
    setIcon(QIcon(QStringLiteral(":/icones/zoom-fit.png")));
    connect(this, &QAction::triggered, this, &ZoomDefaultVisualizationAction::onActionTriggered);
    setEnabled(false);
}

void ZoomDefaultVisualizationAction::onSelectedPlotWidgetsChanged()
{
    VisualizationController* controller = getVisualizationController();
    // One condition is enough: with nothing selected but the time axes synchronised, the command
    // is enabled.
    setEnabled(controller->isSynchronizedVertical() || controller->isSynchronizedHorizontal()
               || !controller->isSelectedPlotWidgetEmpty());
}

void ZoomDefaultVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->zoomDefaultVisualization();
}
