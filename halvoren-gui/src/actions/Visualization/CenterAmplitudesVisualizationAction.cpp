/*
 * Mirrors the controller's centring flag in a checkable action: the flag is read when a controller
 * is set and written back on each trigger.
 */
#include "CenterAmplitudesVisualizationAction.h"

#include "visualization/VisualizationController.h"

CenterAmplitudesVisualizationAction::CenterAmplitudesVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Centrer les amplitudes"));
    setCheckable(true);
    setIcon(QIcon(QStringLiteral(":/icones/center.png")));
    connect(this, &QAction::triggered, this, &CenterAmplitudesVisualizationAction::onActionTriggered);
}

void CenterAmplitudesVisualizationAction::setVisualizationController(VisualizationController* controller)
{
    VisualizationAction::setVisualizationController(controller);
    // setChecked() emits toggled, not triggered, so showing the flag does not write it back to the
    // controller.
    if (controller)
        setChecked(controller->isCenterAmplitudesEnabled());
}

void CenterAmplitudesVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->setCenterAmplitudesEnabled(isChecked());
}
