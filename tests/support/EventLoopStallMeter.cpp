#include "EventLoopStallMeter.h"

#include <QCoreApplication>

EventLoopStallMeter::EventLoopStallMeter()
{
    m_clock.start();
    m_tick.setInterval(10);
    QObject::connect(&m_tick, &QTimer::timeout, [this] {
        m_longest = qMax(m_longest, m_clock.elapsed() - m_last);
        m_last = m_clock.elapsed();
    });
    m_tick.start();
}

qint64 EventLoopStallMeter::longestMSecs() const
{
    return qMax(m_longest, m_clock.elapsed() - m_last);
}

qint64 EventLoopStallMeter::watch(qint64 msecs)
{
    QElapsedTimer watched;
    watched.start();
    while (!watched.hasExpired(msecs))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return longestMSecs();
}
