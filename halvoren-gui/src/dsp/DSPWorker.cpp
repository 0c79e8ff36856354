#include "dsp/DSPWorker.h"

#include "log/LoggerFactory.h"
#include "processing/dsp/DSPComputer.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStack>
#include <QWaitCondition>

using namespace Halvoren::Core::Log;

class DSPWorker::DSPWorkerPrivate
{
public:
    DSPWorkerPrivate() { m_lastResult.resultCode = DSPResult::NO_DATA; }

    void setWorking(bool working)
    {
        QMutexLocker locker(&m_workingMutex);
        m_bIsWorking = working;
    }

    QStack<DSPWorker::DSPJob> m_stack;
    // Taken before m_workingMutex when both are held.
    mutable QMutex stackLocker;
    QWaitCondition processStack;
    DSPComputer dspComputer;
    // Guarded by m_workingMutex, with m_bIsWorking.
    DSPResult m_lastResult;
    HalvorenLogger m_logger;
    mutable QMutex m_workingMutex;
    bool m_bIsWorking = false;
};

DSPWorker::DSPWorker(QObject* parent) : RunnableObject(parent), d(new DSPWorkerPrivate)
{
    d->m_logger = LoggerFactory::instance().getLogger(QStringLiteral("DSPWorker"));
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Creation du worker"));
}

DSPWorker::~DSPWorker()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Suppression du worker"));
    // The loop reads the private part: it must have ended before that goes.
    stopAndWait();
}

void DSPWorker::setDataContainer(PDataContainer container)
{
    d->dspComputer.setDataContainer(container);
}

void DSPWorker::enqueueDSPJob(DSPWorker::DSPJob job)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("worker: enqueu du job"));
    QMutexLocker locker(&d->stackLocker);
    d->m_stack.push(job);
    d->processStack.wakeAll();
}

DSPResult DSPWorker::lastResult() const
{
    QMutexLocker locker(&d->m_workingMutex);
    return d->m_lastResult;
}

bool DSPWorker::isWorking() const
{
    QMutexLocker locker(&d->m_workingMutex);
    return d->m_bIsWorking;
}

bool DSPWorker::hasPendingJob() const
{
    QMutexLocker locker(&d->stackLocker);
    return !d->m_stack.isEmpty();
}

void DSPWorker::stopWork()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("worker: stop work"));
    disconnect(this, &DSPWorker::dspComputed, nullptr, nullptr);
    RunnableObject::stopWork();
    QMutexLocker locker(&d->stackLocker);
    d->processStack.wakeAll();
}

void DSPWorker::doWork()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("dsp worker: do work, entered"));
    while (!isStopRequired()) {
        {
            // The check and the wait share the mutex, so a request or a stop made between
            // them is not missed.
            QMutexLocker locker(&d->stackLocker);
            while (d->m_stack.isEmpty() && !isStopRequired())
                d->processStack.wait(&d->stackLocker);
        }
        forever {
            DSPWorker::DSPJob job;
            {
                QMutexLocker locker(&d->stackLocker);
                if (d->m_stack.isEmpty() || isStopRequired())
                    break;
                // Older requests are out of date: only the newest is computed.
                job = d->m_stack.pop();
                d->m_stack.clear();
                // Still under the stack's lock, so that a request is always seen as
                // pending or as being computed.
                d->setWorking(true);
            }
            d->dspComputer.computeDSP(job.tstart, job.tend, job.windowSizePercent, job.windowOverlapPercent,
                                      job.smoothing);
            {
                QMutexLocker locker(&d->m_workingMutex);
                d->m_lastResult = d->dspComputer.result();
                d->m_bIsWorking = false;
            }
            emit dspComputed();
        }
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("dsp worker: do work, finished"));
}
