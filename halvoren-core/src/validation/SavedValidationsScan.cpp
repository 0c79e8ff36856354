#include "SavedValidationsScan.h"

#include <QDir>
#include <QFileInfo>

SavedValidationsScan::SavedValidationsScan(const QString& saveFolder, const QString& lastFileName)
    : m_saveFolder(saveFolder)
    , m_lastFileName(lastFileName)
{
}

void SavedValidationsScan::run()
{
    if (m_saveFolder.isEmpty())
        return;
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    const QFileInfoList stations = QDir(m_saveFolder).entryInfoList(folders, QDir::Unsorted);
    for (const QFileInfo& station : stations) {
        const QFileInfoList validationFolders = QDir(station.absoluteFilePath()).entryInfoList(folders, QDir::Unsorted);
        for (const QFileInfo& validationFolder : validationFolders) {
            const QFileInfoList files = QDir(validationFolder.absoluteFilePath())
                                            .entryInfoList({QStringLiteral("*.mseed")},
                                                           QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
            if (!files.isEmpty())
                m_anyFound = true;
            for (const QFileInfo& file : files) {
                if (QDir::cleanPath(file.absoluteFilePath()) == m_lastFileName)
                    m_lastFound = true;
            }
        }
    }
}
