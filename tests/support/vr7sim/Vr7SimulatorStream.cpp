#include "Vr7SimulatorStream.h"

#include "Vr7SimulatorDevice.h"
#include "Vr7SimulatorLink.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// "2014,3,7,9,5,0" as UTC; invalid when malformed.
QDateTime parseWindowTime(const QByteArray& text)
{
    const QList<QByteArray> parts = text.split(',');
    if (parts.size() != 6)
        return QDateTime();
    int values[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return QDateTime();
    }
    return QDateTime(QDate(values[0], values[1], values[2]), QTime(values[3], values[4], values[5]), Qt::UTC);
}

} // namespace

Vr7SimulatorStream::Vr7SimulatorStream(Vr7SimulatorDevice& device, Vr7SimulatorLink& link, QObject* parent)
    : QObject(parent), m_device(device), m_link(link), m_recordMaker(device), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &Vr7SimulatorStream::onTick);
}

Vr7SimulatorStream::~Vr7SimulatorStream() = default;

void Vr7SimulatorStream::startRealTime()
{
    stop();
    m_clockMs = m_device.nowMs();
    m_channels = channels(m_clockMs);
    const qint64 recordLength = std::max(1, m_device.state().samplesPerRecord);
    if (m_device.state().recordsAtFixedPlaces) {
        // The record that holds the last sample taken before DATA.
        for (Channel& channel : m_channels)
            channel.nextIndex = (channel.nextIndex - 1) / recordLength * recordLength;
    }
    start(Mode::RealTime);
}

bool Vr7SimulatorStream::startWindow(const QList<QByteArray>& arguments)
{
    if (arguments.size() != 2)
        return false;
    const QDateTime begin = parseWindowTime(arguments.at(0));
    const QDateTime end = parseWindowTime(arguments.at(1));
    if (!begin.isValid() || !end.isValid() || end <= begin)
        return false;
    stop();
    // The window is asked in the device's dates, which from its leap second on lag its
    // samples by a second.
    const qint64 leapMs = m_device.state().leapSecondBeforeMs;
    const auto sampledMs = [leapMs](const QDateTime& dated) {
        const qint64 ms = dated.toMSecsSinceEpoch();
        return static_cast<double>(leapMs > 0 && ms >= leapMs ? ms + 1000 : ms);
    };
    m_clockMs = sampledMs(begin);
    m_windowBeginMs = m_clockMs;
    m_windowEndMs = sampledMs(end);
    m_channels = channels(m_clockMs);
    const Vr7SimulatorState& state = m_device.state();
    if (state.memoryEndMs > state.memoryBeginMs)
        placeWindowInMemory();
    start(Mode::Window);
    return true;
}

void Vr7SimulatorStream::start(Mode mode)
{
    m_nextLogMs = m_clockMs + m_device.state().logPeriodMs;
    m_recordCount = 0;
    m_mode = mode;
    m_timer->start(m_device.state().streamTickMs);
}

// Only what the memory holds is sent: the window is cut to the memory's span, and each
// channel starts at the stored record that holds the window's first instant.
void Vr7SimulatorStream::placeWindowInMemory()
{
    const Vr7SimulatorState& state = m_device.state();
    const double memoryBegin = static_cast<double>(state.memoryBeginMs);
    m_clockMs = std::max(m_clockMs, memoryBegin);
    m_windowEndMs = std::min(m_windowEndMs, static_cast<double>(state.memoryEndMs));
    const qint64 recordLength = std::max(1, state.samplesPerRecord);
    for (Channel& channel : m_channels) {
        const qint64 memoryFirst = Vr7KnownSignal::firstIndexAt(memoryBegin, channel.rate);
        const qint64 offset = std::max<qint64>(0, Vr7KnownSignal::firstIndexAt(m_clockMs, channel.rate) - memoryFirst);
        channel.nextIndex = memoryFirst + offset / recordLength * recordLength;
    }
}

void Vr7SimulatorStream::stop()
{
    m_mode = Mode::Idle;
    m_timer->stop();
}

bool Vr7SimulatorStream::isStreaming() const
{
    return m_mode != Mode::Idle;
}

double Vr7SimulatorStream::timeMs() const
{
    return m_mode == Mode::Idle ? m_device.nowMs() : m_clockMs;
}

