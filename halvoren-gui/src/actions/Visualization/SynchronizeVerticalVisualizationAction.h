/*
 * Fixes the shared synchronisation toggle to Qt::Vertical, so it reads and sets the controller's
 * vertical flag alone.
 */
#ifndef SYNCHRONIZEVERTICALVISUALIZATIONACTION_H
#define SYNCHRONIZEVERTICALVISUALIZATIONACTION_H

#include "SynchronizeAxisVisualizationAction.h"

class SynchronizeVerticalVisualizationAction : public SynchronizeAxisVisualizationAction
{
    Q_OBJECT
public:
    explicit SynchronizeVerticalVisualizationAction(QObject* parent);
};

#endif // SYNCHRONIZEVERTICALVISUALIZATIONACTION_H
