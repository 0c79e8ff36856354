// Teaches ThreadSanitizer how Qt orders threads, for the build made with it only.
//
// Debian's Qt is not built with ThreadSanitizer: its locks are futexes and atomics inside
// libQt5Core, and its event queue is guarded by them, so ThreadSanitizer sees neither. Every
// value handed over by a queued call, and every value guarded by a QMutex, would then show as
// a race. This file puts the orderings back where our code meets Qt:
// - the lock calls our code makes (QMutex, QBasicMutex's slow path, QReadWriteLock,
//   QWaitCondition, QSemaphore) are defined here, and forward to Qt's after telling
//   ThreadSanitizer what they acquire or release; the dynamic linker finds this library before
//   libQt5Core, so our calls (not Qt's calls to itself) come here;
// - each hand-over has a key of its own where Qt lets us see one, and Qt's event-notification
//   hook, which runs in the receiving thread before an event is handled, acquires it:
//   a signal's emission releases on its sender and signal when it begins and again when every
//   receiver had it, which the delivery of that queued signal acquires; the copies of a queued
//   call's arguments, made by the emitting thread within the emission, pass to the receiving
//   thread at delivery; an event our code posts releases on the event itself; an invokeMethod
//   or a single-shot timer releases on the receiving thread, which the delivery of a queued
//   call without sender or of a timer event acquires; a run handed to the thread pool releases
//   on itself; a blocking queued call is delivered from the hook so that its end can release
//   what the waiting caller acquires once Qt lets it go on;
// - QThread::quit() and exit() release what the thread acquires when it emits finished();
//   QThread::wait() acquires what the thread released last, when Qt dropped its thread storage
//   (after its last deferred deletions); QThreadPool::waitForDone() what its functions released;
// - a read lock acquires what writers released, a write lock what readers and writers released.
// A race between two of our threads that no such hand-over orders is still reported. What stays
// wider than Qt's own ordering: any emission of a signal, even direct or unconnected, releases
// (Qt's hook cannot tell them from queued ones), and signals of one sender share a key when
// their indices differ by a multiple of signalKeyCount; every invokeMethod by name and every
// single-shot timer aimed at a thread is acquired by each later queued call or timer event there.

#if defined(__SANITIZE_THREAD__)

#include "utils/qt/ThreadSanitizerHandOff.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMetaObject>
#include <QMetaType>
#include <QMutex>
#include <QReadWriteLock>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QThreadStorage>
#include <QTimer>
#include <QWaitCondition>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <vector>

// ThreadSanitizer's own annotation: the range is new memory, with no earlier access.
extern "C" void AnnotateNewMemory(const char* file, int line, const volatile void* memory, size_t size);

using ThreadSanitizerHandOff::handOver;
using ThreadSanitizerHandOff::takeOver;

// Declared in Qt's private headers, which Debian does not install; its layout is fixed for Qt 5.
struct QSignalSpyCallbackSet
{
    typedef void (*BeginCallback)(QObject* caller, int signalOrMethodIndex, void** argv);
    typedef void (*EndCallback)(QObject* caller, int signalOrMethodIndex);
    BeginCallback signal_begin_callback;
    BeginCallback slot_begin_callback;
    EndCallback signal_end_callback;
    EndCallback slot_end_callback;
};
Q_CORE_EXPORT void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callbackSet);

