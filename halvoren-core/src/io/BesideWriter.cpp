#include "BesideWriter.h"

#include "CarriedAttributes.h"
#include "DescriptorDevice.h"
#include "HiddenFileNames.h"
#include "TargetLock.h"
#include "WriteTarget.h"
#include "io/WriteFailureCause.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

BesideWriter::BesideWriter(const WriteTarget& target)
    : m_target(target)
{
}

BesideWriter::~BesideWriter()
{
    discard();
}

int BesideWriter::open()
{
    const HiddenFileNames names(m_target.folder(), m_target.name());
    names.removeLeftovers();
    m_descriptor = names.create(&m_name);
    if (m_descriptor < 0)
        return errno;
    if (m_target.exists() && !CarriedAttributes::carry(m_target.path(), m_target.status(), m_descriptor)) {
        discard();
        return EPERM;
    }
    m_device.reset(new DescriptorDevice(m_descriptor));
    return 0;
}

QIODevice* BesideWriter::device() const
{
    return m_device.data();
}

int BesideWriter::writeError() const
{
    return m_device ? m_device->systemError() : 0;
}

int BesideWriter::sync()
{
    return ::fsync(m_descriptor) == 0 ? 0 : errno;
}

QString BesideWriter::commit(bool* renameRefused)
{
    *renameRefused = false;
    if (writeError() != 0)
        return WriteFailureCause::ofWriting(writeError());
    // Synced first, so that a disk that takes the bytes late still tells.
    if (sync() != 0)
        return WriteFailureCause::ofWriting(errno);
    // Held from here to the rename: another program appending to the target under its lock
    // would write on into a file no name reaches any more.
    const int held = m_target.exists() ? ::open(m_target.path().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    const int locked = held >= 0 ? TargetLock::take(held) : 0;
    // The hidden file is still held while it is renamed: no other writer takes it for a leftover.
    const bool renamed = locked == 0 && ::rename(m_name.constData(), m_target.path().constData()) == 0;
    const int error = errno;
    if (held >= 0)
        ::close(held);
    if (locked != 0)
        return WriteFailureCause::ofWriting(locked);
    if (!renamed) {
        *renameRefused = true;
        return tr("remplacement impossible : %1").arg(WriteFailureCause::reason(error));
    }
    m_name.clear();
    discard();
    return QString();
}

bool BesideWriter::readBack(QByteArray* content) const
{
    struct stat written{};
    if (::fstat(m_descriptor, &written) != 0)
        return false;
    content->resize(int(written.st_size));
    for (qint64 done = 0; done < content->size();) {
        const ssize_t got = ::pread(m_descriptor, content->data() + done, size_t(content->size() - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

void BesideWriter::discard()
{
    m_device.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_name.isEmpty())
        ::unlink(m_name.constData());
    m_name.clear();
}
