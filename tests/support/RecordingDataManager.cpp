/*
 * Stands in for the data manager in tests: setters store what some queries answer, and the calls,
 * packets, health states and batches that arrive are appended to lists the test reads back. One
 * mutex guards these lists and maps, because collaborators may call in from other threads while
 * the test reads. The getters return copies taken under the lock, so a result does not change as
 * more arrives. The remaining overrides do nothing or return a fixed default.
 */
#include "RecordingDataManager.h"

#include <QMutexLocker>
#include <QThread>

RecordingDataManager::RecordingDataManager(QObject* parent)
    : IDataManager(parent)
{
}

void RecordingDataManager::setAcquiredNodes(IDataSourceNode::NodeFeatures features, const AcquisitionNodes& nodes)
{
    QMutexLocker locker(&m_mutex);
    // A second call with the same features replaces the nodes of the first.
    m_acquiredNodes.insert(features, nodes);
}

QStringList RecordingDataManager::calls() const
{
    QMutexLocker locker(&m_mutex);
    return m_calls;
}

QList<RecordingDataManager::ReceivedPacket> RecordingDataManager::receivedPackets() const
{
    QMutexLocker locker(&m_mutex);
    return m_receivedPackets;
}

QList<HealthStatePacket> RecordingDataManager::receivedHealthStates() const
{
    QMutexLocker locker(&m_mutex);
    return m_receivedHealthStates;
}

QList<QList<DataPacket>> RecordingDataManager::batches() const
{
    QMutexLocker locker(&m_mutex);
    return m_batches;
}

QList<DataSourceNode> RecordingDataManager::getNodes() const
{
    return {};
}

AcquisitionNodes RecordingDataManager::getNodesToVisualizes(IDataSourceNode::NodeFeatures) const
{
    return {};
}

void RecordingDataManager::computeNewState(SelectionTreeWidgetItem*, QVariant) {}

AcquisitionNodes RecordingDataManager::getDataSourceAcquiredNodes(IDataSourceNode::NodeFeatures features) const
{
    QMutexLocker locker(&m_mutex);
    // The features are matched as a whole: nodes stored for a combination of flags are not found
    // under one of its flags alone. Without a match the answer is a default-constructed
    // AcquisitionNodes.
    return m_acquiredNodes.value(features);
}

DataSourceNode RecordingDataManager::getDataSourceAcquiredNode(NodeIdentifier) const
{
    return {};
}

bool RecordingDataManager::isDataSourceAcquiredNode(NodeIdentifier) const
{
    return false;
}

QList<SelectionTreeWidgetItem*> RecordingDataManager::getDataSourceAvailableNodesItemsRoot() const
{
    return {};
}

AcquisitionNodes RecordingDataManager::getImportAcquiredNodes(IDataSourceNode::NodeFeatures) const
{
    return {};
}

DataSourceNode RecordingDataManager::getImportAcquiredNode(NodeIdentifier) const
{
    return {};
}

QList<SelectionTreeWidgetItem*> RecordingDataManager::getImportAvailableNodesItemsRoot() const
{
    return {};
}

AcquisitionNodes RecordingDataManager::getSaveAcquiredNodes(IDataSourceNode::NodeFeatures) const
{
    return {};
}

DataSourceNode RecordingDataManager::getSaveAcquiredNode(NodeIdentifier) const
{
    return {};
}

QList<SelectionTreeWidgetItem*> RecordingDataManager::getSaveAvailableNodesItemsRoot() const
{
    return {};
}

void RecordingDataManager::prepareAcquisition()
{
    // Only the name is kept; a repeated call adds a further entry, so a test can check number and
    // order.
    recordCall(QStringLiteral("prepareAcquisition"));
}

PDataContainer RecordingDataManager::getData(NodeIdentifier) const
{
    return {};
}

PHealthStatContainer RecordingDataManager::getHealthState(NodeIdentifier) const
{
    return {};
}

QString RecordingDataManager::getCompleteName(NodeIdentifier) const
{
    return {};
}

int RecordingDataManager::getNumberOfAcquirabletNodesSelected() const
{
    return 0;
}

int RecordingDataManager::getMaxAcquirableNodeSelected() const
{
    return 0;
}

void RecordingDataManager::updateDataSourceNodes()
{
    recordCall(QStringLiteral("updateDataSourceNodes"));
}

void RecordingDataManager::updateNodeSelected(SelectionTreeWidgetItem*, bool) {}

void RecordingDataManager::removeSaveItems(QList<SelectionTreeWidgetItem*>) {}

void RecordingDataManager::updateSavePath() {}

void RecordingDataManager::updateCountAcquirableNodeSelected(SelectionTreeWidgetItem*, bool) {}

void RecordingDataManager::cleanSelection() {}

void RecordingDataManager::processDataPackets(const QList<DataPacket>& packets)
{
    {
        // The lock ends with this block, before the signals go out: a directly connected slot that
        // calls batches() or another locking getter would otherwise deadlock on the non-recursive
        // mutex.
        QMutexLocker locker(&m_mutex);
        // The batch is kept whole, so a test can see how packets were grouped. An empty list is
        // recorded too, but emits nothing.
        m_batches.append(packets);
    }
    // One signal per packet, not per node: packets of nodes 1, 1 and 2 give three emissions, in
    // that order. The batch is already recorded when the first slot runs.
    for (const DataPacket& packet : packets)
        emit dataChanged(packet.nodeId);
}

bool RecordingDataManager::isAcquiredItem(const SelectionTreeWidgetItem*) const
{
    return false;
}

void RecordingDataManager::waitForHealthState()
{
    recordCall(QStringLiteral("waitForHealthState"));
}

void RecordingDataManager::removeNodesFromAcquisition(QList<unsigned int>) {}

void RecordingDataManager::setNodeOverrides(NodeIdentifier id, const OverridingParameters& parameters)
{
    QMutexLocker locker(&m_mutex);
    m_overrides.insert(id, parameters);
}

OverridingParameters RecordingDataManager::getOverridingParameters(NodeIdentifier id) const
{
    QMutexLocker locker(&m_mutex);
    // An identifier without stored overrides gets default-constructed parameters.
    return m_overrides.value(id);
}

OverridingParameters RecordingDataManager::getOverridingParameters(SelectionTreeWidgetItem*) const
{
    return {};
}

void RecordingDataManager::setOverridingParameters(SelectionTreeWidgetItem*, OverridingParameters) {}

FilteringParameters RecordingDataManager::getFilteringParameters(SelectionTreeWidgetItem*) const
{
    return {};
}

void RecordingDataManager::setFilteringParameters(SelectionTreeWidgetItem*, FilteringParameters) {}

void RecordingDataManager::onDataAvailable(DataPacket packet)
{
    QMutexLocker locker(&m_mutex);
    // The name is taken here, in the thread that runs this method, which shows a test where the
    // packet was delivered. It is empty when that thread has no object name.
    m_receivedPackets.append({packet, QThread::currentThread()->objectName()});
}

void RecordingDataManager::onHealthStateAvailable(HealthStatePacket packet)
{
    QMutexLocker locker(&m_mutex);
    m_receivedHealthStates.append(packet);
}

void RecordingDataManager::recordCall(const QString& call)
{
    // Takes the lock itself, so a caller must not already hold it.
    QMutexLocker locker(&m_mutex);
    m_calls.append(call);
}
