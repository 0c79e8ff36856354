#include "SettingsWorkingFolder.h"

#include "../io/WriterLeftover.h"
#include "io/WriteFailureCause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace
{
const QString mark = QStringLiteral(".halvoren-settings-");

// The name's start, short enough for any name the file may have.
QString prefixFor(const QString& fileName)
{
    return QStringLiteral(".") + QFileInfo(fileName).fileName().left(200) + mark;
}

QFileInfo targetOf(const QString& fileName)
{
    const QFileInfo given(fileName);
    return QFileInfo(given.exists() ? given.canonicalFilePath() : given.absoluteFilePath());
}

// Removes the working folders beside the file of writers killed half-way.
void removeDeadOnes(const QDir& folder, const QString& prefix)
{
    // Compared by name, not by a pattern the file's own name could widen.
    const QStringList entries = folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& entry : entries) {
        if (entry.size() != prefix.size() + 6 || !entry.startsWith(prefix))
            continue;
        WriterLeftover found(QFile::encodeName(folder.filePath(entry)));
        if (found.isDead())
            QDir(folder.filePath(entry)).removeRecursively();
    }
}
}

SettingsWorkingFolder::SettingsWorkingFolder() = default;

SettingsWorkingFolder::~SettingsWorkingFolder()
{
    m_folder.reset();
    if (m_held >= 0)
        ::close(m_held);
}

QStringList SettingsWorkingFolder::places(const QString& fileName, bool besideAllowed)
{
    QStringList places;
    if (besideAllowed)
        places << targetOf(fileName).absolutePath();
    // The temporary folder as the environment names it: Qt's answer is empty when it is missing.
    const QByteArray temporary = qgetenv("TMPDIR");
    places << (temporary.isEmpty() ? QStringLiteral("/tmp") : QFile::decodeName(temporary));
    places << QStringLiteral("/dev/shm");
    // Asked of the environment alone: Qt would make a folder of its own when it is not set.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        places << QFile::decodeName(runtime);
    places.removeDuplicates();
    return places;
}

std::unique_ptr<SettingsWorkingFolder> SettingsWorkingFolder::make(const QString& fileName, const QString& place,
                                                                   QString* failure)
{
    const QString prefix = prefixFor(targetOf(fileName).fileName());
    const bool beside = place == targetOf(fileName).absolutePath();
    if (beside)
        removeDeadOnes(QDir(place), prefix);
    std::unique_ptr<SettingsWorkingFolder> made(new SettingsWorkingFolder);
    errno = 0;
    // Only in a folder that exists: a template in a missing one would be made elsewhere.
    if (QFileInfo(place).isDir()) {
        made->m_folder.reset(new QTemporaryDir(QDir(place).filePath(beside ? prefix + QStringLiteral("XXXXXX")
                                                                           : QStringLiteral("halvoren-settings-XXXXXX"))));
    } else {
        errno = ENOENT;
    }
    if (!made->m_folder || !made->m_folder->isValid()) {
        const int error = errno != 0 ? errno : EACCES;
        *failure = tr("dossier de travail %1, %2").arg(place, WriteFailureCause::ofOpening(error));
        return nullptr;
    }
    made->m_held = ::open(QFile::encodeName(made->m_folder->path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (made->m_held >= 0)
        WriterLeftover::holdOwn(made->m_held);
    return made;
}

QString SettingsWorkingFolder::path() const
{
    return m_folder->path();
}