namespace {

// Qt's own definition of an interposed function.
template <typename Function>
Function qtDefinition(const char* mangledName)
{
    void* symbol = dlsym(RTLD_NEXT, mangledName);
    if (!symbol) {
        std::fprintf(stderr, "ThreadSanitizer model: %s not found in Qt\n", mangledName);
        std::abort();
    }
    return reinterpret_cast<Function>(symbol);
}

#define QT_DEFINITION(type, mangledName)                                                                   \
    static const auto qt = qtDefinition<type>(mangledName)

// Keys are addresses inside the object they order, so that they never meet another object's
// (every QObject, a QThread too, is at least two pointers wide) and are forgotten when it is
// freed. Offsets: 0 calls and timers aimed at a thread, 1 a blocking call's end, 2 a thread's
// quit request, 3 a thread's end, from 4 the object's signals.
const void* keyInside(const void* object, int offset)
{
    return static_cast<const char*>(object) + offset;
}

const void* threadKey(const QObject* receiver)
{
    return receiver ? static_cast<const void*>(receiver->thread()) : nullptr;
}

const void* completionKey(const void* key)
{
    return keyInside(key, 1);
}

const void* quitKey(const void* key)
{
    return keyInside(key, 2);
}

const void* endKey(const QThread* thread)
{
    return keyInside(thread, 3);
}

constexpr int firstSignalKey = 4;
constexpr int signalKeyCount = int(sizeof(QObject)) - firstSignalKey;

const void* signalKey(const QObject* sender, int signalIndex)
{
    return keyInside(sender, firstSignalKey + (signalIndex < 0 ? 0 : signalIndex % signalKeyCount));
}

// A queued call's event (QMetaCallEvent) stores its signal index in QEvent's tail padding, then
// its sender right after QEvent, the semaphore a blocking caller waits on, and its own fields:
// the slot object, the arguments (the return value first), the function, their count; the
// arguments' type ids follow the argument pointers.
struct MetaCallEventFields
{
    const QObject* sender;
    const QSemaphore* semaphore;
    const void* slotObject;
    void** arguments;
    void (*function)();
    int argumentCount;
};

const MetaCallEventFields& metaCallFields(const QEvent* event)
{
    return *reinterpret_cast<const MetaCallEventFields*>(reinterpret_cast<const char*>(event) + sizeof(QEvent));
}

int metaCallSignalIndex(const QEvent* event)
{
    return *reinterpret_cast<const int*>(reinterpret_cast<const char*>(event) + sizeof(QEvent) - sizeof(int));
}

// Destroyed with the thread's storage, the last thing Qt does in a finishing thread before
// waking those waiting in QThread::wait().
struct ThreadEnd
{
    explicit ThreadEnd(const QThread* thread) : m_thread(thread) {}
    ~ThreadEnd() { handOver(endKey(m_thread)); }
    const QThread* m_thread;
};

QThreadStorage<ThreadEnd*>& threadEnds()
{
    static auto* storage = new QThreadStorage<ThreadEnd*>; // threads may end after static destruction
    return *storage;
}

// The copies of a queued call's arguments are made by the emitting thread after its emission
// began, and handed to the receiving thread under Qt's queue lock; from now on they belong to
// the receiving thread alone, so the copying thread's writes are forgotten.
void adoptArgumentCopies(const MetaCallEventFields& fields)
{
    const int* types = reinterpret_cast<const int*>(fields.arguments + fields.argumentCount);
    for (int i = 1; i < fields.argumentCount; ++i) {
        const int size = fields.arguments[i] ? QMetaType::sizeOf(types[i]) : 0;
        if (size > 0)
            AnnotateNewMemory(__FILE__, __LINE__, fields.arguments[i], size_t(size));
    }
}

// Every thread that runs Qt code (emits a signal or handles an event) hands its work over to
// QThread::wait() when it ends.
void watchThreadEnd(QThread* thread)
{
    if (!threadEnds().hasLocalData())
        threadEnds().setLocalData(new ThreadEnd(thread));
}

thread_local bool deliveringBlockingCall = false;

bool onEventDelivered(void** data)
{
    auto* receiver = static_cast<QObject*>(data[0]);
    auto* event = static_cast<QEvent*>(data[1]);
    QThread* thread = QThread::currentThread();
    watchThreadEnd(thread);
    if (!event)
        return false; // let Qt deliver the event
    takeOver(event); // posted by our code
    if (event->type() == QEvent::Timer)
        takeOver(thread);
    if (event->type() != QEvent::MetaCall || deliveringBlockingCall)
        return false;
    const MetaCallEventFields& fields = metaCallFields(event);
    if (fields.sender)
        takeOver(signalKey(fields.sender, metaCallSignalIndex(event)));
    else
        takeOver(thread); // an invokeMethod or a single-shot timer without delay
    if (!fields.semaphore) {
        adoptArgumentCopies(fields);
        return false;
    }
    deliveringBlockingCall = true;
    *static_cast<bool*>(data[2]) = QCoreApplication::sendEvent(receiver, event);
    deliveringBlockingCall = false;
    handOver(completionKey(thread));
    if (fields.sender)
        handOver(completionKey(fields.sender));
    return true; // delivered here
}

void onSignalEmitted(QObject* sender, int signalIndex, void**)
{
    watchThreadEnd(QThread::currentThread());
    handOver(signalKey(sender, signalIndex));
    takeOver(quitKey(sender)); // a finishing thread's finished(), after quit() or exit()
}

// Called once every receiver had the signal. Queued receivers' copies of the arguments were made
// after the emission began, so they are handed over only now: a queued call delivered before
// this acquires what preceded the emission, not those copies.
void onSignalEmissionEnded(QObject* sender, int signalIndex)
{
    takeOver(completionKey(sender)); // after a blocking queued connection let the emitter go on
    handOver(signalKey(sender, signalIndex));
}

struct Installer
{
    Installer()
    {
        static QSignalSpyCallbackSet callbacks{&onSignalEmitted, nullptr, &onSignalEmissionEnded, nullptr};
        qt_register_signal_spy_callbacks(&callbacks);
        QInternal::registerCallback(QInternal::EventNotifyCallback, &onEventDelivered);
    }
};
const Installer installer;

// A pool function takes over what its start() handed over, and releases what waitForDone()
// acquires. Its members are written by the starting thread, so the first ordering is taken on
// its own address, which the pool's thread knows without reading them.
struct OrderedPoolFunction
{
    void operator()()
    {
        takeOver(this);
        function();
        handOver(completionKey(pool));
    }

