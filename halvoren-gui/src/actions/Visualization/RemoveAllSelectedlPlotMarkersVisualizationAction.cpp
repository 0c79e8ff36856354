/*
 * Passes a trigger on to the controller's removeAllMarkers, and follows the selection signal to
 * offer the command only while a plot is selected.
 */
#include "RemoveAllSelectedlPlotMarkersVisualizationAction.h"

#include "visualization/VisualizationController.h"

RemoveAllSelectedlPlotMarkersVisualizationAction::RemoveAllSelectedlPlotMarkersVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Supprime tous les curseurs des courbes sélectionnées"));
    connect(this, &QAction::triggered, this, &RemoveAllSelectedlPlotMarkersVisualizationAction::onActionTriggered);
    setEnabled(false);
}

void RemoveAllSelectedlPlotMarkersVisualizationAction::onSelectedPlotWidgetsChanged()
{
    // No null check: the base connects this slot only after it has stored a controller.
    setEnabled(!getVisualizationController()->isSelectedPlotWidgetEmpty());
}

void RemoveAllSelectedlPlotMarkersVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->removeAllMarkers();
}
