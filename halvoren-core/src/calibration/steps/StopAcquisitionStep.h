#ifndef HALVOREN_STOPACQUISITIONSTEP_H
#define HALVOREN_STOPACQUISITIONSTEP_H

#include "HalvorenCoreExport.h"
#include "calibration/steps/DataSourceCalibrationStep.h"

// Stops any running acquisition and waits until it has stopped.
class HALVOREN_CORE_EXPORT StopAcquisitionStep : public DataSourceCalibrationStep
{
    Q_OBJECT
public:
    explicit StopAcquisitionStep(QObject* parent = nullptr) : DataSourceCalibrationStep(parent) {}

    void execute() override;
};

#endif // HALVOREN_STOPACQUISITIONSTEP_H
