/*
 * Runs the base class's noise calibration unchanged: the steps, the refusal without a start date
 * and the identifier from getType() are all inherited.
 */
#ifndef HALVOREN_CLOSEDNOISESENSORCALIBRATIONOPERATION_H
#define HALVOREN_CLOSEDNOISESENSORCALIBRATIONOPERATION_H

#include "HalvorenCoreExport.h"
#include "calibration/operations/NoiseSensorCalibrationOperation.h"

// Sensor noise with the sensor's inlet closed.
class HALVOREN_CORE_EXPORT ClosedNoiseSensorCalibrationOperation : public NoiseSensorCalibrationOperation
{
    Q_OBJECT
public:
    explicit ClosedNoiseSensorCalibrationOperation(QObject* parent = nullptr) : NoiseSensorCalibrationOperation(parent) {}
};

#endif // HALVOREN_CLOSEDNOISESENSORCALIBRATIONOPERATION_H
