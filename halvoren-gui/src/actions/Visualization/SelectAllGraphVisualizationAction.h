#ifndef SELECTALLGRAPHVISUALIZATIONACTION_H
#define SELECTALLGRAPHVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Selects every plot of the time-series view.
class SelectAllGraphVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit SelectAllGraphVisualizationAction(QObject* parent);

private Q_SLOTS:
    void onActionTriggered();
};

#endif // SELECTALLGRAPHVISUALIZATIONACTION_H
