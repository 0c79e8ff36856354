/*
 * Extends the shared real-time sequence with a spectrum step, queued last so that it runs last.
 */
#include "calibration/operations/SinusCalibrationOperation.h"

#include "calibration/steps/CalibrationStepFactory.h"

void SinusCalibrationOperation::createSteps(CalibrationStepFactory* factory)
{
    createRealTimeSteps(factory);
    addStep(factory->createShowDSPStep());
}
