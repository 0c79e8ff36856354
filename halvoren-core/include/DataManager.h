/*
 * Declares the concrete data manager behind the IDataManager interface. Its queries come in
 * parallel sets for the data source, imports and saved validations, and a NodeIdentifier links an
 * acquired node to its data, health state, name and overriding parameters. The controllers are
 * attached by setters after construction. Changes of the data source arrive through private slots,
 * those of imports and saves through public overrides.
 */
#ifndef HALVOREN_DATAMANAGER_H
#define HALVOREN_DATAMANAGER_H

#include "HalvorenCoreExport.h"
#include "IDataManager.h"

class DataManagerPrivate;
class IDataSourceController;
class ImportDataController;
class RecordDataController;
class SaveDataController;

// The one keeper of what the operator selected and of what was received for it: the node
// trees of the data source, imported files and saved validations, the acquired nodes with
// their identifiers and containers, and the intake of every data and health-state packet.
// GUI thread, except processDataPackets which the data worker runs on a pool thread. The
// limit of selected channels (SelectionLimit) and the building of the trees
// (SelectionTreeBuilder) are duties of their own.
class HALVOREN_CORE_EXPORT DataManager : public IDataManager
{
    Q_OBJECT
public:
    explicit DataManager(QObject* parent = nullptr);
    ~DataManager() override;

    // These four setters are not overrides, so the code that wires the controllers needs the
    // concrete DataManager; users of the data can hold an IDataManager.
    void setDataSourceController(IDataSourceController* controller);
    void setImportDataController(ImportDataController* controller);
    void setSaveDataController(SaveDataController* controller);
    void setRecordDataController(RecordDataController* controller);

    QList<DataSourceNode> getNodes() const override;
    AcquisitionNodes getNodesToVisualizes(IDataSourceNode::NodeFeatures features) const override;
    void computeNewState(SelectionTreeWidgetItem* item, QVariant state) override;
    AcquisitionNodes getDataSourceAcquiredNodes(IDataSourceNode::NodeFeatures features) const override;
    DataSourceNode getDataSourceAcquiredNode(NodeIdentifier id) const override;
    bool isDataSourceAcquiredNode(NodeIdentifier id) const override;
    // Returns a new list of the same item pointers: a change made through one of them is seen by
    // everyone who holds that item.
    QList<SelectionTreeWidgetItem*> getDataSourceAvailableNodesItemsRoot() const override;
    AcquisitionNodes getImportAcquiredNodes(IDataSourceNode::NodeFeatures features) const override;
    DataSourceNode getImportAcquiredNode(NodeIdentifier id) const override;
    QList<SelectionTreeWidgetItem*> getImportAvailableNodesItemsRoot() const override;
    AcquisitionNodes getSaveAcquiredNodes(IDataSourceNode::NodeFeatures features) const override;
    DataSourceNode getSaveAcquiredNode(NodeIdentifier id) const override;
    QList<SelectionTreeWidgetItem*> getSaveAvailableNodesItemsRoot() const override;
    void prepareAcquisition() override;
    PDataContainer getData(NodeIdentifier id) const override;
    PHealthStatContainer getHealthState(NodeIdentifier id) const override;
    QString getCompleteName(NodeIdentifier id) const override;
    int getNumberOfAcquirabletNodesSelected() const override;
    int getMaxAcquirableNodeSelected() const override;
    void updateDataSourceNodes() override;
    void updateNodeSelected(SelectionTreeWidgetItem* item, bool selected) override;
    void removeSaveItems(QList<SelectionTreeWidgetItem*> items) override;
    void updateSavePath() override;
    void updateCountAcquirableNodeSelected(SelectionTreeWidgetItem* item, bool selected) override;
    void cleanSelection() override;
    // Takes a whole batch by reference, while onDataAvailable() takes a single packet by value.
    // Whatever this method shares with the GUI-thread methods needs protection against concurrent
    // use.
    void processDataPackets(const QList<DataPacket>& packets) override;
    bool isAcquiredItem(const SelectionTreeWidgetItem* item) const override;
    void waitForHealthState() override;
    void removeNodesFromAcquisition(QList<unsigned int> ids) override;
    // Overriding parameters can be read by identifier or by tree item but are set by item alone;
    // filtering parameters go by item both ways.
    OverridingParameters getOverridingParameters(NodeIdentifier id) const override;
    OverridingParameters getOverridingParameters(SelectionTreeWidgetItem* item) const override;
    void setOverridingParameters(SelectionTreeWidgetItem* item, OverridingParameters parameters) override;
    FilteringParameters getFilteringParameters(SelectionTreeWidgetItem* item) const override;
    void setFilteringParameters(SelectionTreeWidgetItem* item, FilteringParameters parameters) override;

    void onDataAvailable(DataPacket data) override;
    void onHealthStateAvailable(HealthStatePacket healtState) override;
    void onImportAvailableNodesChanged() override;
    void onSaveAvailableNodesChanged() override;

private Q_SLOTS:
    // As slots these can also be reached by name through Qt's meta-object system, where a mismatch
    // after renaming shows up at run time instead of at compile time.
    void updateConnectionState();
    void onDataSourceChanged();
    void onDataSourceAvailableNodesChanged();

private:
    void updateDataSourceAvailableNodesItemRoot();
    void updateImportAvailableNodesItemRoot();
    void updateSaveAvailableNodesItemRoot();
    // One counterpart of updateNodeSelected() for each origin, with the same item and flag as
    // arguments.
    void updateDataSourceNodeSelected(SelectionTreeWidgetItem* item, bool selected);
    void updateImportedNode(SelectionTreeWidgetItem* item, bool selected);
    void updateSavedNode(SelectionTreeWidgetItem* item, bool selected);

    // Fields added to the private class leave the size of this exported class unchanged, so code
    // built against the header keeps its layout. A plain pointer releases nothing by itself,
    // unlike a QScopedPointer.
    DataManagerPrivate* d;
};

#endif // HALVOREN_DATAMANAGER_H