void Vr7SimulatorStream::followClockStep(double stepMs)
{
    if (m_mode == Mode::Idle)
        return;
    // The device goes on sampling: every sample it has not sent yet is dated by its new
    // clock, the record being filled included. A window's records already full are in its
    // memory as they were dated.
    // Those full but not sent yet (a window's stream lags behind the recording) keep their
    // dates: the step shows from the first record still being filled.
    const double beforeStepMs = m_mode == Mode::RealTime ? m_clockMs : m_device.nowMs() - stepMs;
    const int samples = std::max(1, m_device.state().samplesPerRecord);
    for (Channel& channel : m_channels) {
        qint64 firstIndexFilled = channel.nextIndex;
        while (m_mode == Mode::Window
               && Vr7KnownSignal::sampleTimeMs(firstIndexFilled + samples, channel.rate) <= beforeStepMs)
            firstIndexFilled += samples;
        channel.stepFromIndex = firstIndexFilled;
        channel.pendingStepSamples += std::llround(stepMs * channel.rate / 1000.0);
        applyDueStep(channel);
    }
    if (m_mode == Mode::RealTime || m_nextLogMs > beforeStepMs)
        m_nextLogMs += stepMs;
    if (m_mode == Mode::RealTime)
        m_clockMs += stepMs;
}

void Vr7SimulatorStream::sendItemsInFlight()
{
    if (m_mode != Mode::RealTime)
        return;
    // They were sent before BYE came: whatever their time, the next items of the stream.
    for (int sent = 0; sent < m_device.state().itemsInFlightAtLeave; ++sent)
        sendNextItem(true, std::numeric_limits<double>::infinity());
}

void Vr7SimulatorStream::sendPeriodicLog()
{
    send(m_recordMaker.periodicLogRecord(timeMs()));
}

void Vr7SimulatorStream::sendLogText(const QByteArray& text)
{
    // An answer is written as it is given: during a window, at the device's time now, not at
    // the window's place.
    send(m_recordMaker.logRecord(m_mode == Mode::Window ? m_device.nowMs() : timeMs(), text));
}

QList<Vr7SimulatorRecord> Vr7SimulatorStream::sentRecords() const
{
    return m_records;
}

void Vr7SimulatorStream::clearHistory()
{
    m_records.clear();
}

QList<Vr7SimulatorStream::Channel> Vr7SimulatorStream::channels(double fromMs) const
{
    QList<Channel> channels;
    const Vr7StreamSettings settings = m_device.streamSettings();
    const double pressureRate = settings.sampleRate.toDouble();
    if (pressureRate > 0) {
        channels.append({settings.pressureChannel, Vr7KnownSignal::Pressure, pressureRate,
                         Vr7KnownSignal::firstIndexAt(fromMs, pressureRate)});
    }
    const Vr7SimulatorState& state = m_device.state();
    const double environmentRate = state.environmentSampleRate;
    if (environmentRate > 0) {
        channels.append({state.temperatureChannel, Vr7KnownSignal::Temperature, environmentRate,
                         Vr7KnownSignal::firstIndexAt(fromMs, environmentRate)});
        channels.append({state.atmosphericChannel, Vr7KnownSignal::AtmosphericPressure, environmentRate,
                         Vr7KnownSignal::firstIndexAt(fromMs, environmentRate)});
    }
    return channels;
}

void Vr7SimulatorStream::onTick()
{
    const Vr7SimulatorState& state = m_device.state();
    if (state.frozen)
        return;
    if (m_mode == Mode::RealTime) {
        m_clockMs += state.streamTickMs * state.speed;
        while (m_mode == Mode::RealTime && !state.frozen && sendNextItem(true, m_clockMs)) {
        }
        return;
    }
    if (m_mode != Mode::Window)
        return;
    for (int sent = 0; sent < state.windowRecordsPerTick && m_mode == Mode::Window && !state.frozen; ++sent) {
        if (sendNextItem(false, m_windowEndMs))
            continue;
        // A window that ends in the future is closed once every record holding a part of
        // it is full: the slow channels' last ones come late.
        if (windowOwesItems())
            return;
        stop();
        m_link.write("END");
        Q_EMIT windowFinished();
        return;
    }
}

