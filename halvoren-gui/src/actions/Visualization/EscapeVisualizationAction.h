#ifndef ESCAPEVISUALIZATIONACTION_H
#define ESCAPEVISUALIZATIONACTION_H

#include "VisualizationAction.h"

class EscapeVisualizationActionPrivate;

// Escape on the plots: first clears the markers of the selected plots, then, once none is
// left, restores their default zoom.
class EscapeVisualizationAction : public VisualizationAction
{
    Q_OBJECT
public:
    explicit EscapeVisualizationAction(QObject* parent);
    ~EscapeVisualizationAction() override;

    // Each keeps only an action of the matching class.
    void setRemoveAllSelectedlPlotMarkersVisualizationAction(VisualizationAction* removeMarkersAction);
    void setZoomDefaultVisualizationAction(VisualizationAction* zoomDefaultAction);

protected Q_SLOTS:
    void onSelectedPlotWidgetsChanged() override;

private Q_SLOTS:
    void onActionTriggered();

private:
    QScopedPointer<EscapeVisualizationActionPrivate> d;
};

#endif // ESCAPEVISUALIZATIONACTION_H
