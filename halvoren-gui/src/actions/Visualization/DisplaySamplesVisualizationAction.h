#ifndef DISPLAYSAMPLESVISUALIZATIONACTION_H
#define DISPLAYSAMPLESVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Marks every sample on the curves; the flag lives in the controller.
class DisplaySamplesVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit DisplaySamplesVisualizationAction(QObject* parent);

    // Shows the state the controller restored from the settings.
    void setVisualizationController(VisualizationController* controller) override;

private Q_SLOTS:
    void onActionTriggered();
};

#endif // DISPLAYSAMPLESVISUALIZATIONACTION_H
