#include "io/ReplacingFileWriter.h"

#include "BesideWriter.h"
#include "InPlaceWriter.h"
#include "WriteTarget.h"
#include "io/WriteFailureCause.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <cerrno>

class ReplacingFileWriterPrivate
{
public:
    explicit ReplacingFileWriterPrivate(const QString& fileName)
        : target(fileName)
    {
    }

    bool fail(const QString& cause)
    {
        error = cause;
        discard();
        return false;
    }

    void discard()
    {
        beside.reset();
        inPlace.reset();
    }

    bool open()
    {
        discard();
        error.clear();
        const WriteTarget::Way way = target.inspect();
        if (way == WriteTarget::Way::Refused)
            return fail(target.refusal());
        if (way == WriteTarget::Way::Beside) {
            beside.reset(new BesideWriter(target));
            const int refused = beside->open();
            if (refused == 0)
                return true;
            beside.reset();
            // The folder takes no new file, or the former file's owner or attributes could
            // not be given to one: the target, which this user may write, is written in place.
            if (!target.exists() || (refused != EACCES && refused != EPERM))
                return fail(WriteFailureCause::ofOpening(refused));
        }
        inPlace.reset(new InPlaceWriter(target));
        return true;
    }

    bool commit()
    {
        if (inPlace) {
            const QString cause = inPlace->commit();
            inPlace.reset();
            return cause.isEmpty() || fail(cause);
        }
        if (!beside)
            return false;
        bool renameRefused = false;
        QString cause = beside->commit(&renameRefused);
        // A file the system lets no other be renamed over (a mount on it, another file
        // system, a busy executable) is written in place, whole.
        QByteArray content;
        if (renameRefused && target.exists() && beside->readBack(&content)) {
            beside.reset();
            cause = InPlaceWriter(target).commit(content);
        }
        beside.reset();
        return cause.isEmpty() || fail(cause);
    }

    WriteTarget target;
    // One of the two while open.
    QScopedPointer<BesideWriter> beside;
    QScopedPointer<InPlaceWriter> inPlace;
    QString error;
};

ReplacingFileWriter::ReplacingFileWriter(const QString& fileName)
    : d(new ReplacingFileWriterPrivate(fileName))
{
}

ReplacingFileWriter::~ReplacingFileWriter() = default;

bool ReplacingFileWriter::open()
{
    return d->open();
}

QIODevice* ReplacingFileWriter::device() const
{
    if (d->inPlace)
        return d->inPlace->device();
    return d->beside ? d->beside->device() : nullptr;
}

bool ReplacingFileWriter::commit()
{
    return d->commit();
}

QString ReplacingFileWriter::errorString() const
{
    if (d->error.isEmpty() && d->beside && d->beside->writeError() != 0)
        return WriteFailureCause::ofWriting(d->beside->writeError());
    return d->error;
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
    if (!writer.d->beside)
        return QString();
    const QByteArray block(64 * 1024, '\0');
    for (qint64 left = size; left > 0; left -= block.size()) {
        if (writer.device()->write(block.constData(), qMin<qint64>(left, block.size())) < 0)
            return writer.errorString();
    }
    // Never put in place: the destructor removes it.
    const int error = writer.d->beside->sync();
    return error == 0 ? QString() : WriteFailureCause::ofWriting(error);
}

bool ReplacingFileWriter::writeImage(const QImage& image, const QString& fileName, QString* cause,
                                     const QByteArray& format)
{
    // Encoded first: an encoder stopped by a refused write loses memory, and its failure
    // would hide the disk's cause.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format.isEmpty() ? QFileInfo(fileName).suffix().toLower().toLatin1() : format);
    if (writer.write(image))
        return write(fileName, encoded.data(), cause);
    if (cause)
        *cause = writer.errorString();
    return false;
}
