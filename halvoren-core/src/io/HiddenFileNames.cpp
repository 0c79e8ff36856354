/*
 * Builds the hidden names of one target and recognises them again. The constructor fixes the stem,
 * create() adds marker, random digits and suffix to it, and isOwnName() tests for those same
 * pieces on behalf of removeLeftovers(). A change to the name's form must reach both sides, or
 * leftovers are no longer found.
 */
#include "HiddenFileNames.h"

#include "WriterLeftover.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
const int nameAttempts = 16;
const QByteArray marker(".halvoren-");
const int uniqueDigits = 8;
const QByteArray partSuffix(".part");
// The leading "." and what follows the stem.
const int hiddenNameOverhead = 1 + marker.size() + uniqueDigits + partSuffix.size();

QByteArray uniquePart()
{
    // The modulus is 36 to the power of 8, so there are at most 8 digits and the padding is never
    // negative: 35 gives "z", padded to "0000000z".
    QByteArray digits = QByteArray::number(QRandomGenerator::global()->generate64() % 2821109907456ULL, 36);
    return QByteArray(uniqueDigits - digits.size(), '0') + digits;
}

bool isUniquePart(const QByteArray& part)
{
    if (part.size() != uniqueDigits)
        return false;
    for (const char c : part) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}
}

HiddenFileNames::HiddenFileNames(const QByteArray& folder, const QByteArray& name)
    : m_folder(folder)
{
    long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    // The overhead is 24 bytes, so under a limit of 255 a name of up to 231 bytes is kept whole.
    if (name.size() + hiddenNameOverhead <= limit) {
        m_stem = '.' + name;
        return;
    }
    // A long name keeps its start and a digest of the whole, so the stem stays the target's own.
    const QByteArray digest = QCryptographicHash::hash(name, QCryptographicHash::Md5).toHex().left(8);
    // With a limit of 255 this keeps 222 bytes; with the dot, "~", 8 digest digits, marker, unique
    // part and suffix, the name comes to exactly 255.
    int keep = int(limit) - hiddenNameOverhead - 1 - digest.size();
    // Not inside a UTF-8 character.
    while (keep > 0 && (uchar(name.at(keep)) & 0xC0) == 0x80)
        --keep;
    m_stem = '.' + name.left(keep) + '~' + digest;
}

int HiddenFileNames::create(int folder, QByteArray* madeName) const
{
    int descriptor = -1;
    for (int attempt = 0; attempt < nameAttempts && descriptor < 0; ++attempt) {
        *madeName = m_stem + marker + uniquePart() + partSuffix;
        // O_EXCL makes a name already taken fail with EEXIST, the one error worth another draw;
        // others end the loop at once.
        descriptor = ::openat(folder, madeName->constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0) {
        madeName->clear();
        return -1;
    }
    WriterLeftover::holdOwn(descriptor);
    return descriptor;
}

bool HiddenFileNames::isOwnName(const QByteArray& entry) const
{
    const QByteArray start = m_stem + marker;
    // The exact length leaves room for nothing but the 8 digits between marker and suffix.
    return entry.size() == start.size() + uniqueDigits + partSuffix.size() && entry.startsWith(start)
        && entry.endsWith(partSuffix) && isUniquePart(entry.mid(start.size(), uniqueDigits));
}

void HiddenFileNames::removeLeftovers() const
{
    DIR* listing = ::opendir(m_folder.constData());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!isOwnName(name))
            continue;
        const QByteArray path = m_folder + '/' + name;
        WriterLeftover found(path);
        if (found.isDead())
            ::unlink(path.constData());
    }
    ::closedir(listing);
}
