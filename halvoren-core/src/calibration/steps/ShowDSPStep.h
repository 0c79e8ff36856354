#ifndef HALVOREN_SHOWDSPSTEP_H
#define HALVOREN_SHOWDSPSTEP_H

#include "HalvorenCoreExport.h"
#include "calibration/steps/CalibrationStep.h"

// Brings the spectral view forward, through the handler the program registered.
class HALVOREN_CORE_EXPORT ShowDSPStep : public CalibrationStep
{
    Q_OBJECT
public:
    explicit ShowDSPStep(QObject* parent = nullptr) : CalibrationStep(parent) {}

    void execute() override
    {
        Q_EMIT triggered();
        Q_EMIT finished();
    }

Q_SIGNALS:
    void triggered();
};

#endif // HALVOREN_SHOWDSPSTEP_H
