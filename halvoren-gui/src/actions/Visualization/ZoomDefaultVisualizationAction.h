#ifndef ZOOMDEFAULTVISUALIZATIONACTION_H
#define ZOOMDEFAULTVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Restores the default zoom. Usable while a plot is selected or an axis is synchronised (then
// it applies to every plot); it follows the selection signal only.
class ZoomDefaultVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit ZoomDefaultVisualizationAction(QObject* parent);

protected Q_SLOTS:
    void onSelectedPlotWidgetsChanged() override;

private Q_SLOTS:
    void onActionTriggered();
};

#endif // ZOOMDEFAULTVISUALIZATIONACTION_H
