#include "InPlaceWriter.h"

#include "GatheredContent.h"
#include "TargetLock.h"
#include "WriteTarget.h"
#include "PipeSignalHold.h"
#include "io/WriteFailureCause.h"

#include <cerrno>

#include <fcntl.h>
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
}

InPlaceWriter::InPlaceWriter(WriteTarget& target)
    : m_target(target)
{
}

InPlaceWriter::~InPlaceWriter() = default;

int InPlaceWriter::open()
{
    m_gathered.reset(new GatheredContent(m_target));
    return m_gathered->prepare();
}

QIODevice* InPlaceWriter::device() const
{
    return m_gathered.data();
}

int InPlaceWriter::writeError() const
{
    return m_gathered ? m_gathered->systemError() : 0;
}

int InPlaceWriter::contentDescriptor() const
{
    return m_gathered ? m_gathered->descriptor() : -1;
}

QString InPlaceWriter::commit()
{
    if (writeError() != 0)
        return WriteFailureCause::ofWriting(writeError());
    return commitFrom(m_gathered->descriptor());
}

QString InPlaceWriter::commitFrom(int source)
{
    // Written only into what was looked at: whatever took its place since is left alone.
    const QString changed = m_target.changeSinceInspected();
    if (!changed.isEmpty())
        return changed;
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
        error = GatheredContent::copy(source, size, descriptor, 0);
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
        error = GatheredContent::copy(source, size, descriptor, -1);
    }
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    return error == 0 ? QString() : WriteFailureCause::ofWriting(error);
}
