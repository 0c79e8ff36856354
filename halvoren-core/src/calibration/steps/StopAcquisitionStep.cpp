/*
 * Requests a stop when an acquisition of whatever mode is on, and finishes once the state leaves
 * ACQUISITION_ON.
 */
#include "calibration/steps/StopAcquisitionStep.h"

void StopAcquisitionStep::execute()
{
    stopAcquisitionWhile([](const DataSourceStates& states) { return states.acquisition == ACQUISITION_ON; },
                         IDataSourceController::RequestOrigin::calibrationRun(
                             m_run, IDataSourceController::RequestOrigin::Reason::RunTakesItsWindow));
}
