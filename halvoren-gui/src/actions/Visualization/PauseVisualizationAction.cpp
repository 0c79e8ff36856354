#include "PauseVisualizationAction.h"

#include "calibration/CalibrationManager.h"
#include "visualization/VisualizationController.h"

PauseVisualizationAction::PauseVisualizationAction(QObject* parent)
    : VisualizationAction(parent)
{
    setText(tr("Figer le défilement automatique"));
    setCheckable(true);
    setIcon(QIcon(QStringLiteral(":/icones/pause.png")));
    setShortcut(QKeySequence(Qt::Key_Space));
    connect(this, &QAction::triggered, this, &PauseVisualizationAction::onActionTriggered);
    // Only the operator triggers the action: his freeze or release is his own.
    connect(this, &QAction::triggered, this, [this] { m_pausedByCalibration = false; });
}

void PauseVisualizationAction::setCalibrationManager(CalibrationManager* manager)
{
    m_calibrationManager = manager;
    if (manager)
        connect(manager, &CalibrationManager::calibrationStateChanged, this,
                &PauseVisualizationAction::onCalibrationStateChanged);
}

void PauseVisualizationAction::setVisualizationController(VisualizationController* controller)
{
    VisualizationAction::setVisualizationController(controller);
    VisualizationController* stored = getVisualizationController();
    if (!stored)
        return;
    connect(stored, &VisualizationController::viewCentred, this, &PauseVisualizationAction::onViewCentred);
    connect(stored, &IVisualizationController::zoomAdded, this, &PauseVisualizationAction::onForcePause);
    connect(stored, &IVisualizationController::acquisitionModeChanged, this,
            &PauseVisualizationAction::onAcquisitionModeChanged);
}

void PauseVisualizationAction::onForcePause()
{
    if (!isChecked())
        trigger();
}

void PauseVisualizationAction::onViewCentred()
{
    // A freeze already set, the operator's, stays his.
    if (isChecked())
        return;
    trigger();
    m_pausedByCalibration = true;
}

void PauseVisualizationAction::onCalibrationStateChanged()
{
    // The run's centring comes before its end: once the run ends (or a new one starts) the
    // plots follow the live data again. Its record is taken from the run's data, not from
    // the view.
    if (m_pausedByCalibration)
        release();
}

void PauseVisualizationAction::release()
{
    m_pausedByCalibration = false;
    setChecked(false);
    onActionTriggered();
}

void PauseVisualizationAction::onAcquisitionModeChanged(AcquisitionMode mode)
{
    setEnabled(mode == REAL_TIME_ACQ_MODE);
    // trigger() does nothing on a disabled action: release the pause directly then.
    if (isChecked())
        release();
}

void PauseVisualizationAction::onActionTriggered()
{
    if (VisualizationController* controller = getVisualizationController())
        controller->setPause(isChecked());
}
