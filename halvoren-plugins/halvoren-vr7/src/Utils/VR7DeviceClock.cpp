#include "Utils/VR7DeviceClock.h"

#include "utils/timeConversion/UtcText.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <cmath>

namespace {

// Record times have a resolution of 100 µs: a record that starts this little before its
// predecessor's end follows it.
constexpr double RecordTimeJitterMs = 1.0;
// The device answers with its time to the second, and the answer takes its way.
constexpr double AnswerPrecisionMs = 2000.0;

qint64 steadyMs()
{
    static QElapsedTimer origin = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return origin.elapsed();
}

} // namespace

void VR7DeviceClock::startStream(Stream stream)
{
    m_stream = stream;
    m_streamTold = false;
    m_channelEnds.clear();
    m_windowKnown = false;
}

void VR7DeviceClock::endStream()
{
    startStream(Stream::None);
}

bool VR7DeviceClock::onRecord(const QString& channel, double startMs, double endMs)
{
    if (!std::isfinite(endMs) || endMs <= 0.0)
        return false;
    if (m_stream == Stream::Window) {
        const double offsetMs = endMs - static_cast<double>(steadyMs());
        if (!m_windowKnown || offsetMs > m_windowOffsetMs)
            m_windowOffsetMs = offsetMs;
        m_windowKnown = true;
        return false;
    }
    if (m_stream != Stream::Live)
        return false;
    // A channel's records follow one another: one that starts before its predecessor ended
    // was dated by a clock set back.
    const auto previous = m_channelEnds.constFind(channel);
    const bool setBack = !channel.isEmpty() && previous != m_channelEnds.cend() && std::isfinite(startMs)
                         && startMs < *previous - RecordTimeJitterMs;
    if (!channel.isEmpty())
        m_channelEnds.insert(channel, endMs);
    if (!m_streamTold || setBack) {
        m_streamTold = true;
        set(endMs);
        return true;
    }
    raise(endMs);
    return false;
}

void VR7DeviceClock::onDeviceTimeReported(double deviceMs)
{
    if (!std::isfinite(deviceMs) || deviceMs <= 0.0)
        return;
    // A live stream told the time more finely than the answer's whole second.
    const double knownMs = static_cast<double>(nowMs());
    if (m_known && knownMs >= deviceMs && knownMs < deviceMs + AnswerPrecisionMs)
        return;
    // A clock set back since leaves the window's records ahead of it: they no longer tell
    // a time it has reached.
    m_windowKnown = false;
    // Somewhere in the second it names.
    set(deviceMs + 500.0);
}

void VR7DeviceClock::forget()
{
    m_known = false;
    m_offsetMs = 0.0;
    startStream(Stream::None);
}

bool VR7DeviceClock::isKnown() const
{
    return m_known;
}

bool VR7DeviceClock::hasToldTime() const
{
    return m_known || m_windowKnown;
}

bool VR7DeviceClock::needsAsking() const
{
    return m_stream != Stream::Live || !m_streamTold;
}

qint64 VR7DeviceClock::nowMs() const
{
    if (!m_known && !m_windowKnown)
        return computerNowMs();
    double offsetMs = m_known ? m_offsetMs : m_windowOffsetMs;
    if (m_known && m_windowKnown)
        offsetMs = qMax(m_offsetMs, m_windowOffsetMs);
    return static_cast<qint64>(std::floor(offsetMs + static_cast<double>(steadyMs())));
}

qint64 VR7DeviceClock::computerNowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 VR7DeviceClock::aheadOfComputerMs() const
{
    return m_known ? nowMs() - computerNowMs() : 0;
}

qint64 VR7DeviceClock::aheadOfComputerInSecondsMs() const
{
    return qRound64(static_cast<double>(aheadOfComputerMs()) / 1000.0) * 1000;
}

bool VR7DeviceClock::differsFromComputer() const
{
    return qAbs(aheadOfComputerMs()) > DifferenceToleranceMs;
}

VR7DeviceClock::Reached VR7DeviceClock::hasReached(qint64 timeMs) const
{
    if (m_known || m_windowKnown)
        return nowMs() >= timeMs ? Reached::Yes : Reached::No;
    return Reached::Unknown;
}

QString VR7DeviceClock::describe(qint64 deviceMs) const
{
    // A window's records alone tell a time the device has passed, not how far its clock
    // runs from the computer's: the time is the device's all the same.
    if (!m_known && m_windowKnown)
        return tr("le %1 UTC à l'heure du VR7").arg(UtcText::toSecond(deviceMs));
    const qint64 aheadMs = aheadOfComputerInSecondsMs();
    // A second apart is the same time for the operator; an untold clock is the computer's.
    if (qAbs(aheadOfComputerMs()) < 1000)
        return tr("le %1 UTC").arg(UtcText::toSecond(deviceMs));
    return tr("le %1 UTC à l'heure du VR7 (le %2 UTC à l'heure de l'ordinateur)")
        .arg(UtcText::toSecond(deviceMs), UtcText::toSecond(deviceMs - aheadMs));
}

void VR7DeviceClock::set(double deviceMs)
{
    m_offsetMs = deviceMs - static_cast<double>(steadyMs());
    m_known = true;
}

void VR7DeviceClock::raise(double deviceMs)
{
    const double offsetMs = deviceMs - static_cast<double>(steadyMs());
    if (!m_known || offsetMs > m_offsetMs)
        m_offsetMs = offsetMs;
    m_known = true;
}
