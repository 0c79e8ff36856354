/*
 * Forwards the controller's signals as the relay's own, adding a snapshot of its states where
 * listeners decide on them. All connections are made in the constructor, but the acquisition and
 * calibration events stay held back until the call queued by watch() sets m_watching. Requests
 * travel the other way as queued calls, so the controller is touched in its own thread.
 */
#include "calibration/DataSourceControllerRelay.h"

#include "IDataSourceController.h"

#include <QPointer>

DataSourceControllerRelay::DataSourceControllerRelay(IDataSourceController* controller, QObject* owner)
    : QObject(controller)
    , m_controller(controller)
{
    // Queued connections copy their arguments through the meta-type system, so the type must be
    // registered before a state signal crosses threads; otherwise Qt would drop the delivery with
    // a warning.
    qRegisterMetaType<DataSourceStates>();
    // The relay is the receiver here, so silenceAll(), which cuts only what relays send, leaves
    // this connection in place.
    connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    connect(controller, &IDataSourceController::dataSourceChanged, this, &DataSourceControllerRelay::dataSourceChanged);
    // Not gated by m_watching: a run must hear of a lost link even before it starts watching.
    connect(controller, &IDataSourceController::dataSourceConnectionStateChanged, this,
            [this]() { Q_EMIT connectionStateChanged(statesOf(m_controller)); });
    connect(controller, &IDataSourceController::dataSourceAcquisitionStateChanged, this, [this]() {
        if (m_watching)
            Q_EMIT acquisitionStateChanged(statesOf(m_controller));
    });
    connect(controller, &IDataSourceController::dataSourceStopRequested, this,
            [this](IDataSourceController::RequestOrigin origin) {
                if (origin.isOperator())
                    Q_EMIT endRequested();
            });
    connect(controller, &IDataSourceController::dataSourceDisconnectionRequested, this,
            &DataSourceControllerRelay::endRequested);
    connect(controller, &IDataSourceController::dataSourceCalibrationStateChanged, this, [this](QVariantMap args) {
        if (m_watching)
            Q_EMIT calibrationStateChanged(args);
    });
    connect(controller, &IDataSourceController::dataSourceCalibrationWindowAwaited, this, [this](qint64 doubtMs) {
        if (m_watching)
            Q_EMIT calibrationWindowAwaited(doubtMs);
    });
}

void DataSourceControllerRelay::watch(std::function<void(IDataSourceController*)> command)
{
    QMetaObject::invokeMethod(
        this,
        [this, command]() {
            // Set before the snapshot and the command, so that events the command raises at once
            // are passed on, after watchStarted().
            m_watching = true;
            Q_EMIT watchStarted(statesOf(m_controller));
            command(m_controller);
        },
        Qt::QueuedConnection);
}

void DataSourceControllerRelay::stopAcquisitionForTheOperator()
{
    QMetaObject::invokeMethod(
        this,
        [this]() {
            if (m_controller->getDataSourceConnectedState() == CONNECTED
                && m_controller->getDataSourceAcquisitionState() == ACQUISITION_ON) {
                // The operator origin makes a resulting stop request come back as endRequested();
                // other origins are filtered out in the constructor.
                m_controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
                return;
            }
            Q_EMIT nothingToStop();
        },
        Qt::QueuedConnection);
}

DataSourceStates DataSourceControllerRelay::statesOf(const IDataSourceController* controller)
{
    DataSourceStates states;
    states.connection = controller->getDataSourceConnectedState();
    states.acquisition = controller->getDataSourceAcquisitionState();
    states.acquisitionMode = controller->getCurrentAcquisitionData().mode;
    return states;
}

void DataSourceControllerRelay::silenceAll(const IDataSourceController* controller)
{
    if (!controller)
        return;
    // Direct children are enough, because the constructor parents each relay to its controller.
    const QList<DataSourceControllerRelay*> relays =
        controller->findChildren<DataSourceControllerRelay*>(QString(), Qt::FindDirectChildrenOnly);
    // Each still goes with its owner.
    for (DataSourceControllerRelay* relay : relays)
        QObject::disconnect(relay, nullptr, nullptr, nullptr);
}

void DataSourceControllerRelay::sendToController(IDataSourceController* controller,
                                                 std::function<void(IDataSourceController*)> command)
{
    if (!controller)
        return;
    // The command runs later, so the pointer is checked again at that moment.
    QPointer<IDataSourceController> alive = controller;
    QMetaObject::invokeMethod(
        controller,
        [alive, command]() {
            if (alive)
                command(alive.data());
        },
        Qt::QueuedConnection);
}
