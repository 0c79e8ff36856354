#include "calibration/steps/StopAcquisitionStep.h"

#include "IDataSourceController.h"

void StopAcquisitionStep::execute()
{
    if (m_dataSourceController && m_dataSourceController->getDataSourceAcquisitionState() == ACQUISITION_ON) {
        stopAcquisitionThenFinish();
        return;
    }
    Q_EMIT finished();
}
