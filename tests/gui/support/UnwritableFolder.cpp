/*
 * Takes write access from a folder on construction and gives it back on destruction, both through
 * set(), whose result the constructor keeps for isUnwritable().
 */
#include "UnwritableFolder.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

UnwritableFolder::UnwritableFolder(const QString& folder)
    : m_folder(folder)
    , m_unwritable(set(folder, true))
{
}

UnwritableFolder::~UnwritableFolder()
{
    set(m_folder, false);
}

bool UnwritableFolder::set(const QString& folder, bool unwritable)
{
    // The effective user decides, since it is the one whose rights the kernel checks.
    if (::geteuid() != 0)
        return QFile::setPermissions(folder, unwritable ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                              | QFileDevice::ExeOwner);
    int flags = unwritable ? FS_IMMUTABLE_FL : 0;
    // A read-only descriptor is enough: the flags are set through ioctl, not by writing to the
    // folder.
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool done = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    if (descriptor >= 0)
        ::close(descriptor);
    return done;
}
