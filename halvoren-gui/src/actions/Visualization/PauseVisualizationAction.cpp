#include "PauseVisualizationAction.h"

#include "visualization/VisualizationController.h"

PauseVisualizationAction::PauseVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Figer le défilement automatique"));
    setCheckable(true);
    setIcon(QIcon(QStringLiteral(":/icones/pause.png")));
    setShortcut(QKeySequence(Qt::Key_Space));
    connect(this, &QAction::triggered, this, &PauseVisualizationAction::onActionTriggered);
}

void PauseVisualizationAction::setVisualizationController(VisualizationController* controller)
{
    VisualizationAction::setVisualizationController(controller);
    VisualizationController* stored = getVisualizationController();
    if (!stored)
        return;
    connect(stored, &IVisualizationController::zoomAdded, this, &PauseVisualizationAction::onForcePause);
    connect(stored, &IVisualizationController::acquisitionModeChanged, this,
            &PauseVisualizationAction::onAcquisitionModeChanged);
}

void PauseVisualizationAction::onForcePause()
{
    if (!isChecked())
        trigger();
}

void PauseVisualizationAction::onAcquisitionModeChanged(AcquisitionMode mode)
{
    setEnabled(mode == REAL_TIME_ACQ_MODE);
    // trigger() does nothing on a disabled action: release the pause directly then.
    if (isChecked()) {
        setChecked(false);
        onActionTriggered();
    }
}

void PauseVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->setPause(isChecked());
}
