#include "Calibration/CalibrationFactory.h"

#include "Calibration/ICalibration.h"

CalibrationFactory::~CalibrationFactory() = default;

ICalibration* CalibrationFactory::createCalibration(CalibrationOperationIdentifier calibrationOperationIdentifier) const
{
    // The procedures of the four operations are not part of the plug-in yet: every
    // operation is refused as unknown.
    Q_UNUSED(calibrationOperationIdentifier)
    return nullptr;
}
