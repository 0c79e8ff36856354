// Teaches ThreadSanitizer how Qt orders threads, for the build made with it only.
//
// Debian's Qt is not built with ThreadSanitizer: its locks are futexes and atomics inside
// libQt5Core, and its event queue is guarded by them, so ThreadSanitizer sees neither. Every
// value handed over by a queued call, and every value guarded by a QMutex, would then show as
// a race. This file puts the orderings back where our code meets Qt:
// - the lock calls our code makes (QMutex, QBasicMutex's slow path, QReadWriteLock,
//   QWaitCondition, QSemaphore) are defined here, and forward to Qt's after telling
//   ThreadSanitizer what they acquire or release; the dynamic linker finds this library before
//   libQt5Core, so our calls (not Qt's calls to itself) come here. Qt's definitions are looked up
//   once, when this library is loaded;
// - each hand-over has a key of its own, and Qt's event-notification hook, which runs in the
//   receiving thread before an event is handled, acquires it. A queued call's key is its event:
//   while a thread emits a signal, or asks for an invokeMethod or a single-shot timer, Qt
//   allocates the queued call's event in that thread, and the allocation releases on its address.
//   Each copy of a queued call's arguments releases on its own address once made (every
//   registered type's constructor is wrapped), as the copies are made after the event. An event
//   our code posts releases on the event itself; a run handed to the thread pool on itself. A
//   timer event needs nothing: its timer was started in its own thread, after what that thread
//   received (a single-shot timer aimed at another thread reaches it by a queued call). A
//   blocking queued call is delivered from the hook so that its end can release what the
//   waiting caller acquires once Qt lets it go on;
// - QThread::quit() and exit() release what the thread acquires where Qt orders it after them:
//   when its QThread::exec() returns, and when it emits its own finished() (after run());
//   QThread::wait() acquires what the thread released last, when Qt dropped its thread storage
//   (after its last deferred deletions); QThreadPool::waitForDone() what its functions released;
// - a read lock acquires what writers released, a write lock what readers and writers released.
// A race between two of our threads that no such hand-over orders is still reported. What stays
// wider than Qt's own ordering: the end of any blocking queued call into a thread is acquired by
// every later blocking caller into it.

#if defined(__SANITIZE_THREAD__)

#include "utils/qt/ThreadSanitizerHandOff.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMetaMethod>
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

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

// The sanitizers' allocation hooks, from the header GCC does not ship (allocator_interface.h).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));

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

// Qt's own definition of an interposed function. It is looked up when this library is loaded,
// before its other static objects are made, and before any other thread runs: a function-local
// static instead would be initialised by its first caller under a guard, which ThreadSanitizer
// sees as a release by that caller that every later caller acquires. Libraries loaded before this
// one (Qt's own modules) may call it earlier still, while the process has one thread: such a call
// looks it up itself.
template <typename Function>
class QtDefinition;

template <typename Result, typename... Arguments>
class QtDefinition<Result (*)(Arguments...)>
{
public:
    constexpr explicit QtDefinition(const char* mangledName) : m_mangledName(mangledName) {}

    void lookUp()
    {
        void* symbol = dlsym(RTLD_NEXT, m_mangledName);
        if (!symbol) {
            std::fprintf(stderr, "ThreadSanitizer model: %s not found in Qt\n", m_mangledName);
            std::abort();
        }
        m_function = reinterpret_cast<Result (*)(Arguments...)>(symbol);
    }

    Result operator()(Arguments... arguments)
    {
        if (!m_function)
            lookUp();
        return m_function(std::move(arguments)...);
    }

private:
    const char* const m_mangledName;
    Result (*m_function)(Arguments...) = nullptr;
};

struct QtDefinitionLookUp
{
    template <typename Definition>
    explicit QtDefinitionLookUp(Definition& definition)
    {
        definition.lookUp();
    }
};

} // namespace

#define QT_DEFINITION(name, type, mangledName)                                                             \
    static QtDefinition<type> name(mangledName);                                                           \
    __attribute__((init_priority(101))) static const QtDefinitionLookUp name##LookUp(name)

