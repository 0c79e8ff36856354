/*
 * Keeps a selection of nodes in memory and answers the data manager's queries from it. A test
 * changes the selection, calls select() to announce it, then calls addSamples(), which files a
 * packet in the node's real container and emits dataChanged(). The node, live-origin, container
 * and complete-name records share the node identifier as key, and the queries about the selection
 * read them. The other overrides do nothing or return fixed or empty values, except removal
 * requests, which are recorded for the test to inspect.
 */
#ifndef HALVOREN_VISUALIZATIONTESTDATAMANAGER_H
#define HALVOREN_VISUALIZATIONTESTDATAMANAGER_H

#include "IDataManager.h"
#include "data/DataContainer.h"

#include <QMap>
#include <QSet>

// A node of the selection as the visualization controller sees it: a name and features.
class VisualizationTestNode : public IDataSourceNode
{
public:
    VisualizationTestNode(const QString& name, NodeFeaturesFlags features) : m_name(name), m_features(features) {}
    virtual ~VisualizationTestNode() = default;

    // The requested property is ignored: whichever one is asked for, the answer is CHANNEL as an
    // int.
    QVariant getProperty(DataSourceNodeProperty) const override { return QVariant(int(CHANNEL)); }
    QString getName() const override { return m_name; }
    QList<DataSourceNode> getNodes() const override { return {}; }
    NodeFeaturesFlags getFeatures() const override { return m_features; }
    DataSourceNode getParent() const override { return {}; }
    QList<CalibrationOperationIdentifier> getSupportedCalibrationOperations() const override { return {}; }

private:
    QString m_name;
    NodeFeaturesFlags m_features;
};

// The part of the data manager the visualization controller uses: the selected nodes,
// which of them belong to the live source, and one real DataContainer per node.
class VisualizationTestDataManager : public IDataManager
{
public:
    // Only Live leaves a trace, in m_liveIds; a File node is one whose identifier is absent from
    // that set.
    enum Origin
    {
        Live,
        File
    };

    // Selects a node (announced by select()). Nodes get a container unless told otherwise.
    void addNode(NodeIdentifier id, Origin origin, bool withContainer = true,
                 NodeFeaturesFlags features = IDataSourceNode::DATA)
    {
        // Adding an identifier again replaces its node, but one already marked live stays live
        // until dropNode(), even if added again as File.
        m_nodes.insert(id, DataSourceNode(new VisualizationTestNode(QStringLiteral("voie%1").arg(id), features)));
        if (origin == Live)
            m_liveIds.insert(id);
        if (withContainer) {
            PDataContainer container(new DataContainer);
            container->setNodeIdentifier(id);
            // Connects signal to signal, so a container reaching its limit is reported by the
            // manager itself, and listeners need not know the containers.
            QObject::connect(container.data(), &DataContainer::maxNumberOfDrawablePointsReached, this,
                             &IDataManager::maxNumberOfDrawablePointsReached);
            m_containers.insert(id, container);
        }
    }
    // The identifier is selected but its node is null. No container is created, yet
    // getCompleteName() still returns a generated name because the key exists.
    void addNullNode(NodeIdentifier id) { m_nodes.insert(id, DataSourceNode()); }
    // Selects that node of a file, with a container, under that complete name.
    void addFileNode(NodeIdentifier id, const DataSourceNode& node, const QString& completeName)
    {
        // addNode() must come first: it creates the container and a generated node, which the next
        // line replaces with the given one. In the reverse order the generated node would win.
        addNode(id, File);
        m_nodes.insert(id, node);
        m_names.insert(id, completeName);
    }
    void dropNode(NodeIdentifier id)
    {
        // Emits nothing, so call select() afterwards. A name given to addFileNode() outlives the
        // node in m_names.
        m_nodes.remove(id);
        m_liveIds.remove(id);
        m_containers.remove(id);
    }
    // The node stays selected while getData() returns a default-constructed pointer for it.
    void dropContainer(NodeIdentifier id) { m_containers.remove(id); }
    void select() { Q_EMIT selectedNodesChanged(); }

    // Files samples [t0, t0 + (n - 1) * 1000 / frequency] into the node's container and
    // announces the change as the data worker does.
    void addSamples(NodeIdentifier id, double t0, double frequency, const QVector<double>& values,
                    const QString& unit = QStringLiteral("Pa"))
    {
        // With t0 = 1000, frequency = 500 and three values, the samples fall at 1000, 1002 and
        // 1004.
        DataPacket packet;
        packet.nodeId = id;
        packet.timestamp = t0;
        packet.frequency = frequency;
        packet.unit = unit;
        packet.sensibility = 1.0;
        packet.values = values;
        QList<DataPacket> batch{packet};
        // The node must have a container here, so not after addNullNode() or dropContainer().
        // Filing comes before the signal so that a directly connected slot calling getData() gets
        // the container after the packet was added.
        m_containers.value(id)->addPackets(batch);
        Q_EMIT dataChanged(id);
    }

