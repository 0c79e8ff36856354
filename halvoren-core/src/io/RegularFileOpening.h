#ifndef HALVOREN_REGULARFILEOPENING_H
#define HALVOREN_REGULARFILEOPENING_H

#include <QFile>
#include <QString>

// Opens a file for reading only when it is a regular file, judged on what was opened: a FIFO
// put at the name would wait for a writer for good, a device would stream without end.
class RegularFileOpening
{
public:
    // False, with `file` left closed, when the path cannot be opened or is no regular file.
    // `mode` adds to reading (QIODevice::Text for text).
    static bool open(QFile& file, const QString& path, QIODevice::OpenMode mode = QIODevice::ReadOnly);
};

#endif // HALVOREN_REGULARFILEOPENING_H
