#include "calibration/steps/DataSourceCalibrationStep.h"

#include "IDataSourceController.h"

#include <QPointer>

void DataSourceCalibrationStep::sendToController(std::function<void(IDataSourceController*)> command)
{
    if (!m_dataSourceController)
        return;
    QPointer<IDataSourceController> controller = m_dataSourceController;
    QMetaObject::invokeMethod(
        m_dataSourceController,
        [controller, command]() {
            if (controller)
                command(controller.data());
        },
        Qt::QueuedConnection);
}

void DataSourceCalibrationStep::stopAcquisitionThenFinish()
{
    connect(m_dataSourceController, &IDataSourceController::dataSourceAcquisitionStateChanged, this, [this]() {
        if (m_dataSourceController->getDataSourceAcquisitionState() == ACQUISITION_OFF)
            Q_EMIT finished();
    });
    sendToController([](IDataSourceController* controller) { controller->stopAcquisition(); });
}