namespace {

// Keys are addresses inside the object they order, so that they never meet another object's
// (every QObject, a QThread too, is at least two pointers wide) and are forgotten when it is
// freed. Offsets: 1 a blocking call's end, 2 a thread's quit request, 3 a thread's end.
const void* keyInside(const void* object, int offset)
{
    return static_cast<const char*>(object) + offset;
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

// A queued call's event (QMetaCallEvent) stores its signal index in QEvent's tail padding, then
// its sender right after QEvent, the semaphore a blocking caller waits on, and its own fields:
// the slot object, the arguments (the return value first), the function, their count and the
// slot's method offsets, then room for three arguments' pointers and type ids.
struct MetaCallEventFields
{
    const QObject* sender;
    const QSemaphore* semaphore;
    const void* slotObject;
    void** arguments;
    void (*function)();
    int argumentCount;
    ushort methodOffset;
    ushort methodRelative;
};

constexpr size_t metaCallEventSize =
    (sizeof(QEvent) + sizeof(MetaCallEventFields) + 3 * (sizeof(void*) + sizeof(int)) + alignof(void*) - 1)
    / alignof(void*) * alignof(void*);

const MetaCallEventFields& metaCallFields(const QEvent* event)
{
    return *reinterpret_cast<const MetaCallEventFields*>(reinterpret_cast<const char*>(event) + sizeof(QEvent));
}

// How many emissions and requests for a queued call (invokeMethod, single-shot timer) this thread
// is in: Qt allocates their queued calls' events within them.
thread_local int postingDepth = 0;

struct Posting
{
    Posting() { ++postingDepth; }
    ~Posting() { --postingDepth; }
    Posting(const Posting&) = delete;
    Posting& operator=(const Posting&) = delete;
};

// Every allocation of the process passes here: a queued call's event, allocated by the thread
// that posts it, releases what this thread did so far on its own address, which its delivery
// acquires. Another object of that size allocated then (by a direct receiver, say) releases too,
// which orders nothing as no delivery acquires it.
void onAllocated(const volatile void* memory, size_t size)
{
    if (postingDepth > 0 && size == metaCallEventSize)
        handOver(const_cast<const void*>(memory));
}

// ThreadSanitizer installs allocation hooks only in pairs.
void onFreed(const volatile void*) {}

// The destructor and constructor each registered type brought, by type id. A type id is known
// only once Qt registered it, and the registering thread keeps them right after: another thread
// that learned the id in between (from the type's name) waits for them. Relaxed accesses: these
// order nothing between threads.
struct RegisteredFunctions
{
    std::atomic<QMetaType::Destructor> destructor{nullptr};
    std::atomic<QMetaType::Constructor> constructor{nullptr};
};

// Qt numbers registered types from QMetaType::User on; a process registers a few hundred.
constexpr int registeredTypeCapacity = 4096;
RegisteredFunctions registeredTypes[registeredTypeCapacity];

RegisteredFunctions& registeredFunctions(int type)
{
    const int index = type - QMetaType::User;
    if (index < 0 || index >= registeredTypeCapacity) {
        std::fprintf(stderr, "ThreadSanitizer model: type id %d out of its table\n", type);
        std::abort();
    }
    return registeredTypes[index];
}

void keepRegisteredFunctions(int type, QMetaType::Destructor destructor, QMetaType::Constructor constructor)
{
    RegisteredFunctions& functions = registeredFunctions(type);
    QMetaType::Destructor noDestructor = nullptr;
    QMetaType::Constructor noConstructor = nullptr;
    // A type registered again (from another library) keeps its first functions, as Qt does.
    functions.destructor.compare_exchange_strong(noDestructor, destructor, std::memory_order_relaxed);
    functions.constructor.compare_exchange_strong(noConstructor, constructor, std::memory_order_relaxed);
}

template <typename Function>
Function registeredFunction(const std::atomic<Function>& function)
{
    Function kept;
    while (!(kept = function.load(std::memory_order_relaxed)))
        std::this_thread::yield();
    return kept;
}

void destroyRegistered(int type, void* object)
{
    registeredFunction(registeredFunctions(type).destructor)(object);
}

// A copy made for a queued call (while this thread posts one) is handed over on its address,
// which the call's delivery acquires.
void* constructRegistered(int type, void* where, const void* copy)
{
    void* made = registeredFunction(registeredFunctions(type).constructor)(where, copy);
    if (postingDepth > 0)
        handOver(where);
    return made;
}

// Destroyed with the thread's storage, the last thing Qt does in a finishing thread before
// waking those waiting in QThread::wait().
struct ThreadEnd
{
    explicit ThreadEnd(const QThread* thread) : m_thread(thread) {}
    ~ThreadEnd() { handOver(endKey(m_thread)); }
    const QThread* m_thread;
};

// Made when this library is loaded (no guarded first use), never destroyed: threads may end
// after static destruction.
QThreadStorage<ThreadEnd*>& threadEnds = *new QThreadStorage<ThreadEnd*>;

// Every thread that runs Qt code (emits a signal or handles an event) hands its work over to
// QThread::wait() when it ends.
void watchThreadEnd(QThread* thread)
{
    if (!threadEnds.hasLocalData())
        threadEnds.setLocalData(new ThreadEnd(thread));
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
    takeOver(event); // posted by our code, or a queued call's event
    if (event->type() != QEvent::MetaCall || deliveringBlockingCall)
        return false;
    const MetaCallEventFields& fields = metaCallFields(event);
    if (!fields.semaphore) {
        for (int i = 1; i < fields.argumentCount; ++i) {
            if (fields.arguments[i])
                takeOver(fields.arguments[i]); // the copies made for this call
        }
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

// QThread::finished()'s signal index, as the emission callbacks receive it: the signals before
// it in its class and its bases.
int finishedSignalIndex()
{
    const QMetaObject& metaObject = QThread::staticMetaObject;
    const int method = metaObject.indexOfSignal("finished()");
    int index = 0;
    for (int i = 0; i < method; ++i)
        index += metaObject.method(i).methodType() == QMetaMethod::Signal ? 1 : 0;
    return index;
}

const int finishedSignal = finishedSignalIndex();

void onSignalEmitted(QObject* sender, int signalIndex, void**)
{
    QThread* thread = QThread::currentThread();
    watchThreadEnd(thread);
    ++postingDepth;
    // A finishing thread's finished(), after quit() or exit(); its other signals, or the same one
    // emitted by another thread, are not ordered after them.
    if (sender == thread && signalIndex == finishedSignal)
        takeOver(quitKey(sender));
}

// Called once every receiver had the signal.
void onSignalEmissionEnded(QObject* sender, int)
{
    --postingDepth;
    takeOver(completionKey(sender)); // after a blocking queued connection let the emitter go on
}

struct Installer
{
    Installer()
    {
        static QSignalSpyCallbackSet callbacks{&onSignalEmitted, nullptr, &onSignalEmissionEnded, nullptr};
        qt_register_signal_spy_callbacks(&callbacks);
        QInternal::registerCallback(QInternal::EventNotifyCallback, &onEventDelivered);
        __sanitizer_install_malloc_and_free_hooks(&onAllocated, &onFreed);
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

QT_DEFINITION(qtMutexLock, void (*)(QMutex*), "_ZN6QMutex4lockEv");
void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    qtMutexLock(this);
    takeOver(this);
}

QT_DEFINITION(qtMutexTryLock, bool (*)(QMutex*, int), "_ZN6QMutex7tryLockEi");
bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    const bool locked = qtMutexTryLock(this, timeout);
    if (locked)
        takeOver(this);
    return locked;
}

QT_DEFINITION(qtMutexUnlock, void (*)(QMutex*), "_ZN6QMutex6unlockEv");
void QMutex::unlock() noexcept
{
    handOver(this);
    qtMutexUnlock(this);
}

QT_DEFINITION(qtBasicMutexLock, void (*)(QBasicMutex*), "_ZN11QBasicMutex12lockInternalEv");
// QBasicMutex's fast paths are inline atomics on its first word, seen by ThreadSanitizer at the
// same address; only the contended paths go through Qt.
void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT
{
    qtBasicMutexLock(this);
    takeOver(this);
}

QT_DEFINITION(qtBasicMutexTryLock, bool (*)(QBasicMutex*, int), "_ZN11QBasicMutex12lockInternalEi");
bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    const bool locked = qtBasicMutexTryLock(this, timeout);
    if (locked)
        takeOver(this);
    return locked;
}

QT_DEFINITION(qtBasicMutexUnlock, void (*)(QBasicMutex*), "_ZN11QBasicMutex14unlockInternalEv");
void QBasicMutex::unlockInternal() noexcept
{
    handOver(this);
    qtBasicMutexUnlock(this);
}

QT_DEFINITION(qtLockForRead, void (*)(QReadWriteLock*), "_ZN14QReadWriteLock11lockForReadEv");
void QReadWriteLock::lockForRead()
{
    qtLockForRead(this);
    acquireForRead(this);
}

QT_DEFINITION(qtTryLockForRead, bool (*)(QReadWriteLock*), "_ZN14QReadWriteLock14tryLockForReadEv");
bool QReadWriteLock::tryLockForRead()
{
    const bool locked = qtTryLockForRead(this);
    if (locked)
        acquireForRead(this);
    return locked;
}

QT_DEFINITION(qtTryLockForReadWithin, bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock14tryLockForReadEi");
bool QReadWriteLock::tryLockForRead(int timeout)
{
    const bool locked = qtTryLockForReadWithin(this, timeout);
    if (locked)
        acquireForRead(this);
    return locked;
}

QT_DEFINITION(qtLockForWrite, void (*)(QReadWriteLock*), "_ZN14QReadWriteLock12lockForWriteEv");
void QReadWriteLock::lockForWrite()
{
    qtLockForWrite(this);
    acquireForWrite(this);
}

QT_DEFINITION(qtTryLockForWrite, bool (*)(QReadWriteLock*), "_ZN14QReadWriteLock15tryLockForWriteEv");
bool QReadWriteLock::tryLockForWrite()
{
    const bool locked = qtTryLockForWrite(this);
    if (locked)
        acquireForWrite(this);
    return locked;
}

QT_DEFINITION(qtTryLockForWriteWithin, bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock15tryLockForWriteEi");
bool QReadWriteLock::tryLockForWrite(int timeout)
{
    const bool locked = qtTryLockForWriteWithin(this, timeout);
    if (locked)
        acquireForWrite(this);
    return locked;
}

QT_DEFINITION(qtReadWriteLockUnlock, void (*)(QReadWriteLock*), "_ZN14QReadWriteLock6unlockEv");
// Readers release too, for a later writer only: it must see that their reads came first.
void QReadWriteLock::unlock()
{
    release(this);
    qtReadWriteLockUnlock(this);
}

QT_DEFINITION(qtWaitOnMutexUntil, bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer),
              "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
// Waiting unlocks the lock inside Qt and locks it again before returning.
bool QWaitCondition::wait(QMutex* lockedMutex, QDeadlineTimer deadline)
{
    handOver(lockedMutex);
    const bool woken = qtWaitOnMutexUntil(this, lockedMutex, deadline);
    takeOver(lockedMutex);
    return woken;
}

QT_DEFINITION(qtWaitOnMutexFor, bool (*)(QWaitCondition*, QMutex*, unsigned long),
              "_ZN14QWaitCondition4waitEP6QMutexm");
bool QWaitCondition::wait(QMutex* lockedMutex, unsigned long time)
{
    handOver(lockedMutex);
    const bool woken = qtWaitOnMutexFor(this, lockedMutex, time);
    takeOver(lockedMutex);
    return woken;
}

QT_DEFINITION(qtWaitOnReadWriteLockUntil, bool (*)(QWaitCondition*, QReadWriteLock*, QDeadlineTimer),
              "_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer");
bool QWaitCondition::wait(QReadWriteLock* lockedReadWriteLock, QDeadlineTimer deadline)
{
    const bool forWrite = release(lockedReadWriteLock);
    const bool woken = qtWaitOnReadWriteLockUntil(this, lockedReadWriteLock, deadline);
    reacquire(lockedReadWriteLock, forWrite);
    return woken;
}

QT_DEFINITION(qtWaitOnReadWriteLockFor, bool (*)(QWaitCondition*, QReadWriteLock*, unsigned long),
              "_ZN14QWaitCondition4waitEP14QReadWriteLockm");
bool QWaitCondition::wait(QReadWriteLock* lockedReadWriteLock, unsigned long time)
{
    const bool forWrite = release(lockedReadWriteLock);
    const bool woken = qtWaitOnReadWriteLockFor(this, lockedReadWriteLock, time);
    reacquire(lockedReadWriteLock, forWrite);
    return woken;
}

QT_DEFINITION(qtSemaphoreAcquire, void (*)(QSemaphore*, int), "_ZN10QSemaphore7acquireEi");
void QSemaphore::acquire(int n)
{
    qtSemaphoreAcquire(this, n);
    takeOver(this);
}

QT_DEFINITION(qtSemaphoreTryAcquire, bool (*)(QSemaphore*, int), "_ZN10QSemaphore10tryAcquireEi");
bool QSemaphore::tryAcquire(int n)
{
    const bool acquired = qtSemaphoreTryAcquire(this, n);
    if (acquired)
        takeOver(this);
    return acquired;
}

QT_DEFINITION(qtSemaphoreTryAcquireWithin, bool (*)(QSemaphore*, int, int), "_ZN10QSemaphore10tryAcquireEii");
bool QSemaphore::tryAcquire(int n, int timeout)
{
    const bool acquired = qtSemaphoreTryAcquireWithin(this, n, timeout);
    if (acquired)
        takeOver(this);
    return acquired;
}

QT_DEFINITION(qtSemaphoreRelease, void (*)(QSemaphore*, int), "_ZN10QSemaphore7releaseEi");
void QSemaphore::release(int n)
{
    handOver(this);
    qtSemaphoreRelease(this, n);
}

QT_DEFINITION(qtPoolStartRunnable, void (*)(QThreadPool*, QRunnable*, int), "_ZN11QThreadPool5startEP9QRunnablei");
// The pool runs the runnable in one of its threads: RunnableObject::run() takes it over.
void QThreadPool::start(QRunnable* runnable, int priority)
{
    handOver(runnable);
    qtPoolStartRunnable(this, runnable, priority);
}

QT_DEFINITION(qtPoolTryStartRunnable, bool (*)(QThreadPool*, QRunnable*), "_ZN11QThreadPool8tryStartEP9QRunnable");
bool QThreadPool::tryStart(QRunnable* runnable)
{
    handOver(runnable);
    return qtPoolTryStartRunnable(this, runnable);
}

QT_DEFINITION(qtPoolStartFunction, void (*)(QThreadPool*, std::function<void()>, int),
              "_ZN11QThreadPool5startESt8functionIFvvEEi");
void QThreadPool::start(std::function<void()> functionToRun, int priority)
{
    qtPoolStartFunction(this, orderedPoolFunction(this, std::move(functionToRun)), priority);
}

QT_DEFINITION(qtPoolTryStartFunction, bool (*)(QThreadPool*, std::function<void()>),
              "_ZN11QThreadPool8tryStartESt8functionIFvvEE");
bool QThreadPool::tryStart(std::function<void()> functionToRun)
{
    return qtPoolTryStartFunction(this, orderedPoolFunction(this, std::move(functionToRun)));
}

QT_DEFINITION(qtPoolWaitForDone, bool (*)(QThreadPool*, int), "_ZN11QThreadPool11waitForDoneEi");
bool QThreadPool::waitForDone(int msecs)
{
    const bool done = qtPoolWaitForDone(this, msecs);
    takeOver(completionKey(this));
    return done;
}

QT_DEFINITION(qtThreadQuit, void (*)(QThread*), "_ZN7QThread4quitEv");
void QThread::quit()
{
    handOver(quitKey(this));
    qtThreadQuit(this);
}

QT_DEFINITION(qtThreadExit, void (*)(QThread*, int), "_ZN7QThread4exitEi");
void QThread::exit(int returnCode)
{
    handOver(quitKey(this));
    qtThreadExit(this, returnCode);
}

QT_DEFINITION(qtThreadExec, int (*)(QThread*), "_ZN7QThread4execEv");
// The event loop returns once quit() or exit() reached it.
int QThread::exec()
{
    const int returnCode = qtThreadExec(this);
    takeOver(quitKey(this));
    return returnCode;
}

QT_DEFINITION(qtThreadWaitUntil, bool (*)(QThread*, QDeadlineTimer), "_ZN7QThread4waitE14QDeadlineTimer");
bool QThread::wait(QDeadlineTimer deadline)
{
    const bool finished = qtThreadWaitUntil(this, deadline);
    if (finished)
        takeOver(endKey(this));
    return finished;
}

QT_DEFINITION(qtThreadWaitFor, bool (*)(QThread*, unsigned long), "_ZN7QThread4waitEm");
bool QThread::wait(unsigned long time)
{
    const bool finished = qtThreadWaitFor(this, time);
    if (finished)
        takeOver(endKey(this));
    return finished;
}

QT_DEFINITION(qtSingleShot, void (*)(int, Qt::TimerType, const QObject*, QtPrivate::QSlotObjectBase*),
              "_ZN6QTimer14singleShotImplEiN2Qt9TimerTypeEPK7QObjectPN9QtPrivate15QSlotObjectBaseE");
// A timer aimed at another thread is handed to it by a queued call Qt posts from here (or, without
// delay, it is that call).
void QTimer::singleShotImpl(int msec, Qt::TimerType timerType, const QObject* receiver,
                            QtPrivate::QSlotObjectBase* slotObj)
{
    const Posting posting;
    qtSingleShot(msec, timerType, receiver, slotObj);
}

QT_DEFINITION(qtPostEvent, void (*)(QObject*, QEvent*, int), "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    handOver(event);
    qtPostEvent(receiver, event, priority);
}

QT_DEFINITION(qtInvokeMethodImpl, bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*),
              "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                   void* ret)
{
    bool invoked;
    {
        const Posting posting;
        invoked = qtInvokeMethodImpl(object, slot, type, ret);
    }
    if (object && type == Qt::BlockingQueuedConnection)
        takeOver(completionKey(object->thread()));
    return invoked;
}

QT_DEFINITION(qtInvokeMethodByName,
              bool (*)(QObject*, const char*, Qt::ConnectionType, QGenericReturnArgument, QGenericArgument,
                       QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                       QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument),
              "_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16"
              "QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_");
bool QMetaObject::invokeMethod(QObject* object, const char* member, Qt::ConnectionType type,
                               QGenericReturnArgument ret, QGenericArgument val0, QGenericArgument val1,
                               QGenericArgument val2, QGenericArgument val3, QGenericArgument val4,
                               QGenericArgument val5, QGenericArgument val6, QGenericArgument val7,
                               QGenericArgument val8, QGenericArgument val9)
{
    bool invoked;
    {
        const Posting posting;
        invoked = qtInvokeMethodByName(object, member, type, ret, val0, val1, val2, val3, val4, val5, val6, val7,
                                       val8, val9);
    }
    if (object && type == Qt::BlockingQueuedConnection)
        takeOver(completionKey(object->thread()));
    return invoked;
}

QT_DEFINITION(qtRegisterTypedType,
              int (*)(const QByteArray&, QMetaType::TypedDestructor, QMetaType::TypedConstructor, int,
                      QMetaType::TypeFlags, const QMetaObject*),
              "_ZN9QMetaType22registerNormalizedTypeERK10QByteArrayPFviPvEPFS3_iS3_PKvEi6QFlagsINS_8TypeFlagEE"
              "PK11QMetaObject");
// Registered through Qt's variant that passes the type to its functions, so that one constructor
// can wrap every type's own.
int QMetaType::registerNormalizedType(const ::QByteArray& normalizedTypeName, Destructor destructor,
                                      Constructor constructor, int size, QMetaType::TypeFlags flags,
                                      const QMetaObject* metaObject)
{
    if (!destructor || !constructor)
        return -1; // as Qt answers
    const int type =
        qtRegisterTypedType(normalizedTypeName, &destroyRegistered, &constructRegistered, size, flags, metaObject);
    if (type >= QMetaType::User)
        keepRegisteredFunctions(type, destructor, constructor);
    return type;
}

#endif // __SANITIZE_THREAD__
