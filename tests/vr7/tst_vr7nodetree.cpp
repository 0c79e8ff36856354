/*
 * Checks the device, network, station and channel levels of the node tree, first by building nodes
 * by hand and then through VR7DeviceNodeTree. The hand-built tests use NodeBuilder::addNode or the
 * node constructors and look at types, parents and lookups. The others feed updateListINode and
 * addNewChannel, then compare flattened paths, lookups, node ids and signal counts. Each test
 * makes its own nodes, so no tree state passes from one to the next. The last one walks the tree
 * in a second thread while the test thread extends it.
 */
#include "FunctionThread.h"
#include "LogCapture.h"
#include "TestSetup.h"

#include "log/LoggerFactory.h"
#include "nodes/Channel.h"
#include "nodes/MainNode.h"
#include "nodes/Network.h"
#include "nodes/NodeBuilder.h"
#include "nodes/StationLoc.h"
#include "nodes/VR7DeviceNodeTree.h"

#include <QAtomicInt>
#include <QSignalSpy>
#include <QThread>

using namespace Halvoren::Core::Log;

namespace {

QStringList childNames(const DataSourceNode& node)
{
    QStringList names;
    for (const DataSourceNode& child : node->getNodes())
        names << child->getName();
    return names;
}

// "VR7/NX/SX_LX/BDF" lines of the whole tree below the given nodes.
QStringList paths(const QList<DataSourceNode>& nodes, const QString& prefix = QString())
{
    // Only leaves give a line; a node with children serves just as a prefix. A station with two
    // channels therefore gives two lines, one without channels ends the line at the station, and
    // an empty list gives an empty result. The order follows getNodes(), so comparisons with the
    // result depend on insertion order.
    QStringList result;
    for (const DataSourceNode& node : nodes) {
        const QString path = prefix.isEmpty() ? node->getName() : prefix + '/' + node->getName();
        // The emptiness test and the recursion use this one list. Asking the node twice could give
        // two different answers while another thread adds children.
        const QList<DataSourceNode> children = node->getNodes();
        if (children.isEmpty())
            result << path;
        else
            result << paths(children, path);
    }
    return result;
}

} // namespace

class TestVR7NodeTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachLevelCreatesTheNextOne();
    void addNodeAloneLeavesTheParentUnset();
    void childLookupIsExactAndTakesTheFirst();
    void childOutlivesItsParent();
    void firstConfigurationAnswerBuildsTheTree();
    void repeatedAnswerChangesNothing();
    void otherStationsAndNetworksGrowTheTree();
    void recordChannelsJoinAKnownStation();
    void channelLookupNeedsTheWholePath();
    void nodeMapsMatchByIdentity();
    void resetForgetsTheTreeButKeepsListenedNodes();
    void treeCanBeReadWhileItGrows();
};

void TestVR7NodeTree::eachLevelCreatesTheNextOne()
{
    const QSharedPointer<VR7Node> root(new VR7Node);
    // No call names the class it wants: the kind of child follows from the parent, so a plain
    // VR7Node yields a MainNode, which yields a Network, then a StationLoc, then a Channel.
    const QSharedPointer<VR7Node> device = NodeBuilder::addNode(root, QStringLiteral("VR7"));
    const QSharedPointer<VR7Node> network = NodeBuilder::addNode(device, QStringLiteral("NX"));
    const QSharedPointer<VR7Node> station = NodeBuilder::addNode(network, QStringLiteral("SX_LX"));
    const QSharedPointer<VR7Node> channel = NodeBuilder::addNode(station, QStringLiteral("BDF"));

    QVERIFY(device.dynamicCast<MainNode>());
    QVERIFY(network.dynamicCast<Network>());
    QVERIFY(station.dynamicCast<StationLoc>());
    QVERIFY(channel.dynamicCast<Channel>());
    // QCOMPARE needs both sides to have the same type, hence the cast of the root to the interface
    // pointer.
    QCOMPARE(device->getParent().data(), static_cast<IDataSourceNode*>(root.data()));
    QCOMPARE(channel->getParent()->getName(), QStringLiteral("SX_LX"));

    const QList<QSharedPointer<VR7Node>> levels = {device, network, station, channel};
    const QList<int> types = {IDataSourceNode::BASE, IDataSourceNode::NETWORK, IDataSourceNode::STATION,
                              IDataSourceNode::CHANNEL};
    // The lists run parallel to `levels`: index 2 is the station, which offers HEALTHSTATE, and
    // index 3 the channel, which offers DATA. The two upper levels offer nothing.
    const QList<int> features = {0, 0, IDataSourceNode::HEALTHSTATE, IDataSourceNode::DATA};
    for (int i = 0; i < levels.size(); ++i) {
        QCOMPARE(levels.at(i)->getProperty(IDataSourceNode::NodeTypeProperty).toInt(), types.at(i));
        QCOMPARE(int(levels.at(i)->getType()), types.at(i));
        QCOMPARE(levels.at(i)->getFeatures(), features.at(i));
        QVERIFY(levels.at(i)->getSupportedCalibrationOperations().isEmpty());
    }
    QCOMPARE(paths(root->getNodes()), QStringList({"VR7/NX/SX_LX/BDF"}));
}

