#include "io/SavedValidationRemoval.h"

#include "io/SaveDataController.h"
#include "io/WriteFailureCause.h"
#include "log/LoggerFactory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

using namespace Halvoren::Core::Log;

namespace
{
HalvorenLogger logger()
{
    return LoggerFactory::instance().getLogger(QStringLiteral("SaveDataController"));
}

// Removes the file; when it cannot, says why in the program's language (the system's own text
// is English whatever the language chosen).
bool removeFile(const QString& path, QString* cause)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        return true;
    *cause = WriteFailureCause::reason(errno);
    return false;
}
}

SavedValidationRemoval::SavedValidationRemoval(const QString& saveFolder, const QStringList& filePaths)
    : m_saveFolder(saveFolder)
    , m_filePaths(filePaths)
{
}

void SavedValidationRemoval::run()
{
    for (const QString& filePath : qAsConst(m_filePaths))
        remove(filePath);
    removeEmptyStations();
}

bool SavedValidationRemoval::isInSaveFolder(const QString& filePath) const
{
    const QString saveFolder = QFileInfo(m_saveFolder).canonicalFilePath();
    const QString file = QFileInfo(filePath).canonicalFilePath();
    return !m_saveFolder.isEmpty() && !saveFolder.isEmpty() && !file.isEmpty()
        && file.startsWith(saveFolder + QLatin1Char('/'));
}

void SavedValidationRemoval::remove(const QString& filePath) const
{
    // Names come from the device and paths from the disk: nothing outside the save folder is
    // ever deleted.
    if (!isInSaveFolder(filePath)) {
        HALVOREN_LOG(logger(), LogLevels::Error,
                     SaveDataController::tr("Suppression refusée : le fichier %1 n'est pas dans le dossier de sauvegarde %2")
                         .arg(filePath, m_saveFolder));
        return;
    }
    // The miniSEED file is the validation: it goes first, so a failure leaves the validation
    // whole rather than stripped of its description and pictures.
    QString cause;
    if (!removeFile(filePath, &cause)) {
        HALVOREN_LOG(logger(), LogLevels::ErrorToast,
                     SaveDataController::tr("Impossible de supprimer la validation %1 : %2").arg(filePath, cause));
        return;
    }
    const QString folder = QFileInfo(filePath).absolutePath();
    for (const QString& name : {QStringLiteral("dsp.png"), QStringLiteral("plot.png"), QStringLiteral("validation.ini")}) {
        const QString companion = folder + QLatin1Char('/') + name;
        if (QFileInfo::exists(companion) && !removeFile(companion, &cause))
            HALVOREN_LOG(logger(), LogLevels::ErrorToast,
                         SaveDataController::tr("Impossible de supprimer le fichier %1 : %2").arg(companion, cause));
    }
    // Succeeds only when nothing else is left in the folder.
    QDir().rmdir(folder);
}

void SavedValidationRemoval::removeEmptyStations() const
{
    // Hidden entries keep a station. Without a save folder there is nothing to clean (an empty
    // path would be the working folder).
    if (m_saveFolder.isEmpty())
        return;
    QDir saveFolder(m_saveFolder);
    const QStringList stations = saveFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& station : stations) {
        QDir stationFolder(saveFolder.filePath(station));
        if (stationFolder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            saveFolder.rmdir(station);
    }
}
