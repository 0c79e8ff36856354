/*
 * Declares the contract between the producers of packets and the views that read them, with no
 * state or behaviour of its own. Packets enter through the intake slots, and queued data packets
 * come back in batches through processDataPackets(). The change signals carry at most a node
 * identifier, so a listener fetches the content itself through the getters. Tree rows serve as
 * handles for selection and per-node parameters, while packets and containers are looked up by
 * identifier.
 */
#ifndef HALVOREN_IDATAMANAGER_H
#define HALVOREN_IDATAMANAGER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"
#include "OverridingParameters.h"
#include "processing/filter/FilteringParameters.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QVariant>

// Forward declarations are enough for the pointers used here; code that dereferences a container
// or a row must include its header.
class DataContainer;
class HealthStateContainer;
class SelectionTreeWidgetItem;

typedef QSharedPointer<DataContainer> PDataContainer;
typedef QSharedPointer<HealthStateContainer> PHealthStatContainer;

// Where every data and health-state packet lands: the node trees of the data source,
// the imported files and the saved validations, and each selected node's container.
class HALVOREN_CORE_EXPORT IDataManager : public QObject
{
    Q_OBJECT
public:
    explicit IDataManager(QObject* parent = nullptr) : QObject(parent) {}
    ~IDataManager() override = default;

    virtual QList<DataSourceNode> getNodes() const = 0;
    virtual AcquisitionNodes getNodesToVisualizes(IDataSourceNode::NodeFeatures features) const = 0;
    virtual void computeNewState(SelectionTreeWidgetItem* item, QVariant state) = 0;
    virtual AcquisitionNodes getDataSourceAcquiredNodes(IDataSourceNode::NodeFeatures features) const = 0;
    virtual DataSourceNode getDataSourceAcquiredNode(NodeIdentifier id) const = 0;
    virtual bool isDataSourceAcquiredNode(NodeIdentifier id) const = 0;
    // The list is the caller's own copy but its pointers are not: one kept past the deletion of
    // its row dangles.
    virtual QList<SelectionTreeWidgetItem*> getDataSourceAvailableNodesItemsRoot() const = 0;
    virtual AcquisitionNodes getImportAcquiredNodes(IDataSourceNode::NodeFeatures features) const = 0;
    virtual DataSourceNode getImportAcquiredNode(NodeIdentifier id) const = 0;
    virtual QList<SelectionTreeWidgetItem*> getImportAvailableNodesItemsRoot() const = 0;
    virtual AcquisitionNodes getSaveAcquiredNodes(IDataSourceNode::NodeFeatures features) const = 0;
    virtual DataSourceNode getSaveAcquiredNode(NodeIdentifier id) const = 0;
    virtual QList<SelectionTreeWidgetItem*> getSaveAvailableNodesItemsRoot() const = 0;
    virtual void prepareAcquisition() = 0;
    // Holding the pointer keeps the container alive, not unchanged: its blocks are modified in
    // place under the container's write lock, so read under that lock and copy whatever is used
    // after it.
    virtual PDataContainer getData(NodeIdentifier id) const = 0;
    // A held pointer stays on the packet it was given, since a new packet gets a new container;
    // call again to see the latest.
    virtual PHealthStatContainer getHealthState(NodeIdentifier id) const = 0;
    virtual QString getCompleteName(NodeIdentifier id) const = 0;
    virtual int getNumberOfAcquirabletNodesSelected() const = 0;
    virtual int getMaxAcquirableNodeSelected() const = 0;
    virtual void updateDataSourceNodes() = 0;
    virtual void updateNodeSelected(SelectionTreeWidgetItem* item, bool selected) = 0;
    virtual void removeSaveItems(QList<SelectionTreeWidgetItem*> items) = 0;
    virtual void updateSavePath() = 0;
    virtual void updateCountAcquirableNodeSelected(SelectionTreeWidgetItem* item, bool selected) = 0;
    virtual void cleanSelection() = 0;
    // Runs on the data worker's pool thread, so an implementation must guard whatever it shares
    // with the GUI thread.
    virtual void processDataPackets(const QList<DataPacket>& packets) = 0;
    virtual bool isAcquiredItem(const SelectionTreeWidgetItem* item) const = 0;
    virtual void waitForHealthState() = 0;
    virtual void removeNodesFromAcquisition(QList<unsigned int> ids) = 0;
    virtual OverridingParameters getOverridingParameters(NodeIdentifier id) const = 0;
    virtual OverridingParameters getOverridingParameters(SelectionTreeWidgetItem* item) const = 0;
    // Replaces the whole structure, so read, modify and write back to keep the other fields. A
    // sensitivity of 2.5 has no effect while isOverriddenSensitivity is false.
    virtual void setOverridingParameters(SelectionTreeWidgetItem* item, OverridingParameters parameters) = 0;
    virtual FilteringParameters getFilteringParameters(SelectionTreeWidgetItem* item) const = 0;
    virtual void setFilteringParameters(SelectionTreeWidgetItem* item, FilteringParameters parameters) = 0;

public Q_SLOTS:
    // Intake of every packet: the active source's, the imported files' and the saved
    // validations'; the controllers that feed the manager connect to these.
    virtual void onDataAvailable(DataPacket data) = 0;
    virtual void onHealthStateAvailable(HealthStatePacket healthState) = 0;
    // The import and save-data controllers announce a change of their node lists.
    virtual void onImportAvailableNodesChanged() = 0;
    virtual void onSaveAvailableNodesChanged() = 0;

Q_SIGNALS:
    void availableNodesChanged();
    void selectedNodesChanged();
    // Tells which node changed, not its new state: listeners read it with getHealthState(nodeId).
    void healthStateChanged(NodeIdentifier nodeId);
    void healthStateRequested();
    // Emitted from the data worker's pool thread as well as from the GUI thread.
    void dataChanged(NodeIdentifier nodeId);
    void updateSavePathRequested();
    void maxNumberOfDrawablePointsReached(int nodeId);
};

#endif // HALVOREN_IDATAMANAGER_H
