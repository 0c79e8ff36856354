/*
 * Gathers written bytes behind one descriptor whose backing file may change along the way.
 * prepare() must succeed before the first write, as it finds the file and opens the device.
 * writeData() then appends at m_size through put(), and moveTo() changes the place by copying what
 * is held before letting go of the old file.
 */
#include "GatheredContent.h"

#include "HiddenFileNames.h"
#include "WriteTarget.h"
#include "io/WriteFailureCause.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
const qint64 blockSize = 64 * 1024;
// Small contents (settings, reports) never leave memory; a large one goes to disk.
const qint64 memoryLimit = 16 * 1024 * 1024;

// An unnamed file in `folder`; -1 where the folder takes none.
int unnamedFileIn(const QByteArray& folder)
{
    // O_EXCL beside O_TMPFILE forbids naming the file later, so it vanishes with its last
    // descriptor.
    return ::open(folder.constData(), O_RDWR | O_TMPFILE | O_EXCL | O_CLOEXEC, 0600);
}
}

GatheredContent::GatheredContent(const WriteTarget& target)
    : m_target(target)
{
}

GatheredContent::~GatheredContent()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    // Before m_folder is closed, since the name is resolved against it.
    if (!m_name.isEmpty())
        ::unlinkat(m_folder, m_name.constData(), 0);
    if (m_folder >= 0)
        ::close(m_folder);
}

int GatheredContent::prepare()
{
    m_descriptor = unnamedFileIn(m_target.folder());
    if (m_descriptor < 0) {
        // A disk without unnamed files (FUSE, some network disks) still takes a named one
        // where the folder is writable.
        m_folder = ::open(m_target.folder().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folder >= 0)
            m_descriptor = HiddenFileNames(m_target.folder(), m_target.name()).create(m_folder, &m_name);
    }
    // Nothing is held yet, so moveTo() has nothing to copy here.
    if (m_descriptor < 0) {
        if (const int error = moveTo(Place::Memory))
            return error;
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return 0;
}

qint64 GatheredContent::writeData(const char* data, qint64 size)
{
    if (m_systemError != 0)
        return -1;
    // Judged before the write: with 10 MiB held, a block of 8 MiB would pass the 16 MiB limit, so
    // the content moves first. A refused move is ignored because the content then stays in memory
    // and the block goes there.
    if (m_place == Place::Memory && !m_temporaryFolderTried && m_size + size > memoryLimit) {
        m_temporaryFolderTried = true;
        moveTo(Place::TemporaryFolder);
    }
    int error = put(data, size);
    // m_size has not advanced, so the move copies only the blocks written whole, and the second
    // put() starts this block again from its first byte.
    if (error != 0 && m_place == Place::TemporaryFolder && moveTo(Place::Memory) == 0)
        error = put(data, size);
    if (error != 0)
        return fail(error);
    m_size += size;
    return size;
}

int GatheredContent::put(const char* data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        // The position is given explicitly and counted from m_size, so the descriptor's own file
        // position plays no part.
        const ssize_t now = ::pwrite(m_descriptor, data + done, size_t(size - done), m_size + done);
        if (now < 0 && errno == EINTR)
            continue;
        // A write that takes nothing without an error still means the disk took nothing.
        if (now <= 0)
            return now < 0 ? errno : ENOSPC;
        done += now;
    }
    return 0;
}

// 0 once what was written is in the new place, else the system's error, the content staying
// where it was.
int GatheredContent::moveTo(Place place)
{
    const int moved = place == Place::Memory ? ::memfd_create("halvoren-content", MFD_CLOEXEC)
                                             : unnamedFileIn(QFile::encodeName(QDir::tempPath()));
    if (moved < 0)
        return errno;
    if (m_descriptor >= 0) {
        // The former descriptor is closed only after a full copy; on failure the new file goes and
        // the members stay as they were.
        if (const int error = copy(m_descriptor, m_size, moved, 0)) {
            ::close(moved);
            return error;
        }
        ::close(m_descriptor);
    }
    m_descriptor = moved;
    m_place = place;
    return 0;
}

int GatheredContent::fail(int systemError)
{
    m_systemError = systemError;
    setErrorString(WriteFailureCause::ofWriting(systemError));
    return -1;
}

int GatheredContent::copy(int source, qint64 size, int target, qint64 offset)
{
    QByteArray block(int(blockSize), '\0');
    for (qint64 done = 0; done < size;) {
        // pread leaves the source's file position alone. 100000 bytes are read as 65536, then
        // 34464.
        const ssize_t got = ::pread(source, block.data(), size_t(qMin(blockSize, size - done)), done);
        if (got < 0 && errno == EINTR)
            continue;
        // An end of file before `size` bytes means the source is shorter than was promised,
        // reported as EIO rather than as a short copy.
        if (got <= 0)
            return got < 0 ? errno : EIO;
        for (ssize_t put = 0; put < got;) {
            // A negative offset uses plain write, which continues from the target's current
            // position.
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
