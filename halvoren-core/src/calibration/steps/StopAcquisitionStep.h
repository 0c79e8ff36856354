#ifndef HALVOREN_STOPACQUISITIONSTEP_H
#define HALVOREN_STOPACQUISITIONSTEP_H

#include "HalvorenCoreExport.h"
#include "ICalibrationConfiguration.h"
#include "calibration/steps/DataSourceCalibrationStep.h"

// Stops any running acquisition and waits until it has stopped: the run measures a time
// window of the device's, which takes the device's stream.
class HALVOREN_CORE_EXPORT StopAcquisitionStep : public DataSourceCalibrationStep
{
    Q_OBJECT
public:
    // The kind of run whose window needs the stream, which its stop names.
    explicit StopAcquisitionStep(CalibrationOperationIdentifier run, QObject* parent = nullptr)
        : DataSourceCalibrationStep(parent), m_run(run)
    {
    }

    void execute() override;

private:
    CalibrationOperationIdentifier m_run;
};

#endif // HALVOREN_STOPACQUISITIONSTEP_H