    QThreadPool* pool;
    std::function<void()> function;
};

std::function<void()> orderedPoolFunction(QThreadPool* pool, std::function<void()> function)
{
    std::function<void()> ordered = OrderedPoolFunction{pool, std::move(function)};
    // Too large to be stored inside std::function: it stays at this address when moved to the pool.
    handOver(ordered.target<OrderedPoolFunction>());
    return ordered;
}

// The read and write locks this thread holds, innermost last: an unlock releases where the
// lock's kind asks. Readers release only to writers, so readers are not ordered among themselves.
struct HeldReadWriteLock
{
    const QReadWriteLock* lock;
    bool forWrite;
};

thread_local std::vector<HeldReadWriteLock> heldReadWriteLocks;

const void* readersKey(const QReadWriteLock* lock)
{
    return keyInside(lock, 1);
}

void acquireForRead(const QReadWriteLock* lock)
{
    takeOver(lock);
    heldReadWriteLocks.push_back({lock, false});
}

void acquireForWrite(const QReadWriteLock* lock)
{
    takeOver(lock);
    takeOver(readersKey(lock));
    heldReadWriteLocks.push_back({lock, true});
}

// Called before Qt unlocks; returns whether the innermost hold was a write lock.
bool release(const QReadWriteLock* lock)
{
    bool forWrite = true; // a lock this thread does not know it holds: the widest release
    for (auto held = heldReadWriteLocks.rbegin(); held != heldReadWriteLocks.rend(); ++held) {
        if (held->lock == lock) {
            forWrite = held->forWrite;
            heldReadWriteLocks.erase(std::next(held).base());
            break;
        }
    }
    handOver(forWrite ? static_cast<const void*>(lock) : readersKey(lock));
    return forWrite;
}

void reacquire(const QReadWriteLock* lock, bool forWrite)
{
    if (forWrite)
        acquireForWrite(lock);
    else
        acquireForRead(lock);
}

} // namespace

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    QT_DEFINITION(void (*)(QMutex*), "_ZN6QMutex4lockEv");
    qt(this);
    takeOver(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    QT_DEFINITION(bool (*)(QMutex*, int), "_ZN6QMutex7tryLockEi");
    const bool locked = qt(this, timeout);
    if (locked)
        takeOver(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    QT_DEFINITION(void (*)(QMutex*), "_ZN6QMutex6unlockEv");
    handOver(this);
    qt(this);
}

// QBasicMutex's fast paths are inline atomics on its first word, seen by ThreadSanitizer at the
// same address; only the contended paths go through Qt.
void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT
{
    QT_DEFINITION(void (*)(QBasicMutex*), "_ZN11QBasicMutex12lockInternalEv");
    qt(this);
    takeOver(this);
}

bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    QT_DEFINITION(bool (*)(QBasicMutex*, int), "_ZN11QBasicMutex12lockInternalEi");
    const bool locked = qt(this, timeout);
    if (locked)
        takeOver(this);
    return locked;
}

void QBasicMutex::unlockInternal() noexcept
{
    QT_DEFINITION(void (*)(QBasicMutex*), "_ZN11QBasicMutex14unlockInternalEv");
    handOver(this);
    qt(this);
}

