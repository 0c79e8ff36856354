/*
 * Holds the device's nodes as a tree, with hashes beside it that find stations and channels by
 * name, and two maps giving the identifiers of the nodes the core chose. updateListINode has to
 * add a first station before addNewChannel has any effect, and resetNodes returns to that starting
 * state. The tree, the hashes and the live station change together under one mutex, while each map
 * has its own. Changes raise a revision number that readers can poll, and additions to the tree
 * also emit deviceNodesListChanged.
 */
#include "nodes/VR7DeviceNodeTree.h"

#include "nodes/NodeBuilder.h"
#include "nodes/VR7Node.h"
#include "Utils/SilentLogger.h"

#include <QAtomicInteger>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSharedPointer>

using namespace Halvoren::Core::Log;

const QString VR7DeviceNodeTree::ROOTNODENAME = QStringLiteral("VR7");
const QString VR7DeviceNodeTree::CHANNELLOG = QStringLiteral("LOG");

class VR7DeviceNodeTreePrivate
{
public:
    // Nodes the core chose by their identifiers, set from its thread and read by the
    // records' decoding, under a lock of their own. A node is found by identity, not by name.
    class NodeMap
    {
    public:
        // Replaces the whole map instead of merging: a node missing from the new one has no
        // identifier from then on.
        void set(const AcquisitionNodes& nodes)
        {
            const QMutexLocker locker(&m_mutex);
            m_nodes = nodes;
        }

        NodeIdentifier idOf(const DataSourceNode& node) const
        {
            // A null node is answered before the search, so it cannot match a null entry in the
            // map.
            if (!node)
                return UnknownNodeIdentifier;
            const QMutexLocker locker(&m_mutex);
            // The map is keyed by identifier, so finding a node means walking it and comparing
            // pointers. A node rebuilt under the same name is a different node and does not match.
            for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it) {
                if (it.value().data() == node.data())
                    return it.key();
            }
            return UnknownNodeIdentifier;
        }

    private:
        mutable QMutex m_mutex;
        AcquisitionNodes m_nodes;
    };

    // Keeps a node added to the tree under its names; the first node of a name is the one
    // found.
    void registerChannelNode(const QString& network, const QString& stationLoc, const DataSourceNode& channel)
    {
        const QList<QString> name = {network, stationLoc, channel->getName()};
        // insert would replace the entry already there, so the test is what keeps the first node.
        // The caller must hold m_treeMutex.
        if (!m_channelNodesByName.contains(name))
            m_channelNodesByName.insert(name, channel);
    }

    void registerStationNode(const QString& network, const QString& stationLoc, const DataSourceNode& station)
    {
        const QList<QString> name = {network, stationLoc};
        if (!m_stationNodesByName.contains(name))
            m_stationNodesByName.insert(name, station);
    }

    // Called after the data has changed, so a reader who sees the new number through revision also
    // sees the change. The counter wraps around: compare revisions for equality, not for order.
    void changed() { m_revision.fetchAndAddOrdered(1); }

    HalvorenLogger m_logger = SilentLogger::instance();
    // Guards the root's children, the names and the live station.
    mutable QMutex m_treeMutex;
    // The pointer stays the same for the life of the object; a reset removes its children. The
    // root is not handed out: getAvailableNodes returns what lies under it.
    const QSharedPointer<VR7Node> m_root{new VR7Node};
    // Every channel node added, and every station_location node a configuration answer
    // added, by network, station_location (and channel) name: records look their channel
    // up one by one.
    QHash<QList<QString>, DataSourceNode> m_channelNodesByName;
    QHash<QList<QString>, DataSourceNode> m_stationNodesByName;
    DataSourceNode m_liveStation;
    NodeMap m_acquired;
    NodeMap m_healthStates;
    QAtomicInteger<unsigned int> m_revision{0};
};

VR7DeviceNodeTree::VR7DeviceNodeTree(QObject* parent)
    : QObject(parent), d(new VR7DeviceNodeTreePrivate)
{
}

VR7DeviceNodeTree::~VR7DeviceNodeTree() = default;

void VR7DeviceNodeTree::setLogger(HalvorenLogger logger)
{
    d->m_logger = SilentLogger::orSilent(logger);
}

QList<DataSourceNode> VR7DeviceNodeTree::getAvailableNodes() const
{
    // The list is returned by value, so the caller can walk it after the lock is released, though
    // the nodes in it are shared.
    const QMutexLocker locker(&d->m_treeMutex);
    return d->m_root->getNodes();
}

void VR7DeviceNodeTree::resetNodes()
{
    {
        // Cleared in one locked step, so a lookup from another thread cannot find a node by name
        // after it has left the tree.
        const QMutexLocker locker(&d->m_treeMutex);
        d->m_liveStation.clear();
        d->m_channelNodesByName.clear();
        d->m_stationNodesByName.clear();
        d->m_root->removeAllNodes();
    }
    // Done once the tree lock is released, so the two locks are not held together. No signal is
    // emitted here; the revision is what shows the reset.
    d->m_acquired.set(AcquisitionNodes());
    d->changed();
}

