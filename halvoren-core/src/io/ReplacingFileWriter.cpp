#include "io/ReplacingFileWriter.h"

#include "io/WriteFailureCause.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImageWriter>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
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

    // Syncs and closes the written file, so that a disk that takes the bytes late still tells.
    bool close()
    {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        m_device.reset();
        if (::fsync(descriptor) != 0) {
            const int error = errno;
            ::close(descriptor);
            return fail(WriteFailureCause::ofWriting(error));
        }
        if (::close(descriptor) != 0)
            return fail(WriteFailureCause::ofWriting(errno));
        return true;
    }

    void discard()
    {
        m_device.reset();
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = -1;
        if (!m_writtenName.isEmpty())
            ::unlink(m_writtenName.constData());
        m_writtenName.clear();
    }

    QString m_target;
    QByteArray m_writtenName;
    QScopedPointer<DescriptorDevice> m_device;
    QString m_error;
    int m_descriptor = -1;
    bool m_targetRefusing = false;
};

ReplacingFileWriter::ReplacingFileWriter(const QString& fileName)
    : d(new ReplacingFileWriterPrivate)
{
    const QFileInfo info(fileName);
    // A link stays a link: its target is what gets replaced.
    d->m_target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

ReplacingFileWriter::~ReplacingFileWriter()
{
    d->discard();
}

bool ReplacingFileWriter::open()
{
    d->discard();
    d->m_error.clear();
    d->m_targetRefusing = false;
    const QFileInfo target(d->m_target);
    const QByteArray targetName = QFile::encodeName(d->m_target);
    const QByteArray folder = QFile::encodeName(target.absolutePath());

    struct stat existing{};
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return d->fail(WriteFailureCause::ofOpening(EISDIR));
    if (exists && ::access(targetName.constData(), W_OK) != 0) {
        const int error = errno;
        d->m_targetRefusing = (error == EACCES || error == EPERM) && ::access(folder.constData(), W_OK | X_OK) == 0;
        return d->fail(WriteFailureCause::ofOpening(error));
    }

    // Hidden and unique, so that no listing takes it for the file and no two writers meet.
    int error = EEXIST;
    for (int attempt = 0; attempt < nameAttempts && error == EEXIST; ++attempt) {
        d->m_writtenName = folder + "/." + QFile::encodeName(target.fileName()) + '.'
            + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".part";
        d->m_descriptor = ::open(d->m_writtenName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        error = d->m_descriptor < 0 ? errno : 0;
    }
    if (d->m_descriptor < 0) {
        d->m_writtenName.clear();
        return d->fail(WriteFailureCause::ofOpening(error));
    }
    // The replacement keeps who may read the former file.
    if (exists && ::fchmod(d->m_descriptor, existing.st_mode & 07777) != 0)
        return d->fail(WriteFailureCause::ofOpening(errno));
    d->m_device.reset(new DescriptorDevice(d->m_descriptor));
    return true;
}

QIODevice* ReplacingFileWriter::device() const
{
    return d->m_device.data();
}

bool ReplacingFileWriter::commit()
{
    if (!d->m_device)
        return false;
    if (d->m_device->systemError() != 0)
        return d->fail(WriteFailureCause::ofWriting(d->m_device->systemError()));
    if (!d->close())
        return false;
    if (::rename(d->m_writtenName.constData(), QFile::encodeName(d->m_target).constData()) != 0) {
        const int error = errno;
        return d->fail(tr("remplacement impossible : %1").arg(WriteFailureCause::reason(error)));
    }
    d->m_writtenName.clear();
    return true;
}

QString ReplacingFileWriter::errorString() const
{
    if (d->m_error.isEmpty() && d->m_device && d->m_device->systemError() != 0)
        return WriteFailureCause::ofWriting(d->m_device->systemError());
    return d->m_error;
}

bool ReplacingFileWriter::isTargetRefusingWrites() const
{
    return d->m_targetRefusing;
}

QString ReplacingFileWriter::probe(const QString& fileName, qint64 size)
{
    ReplacingFileWriter writer(fileName);
    if (!writer.open())
        return writer.errorString();
    const QByteArray block(64 * 1024, '\0');
    for (qint64 left = size; left > 0; left -= block.size()) {
        if (writer.device()->write(block.constData(), qMin<qint64>(left, block.size())) < 0)
            return writer.errorString();
    }
    // Never put in place: the destructor removes it.
    return writer.d->close() ? QString() : writer.errorString();
}

bool ReplacingFileWriter::writeImage(const QImage& image, const QString& fileName, QString* cause)
{
    // Encoded first: an encoder stopped by a refused write loses memory, and its failure
    // would hide the disk's cause.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, QFileInfo(fileName).suffix().toLower().toLatin1());
    QString failure;
    if (!writer.write(image)) {
        failure = writer.errorString();
    } else {
        ReplacingFileWriter file(fileName);
        if (!file.open() || file.device()->write(encoded.data()) != encoded.size() || !file.commit())
            failure = file.errorString();
    }
    if (failure.isEmpty())
        return true;
    if (cause)
        *cause = failure;
    return false;
}
