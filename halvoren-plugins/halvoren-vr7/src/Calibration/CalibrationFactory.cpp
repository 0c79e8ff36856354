/*
 * Pairs each calibration operation with the procedure class that runs it, building a new object at
 * every call.
 */
#include "Calibration/CalibrationFactory.h"

#include "Calibration/MLSCalibration.h"
#include "Calibration/NoiseSensorCalibration.h"
#include "Calibration/PolarityCalibration.h"
#include "Calibration/SinusCalibration.h"

CalibrationFactory::~CalibrationFactory() = default;

ICalibration* CalibrationFactory::createCalibration(CalibrationOperationIdentifier calibrationOperationIdentifier) const
{
    switch (calibrationOperationIdentifier) {
    case NoiseSensorCalibrationIdentifier:
        return new NoiseSensorCalibration;
    case SinusCalibrationIdentifier:
        return new SinusCalibration;
    case MLSCalibrationIdentifier:
        return new MLSCalibration;
    case PolarityCalibrationIdentifier:
        return new PolarityCalibration;
    case UnknownCalibratonIdentifier:
        break;
    }
    // Unknown and unlisted values end here; without a default case, a compiler can warn of an
    // enumerator added but not handled.
    return nullptr;
}
