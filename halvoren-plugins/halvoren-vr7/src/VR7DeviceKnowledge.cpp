/*
 * Routes what the device sends to the objects that judge it. onDeviceFrame sets m_deviceClock from
 * time answers and stream records, then passes data records to the watchdog and the lag watch.
 * Whenever the clock learns the device's present time, onTimeTold publishes the offset through
 * m_toldAheadMs. followAcquisitionState opens and closes the stream for these objects, and
 * watchWindow turns a started stream into a window. forget clears everything between devices.
 */
#include "VR7DeviceKnowledge.h"

#include "frames/VR7AnswerParsers.h"
#include "frames/VR7FrameManager.h"
#include "frames/VR7HealthStatePacketBuilder.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Utils/VR7StreamWatchdog.h"

using namespace Halvoren::Core::Log;

// The watchdog gets the address of m_deviceClock, so it judges the stream by the same clock that
// the frames set. The two configurations are separate objects: writing one leaves the other
// unchanged.
VR7DeviceKnowledge::VR7DeviceKnowledge(VR7FrameManager* frameManager, QObject* source)
    : m_frameManager(frameManager),
      m_internalState(new VR7InternalState(source)),
      m_periodicCalibrationParameters(new VR7PeriodicCalibrationParameters(source)),
      m_internalConfig(new VR7InternalConfiguration),
      m_workingConfig(new VR7InternalConfiguration),
      m_streamWatchdog(new VR7StreamWatchdog(&m_deviceClock, source))
{
}

VR7DeviceKnowledge::~VR7DeviceKnowledge() = default;

void VR7DeviceKnowledge::setLogger(HalvorenLogger logger)
{
    m_streamWatchdog->setLogger(logger);
    m_clockStepWatch.setLogger(logger);
    m_clockDifferenceNotice.setLogger(logger);
    m_streamLagWatch.setLogger(logger);
    m_internalState->setLogger(logger);
}

QSharedPointer<VR7InternalConfiguration> VR7DeviceKnowledge::internalConfiguration() const
{
    return m_internalConfig;
}

QSharedPointer<VR7InternalConfiguration> VR7DeviceKnowledge::workingConfiguration() const
{
    return m_workingConfig;
}

VR7InternalState* VR7DeviceKnowledge::internalState() const
{
    return m_internalState;
}

VR7PeriodicCalibrationParameters* VR7DeviceKnowledge::periodicCalibrationParameters() const
{
    return m_periodicCalibrationParameters;
}

const VR7DeviceClock& VR7DeviceKnowledge::deviceClock() const
{
    return m_deviceClock;
}

const VR7StreamWatchdog* VR7DeviceKnowledge::streamWatchdog() const
{
    return m_streamWatchdog;
}

void VR7DeviceKnowledge::expectStream()
{
    // The rates are read at this moment, so the working configuration must already be filled; a
    // later change reaches the watchdog only through another call.
    m_streamWatchdog->setStreamChannels(streamChannelRates());
}

void VR7DeviceKnowledge::watchWindow(qint64 windowStartMs, qint64 windowEndMs, VR7StreamWatchdog::WindowUse use)
{
    // Replaces the Live kind given by followAcquisitionState, so this belongs after the
    // acquisition turned on: a Live start coming later would undo it.
    m_deviceClock.startStream(VR7DeviceClock::Stream::Window);
    m_clockStepWatch.restart();
    // A window's records may come from the memory, as fast as the link carries them.
    m_streamLagWatch.stop();
    m_streamWatchdog->setWindow(windowStartMs, windowEndMs, use);
}

void VR7DeviceKnowledge::followAcquisitionState(AcquisitionState state)
{
    // A repeated ON while the watchdog is watching changes nothing, which keeps a window from
    // being turned back into a live stream.
    if (state == ACQUISITION_ON && !m_streamWatchdog->isWatching()) {
        // A window tells it is one once started.
        m_deviceClock.startStream(VR7DeviceClock::Stream::Live);
        m_clockStepWatch.restart();
        m_streamLagWatch.start(m_workingConfig->getSampleRate().toDouble());
        m_streamWatchdog->start();
    } else if (state == ACQUISITION_OFF) {
        // Done even if the watchdog was not watching. States other than ON and OFF leave the
        // stream as it is.
        m_deviceClock.endStream();
        m_streamLagWatch.stop();
        m_streamWatchdog->stop();
    }
}

