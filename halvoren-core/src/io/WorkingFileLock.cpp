#include "io/WorkingFileLock.h"

#include "LinkFollowRule.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

WorkingFileLock::~WorkingFileLock()
{
    release();
}

int WorkingFileLock::take(const QString& fileName, bool create)
{
    release();
    // Read-only is enough to lock: a leftover the user can no longer write is still seen.
    const int flags = O_RDONLY | O_NOCTTY | O_NONBLOCK | (create ? O_CREAT : 0);
    const int descriptor = LinkFollowRule::open(fileName, flags);
    if (descriptor < 0)
        return errno;
    int locked = -1;
    do
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(descriptor);
        return error;
    }
    m_descriptor = descriptor;
    return 0;
}

void WorkingFileLock::release()
{
    if (m_descriptor < 0)
        return;
    ::close(m_descriptor);
    m_descriptor = -1;
}

void WorkingFileLock::takeOver(WorkingFileLock& other)
{
    if (&other == this)
        return;
    release();
    m_descriptor = other.m_descriptor;
    other.m_descriptor = -1;
}
