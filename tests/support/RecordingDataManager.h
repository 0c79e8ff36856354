/*
 * Offers two sides over one set of members: the test prepares answers and reads records through
 * the methods that are not overrides, while the code under test sees the IDataManager interface. A
 * test usually sets the answers first, lets its collaborator run, then compares the lists. Nothing
 * empties these lists, so they cover the object's whole life, and a test with several phases must
 * allow for entries from earlier ones.
 */
#ifndef HALVOREN_RECORDINGDATAMANAGER_H
#define HALVOREN_RECORDINGDATAMANAGER_H

#include "IDataManager.h"

#include <QMutex>
#include <QStringList>

// A data manager for tests of its collaborators: records what reaches it (calls in
// order, packets with the thread they arrived in, batches) and answers the selection
// queries from what the test set. Everything else is inert.
class RecordingDataManager : public IDataManager
{
    Q_OBJECT
public:
    // A packet as onDataAvailable() got it, with the thread that ran the method.
    struct ReceivedPacket
    {
        DataPacket packet;
        // The thread's object name, so a test must name its threads to tell them apart.
        QString threadName;
    };

    explicit RecordingDataManager(QObject* parent = nullptr);

    // Affects getDataSourceAcquiredNodes() alone; the import and save queries keep their default
    // answers.
    void setAcquiredNodes(IDataSourceNode::NodeFeatures features, const AcquisitionNodes& nodes);
    // The unit and sensitivity overrides getOverridingParameters(NodeIdentifier) answers.
    void setNodeOverrides(NodeIdentifier id, const OverridingParameters& parameters);
    // "prepareAcquisition", "updateDataSourceNodes", "waitForHealthState", in call order.
    QStringList calls() const;
    // In order of arrival, through onDataAvailable() only; packets handed over in batches are not
    // listed here.
    QList<ReceivedPacket> receivedPackets() const;
    QList<HealthStatePacket> receivedHealthStates() const;
    // One inner list for each processDataPackets() call.
    QList<QList<DataPacket>> batches() const;

    QList<DataSourceNode> getNodes() const override;
    AcquisitionNodes getNodesToVisualizes(IDataSourceNode::NodeFeatures features) const override;
    void computeNewState(SelectionTreeWidgetItem* item, QVariant state) override;
    AcquisitionNodes getDataSourceAcquiredNodes(IDataSourceNode::NodeFeatures features) const override;
    // Does not look into the nodes set by setAcquiredNodes(): the answer is a default-constructed
    // node for every identifier.
    DataSourceNode getDataSourceAcquiredNode(NodeIdentifier id) const override;
    // False even for a node that setAcquiredNodes() stored.
    bool isDataSourceAcquiredNode(NodeIdentifier id) const override;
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
    // Called by the data worker on its pool thread; emits dataChanged for each packet.
    void processDataPackets(const QList<DataPacket>& packets) override;
    bool isAcquiredItem(const SelectionTreeWidgetItem* item) const override;
    void waitForHealthState() override;
    void removeNodesFromAcquisition(QList<unsigned int> ids) override;
    OverridingParameters getOverridingParameters(NodeIdentifier id) const override;
    // Unlike the overload by identifier, this one ignores the stored overrides and answers
    // defaults.
    OverridingParameters getOverridingParameters(SelectionTreeWidgetItem* item) const override;
    // Discards the parameters; setNodeOverrides() is the way to store some.
    void setOverridingParameters(SelectionTreeWidgetItem* item, OverridingParameters parameters) override;
    FilteringParameters getFilteringParameters(SelectionTreeWidgetItem* item) const override;
    void setFilteringParameters(SelectionTreeWidgetItem* item, FilteringParameters parameters) override;

    // Records only: no dataChanged follows, unlike with processDataPackets().
    void onDataAvailable(DataPacket packet) override;
    void onHealthStateAvailable(HealthStatePacket packet) override;
    void onImportAvailableNodesChanged() override {}
    void onSaveAvailableNodesChanged() override {}

private:
    void recordCall(const QString& call);

    // Mutable so that the const getters can lock it. It is not recursive: a method holding it must
    // not call another that locks.
    mutable QMutex m_mutex;
    // Keyed by the integer value of the features, hence the exact match on lookup.
    QMap<int, AcquisitionNodes> m_acquiredNodes;
    QMap<NodeIdentifier, OverridingParameters> m_overrides;
    QStringList m_calls;
    QList<ReceivedPacket> m_receivedPackets;
    QList<HealthStatePacket> m_receivedHealthStates;
    QList<QList<DataPacket>> m_batches;
};

#endif // HALVOREN_RECORDINGDATAMANAGER_H