bool VR7DeviceKnowledge::onDeviceFrame(const VR7Frame& frame)
{
    if (frame.type == PPS_FRAME) {
        // A line of a log record is the status of the hour the record was written, which a
        // record of the memory may hold for days: only an answer tells the time now.
        if (frame.periodicLog)
            return false;
        // Decoded as it arrives: the device's time is the one it reported.
        VR7PPSStr timeReference;
        processPPSPacket(frame.fields, &timeReference);
        const QDateTime reported = VR7HealthStatePacketBuilder::lastStatusDateTime(timeReference);
        // An answer without a valid date leaves the clock and the published offset as they were.
        if (!reported.isValid())
            return false;
        // Milliseconds since 1970 UTC: one day after the epoch gives 86400000, which a double
        // holds exactly.
        m_deviceClock.onDeviceTimeReported(static_cast<double>(reported.toMSecsSinceEpoch()));
        onTimeTold();
        return true;
    }
    if (frame.type != SEEDLINK_FRAME)
        return false;
    m_clockStepWatch.onFrame(frame);
    // A record of the log tells the time it was written.
    const double endMs = frame.channel.isEmpty() ? static_cast<double>(frame.timestamp) : frame.endMs;
    // The clock takes the record before the watchdog does, so the watchdog, which shares that
    // clock, judges the record with it already up to date.
    const bool told = m_deviceClock.onRecord(frame.channel, static_cast<double>(frame.timestamp), endMs);
    // Log records have no channel and stop here: they count neither as stream data nor as lag.
    if (!frame.channel.isEmpty()) {
        m_streamWatchdog->onRecordReceived(frame.channel, static_cast<double>(frame.timestamp), frame.endMs);
        m_streamLagWatch.onRecord(frame.channel, static_cast<double>(frame.timestamp), frame.endMs);
    }
    if (told)
        onTimeTold();
    return told;
}

void VR7DeviceKnowledge::onTimeTold()
{
    // The offset is a snapshot taken when the time is told; it does not move again until the next
    // telling or a forget.
    m_toldAheadMs = m_deviceClock.aheadOfComputerMs();
    m_clockDifferenceNotice.onTimeTold(m_deviceClock);
}

bool VR7DeviceKnowledge::toldClockAhead(qint64* aheadMs) const
{
    // Loaded once, so that the value tested is the value returned even if the other thread resets
    // it in between. On false, *aheadMs is left untouched.
    const qint64 told = m_toldAheadMs;
    if (told == UnknownAhead)
        return false;
    *aheadMs = told;
    return true;
}

void VR7DeviceKnowledge::onBytesReceived()
{
    m_streamWatchdog->onBytesReceived();
}

void VR7DeviceKnowledge::forgetDeviceTime()
{
    // Only the clock and its published offset go; the records, the watchdog and the stream watches
    // carry on, unlike in forget().
    m_deviceClock.forget();
    m_toldAheadMs = UnknownAhead;
}

void VR7DeviceKnowledge::forget()
{
    m_deviceClock.forget();
    m_toldAheadMs = UnknownAhead;
    m_clockStepWatch.restart();
    m_clockDifferenceNotice.restart();
    m_streamLagWatch.stop();
    m_streamWatchdog->forgetDevice();
    // Emptied in place rather than replaced, because callers hold shared pointers to these same
    // objects.
    m_internalConfig->setConfiguration(Configuration());
    m_workingConfig->setConfiguration(Configuration());
    m_frameManager->forgetAskedQuestions();
    m_internalState->reset();
    m_periodicCalibrationParameters->clear();
}

QHash<QString, double> VR7DeviceKnowledge::streamChannelRates() const
{
    const VR7ADCEnvStr environment = m_frameManager->getLogChannelInfo().adcEnvStr;
    QHash<QString, double> rates;
    for (const QString& channel : {environment.LDOName, environment.LKOName}) {
        if (!channel.isEmpty())
            rates.insert(channel, 0.0);
    }
    // Inserted last because insert replaces an existing key: if this channel bears one of the
    // names above, its real rate wins over 0. With a rate of 50, the others stay at 0 and this one
    // gets 50.
    rates.insert(m_workingConfig->getBDFChannel(), m_workingConfig->getSampleRate().toDouble());
    return rates;
}
