#ifndef HALVOREN_EVENTLOOPSTALLMETER_H
#define HALVOREN_EVENTLOOPSTALLMETER_H

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

// How long the window's event loop stood still at most: from its start, the longest time
// that went without running a 10 ms timer, the gap running now included. The time the
// thread waited for a processor of a loaded machine is left out: that is the machine's
// hold, not the program's, which shows as time the thread ran or slept.
class EventLoopStallMeter
{
public:
    // The window answers within 100 ms; a loaded machine may hold a thread that long besides.
    static constexpr qint64 boundMSecs = 250;

    EventLoopStallMeter();

    qint64 longestMSecs() const;
    // Lets the event loop run `msecs` and gives the longest stall so far.
    qint64 watch(qint64 msecs);

private:
    // The time the event loop's thread has waited to be run, in ms; 0 where the system
    // does not tell.
    qint64 waitedForAProcessorMSecs() const;

    QString m_schedulerStatistics;
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_waitedAtLast = 0;
    qint64 m_longest = 0;
};

#endif // HALVOREN_EVENTLOOPSTALLMETER_H