void TestVR7NodeTree::addNodeAloneLeavesTheParentUnset()
{
    const QSharedPointer<VR7Node> device(new MainNode(QStringLiteral("VR7")));
    const QSharedPointer<VR7Node> network = device->addNode(QStringLiteral("NX"));
    // The member addNode() creates the child without its back link, so the caller has to set the
    // parent. NodeBuilder::addNode hands out children that already have one.
    QVERIFY(!network->getParent());
    network->setParent(device);
    QCOMPARE(network->getParent()->getName(), QStringLiteral("VR7"));
}

void TestVR7NodeTree::childLookupIsExactAndTakesTheFirst()
{
    const QSharedPointer<VR7Node> network(new Network(QStringLiteral("NX")));
    const QSharedPointer<VR7Node> first = NodeBuilder::addNode(network, QStringLiteral("SX_LX"));
    // A second child with the same name is accepted, not merged, so the list grows to two and the
    // lookup has to settle on the first.
    NodeBuilder::addNode(network, QStringLiteral("SX_LX"));
    QCOMPARE(network->getNodes().size(), 2);
    QCOMPARE(network->getNodeInChildList(QStringLiteral("SX_LX")), first);
    QVERIFY(!network->getNodeInChildList(QStringLiteral("sx_lx")));
    network->removeAllNodes();
    QVERIFY(network->getNodes().isEmpty());
}

void TestVR7NodeTree::childOutlivesItsParent()
{
    QSharedPointer<VR7Node> station(new StationLoc(QStringLiteral("SX_LX")));
    const QSharedPointer<VR7Node> channel = NodeBuilder::addNode(station, QStringLiteral("BDF"));
    // This drops the test's only reference to the station. The parent then reads as null, which
    // shows that a child does not keep its parent alive; an owning link both ways would form a
    // cycle.
    station.clear();
    QCOMPARE(channel->getName(), QStringLiteral("BDF"));
    QVERIFY(!channel->getParent());
}

void TestVR7NodeTree::firstConfigurationAnswerBuildsTheTree()
{
    VR7DeviceNodeTree nodes;
    QSignalSpy changed(&nodes, &VR7DeviceNodeTree::deviceNodesListChanged);
    QVERIFY(nodes.getAvailableNodes().isEmpty());
    // One answer creates all four levels at once, yet listeners get a single signal.
    nodes.updateListINode("NX", "SX_LX", "BDF");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(paths(nodes.getAvailableNodes()), QStringList({"VR7/NX/SX_LX/BDF"}));
    QCOMPARE(nodes.getStationNodeByName("NX", "SX_LX")->getName(), QStringLiteral("SX_LX"));

    AcquisitionNodes listened;
    listened.insert(7, nodes.getStationNodeByName("NX", "SX_LX"));
    nodes.setHealthStateNodesMap(listened);
    QVERIFY(nodes.isLiveStationHealthStatesRegistered());
}

