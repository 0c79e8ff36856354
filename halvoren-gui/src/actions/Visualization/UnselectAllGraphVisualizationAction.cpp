/*
 * Passes a trigger on to the controller's unselectAll. It overrides none of the base's hooks, so
 * it stays enabled with an empty selection; without a controller a trigger does nothing.
 */
#include "UnselectAllGraphVisualizationAction.h"

#include "visualization/VisualizationController.h"

UnselectAllGraphVisualizationAction::UnselectAllGraphVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Annuler la sélection de tous les graphiques"));
    setIcon(QIcon(QStringLiteral(":/icones/select_none.png")));
    connect(this, &QAction::triggered, this, &UnselectAllGraphVisualizationAction::onActionTriggered);
}

void UnselectAllGraphVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->unselectAll();
}
