#include "InPlaceWriter.h"

#include "TargetLock.h"
#include "WriteTarget.h"
#include "io/WriteFailureCause.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
// 0 when the file open on `descriptor` can grow to `size` bytes, else the system's error.
int roomFor(int descriptor, qint64 size)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(size) > limit.rlim_cur)
        return EFBIG;
    if (size == 0 || ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    // No reservation on this file system: the free space must hold what the file grows by.
    struct stat file{};
    struct statvfs disk{};
    if (::fstat(descriptor, &file) != 0 || ::fstatvfs(descriptor, &disk) != 0)
        return errno;
    return size - file.st_size > qint64(disk.f_bavail) * qint64(disk.f_frsize) ? ENOSPC : 0;
}

// 0 once the whole content is written from `offset` on (-1: where the node is), else the
// system's error.
int writeAll(int descriptor, const QByteArray& content, qint64 offset)
{
    for (qint64 done = 0; done < content.size();) {
        const char* from = content.constData() + done;
        const size_t left = size_t(content.size() - done);
        const ssize_t put = offset < 0 ? ::write(descriptor, from, left) : ::pwrite(descriptor, from, left, offset + done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return put < 0 ? errno : ENOSPC;
        done += put;
    }
    return 0;
}

// A FIFO whose reader left answers with SIGPIPE, which would end the program: it is held back
// for this thread while it writes, and the write tells EPIPE instead.
class PipeSignalHeld
{
public:
    PipeSignalHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
    }

    ~PipeSignalHeld()
    {
        const timespec none{0, 0};
        while (sigtimedwait(&m_pipe, nullptr, &none) == SIGPIPE) {
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }

private:
    sigset_t m_pipe{};
    sigset_t m_previous{};
};
}

InPlaceWriter::InPlaceWriter(const WriteTarget& target)
    : m_target(target)
{
    m_content.open(QIODevice::WriteOnly);
}

QString InPlaceWriter::commit()
{
    const QByteArray content = m_content.data();
    m_content.close();
    m_content.setData(QByteArray());
    return commit(content);
}

QString InPlaceWriter::commit(const QByteArray& content)
{
    if (m_target.exists() && !S_ISREG(m_target.status().st_mode))
        return writeNode(content);
    return writeFile(content);
}

QString InPlaceWriter::writeFile(const QByteArray& content)
{
    // A new file is made only where nothing can be written beside it (append-only folder).
    const int flags = m_target.exists() ? O_WRONLY | O_CLOEXEC : O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    const int descriptor = ::open(m_target.path().constData(), flags, 0666);
    if (descriptor < 0)
        return WriteFailureCause::ofOpening(errno);
    // Another writer's content is never mixed with this one.
    int error = TargetLock::take(descriptor);
    if (error == 0)
        error = roomFor(descriptor, content.size());
    if (error == 0)
        error = writeAll(descriptor, content, 0);
    if (error == 0 && (::ftruncate(descriptor, content.size()) != 0 || ::fsync(descriptor) != 0))
        error = errno;
    if (error != 0 && !m_target.exists() && ::ftruncate(descriptor, 0) == 0)
        ::unlink(m_target.path().constData());
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    return error == 0 ? QString() : WriteFailureCause::ofWriting(error);
}

QString InPlaceWriter::writeNode(const QByteArray& content)
{
    // Without a reader a FIFO is refused at once rather than waited on for good.
    const int descriptor = ::open(m_target.path().constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return WriteFailureCause::ofOpening(errno);
    int error = ::fcntl(descriptor, F_SETFL, 0) == 0 ? 0 : errno;
    if (error == 0) {
        const PipeSignalHeld held;
        error = writeAll(descriptor, content, -1);
    }
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    return error == 0 ? QString() : WriteFailureCause::ofWriting(error);
}
