/*
 * Ties a calibration step to the data-source controller through a relay that reports the
 * controller's states and events as signals. setDataSourceController() creates the relay, so it
 * has to come before watchDataSource() or stopAcquisitionWhile(). A pending stop is kept as a
 * predicate in m_mustStop, tested when the watch starts and at acquisition changes.
 */
#include "calibration/steps/DataSourceCalibrationStep.h"

#include "IDataSourceController.h"

void DataSourceCalibrationStep::setDataSourceController(IDataSourceController* controller)
{
    m_dataSourceController = controller;
    if (!controller)
        return;
    m_relay = new DataSourceControllerRelay(controller, this);
    connect(m_relay, &DataSourceControllerRelay::watchStarted, this,
            [this](DataSourceStates states) { checkStopped(states); });
    connect(m_relay, &DataSourceControllerRelay::acquisitionStateChanged, this, [this](DataSourceStates states) {
        // The link is noted first, so that the handler called last already sees isLinkLost() up to
        // date.
        noteLink(states);
        checkStopped(states);
        onDataSourceAcquisitionStateChanged(states);
    });
    connect(m_relay, &DataSourceControllerRelay::endRequested, this, [this] { m_endRequested = true; });
    connect(m_relay, &DataSourceControllerRelay::connectionStateChanged, this,
            [this](DataSourceStates states) { noteLink(states); });
    connect(m_relay, &DataSourceControllerRelay::calibrationStateChanged, this,
            [this](QVariantMap args) { onDataSourceCalibrationStateChanged(args); });
    connect(m_relay, &DataSourceControllerRelay::calibrationWindowAwaited, this,
            [this](qint64 doubtMs) { onDataSourceCalibrationWindowAwaited(doubtMs); });
}

void DataSourceCalibrationStep::watchDataSource(std::function<void(IDataSourceController*)> command)
{
    if (m_relay)
        m_relay->watch(std::move(command));
}

void DataSourceCalibrationStep::sendToController(std::function<void(IDataSourceController*)> command)
{
    DataSourceControllerRelay::sendToController(m_dataSourceController, std::move(command));
}

void DataSourceCalibrationStep::stopAcquisitionWhile(std::function<bool(const DataSourceStates&)> mustStop,
                                                     IDataSourceController::RequestOrigin origin)
{
    // Without a relay no state would ever be reported, and the step would wait for ever.
    if (!m_relay) {
        Q_EMIT finished();
        return;
    }
    // Set before the watch begins, because the watchStarted report is what ends the step when
    // there was nothing to stop.
    m_mustStop = mustStop;
    watchDataSource([mustStop, origin](IDataSourceController* controller) {
        if (mustStop(DataSourceControllerRelay::statesOf(controller)))
            controller->stopAcquisition(origin);
    });
}

void DataSourceCalibrationStep::noteLink(const DataSourceStates& states)
{
    if (states.connection != CONNECTED)
        m_linkLost = true;
}

void DataSourceCalibrationStep::checkStopped(const DataSourceStates& states)
{
    if (!m_mustStop || m_mustStop(states))
        return;
    // Cleared before the signal, so that a later state change cannot emit finished() a second time
    // for the same stop.
    m_mustStop = nullptr;
    Q_EMIT finished();
}
