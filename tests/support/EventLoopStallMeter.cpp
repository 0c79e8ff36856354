/*
 * Times the gaps between runs of a 10 ms timer, less the time spent waiting for a processor. A
 * tick first folds its gap into m_longest and only then moves both marks, as longestMSecs()
 * measures from them.
 */
#include "EventLoopStallMeter.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/syscall.h>
#include <unistd.h>

// Takes the id of the thread that runs it, so the meter must be made in the thread it measures.
EventLoopStallMeter::EventLoopStallMeter()
    : m_schedulerStatistics(QStringLiteral("/proc/self/task/%1/schedstat").arg(::syscall(SYS_gettid)))
{
    m_waitedAtLast = waitedForAProcessorMSecs();
    m_clock.start();
    m_tick.setInterval(10);
    QObject::connect(&m_tick, &QTimer::timeout, [this] {
        m_longest = longestMSecs();
        m_last = m_clock.elapsed();
        m_waitedAtLast = waitedForAProcessorMSecs();
    });
    m_tick.start();
}

qint64 EventLoopStallMeter::longestMSecs() const
{
    // With the last tick at 100 ms, the clock at 400 and 50 ms more of waiting, the gap is 250.
    const qint64 gap = m_clock.elapsed() - m_last - (waitedForAProcessorMSecs() - m_waitedAtLast);
    return qMax(m_longest, gap);
}

qint64 EventLoopStallMeter::watch(qint64 msecs)
{
    QElapsedTimer watched;
    watched.start();
    while (!watched.hasExpired(msecs))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return longestMSecs();
}

qint64 EventLoopStallMeter::waitedForAProcessorMSecs() const
{
    // "<time on a processor> <time waiting in a run queue> <slices>", in ns.
    QFile statistics(m_schedulerStatistics);
    if (!statistics.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statistics.readAll().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() / 1000000 : 0;
}
