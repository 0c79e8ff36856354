/*
 * Delays disk calls under one folder and counts them. The constructor publishes folder and delays
 * in a state shared by the process, wait() reads it on the calling thread, and the destructor
 * switches it off. There is a single such state, so only one SlowDisk should live at a time.
 */
#include "SlowDisk.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace
{
struct Slowing
{
    std::mutex lock;
    std::string folder;
    int openMSecs = 0;
    int flushMSecs = 0;
    int listMSecs = 0;
    pthread_t owner{};
    std::atomic<bool> active{false};
    std::atomic<int> calls{0};
    std::atomic<int> ownerCalls{0};
};

Slowing& slowing()
{
    static Slowing state;
    return state;
}
}

void SlowDisk::wait(const std::string& path, DiskCallHooks::Step step)
{
    using Step = DiskCallHooks::Step;
    Slowing& state = slowing();
    // Read without the lock, so calls cost little while no disk is slowed.
    if (!state.active.load(std::memory_order_acquire))
        return;
    int msecs = 0;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        // The added '/' lets the folder itself match, as when it is listed.
        if ((path + '/').compare(0, state.folder.size(), state.folder) != 0)
            return;
        msecs = step == Step::Open ? state.openMSecs : step == Step::Flush ? state.flushMSecs : state.listMSecs;
        ++state.calls;
        if (pthread_equal(pthread_self(), state.owner))
            ++state.ownerCalls;
    }
    // Sleeps after the lock is released, so calls from several threads wait side by side and not
    // one after another.
    std::this_thread::sleep_for(std::chrono::milliseconds(msecs));
}

SlowDisk::SlowDisk(const QString& folder, int openMSecs, int flushMSecs, int listMSecs)
{
    DiskCallHooks::install();
    Slowing& state = slowing();
    std::lock_guard<std::mutex> guard(state.lock);
    // Canonical, with links resolved, so the folder must exist already.
    state.folder = QFile::encodeName(QDir(folder).canonicalPath()).toStdString() + '/';
    state.openMSecs = openMSecs;
    state.flushMSecs = flushMSecs;
    state.listMSecs = listMSecs;
    state.owner = pthread_self();
    state.calls = 0;
    state.ownerCalls = 0;
    // Stored last: a thread that sees true also sees the fields set above.
    state.active.store(true, std::memory_order_release);
}

SlowDisk::~SlowDisk()
{
    // A call already past the check in wait() still finishes its delay.
    slowing().active.store(false, std::memory_order_release);
}

int SlowDisk::slowedCalls() const
{
    return slowing().calls;
}

int SlowDisk::slowedCallsOnThisThread() const
{
    return slowing().ownerCalls;
}
