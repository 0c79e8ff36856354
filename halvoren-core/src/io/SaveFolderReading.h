#ifndef HALVOREN_SAVEFOLDERREADING_H
#define HALVOREN_SAVEFOLDERREADING_H

#include "IDataSourceNode.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One reading of the save folder for its browser: the node tree of each saved miniSEED file
// and the description (validation.ini) of each validation folder. It reads the disk, so it
// runs off the window's thread, and touches nothing but itself.
class SaveFolderReading
{
public:
    // Files being loaded keep the trees they have: they are not read again.
    SaveFolderReading(const QString& saveFolder, const QStringList& filesInUse);

    void run();

    const QList<DataSourceNode>& fileTrees() const { return m_fileTrees; }
    // The files in use that another program removed: their trees go with them.
    const QStringList& goneFilesInUse() const { return m_goneFilesInUse; }
    // By validation folder, links resolved.
    const QHash<QString, QString>& descriptions() const { return m_descriptions; }

private:
    QString m_saveFolder;
    QStringList m_filesInUse;
    QList<DataSourceNode> m_fileTrees;
    QStringList m_goneFilesInUse;
    QHash<QString, QString> m_descriptions;
};

#endif // HALVOREN_SAVEFOLDERREADING_H
