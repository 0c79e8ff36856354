/*
 * Judges an entry's type, age and lock on one descriptor, so a path renamed meanwhile cannot mix
 * two entries.
 */
#include "WriterLeftover.h"

#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Older than the moment between a writer's making of its entry and its lock on it.
const time_t leftoverAge = 60;
}

// O_NONBLOCK keeps a FIFO from stalling the open.
WriterLeftover::WriterLeftover(const QByteArray& path)
    : m_descriptor(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
{
}

WriterLeftover::~WriterLeftover()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool WriterLeftover::isDead()
{
    struct stat found{};
    // An entry modified at second 1000 passes from 1061; locking last leaves younger ones
    // unlocked.
    return m_descriptor >= 0 && ::fstat(m_descriptor, &found) == 0
        && (S_ISREG(found.st_mode) || S_ISDIR(found.st_mode)) && found.st_mtime + leftoverAge < ::time(nullptr)
        && ::flock(m_descriptor, LOCK_EX | LOCK_NB) == 0;
}

void WriterLeftover::holdOwn(int descriptor)
{
    ::flock(descriptor, LOCK_EX | LOCK_NB);
}
