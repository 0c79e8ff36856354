/*
 * Passes a trigger on to the controller's removeSelectedPlots. It overrides none of the base's
 * hooks, so an empty selection does not disable it; without a controller a trigger does nothing.
 */
#include "RemoveSelectedGraphVisualizationAction.h"

#include "visualization/VisualizationController.h"

RemoveSelectedGraphVisualizationAction::RemoveSelectedGraphVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Supprimer les graphiques sélectionnés"));
    setIcon(QIcon(QStringLiteral(":/icones/clear_graphs.png")));
    connect(this, &QAction::triggered, this, &RemoveSelectedGraphVisualizationAction::onActionTriggered);
}

void RemoveSelectedGraphVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->removeSelectedPlots();
}
