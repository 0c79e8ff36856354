#include "CarriedAttributes.h"

#include <QList>

#include <cerrno>

#include <sys/xattr.h>
#include <unistd.h>

namespace
{
// The names or the value of an attribute, read again while another writer changes them.
template <typename Read>
bool readSized(QByteArray* into, Read read)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP || errno == ENODATA ? (into->clear(), true) : false;
        into->resize(int(size));
        const ssize_t got = read(into->data(), size_t(size));
        if (got >= 0) {
            into->resize(int(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}
}

bool CarriedAttributes::carry(const QByteArray& path, const struct stat& existing, int descriptor)
{
    if (!carryOwnerAndMode(existing, descriptor) || !carryExtendedAttributes(path, descriptor))
        return false;
    // The access list sets the mode's permission bits again; whatever the system made of
    // them, the new file allows no more than the former one.
    struct stat made{};
    return ::fstat(descriptor, &made) == 0 && made.st_mode == existing.st_mode && made.st_uid == existing.st_uid
        && made.st_gid == existing.st_gid;
}

bool CarriedAttributes::carryOwnerAndMode(const struct stat& existing, int descriptor)
{
    struct stat made{};
    if (::fstat(descriptor, &made) != 0)
        return false;
    if ((made.st_uid != existing.st_uid || made.st_gid != existing.st_gid)
        && ::fchown(descriptor, existing.st_uid, existing.st_gid) != 0)
        return false;
    // After the owner: a change of owner clears the set-id bits.
    return ::fchmod(descriptor, existing.st_mode & 07777) == 0;
}

bool CarriedAttributes::carryExtendedAttributes(const QByteArray& path, int descriptor)
{
    QByteArray names;
    if (!readSized(&names, [&path](char* into, size_t size) { return ::llistxattr(path.constData(), into, size); }))
        return false;
    const QList<QByteArray> kept = names.split('\0');
    // What the folder gave the new file by default (its default access list) and the former
    // file did not have goes.
    QByteArray given;
    if (!readSized(&given, [descriptor](char* into, size_t size) { return ::flistxattr(descriptor, into, size); }))
        return false;
    for (const QByteArray& name : given.split('\0')) {
        if (!name.isEmpty() && !kept.contains(name) && ::fremovexattr(descriptor, name.constData()) != 0)
            return false;
    }
    for (const QByteArray& name : kept) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        if (!readSized(&value, [&](char* into, size_t size) {
                return ::lgetxattr(path.constData(), name.constData(), into, size);
            }))
            return false;
        if (::fsetxattr(descriptor, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    return true;
}
