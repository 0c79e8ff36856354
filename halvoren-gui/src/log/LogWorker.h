#ifndef LOGWORKER_H
#define LOGWORKER_H

#include "utils/qt/RunnableObject.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QQueue>
#include <QSharedPointer>
#include <QWaitCondition>

#include <log4cplus/spi/loggingevent.h>

typedef QSharedPointer<log4cplus::spi::InternalLoggingEvent> SharedLoggingEvent;

// Carries log events from the threads that log to the GUI thread. Logging threads only
// enqueue under a short mutex (each group of events is bounded on its own, its oldest event
// going first, so that a flood of one kind never pushes another out); the pool thread wakes
// the GUI, whose slot takes the whole queue at once.
class LogWorker : public RunnableObject
{
    Q_OBJECT
public:
    // At most one batch per period reaches the GUI thread: under a flood of messages the
    // table is redrawn at a steady pace instead of once per message.
    static const int BatchPeriodMs = 40;

    explicit LogWorker(QObject* parent = nullptr);
    ~LogWorker() override;

    // Takes ownership of the event; any thread. When the queue then holds more than maxSize
    // events of the event's group, the oldest of them goes.
    void push(log4cplus::spi::InternalLoggingEvent* event, int group, int maxSize);
    // Every queued event, oldest first; the queue is left empty.
    QList<SharedLoggingEvent> takeEvents();
    void clean();

public Q_SLOTS:
    void stopWork() override;

Q_SIGNALS:
    // From the pool thread, while events wait; connected with a blocking queued
    // connection, so it returns once the GUI thread has taken them.
    void eventsAvailable();

protected:
    void doWork() override;

private:
    bool hasPendingWork();

    struct QueuedEvent
    {
        int group;
        SharedLoggingEvent event;
    };

    QQueue<QueuedEvent> m_queue;
    QHash<int, int> m_groupCounts;
    QMutex m_queueLocker;
    QWaitCondition processQueue;
    // Woken by a stop only: paces the batches handed to the GUI thread.
    QWaitCondition m_pacing;
};

#endif // LOGWORKER_H
