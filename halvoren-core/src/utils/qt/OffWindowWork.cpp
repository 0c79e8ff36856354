/*
 * Works run one at a time, in the order given, each on a thread of its own, and their follow-ups
 * run back on this object's thread. start() queues a step, startNext() launches it, and
 * onWorkFinished() runs its follow-up and launches the next. Without an application, or for an
 * object outside the application's thread, start() runs both in place before it returns. Steps
 * that name a file keep the object listed in FilesBeingWritten until none is running or waiting;
 * writesEnded() then tells so.
 */
#include "utils/qt/OffWindowWork.h"

#include "utils/qt/FilesBeingWritten.h"

#include <QCoreApplication>
#include <QList>
#include <QQueue>
#include <QThread>

#include <memory>

namespace
{
struct Step
{
    std::function<void()> work;
    std::function<void()> then;
    QString writtenFile;
    OffWindowWork::FileWork fileWork = OffWindowWork::FileWork::Writing;
};
} // namespace

class OffWindowWorkPrivate
{
public:
    QQueue<Step> m_waiting;
    std::unique_ptr<QThread> m_thread;
    std::function<void()> m_then;
    QString m_writtenFile;
    OffWindowWork::FileWork m_fileWork = OffWindowWork::FileWork::Writing;
    // In FilesBeingWritten: only works of the window's thread ever are, as works elsewhere
    // run in place.
    bool m_listed = false;
};

OffWindowWork::OffWindowWork(QObject* parent)
    : QObject(parent)
    , d(new OffWindowWorkPrivate)
{
}

OffWindowWork::~OffWindowWork()
{
    if (d->m_listed)
        FilesBeingWritten::unlist(this);
    // Blocks until the running work ends, since a QThread must not be destroyed while it runs.
    // Steps still waiting are discarded, and the running one's follow-up is not called.
    if (d->m_thread)
        d->m_thread->wait();
}

void OffWindowWork::start(std::function<void()> work, std::function<void()> then, const QString& writtenFile,
                          FileWork fileWork)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || thread() != application->thread()) {
        work();
        if (then)
            then();
        return;
    }
    d->m_waiting.enqueue({std::move(work), std::move(then), writtenFile, fileWork});
    // Listed once however many files are queued, and before the work can begin.
    if (!writtenFile.isEmpty() && !d->m_listed) {
        d->m_listed = true;
        FilesBeingWritten::enlist(this);
    }
    startNext();
}

bool OffWindowWork::isUnderWay() const
{
    // The thread is already reset while a follow-up runs, so there this is true only if more steps
    // wait or the follow-up started one.
    return d->m_thread || !d->m_waiting.isEmpty();
}

void OffWindowWork::startNext()
{
    if (d->m_thread || d->m_waiting.isEmpty())
        return;
    Step step = d->m_waiting.dequeue();
    d->m_then = std::move(step.then);
    d->m_writtenFile = step.writtenFile;
    d->m_fileWork = step.fileWork;
    d->m_thread.reset(QThread::create(std::move(step.work)));
    // Emitted by the work's thread: the call comes back queued to this object's.
    connect(d->m_thread.get(), &QThread::finished, this, &OffWindowWork::onWorkFinished);
    d->m_thread->start();
}

void OffWindowWork::onWorkFinished()
{
    // finished() is emitted from the thread while it is still winding down, so it is joined before
    // being deleted.
    d->m_thread->wait();
    d->m_thread.reset();
    d->m_writtenFile.clear();
    // Moved to a local because the follow-up may call start(), which launches a step at once and
    // fills m_then again.
    const std::function<void()> then = std::move(d->m_then);
    d->m_then = nullptr;
    if (then)
        then();
    // Does nothing if the follow-up has already launched a step. It comes before the unlisting
    // check, so that a next file counts as being written and the listing is not interrupted.
    startNext();
    unlistOnceNothingWrites();
}

QString OffWindowWork::fileBeingWritten() const
{
    return d->m_writtenFile;
}

bool OffWindowWork::isRemoving() const
{
    return !d->m_writtenFile.isEmpty() && d->m_fileWork == FileWork::Removal;
}

QStringList OffWindowWork::filesWaiting() const
{
    return filesWaiting(FileWork::Writing);
}

QStringList OffWindowWork::removalsWaiting() const
{
    return filesWaiting(FileWork::Removal);
}

QStringList OffWindowWork::filesWaiting(FileWork fileWork) const
{
    QStringList files;
    for (const Step& step : d->m_waiting) {
        if (!step.writtenFile.isEmpty() && step.fileWork == fileWork)
            files << step.writtenFile;
    }
    return files;
}

void OffWindowWork::dropWaitingWrites()
{
    QQueue<Step> kept;
    // Only steps without a file survive, in their order. Waiting removals are dropped as well, and
    // the follow-ups of dropped steps are never called; the running step is left alone.
    for (Step& step : d->m_waiting) {
        if (step.writtenFile.isEmpty())
            kept.enqueue(std::move(step));
    }
    d->m_waiting.swap(kept);
    unlistOnceNothingWrites();
}

void OffWindowWork::unlistOnceNothingWrites()
{
    if (!d->m_listed || !d->m_writtenFile.isEmpty() || !filesWaiting().isEmpty() || !removalsWaiting().isEmpty())
        return;
    // Reset before the signal, so that a slot which starts another write lists the object again.
    d->m_listed = false;
    FilesBeingWritten::unlist(this);
    Q_EMIT writesEnded();
}
