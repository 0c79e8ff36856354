#ifndef UPSCALECURVESVISUALIZATIONACTION_H
#define UPSCALECURVESVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Draws the curves upsampled; the flag lives in the controller.
class UpscaleCurvesVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit UpscaleCurvesVisualizationAction(QObject* parent);

    // Shows the state the controller restored from the settings.
    void setVisualizationController(VisualizationController* controller) override;

private Q_SLOTS:
    void onActionTriggered();
};

#endif // UPSCALECURVESVISUALIZATIONACTION_H
