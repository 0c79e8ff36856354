#ifndef VR7DATASOURCEPRIVATE_H
#define VR7DATASOURCEPRIVATE_H

#include "VR7DataSource.h"
#include "Utils/VR7DeviceClock.h"

#include <QHash>
#include <QMutex>
#include <QSharedPointer>

class VR7AcquireSequence;
class VR7CalibrationRunner;
class VR7Configuration;
class VR7ConnectSequence;
class VR7DeviceActions;
class VR7DeviceManager;
struct VR7Frame;
class VR7FrameManager;
class VR7LateAnswerWatch;
class VR7LinkDialogue;
class VR7LinkStates;
class VR7MemoryTransfers;
class VR7StreamWatchdog;

// What the data source's duties share: the link, the codec, the device's records, the
// connection and acquisition states, and the command dialogue. The duties that are not
// the link's own (calibration, memory transfers, device actions) live in classes of their
// own: each keeps what only it changes, and asks this state and the other duties through
// their operations.
class VR7DataSourcePrivate
{
public:
    explicit VR7DataSourcePrivate(VR7DataSource* owner);
    ~VR7DataSourcePrivate();

    QSharedPointer<VR7Configuration> configuration() const;

    QSharedPointer<VR7AcquireSequence> newAcquireSequence(const ParamAcquisitionData& paramAcquisition);
    // The end of a time window as the device is asked for it: whole seconds (ms since
    // 1970-01-01 UTC).
    static qint64 windowEnd(const QDateTime& start, double durationMs);
    // The device serves whole seconds: a window shorter than one is empty, and refused with
    // the reason before anything is sent.
    bool refusesEmptyWindow(double durationMs, const QString& refusal) const;
    // The data channels the device streams, with the rates its configuration tells (0 for
    // those it does not): the stream watchdog awaits them before any of their records came.
    QHash<QString, double> streamChannelRates() const;
    // The device's clock on this connection, which windows, downloads and runs are judged by.
    const VR7DeviceClock& deviceClock() const;
    // The stream under way serves a time window (ms since 1970-01-01 UTC, on the device's
    // clock): its records may come from the device's memory.
    void watchWindow(qint64 windowStartMs, qint64 windowEndMs);
    // What the device sent tells its time: its time answer, a record of its stream.
    void onDeviceFrame(const VR7Frame& frame);
    bool refusesRealTimeInDumpMode(const ParamAcquisitionData& paramAcquisition) const;
    // What a device told holds for that device and that link only: forgotten at each new
    // connection and at disconnection, so that nothing of it is taken for the next one's.
    void forgetDevice();

    void setConnectionState(ConnectionState state);
    void setAcquisitionState(AcquisitionState state);
    // Shown whatever dock is in front: the link's own cause, else the failed step's.
    void announceConnectionFailure(const VR7ConnectSequence* sequence);
    // The device restarts after what it was sent: the operator hears how to reconnect, and
    // the source lets the link go.
    void logResetNotice();

    VR7DataSource* q;
    HalvorenLogger m_logger;
    VR7InternalState* m_internalState;
    VR7PeriodicCalibrationParameters* m_periodicCalibrationParameters;
    QSharedPointer<VR7InternalConfiguration> m_internalConfig;
    // Set from the GUI thread, read in the data-source thread.
    mutable QMutex m_configurationMutex;
    QSharedPointer<VR7Configuration> m_configuration;
    VR7DeviceManager* m_deviceMgr;
    VR7FrameManager* m_frameMgr;
    // One per connection, fed by what the device sends, forgotten with the device.
    VR7DeviceClock m_deviceClock;
    VR7StreamWatchdog* m_streamWatchdog;
    VR7LateAnswerWatch* m_lateAnswerWatch;
    VR7LinkStates* m_states;
    VR7LinkDialogue* m_dialogue;
    // The duties, owned by the source as its children so that they follow it into its
    // thread; the source's destructor deletes them first, before the state they reach.
    VR7CalibrationRunner* m_calibration;
    VR7MemoryTransfers* m_transfers;
    VR7DeviceActions* m_deviceActions;
};

#endif // VR7DATASOURCEPRIVATE_H