bool Vr7SimulatorStream::windowOwesItems() const
{
    for (const Channel& channel : m_channels) {
        if (Vr7KnownSignal::sampleTimeMs(channel.nextIndex, channel.rate) < m_windowEndMs)
            return true;
    }
    return m_device.state().logPeriodMs > 0 && m_nextLogMs < m_windowEndMs;
}

// Sends the earliest item that is due: a record whose samples have all been taken (real
// time) or that starts inside the window and is full by now, or the next periodic log
// record.
bool Vr7SimulatorStream::sendNextItem(bool realTime, double limitMs)
{
    const Vr7SimulatorState& state = m_device.state();
    const int samples = state.samplesPerRecord;
    const double now = m_device.nowMs();
    Channel* earliest = nullptr;
    double earliestStart = 0.0;
    for (Channel& channel : m_channels) {
        // A clock set back before the window's beginning records nothing of the window: the
        // device sends nothing until its clock reaches the window again. What it records inside
        // the window, before the memory's former beginning included, is the window's.
        while (!realTime && samples > 0
               && Vr7KnownSignal::sampleTimeMs(channel.nextIndex + samples, channel.rate) <= m_windowBeginMs
               && Vr7KnownSignal::sampleTimeMs(channel.nextIndex + samples, channel.rate) <= now) {
            channel.nextIndex += samples;
            applyDueStep(channel);
        }
        const double start = Vr7KnownSignal::sampleTimeMs(channel.nextIndex, channel.rate);
        const double full = Vr7KnownSignal::sampleTimeMs(channel.nextIndex + samples, channel.rate);
        // A record full before the clock stepped back is in the memory, though its end now lies
        // after the device's time.
        const bool recordedBeforeStep = channel.pendingStepSamples != 0 && channel.nextIndex < channel.stepFromIndex;
        const bool ready = realTime ? full <= limitMs : start < limitMs && (full <= now || recordedBeforeStep);
        if (ready && (!earliest || start < earliestStart)) {
            earliest = &channel;
            earliestStart = start;
        }
    }
    const bool logDue = state.logPeriodMs > 0
                        && (realTime ? m_nextLogMs <= limitMs : m_nextLogMs < limitMs && m_nextLogMs <= now);
    if (logDue && (!earliest || m_nextLogMs <= earliestStart)) {
        const double logTime = m_nextLogMs;
        m_nextLogMs += state.logPeriodMs;
        send(m_recordMaker.periodicLogRecord(logTime));
        return true;
    }
    if (!earliest)
        return false;
    sendDataRecord(*earliest);
    return true;
}

void Vr7SimulatorStream::sendDataRecord(Channel& channel)
{
    Vr7SimulatorState& state = m_device.state();
    ++m_recordCount;
    const bool damaged = state.damagedRecords.contains(m_recordCount);
    Vr7MadeRecord made = m_recordMaker.dataRecord(channel.name, channel.role, channel.rate, channel.nextIndex, damaged);
    channel.nextIndex += made.entry.samples.size();
    applyDueStep(channel);
    send(made);
    if (state.closeAfterRecords > 0 && m_recordCount == state.closeAfterRecords) {
        stop();
        Q_EMIT hangUpDue();
    }
    if (state.freezeAfterRecords > 0 && m_recordCount == state.freezeAfterRecords)
        state.frozen = true;
}

void Vr7SimulatorStream::applyDueStep(Channel& channel)
{
    if (channel.pendingStepSamples == 0 || channel.nextIndex < channel.stepFromIndex)
        return;
    channel.nextIndex += channel.pendingStepSamples;
    channel.pendingStepSamples = 0;
    // Records at fixed places stay there on the new clock: the record goes to the place that
    // holds its first sample's new time.
    const qint64 recordLength = std::max(1, m_device.state().samplesPerRecord);
    if (m_device.state().recordsAtFixedPlaces)
        channel.nextIndex = channel.nextIndex / recordLength * recordLength;
}

void Vr7SimulatorStream::send(Vr7MadeRecord made)
{
    if (made.record.size() != MiniSeedRecordPacker::RecordLength)
        return;
    made.entry.packet = m_link.seedLinkPacket(made.record);
    if (made.entry.damaged && m_device.state().recordDamage == Vr7SimulatorState::RecordDamage::PacketMark)
        made.entry.packet[0] = 'X';
    m_records.append(made.entry);
    m_link.write(made.entry.packet);
}
