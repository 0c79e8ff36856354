/*
 * Supplies its identifier and takes its whole sequence from createRealTimeSteps(), which reads
 * getType() while it builds the steps.
 */
#ifndef HALVOREN_POLARITYCALIBRATIONOPERATION_H
#define HALVOREN_POLARITYCALIBRATIONOPERATION_H

#include "HalvorenCoreExport.h"
#include "calibration/operations/CalibrationOperation.h"

// Polarity check: prepare, calibrate in real time, centre the view.
class HALVOREN_CORE_EXPORT PolarityCalibrationOperation : public CalibrationOperation
{
    Q_OBJECT
public:
    explicit PolarityCalibrationOperation(QObject* parent = nullptr) : CalibrationOperation(parent) {}

    // Call it once the controller and configuration are set, since both are handed to the steps
    // here.
    void createSteps(CalibrationStepFactory* factory) override { createRealTimeSteps(factory); }
    CalibrationOperationIdentifier getType() const override { return PolarityCalibrationIdentifier; }
};

#endif // HALVOREN_POLARITYCALIBRATIONOPERATION_H
