#include "utils/qt/OffWindowWork.h"

#include <QCoreApplication>
#include <QQueue>
#include <QThread>

#include <memory>

namespace
{
struct Step
{
    std::function<void()> work;
    std::function<void()> then;
};
} // namespace

class OffWindowWorkPrivate
{
public:
    QQueue<Step> m_waiting;
    std::unique_ptr<QThread> m_thread;
    std::function<void()> m_then;
};

OffWindowWork::OffWindowWork(QObject* parent)
    : QObject(parent)
    , d(new OffWindowWorkPrivate)
{
}

OffWindowWork::~OffWindowWork()
{
    if (d->m_thread)
        d->m_thread->wait();
}

void OffWindowWork::start(std::function<void()> work, std::function<void()> then)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || thread() != application->thread()) {
        work();
        if (then)
            then();
        return;
    }
    d->m_waiting.enqueue({std::move(work), std::move(then)});
    startNext();
}

bool OffWindowWork::isUnderWay() const
{
    return d->m_thread || !d->m_waiting.isEmpty();
}

void OffWindowWork::startNext()
{
    if (d->m_thread || d->m_waiting.isEmpty())
        return;
    Step step = d->m_waiting.dequeue();
    d->m_then = std::move(step.then);
    d->m_thread.reset(QThread::create(std::move(step.work)));
    // Emitted by the work's thread: the call comes back queued to this object's.
    connect(d->m_thread.get(), &QThread::finished, this, &OffWindowWork::onWorkFinished);
    d->m_thread->start();
}

void OffWindowWork::onWorkFinished()
{
    d->m_thread->wait();
    d->m_thread.reset();
    const std::function<void()> then = std::move(d->m_then);
    d->m_then = nullptr;
    if (then)
        then();
    startNext();
}
