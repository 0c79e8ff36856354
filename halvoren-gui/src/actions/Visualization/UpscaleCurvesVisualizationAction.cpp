/*
 * Mirrors the controller's upsampling flag in a check mark: read once when the controller is set,
 * written at each trigger.
 */
#include "UpscaleCurvesVisualizationAction.h"

#include "visualization/VisualizationController.h"

UpscaleCurvesVisualizationAction::UpscaleCurvesVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Activer le sur-échantillonage"));
    setCheckable(true);
    setIcon(QIcon(QStringLiteral(":/icones/upscale.png")));
    connect(this, &QAction::triggered, this, &UpscaleCurvesVisualizationAction::onActionTriggered);
}

void UpscaleCurvesVisualizationAction::setVisualizationController(VisualizationController* controller)
{
    VisualizationAction::setVisualizationController(controller);
    // The base logs a null controller and returns normally, so null must be tested again here.
    // setChecked does not emit triggered, so nothing is written back.
    if (controller)
        setChecked(controller->isUpscaleCurvesEnabled());
}

void UpscaleCurvesVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->setUpscaleCurvesEnabled(isChecked());
}
