#ifndef HALVOREN_SAVEDATACONTROLLER_H
#define HALVOREN_SAVEDATACONTROLLER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"

#include <QObject>
#include <QScopedPointer>
#include <QStringList>

class IDataManager;
class QTreeWidgetItem;
class SaveDataControllerPrivate;

// The browser of the validations kept in the save folder: their node trees for the data
// manager's save tree, the loading of the selected ones, their deletion and descriptions.
class HALVOREN_CORE_EXPORT SaveDataController : public QObject
{
    Q_OBJECT
public:
    explicit SaveDataController(QObject* parent = nullptr);
    ~SaveDataController() override;

    void setDataManager(IDataManager* dataManager);
    // Used by the next scan; nothing is scanned now.
    void setSaveDirectoryPath(const QString& saveDirectoryPath);
    QString getSaveDirectoryPath() const;
    // Rescans the save folder: the miniSEED files of its validation folders (two levels
    // down) and their descriptions, read off the window's thread and merged into the view
    // trees later, on the window's. Announces a change once, when there was one, then
    // saveNodesLoaded().
    void loadSaveNodes();
    // The miniSEED files of the validations listed, as the last reading found them.
    QStringList listedFiles() const;
    // A reading of the folder runs or waits: what is listed may be about to change.
    bool isReading() const;
    // The top nodes (years) of the saved validations.
    QList<DataSourceNode> getImportDataNodes();
    // Loads the data of the newly selected saved nodes and forgets the deselected ones.
    void updateAcquisition();
    // Hands the save-tree items to the data manager, which deletes their validations.
    void removeValidation(QList<QTreeWidgetItem*> selectedItems);
    // Deletes the validations of the given nodes from the view trees at once, then from disk
    // off the window's thread, then asks for a rescan. Only files inside the save folder are deleted.
    void removeValidation(QList<DataSourceNode> nodesToRemove);
    // The whole text of the validation.ini beside the node's miniSEED file, as the last scan
    // read it: the window never waits for the disk here.
    QString getValidationDescription(DataSourceNode node);

Q_SIGNALS:
    void dataAvailable(DataPacket packet);
    void saveAvailableNodesChanged();
    // A rescan ended, its trees taken, and no other was asked meanwhile.
    void saveNodesLoaded();

private:
    void loadFile(const QString& filePath, NodeIdentifier nodeId);
    void onLoadedFileGone(const QString& filePath, NodeIdentifier nodeId);

    QScopedPointer<SaveDataControllerPrivate> d;
};

#endif // HALVOREN_SAVEDATACONTROLLER_H
