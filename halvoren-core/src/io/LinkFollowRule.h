#ifndef HALVOREN_LINKFOLLOWRULE_H
#define HALVOREN_LINKFOLLOWRULE_H

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Where every writer of the program follows a symbolic link: only where the system's
// protection of shared folders (fs.protected_symlinks) would, whether it is on or not. In a
// sticky folder every account may write (/tmp, a shared station folder) a link is followed
// only when it belongs to the account that writes or to the folder's owner; elsewhere always.
// So a link another account planted there never leads a writer, root included, into a file
// that account could not write.
class LinkFollowRule
{
public:
    // The path `fileName` names once each link on the way is followed under the rule: no part
    // of it is a link then. The parts from the first missing one on stay as they are (they are
    // made later). 0, EACCES for a link not followed (named in `refusedLink` when given), ELOOP
    // for too long a chain, or the system's error.
    static int resolve(const QString& fileName, QByteArray* path, QByteArray* refusedLink = nullptr);
    // Opens `fileName` as ::open does, following links under the rule only; a link put at the
    // end meanwhile is judged again. The descriptor, or -1 with errno set.
    static int open(const QString& fileName, int flags, mode_t mode = 0666);
};

#endif // HALVOREN_LINKFOLLOWRULE_H
