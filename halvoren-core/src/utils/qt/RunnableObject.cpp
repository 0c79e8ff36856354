#include "utils/qt/RunnableObject.h"

#include "log/LoggerFactory.h"
#include "utils/qt/ThreadSafeValue.h"
#include "utils/qt/ThreadSanitizerHandOff.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>

using namespace Halvoren::Core::Log;

class RunnableObjectPrivate
{
public:
    RunnableObjectPrivate() : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("RunnableObject"))) {}

    // Returns once the pool will not run the worker any more: a run still queued is
    // withdrawn, a run in progress is waited for.
    void waitUntilReleasedByPool(RunnableObject* runnable)
    {
        QMutexLocker locker(&m_poolMutex);
        if (m_inPool && QThreadPool::globalInstance()->tryTake(runnable))
            m_inPool = false;
        while (m_inPool)
            m_releasedByPool.wait(&m_poolMutex);
    }

    ThreadSafeValue<bool> m_stopRequired{false};
    ThreadSafeValue<bool> m_running{false};
    QMutex m_runningMutex;
    HalvorenLogger m_logger;
    // Whether the worker was handed to the pool and its run() has not ended yet.
    bool m_inPool = false;
    bool m_addedPoolThread = false;
    QMutex m_poolMutex;
    QWaitCondition m_releasedByPool;
};

RunnableObject::RunnableObject(QObject* parent)
    : QObject(parent), d(new RunnableObjectPrivate)
{
    setAutoDelete(false);
}

RunnableObject::~RunnableObject()
{
    RunnableObject::stopWork();
    d->waitUntilReleasedByPool(this);
    const bool addedPoolThread = d->m_addedPoolThread;
    d.reset();
    if (addedPoolThread) {
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->setMaxThreadCount(pool->maxThreadCount() - 1);
    }
}

void RunnableObject::start()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    {
        QMutexLocker locker(&d->m_poolMutex);
        if (d->m_inPool) {
            HALVOREN_LOG(d->m_logger, LogLevels::Error,
                         tr("Le traitement '%1' est déjà lancé").arg(objectName()));
            return;
        }
        d->m_inPool = true;
    }
    if (!d->m_addedPoolThread) {
        pool->setMaxThreadCount(pool->maxThreadCount() + 1);
        d->m_addedPoolThread = true;
    }
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &RunnableObject::stopWork,
                Qt::UniqueConnection);
    d->m_stopRequired = false;

    const bool started = pool->tryStart(this);
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Retour du tryStart  %1").arg(started ? 1 : 0));
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Maximum de thread utilisable  %1").arg(pool->maxThreadCount()));
    if (!started) {
        // Other tasks hold the pool's threads: queue the worker so it runs as soon as one is free.
        // Nothing is wrong and nothing is for the operator to do.
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     tr("Aucun thread libre pour le traitement '%1' : il démarrera dès qu'un thread se "
                        "libérera (threads actifs : %2 sur %3)")
                         .arg(objectName())
                         .arg(pool->activeThreadCount())
                         .arg(pool->maxThreadCount()));
        pool->start(this);
    }
}

bool RunnableObject::isStopRequired() const
{
    return d->m_stopRequired;
}

void RunnableObject::waitFinished()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("RunnableObject::waitFinished entered"));
    d->m_runningMutex.lock();
    d->m_runningMutex.unlock();
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("RunnableObject::waitFinished finished"));
}

void RunnableObject::stopWork()
{
    d->m_stopRequired = true;
}

void RunnableObject::run()
{
    // Handed over by the pool's start(), whose ordering lies inside Qt.
    ThreadSanitizerHandOff::takeOver(static_cast<QRunnable*>(this));
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("RunnableObject::run entered"));
    d->m_runningMutex.lock();
    d->m_running = true;
    doWork();
    d->m_running = false;
    d->m_runningMutex.unlock();
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("RunnableObject::run finished"));
    emit workFinished();

    // Last touch of this object: a destructor waiting in another thread may go on.
    QMutexLocker locker(&d->m_poolMutex);
    d->m_inPool = false;
    d->m_releasedByPool.wakeAll();
}

void RunnableObject::stopAndWait()
{
    stopWork();
    d->waitUntilReleasedByPool(this);
}
