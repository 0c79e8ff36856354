#include "calibration/DataSourceControllerRelay.h"

#include "IDataSourceController.h"

#include <QPointer>

DataSourceControllerRelay::DataSourceControllerRelay(IDataSourceController* controller, QObject* owner)
    : QObject(controller)
    , m_controller(controller)
{
    qRegisterMetaType<DataSourceStates>();
    connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    connect(controller, &IDataSourceController::dataSourceChanged, this, &DataSourceControllerRelay::dataSourceChanged);
    connect(controller, &IDataSourceController::dataSourceConnectionStateChanged, this,
            [this]() { Q_EMIT connectionStateChanged(states()); });
    connect(controller, &IDataSourceController::dataSourceAcquisitionStateChanged, this,
            [this]() { Q_EMIT acquisitionStateChanged(states()); });
    connect(controller, &IDataSourceController::dataSourceCalibrationStateChanged, this,
            &DataSourceControllerRelay::calibrationStateChanged);
}

DataSourceStates DataSourceControllerRelay::states() const
{
    DataSourceStates states;
    if (m_controller) {
        states.connection = m_controller->getDataSourceConnectedState();
        states.acquisition = m_controller->getDataSourceAcquisitionState();
        states.acquisitionMode = m_controller->getCurrentAcquisitionData().mode;
    }
    return states;
}

void DataSourceControllerRelay::sendToController(IDataSourceController* controller,
                                                 std::function<void(IDataSourceController*)> command)
{
    if (!controller)
        return;
    QPointer<IDataSourceController> alive = controller;
    QMetaObject::invokeMethod(
        controller,
        [alive, command]() {
            if (alive)
                command(alive.data());
        },
        Qt::QueuedConnection);
}
