// Runs one small hand-over between threads, named on the command line, in a program built with
// ThreadSanitizer and linked to the core (whose model teaches it Qt's orderings). The cases
// whose name ends in "-unordered" touch a value from two threads that Qt does not order, so
// ThreadSanitizer must report a race; the others are ordered by Qt and must stay silent.
// Where a case needs one thread to go second, it waits on a relaxed atomic, which orders nothing.

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QMetaType>
#include <QReadWriteLock>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

// A value of a type registered by this program: its queued copies are made by code built with
// ThreadSanitizer.
struct ProbePacket
{
    int value = 0;
};

Q_DECLARE_METATYPE(ProbePacket)

// Thirteen signals without arguments, so that the first and the last are twelve indices apart.
class Emitter : public QObject
{
    Q_OBJECT

signals:
    void signal0();
    void signal1();
    void signal2();
    void signal3();
    void signal4();
    void signal5();
    void signal6();
    void signal7();
    void signal8();
    void signal9();
    void signal10();
    void signal11();
    void signal12();
    void packetReady(const ProbePacket& packet);
};

namespace {

int sharedValue = 0;
std::atomic<bool> firstStepDone{false};

void waitFor(const std::atomic<bool>& step)
{
    while (!step.load(std::memory_order_relaxed))
        std::this_thread::yield();
}

// Hands its timer and user events to the case that runs it.
class EventReceiver : public QObject
{
public:
    std::function<void()> onTimer;
    std::function<void()> onUserEvent;

protected:
    void timerEvent(QTimerEvent*) override { onTimer(); }

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        onUserEvent();
        return true;
    }
};

// A thread with an event loop and a receiver living in it, which the receiver's last call ends.
class ReceivingThread
{
public:
    ReceivingThread()
    {
        receiver->moveToThread(&thread);
        thread.start();
    }

    // Called by the receiver in its thread: it is deleted there before the thread ends.
    void finish()
    {
        receiver->deleteLater();
        thread.quit();
    }

    ~ReceivingThread() { thread.wait(); }

    QThread thread;
    EventReceiver* receiver = new EventReceiver;
};

// A thread without event loop: what is posted to it is never delivered.
class ThreadWithoutLoop : public QThread
{
protected:
    void run() override {}
};

// A thread whose run() has no event loop: it waits for another thread's write and quit(), then
// emits a signal of its own and reads, which Qt does not order after the quit(); or it only
// ends, and its finished() is.
class ThreadWithoutLoopAfterQuit : public QThread
{
    Q_OBJECT

public:
    explicit ThreadWithoutLoopAfterQuit(bool emitsOwnSignal) : m_emitsOwnSignal(emitsOwnSignal) {}

    int seen = -1;

signals:
    void done();

protected:
    void run() override
    {
        waitFor(firstStepDone);
        if (!m_emitsOwnSignal)
            return;
        emit done();
        seen = sharedValue;
    }

private:
    const bool m_emitsOwnSignal;
};

// A thread that starts its event loop after another thread's write and quit(): the loop
// returns at once, without being woken, and what the thread reads then follows them.
class ThreadWithLoopAfterQuit : public QThread
{
public:
    int seen = -1;

protected:
    void run() override
    {
        waitFor(firstStepDone);
        exec();
        seen = sharedValue;
    }
};

enum class AfterQuit { OwnSignal, LoopReturn, Finished };

// Another thread writes and quits a running thread, which reads after it where the case says.
int readAfterQuit(AfterQuit where)
{
    ThreadWithoutLoopAfterQuit withoutLoop(where == AfterQuit::OwnSignal);
    ThreadWithLoopAfterQuit withLoop;
    QThread& thread = where == AfterQuit::LoopReturn ? static_cast<QThread&>(withLoop) : withoutLoop;
    std::atomic<bool> started{false};
    int seenInFinished = -1;
    QObject::connect(&thread, &QThread::started, [&started] { started.store(true, std::memory_order_relaxed); });
    if (where == AfterQuit::Finished)
        QObject::connect(&thread, &QThread::finished, [&seenInFinished] { seenInFinished = sharedValue; });
    thread.start();
    std::thread quitting([&] {
        waitFor(started);
        sharedValue = 1;
        thread.quit();
        firstStepDone.store(true, std::memory_order_relaxed);
    });
    thread.wait();
    quitting.join();
    switch (where) {
    case AfterQuit::OwnSignal:
        return withoutLoop.seen;
    case AfterQuit::LoopReturn:
        return withLoop.seen;
    case AfterQuit::Finished:
        return seenInFinished;
    }
    return -1;
}

