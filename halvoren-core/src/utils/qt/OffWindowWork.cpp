#include "utils/qt/OffWindowWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <memory>

void OffWindowWork::run(const std::function<void()>& work)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    const std::unique_ptr<QThread> thread(QThread::create(work));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // The application's end leaves this loop too: the work is still waited for.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
}
