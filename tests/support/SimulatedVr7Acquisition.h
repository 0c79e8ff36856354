#ifndef HALVOREN_SIMULATEDVR7ACQUISITION_H
#define HALVOREN_SIMULATEDVR7ACQUISITION_H

#include "HalvorenPluginTypes.h"
#include "IDataSourceConnectionConfiguration.h"

#include <QScopedPointer>
#include <QStringList>

#include <functional>

class DataSourceController;
class SelectionTreeWidgetItem;
class Vr7Simulator;

// A live acquisition from the simulated VR7 through the staged VR7 plug-in, driven through a
// data source controller (a test's own or the program's). The simulator streams twenty
// seconds of data a second, so a test sees minutes of samples within seconds. Each step
// waits for its outcome and answers false, with a warning saying what did not happen, when
// it does not come in time.
class SimulatedVr7Acquisition
{
public:
    explicit SimulatedVr7Acquisition(DataSourceController* controller);
    // The controller (and its sources) must be gone first: the simulator is the peer they talk to.
    ~SimulatedVr7Acquisition();

    Vr7Simulator& simulator();

    // Link settings reaching the simulator over TCP, which listens from now on; empty when it
    // cannot listen.
    Configuration tcpSettings(int timeoutMs = 5000);
    // Creates the VR7 source over the given link.
    bool createSource(const Configuration& settings);
    // Creates the source over TCP, connects it and waits until the device's node at `path`
    // (from the device's name down) shows in the selection tree.
    bool connectOverTcp(const QStringList& path);
    bool waitForItem(const QStringList& path);
    bool disconnectSource();

    static ParamAcquisitionData realTime();
    // Starts a real-time acquisition and waits until it runs.
    bool startRealTime();
    bool stopAcquisition();

    // The selection-tree item of a device node, by the names from the device down.
    SelectionTreeWidgetItem* item(const QStringList& path) const;

private:
    Q_DISABLE_COPY(SimulatedVr7Acquisition)

    // Waits (5 s at the most) for `reached`; on time-out warns with `failure` and the states.
    bool waitUntil(const std::function<bool()>& reached, const char* failure) const;

    DataSourceController* m_controller;
    QScopedPointer<Vr7Simulator> m_simulator;
};

#endif // HALVOREN_SIMULATEDVR7ACQUISITION_H
