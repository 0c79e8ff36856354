#ifndef REMOVEALLSELECTEDLPLOTMARKERSVISUALIZATIONACTION_H
#define REMOVEALLSELECTEDLPLOTMARKERSVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Removes the markers of the selected plots; usable while at least one plot is selected.
class RemoveAllSelectedlPlotMarkersVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit RemoveAllSelectedlPlotMarkersVisualizationAction(QObject* parent);

protected Q_SLOTS:
    void onSelectedPlotWidgetsChanged() override;

private Q_SLOTS:
    void onActionTriggered();
};

#endif // REMOVEALLSELECTEDLPLOTMARKERSVISUALIZATIONACTION_H
