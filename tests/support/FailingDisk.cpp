/*
 * Puts the process under an ordinary user or a file size limit and takes it back when the object
 * dies, and offers the identities and file helpers the tests share. Both changes hold for the
 * whole process, so two such objects must end in the reverse order of their making.
 */
#include "FailingDisk.h"

#include <QDir>
#include <QFile>

#include <grp.h>
#include <unistd.h>

namespace
{
// Numbers no Debian installation gives out by itself.
const uid_t writingUser = 40001;
const gid_t writingGroup = 40001;
const uid_t otherUser = 40002;
const gid_t commonGroup = 40003;
}

FailingDisk::AsUser::AsUser()
{
    if (geteuid() != 0)
        return;
    // Groups first, user last: once the effective user is no longer root, the groups cannot be
    // changed. The destructor goes the other way round for the same reason.
    const gid_t groups[] = {writingGroup, commonGroup};
    // The whole process switches (the C library passes it on to every thread) and switches
    // back: the saved user stays root.
    m_switched = setgroups(2, groups) == 0 && setegid(writingGroup) == 0 && seteuid(writingUser) == 0;
    if (!m_switched)
        qFatal("cannot act as an ordinary user");
}

FailingDisk::AsUser::~AsUser()
{
    if (!m_switched)
        return;
    if (seteuid(0) != 0 || setegid(0) != 0 || setgroups(0, nullptr) != 0)
        qFatal("cannot act as root again");
}

uid_t FailingDisk::userId()
{
    // Asks for the real user, which stays root under AsUser, so the answer is the same before and
    // during the write.
    return getuid() == 0 ? writingUser : getuid();
}

gid_t FailingDisk::groupId()
{
    return getuid() == 0 ? writingGroup : getgid();
}

gid_t FailingDisk::sharedGroup()
{
    return getuid() == 0 ? commonGroup : getgid();
}

uid_t FailingDisk::otherMember()
{
    return otherUser;
}

bool FailingDisk::canGiveAway()
{
    return geteuid() == 0;
}

bool FailingDisk::giveTo(const QString& path, uid_t owner, gid_t group)
{
    return canGiveAway() && lchown(QFile::encodeName(path).constData(), owner, group) == 0;
}

FailingDisk::SizeLimit::SizeLimit(qint64 bytes)
{
    // Ignored before the limit applies, since SIGXFSZ ends the process by default.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limited = m_previous;
    // Only the soft limit goes down; an ordinary user may raise it again up to the hard one.
    limited.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limited);
}

FailingDisk::SizeLimit::~SizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

QStringList FailingDisk::entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QByteArray FailingDisk::read(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool FailingDisk::write(const QString& fileName, const QByteArray& content)
{
    QFile file(fileName);
    // flush() hands over what QFile still buffers, so a disk's refusal shows in the result.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size()
        && file.flush();
}
