#ifndef HALVOREN_NOISESENSORCALIBRATIONOPERATION_H
#define HALVOREN_NOISESENSORCALIBRATIONOPERATION_H

#include "HalvorenCoreExport.h"
#include "calibration/operations/CalibrationOperation.h"

// Sensor noise over a deferred window: stop any acquisition, calibrate, show the spectrum.
class HALVOREN_CORE_EXPORT NoiseSensorCalibrationOperation : public CalibrationOperation
{
    Q_OBJECT
public:
    explicit NoiseSensorCalibrationOperation(QObject* parent = nullptr) : CalibrationOperation(parent) {}

    void createSteps(CalibrationStepFactory* factory) override;
    CalibrationOperationIdentifier getType() const override { return NoiseSensorCalibrationIdentifier; }
    // The device refuses a window without a start: none is asked for.
    QString configurationRefusal() const override;
};

#endif // HALVOREN_NOISESENSORCALIBRATIONOPERATION_H
