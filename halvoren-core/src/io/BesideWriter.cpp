#include "BesideWriter.h"

#include "CarriedAttributes.h"
#include "DescriptorDevice.h"
#include "HiddenFileNames.h"
#include "WriteTarget.h"
#include "io/WriteFailureCause.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

BesideWriter::BesideWriter(WriteTarget& target)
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
    m_folder = ::open(m_target.folder().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return errno;
    m_descriptor = names.create(m_folder, &m_name);
    if (m_descriptor < 0) {
        const int error = errno;
        discard();
        return error;
    }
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

QString BesideWriter::commit(int* renameError)
{
    *renameError = 0;
    if (writeError() != 0)
        return WriteFailureCause::ofWriting(writeError());
    // Synced first, so that a disk that takes the bytes late still tells.
    if (sync() != 0)
        return WriteFailureCause::ofWriting(errno);
    // Renamed over only what was looked at: a FIFO or a link put there since is left alone.
    const QString changed = m_target.changeSinceInspected();
    if (!changed.isEmpty())
        return changed;
    // Held from here to the rename: another writer of this program waits, and one that
    // appends under its lock would write on into a file no name reaches any more.
    // A target that cannot be opened (a busy executable) has no holder's lock to meet.
    if (m_target.hold() == EAGAIN)
        return WriteFailureCause::ofWriting(EAGAIN);
    // The hidden file is still held while it is renamed: no other writer takes it for a leftover.
    const bool renamed = ::renameat(m_folder, m_name.constData(), m_folder, m_target.name().constData()) == 0;
    const int error = errno;
    m_target.release();
    if (!renamed) {
        *renameError = error;
        return tr("remplacement impossible : %1").arg(WriteFailureCause::reason(error));
    }
    m_name.clear();
    discard();
    return QString();
}

void BesideWriter::discard()
{
    m_device.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_name.isEmpty())
        ::unlinkat(m_folder, m_name.constData(), 0);
    m_name.clear();
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
}
