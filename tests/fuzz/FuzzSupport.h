#ifndef HALVOREN_FUZZSUPPORT_H
#define HALVOREN_FUZZSUPPORT_H

// What the harnesses share: a private file to hand readers that only take a path, and
// logging that runs every log call but keeps nothing.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace FuzzSupport
{

// A file of this process in the temporary folder; the same name for every input.
inline QString privateFilePath(const QString& name)
{
    return QDir::temp().filePath(QStringLiteral("halvoren-fuzz-%1-%2").arg(QCoreApplication::applicationPid()).arg(name));
}

inline bool writeFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), int(size));
}

} // namespace FuzzSupport

#endif // HALVOREN_FUZZSUPPORT_H
