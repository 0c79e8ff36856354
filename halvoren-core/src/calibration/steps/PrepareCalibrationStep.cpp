#include "calibration/steps/PrepareCalibrationStep.h"

void PrepareCalibrationStep::execute()
{
    const DataSourceStates& states = dataSourceStates();
    if (m_dataSourceController && states.acquisition == ACQUISITION_ON
        && states.acquisitionMode == DIFFERED_TIME_ACQ_MODE) {
        stopAcquisitionThenFinish();
        return;
    }
    Q_EMIT finished();
}
