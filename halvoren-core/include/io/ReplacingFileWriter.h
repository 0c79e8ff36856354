#ifndef HALVOREN_REPLACINGFILEWRITER_H
#define HALVOREN_REPLACINGFILEWRITER_H

#include "HalvorenCoreExport.h"
#include "io/AnsweredTarget.h"

#include <QCoreApplication>
#include <QScopedPointer>
#include <QString>

class QByteArray;
class QImage;
class QIODevice;
class ReplacingFileWriterPrivate;

// The one way the program writes a file the user chose or owns, changing its content and
// nothing else. WriteTarget alone decides the way, fallbacks included, from the target's
// node, links, holders, flags and folder: BesideWriter writes a hidden file beside the target
// and renames it over the target once whole, with the target's owner, group, mode and
// extended attributes (its access list among them), so that a failure at any step
// (read-only folder, disk filling up) leaves the former file byte for byte and nothing beside
// it; InPlaceWriter writes into the file itself, once the disk is known to hold the new
// content, a file whose node must stay (other names, another process holding it open, inode
// flags, attributes that cannot be carried, nothing renamed over it), and a device or a FIFO
// as it is. A target another program holds locked is waited for a moment, then refused.
// Hidden files of an earlier writer killed half-way beside the same target go at the next
// write. A failure says why, in the program's language, through WriteFailureCause.
class HALVOREN_CORE_EXPORT ReplacingFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(ReplacingFileWriter)

public:
    enum class Use
    {
        WriteOnly,
        // The writer reads what the target holds (readTarget) before it writes: only a
        // regular file is read, and from the read to the commit no other writer that takes
        // the file's lock changes it.
        ReadFirst
    };

    explicit ReplacingFileWriter(const QString& fileName, Use use = Use::WriteOnly);
    // Removes what was written unless it was committed.
    ~ReplacingFileWriter();

    // Before open(): what the operator answered about (replace this file?). The write goes on
    // only while the name stands for the same kind of thing; otherwise it is refused, saying so.
    void setAnswered(const AnsweredTarget& answered);
    // Gets ready to write. An existing target that refuses writing is left alone: it is not
    // replaced behind the back of whoever protected it.
    bool open();
    // After open(), for Use::ReadFirst: what the target holds now (empty for a new one), read
    // under its lock, kept until commit() or the writer's end; false with the cause.
    bool readTarget(QByteArray* content);
    // Where the content goes: unbuffered, so a write the disk refuses fails at once. Null
    // until open() succeeds.
    QIODevice* device() const;
    // Puts the written content on disk in the target's place; on failure the target stays as
    // it was.
    bool commit();
    // Puts the written content in a new file named `fileName` instead, the target left as it
    // was (a work stopped short keeps what it wrote beside the file it was to replace). On
    // failure, with the cause, the content is dropped.
    bool commitAs(const QString& fileName);

    // Why the last step failed, a write refused by the device included; empty while none did.
    QString errorString() const;

    // Writes `content` whole as `fileName`; false with the cause (when asked for).
    static bool write(const QString& fileName, const QByteArray& content, QString* cause,
                      const AnsweredTarget& answered = AnsweredTarget());
    // Writes an image file whole, in `format`, else in the one its suffix names; false with
    // the cause.
    static bool writeImage(const QImage& image, const QString& fileName, QString* cause,
                           const QByteArray& format = QByteArray(), const AnsweredTarget& answered = AnsweredTarget());

    // For writers that keep the system's error to themselves: writes `size` bytes beside
    // `fileName` the same way and removes them, telling why that fails; empty when it goes
    // through.
    static QString probe(const QString& fileName, qint64 size);

private:
    QScopedPointer<ReplacingFileWriterPrivate> d;
};

#endif // HALVOREN_REPLACINGFILEWRITER_H
