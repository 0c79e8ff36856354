/*
 * Adds the horizontal zoom-in trigger to the shared axis zoom command, which it fixes to
 * Qt::Horizontal.
 */
#ifndef ZOOMINHORIZONTALVISUALIZATIONACTION_H
#define ZOOMINHORIZONTALVISUALIZATIONACTION_H

#include "AxisZoomVisualizationAction.h"

class ZoomInHorizontalVisualizationAction : public AxisZoomVisualizationAction
{
    Q_OBJECT
public:
    explicit ZoomInHorizontalVisualizationAction(QObject* parent);

private Q_SLOTS:
    void onActionTriggered();
};

#endif // ZOOMINHORIZONTALVISUALIZATIONACTION_H
