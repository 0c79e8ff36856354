#ifndef HALVOREN_CARRIEDATTRIBUTES_H
#define HALVOREN_CARRIEDATTRIBUTES_H

#include <QByteArray>

#include <sys/stat.h>

// What a file replaced by another must keep: owner, group, mode, and its extended attributes,
// the access control list among them.
class CarriedAttributes
{
public:
    // Gives the file open on `descriptor` what `path` (described by `existing`) has; false
    // where the system does not let this user give all of it, or the new file would allow
    // other than the former one did.
    static bool carry(const QByteArray& path, const struct stat& existing, int descriptor);

private:
    static bool carryOwnerAndMode(const struct stat& existing, int descriptor);
    static bool carryExtendedAttributes(const QByteArray& path, int descriptor);
};

#endif // HALVOREN_CARRIEDATTRIBUTES_H
