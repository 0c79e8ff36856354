#ifndef VR7DEVICEKNOWLEDGE_H
#define VR7DEVICEKNOWLEDGE_H

#include "IDataSource.h"
#include "Utils/VR7ClockDifferenceNotice.h"
#include "Utils/VR7ClockStepWatch.h"
#include "Utils/VR7DeviceClock.h"
#include "Utils/VR7StreamLagWatch.h"
#include "Utils/VR7StreamWatchdog.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSharedPointer>

#include <atomic>
#include <limits>

class QObject;
struct VR7Frame;
class VR7FrameManager;
class VR7InternalConfiguration;
class VR7InternalState;
class VR7PeriodicCalibrationParameters;

// What the device told over one connection: its records (configuration, state, periodic
// calibration), its clock, and the stream it sends as its watchdog judges it. The data source
// owns one and feeds it what the device sends; the duties ask it, and each keeps its own
// rules. Lives and works in the data-source thread.
class VR7DeviceKnowledge
{
public:
    // The records and the watchdog are the source's children, so that they follow it into
    // its thread.
    VR7DeviceKnowledge(VR7FrameManager* frameManager, QObject* source);
    ~VR7DeviceKnowledge();

    void setLogger(HalvorenLogger logger);

    // The records, filled by the device's answers; the same objects for the source's life.
    // The configuration as last set and answered: the one the pages show and edit, which a
    // change the device took puts in service only at its restart.
    QSharedPointer<VR7InternalConfiguration> internalConfiguration() const;
    // The configuration the device works with on this connection, as the handshake and each
    // health refresh ask it: the codes, rate, input and gain it streams with, whatever was
    // set since. What judges or decodes the stream, and the health states, read this one;
    // the frame manager files the answers that write it. The same object for the source's life.
    QSharedPointer<VR7InternalConfiguration> workingConfiguration() const;
    VR7InternalState* internalState() const;
    VR7PeriodicCalibrationParameters* periodicCalibrationParameters() const;
    // The device's clock on this connection, which windows, downloads and runs are judged by.
    const VR7DeviceClock& deviceClock() const;
    // Judges the stream by what the device sends; it tells what the window still awaits.
    const VR7StreamWatchdog* streamWatchdog() const;

    // A stream is asked for: the stream watchdog awaits the data channels the device streams
    // before any of their records came.
    void expectStream();
    // The stream under way serves a time window (ms since 1970-01-01 UTC, on the device's
    // clock): its records may come from the device's memory.
    void watchWindow(qint64 windowStartMs, qint64 windowEndMs, VR7StreamWatchdog::WindowUse use);
    // The device's stream starts or ends with the acquisition state.
    void followAcquisitionState(AcquisitionState state);
    // What the device sent tells its time: its time answer, a record of its stream. True when
    // it told the device's time now (the answer, a live stream's first record).
    bool onDeviceFrame(const VR7Frame& frame);
    // How far the device's clock ran ahead of the computer's (ms, negative behind) when it last
    // told its time on this connection; false while it did not. Read from any thread.
    bool toldClockAhead(qint64* aheadMs) const;
    // Bytes came from the device.
    void onBytesReceived();
    // The device was asked its time and did not give it: nothing it told of its clock
    // holds until it tells it again.
    void forgetDeviceTime();
    // What a device told holds for that device and that link only: forgotten at each new
    // connection and at disconnection, so that nothing of it is taken for the next one's.
    void forget();

private:
    // The data channels the device streams, with the rates its working configuration tells
    // (0 for those it does not).
    QHash<QString, double> streamChannelRates() const;
    // The clock told the device's time now.
    void onTimeTold();

    VR7FrameManager* m_frameManager;
    VR7InternalState* m_internalState;
    VR7PeriodicCalibrationParameters* m_periodicCalibrationParameters;
    QSharedPointer<VR7InternalConfiguration> m_internalConfig;
    QSharedPointer<VR7InternalConfiguration> m_workingConfig;
    // One per connection, fed by what the device sends, forgotten with the device.
    VR7DeviceClock m_deviceClock;
    // Tells each step of that clock that a stream's records show.
    VR7ClockStepWatch m_clockStepWatch;
    // Tells once that clock runs apart from the computer's.
    VR7ClockDifferenceNotice m_clockDifferenceNotice;
    // Tells once a live stream that the link cannot carry it.
    VR7StreamLagWatch m_streamLagWatch;
    VR7StreamWatchdog* m_streamWatchdog;
    // What the device last told of its clock against the computer's, for other threads;
    // UnknownAhead while nothing did.
    static constexpr qint64 UnknownAhead = std::numeric_limits<qint64>::min();
    std::atomic<qint64> m_toldAheadMs{UnknownAhead};
};

#endif // VR7DEVICEKNOWLEDGE_H
