#ifndef HALVOREN_OPENEDNOISESENSORCALIBRATIONOPERATION_H
#define HALVOREN_OPENEDNOISESENSORCALIBRATIONOPERATION_H

#include "calibration/operations/NoiseSensorCalibrationOperation.h"

// Sensor noise with the sensor's inlet open.
class OpenedNoiseSensorCalibrationOperation : public NoiseSensorCalibrationOperation
{
    Q_OBJECT
public:
    explicit OpenedNoiseSensorCalibrationOperation(QObject* parent = nullptr) : NoiseSensorCalibrationOperation(parent) {}
};

#endif // HALVOREN_OPENEDNOISESENSORCALIBRATIONOPERATION_H
