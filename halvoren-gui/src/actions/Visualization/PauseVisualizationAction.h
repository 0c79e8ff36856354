#ifndef PAUSEVISUALIZATIONACTION_H
#define PAUSEVISUALIZATIONACTION_H

#include "HalvorenPluginTypes.h"
#include "VisualizationAction.h"

class CalibrationManager;

// Freezes the automatic scrolling of live plots. A zoom freezes it by itself; every start of
// an acquisition releases it, and a deferred acquisition (which does not scroll) disables it.
// A calibration run centres the plots on its data, which freezes them until the run ends;
// a freeze of the operator's own (the button, the space bar or a zoom) stays. Space is its
// key wherever the focused control has no use for it.
class PauseVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit PauseVisualizationAction(QObject* parent);

    void setVisualizationController(VisualizationController* controller) override;
    void setCalibrationManager(CalibrationManager* manager);

    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    void onForcePause();
    void onAcquisitionModeChanged(AcquisitionMode mode);

private Q_SLOTS:
    void onActionTriggered();
    void onViewCentred();
    void onCalibrationStateChanged();

private:
    void release();

    CalibrationManager* m_calibrationManager = nullptr;
    // The freeze came from a calibration run's centring, not from the operator.
    bool m_pausedByCalibration = false;
};

#endif // PAUSEVISUALIZATIONACTION_H