void TestVR7NodeTree::repeatedAnswerChangesNothing()
{
    LogCapture capture;
    VR7DeviceNodeTree nodes;
    nodes.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7DeviceNodeTree")));
    nodes.updateListINode("NX", "SX_LX", "BDF");
    // Attached after the first answer, so the expected count of 0 concerns the repeat alone.
    QSignalSpy changed(&nodes, &VR7DeviceNodeTree::deviceNodesListChanged);
    // The channel differs but the network and station are known, which is enough to count as a
    // repeat: BDX is not added.
    nodes.updateListINode("NX", "SX_LX", "BDX");
    QCOMPARE(changed.count(), 0);
    QCOMPARE(paths(nodes.getAvailableNodes()), QStringList({"VR7/NX/SX_LX/BDF"}));
    QVERIFY(capture.contains(LogLevels::Trace, QStringLiteral(" Ce noeud est déjà dans la liste")));
}

void TestVR7NodeTree::otherStationsAndNetworksGrowTheTree()
{
    VR7DeviceNodeTree nodes;
    nodes.updateListINode("NX", "SX_LX", "BDF");
    nodes.updateListINode("NX", "SY_LX", "BDF");
    // SX_LX exists already, but under NX. The network is part of a station's identity, so this
    // becomes a separate branch.
    nodes.updateListINode("NZ", "SX_LX", "BDX");
    QCOMPARE(paths(nodes.getAvailableNodes()),
             QStringList({"VR7/NX/SX_LX/BDF", "VR7/NX/SY_LX/BDF", "VR7/NZ/SX_LX/BDX"}));
    QVERIFY(nodes.getStationNodeByName("NX", "SY_LX"));
    QVERIFY(nodes.getStationNodeByName("NZ", "SX_LX"));

    // The live station stays the first one.
    AcquisitionNodes listened;
    listened.insert(1, nodes.getStationNodeByName("NX", "SY_LX"));
    nodes.setHealthStateNodesMap(listened);
    QVERIFY(!nodes.isLiveStationHealthStatesRegistered());
    listened.insert(2, nodes.getStationNodeByName("NX", "SX_LX"));
    nodes.setHealthStateNodesMap(listened);
    QVERIFY(nodes.isLiveStationHealthStatesRegistered());
}

void TestVR7NodeTree::recordChannelsJoinAKnownStation()
{
    VR7DeviceNodeTree nodes;
    QSignalSpy changed(&nodes, &VR7DeviceNodeTree::deviceNodesListChanged);
    // Without a prior configuration answer there is no tree to join, so the channel is dropped
    // without a signal.
    nodes.addNewChannel("NX", "SX_LX", "LKO");
    QCOMPARE(changed.count(), 0);
    QVERIFY(nodes.getAvailableNodes().isEmpty());

    nodes.updateListINode("NX", "SX_LX", "BDF");
    // LOG is ignored even for a known station: the one signal counted below comes from
    // updateListINode, and LOG is absent from the paths.
    nodes.addNewChannel("NX", "SX_LX", "LOG");
    QCOMPARE(changed.count(), 1);
    nodes.addNewChannel("NX", "SX_LX", "LKO");
    QCOMPARE(changed.count(), 2);
    // An unknown station under a known network is created together with its channel, again with
    // one signal.
    nodes.addNewChannel("NX", "SY_LX", "BDF");
    QCOMPARE(changed.count(), 3);
    QCOMPARE(paths(nodes.getAvailableNodes()),
             QStringList({"VR7/NX/SX_LX/BDF", "VR7/NX/SX_LX/LKO", "VR7/NX/SY_LX/BDF"}));
    // A station met only in records is no live station and no listed station.
    QVERIFY(!nodes.getStationNodeByName("NX", "SY_LX"));
    QVERIFY(nodes.getChannelNodeByName("NX", "SY_LX", "BDF"));
}

void TestVR7NodeTree::channelLookupNeedsTheWholePath()
{
    VR7DeviceNodeTree nodes;
    nodes.updateListINode("NX", "SX_LX", "BDF");
    QVERIFY(nodes.getChannelNodeByName("NX", "SX_LX", "BDF"));
    // Each of these lookups spoils one part of the path: the network, the station, then the letter
    // case of the channel.
    QVERIFY(!nodes.getChannelNodeByName("NY", "SX_LX", "BDF"));
    QVERIFY(!nodes.getChannelNodeByName("NX", "SX_LY", "BDF"));
    QVERIFY(!nodes.getChannelNodeByName("NX", "SX_LX", "bdf"));
}

