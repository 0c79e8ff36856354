#include "log/LogFileLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Halvoren {
namespace Core {
namespace Log {

namespace {

bool setLock(int descriptor, int command, short type)
{
    struct flock region{};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    region.l_start = 0;
    region.l_len = 0;
    int result;
    do
        result = ::fcntl(descriptor, command, &region);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

// The lock is the process's, whichever thread takes it: a thread of its own waits for it in
// the kernel's queue (a program taking it for each of its lines lets go only for an instant,
// which trying again from time to time would seldom meet), while the line waits for that
// thread a bounded time only.
struct LogFileLock::State
{
    explicit State(int descriptor) : descriptor(descriptor) {}
    ~State()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }

    void takeOnRequest()
    {
        std::unique_lock<std::mutex> guard(mutex);
        for (;;) {
            changed.wait(guard, [this] { return requested || ending; });
            if (ending)
                return;
            guard.unlock();
            // Another error than a lock held elsewhere (no locks on this file system) holds
            // nothing back: the line goes on as if it held the lock.
            setLock(descriptor, F_SETLKW, F_WRLCK);
            guard.lock();
            requested = false;
            if (wanted) {
                held = true;
                changed.notify_all();
            } else {
                // Nobody waits for it any more: let the other programs have it.
                setLock(descriptor, F_SETLK, F_UNLCK);
            }
        }
    }

    const int descriptor;
    std::mutex mutex;
    std::condition_variable changed;
    bool requested = false;
    bool wanted = false;
    bool held = false;
    bool ending = false;
};

LogFileLock::LogFileLock(const std::string& fileName)
{
    // Closing any descriptor of the file lets the process's lock go: this one stays open.
    const int descriptor = fileName.empty() ? -1 : ::open(fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return;
    m_state = std::make_shared<State>(descriptor);
    const std::shared_ptr<State> state = m_state;
    std::thread([state] { state->takeOnRequest(); }).detach();
}

LogFileLock::~LogFileLock()
{
    if (!m_state)
        return;
    // The thread may be waiting for another program's lock: it ends once it has it, not here.
    const std::lock_guard<std::mutex> guard(m_state->mutex);
    m_state->ending = true;
    m_state->wanted = false;
    m_state->changed.notify_all();
}

bool LogFileLock::lock(std::chrono::milliseconds bound)
{
    if (!m_state)
        return true;
    std::unique_lock<std::mutex> guard(m_state->mutex);
    // Still waited for since an earlier line gave up: still held by the other program.
    if (m_state->requested)
        return false;
    m_state->requested = true;
    m_state->wanted = true;
    m_state->changed.notify_all();
    if (m_state->changed.wait_for(guard, bound, [this] { return m_state->held; }))
        return true;
    m_state->wanted = false;
    return false;
}

void LogFileLock::unlock()
{
    if (!m_state)
        return;
    const std::lock_guard<std::mutex> guard(m_state->mutex);
    if (!m_state->held)
        return;
    setLock(m_state->descriptor, F_SETLK, F_UNLCK);
    m_state->held = false;
    m_state->wanted = false;
}

bool LogFileLock::isHeldElsewhere() const
{
    if (!m_state)
        return false;
    struct flock region{};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    region.l_start = 0;
    region.l_len = 0;
    // The process's own lock never conflicts: only another process is named.
    return ::fcntl(m_state->descriptor, F_GETLK, &region) == 0 && region.l_type != F_UNLCK;
}

} // namespace Log
} // namespace Core
} // namespace Halvoren
