#ifndef VR7CALIBRATIONUNITS_H
#define VR7CALIBRATIONUNITS_H

// The device's calibration units against the operator's.
namespace VR7CalibrationUnits
{
// Pascals per digitizer count of amplitude.
constexpr double PascalPerCount = 0.006;
// Hertz per frequency unit of the device (mHz).
constexpr double HertzPerDeviceUnit = 0.001;
}

#endif // VR7CALIBRATIONUNITS_H
