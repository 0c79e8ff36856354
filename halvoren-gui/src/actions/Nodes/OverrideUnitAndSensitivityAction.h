/*
 * Declares a channel command that relies on NodeAction for the kept item and for running its
 * dialog.
 */
#ifndef OVERRIDEUNITANDSENSITIVITYACTION_H
#define OVERRIDEUNITANDSENSITIVITYACTION_H

#include "NodeAction.h"

// Overrides a channel's unit and sensitivity.
class OverrideUnitAndSensitivityAction : public NodeAction
{
    Q_OBJECT
public:
    explicit OverrideUnitAndSensitivityAction(QObject* parent);

private Q_SLOTS:
    void onActionTriggered();
};

#endif // OVERRIDEUNITANDSENSITIVITYACTION_H
