#ifndef HALVOREN_CALIBRATIONSTEPFACTORY_H
#define HALVOREN_CALIBRATIONSTEPFACTORY_H

#include "HalvorenCoreExport.h"
#include <QScopedPointer>

class CalibrationStep;
class CalibrationStepFactoryPrivate;
class QObject;

// Makes the steps that reach the program's views, connected to the handlers the program
// registered: a receiver and a slot signature as Qt's SLOT macro writes it. The slot text
// is kept by pointer, so registrants pass literals.
class HALVOREN_CORE_EXPORT CalibrationStepFactory
{
public:
    CalibrationStepFactory();
    virtual ~CalibrationStepFactory();

    // New steps owned by the caller; a step made while its handler is empty reaches nobody.
    virtual CalibrationStep* createShowDSPStep();
    virtual CalibrationStep* createCenterViewStep();

    void setShowDSPHandler(QObject* receiver, const char* slot);
    void setCenterViewHandler(QObject* receiver, const char* slot);

private:
    QScopedPointer<CalibrationStepFactoryPrivate> d;
};

#endif // HALVOREN_CALIBRATIONSTEPFACTORY_H
