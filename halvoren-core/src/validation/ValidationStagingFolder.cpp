#include "ValidationStagingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const QString stagingSuffix = QStringLiteral(".writing");

int openFolder(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
}

ValidationStagingFolder::ValidationStagingFolder(const QString& recordFolder)
    : m_stationFolder(QFileInfo(recordFolder).absolutePath())
    , m_path(m_stationFolder + QStringLiteral("/.") + QFileInfo(recordFolder).fileName() + stagingSuffix)
{
}

ValidationStagingFolder::~ValidationStagingFolder()
{
    if (!m_placed)
        QDir(m_path).removeRecursively();
    if (m_held >= 0)
        ::close(m_held);
}

int ValidationStagingFolder::make()
{
    const int station = openFolder(m_stationFolder);
    if (station < 0)
        return errno;
    // Held for the removal and the making: no other save takes a folder just made, not yet
    // locked, for a dead one.
    ::flock(station, LOCK_EX);
    removeDeadOnes();
    int error = ::mkdir(QFile::encodeName(m_path).constData(), 0777) == 0 ? 0 : errno;
    if (error == 0) {
        m_held = openFolder(m_path);
        if (m_held >= 0)
            ::flock(m_held, LOCK_EX | LOCK_NB);
    }
    ::close(station);
    return error;
}

void ValidationStagingFolder::removeDeadOnes() const
{
    const QDir station(m_stationFolder);
    const QStringList staged = station.entryList({QStringLiteral(".*") + stagingSuffix},
                                                 QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : staged) {
        const QString path = station.filePath(name);
        const int held = openFolder(path);
        if (held < 0)
            continue;
        if (::flock(held, LOCK_EX | LOCK_NB) == 0)
            QDir(path).removeRecursively();
        ::close(held);
    }
}
