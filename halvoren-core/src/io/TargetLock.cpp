#include "TargetLock.h"

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>

namespace
{
const int stepMilliseconds = 10;

// A record lock of the open file, not of the process, so that it does not go with another
// descriptor's close; it meets the locks lockf and fcntl take.
int takeRecordLock(int descriptor)
{
    struct flock whole{};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(descriptor, F_OFD_SETLK, &whole) == 0)
        return 0;
    // A file system without record locks has none another program could hold.
    return errno == EACCES || errno == EAGAIN ? EAGAIN : 0;
}

int takeFileLock(int descriptor)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        return 0;
    return errno == EWOULDBLOCK ? EAGAIN : 0;
}
}

int TargetLock::take(int descriptor, int waitMSecs)
{
    const timespec step{0, stepMilliseconds * 1000000L};
    for (int waited = 0;; waited += stepMilliseconds) {
        const int error = takeRecordLock(descriptor) == 0 ? takeFileLock(descriptor) : EAGAIN;
        if (error != EAGAIN || waited >= waitMSecs)
            return error;
        ::nanosleep(&step, nullptr);
    }
}
