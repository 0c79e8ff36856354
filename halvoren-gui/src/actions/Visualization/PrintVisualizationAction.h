#ifndef PRINTVISUALIZATIONACTION_H
#define PRINTVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Prints the selected plots through a print preview, one page image per page, as the view
// lays them out at the page's size.
class PrintVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit PrintVisualizationAction(QObject* parent);

protected Q_SLOTS:
    void onSelectedPlotWidgetsChanged() override;

private Q_SLOTS:
    void onActionTriggered();
};

#endif // PRINTVISUALIZATIONACTION_H
