#include "calibration/steps/PrepareCalibrationStep.h"

void PrepareCalibrationStep::execute()
{
    // Only a deferred acquisition stands in the way; a real-time one goes on.
    stopAcquisitionWhile(
        [](const DataSourceStates& states) {
            return states.acquisition == ACQUISITION_ON && states.acquisitionMode == DIFFERED_TIME_ACQ_MODE;
        },
        IDataSourceController::RequestOrigin::calibrationRun(
            m_run, IDataSourceController::RequestOrigin::Reason::RunMakesWayForRealTime));
}