// Another thread posts to a thread that never handles it, then the main thread waits for that
// thread to end: the post does not order the main thread after the poster.
int waitAfterPostToThread(bool handled)
{
    QThread withLoop;
    ThreadWithoutLoop withoutLoop;
    QThread& target = handled ? withLoop : static_cast<QThread&>(withoutLoop);
    auto* receiver = new QObject;
    receiver->moveToThread(&target);
    // The thread with a loop ends once it handled the call (its deletion), not before.
    QObject::connect(receiver, &QObject::destroyed, [&withLoop] { withLoop.quit(); });
    target.start();
    std::thread poster([&] {
        sharedValue = 1;
        // Handled (the deletion) only by a thread with an event loop.
        QMetaObject::invokeMethod(receiver, "deleteLater", Qt::QueuedConnection);
        firstStepDone.store(true, std::memory_order_relaxed);
    });
    waitFor(firstStepDone);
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
    waitFor(firstStepDone);
    if (secondWrites)
        lock.lockForWrite();
    else
        lock.lockForRead();
    const int seen = sharedValue;
    lock.unlock();
    firstReader.join();
    return seen;
}

// The main thread emits a signal queued to a busy thread; before that thread receives it, another
// thread writes, then emits the same signal (or one twelve indices further) of the same sender.
// The call received was posted before that write: nothing orders its reader after it.
// A thread delivers the events posted before each round of deliveries, and between rounds reads
// what the posting threads wrote to wake it, which ThreadSanitizer takes for an ordering. So the
// busy call and the call received are posted while an earlier call holds the thread, to be
// delivered in the next round, and the other thread writes once that round has begun.
int queuedCallAfterAnotherEmission(bool sameSignal)
{
    Emitter emitter;
    ReceivingThread receiving;
    std::atomic<bool> held{false};
    std::atomic<bool> callsPosted{false};
    std::atomic<bool> busy{false};
    std::atomic<bool> otherEmitted{false};
    int seen = -1;
    QMetaObject::invokeMethod(receiving.receiver, [&] {
        held.store(true, std::memory_order_relaxed);
        waitFor(callsPosted);
    }, Qt::QueuedConnection);
    waitFor(held);
    QMetaObject::invokeMethod(receiving.receiver, [&] {
        busy.store(true, std::memory_order_relaxed);
        waitFor(otherEmitted);
    }, Qt::QueuedConnection);
    QObject::connect(&emitter, &Emitter::signal0, receiving.receiver, [&] {
        if (seen < 0)
            seen = sharedValue;
        receiving.finish();
    }, Qt::QueuedConnection);
    emit emitter.signal0();
    callsPosted.store(true, std::memory_order_relaxed);
    std::thread other([&] {
        waitFor(busy);
        sharedValue = 1;
        if (sameSignal)
            emit emitter.signal0();
        else
            emit emitter.signal12();
        otherEmitted.store(true, std::memory_order_relaxed);
    });
    receiving.thread.wait();
    other.join();
    return seen;
}

// A value written, then emitted by reference by another thread for a queued receiver: the
// emitting thread's copy reads it without any ordering.
int argumentWrittenWhileEmitted()
{
    Emitter emitter;
    ProbePacket packet;
    QEventLoop loop;
    int seen = -1;
    QObject::connect(&emitter, &Emitter::packetReady, &loop, [&](const ProbePacket& copy) {
        seen = copy.value;
        loop.quit();
    }, Qt::QueuedConnection);
    std::thread emitting([&] {
        waitFor(firstStepDone);
        emit emitter.packetReady(packet);
    });
    packet.value = 1;
    firstStepDone.store(true, std::memory_order_relaxed);
    loop.exec();
    emitting.join();
    return seen;
}

// A queued call with an argument, delivered while its emission is still running (a direct
// receiver after it waits for the delivery): the argument's copy and what preceded the emission
// are handed over by the posting itself, not by the emission's end.
int queuedCallWithinEmission()
{
    Emitter emitter;
    ReceivingThread receiving;
    std::atomic<bool> delivered{false};
    int seen = -1;
    QObject::connect(&emitter, &Emitter::packetReady, receiving.receiver, [&](const ProbePacket& copy) {
        seen = sharedValue * copy.value;
        delivered.store(true, std::memory_order_relaxed);
        receiving.finish();
    }, Qt::QueuedConnection);
    QObject::connect(&emitter, &Emitter::packetReady, &emitter, [&] { waitFor(delivered); }, Qt::DirectConnection);
    sharedValue = 1;
    ProbePacket packet;
    packet.value = 1;
    emit emitter.packetReady(packet);
    receiving.thread.wait();
    return seen;
}

// An event posted to another thread after a write, read by its receiver.
int eventAfterPosting()
{
    ReceivingThread receiving;
    int seen = -1;
    receiving.receiver->onUserEvent = [&] {
        seen = sharedValue;
        receiving.finish();
    };
    sharedValue = 1;
    QCoreApplication::postEvent(receiving.receiver, new QEvent(QEvent::User));
    receiving.thread.wait();
    return seen;
}

