#ifndef AXISZOOMVISUALIZATIONACTION_H
#define AXISZOOMVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Common rule of the four axis zooms: while the axis is synchronised they act on every plot
// shown, otherwise on the selected plots, and they are enabled accordingly.
class AxisZoomVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    AxisZoomVisualizationAction(Qt::Orientation axis, QObject* parent);

protected Q_SLOTS:
    void onSelectedPlotWidgetsChanged() override;
    void onSynchronizationHorizontalStateChanged(int state) override;
    void onSynchronizationVerticalStateChanged(int state) override;

private:
    void updateEnabled(bool synchronized);

    const Qt::Orientation m_axis;
};

#endif // AXISZOOMVISUALIZATIONACTION_H