void TestVR7NodeTree::nodeMapsMatchByIdentity()
{
    VR7DeviceNodeTree nodes;
    nodes.updateListINode("NX", "SX_LX", "BDF");
    const DataSourceNode channel = nodes.getChannelNodeByName("NX", "SX_LX", "BDF");
    AcquisitionNodes acquired;
    acquired.insert(12, channel);
    // The same node is stored under two ids, and the lookup has to give 5, the lower one, although
    // 12 went in first.
    acquired.insert(5, channel);
    acquired.insert(3, DataSourceNode(new Channel(QStringLiteral("BDF")))); // same name, another node
    nodes.setAcquiredNodesMap(acquired);
    QCOMPARE(nodes.getAcquiredNodeId(channel), NodeIdentifier(5));
    QCOMPARE(nodes.getAcquiredNodeId(DataSourceNode()), UnknownNodeIdentifier);
    // Acquired and health state ids live in separate maps, so an entry in one is not found through
    // the other.
    QCOMPARE(nodes.getHealthStateNodeId(channel), UnknownNodeIdentifier);
}

void TestVR7NodeTree::resetForgetsTheTreeButKeepsListenedNodes()
{
    VR7DeviceNodeTree nodes;
    nodes.updateListINode("NX", "SX_LX", "BDF");
    // Both nodes are fetched before the reset because lookups by name find nothing afterwards.
    const DataSourceNode station = nodes.getStationNodeByName("NX", "SX_LX");
    const DataSourceNode channel = nodes.getChannelNodeByName("NX", "SX_LX", "BDF");
    AcquisitionNodes acquired;
    acquired.insert(1, channel);
    nodes.setAcquiredNodesMap(acquired);
    AcquisitionNodes listened;
    listened.insert(2, station);
    nodes.setHealthStateNodesMap(listened);

    nodes.resetNodes();

    QVERIFY(nodes.getAvailableNodes().isEmpty());
    QVERIFY(!nodes.getStationNodeByName("NX", "SX_LX"));
    // False although the health state map still holds this station, because the reset also forgot
    // which station is the live one.
    QVERIFY(!nodes.isLiveStationHealthStatesRegistered());
    QCOMPARE(nodes.getAcquiredNodeId(channel), UnknownNodeIdentifier);
    QCOMPARE(nodes.getHealthStateNodeId(station), NodeIdentifier(2));
    QCOMPARE(channel->getName(), QStringLiteral("BDF")); // the map still held it

    // The same answer builds the tree anew instead of passing for a repeat.
    nodes.updateListINode("NX", "SX_LX", "BDF");
    QCOMPARE(paths(nodes.getAvailableNodes()), QStringList({"VR7/NX/SX_LX/BDF"}));
}

// The core walks the tree from the GUI thread while records add channels in the
// data-source thread.
void TestVR7NodeTree::treeCanBeReadWhileItGrows()
{
    VR7DeviceNodeTree nodes;
    nodes.updateListINode("NX", "SX_LX", "BDF");
    QAtomicInt stop(0);
    QAtomicInt walks(0);
    QThread* reader = new FunctionThread([&] {
        while (!stop.loadAcquire()) {
            paths(nodes.getAvailableNodes());
            walks.fetchAndAddRelaxed(1);
        }
    });
    reader->start();
    // Every channel name is new, so each round adds exactly one leaf, spread over the stations
    // S0_LX to S6_LX; i = 8 gives S1_LX/C8.
    for (int i = 0; i < 1500; ++i)
        nodes.addNewChannel("NX", QStringLiteral("S%1_LX").arg(i % 7), QStringLiteral("C%1").arg(i));
    // Makes sure the reader really ran, since a thread that never got going would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(walks.loadAcquire() > 10, 5000);
    stop.storeRelease(1);
    // The thread uses `nodes`, `stop` and `walks` by reference and a QThread must not be deleted
    // while running, so the order is stop, wait, delete.
    reader->wait();
    delete reader;
    // 1500 added channels plus the initial BDF.
    QCOMPARE(paths(nodes.getAvailableNodes()).size(), 1501);
}

HALVOREN_TEST_MAIN(TestVR7NodeTree)
#include "tst_vr7nodetree.moc"
