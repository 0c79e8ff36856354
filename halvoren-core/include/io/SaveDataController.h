#ifndef HALVOREN_SAVEDATACONTROLLER_H
#define HALVOREN_SAVEDATACONTROLLER_H

#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"

#include <QObject>
#include <QScopedPointer>

class IDataManager;
class SaveDataControllerPrivate;

// The browser of the validations kept in the save folder: their node trees for the data
// manager's save tree, the loading of the selected ones, their deletion and descriptions.
class SaveDataController : public QObject
{
    Q_OBJECT
public:
    explicit SaveDataController(QObject* parent = nullptr);
    ~SaveDataController() override;

    void setDataManager(IDataManager* dataManager);
    void setSaveDirectoryPath(const QString& saveDirectoryPath);
    // The top nodes (years) of the saved validations.
    QList<DataSourceNode> getImportDataNodes();
    // Loads the data of the newly selected saved nodes and forgets the deselected ones.
    void updateAcquisition();
    // Deletes the validations of the given nodes from disk, then asks for a rescan.
    void removeValidation(QList<DataSourceNode> nodesToRemove);
    // The whole text of the validation.ini beside the node's miniSEED file.
    QString getValidationDescription(DataSourceNode node);

Q_SIGNALS:
    void dataAvailable(DataPacket packet);
    void saveAvailableNodesChanged();

private:
    void loadFile(const QString& filePath, NodeIdentifier nodeId);

    QScopedPointer<SaveDataControllerPrivate> d;
};

#endif // HALVOREN_SAVEDATACONTROLLER_H
