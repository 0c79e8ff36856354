/*
 * Gathers in one run() what the save folder holds, leaving the results in members that the
 * accessors then expose. Paths in use that no longer exist are noted first; the listed files not
 * in use then each give a tree, and their folders a description. Nothing is cleared between runs,
 * so a second run() on the same object would append the trees again.
 */
#include "io/SaveFolderReading.h"

#include "io/RegularFileOpening.h"
#include "io/SavedValidationFiles.h"
#include "io/SaveDataController.h"
#include "io/mseed/ImportSaveMSeedData.h"
#include "log/LoggerFactory.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using namespace Halvoren::Core::Log;

SaveFolderReading::SaveFolderReading(const QString& saveFolder, const QStringList& filesInUse)
    : m_saveFolder(saveFolder)
    , m_filesInUse(filesInUse)
{
}

void SaveFolderReading::run()
{
    const HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("SaveDataController"));
    for (const QString& fileInUse : qAsConst(m_filesInUse)) {
        if (!QFileInfo::exists(fileInUse) && !m_goneFilesInUse.contains(fileInUse))
            m_goneFilesInUse.append(fileInUse);
    }
    const QFileInfoList files = SavedValidationFiles::list(m_saveFolder);
    for (const QFileInfo& file : files) {
        // The comparison is plain string equality, so a file in use is recognised only if its path
        // was given in canonical form.
        const QString filePath = file.canonicalFilePath();
        // Gone since the listing, or being loaded.
        if (filePath.isEmpty() || m_filesInUse.contains(filePath))
            continue;
        ImportSaveMSeedData reader;
        reader.initialize(file);
        m_fileTrees.append(reader.getNode());
        reader.readInfo();

        const QString folder = QFileInfo(filePath).absolutePath();
        // Files of one folder share its description: with three files, validation.ini is opened
        // for the first only.
        if (m_descriptions.contains(folder))
            continue;
        const QString iniPath = folder + QStringLiteral("/validation.ini");
        QFile ini;
        if (!RegularFileOpening::open(ini, iniPath, QIODevice::Text)) {
            HALVOREN_LOG(logger, LogLevels::Warn, SaveDataController::tr("Impossible de lire le fichier %1").arg(iniPath));
            // The null entry marks the folder as tried, so the warning is not repeated for its
            // other files.
            m_descriptions.insert(folder, QString());
            continue;
        }
        // The locale encoding, as validation.ini is written.
        QTextStream stream(&ini);
        m_descriptions.insert(folder, stream.readAll());
    }
}
