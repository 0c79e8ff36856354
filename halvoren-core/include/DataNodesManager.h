#ifndef HALVOREN_DATANODESMANAGER_H
#define HALVOREN_DATANODESMANAGER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"
#include "OverridingParameters.h"
#include "processing/filter/FilteringParameters.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>

class DataNodesManagerPrivate;
class SelectionTreeWidgetItem;

// Bookkeeping of one origin of nodes (data source, imported files or saved validations):
// its top-level nodes, its acquired nodes by identifier, each node's unit, sensitivity and
// filter settings, and the root items of its selection tree. GUI thread only.
// Nodes are told apart by object identity, never by name.
class HALVOREN_CORE_EXPORT DataNodesManager : public QObject
{
    Q_OBJECT
public:
    explicit DataNodesManager(QObject* parent = nullptr);
    ~DataNodesManager() override;

    QList<DataSourceNode> getAvailableNodes() const;
    void setAvailableNodes(QList<DataSourceNode> nodes);
    void cleanAvailableNodes();
    QList<DataSourceNode> getLeavesNodesRecurse(SelectionTreeWidgetItem* item) const;

    void addAcquiredNode(NodeIdentifier id, DataSourceNode node);
    void removeAcquiredNode(NodeIdentifier id);
    bool removeAcquiredNode(DataSourceNode node);
    void removeAllAcquiredNodes();
    AcquisitionNodes getAcquiredNodes(IDataSourceNode::NodeFeatures features) const;
    DataSourceNode getAcquiredNode(NodeIdentifier id) const;
    NodeIdentifier getAcquiredNodeIdentifier(DataSourceNode node) const;
    bool contains(NodeIdentifier id) const;
    bool contains(DataSourceNode node) const;
    void updatesAcquirableNodeMap(QList<NodeIdentifier>& nodeIdsRemoved);
    QString getCompleteName(NodeIdentifier id) const;

    QList<SelectionTreeWidgetItem*> getAvailableNodesItemsRoot() const;
    void addAvailableNodeItemRoot(SelectionTreeWidgetItem* item);
    bool removeAvailableNodeItem(SelectionTreeWidgetItem* item);
    void uncheckAvailableNodesItemsRoot();
    void cleanAvailableNodeItemRoot();
    bool containsItem(SelectionTreeWidgetItem* item) const;
    SelectionTreeWidgetItem* getItem(NodeIdentifier id) const;
    SelectionTreeWidgetItem* getItem(DataSourceNode node) const;

    OverridingParameters getOverridingParameters(DataSourceNode node) const;
    void setOverridingParameters(DataSourceNode node, OverridingParameters parameters);
    FilteringParameters getFilteringParameters(DataSourceNode node) const;
    void setFilteringParameters(DataSourceNode node, FilteringParameters parameters);

private:
    QScopedPointer<DataNodesManagerPrivate> d;
};

#endif // HALVOREN_DATANODESMANAGER_H
