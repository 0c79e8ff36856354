#ifndef HALVOREN_CLOSEDNOISESENSORCALIBRATIONOPERATION_H
#define HALVOREN_CLOSEDNOISESENSORCALIBRATIONOPERATION_H

#include "calibration/operations/NoiseSensorCalibrationOperation.h"

// Sensor noise with the sensor's inlet closed.
class ClosedNoiseSensorCalibrationOperation : public NoiseSensorCalibrationOperation
{
    Q_OBJECT
public:
    explicit ClosedNoiseSensorCalibrationOperation(QObject* parent = nullptr) : NoiseSensorCalibrationOperation(parent) {}
};

#endif // HALVOREN_CLOSEDNOISESENSORCALIBRATIONOPERATION_H
