#include "DisplaySamplesVisualizationAction.h"

#include "visualization/VisualizationController.h"

// The tick shows the controller's sample flag: setVisualizationController() reads it, and each
// trigger writes the new tick back through onActionTriggered().
DisplaySamplesVisualizationAction::DisplaySamplesVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Afficher les échantillons"));
    setCheckable(true);
    setIcon(QIcon(QStringLiteral(":/icones/chart_point.png")));
    connect(this, &QAction::triggered, this, &DisplaySamplesVisualizationAction::onActionTriggered);
}

void DisplaySamplesVisualizationAction::setVisualizationController(VisualizationController* controller)
{
    VisualizationAction::setVisualizationController(controller);
    // Relies on setChecked() leaving triggered silent: only a trigger by the user or by code
    // reaches the controller.
    if (controller)
        setChecked(controller->isDisplaySamplesEnabled());
}

void DisplaySamplesVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->setDisplaySamplesEnabled(isChecked());
}
