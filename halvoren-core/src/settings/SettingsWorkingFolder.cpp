#include "SettingsWorkingFolder.h"

#include "io/WriteFailureCause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

SettingsWorkingFolder::SettingsWorkingFolder() = default;

SettingsWorkingFolder::~SettingsWorkingFolder() = default;

QStringList SettingsWorkingFolder::places(const QString& fileName, bool besideAllowed)
{
    QStringList places;
    // Asked of the environment alone: Qt would make a folder of its own when it is not set.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        places << QFile::decodeName(runtime);
    places << QStringLiteral("/dev/shm");
    // The temporary folder as the environment names it: Qt's answer is empty when it is missing.
    const QByteArray temporary = qgetenv("TMPDIR");
    places << (temporary.isEmpty() ? QStringLiteral("/tmp") : QFile::decodeName(temporary));
    if (besideAllowed)
        places << QFileInfo(fileName).absolutePath();
    places.removeDuplicates();
    return places;
}

std::unique_ptr<SettingsWorkingFolder> SettingsWorkingFolder::make(const QString& place, QString* failure)
{
    std::unique_ptr<SettingsWorkingFolder> made(new SettingsWorkingFolder);
    errno = 0;
    // Only in a folder that exists: a template in a missing one would be made elsewhere. Made
    // for this user alone, whoever else may write the place.
    if (QFileInfo(place).isDir())
        made->m_folder.reset(new QTemporaryDir(QDir(place).filePath(QStringLiteral(".halvoren-settings-XXXXXX"))));
    else
        errno = ENOENT;
    if (!made->m_folder || !made->m_folder->isValid()) {
        const int error = errno != 0 ? errno : EACCES;
        *failure = tr("dossier de travail %1, %2").arg(place, WriteFailureCause::ofOpening(error));
        return nullptr;
    }
    return made;
}

QString SettingsWorkingFolder::path() const
{
    return m_folder->path();
}
