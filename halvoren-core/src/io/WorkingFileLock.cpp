#include "io/WorkingFileLock.h"

#include "LinkFollowRule.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A few times at most: each retry follows another recording's removal of the file.
const int lockAttempts = 3;

// Whether the path still names the file open on `descriptor`.
bool pathNames(const QString& fileName, int descriptor)
{
    QByteArray path;
    struct stat held{};
    struct stat named{};
    return LinkFollowRule::resolve(fileName, &path) == 0 && ::fstat(descriptor, &held) == 0
        && ::lstat(path.constData(), &named) == 0 && held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}
}

WorkingFileLock::~WorkingFileLock()
{
    release();
}

int WorkingFileLock::create(const QString& fileName)
{
    return lock(fileName, O_RDWR | O_CREAT | O_EXCL);
}

int WorkingFileLock::take(const QString& fileName)
{
    // Read-only is enough to lock: a leftover the user can no longer write is still seen.
    return lock(fileName, O_RDONLY);
}

int WorkingFileLock::lock(const QString& fileName, int flags)
{
    release();
    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
        const int descriptor = LinkFollowRule::open(fileName, flags | O_NOCTTY | O_NONBLOCK);
        if (descriptor < 0)
            return errno;
        int locked = -1;
        do
            locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        // A file system without locks has no holder to meet: the file is this one's anyway.
        if (locked != 0 && errno == EWOULDBLOCK) {
            ::close(descriptor);
            return EWOULDBLOCK;
        }
        if (pathNames(fileName, descriptor)) {
            m_descriptor = descriptor;
            return 0;
        }
        ::close(descriptor);
    }
    return EWOULDBLOCK;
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
