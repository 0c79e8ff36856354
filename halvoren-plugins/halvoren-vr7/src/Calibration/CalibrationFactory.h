#ifndef CALIBRATIONFACTORY_H
#define CALIBRATIONFACTORY_H

#include "ICalibrationConfiguration.h"

class ICalibration;

// Makes the procedure that runs one calibration operation on the device.
class CalibrationFactory
{
public:
    virtual ~CalibrationFactory();

    // A new procedure without parent, owned by the caller; null for an operation that has
    // no procedure.
    ICalibration* createCalibration(CalibrationOperationIdentifier calibrationOperationIdentifier) const;
};

#endif // CALIBRATIONFACTORY_H
