/*
 * Blocks the caller until the connected signal arrives, the time runs out or the wait is
 * cancelled, while a loop keeps handling events. signalCaught() and cancelWait() set the flags
 * that end the loop. Outside a wait both do nothing, so a signal emitted before wait() does not
 * count.
 */
#include "utils/qt/SignalWaiter.h"

#include <QCoreApplication>

class SignalWaiterPrivate
{
public:
    explicit SignalWaiterPrivate(SignalWaiter* waiter) : q(waiter) {}

    // After the first of signal and time-out, nothing else changes the outcome.
    void stopTimer()
    {
        // Zero means no timer runs, as in a wait with msec -1.
        if (timerID != 0)
            q->killTimer(timerID);
        timerID = 0;
        waiting = false;
    }

    SignalWaiter* q;
    bool ready = false;
    bool timeout = false;
    bool emitted = false;
    bool waiting = false;
    int timerID = 0;
};

SignalWaiter::SignalWaiter(const QObject* sender, const char* signal)
    : d(new SignalWaiterPrivate(this))
{
    Q_ASSERT(sender && signal);
    connect(sender, signal, this, SLOT(signalCaught()));
}

SignalWaiter::~SignalWaiter() = default;

bool SignalWaiter::wait(const QObject* sender, const char* signal, int msec, QEventLoop::ProcessEventsFlags flags)
{
    SignalWaiter waiter(sender, signal);
    return waiter.wait(msec, flags);
}

bool SignalWaiter::wait(int msec, QEventLoop::ProcessEventsFlags flags)
{
    d->ready = false;
    d->emitted = false;
    // Only -1 waits without limit: 0 or -5 fails at once, with no events handled.
    if (msec == 0 || msec < -1)
        return false;

    d->timeout = false;
    d->timerID = msec == -1 ? 0 : startTimer(msec, Qt::CoarseTimer);
    // Lets processEvents() sleep when nothing is pending; without it the loop would spin.
    flags |= QEventLoop::WaitForMoreEvents;
    d->waiting = true;
    while (!d->ready && !d->timeout)
        QCoreApplication::processEvents(flags);

    d->stopTimer();
    // Set only here, so hasCapturedSignal() stays false during the wait.
    d->emitted = d->ready;
    d->waiting = false;
    return d->ready;
}

bool SignalWaiter::hasCapturedSignal() const
{
    return d->emitted;
}

void SignalWaiter::signalCaught()
{
    if (!d->waiting)
        return;
    d->ready = true;
    d->stopTimer();
}

void SignalWaiter::cancelWait()
{
    if (!d->waiting)
        return;
    d->timeout = true;
    d->stopTimer();
}

void SignalWaiter::timerEvent(QTimerEvent* event)
{
    Q_UNUSED(event)
    cancelWait();
}