    // One inner list per removeNodesFromAcquisition() call, in call order. The nodes themselves
    // stay selected until the test calls dropNode().
    QList<QList<NodeIdentifier>> removalRequests;

    QList<DataSourceNode> getNodes() const override { return m_nodes.values(); }
    // The feature filter is not applied: nodes of other features and null nodes are returned too.
    AcquisitionNodes getNodesToVisualizes(IDataSourceNode::NodeFeatures) const override { return m_nodes; }
    void computeNewState(SelectionTreeWidgetItem*, QVariant) override {}
    AcquisitionNodes getDataSourceAcquiredNodes(IDataSourceNode::NodeFeatures) const override { return {}; }
    DataSourceNode getDataSourceAcquiredNode(NodeIdentifier) const override { return {}; }
    bool isDataSourceAcquiredNode(NodeIdentifier id) const override { return m_liveIds.contains(id); }
    QList<SelectionTreeWidgetItem*> getDataSourceAvailableNodesItemsRoot() const override { return {}; }
    AcquisitionNodes getImportAcquiredNodes(IDataSourceNode::NodeFeatures) const override { return {}; }
    DataSourceNode getImportAcquiredNode(NodeIdentifier) const override { return {}; }
    QList<SelectionTreeWidgetItem*> getImportAvailableNodesItemsRoot() const override { return {}; }
    AcquisitionNodes getSaveAcquiredNodes(IDataSourceNode::NodeFeatures) const override { return {}; }
    DataSourceNode getSaveAcquiredNode(NodeIdentifier) const override { return {}; }
    QList<SelectionTreeWidgetItem*> getSaveAvailableNodesItemsRoot() const override { return {}; }
    void prepareAcquisition() override {}
    PDataContainer getData(NodeIdentifier id) const override { return m_containers.value(id); }
    PHealthStatContainer getHealthState(NodeIdentifier) const override { return {}; }
    QString getCompleteName(NodeIdentifier id) const override
    {
        // An explicit name wins over the generated one; for a selected identifier 3 without one,
        // the result is "VR7/XX/STA_00/voie3". An unknown identifier gives an empty string.
        if (m_names.contains(id))
            return m_names.value(id);
        return m_nodes.contains(id) ? QStringLiteral("VR7/XX/STA_00/voie%1").arg(id) : QString();
    }
    int getNumberOfAcquirabletNodesSelected() const override { return 0; }
    int getMaxAcquirableNodeSelected() const override { return 8; }
    void updateDataSourceNodes() override {}
    void updateNodeSelected(SelectionTreeWidgetItem*, bool) override {}
    void removeSaveItems(QList<SelectionTreeWidgetItem*>) override {}
    void updateSavePath() override {}
    void updateCountAcquirableNodeSelected(SelectionTreeWidgetItem*, bool) override {}
    void cleanSelection() override {}
    void processDataPackets(const QList<DataPacket>&) override {}
    bool isAcquiredItem(const SelectionTreeWidgetItem*) const override { return false; }
    void waitForHealthState() override {}
    void removeNodesFromAcquisition(QList<unsigned int> ids) override { removalRequests.append(ids); }
    OverridingParameters getOverridingParameters(NodeIdentifier) const override { return {}; }
    OverridingParameters getOverridingParameters(SelectionTreeWidgetItem*) const override { return {}; }
    void setOverridingParameters(SelectionTreeWidgetItem*, OverridingParameters) override {}
    FilteringParameters getFilteringParameters(SelectionTreeWidgetItem*) const override { return {}; }
    void setFilteringParameters(SelectionTreeWidgetItem*, FilteringParameters) override {}
    void onDataAvailable(DataPacket) override {}
    void onHealthStateAvailable(HealthStatePacket) override {}
    void onImportAvailableNodesChanged() override {}
    void onSaveAvailableNodesChanged() override {}

private:
    AcquisitionNodes m_nodes;
    QSet<NodeIdentifier> m_liveIds;
    // Each key here is also in m_nodes, but a selected node may have no entry.
    QMap<NodeIdentifier, PDataContainer> m_containers;
    QMap<NodeIdentifier, QString> m_names;
};

#endif // HALVOREN_VISUALIZATIONTESTDATAMANAGER_H
