#include "io/ReplacingFileWriter.h"

#include "io/WriteFailureCause.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
// Unbuffered writes to a file descriptor that keep the system's error of the first one refused.
class DescriptorDevice : public QIODevice
{
public:
    explicit DescriptorDevice(int descriptor)
        : m_descriptor(descriptor)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    int systemError() const { return m_systemError; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_systemError != 0)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t put = ::write(m_descriptor, data + done, size_t(size - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                // A write that takes nothing without an error still means the disk took nothing.
                m_systemError = put < 0 ? errno : ENOSPC;
                setErrorString(WriteFailureCause::ofWriting(m_systemError));
                return -1;
            }
            done += put;
        }
        return done;
    }

private:
    int m_descriptor;
    int m_systemError = 0;
};

const int nameAttempts = 16;
// The system's own limit on a chain of links.
const int linkHops = 40;
const QByteArray partSuffix(".part");
// ".", then "." and at most 7 base-36 digits before the suffix.
const int hiddenNameOverhead = 1 + 1 + 7 + partSuffix.size();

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

QByteArray folderOf(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The start of every hidden name for `name`, within the folder's limit on a name's length:
// a long name keeps its start and a digest of the whole, so the stem stays the target's own.
QByteArray hiddenStem(const QByteArray& folder, const QByteArray& name)
{
    long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    if (name.size() + hiddenNameOverhead <= limit)
        return '.' + name;
    const QByteArray digest = QCryptographicHash::hash(name, QCryptographicHash::Md5).toHex().left(8);
    int keep = int(limit) - hiddenNameOverhead - 1 - digest.size();
    // Not inside a UTF-8 character.
    while (keep > 0 && (uchar(name.at(keep)) & 0xC0) == 0x80)
        --keep;
    return '.' + name.left(keep) + '~' + digest;
}

bool isUniquePart(const QByteArray& part)
{
    if (part.isEmpty() || part.size() > 7)
        return false;
    for (const char c : part) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// Removes the hidden files of writers killed half-way beside the same target. A living writer
// holds a lock on its file, so only the dead ones' files go.
void removeLeftovers(const QByteArray& folder, const QByteArray& stem)
{
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return;
    const QByteArray start = stem + '.';
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(start) || !name.endsWith(partSuffix)
            || !isUniquePart(name.mid(start.size(), name.size() - start.size() - partSuffix.size())))
            continue;
        const QByteArray path = folder + '/' + name;
        const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat found{};
        if (::fstat(descriptor, &found) == 0 && S_ISREG(found.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(descriptor);
    }
    ::closedir(listing);
}

// 0 when the file open on `descriptor` can grow to `size` bytes, else the system's error.
int roomFor(int descriptor, qint64 size)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(size) > limit.rlim_cur)
        return EFBIG;
    if (size == 0 || ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    // No reservation on this file system: the free space must hold what the file grows by.
    struct stat file{};
    struct statvfs disk{};
    if (::fstat(descriptor, &file) != 0 || ::fstatvfs(descriptor, &disk) != 0)
        return errno;
    return size - file.st_size > qint64(disk.f_bavail) * qint64(disk.f_frsize) ? ENOSPC : 0;
}
}

class ReplacingFileWriterPrivate
{
public:
    bool fail(const QString& error)
    {
        m_error = error;
        discard();
        return false;
    }

