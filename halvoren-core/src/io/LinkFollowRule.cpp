/*
 * Walks a path part by part with lstat and follows symbolic links by hand, so that a link's owner
 * is judged before its target counts. resolve() keeps a link-free prefix already walked and a list
 * of parts still pending; a link's target goes in front of that list. open() resolves, then opens
 * with O_NOFOLLOW, and starts over when a link has meanwhile appeared at the end.
 */
#include "LinkFollowRule.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The system's own limit on the links of one path.
const int linkHops = 40;
// Attempts at an open that meets a link put in place of the resolved end.
const int openAttempts = 3;

bool mayFollow(const struct stat& folder, const struct stat& link)
{
    // Both bits must be set: mode 1777 is restricted, while 0777 or 1775 lets any link be
    // followed.
    const mode_t shared = S_ISVTX | S_IWOTH;
    if ((folder.st_mode & shared) != shared)
        return true;
    // The account the system checks against: the effective one.
    return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

QList<QByteArray> partsOf(const QByteArray& path)
{
    QList<QByteArray> parts = path.split('/');
    parts.removeAll(QByteArray());
    parts.removeAll(QByteArray("."));
    return parts;
}
}

int LinkFollowRule::resolve(const QString& fileName, QByteArray* path, QByteArray* refusedLink)
{
    QList<QByteArray> pending = partsOf(QFile::encodeName(QFileInfo(fileName).absoluteFilePath()));
    QByteArray resolved;
    int hops = 0;
    while (!pending.isEmpty()) {
        const QByteArray part = pending.takeFirst();
        if (part == "..") {
            // /a/b becomes /a, and /a becomes empty, which stands for the root. On an empty prefix
            // lastIndexOf() gives -1, hence the qMax.
            resolved.truncate(qMax(0, resolved.lastIndexOf('/')));
            continue;
        }
        const QByteArray next = resolved + '/' + part;
        struct stat found{};
        if (::lstat(next.constData(), &found) != 0) {
            if (errno != ENOENT)
                return errno;
            // Nothing there can be a link: what is missing is made later.
            resolved = next;
            for (const QByteArray& rest : qAsConst(pending))
                resolved += '/' + rest;
            break;
        }
        if (!S_ISLNK(found.st_mode)) {
            resolved = next;
            continue;
        }
        struct stat folder{};
        if (++hops > linkHops)
            return ELOOP;
        if (::stat(resolved.isEmpty() ? "/" : resolved.constData(), &folder) != 0)
            return errno;
        if (!mayFollow(folder, found)) {
            if (refusedLink)
                *refusedLink = next;
            return EACCES;
        }
        char link[PATH_MAX];
        const ssize_t size = ::readlink(next.constData(), link, sizeof link);
        if (size < 0)
            return errno;
        const QByteArray target(link, int(size));
        if (target.startsWith('/'))
            resolved.clear();
        // A relative target goes on from the link's folder, since `resolved` has not moved: /a/l
        // pointing to ../b with c pending gives .., b, c and ends at /b/c.
        pending = partsOf(target) + pending;
    }
    *path = resolved.isEmpty() ? QByteArray("/") : resolved;
    return 0;
}

int LinkFollowRule::open(const QString& fileName, int flags, mode_t mode)
{
    for (int attempt = 0; attempt < openAttempts; ++attempt) {
        QByteArray path;
        const int refused = resolve(fileName, &path);
        if (refused != 0) {
            errno = refused;
            return -1;
        }
        int descriptor = -1;
        do
            descriptor = ::open(path.constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
        while (descriptor < 0 && errno == EINTR);
        // ELOOP is what O_NOFOLLOW gives for a link at the last part; other errors would not
        // change by resolving again.
        if (descriptor >= 0 || errno != ELOOP)
            return descriptor;
    }
    errno = ELOOP;
    return -1;
}
