#ifndef VR7CALIBRATIONRUNNER_H
#define VR7CALIBRATIONRUNNER_H

#include "IDataSource.h"

#include <QObject>
#include <QSharedPointer>
#include <QVariantMap>

#include <atomic>
#include <functional>

class ICalibration;
class VR7AcquireSequence;
class VR7DeviceKnowledge;
class VR7DeviceManager;
class VR7DeviceTimeQuestion;
class VR7FrameManager;
class VR7LinkDialogue;
class VR7LinkStates;
class VR7OwedCalibrationStops;
struct VR7LinkParts;

// The data source's one calibration at a time: refused before anything is sent when the
// device cannot run it, given the data stream it needs (its own when none runs), and its
// state announced to the core from its start to its end, failure or cancellation.
class VR7CalibrationRunner : public QObject
{
    Q_OBJECT
public:
    // The source's data stream, wired as its acquisitions' are.
    using AcquisitionFactory = std::function<QSharedPointer<VR7AcquireSequence>(const ParamAcquisitionData&)>;

    // The calibrations are the source's children, as its runner is. A run owes its stop to
    // its device in owedStops from its start until the device confirms it.
    VR7CalibrationRunner(const VR7LinkParts& link, VR7OwedCalibrationStops* owedStops,
                         AcquisitionFactory newAcquisition, QObject* source);
    ~VR7CalibrationRunner() override;

    void setLogger(HalvorenLogger logger);
    CalibrationState state() const;
    void start(const ParamAcquisitionData& paramAcquisition, const AcquisitionNodes& nodes,
               CalibrationOperationIdentifier calibrationOperationIdentifier,
               const CalibrationConfiguration& calibrationConfiguration);
    // The operator closes the link: the device is told to stop the run's excitation first,
    // and its answer awaited in a nested loop of this thread, bounded by the command's
    // time-out.
    void stopOnTheDeviceBeforeClose();
    // The operator typed the calibration stop himself: it is written as typed and its answer
    // read as a run's stop's, in a nested loop of this thread bounded by the command's
    // time-out; an OK settles what the connected device owes, a run's stop included.
    void exchangeTypedStop(const QByteArray& sentence);
    // A stop, or the current run, awaits an answer of the device (its start's, its stop's)
    // in a nested loop below the caller: the link must not close before deviceAwaitEnded().
    bool isAwaitingTheDevice() const;
    // A calibration cannot outlive its link; its end tells whether the link was lost.
    void stopOnDisconnection(bool linkLost);
    // One of the source's streams ended; told before the stream's end is announced, so that
    // a run whose stream ended before it started ends first, as its own failure, and the
    // stream's end then cuts no run short.
    void onStreamFinished(const VR7AcquireSequence* stream);

Q_SIGNALS:
    // The arguments of the core's CalibrationStateChanged event.
    void stateChanged(const QVariantMap& eventArgs);
    // The run's time window was asked of a device whose time nothing told: it may reach the
    // window up to doubtMs after the computer's clock did.
    void windowAwaited(qint64 doubtMs);
    // The devices owed a stop changed: a run left its device possibly exciting, or a device
    // took its stop.
    void owedStopsChanged();
    // The answer isAwaitingTheDevice() told of came, or its time-out ran out.
    void deviceAwaitEnded();

private Q_SLOTS:
    void onCalibrationStarted(double timestamp);
    void onCalibrationFinished(double timestamp);
    void onCalibrationError();
    void onCalibrationCanceled();

private:
    void setState(CalibrationState state, const QVariantMap& eventArgs);
    // Nothing was sent for the calibration, and the reason was logged.
    void announceRefusal();
    void announceFailure(
        const QVariantMap& eventArgs = {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_OFF)}});
    // The end's event of the current run; a run whose device did not confirm its stop leaves
    // it owed, told by LEFT_RUNNING_KEY.
    QVariantMap leftRunningArgs();
    // The current run's stop is owed and unconfirmed.
    bool leavesStopOwed() const;
    // The current run ends: a stop it still owes is left to the next connection.
    void leaveOwedStop();
    // The device took the run's stop, or its run ended by itself.
    void settleOwedStop();
    void release();
    // Stops the stream the current run opened, while it runs, once it handled what it holds.
    void endOwnStream();

    const VR7LinkStates* m_states;
    VR7LinkDialogue* m_dialogue;
    const VR7DeviceKnowledge* m_device;
    VR7DeviceManager* m_deviceManager;
    VR7FrameManager* m_frameManager;
    VR7DeviceTimeQuestion* m_timeQuestion;
    AcquisitionFactory m_newAcquisition;
    HalvorenLogger m_logger;
    QSharedPointer<ICalibration> m_current;
    // The stream the current calibration started, and whether it started streaming.
    const VR7AcquireSequence* m_stream = nullptr;
    bool m_streamStarted = false;
    VR7OwedCalibrationStops* m_owedStops;
    // The serial number of the device the current run was sent to.
    QString m_runDevice;
    // The current run sent a start the device may run on its own: its stop is owed until
    // settled.
    bool m_runOwesStop = false;
    // Typed stops awaiting their answer.
    int m_typedStopsAwaited = 0;
    // The current run's link was lost: its end says so.
    bool m_linkLost = false;
    // Read from any thread.
    std::atomic<int> m_state{CALIBRATION_OFF};
};

#endif // VR7CALIBRATIONRUNNER_H
