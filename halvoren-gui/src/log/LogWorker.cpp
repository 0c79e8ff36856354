#include "log/LogWorker.h"

#include <QMutexLocker>

LogWorker::LogWorker(QObject* parent)
    : RunnableObject(parent)
{
}

LogWorker::~LogWorker()
{
    // The loop reads the queue and its mutex: it must have ended before they go.
    stopAndWait();
}

void LogWorker::setQueueMaxSize(int maxSize)
{
    QMutexLocker locker(&m_queueLocker);
    m_queueMaxSize = maxSize;
    while (m_queue.size() > m_queueMaxSize)
        m_queue.dequeue();
}

int LogWorker::getQueueMaxSize() const
{
    return m_queueMaxSize;
}

void LogWorker::push(log4cplus::spi::InternalLoggingEvent* event)
{
    SharedLoggingEvent shared(event);
    QMutexLocker locker(&m_queueLocker);
    m_queue.enqueue(shared);
    if (m_queue.size() > m_queueMaxSize)
        m_queue.dequeue();
    processQueue.wakeAll();
}

QList<SharedLoggingEvent> LogWorker::takeEvents()
{
    QMutexLocker locker(&m_queueLocker);
    QList<SharedLoggingEvent> events = m_queue;
    m_queue.clear();
    return events;
}

void LogWorker::clean()
{
    QMutexLocker locker(&m_queueLocker);
    m_queue.clear();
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
