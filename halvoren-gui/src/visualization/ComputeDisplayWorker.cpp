/*
 * Turns display requests into finished displays on a background loop. A request is packed into a
 * job with its time range worked out, then left in a one-place slot under a mutex, and a wait
 * condition wakes the loop. The loop takes the job together with the data container, computes it
 * with no lock held, stores the result under a separate read/write lock and emits a signal, after
 * which readers copy the display out. The same job can also be built and run directly in the
 * caller's thread, bypassing the slot, the locks and the signal.
 */
#include "visualization/ComputeDisplayWorker.h"

#include "visualization/ComputeDisplayJob.h"

#include "log/LoggerFactory.h"

#include <QMutex>
#include <QMutexLocker>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QWaitCondition>
#include <QWriteLocker>

using namespace Halvoren::Core::Log;

namespace {

QSharedPointer<ComputeDisplayJob> makeJob(qint64 displayUpdate, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                          const QRectF& canvasRect, bool doUpscale, bool displaySamples)
{
    QSharedPointer<ComputeDisplayJob> job(new ComputeDisplayJob);
    job->m_displayUpdate = displayUpdate;
    job->m_xMap = xMap;
    job->m_yMap = yMap;
    job->m_canvasRect = canvasRect;
    job->m_doUpscale = doUpscale;
    job->m_bDisplaySamples = displaySamples;
    job->m_tstart = xMap.invTransform(canvasRect.left());
    job->m_tend = xMap.invTransform(canvasRect.right());
    // Scale distance over paint distance: 10000 time units across 500 pixels give 20 per pixel.
    job->m_timePerPixel = xMap.sDist() / xMap.pDist();
    return job;
}

// The job's result with what it was computed for.
Display displayOf(const ComputeDisplayJob& job)
{
    Display display = job.m_result;
    // The maps and rectangle travel with the result because the axes may have moved on by the time
    // it is drawn.
    display.m_displayUpdate = job.m_displayUpdate;
    display.m_xMap = job.m_xMap;
    display.m_yMap = job.m_yMap;
    display.m_canvasRect = job.m_canvasRect;
    return display;
}

} // namespace

class ComputeDisplayWorkerPrivate
{
public:
    ComputeDisplayWorkerPrivate()
        : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("ComputeDisplayWorker")))
    {
    }

    HalvorenLogger m_logger;
    QWaitCondition m_waitCondition;
    // Separate from m_jobsLock, and no method holds both at once, so reading a display does not
    // hold up a request.
    mutable QReadWriteLock m_displayLock;
    Display m_display;
    QMutex m_jobsLock;
    // Guarded by m_jobsLock.
    PDataContainer m_dataContainer;
    QSharedPointer<ComputeDisplayJob> m_currentJob;
    // At most one job waits here; null means nothing is pending.
    QSharedPointer<ComputeDisplayJob> m_nextJob;
};

ComputeDisplayWorker::ComputeDisplayWorker(QObject* parent)
    : RunnableObject(parent), d(new ComputeDisplayWorkerPrivate)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Creation ComputeDisplayWorker"));
}

ComputeDisplayWorker::~ComputeDisplayWorker()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Desctruction du ComputeDisplayWorker"));
    // The loop reads the private part: it must have ended before that goes.
    stopAndWait();
}

void ComputeDisplayWorker::setDataContainer(PDataContainer container)
{
    QMutexLocker locker(&d->m_jobsLock);
    // A computation already running keeps the container it took; this one counts from the next job
    // taken.
    d->m_dataContainer = container;
}

void ComputeDisplayWorker::computeDisplay(const qint64& displayUpdate, const QwtScaleMap& xMap,
                                          const QwtScaleMap& yMap, const QRectF& canvasRect, bool doUpscale,
                                          bool displaySamples)
{
    const QSharedPointer<ComputeDisplayJob> job =
        makeJob(displayUpdate, xMap, yMap, canvasRect, doUpscale, displaySamples);
    // Logged before the job is stored: from then on the pool thread may be computing on it.
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("ComputeDisplayWorker::doWork enqueue new job : tstart=%1, tend=%2, "
                                "timePerPixel=%3, upscale=%4")
                     .arg(job->m_tstart, 0, 'g')
                     .arg(job->m_tend, 0, 'g')
                     .arg(job->m_timePerPixel, 0, 'g')
                     .arg(doUpscale ? 1 : 0));
    QMutexLocker locker(&d->m_jobsLock);
    d->m_nextJob = job;
    // Ends the wait of an idle loop. A busy loop needs no wake, as it looks at m_nextJob again
    // after its current job.
    d->m_waitCondition.wakeAll();
}

Display ComputeDisplayWorker::getDisplay() const
{
    QReadLocker locker(&d->m_displayLock);
    return d->m_display;
}

Display ComputeDisplayWorker::computeNow(PDataContainer container, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                         const QRectF& canvasRect, bool doUpscale, bool displaySamples)
{
    // The update number is 0, as this display answers no numbered request.
    const QSharedPointer<ComputeDisplayJob> job = makeJob(0, xMap, yMap, canvasRect, doUpscale, displaySamples);
    job->compute(container);
    return displayOf(*job);
}

void ComputeDisplayWorker::stopWork()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("ComputeDisplayWorker::stopWork()"));
    disconnect(this, &ComputeDisplayWorker::displayComputed, nullptr, nullptr);
    RunnableObject::stopWork();
    QMutexLocker locker(&d->m_jobsLock);
    // The inner loop of doWork() tests for a pending job, not for a stop, so a job left here would
    // still be computed in full before the loop ends.
    d->m_nextJob.reset();
    d->m_waitCondition.wakeAll();
}

void ComputeDisplayWorker::doWork()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("ComputeDisplayWorker::doWork entered"));
    while (!isStopRequired()) {
        {
            // The check and the wait share the mutex, so a request or a stop made between
            // them is not missed.
            QMutexLocker locker(&d->m_jobsLock);
            // Tested again after each wake, since a wait can also end without cause. The wait
            // releases the mutex while sleeping, which lets computeDisplay() store a job.
            while (!d->m_nextJob && !isStopRequired())
                d->m_waitCondition.wait(&d->m_jobsLock);
        }
        // Runs until the slot is empty. If updates 6 and 7 arrive while 5 is computed, 7 has
        // replaced 6 and is taken next.
        forever {
            QSharedPointer<ComputeDisplayJob> job;
            PDataContainer container;
            {
                QMutexLocker locker(&d->m_jobsLock);
                d->m_currentJob = d->m_nextJob;
                d->m_nextJob.reset();
                job = d->m_currentJob;
                container = d->m_dataContainer;
            }
            if (!job) {
                HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("ComputeDisplayWorker::doWork -> no job"));
                // Goes back to waiting, or leaves the outer loop when a stop ended the wait.
                break;
            }
            HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("ComputeDisplayWorker::doWork -> start job"));
            job->compute(container);
            {
                QWriteLocker locker(&d->m_displayLock);
                d->m_display = displayOf(*job);
            }
            HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("ComputeDisplayWorker::doWork -> job finished"));
            emit displayComputed();
        }
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("ComputeDisplayWorker::doWork finished"));
}
