/*
 * Lists the saved files of one folder once and keeps what run() finds; run() adds to the results
 * without resetting them, so each look takes a new object.
 */
#include "SavedValidationsScan.h"

#include "io/SavedValidationFiles.h"

#include <QDir>

SavedValidationsScan::SavedValidationsScan(const QString& saveFolder, const QString& lastFileName)
    : m_saveFolder(saveFolder)
    , m_lastFileName(lastFileName)
{
}

void SavedValidationsScan::run()
{
    const QFileInfoList files = SavedValidationFiles::list(m_saveFolder);
    m_anyFound = !files.isEmpty();
    for (const QFileInfo& file : files) {
        if (QDir::cleanPath(file.absoluteFilePath()) == m_lastFileName)
            m_lastFound = true;
        const QString canonical = file.canonicalFilePath();
        // A file gone since the listing has no canonical path.
        if (!canonical.isEmpty())
            m_files.append(canonical);
    }
}
