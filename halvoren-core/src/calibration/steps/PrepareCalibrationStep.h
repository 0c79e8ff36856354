#ifndef HALVOREN_PREPARECALIBRATIONSTEP_H
#define HALVOREN_PREPARECALIBRATIONSTEP_H

#include "HalvorenCoreExport.h"
#include "ICalibrationConfiguration.h"
#include "calibration/steps/DataSourceCalibrationStep.h"

// Makes way for a real-time calibration: a deferred acquisition is stopped, a real-time one
// goes on and the calibration runs during it.
class HALVOREN_CORE_EXPORT PrepareCalibrationStep : public DataSourceCalibrationStep
{
    Q_OBJECT
public:
    // The kind of run the way is made for, which its stop names.
    explicit PrepareCalibrationStep(CalibrationOperationIdentifier run, QObject* parent = nullptr)
        : DataSourceCalibrationStep(parent), m_run(run)
    {
    }

    void execute() override;

private:
    CalibrationOperationIdentifier m_run;
};

#endif // HALVOREN_PREPARECALIBRATIONSTEP_H
