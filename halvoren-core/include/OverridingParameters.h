#ifndef HALVOREN_OVERRIDINGPARAMETERS_H
#define HALVOREN_OVERRIDINGPARAMETERS_H

#include "HalvorenCoreExport.h"
#include <QString>

// A node's unit and sensitivity used instead of its packets' own.
struct HALVOREN_CORE_EXPORT OverridingParameters
{
    bool isOverriddenUnit = false;
    QString unit;
    bool isOverriddenSensitivity = false;
    double sensitivity = 1.0; // applied only when isOverriddenSensitivity is true
};

#endif // HALVOREN_OVERRIDINGPARAMETERS_H
