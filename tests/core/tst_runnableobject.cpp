#include "FunctionThread.h"
#include "LogCapture.h"
#include "TestSetup.h"

#include "utils/qt/RunnableObject.h"
#include "utils/qt/RunnableObjectManager.h"

#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <memory>

using namespace Halvoren::Core::Log;

namespace {

// Sleeps until a stop is required; counts its runs in a counter that outlives it.
class SleepingWorker : public RunnableObject
{
public:
    explicit SleepingWorker(std::atomic<int>* runs = nullptr) : m_runs(runs) {}
    ~SleepingWorker() override { stopAndWait(); }

    void stopWork() override
    {
        RunnableObject::stopWork();
        QMutexLocker locker(&m_mutex);
        m_wake.wakeAll();
    }

    QSemaphore entered;
    std::atomic<bool> returned{false};

protected:
    void doWork() override
    {
        if (m_runs)
            ++*m_runs;
        entered.release();
        QMutexLocker locker(&m_mutex);
        while (!isStopRequired())
            m_wake.wait(&m_mutex);
        returned = true;
    }

private:
    std::atomic<int>* m_runs;
    QMutex m_mutex;
    QWaitCondition m_wake;
};

// Holds every thread of the global pool, the one a worker is about to add included, so
// that the worker finds none free.
class ExhaustedPool
{
public:
    ExhaustedPool() : m_blocker(std::make_shared<Blocker>())
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        // Threads an earlier worker just left still count as active until they are back in the
        // pool: wait for them, or fewer threads get reserved than the pool will soon have free.
        pool->waitForDone();
        // A pool without threads always starts one: keep one busy, reserve the others.
        // The blocker's state is shared, as its thread may still be leaving it after release().
        std::shared_ptr<Blocker> blocker = m_blocker;
        pool->start([blocker] {
            blocker->running.release();
            blocker->release.acquire();
        });
        m_blocker->running.acquire();
        while (pool->activeThreadCount() < pool->maxThreadCount() + 1) {
            pool->reserveThread();
            ++m_reserved;
        }
    }
    ~ExhaustedPool() { release(); }

    void release()
    {
        for (; m_reserved > 0; --m_reserved)
            QThreadPool::globalInstance()->releaseThread();
        if (!m_released) {
            m_released = true;
            m_blocker->release.release();
        }
    }

private:
    struct Blocker
    {
        QSemaphore running;
        QSemaphore release;
    };
    std::shared_ptr<Blocker> m_blocker;
    int m_reserved = 0;
    bool m_released = false;
};

} // namespace

class TestRunnableObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachStartedWorkerAddsOnePoolThread();
    void workerFindingNoFreeThreadRunsOnceOneIsFree();
    void stopBeforeTheRunStillStops();
    void waitFinishedReturnsAfterTheLoop();
    void destroyingAQueuedWorkerWithdrawsIt();
    void registeredWorkerIsDeletedOnceFinished();
    void secondStartWhileRunningIsRefused();
};

void TestRunnableObject::eachStartedWorkerAddsOnePoolThread()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int before = pool->maxThreadCount();
    auto* first = new SleepingWorker;
    auto* second = new SleepingWorker;
    auto* neverStarted = new SleepingWorker;
    first->start();
    second->start();
    QCOMPARE(pool->maxThreadCount(), before + 2);
    // Both run at once, each on a thread of its own.
    QVERIFY(first->entered.tryAcquire(1, 5000));
    QVERIFY(second->entered.tryAcquire(1, 5000));

    delete first;
    delete second;
    delete neverStarted;
    QCOMPARE(pool->maxThreadCount(), before);
}

void TestRunnableObject::workerFindingNoFreeThreadRunsOnceOneIsFree()
{
    std::atomic<int> runs{0};
    SleepingWorker worker(&runs);
    worker.setObjectName("Data worker");
    ExhaustedPool exhausted;
    LogCapture log;
    worker.start();
    QVERIFY(log.contains(LogLevels::Debug, "Retour du tryStart  0"));
    // A queued start is no fault: told at debug level only.
    QVERIFY(log.contains(LogLevels::Debug, "Aucun thread libre pour le traitement 'Data worker'"));
    QVERIFY(!log.contains(LogLevels::Warn, "Aucun thread libre"));

    exhausted.release();
    QVERIFY(worker.entered.tryAcquire(1, 5000));
    QCOMPARE(runs.load(), 1);
}

void TestRunnableObject::stopBeforeTheRunStillStops()
{
    SleepingWorker worker;
    int finished = 0;
    connect(&worker, &RunnableObject::workFinished, this, [&finished] { ++finished; });
    ExhaustedPool exhausted; // keeps the run from starting before the stop
    worker.start();
    worker.stopWork();
    exhausted.release();
    QTRY_COMPARE_WITH_TIMEOUT(finished, 1, 5000);
    QVERIFY(worker.returned);
}

void TestRunnableObject::waitFinishedReturnsAfterTheLoop()
{
    SleepingWorker idle;
    idle.waitFinished(); // not running: returns at once

    SleepingWorker worker;
    worker.start();
    QVERIFY(worker.entered.tryAcquire(1, 5000));
    QThread* stopper = new FunctionThread([&worker] { worker.stopWork(); });
    stopper->start();
    worker.waitFinished();
    QVERIFY(worker.returned);
    stopper->wait();
    delete stopper;
}

void TestRunnableObject::destroyingAQueuedWorkerWithdrawsIt()
{
    std::atomic<int> runs{0};
    QThreadPool* pool = QThreadPool::globalInstance();
    const int before = pool->maxThreadCount();
    {
        ExhaustedPool exhausted;
        auto* worker = new SleepingWorker(&runs);
        worker->start();
        delete worker; // never ran; the pool must not run it later
        QCOMPARE(pool->maxThreadCount(), before);
    }
    pool->waitForDone(5000);
    QCOMPARE(runs.load(), 0);
}

void TestRunnableObject::registeredWorkerIsDeletedOnceFinished()
{
    QPointer<SleepingWorker> worker(new SleepingWorker);
    RunnableObjectManager::instance()->registerRunnable(worker);
    worker->start();
    QVERIFY(worker->entered.tryAcquire(1, 5000));
    QVERIFY(!worker.isNull());
    worker->stopWork();
    QTRY_VERIFY_WITH_TIMEOUT(worker.isNull(), 5000);
}

void TestRunnableObject::secondStartWhileRunningIsRefused()
{
    std::atomic<int> runs{0};
    SleepingWorker worker(&runs);
    QThreadPool* pool = QThreadPool::globalInstance();
    const int before = pool->maxThreadCount();
    worker.start();
    QVERIFY(worker.entered.tryAcquire(1, 5000));
    LogCapture log;
    worker.start();
    QVERIFY(log.contains(LogLevels::Error, "est déjà lancé"));
    QCOMPARE(pool->maxThreadCount(), before + 1);
    worker.stopWork();
    worker.waitFinished();
    QCOMPARE(runs.load(), 1);
}

HALVOREN_TEST_MAIN(TestRunnableObject)
#include "tst_runnableobject.moc"
