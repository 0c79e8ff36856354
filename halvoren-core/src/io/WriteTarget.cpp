#include "WriteTarget.h"

#include "LinkFollowRule.h"
#include "TargetLock.h"
#include "io/WriteFailureCause.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
// Inode flags a file made anew would not have: set by the user (chattr) on this file.
const int ownInodeFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL
    | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL | FS_NOCOW_FL | FS_PROJINHERIT_FL
#ifdef FS_NOCOMP_FL
    | FS_NOCOMP_FL
#endif
    ;

bool sameNode(const struct stat& one, const struct stat& other)
{
    return one.st_ino == other.st_ino && one.st_dev == other.st_dev;
}
}

WriteTarget::WriteTarget(const QString& fileName, Use use)
    : m_fileName(fileName)
    , m_use(use)
{
    // Known before the first look too, for the folder's questions; a refused link is refused there.
    if (LinkFollowRule::resolve(fileName, &m_path) != 0)
        m_path = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
}

WriteTarget::~WriteTarget()
{
    release();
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
    release();
    m_refusal.clear();
    m_exists = false;
    // The operator's answer holds for what the name stood for then, nothing else.
    const QString changed = m_answered.changeAt(m_fileName);
    if (!changed.isEmpty())
        return refuse(changed);
    m_inspected = AnsweredTarget::of(m_fileName);
    // Resolved at each look: a link put in the target's place since the last one is judged too.
    if (const int refused = LinkFollowRule::resolve(m_fileName, &m_path))
        return refuse(WriteFailureCause::ofOpening(m_fileName, refused));
    m_exists = ::lstat(m_path.constData(), &m_status) == 0;
    if (!m_exists && errno != ENOENT)
        return refuse(WriteFailureCause::ofOpening(errno));
    // A link put there since the path was resolved is never followed.
    if (m_exists && S_ISLNK(m_status.st_mode))
        return refuse(WriteFailureCause::ofOpening(ELOOP));
    if (!m_exists)
        return decide(folderRefusesRenames() ? Way::InPlace : Way::Beside);
    if (S_ISDIR(m_status.st_mode))
        return refuse(WriteFailureCause::ofOpening(EISDIR));
    if (S_ISSOCK(m_status.st_mode))
        return refuse(tr("ouverture impossible : le chemin désigne une socket, pas un fichier"));
    // Read first, a FIFO would wait for a writer and a device give what it streams.
    if (!S_ISREG(m_status.st_mode) && m_use == Use::ReadFirst)
        return refuse(S_ISFIFO(m_status.st_mode)
                          ? tr("lecture impossible : le chemin désigne un tube (FIFO), pas un fichier")
                          : tr("lecture impossible : le chemin désigne un périphérique, pas un fichier"));
    // Asked as the user who writes, whatever started the process.
    if (::faccessat(AT_FDCWD, m_path.constData(), W_OK, AT_EACCESS) != 0)
        return refuse(WriteFailureCause::ofOpening(errno));
    if (!S_ISREG(m_status.st_mode))
        return decide(Way::IntoNode);
    // Every name of the file must show the new content, every holder write on into it, and
    // the node keep what only it has.
    if (m_status.st_nlink > 1 || folderRefusesRenames() || heldOpenElsewhere() || hasInodeFlags())
        return decide(Way::InPlace);
    return decide(Way::Beside);
}

WriteTarget::Way WriteTarget::afterBesideRefused(int systemError)
{
    // The folder takes no new file, or the former file's owner or attributes could not be
    // given to one: the target, which this user may write, is written in place.
    if (m_exists && (systemError == EACCES || systemError == EPERM))
        return decide(Way::InPlace);
    return refuse(WriteFailureCause::ofOpening(systemError));
}

WriteTarget::Way WriteTarget::afterRenameRefused(int systemError)
{
    // A file the system lets no other be renamed over (a mount on it, another file system, a
    // busy executable) is written in place, whole.
    if (m_exists)
        return decide(Way::InPlace);
    return refuse(WriteFailureCause::reason(systemError));
}

WriteTarget::Way WriteTarget::refuse(const QString& cause)
{
    m_refusal = cause;
    return decide(Way::Refused);
}

WriteTarget::Way WriteTarget::decide(Way way)
{
    m_way = way;
    return way;
}

int WriteTarget::hold()
{
    if (m_held >= 0 || !m_exists || !S_ISREG(m_status.st_mode))
        return 0;
    const int mode = m_use == Use::ReadFirst ? O_RDWR : O_WRONLY;
    // A few times at most: another writer may put a new file in its place meanwhile.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int descriptor = ::open(m_path.constData(), mode | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            return errno;
        // A writer that reads first keeps its change and tries again: it waits only briefly.
        const int locked = TargetLock::take(descriptor, m_use == Use::ReadFirst ? TargetLock::briefWaitMSecs
                                                                                : TargetLock::writerWaitMSecs);
        struct stat held{};
        struct stat named{};
        if (locked == 0 && ::fstat(descriptor, &held) == 0 && ::lstat(m_path.constData(), &named) == 0
            && sameNode(held, named)) {
            m_held = descriptor;
            m_status = held;
            return 0;
        }
        ::close(descriptor);
        if (locked != 0)
            return locked;
    }
    return EAGAIN;
}

void WriteTarget::release()
{
    if (m_held >= 0)
        ::close(m_held);
    m_held = -1;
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

// Whether another process has the file open: a write lease is granted only to the one
// opener. The system tells it for the user's own files (root's: all); elsewhere nothing is
// known and nothing is assumed.
bool WriteTarget::heldOpenElsewhere() const
{
    // Non-blocking: a lease another process holds is not broken, the open is refused.
    const int descriptor = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return errno == EWOULDBLOCK;
    bool held = false;
    // A lease is broken by a signal to its holder, SIGIO by default, which would end the
    // program should another opener come the moment it lasts: SIGURG is ignored by default.
    if (::fcntl(descriptor, F_SETSIG, SIGURG) == 0) {
        if (::fcntl(descriptor, F_SETLEASE, F_WRLCK) == 0)
            ::fcntl(descriptor, F_SETLEASE, F_UNLCK);
        else
            held = errno == EAGAIN || errno == EBUSY;
    }
    ::close(descriptor);
    return held;
}

// Flags such as no-dump, no-atime or no-copy-on-write belong to the node: a file renamed over
// it would not have them.
bool WriteTarget::hasInodeFlags() const
{
    const int descriptor = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    int flags = 0;
    const bool known = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(descriptor);
    return known && (flags & ownInodeFlags) != 0;
}