// Adds the missing levels down to the station, then the channel. On an empty tree, "FR", "STA_00",
// "BHZ" creates the device, network, station and channel nodes. A further call with "FR",
// "STA_00", "BHN" finds the station and changes nothing, as a channel is added here only along
// with a new station.
void VR7DeviceNodeTree::updateListINode(QString network, QString stationLoc, QString channel)
{
    // Carries the outcome out of the locked block, so that the signal can be emitted after it.
    bool treeChanged = false;
    {
        const QMutexLocker locker(&d->m_treeMutex);
        const QSharedPointer<VR7Node>& root = d->m_root;
        QSharedPointer<VR7Node> networkNode;
        QSharedPointer<VR7Node> stationNode;
        bool addChannel = true;
        if (root->getNodes().isEmpty()) {
            HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral(" Conf cas empty"));
            const QSharedPointer<VR7Node> device = NodeBuilder::addNode(root, ROOTNODENAME);
            networkNode = NodeBuilder::addNode(device, network);
            stationNode = NodeBuilder::addNode(networkNode, stationLoc);
        } else {
            const QSharedPointer<VR7Node> device = root->getNodeInChildList(ROOTNODENAME);
            networkNode = device ? device->getNodeInChildList(network) : QSharedPointer<VR7Node>();
            if (!networkNode) {
                HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral(" Conf cas network null %1").arg(network));
                // If the device node was not found, addNode returns null for a null parent, here
                // and on the next line, and the test before the channel is added then skips the
                // rest.
                networkNode = NodeBuilder::addNode(device, network);
                stationNode = NodeBuilder::addNode(networkNode, stationLoc);
            } else {
                stationNode = networkNode->getNodeInChildList(stationLoc);
                if (stationNode) {
                    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral(" Ce noeud est déjà dans la liste"));
                    addChannel = false;
                } else {
                    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral(" Conf cas station null %1").arg(stationLoc));
                    stationNode = NodeBuilder::addNode(networkNode, stationLoc);
                }
            }
        }
        if (networkNode && stationNode && addChannel) {
            d->registerChannelNode(network, stationLoc, NodeBuilder::addNode(stationNode, channel));
            // The first station added after a reset becomes the live one; later stations do not
            // replace it.
            if (!d->m_liveStation)
                d->m_liveStation = stationNode;
            d->registerStationNode(network, stationLoc, stationNode);
            treeChanged = true;
        }
    }
    // The lock is released by now: the mutex is not recursive, so a directly connected slot
    // calling getAvailableNodes would block forever if the signal were emitted while holding it.
    if (treeChanged) {
        d->changed();
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral(" Envoi du signal deviceNodesListChanged"));
        Q_EMIT deviceNodesListChanged();
    }
}

void VR7DeviceNodeTree::addNewChannel(QString network, QString stationLoc, QString name)
{
    // The log channel gets no node from this method, so it raises neither the revision nor the
    // signal.
    if (name == CHANNELLOG)
        return;
    {
        const QMutexLocker locker(&d->m_treeMutex);
        // Records name channels only under a station that a configuration answer announced.
        if (d->m_channelNodesByName.isEmpty())
            return;
        const QSharedPointer<VR7Node> device = d->m_root->getNodeInChildList(ROOTNODENAME);
        if (!device)
            return;
        QSharedPointer<VR7Node> networkNode = device->getNodeInChildList(network);
        QSharedPointer<VR7Node> stationNode;
        // Creates whichever levels are missing. A station created here is not entered in
        // m_stationNodesByName and does not become the live station.
        if (!networkNode) {
            networkNode = NodeBuilder::addNode(device, network);
            stationNode = NodeBuilder::addNode(networkNode, stationLoc);
        } else {
            stationNode = networkNode->getNodeInChildList(stationLoc);
            if (!stationNode)
                stationNode = NodeBuilder::addNode(networkNode, stationLoc);
        }
        d->registerChannelNode(network, stationLoc, NodeBuilder::addNode(stationNode, name));
    }
    d->changed();
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral(" Envoi du signal deviceNodesListChanged"));
    Q_EMIT deviceNodesListChanged();
}

DataSourceNode VR7DeviceNodeTree::getStationNodeByName(QString network, QString staLoc) const
{
    const QMutexLocker locker(&d->m_treeMutex);
    // An unknown name gives a null node. This also holds for a station that only addNewChannel
    // created.
    return d->m_stationNodesByName.value({network, staLoc});
}

DataSourceNode VR7DeviceNodeTree::getChannelNodeByName(QString network, QString staLoc, QString name) const
{
    const QMutexLocker locker(&d->m_treeMutex);
    return d->m_channelNodesByName.value({network, staLoc, name});
}

DataSourceNode VR7DeviceNodeTree::liveStation() const
{
    const QMutexLocker locker(&d->m_treeMutex);
    // Returns a shared pointer, so the node outlives a reset for as long as the caller keeps it.
    return d->m_liveStation;
}

void VR7DeviceNodeTree::setAcquiredNodesMap(AcquisitionNodes nodes)
{
    // The map is replaced before the revision goes up; in the reverse order a reader could note
    // the new revision and still read the old identifiers.
    d->m_acquired.set(nodes);
    d->changed();
}

NodeIdentifier VR7DeviceNodeTree::getAcquiredNodeId(DataSourceNode node) const
{
    return d->m_acquired.idOf(node);
}

void VR7DeviceNodeTree::setHealthStateNodesMap(AcquisitionNodes nodes)
{
    d->m_healthStates.set(nodes);
    d->changed();
}

NodeIdentifier VR7DeviceNodeTree::getHealthStateNodeId(DataSourceNode node) const
{
    return d->m_healthStates.idOf(node);
}

bool VR7DeviceNodeTree::isLiveStationHealthStatesRegistered() const
{
    // liveStation has released the tree lock when it returns, so the lookup takes the map's lock
    // on its own. With no live station the answer is false.
    const DataSourceNode station = liveStation();
    return station && getHealthStateNodeId(station) != UnknownNodeIdentifier;
}

unsigned int VR7DeviceNodeTree::revision() const
{
    // The acquire load pairs with the ordered increment in changed.
    return d->m_revision.loadAcquire();
}