void QReadWriteLock::lockForRead()
{
    QT_DEFINITION(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock11lockForReadEv");
    qt(this);
    acquireForRead(this);
}

bool QReadWriteLock::tryLockForRead()
{
    QT_DEFINITION(bool (*)(QReadWriteLock*), "_ZN14QReadWriteLock14tryLockForReadEv");
    const bool locked = qt(this);
    if (locked)
        acquireForRead(this);
    return locked;
}

bool QReadWriteLock::tryLockForRead(int timeout)
{
    QT_DEFINITION(bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock14tryLockForReadEi");
    const bool locked = qt(this, timeout);
    if (locked)
        acquireForRead(this);
    return locked;
}

void QReadWriteLock::lockForWrite()
{
    QT_DEFINITION(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock12lockForWriteEv");
    qt(this);
    acquireForWrite(this);
}

bool QReadWriteLock::tryLockForWrite()
{
    QT_DEFINITION(bool (*)(QReadWriteLock*), "_ZN14QReadWriteLock15tryLockForWriteEv");
    const bool locked = qt(this);
    if (locked)
        acquireForWrite(this);
    return locked;
}

bool QReadWriteLock::tryLockForWrite(int timeout)
{
    QT_DEFINITION(bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock15tryLockForWriteEi");
    const bool locked = qt(this, timeout);
    if (locked)
        acquireForWrite(this);
    return locked;
}

// Readers release too, for a later writer only: it must see that their reads came first.
void QReadWriteLock::unlock()
{
    QT_DEFINITION(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock6unlockEv");
    release(this);
    qt(this);
}

// Waiting unlocks the lock inside Qt and locks it again before returning.
bool QWaitCondition::wait(QMutex* lockedMutex, QDeadlineTimer deadline)
{
    QT_DEFINITION(bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer), "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    handOver(lockedMutex);
    const bool woken = qt(this, lockedMutex, deadline);
    takeOver(lockedMutex);
    return woken;
}

bool QWaitCondition::wait(QMutex* lockedMutex, unsigned long time)
{
    QT_DEFINITION(bool (*)(QWaitCondition*, QMutex*, unsigned long), "_ZN14QWaitCondition4waitEP6QMutexm");
    handOver(lockedMutex);
    const bool woken = qt(this, lockedMutex, time);
    takeOver(lockedMutex);
    return woken;
}

bool QWaitCondition::wait(QReadWriteLock* lockedReadWriteLock, QDeadlineTimer deadline)
{
    QT_DEFINITION(bool (*)(QWaitCondition*, QReadWriteLock*, QDeadlineTimer),
                  "_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer");
    const bool forWrite = release(lockedReadWriteLock);
    const bool woken = qt(this, lockedReadWriteLock, deadline);
    reacquire(lockedReadWriteLock, forWrite);
    return woken;
}

bool QWaitCondition::wait(QReadWriteLock* lockedReadWriteLock, unsigned long time)
{
    QT_DEFINITION(bool (*)(QWaitCondition*, QReadWriteLock*, unsigned long),
                  "_ZN14QWaitCondition4waitEP14QReadWriteLockm");
    const bool forWrite = release(lockedReadWriteLock);
    const bool woken = qt(this, lockedReadWriteLock, time);
    reacquire(lockedReadWriteLock, forWrite);
    return woken;
}

void QSemaphore::acquire(int n)
{
    QT_DEFINITION(void (*)(QSemaphore*, int), "_ZN10QSemaphore7acquireEi");
    qt(this, n);
    takeOver(this);
}

bool QSemaphore::tryAcquire(int n)
{
    QT_DEFINITION(bool (*)(QSemaphore*, int), "_ZN10QSemaphore10tryAcquireEi");
    const bool acquired = qt(this, n);
    if (acquired)
        takeOver(this);
    return acquired;
}

bool QSemaphore::tryAcquire(int n, int timeout)
{
    QT_DEFINITION(bool (*)(QSemaphore*, int, int), "_ZN10QSemaphore10tryAcquireEii");
    const bool acquired = qt(this, n, timeout);
    if (acquired)
        takeOver(this);
    return acquired;
}

void QSemaphore::release(int n)
{
    QT_DEFINITION(void (*)(QSemaphore*, int), "_ZN10QSemaphore7releaseEi");
    handOver(this);
    qt(this, n);
}

// The pool runs the runnable in one of its threads: RunnableObject::run() takes it over.
void QThreadPool::start(QRunnable* runnable, int priority)
{
    QT_DEFINITION(void (*)(QThreadPool*, QRunnable*, int), "_ZN11QThreadPool5startEP9QRunnablei");
    handOver(runnable);
    qt(this, runnable, priority);
}

bool QThreadPool::tryStart(QRunnable* runnable)
{
    QT_DEFINITION(bool (*)(QThreadPool*, QRunnable*), "_ZN11QThreadPool8tryStartEP9QRunnable");
    handOver(runnable);
    return qt(this, runnable);
}

void QThreadPool::start(std::function<void()> functionToRun, int priority)
{
    QT_DEFINITION(void (*)(QThreadPool*, std::function<void()>, int), "_ZN11QThreadPool5startESt8functionIFvvEEi");
    qt(this, orderedPoolFunction(this, std::move(functionToRun)), priority);
}

bool QThreadPool::tryStart(std::function<void()> functionToRun)
{
    QT_DEFINITION(bool (*)(QThreadPool*, std::function<void()>), "_ZN11QThreadPool8tryStartESt8functionIFvvEE");
    return qt(this, orderedPoolFunction(this, std::move(functionToRun)));
}

bool QThreadPool::waitForDone(int msecs)
{
    QT_DEFINITION(bool (*)(QThreadPool*, int), "_ZN11QThreadPool11waitForDoneEi");
    const bool done = qt(this, msecs);
    takeOver(completionKey(this));
    return done;
}

void QThread::quit()
{
    QT_DEFINITION(void (*)(QThread*), "_ZN7QThread4quitEv");
    handOver(quitKey(this));
    qt(this);
}

void QThread::exit(int returnCode)
{
    QT_DEFINITION(void (*)(QThread*, int), "_ZN7QThread4exitEi");
    handOver(quitKey(this));
    qt(this, returnCode);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    QT_DEFINITION(bool (*)(QThread*, QDeadlineTimer), "_ZN7QThread4waitE14QDeadlineTimer");
    const bool finished = qt(this, deadline);
    if (finished)
        takeOver(endKey(this));
    return finished;
}

bool QThread::wait(unsigned long time)
{
    QT_DEFINITION(bool (*)(QThread*, unsigned long), "_ZN7QThread4waitEm");
    const bool finished = qt(this, time);
    if (finished)
        takeOver(endKey(this));
    return finished;
}

void QTimer::singleShotImpl(int msec, Qt::TimerType timerType, const QObject* receiver,
                            QtPrivate::QSlotObjectBase* slotObj)
{
    QT_DEFINITION(void (*)(int, Qt::TimerType, const QObject*, QtPrivate::QSlotObjectBase*),
                  "_ZN6QTimer14singleShotImplEiN2Qt9TimerTypeEPK7QObjectPN9QtPrivate15QSlotObjectBaseE");
    if (const void* key = threadKey(receiver))
        handOver(key);
    qt(msec, timerType, receiver, slotObj);
}

void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    QT_DEFINITION(void (*)(QObject*, QEvent*, int), "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    handOver(event);
    qt(receiver, event, priority);
}

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                   void* ret)
{
    QT_DEFINITION(bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*),
                  "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    const void* key = threadKey(object);
    if (key)
        handOver(key);
    const bool invoked = qt(object, slot, type, ret);
    if (key && type == Qt::BlockingQueuedConnection)
        takeOver(completionKey(key));
    return invoked;
}

bool QMetaObject::invokeMethod(QObject* object, const char* member, Qt::ConnectionType type,
                               QGenericReturnArgument ret, QGenericArgument val0, QGenericArgument val1,
                               QGenericArgument val2, QGenericArgument val3, QGenericArgument val4,
                               QGenericArgument val5, QGenericArgument val6, QGenericArgument val7,
                               QGenericArgument val8, QGenericArgument val9)
{
    QT_DEFINITION(bool (*)(QObject*, const char*, Qt::ConnectionType, QGenericReturnArgument, QGenericArgument,
                           QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                           QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                           QGenericArgument),
                  "_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16"
                  "QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_");
    const void* key = threadKey(object);
    if (key)
        handOver(key);
    const bool invoked = qt(object, member, type, ret, val0, val1, val2, val3, val4, val5, val6, val7, val8, val9);
    if (key && type == Qt::BlockingQueuedConnection)
        takeOver(completionKey(key));
    return invoked;
}

#endif // __SANITIZE_THREAD__
