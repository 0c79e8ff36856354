#ifndef HALVOREN_LOGFILELOCK_H
#define HALVOREN_LOGFILELOCK_H

#include <chrono>
#include <memory>
#include <string>

namespace Halvoren {
namespace Core {
namespace Log {

// The lock file through which the programs writing one log file take turns: the same
// process-wide record lock (fcntl) log4cplus takes on it, so that every program using
// log4cplus's lock file excludes this one and the reverse. Unlike log4cplus's, it is never
// waited for without an end: another program may hold it for good.
class LogFileLock
{
public:
    // Opens (creating it) the lock file `fileName`; none when the name is empty or the file
    // cannot be opened, and then every lock is taken at once.
    explicit LogFileLock(const std::string& fileName);
    ~LogFileLock();

    LogFileLock(const LogFileLock&) = delete;
    LogFileLock& operator=(const LogFileLock&) = delete;

    // Takes the lock, waiting for at most `bound`; false when another program holds it
    // longer, and then at once, without waiting again, as long as it keeps holding it.
    bool lock(std::chrono::milliseconds bound);
    void unlock();
    // Whether the system names another program holding the lock now: a lock not taken within
    // its bound may only mean that the thread taking it was not run in time.
    bool isHeldElsewhere() const;

private:
    struct State;
    // Shared with the thread that waits on the lock: it may outlive this object while another
    // program holds the lock.
    std::shared_ptr<State> m_state;
};

} // namespace Log
} // namespace Core
} // namespace Halvoren

#endif // HALVOREN_LOGFILELOCK_H
