/*
 * Adds the horizontal zoom-out trigger to the shared axis zoom command, which it fixes to
 * Qt::Horizontal.
 */
#ifndef ZOOMOUTHORIZONTALVISUALIZATIONACTION_H
#define ZOOMOUTHORIZONTALVISUALIZATIONACTION_H

#include "AxisZoomVisualizationAction.h"

class ZoomOutHorizontalVisualizationAction : public AxisZoomVisualizationAction
{
    Q_OBJECT
public:
    explicit ZoomOutHorizontalVisualizationAction(QObject* parent);

private Q_SLOTS:
    void onActionTriggered();
};

#endif // ZOOMOUTHORIZONTALVISUALIZATIONACTION_H
