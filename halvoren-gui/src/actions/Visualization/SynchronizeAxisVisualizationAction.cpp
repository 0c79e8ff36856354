/*
 * Shows and sets the controller's synchronisation flag for one axis. The check mark is refreshed
 * from the controller when plots or selection change, and only a trigger writes it back.
 */
#include "SynchronizeAxisVisualizationAction.h"

#include "visualization/VisualizationController.h"

SynchronizeAxisVisualizationAction::SynchronizeAxisVisualizationAction(Qt::Orientation axis, QObject* parent)
    : VisualizationAction(parent)
    , m_axis(axis)
{
    setCheckable(true);
    // QAction emits triggered on the user's action but not on setChecked, so refreshing the check
    // mark below never writes to the controller.
    connect(this, &QAction::triggered, this, &SynchronizeAxisVisualizationAction::onActionTriggered);
    setEnabled(false);
}

void SynchronizeAxisVisualizationAction::initSettings()
{
    // The base has already stored the controller when it calls this hook.
    setChecked(isControllerSynchronized());
    connect(getVisualizationController(), &IVisualizationController::visualizedPlotsChanged, this,
            &SynchronizeAxisVisualizationAction::onSelectedPlotWidgetsChanged);
}

void SynchronizeAxisVisualizationAction::onSelectedPlotWidgetsChanged()
{
    // The controller's flag is left alone, so the stored state shows again once possible.
    const bool possible = getVisualizationController()->canSynchronize();
    // With the flag on and nothing to synchronise, the toggle is unchecked and disabled.
    setChecked(possible && isControllerSynchronized());
    setEnabled(possible);
}

void SynchronizeAxisVisualizationAction::onActionTriggered()
{
    VisualizationController* controller = getVisualizationController();
    if (!controller)
        return;
    if (m_axis == Qt::Horizontal)
        controller->setSynchronizedHorizontal(isChecked());
    else
        controller->setSynchronizedVertical(isChecked());
}

bool SynchronizeAxisVisualizationAction::isControllerSynchronized() const
{
    VisualizationController* controller = getVisualizationController();
    return m_axis == Qt::Horizontal ? controller->isSynchronizedHorizontal() : controller->isSynchronizedVertical();
}
