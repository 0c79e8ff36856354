#include "WriteTarget.h"

#include "io/WriteFailureCause.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
// The system's own limit on a chain of links.
const int linkHops = 40;

// The file at the end of a chain of symbolic links; a missing end is where the file is made.
QByteArray resolvedTarget(const QString& fileName)
{
    QByteArray path = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    for (int hop = 0; hop < linkHops; ++hop) {
        char link[PATH_MAX];
        const ssize_t size = ::readlink(path.constData(), link, sizeof link);
        if (size < 0)
            return path;
        const QByteArray next(link, int(size));
        path = next.startsWith('/') ? next : path.left(path.lastIndexOf('/') + 1) + next;
    }
    // Still a link: opening it tells the loop.
    return path;
}
}

WriteTarget::WriteTarget(const QString& fileName)
    : m_path(resolvedTarget(fileName))
{
}

QByteArray WriteTarget::folder() const
{
    const int slash = m_path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : m_path.left(slash);
}

QByteArray WriteTarget::name() const
{
    return m_path.mid(m_path.lastIndexOf('/') + 1);
}

WriteTarget::Way WriteTarget::inspect()
{
    m_refusal.clear();
    m_exists = ::stat(m_path.constData(), &m_status) == 0;
    if (!m_exists && errno != ENOENT)
        return refuse(WriteFailureCause::ofOpening(errno));
    if (!m_exists)
        return folderRefusesRenames() ? Way::InPlace : Way::Beside;
    if (S_ISDIR(m_status.st_mode))
        return refuse(WriteFailureCause::ofOpening(EISDIR));
    if (S_ISSOCK(m_status.st_mode))
        return refuse(tr("ouverture impossible : le chemin désigne une socket, pas un fichier"));
    // Asked as the user who writes, whatever started the process.
    if (::faccessat(AT_FDCWD, m_path.constData(), W_OK, AT_EACCESS) != 0)
        return refuse(WriteFailureCause::ofOpening(errno));
    if (!S_ISREG(m_status.st_mode))
        return Way::IntoNode;
    // Every name of the file must show the new content.
    if (m_status.st_nlink > 1 || folderRefusesRenames())
        return Way::InPlace;
    return Way::Beside;
}

WriteTarget::Way WriteTarget::refuse(const QString& cause)
{
    m_refusal = cause;
    return Way::Refused;
}

// An append-only folder takes a new file but lets none be renamed over nor removed: a file
// written beside would stay there.
bool WriteTarget::folderRefusesRenames() const
{
    const int descriptor = ::open(folder().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    int flags = 0;
    const bool known = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(descriptor);
    return known && (flags & FS_APPEND_FL) != 0;
}
