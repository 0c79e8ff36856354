/*
 * Writes new content for a file through one of two writers, as WriteTarget decides: beside the
 * target and then put in its place, or into the target itself. open() asks for the way and creates
 * the writer, device() takes the content, and commit() or commitAs() puts it down. Success and
 * failure both end in discard(), which drops the writer and the target's hold. The static
 * functions run this sequence for a buffer or an image, while probe() stops before the commit.
 */
#include "io/ReplacingFileWriter.h"

#include "BesideWriter.h"
#include "InPlaceWriter.h"
#include "WriteTarget.h"
#include "io/WriteFailureCause.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

class ReplacingFileWriterPrivate
{
public:
    ReplacingFileWriterPrivate(const QString& fileName, WriteTarget::Use use)
        : target(fileName, use)
    {
    }

    // Returns false so that callers can end with it. The cause is stored first, because discard()
    // removes the writer that could have named it.
    bool fail(const QString& cause)
    {
        error = cause;
        discard();
        return false;
    }

    void discard()
    {
        // The writers were built on the target, so they go before its hold is released. Also
        // called with nothing open, at the start of open().
        beside.reset();
        inPlace.reset();
        target.release();
    }

    // Every way is the target's to decide; this only follows it.
    bool open()
    {
        discard();
        error.clear();
        WriteTarget::Way way = target.inspect();
        if (way == WriteTarget::Way::Beside) {
            beside.reset(new BesideWriter(target));
            const int refused = beside->open();
            if (refused == 0)
                return true;
            beside.reset();
            // A refusal beside the target is not final: the target is told the error and chooses
            // again, and any way but Refused goes on to the in-place writer.
            way = target.afterBesideRefused(refused);
        }
        if (way == WriteTarget::Way::Refused)
            return fail(target.refusal());
        inPlace.reset(new InPlaceWriter(target));
        if (const int refused = inPlace->open())
            return fail(WriteFailureCause::ofOpening(refused));
        return true;
    }

