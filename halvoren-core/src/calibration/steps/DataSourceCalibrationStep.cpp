#include "calibration/steps/DataSourceCalibrationStep.h"

#include "IDataSourceController.h"

void DataSourceCalibrationStep::setDataSourceController(IDataSourceController* controller)
{
    m_dataSourceController = controller;
    if (!controller)
        return;
    auto* relay = new DataSourceControllerRelay(controller, this);
    m_dataSourceStates = relay->states();
    connect(relay, &DataSourceControllerRelay::acquisitionStateChanged, this, [this](DataSourceStates states) {
        m_dataSourceStates = states;
        if (m_awaitingAcquisitionOff && states.acquisition == ACQUISITION_OFF) {
            m_awaitingAcquisitionOff = false;
            Q_EMIT finished();
        }
        if (m_listening)
            onDataSourceAcquisitionStateChanged();
    });
    connect(relay, &DataSourceControllerRelay::connectionStateChanged, this,
            [this](DataSourceStates states) { m_dataSourceStates = states; });
    connect(relay, &DataSourceControllerRelay::calibrationStateChanged, this, [this](QVariantMap args) {
        if (m_listening)
            onDataSourceCalibrationStateChanged(args);
    });
}

void DataSourceCalibrationStep::sendToController(std::function<void(IDataSourceController*)> command)
{
    DataSourceControllerRelay::sendToController(m_dataSourceController, std::move(command));
}

void DataSourceCalibrationStep::stopAcquisitionThenFinish()
{
    m_awaitingAcquisitionOff = true;
    // The acquisition may have ended meanwhile in the controller's thread: its event is then
    // on its way and ends the wait.
    sendToController([](IDataSourceController* controller) {
        if (controller->getDataSourceAcquisitionState() == ACQUISITION_ON)
            controller->stopAcquisition();
    });
}
