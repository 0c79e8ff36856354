#ifndef CENTERAMPLITUDESVISUALIZATIONACTION_H
#define CENTERAMPLITUDESVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Centres each plot's amplitudes on its mean; the flag lives in the controller.
class CenterAmplitudesVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit CenterAmplitudesVisualizationAction(QObject* parent);

    // Shows the state the controller restored from the settings.
    void setVisualizationController(VisualizationController* controller) override;

private Q_SLOTS:
    void onActionTriggered();
};

#endif // CENTERAMPLITUDESVISUALIZATIONACTION_H
