#include "calibration/steps/PrepareCalibrationStep.h"

#include "IDataSourceController.h"

void PrepareCalibrationStep::execute()
{
    if (m_dataSourceController && m_dataSourceController->getDataSourceAcquisitionState() == ACQUISITION_ON
        && m_dataSourceController->getCurrentAcquisitionData().mode == DIFFERED_TIME_ACQ_MODE) {
        stopAcquisitionThenFinish();
        return;
    }
    Q_EMIT finished();
}
