#include "calibration/steps/StopAcquisitionStep.h"

void StopAcquisitionStep::execute()
{
    if (m_dataSourceController && dataSourceStates().acquisition == ACQUISITION_ON) {
        stopAcquisitionThenFinish();
        return;
    }
    Q_EMIT finished();
}
