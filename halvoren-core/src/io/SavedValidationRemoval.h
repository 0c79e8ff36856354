#ifndef HALVOREN_SAVEDVALIDATIONREMOVAL_H
#define HALVOREN_SAVEDVALIDATIONREMOVAL_H

#include <QString>
#include <QStringList>

// Deletes saved validations from the disk: each miniSEED file with its description and
// pictures, the folders left empty, then the station folders left without visible entries.
// Only files inside the save folder are deleted. It works on the disk, so it runs off the
// window's thread, and touches nothing but itself.
class SavedValidationRemoval
{
public:
    SavedValidationRemoval(const QString& saveFolder, const QStringList& filePaths);

    void run();

private:
    // Whether the file lies inside the save folder, links resolved.
    bool isInSaveFolder(const QString& filePath) const;
    void remove(const QString& filePath) const;
    void removeEmptyStations() const;

    QString m_saveFolder;
    QStringList m_filePaths;
};

#endif // HALVOREN_SAVEDVALIDATIONREMOVAL_H
