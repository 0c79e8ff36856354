#ifndef HALVOREN_DATAMANAGERPRIVATE_H
#define HALVOREN_DATAMANAGERPRIVATE_H

#include "DataManager.h"
#include "DataNodesManager.h"
#include "SelectionLimit.h"
#include "SelectionTreeBuilder.h"
#include "processing/filter/CFilterFactory.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>

class DataWorker;

// What the data manager's duties share: the three origins of nodes (the data source,
// imported files, saved validations) with their acquired nodes, the containers filled for
// them, and the controllers that feed them. The selection limit and the building of the
// trees are duties of their own. A child object of the data manager, destroyed with it.
class DataManagerPrivate : public QObject
{
public:
    explicit DataManagerPrivate(DataManager* manager);

    static bool hasFeature(const DataSourceNode& node, IDataSourceNode::NodeFeatures feature);

    NodeIdentifier createNodeIdentifier() { return NodeIdentifier(++m_highestId); }
    void createAcquiredNode(DataNodesManager& origin, const DataSourceNode& node);
    // The container gets its settings before it is published in m_datas, so the data worker
    // never files a packet into a container that is still being set up.
    void createContainers(NodeIdentifier id, const DataSourceNode& node);
    // One origin's part of a check change: acquires or releases the item's node.
    void updateOriginNodeSelected(DataNodesManager& origin, SelectionTreeWidgetItem* item, bool selected);

    bool contains(NodeIdentifier id) const;
    SelectionTreeWidgetItem* getItem(NodeIdentifier id) const;
    SelectionTreeWidgetItem* getItem(const DataSourceNode& node) const;
    // The origin whose trees hold the item, in the order data source, imports, saved validations.
    DataNodesManager* originOfItem(SelectionTreeWidgetItem* item) const;
    DataNodesManager* originOfIdentifier(NodeIdentifier id) const;
    QList<DataNodesManager*> origins() const;

    DataManager* q;
    IDataSourceController* m_dataSourceController = nullptr;
    ImportDataController* m_importDataController = nullptr;
    SaveDataController* m_saveDataController = nullptr;
    RecordDataController* m_recordDataController = nullptr;
    HalvorenLogger m_logger;
    DataNodesManager m_dataSourceNodeManager;
    DataNodesManager m_importNodeManager;
    DataNodesManager m_saveNodeManager;
    QPointer<DataWorker> m_acqWorker;
    QMap<NodeIdentifier, PDataContainer> m_datas;
    QMap<NodeIdentifier, PHealthStatContainer> m_healthStateContainer;
    SelectionLimit m_selectionLimit;
    SelectionTreeBuilder m_treeBuilder;
    int m_highestId = 0;
    CFilterFactory m_filterFactory;
    // Keeps the data worker's lookups of the container and acquired-node maps apart from the
    // GUI thread's changes of them; never held while packets are filed.
    mutable QMutex m_mapsLock;
};

#endif // HALVOREN_DATAMANAGERPRIVATE_H
