#ifndef HALVOREN_SINUSCALIBRATIONOPERATION_H
#define HALVOREN_SINUSCALIBRATIONOPERATION_H

#include "HalvorenCoreExport.h"
#include "calibration/operations/CalibrationOperation.h"

// Sine excitation: prepare, calibrate in real time, centre the view, show the spectrum.
class HALVOREN_CORE_EXPORT SinusCalibrationOperation : public CalibrationOperation
{
    Q_OBJECT
public:
    explicit SinusCalibrationOperation(QObject* parent = nullptr) : CalibrationOperation(parent) {}

    void createSteps(CalibrationStepFactory* factory) override;
    CalibrationOperationIdentifier getType() const override { return SinusCalibrationIdentifier; }
};

#endif // HALVOREN_SINUSCALIBRATIONOPERATION_H
