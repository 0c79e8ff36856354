#ifndef REMOVESELECTEDGRAPHVISUALIZATIONACTION_H
#define REMOVESELECTEDGRAPHVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Takes the selected plots out of the time-series view.
class RemoveSelectedGraphVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit RemoveSelectedGraphVisualizationAction(QObject* parent);

private Q_SLOTS:
    void onActionTriggered();
};

#endif // REMOVESELECTEDGRAPHVISUALIZATIONACTION_H
