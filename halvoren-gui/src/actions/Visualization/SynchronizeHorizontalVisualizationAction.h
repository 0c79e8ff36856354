/*
 * Fixes the shared synchronisation toggle to Qt::Horizontal, so it reads and sets the controller's
 * horizontal flag alone.
 */
#ifndef SYNCHRONIZEHORIZONTALVISUALIZATIONACTION_H
#define SYNCHRONIZEHORIZONTALVISUALIZATIONACTION_H

#include "SynchronizeAxisVisualizationAction.h"

class SynchronizeHorizontalVisualizationAction : public SynchronizeAxisVisualizationAction
{
    Q_OBJECT
public:
    explicit SynchronizeHorizontalVisualizationAction(QObject* parent);
};

#endif // SYNCHRONIZEHORIZONTALVISUALIZATIONACTION_H
