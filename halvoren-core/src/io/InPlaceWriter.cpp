#include "InPlaceWriter.h"

#include "DescriptorDevice.h"
#include "TargetLock.h"
#include "WriteTarget.h"
#include "PipeSignalHold.h"
#include "io/WriteFailureCause.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
const qint64 blockSize = 64 * 1024;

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

// 0 once `size` bytes of `source` are written into `target` from `offset` on (-1: where the
// node is), else the system's error.
int copyAll(int source, qint64 size, int target, qint64 offset)
{
    QByteArray block(int(blockSize), '\0');
    for (qint64 done = 0; done < size;) {
        const ssize_t got = ::pread(source, block.data(), size_t(qMin(blockSize, size - done)), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        for (ssize_t put = 0; put < got;) {
            const ssize_t now = offset < 0 ? ::write(target, block.constData() + put, size_t(got - put))
                                           : ::pwrite(target, block.constData() + put, size_t(got - put),
                                                      offset + done + put);
            if (now < 0 && errno == EINTR)
                continue;
            if (now <= 0)
                return now < 0 ? errno : ENOSPC;
            put += now;
        }
        done += got;
    }
    return 0;
}

// An unnamed file in `folder`; -1 where the folder takes none.
int unnamedFileIn(const QByteArray& folder)
{
    return ::open(folder.constData(), O_RDWR | O_TMPFILE | O_EXCL | O_CLOEXEC, 0600);
}
}

InPlaceWriter::InPlaceWriter(WriteTarget& target)
    : m_target(target)
{
}

InPlaceWriter::~InPlaceWriter()
{
    m_device.reset();
    if (m_gathered >= 0)
        ::close(m_gathered);
}

int InPlaceWriter::open()
{
    // On the target's disk first: a large content does not sit in memory.
    m_gathered = unnamedFileIn(m_target.folder());
    if (m_gathered < 0)
        m_gathered = unnamedFileIn(QFile::encodeName(QDir::tempPath()));
    if (m_gathered < 0)
        m_gathered = ::memfd_create("halvoren-content", MFD_CLOEXEC);
    if (m_gathered < 0)
        return errno;
    m_device.reset(new DescriptorDevice(m_gathered));
    return 0;
}

QIODevice* InPlaceWriter::device() const
{
    return m_device.data();
}

int InPlaceWriter::writeError() const
{
    return m_device ? m_device->systemError() : 0;
}

QString InPlaceWriter::commit()
{
    if (writeError() != 0)
        return WriteFailureCause::ofWriting(writeError());
    return commitFrom(m_gathered);
}

QString InPlaceWriter::commitFrom(int source)
{
    struct stat gathered{};
    if (::fstat(source, &gathered) != 0)
        return WriteFailureCause::ofWriting(errno);
    if (m_target.way() == WriteTarget::Way::IntoNode)
        return writeNode(source, gathered.st_size);
    return writeFile(source, gathered.st_size);
}

QString InPlaceWriter::writeFile(int source, qint64 size)
{
    int descriptor = -1;
    int error = 0;
    if (m_target.exists()) {
        // Another writer's content is never mixed with this one.
        error = m_target.hold();
        if (error != 0 && error != EAGAIN)
            return WriteFailureCause::ofOpening(error);
        descriptor = m_target.heldDescriptor();
    } else {
        // A new file is made only where nothing can be written beside it (append-only folder).
        descriptor = ::open(m_target.path().constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0)
            return WriteFailureCause::ofOpening(errno);
        error = TargetLock::take(descriptor);
    }
    if (error == 0)
        error = roomFor(descriptor, size);
    if (error == 0)
        error = copyAll(source, size, descriptor, 0);
    if (error == 0 && (::ftruncate(descriptor, size) != 0 || ::fsync(descriptor) != 0))
        error = errno;
    if (m_target.exists()) {
        m_target.release();
    } else {
        if (error != 0 && ::ftruncate(descriptor, 0) == 0)
            ::unlink(m_target.path().constData());
        if (::close(descriptor) != 0 && error == 0)
            error = errno;
    }
    return error == 0 ? QString() : WriteFailureCause::ofWriting(error);
}

QString InPlaceWriter::writeNode(int source, qint64 size)
{
    // Without a reader a FIFO is refused at once rather than waited on for good.
    const int descriptor = ::open(m_target.path().constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return WriteFailureCause::ofOpening(errno);
    int error = ::fcntl(descriptor, F_SETFL, 0) == 0 ? 0 : errno;
    if (error == 0) {
        const PipeSignalHold held;
        error = copyAll(source, size, descriptor, -1);
    }
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    return error == 0 ? QString() : WriteFailureCause::ofWriting(error);
}
