/*
 * Parks tasks on one semaphore and counts them out on another; zeroing the count lets the
 * destructor release again after an explicit release.
 */
#include "BusyPool.h"

#include <QThreadPool>

BusyPool::BusyPool(int queued)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    m_count = pool->maxThreadCount() + queued;
    for (int i = 0; i < m_count; ++i)
        pool->start([this] {
            m_gate.acquire();
            m_done.release();
        });
}

BusyPool::~BusyPool()
{
    release();
}

void BusyPool::release()
{
    m_gate.release(m_count);
    m_done.acquire(m_count);
    m_count = 0;
}