    bool readTarget(QByteArray* content)
    {
        content->clear();
        // A missing target reads as empty content and counts as success.
        if (!target.exists())
            return true;
        // The hold outlasts the read and ends with discard(). As open() begins with discard(), a
        // hold taken before open() would be lost.
        if (const int refused = target.hold()) {
            return fail(refused == EAGAIN ? WriteFailureCause::ofWriting(refused)
                                          : ReplacingFileWriter::tr("lecture impossible : %1").arg(WriteFailureCause::reason(refused)));
        }
        const int descriptor = target.heldDescriptor();
        QByteArray block(64 * 1024, '\0');
        for (;;) {
            // The size read so far is the offset, so short reads need no special care: 100 KiB
            // arrive at best as 65536 and 36864 bytes, and a read of 0 then ends the loop.
            const ssize_t got = ::pread(descriptor, block.data(), size_t(block.size()), content->size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return fail(ReplacingFileWriter::tr("lecture impossible : %1").arg(WriteFailureCause::reason(errno)));
            if (got == 0)
                return true;
            content->append(block.constData(), int(got));
        }
    }

    bool commit()
    {
        QString cause;
        if (inPlace) {
            cause = inPlace->commit();
        } else if (beside) {
            int renameError = 0;
            cause = beside->commit(&renameError);
            // After a refused rename the content is still whole in the file beside, so it can be
            // copied into the target from there, and the result of that copy replaces the rename's
            // cause. The writer beside must live until then, hence discard() only afterwards.
            if (renameError != 0 && target.afterRenameRefused(renameError) == WriteTarget::Way::InPlace)
                cause = InPlaceWriter(target).commitFrom(beside->descriptor());
        } else {
            return false;
        }
        discard();
        return cause.isEmpty() || fail(cause);
    }

    // Puts the gathered content under another name and leaves this target uncommitted. The content
    // is read back and written through a second writer, which decides its own way for its own
    // target.
    bool commitAs(const QString& fileName)
    {
        const int source = beside ? beside->descriptor() : inPlace ? inPlace->contentDescriptor() : -1;
        if (source < 0)
            return false;
        const int refused = beside ? beside->writeError() : inPlace->writeError();
        if (refused != 0)
            return fail(WriteFailureCause::ofWriting(refused));
        struct stat content {};
        if (::fstat(source, &content) != 0)
            return fail(WriteFailureCause::ofWriting(errno));
        ReplacingFileWriter other(fileName);
        if (!other.open())
            return fail(other.errorString());
        QByteArray block(64 * 1024, '\0');
        for (qint64 done = 0; done < content.st_size;) {
            // The last block is cut to what remains: 150000 bytes go as 65536, 65536 and 18928.
            const qint64 wanted = qMin<qint64>(block.size(), content.st_size - done);
            const ssize_t got = ::pread(source, block.data(), size_t(wanted), done);
            if (got < 0 && errno == EINTR)
                continue;
            // A read of 0 before the expected size means the source has become shorter; errno says
            // nothing then, so EIO stands in.
            if (got <= 0)
                return fail(WriteFailureCause::ofWriting(got < 0 ? errno : EIO));
            if (other.device()->write(block.constData(), got) != got)
                return fail(other.errorString());
            done += got;
        }
        if (!other.commit())
            return fail(other.errorString());
        discard();
        return true;
    }

    WriteTarget target;
    // One of the two while open.
    QScopedPointer<BesideWriter> beside;
    QScopedPointer<InPlaceWriter> inPlace;
    QString error;
};

ReplacingFileWriter::ReplacingFileWriter(const QString& fileName, Use use)
    : d(new ReplacingFileWriterPrivate(fileName, use == Use::ReadFirst ? WriteTarget::Use::ReadFirst
                                                                       : WriteTarget::Use::WriteOnly))
{
}

ReplacingFileWriter::~ReplacingFileWriter() = default;

void ReplacingFileWriter::setAnswered(const AnsweredTarget& answered)
{
    d->target.setAnswered(answered);
}

bool ReplacingFileWriter::open()
{
    return d->open();
}

bool ReplacingFileWriter::readTarget(QByteArray* content)
{
    return d->readTarget(content);
}

// Null before open() and again after a commit or a failure, so the pointer must not be kept across
// those calls.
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

bool ReplacingFileWriter::commitAs(const QString& fileName)
{
    return d->commitAs(fileName);
}

QString ReplacingFileWriter::errorString() const
{
    // A write refused by the device does not pass through fail(), so `error` is still empty and
    // the writer has to be asked. A stored cause comes first.
    const int refused = d->beside ? d->beside->writeError() : d->inPlace ? d->inPlace->writeError() : 0;
    if (d->error.isEmpty() && refused != 0)
        return WriteFailureCause::ofWriting(refused);
    return d->error;
}

bool ReplacingFileWriter::write(const QString& fileName, const QByteArray& content, QString* cause,
                                const AnsweredTarget& answered)
{
    ReplacingFileWriter file(fileName);
    file.setAnswered(answered);
    // The order matters: a short write counts as a failure and commit() is then not reached.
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
    // For 100000 bytes the blocks are 65536 and 34464; `left` then falls below zero and ends the
    // loop. A size of 0 writes nothing.
    for (qint64 left = size; left > 0; left -= block.size()) {
        if (writer.device()->write(block.constData(), qMin<qint64>(left, block.size())) < 0)
            return writer.errorString();
    }
    // Never put in place: the destructor removes it.
    const int error = writer.d->beside->sync();
    return error == 0 ? QString() : WriteFailureCause::ofWriting(error);
}

bool ReplacingFileWriter::writeImage(const QImage& image, const QString& fileName, QString* cause,
                                     const QByteArray& format, const AnsweredTarget& answered)
{
    // Encoded first: an encoder stopped by a refused write loses memory, and its failure
    // would hide the disk's cause.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    // Without a given format the suffix decides, in lower case: plot.PNG is encoded as png.
    QImageWriter writer(&encoded, format.isEmpty() ? QFileInfo(fileName).suffix().toLower().toLatin1() : format);
    if (writer.write(image))
        return write(fileName, encoded.data(), cause, answered);
    if (cause)
        *cause = writer.errorString();
    return false;
}
