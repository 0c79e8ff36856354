#include "log/LogWorker.h"

#include <QMutexLocker>

#include <algorithm>

LogWorker::LogWorker(QObject* parent)
    : RunnableObject(parent)
{
}

LogWorker::~LogWorker()
{
    // The loop reads the queue and its mutex: it must have ended before they go.
    stopAndWait();
}

void LogWorker::push(log4cplus::spi::InternalLoggingEvent* event, int group, int maxSize)
{
    SharedLoggingEvent shared(event);
    QMutexLocker locker(&m_queueLocker);
    m_queue.enqueue({group, shared});
    int& count = m_groupCounts[group];
    if (++count > maxSize) {
        const auto oldest = std::find_if(m_queue.begin(), m_queue.end(),
                                         [group](const QueuedEvent& queued) { return queued.group == group; });
        m_queue.erase(oldest);
        --count;
    }
    processQueue.wakeAll();
}

QList<SharedLoggingEvent> LogWorker::takeEvents()
{
    QMutexLocker locker(&m_queueLocker);
    QList<SharedLoggingEvent> events;
    events.reserve(m_queue.size());
    for (const QueuedEvent& queued : qAsConst(m_queue))
        events.append(queued.event);
    m_queue.clear();
    m_groupCounts.clear();
    return events;
}

void LogWorker::clean()
{
    QMutexLocker locker(&m_queueLocker);
    m_queue.clear();
    m_groupCounts.clear();
}

void LogWorker::stopWork()
{
    disconnect(this, &LogWorker::eventsAvailable, nullptr, nullptr);
    RunnableObject::stopWork();
    QMutexLocker locker(&m_queueLocker);
    processQueue.wakeAll();
    m_pacing.wakeAll();
}

bool LogWorker::hasPendingWork()
{
    QMutexLocker locker(&m_queueLocker);
    return !m_queue.isEmpty() && !isStopRequired();
}

void LogWorker::doWork()
{
    // Nothing here logs: every record would come back through push() and wake the loop.
    while (!isStopRequired()) {
        {
            // The test and the wait share the mutex, so a push or a stop between them is not missed.
            QMutexLocker locker(&m_queueLocker);
            while (m_queue.isEmpty() && !isStopRequired())
                processQueue.wait(&m_queueLocker);
        }
        while (hasPendingWork()) {
            emit eventsAvailable();
            QMutexLocker locker(&m_queueLocker);
            if (!isStopRequired())
                m_pacing.wait(&m_queueLocker, BatchPeriodMs);
        }
    }
}
