#ifndef SYNCHRONIZEAXISVISUALIZATIONACTION_H
#define SYNCHRONIZEAXISVISUALIZATIONACTION_H

#include "VisualizationAction.h"

// Common behaviour of the two synchronisation toggles: the flag lives in the controller, and
// the toggle is offered only while a plot of the data source is shown (imported files and
// saved validations cannot be synchronised). It follows both the selection and the set of
// plots shown, since removing the last live plot changes what can be synchronised.
class SynchronizeAxisVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    SynchronizeAxisVisualizationAction(Qt::Orientation axis, QObject* parent);

protected:
    void initSettings() override;

protected Q_SLOTS:
    void onSelectedPlotWidgetsChanged() override;

private Q_SLOTS:
    void onActionTriggered();

private:
    bool isControllerSynchronized() const;

    const Qt::Orientation m_axis;
};

#endif // SYNCHRONIZEAXISVISUALIZATIONACTION_H
