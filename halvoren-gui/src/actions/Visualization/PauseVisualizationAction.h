#ifndef PAUSEVISUALIZATIONACTION_H
#define PAUSEVISUALIZATIONACTION_H

#include "HalvorenPluginTypes.h"
#include "VisualizationAction.h"

// Freezes the automatic scrolling of live plots. A zoom freezes it by itself; every start of
// an acquisition releases it, and a deferred acquisition (which does not scroll) disables it.
class PauseVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit PauseVisualizationAction(QObject* parent);

    void setVisualizationController(VisualizationController* controller) override;

public Q_SLOTS:
    void onForcePause();
    void onAcquisitionModeChanged(AcquisitionMode mode);

private Q_SLOTS:
    void onActionTriggered();
};

#endif // PAUSEVISUALIZATIONACTION_H
