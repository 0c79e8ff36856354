#ifndef UNSELECTALLGRAPHVISUALIZATIONACTION_H
#define UNSELECTALLGRAPHVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Clears the selection of the time-series plots.
class UnselectAllGraphVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit UnselectAllGraphVisualizationAction(QObject* parent);

private Q_SLOTS:
    void onActionTriggered();
};

#endif // UNSELECTALLGRAPHVISUALIZATIONACTION_H