    // 0 with the hidden file open beside the target, else the system's error.
    int createBeside(const QByteArray& folder, const QByteArray& stem)
    {
        int error = EEXIST;
        for (int attempt = 0; attempt < nameAttempts && error == EEXIST; ++attempt) {
            m_writtenName = folder + '/' + stem + '.'
                + QByteArray::number(QRandomGenerator::global()->generate(), 36) + partSuffix;
            m_descriptor = ::open(m_writtenName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            error = m_descriptor < 0 ? errno : 0;
        }
        if (m_descriptor < 0) {
            m_writtenName.clear();
            return error;
        }
        // Held while it lives: the next writer of the target takes it for a leftover otherwise.
        ::flock(m_descriptor, LOCK_EX | LOCK_NB);
        return 0;
    }

    // Gives the hidden file the existing target's owner, group and mode; false where the
    // system does not let this user give them.
    bool takeOverAttributes(const struct stat& existing)
    {
        struct stat made{};
        if (::fstat(m_descriptor, &made) != 0)
            return false;
        if ((made.st_uid != existing.st_uid || made.st_gid != existing.st_gid)
            && ::fchown(m_descriptor, existing.st_uid, existing.st_gid) != 0)
            return false;
        // After the owner: a change of owner clears the set-id bits.
        return ::fchmod(m_descriptor, existing.st_mode & 07777) == 0;
    }

    // Syncs the written file, so that a disk that takes the bytes late still tells, and puts
    // it in the target's place while still holding it: no other writer takes it for a
    // leftover meanwhile.
    bool syncAndRename()
    {
        m_beside.reset();
        if (::fsync(m_descriptor) != 0)
            return fail(WriteFailureCause::ofWriting(errno));
        if (::rename(m_writtenName.constData(), m_target.constData()) != 0) {
            const int error = errno;
            return fail(ReplacingFileWriter::tr("remplacement impossible : %1").arg(WriteFailureCause::reason(error)));
        }
        m_writtenName.clear();
        ::close(m_descriptor);
        m_descriptor = -1;
        return true;
    }

    bool commitBeside()
    {
        if (m_beside->systemError() != 0)
            return fail(WriteFailureCause::ofWriting(m_beside->systemError()));
        return syncAndRename();
    }

    // The target is overwritten only once the disk is known to take the whole content.
    bool commitInPlace()
    {
        const QByteArray content = m_inPlace->data();
        m_inPlace.reset();
        const int descriptor = ::open(m_target.constData(), O_WRONLY | O_CLOEXEC);
        if (descriptor < 0)
            return fail(WriteFailureCause::ofOpening(errno));
        int error = roomFor(descriptor, content.size());
        for (qint64 done = 0; error == 0 && done < content.size();) {
            const ssize_t put = ::pwrite(descriptor, content.constData() + done, size_t(content.size() - done), done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                error = put < 0 ? errno : ENOSPC;
            else
                done += put;
        }
        if (error == 0 && (::ftruncate(descriptor, content.size()) != 0 || ::fsync(descriptor) != 0))
            error = errno;
        if (::close(descriptor) != 0 && error == 0)
            error = errno;
        return error == 0 || fail(WriteFailureCause::ofWriting(error));
    }

    void discard()
    {
        m_beside.reset();
        m_inPlace.reset();
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = -1;
        if (!m_writtenName.isEmpty())
            ::unlink(m_writtenName.constData());
        m_writtenName.clear();
    }

    QByteArray m_target;
    QByteArray m_writtenName;
    // One of the two while open: the hidden file beside the target, or the content kept for
    // writing the target in place.
    QScopedPointer<DescriptorDevice> m_beside;
    QScopedPointer<QBuffer> m_inPlace;
    QString m_error;
    int m_descriptor = -1;
};

ReplacingFileWriter::ReplacingFileWriter(const QString& fileName)
    : d(new ReplacingFileWriterPrivate)
{
    // Links stay links: the file at the end of the chain is what gets replaced.
    d->m_target = resolvedTarget(fileName);
}

ReplacingFileWriter::~ReplacingFileWriter()
{
    d->discard();
}

bool ReplacingFileWriter::open()
{
    d->discard();
    d->m_error.clear();
    const QByteArray folder = folderOf(d->m_target);

    struct stat existing{};
    const bool exists = ::stat(d->m_target.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return d->fail(WriteFailureCause::ofOpening(errno));
    if (exists && S_ISDIR(existing.st_mode))
        return d->fail(WriteFailureCause::ofOpening(EISDIR));
    // Asked as the user who writes, whatever started the process.
    if (exists && ::faccessat(AT_FDCWD, d->m_target.constData(), W_OK, AT_EACCESS) != 0)
        return d->fail(WriteFailureCause::ofOpening(errno));

    // Hidden and unique, so that no listing takes it for the file and no two writers meet.
    const QByteArray stem = hiddenStem(folder, d->m_target.mid(folder.size() + 1));
    removeLeftovers(folder, stem);
    int error = d->createBeside(folder, stem);
    if (error == 0 && exists && !d->takeOverAttributes(existing)) {
        d->discard();
        error = EPERM;
    }
    if (error == 0) {
        d->m_beside.reset(new DescriptorDevice(d->m_descriptor));
        return true;
    }
    // The folder takes no new file, or the owner could not be kept: the target, which this
    // user may write, is written in place.
    if (exists && S_ISREG(existing.st_mode) && (error == EACCES || error == EPERM)) {
        d->m_inPlace.reset(new QBuffer);
        d->m_inPlace->open(QIODevice::WriteOnly);
        return true;
    }
    return d->fail(WriteFailureCause::ofOpening(error));
}

QIODevice* ReplacingFileWriter::device() const
{
    if (d->m_inPlace)
        return d->m_inPlace.data();
    return d->m_beside.data();
}

bool ReplacingFileWriter::commit()
{
    if (d->m_inPlace)
        return d->commitInPlace();
    return d->m_beside && d->commitBeside();
}

QString ReplacingFileWriter::errorString() const
{
    if (d->m_error.isEmpty() && d->m_beside && d->m_beside->systemError() != 0)
        return WriteFailureCause::ofWriting(d->m_beside->systemError());
    return d->m_error;
}

bool ReplacingFileWriter::write(const QString& fileName, const QByteArray& content, QString* cause)
{
    ReplacingFileWriter file(fileName);
    if (file.open() && file.device()->write(content) == content.size() && file.commit())
        return true;
    if (cause)
        *cause = file.errorString();
    return false;
}

QString ReplacingFileWriter::probe(const QString& fileName, qint64 size)
{
    ReplacingFileWriter writer(fileName);
    if (!writer.open())
        return writer.errorString();
    // Written in place, the target is only ever touched with room for it.
    if (writer.d->m_inPlace)
        return QString();
    const QByteArray block(64 * 1024, '\0');
    for (qint64 left = size; left > 0; left -= block.size()) {
        if (writer.device()->write(block.constData(), qMin<qint64>(left, block.size())) < 0)
            return writer.errorString();
    }
    // Never put in place: the destructor removes it.
    return ::fsync(writer.d->m_descriptor) == 0 ? QString() : WriteFailureCause::ofWriting(errno);
}

bool ReplacingFileWriter::writeImage(const QImage& image, const QString& fileName, QString* cause)
{
    // Encoded first: an encoder stopped by a refused write loses memory, and its failure
    // would hide the disk's cause.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, QFileInfo(fileName).suffix().toLower().toLatin1());
    if (writer.write(image))
        return write(fileName, encoded.data(), cause);
    if (cause)
        *cause = writer.errorString();
    return false;
}
