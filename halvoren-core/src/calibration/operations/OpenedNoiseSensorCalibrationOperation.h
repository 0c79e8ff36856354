/*
 * Keeps the base class's noise calibration as it is: steps, start date check and the identifier
 * from getType() all come from there.
 */
#ifndef HALVOREN_OPENEDNOISESENSORCALIBRATIONOPERATION_H
#define HALVOREN_OPENEDNOISESENSORCALIBRATIONOPERATION_H

#include "HalvorenCoreExport.h"
#include "calibration/operations/NoiseSensorCalibrationOperation.h"

// Sensor noise with the sensor's inlet open.
class HALVOREN_CORE_EXPORT OpenedNoiseSensorCalibrationOperation : public NoiseSensorCalibrationOperation
{
    Q_OBJECT
public:
    explicit OpenedNoiseSensorCalibrationOperation(QObject* parent = nullptr) : NoiseSensorCalibrationOperation(parent) {}
};

#endif // HALVOREN_OPENEDNOISESENSORCALIBRATIONOPERATION_H
