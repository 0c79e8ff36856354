#ifndef HALVOREN_REPLACINGFILEWRITER_H
#define HALVOREN_REPLACINGFILEWRITER_H

#include "HalvorenCoreExport.h"

#include <QCoreApplication>
#include <QScopedPointer>
#include <QString>

class QImage;
class QIODevice;
class ReplacingFileWriterPrivate;

// Writes a file under a hidden name beside its target and puts it in the target's place only
// once it is whole, so that a failure at any step (read-only folder, disk filling up) leaves
// the former file byte for byte and nothing beside it. A failure says why, in the program's
// language, from the system's own error.
class HALVOREN_CORE_EXPORT ReplacingFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(ReplacingFileWriter)

public:
    explicit ReplacingFileWriter(const QString& fileName);
    // Removes what was written unless it was committed.
    ~ReplacingFileWriter();

    // Creates the file beside the target. An existing target that refuses writing is left
    // alone: it is not replaced behind the back of whoever protected it.
    bool open();
    // Where the content goes: unbuffered, so a write the disk refuses fails at once. Null
    // until open() succeeds.
    QIODevice* device() const;
    // Puts the written file on disk and in the target's place, keeping the target's
    // permissions; on failure the target stays as it was.
    bool commit();

    // Why the last step failed, a write refused by the device included; empty while none did.
    QString errorString() const;
    // The failure came from the existing target itself refusing writing while its folder
    // takes new files: the file is protected or held, not the folder or the disk at fault.
    bool isTargetRefusingWrites() const;

    // For writers that keep the system's error to themselves: writes `size` bytes beside
    // `fileName` the same way and removes them, telling why that fails; empty when it goes
    // through.
    static QString probe(const QString& fileName, qint64 size);

    // Writes an image file whole, in the format its suffix names; false with the cause.
    static bool writeImage(const QImage& image, const QString& fileName, QString* cause);

private:
    QScopedPointer<ReplacingFileWriterPrivate> d;
};

#endif // HALVOREN_REPLACINGFILEWRITER_H
