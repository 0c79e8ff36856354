/*
 * Adds the vertical zoom-in trigger to the shared axis zoom command, which it fixes to
 * Qt::Vertical.
 */
#ifndef ZOOMINVERTICALVISUALIZATIONACTION_H
#define ZOOMINVERTICALVISUALIZATIONACTION_H

#include "AxisZoomVisualizationAction.h"

class ZoomInVerticalVisualizationAction : public AxisZoomVisualizationAction
{
    Q_OBJECT
public:
    explicit ZoomInVerticalVisualizationAction(QObject* parent);

private Q_SLOTS:
    void onActionTriggered();
};

#endif // ZOOMINVERTICALVISUALIZATIONACTION_H
