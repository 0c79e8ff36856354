#ifndef HALVOREN_PREPARECALIBRATIONSTEP_H
#define HALVOREN_PREPARECALIBRATIONSTEP_H

#include "HalvorenCoreExport.h"
#include "calibration/steps/DataSourceCalibrationStep.h"

// Makes way for a real-time calibration: a deferred acquisition is stopped, a real-time one
// goes on and the calibration runs during it.
class HALVOREN_CORE_EXPORT PrepareCalibrationStep : public DataSourceCalibrationStep
{
    Q_OBJECT
public:
    explicit PrepareCalibrationStep(QObject* parent = nullptr) : DataSourceCalibrationStep(parent) {}

    void execute() override;
};

#endif // HALVOREN_PREPARECALIBRATIONSTEP_H