// A receiving thread runs two timers due in the same round; another thread writes and invokes a
// call on it during the first timer event. With the call delivered first, a later timer event
// follows the write; otherwise the second timer event comes before the call and nothing orders it.
int timerAfterInvokedCall(bool callDelivered)
{
    ReceivingThread receiving;
    EventReceiver* receiver = receiving.receiver;
    std::atomic<bool> invoked{false};
    bool callReceived = false; // the receiving thread's own
    int timerEvents = 0;
    int seen = -1;
    receiver->onTimer = [&] {
        ++timerEvents;
        if (timerEvents == 1) {
            firstStepDone.store(true, std::memory_order_relaxed);
            if (!callDelivered)
                waitFor(invoked);
            return;
        }
        if (callDelivered && !callReceived)
            return;
        seen = sharedValue;
        receiving.finish();
    };
    QMetaObject::invokeMethod(receiver, [&] {
        receiver->startTimer(0);
        if (!callDelivered)
            receiver->startTimer(0);
    }, Qt::QueuedConnection);
    std::thread invoking([&] {
        waitFor(firstStepDone);
        sharedValue = 1;
        QMetaObject::invokeMethod(receiver, [&] { callReceived = true; }, Qt::QueuedConnection);
        invoked.store(true, std::memory_order_relaxed);
    });
    receiving.thread.wait();
    invoking.join();
    return seen;
}

// A single-shot timer aimed at another thread's receiver, after a write.
int singleShotTimerToAnotherThread()
{
    ReceivingThread receiving;
    int seen = -1;
    sharedValue = 1;
    QTimer::singleShot(1, receiving.receiver, [&] {
        seen = sharedValue;
        receiving.finish();
    });
    receiving.thread.wait();
    return seen;
}

// One thread makes the process's first call of a Qt function the core defines over Qt's, then
// another thread calls it on an object of its own: nothing orders the second after the first.
int callAfterAnotherThreadsFirstCall()
{
    std::thread first([] {
        sharedValue = 1;
        QReadWriteLock lock;
        if (lock.tryLockForWrite(0))
            lock.unlock();
        firstStepDone.store(true, std::memory_order_relaxed);
    });
    waitFor(firstStepDone);
    QReadWriteLock lock;
    if (lock.tryLockForWrite(0))
        lock.unlock();
    const int seen = sharedValue;
    first.join();
    return seen;
}

struct ProbeCase
{
    const char* name;
    std::function<int()> run;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    qRegisterMetaType<ProbePacket>();
    const ProbeCase cases[] = {
        {"thread-wait-unordered", [] { return waitAfterPostToThread(false); }},
        {"thread-wait", [] { return waitAfterPostToThread(true); }},
        {"read-lock-unordered", [] { return readerAfterReader(false); }},
        {"write-lock", [] { return readerAfterReader(true); }},
        {"queued-after-same-signal-unordered", [] { return queuedCallAfterAnotherEmission(true); }},
        {"queued-after-signal-twelve-further-unordered", [] { return queuedCallAfterAnotherEmission(false); }},
        {"argument-written-while-emitted-unordered", [] { return argumentWrittenWhileEmitted(); }},
        {"queued-within-emission", [] { return queuedCallWithinEmission(); }},
        {"event-after-posting", [] { return eventAfterPosting(); }},
        {"timer-before-invoked-call-unordered", [] { return timerAfterInvokedCall(false); }},
        {"timer-after-invoked-call", [] { return timerAfterInvokedCall(true); }},
        {"single-shot-timer", [] { return singleShotTimerToAnotherThread(); }},
        {"first-call-by-another-thread-unordered", [] { return callAfterAnotherThreadsFirstCall(); }},
        {"own-signal-after-quit-unordered", [] { return readAfterQuit(AfterQuit::OwnSignal); }},
        {"event-loop-return-after-quit", [] { return readAfterQuit(AfterQuit::LoopReturn); }},
        {"finished-after-quit", [] { return readAfterQuit(AfterQuit::Finished); }},
    };
    const char* name = argc == 2 ? argv[1] : "";
    for (const ProbeCase& probeCase : cases) {
        if (std::strcmp(name, probeCase.name) == 0) {
            std::printf("seen %d\n", probeCase.run());
            return 0;
        }
    }
    std::fprintf(stderr, "usage: %s <case>, one of:\n", argv[0]);
    for (const ProbeCase& probeCase : cases)
        std::fprintf(stderr, "  %s\n", probeCase.name);
    return 2;
}

#include "ThreadSanitizerProbe.moc"
