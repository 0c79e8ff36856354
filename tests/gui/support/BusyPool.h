#ifndef HALVOREN_TEST_BUSYPOOL_H
#define HALVOREN_TEST_BUSYPOOL_H

#include <QSemaphore>

// Holds every thread of the global pool and queues more tasks behind them until released:
// the workers started meanwhile (a curve's display, a spectrum) wait for a thread, as on a
// loaded machine.
class BusyPool
{
public:
    // `queued` tasks wait behind those that hold the threads: each worker started raises the
    // pool's limit by one, which the first of them takes.
    explicit BusyPool(int queued);
    ~BusyPool();
    // Returns once every task has ended: none touches the semaphores afterwards.
    void release();

private:
    QSemaphore m_gate;
    QSemaphore m_done;
    int m_count = 0;
};

#endif // HALVOREN_TEST_BUSYPOOL_H
