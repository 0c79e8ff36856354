/*
 * Lists saved validation files with one plain directory listing per level; a missing or unreadable
 * folder simply adds nothing.
 */
#include "io/SavedValidationFiles.h"

#include <QDir>

QFileInfoList SavedValidationFiles::list(const QString& saveFolder)
{
    QFileInfoList files;
    // An empty path would be the working folder.
    if (saveFolder.isEmpty())
        return files;
    // Hidden folders are left out too, since QDir::Hidden is not asked for.
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    const QFileInfoList stations = QDir(saveFolder).entryInfoList(folders, QDir::Unsorted);
    for (const QFileInfo& station : stations) {
        const QFileInfoList validations = QDir(station.absoluteFilePath()).entryInfoList(folders, QDir::Unsorted);
        // Name filters ignore case by default, so "A.MSEED" matches as well.
        for (const QFileInfo& validation : validations)
            files += QDir(validation.absoluteFilePath())
                         .entryInfoList({QStringLiteral("*.mseed")}, QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    }
    return files;
}
