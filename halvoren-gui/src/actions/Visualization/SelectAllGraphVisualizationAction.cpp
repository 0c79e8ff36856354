/*
 * Passes a trigger on to the controller's selectAll. It overrides none of the base's hooks, so
 * selection changes leave its enabled state alone; without a controller a trigger does nothing.
 */
#include "SelectAllGraphVisualizationAction.h"

#include "visualization/VisualizationController.h"

SelectAllGraphVisualizationAction::SelectAllGraphVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Sélectionner tous les graphiques"));
    setIcon(QIcon(QStringLiteral(":/icones/select_all.png")));
    connect(this, &QAction::triggered, this, &SelectAllGraphVisualizationAction::onActionTriggered);
}

void SelectAllGraphVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->selectAll();
}
