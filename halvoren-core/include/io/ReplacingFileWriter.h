#ifndef HALVOREN_REPLACINGFILEWRITER_H
#define HALVOREN_REPLACINGFILEWRITER_H

#include "HalvorenCoreExport.h"

#include <QCoreApplication>
#include <QScopedPointer>
#include <QString>

class QByteArray;
class QImage;
class QIODevice;
class ReplacingFileWriterPrivate;

// The one way the program writes a file the user chose or owns, changing its content and
// nothing else. WriteTarget decides the way from the target's node, links and folder:
// BesideWriter writes a hidden file beside the target and renames it over the target once
// whole, with the target's owner, group, mode and extended attributes (its access list
// among them), so that a failure at any step (read-only folder, disk filling up) leaves the
// former file byte for byte and nothing beside it; InPlaceWriter writes a file with other
// names, one whose attributes cannot be carried or that nothing may be renamed over, into
// the file itself, once the disk is known to hold the new content, and a device or a FIFO as
// it is. A target another program holds locked is waited for a moment, then refused. Hidden
// files of an earlier writer killed half-way beside the same target go at the next write. A
// failure says why, in the program's language, through WriteFailureCause.
class HALVOREN_CORE_EXPORT ReplacingFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(ReplacingFileWriter)

public:
    explicit ReplacingFileWriter(const QString& fileName);
    // Removes what was written unless it was committed.
    ~ReplacingFileWriter();

    // Gets ready to write. An existing target that refuses writing is left alone: it is not
    // replaced behind the back of whoever protected it.
    bool open();
    // Where the content goes: unbuffered, so a write the disk refuses fails at once. Null
    // until open() succeeds.
    QIODevice* device() const;
    // Puts the written content on disk in the target's place; on failure the target stays as
    // it was.
    bool commit();

    // Why the last step failed, a write refused by the device included; empty while none did.
    QString errorString() const;

    // Writes `content` whole as `fileName`; false with the cause (when asked for).
    static bool write(const QString& fileName, const QByteArray& content, QString* cause);
    // Writes an image file whole, in `format`, else in the one its suffix names; false with
    // the cause.
    static bool writeImage(const QImage& image, const QString& fileName, QString* cause,
                           const QByteArray& format = QByteArray());

    // For writers that keep the system's error to themselves: writes `size` bytes beside
    // `fileName` the same way and removes them, telling why that fails; empty when it goes
    // through.
    static QString probe(const QString& fileName, qint64 size);

private:
    QScopedPointer<ReplacingFileWriterPrivate> d;
};

#endif // HALVOREN_REPLACINGFILEWRITER_H
