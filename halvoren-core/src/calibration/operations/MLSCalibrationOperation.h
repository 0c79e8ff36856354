/*
 * Supplies its identifier and leaves the sequence to createRealTimeSteps(), which passes getType()
 * to the prepare and calibrate steps.
 */
#ifndef HALVOREN_MLSCALIBRATIONOPERATION_H
#define HALVOREN_MLSCALIBRATIONOPERATION_H

#include "HalvorenCoreExport.h"
#include "calibration/operations/CalibrationOperation.h"

// Maximum-length sequence: prepare, calibrate in real time, centre the view.
class HALVOREN_CORE_EXPORT MLSCalibrationOperation : public CalibrationOperation
{
    Q_OBJECT
public:
    explicit MLSCalibrationOperation(QObject* parent = nullptr) : CalibrationOperation(parent) {}

    // The controller and configuration must be set first, since the steps receive them here.
    void createSteps(CalibrationStepFactory* factory) override { createRealTimeSteps(factory); }
    CalibrationOperationIdentifier getType() const override { return MLSCalibrationIdentifier; }
};

#endif // HALVOREN_MLSCALIBRATIONOPERATION_H
