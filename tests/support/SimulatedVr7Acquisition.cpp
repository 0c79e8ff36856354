/*
 * Runs a simulated device and drives a data source controller against it. connectOverTcp() chains
 * the steps: listen, create the source, connect, then wait for the device's node to appear;
 * acquisitions are started and stopped after that. Requests go to the controller, and waitUntil()
 * then polls its state or its tree, so a true result means the outcome was seen and not merely
 * asked for. The controller is borrowed, the simulator owned.
 */
#include "SimulatedVr7Acquisition.h"

#include "SelectionTreePath.h"

#include "Vr7Simulator.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QDateTime>
#include <QTest>

namespace {

const QString DriverName = QStringLiteral("VR7 Driver");
// Bounds each wait separately, so connectOverTcp() with its two waits can take about twice this
// long.
const int StateTimeoutMs = 5000;

} // namespace

SimulatedVr7Acquisition::SimulatedVr7Acquisition(DataSourceController* controller)
    : m_controller(controller)
    , m_simulator(new Vr7Simulator)
{
    // Twenty seconds of data a second: a record of the pressure channel every 50 ms and a
    // periodic log record every 500 ms.
    m_simulator->state().speed = 20.0;
    m_simulator->state().streamTickMs = 20;
}

// Defined here because the scoped pointer needs the complete Vr7Simulator type, which the header
// only declares.
SimulatedVr7Acquisition::~SimulatedVr7Acquisition() = default;

Vr7Simulator& SimulatedVr7Acquisition::simulator()
{
    return *m_simulator;
}

Configuration SimulatedVr7Acquisition::tcpSettings(int timeoutMs)
{
    // Listening comes first because the port put into the settings below is read from the
    // listening simulator.
    if (!m_simulator->listenTcp()) {
        qWarning("SimulatedVr7Acquisition: the simulator cannot listen on TCP");
        // connectOverTcp() recognises the failure by these empty settings.
        return {};
    }
    Configuration settings;
    settings.insert(QStringLiteral("Timeout"), timeoutMs);
    settings.insert(QStringLiteral("Protocol"), QStringLiteral("TCP/IP"));
    settings.insert(QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1"));
    settings.insert(QStringLiteral("TCPPort"), int(m_simulator->tcpPort()));
    return settings;
}

bool SimulatedVr7Acquisition::createSource(const Configuration& settings)
{
    // Checked before creating, so that the warning tells a plug-in that is not loaded from a
    // source that could not be made.
    if (!m_controller->getPlugins().contains(DriverName)) {
        qWarning("SimulatedVr7Acquisition: the VR7 plug-in is not loaded");
        return false;
    }
    m_controller->createDataSource(DriverName, false, settings);
    // The outcome of the creation is read from the controller's state.
    if (!m_controller->isDataSourceActive()) {
        qWarning("SimulatedVr7Acquisition: the VR7 source was not created");
        return false;
    }
    return true;
}

bool SimulatedVr7Acquisition::connectOverTcp(const QStringList& path)
{
    const Configuration settings = tcpSettings();
    if (settings.isEmpty() || !createSource(settings))
        return false;
    m_controller->connectDataSource();
    // The tree is waited for only once the connection stands; a failed first wait skips the
    // second.
    return waitUntil([this] { return m_controller->getDataSourceConnectedState() == CONNECTED; },
                     "the source did not connect")
        && waitForItem(path);
}

bool SimulatedVr7Acquisition::waitForItem(const QStringList& path)
{
    // The tree comes with the configuration and environment answers.
    return waitUntil([this, &path] { return item(path) != nullptr; }, "the device's tree did not come");
}

bool SimulatedVr7Acquisition::disconnectSource()
{
    m_controller->disconnectDataSource();
    return waitUntil([this] { return m_controller->getDataSourceConnectedState() == DISCONNECTED; },
                     "the source did not disconnect");
}

ParamAcquisitionData SimulatedVr7Acquisition::realTime()
{
    ParamAcquisitionData parameters;
    parameters.mode = REAL_TIME_ACQ_MODE;
    // The start is the present moment in UTC, taken anew on each call.
    parameters.startDateTime = QDateTime::currentDateTimeUtc();
    return parameters;
}

bool SimulatedVr7Acquisition::startRealTime()
{
    m_controller->startAcquisition(realTime());
    return waitUntil([this] { return m_controller->getDataSourceAcquisitionState() == ACQUISITION_ON; },
                     "the acquisition did not start");
}

bool SimulatedVr7Acquisition::stopAcquisition()
{
    m_controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
    return waitUntil([this] { return m_controller->getDataSourceAcquisitionState() == ACQUISITION_OFF; },
                     "the acquisition did not stop");
}

// Searches the current roots on every call, which lets waitForItem() poll it while the tree is
// still being filled.
SelectionTreeWidgetItem* SimulatedVr7Acquisition::item(const QStringList& path) const
{
    return SelectionTreePath::find(m_controller->getDataManager()->getDataSourceAvailableNodesItemsRoot(), path);
}

bool SimulatedVr7Acquisition::waitUntil(const std::function<bool()>& reached, const char* failure) const
{
    // qWaitFor() tests the condition at once and keeps processing events between tries, so work
    // that depends on this thread's event loop goes on during the wait. A plain sleep would hold
    // it up.
    if (QTest::qWaitFor(reached, StateTimeoutMs))
        return true;
    qWarning("SimulatedVr7Acquisition: %s within %d ms (connection state %d, acquisition state %d)", failure,
             StateTimeoutMs, int(m_controller->getDataSourceConnectedState()),
             int(m_controller->getDataSourceAcquisitionState()));
    return false;
}
