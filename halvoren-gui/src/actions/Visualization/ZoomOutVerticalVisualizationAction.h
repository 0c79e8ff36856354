/*
 * Adds the vertical zoom-out trigger to the shared axis zoom command, which it fixes to
 * Qt::Vertical.
 */
#ifndef ZOOMOUTVERTICALVISUALIZATIONACTION_H
#define ZOOMOUTVERTICALVISUALIZATIONACTION_H

#include "AxisZoomVisualizationAction.h"

class ZoomOutVerticalVisualizationAction : public AxisZoomVisualizationAction
{
    Q_OBJECT
public:
    explicit ZoomOutVerticalVisualizationAction(QObject* parent);

private Q_SLOTS:
    void onActionTriggered();
};

#endif // ZOOMOUTVERTICALVISUALIZATIONACTION_H
