#include "Utils/VR7DeviceClock.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <cmath>

namespace {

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

void VR7DeviceClock::onDeviceTime(double deviceMs)
{
    if (!std::isfinite(deviceMs) || deviceMs <= 0.0)
        return;
    // Records of the device's memory tell an earlier time than the one it is at: only
    // the latest mark counts.
    const double offsetMs = deviceMs - static_cast<double>(steadyMs());
    if (!m_known || offsetMs > m_offsetMs)
        m_offsetMs = offsetMs;
    m_known = true;
}

void VR7DeviceClock::forget()
{
    m_known = false;
    m_offsetMs = 0.0;
}

bool VR7DeviceClock::isKnown() const
{
    return m_known;
}

qint64 VR7DeviceClock::nowMs() const
{
    if (!m_known)
        return computerNowMs();
    return static_cast<qint64>(std::floor(m_offsetMs + static_cast<double>(steadyMs())));
}

qint64 VR7DeviceClock::computerNowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}
