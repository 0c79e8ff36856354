#ifndef HALVOREN_FILECONTENTS_H
#define HALVOREN_FILECONTENTS_H

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of the file at `path`, none when it cannot be read: a test compares them with
// what it expects, so a missing file shows as a difference, not as a crash.
inline QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#endif // HALVOREN_FILECONTENTS_H
