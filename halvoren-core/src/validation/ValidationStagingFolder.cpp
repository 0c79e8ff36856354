#include "ValidationStagingFolder.h"

#include "../io/WriterLeftover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The writer's own mark: a user's hidden folder that merely ends in ".writing" is not one.
const QString stagingSuffix = QStringLiteral(".halvoren-writing");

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
    // No lock of the station folder is waited for: a folder just made, not yet locked, is too
    // young to be taken for a dead one.
    removeDeadOnes();
    if (::mkdir(QFile::encodeName(m_path).constData(), 0777) != 0)
        return errno;
    m_held = openFolder(m_path);
    if (m_held >= 0)
        WriterLeftover::holdOwn(m_held);
    return 0;
}

void ValidationStagingFolder::removeDeadOnes() const
{
    const QDir station(m_stationFolder);
    const QStringList staged = station.entryList({QStringLiteral(".*") + stagingSuffix},
                                                 QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : staged) {
        const QString path = station.filePath(name);
        WriterLeftover found(QFile::encodeName(path));
        if (found.isDead())
            QDir(path).removeRecursively();
    }
}
