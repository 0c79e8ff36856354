// Runs one small hand-over between threads, named on the command line, in a program built with
// ThreadSanitizer and linked to the core (whose model teaches it Qt's orderings). The cases
// whose name ends in "-unordered" touch a value from two threads that Qt does not order, so
// ThreadSanitizer must report a race; the others are ordered by Qt and must stay silent.
// Where a case needs one thread to go second, it waits on a relaxed atomic, which orders nothing.

#include <QCoreApplication>
#include <QMetaObject>
#include <QReadWriteLock>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

int sharedValue = 0;
std::atomic<bool> firstStepDone{false};

void waitForFirstStep()
{
    while (!firstStepDone.load(std::memory_order_relaxed))
        std::this_thread::yield();
}

// A thread without event loop: what is posted to it is never delivered.
class ThreadWithoutLoop : public QThread
{
protected:
    void run() override {}
};

// Another thread posts to a thread that never handles it, then the main thread waits for that
// thread to end: the post does not order the main thread after the poster.
int waitAfterPostToThread(bool handled)
{
    QThread withLoop;
    ThreadWithoutLoop withoutLoop;
    QThread& target = handled ? withLoop : static_cast<QThread&>(withoutLoop);
    auto* receiver = new QObject;
    receiver->moveToThread(&target);
    target.start();
    std::thread poster([&] {
        sharedValue = 1;
        // Handled (the deletion) only by a thread with an event loop.
        QMetaObject::invokeMethod(receiver, "deleteLater", Qt::QueuedConnection);
        firstStepDone.store(true, std::memory_order_relaxed);
    });
    waitForFirstStep();
    if (handled)
        withLoop.quit();
    target.wait();
    const int seen = sharedValue;
    poster.join();
    if (!handled)
        delete receiver;
    return seen;
}

// Two readers of one lock, one after the other: holding it for reading orders a reader after
// earlier writers, never after earlier readers. With a writer second, the order is Qt's own.
int readerAfterReader(bool secondWrites)
{
    QReadWriteLock lock;
    std::thread firstReader([&] {
        lock.lockForRead();
        sharedValue = 1; // a write under a read lock: the fault this case must reveal
        lock.unlock();
        firstStepDone.store(true, std::memory_order_relaxed);
    });
    waitForFirstStep();
    if (secondWrites)
        lock.lockForWrite();
    else
        lock.lockForRead();
    const int seen = sharedValue;
    lock.unlock();
    firstReader.join();
    return seen;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const char* name = argc == 2 ? argv[1] : "";
    int seen = -1;
    if (std::strcmp(name, "thread-wait-unordered") == 0)
        seen = waitAfterPostToThread(false);
    else if (std::strcmp(name, "thread-wait") == 0)
        seen = waitAfterPostToThread(true);
    else if (std::strcmp(name, "read-lock-unordered") == 0)
        seen = readerAfterReader(false);
    else if (std::strcmp(name, "write-lock") == 0)
        seen = readerAfterReader(true);
    if (seen < 0) {
        std::fprintf(stderr, "usage: %s thread-wait[-unordered]|read-lock-unordered|write-lock\n",
                     argv[0]);
        return 2;
    }
    std::printf("seen %d\n", seen);
    return 0;
}
