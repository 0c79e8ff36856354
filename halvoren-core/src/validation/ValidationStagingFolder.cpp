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

// What a save puts into its folder: the record's files, and the hidden files the file writer
// keeps beside each while it writes it.
const QStringList savedFiles = {QStringLiteral("validation.ini"), QStringLiteral("dsp.png"), QStringLiteral("plot.png")};

bool isSavedFile(const QString& name)
{
    if (savedFiles.contains(name))
        return true;
    for (const QString& saved : savedFiles) {
        if (name.startsWith(QLatin1Char('.') + saved + QStringLiteral(".halvoren-")) && name.endsWith(QStringLiteral(".part")))
            return true;
    }
    return false;
}

// Removes what a dead save left in its folder, then the folder once empty: whatever else is
// there is not the program's, and stays with the folder.
void removeSavedFiles(const QString& path)
{
    QDir folder(path);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (isSavedFile(name))
            folder.remove(name);
    }
    QDir().rmdir(path);
}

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
            removeSavedFiles(path);
    }
}
