/*
 * Exercises DataNodesManager on a small device, station and channels tree: composing complete
 * names, filtering acquired nodes by feature, finding tree items from nodes, keeping parameters
 * and pruning the acquired map. Each test builds its own tree and manager, so no state passes from
 * one test to the next. Nodes are matched by object rather than by name, which is why several
 * tests add a second tree with identical names. Items hang below a root that the test owns, and
 * lookups can find them only once that root has been registered with the manager.
 */
#include "LogCapture.h"
#include "TestFileNode.h"
#include "TestSetup.h"

#include "DataNodesManager.h"
#include "tree/DecorativeTreeWidgetItem.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QScopedPointer>

using namespace Halvoren::Core::Log;

// A device-like tree: device / station / three channels, the station carrying health states.
struct NodeTree
{
    NodeTree()
    {
        device = TestFileNode::create(QStringLiteral("VR7"));
        station = device->addChild(QStringLiteral("XX.STA_00"), IDataSourceNode::HEALTHSTATE);
        // Channels carry the data feature and the station the health state one, while the device
        // is created with none; the feature tests rely on this split.
        for (const QString& name : {QStringLiteral("BDF"), QStringLiteral("BDA"), QStringLiteral("BKO")})
            channels.append(station->addChild(name, IDataSourceNode::DATA));
    }

    // One item per node, bound to it, rooted at the device.
    SelectionTreeWidgetItem* buildItems() const
    {
        // The caller owns the returned root. Every other item is constructed with its parent item,
        // which deletes it in turn, so one scoped pointer on the root frees the whole tree.
        auto* root = new SelectionTreeWidgetItem(QStringList{device->getName()}, nullptr);
        root->setDataSourceNode(device);
        auto* stationItem = new SelectionTreeWidgetItem(root, QStringList{station->getName()}, nullptr);
        stationItem->setDataSourceNode(station);
        for (const auto& channel : channels) {
            // Items are added in the order of the channels, so child(i) of the station item stands
            // for channels[i].
            auto* item = new SelectionTreeWidgetItem(stationItem, QStringList{channel->getName()}, nullptr);
            item->setDataSourceNode(channel);
        }
        return root;
    }

    QSharedPointer<TestFileNode> device;
    QSharedPointer<TestFileNode> station;
    // In creation order: [0] is BDF, [1] is BDA and [2] is BKO. Tests pick channels by index, so a
    // new channel belongs at the end.
    QList<QSharedPointer<TestFileNode> > channels;
};

class TestDataNodesManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs each private slot as a test; a slot ending in _data supplies the rows of the
    // slot it is named after.
    void completeNameRunsFromTheTopNodeDown_data();
    void completeNameRunsFromTheTopNodeDown();
    void completeNameOfAnUnknownIdentifierIsEmpty();
    void acquiredNodesAreSelectedByAnyFeatureBit_data();
    void acquiredNodesAreSelectedByAnyFeatureBit();
    void nodesAbsentFromTheMapGiveNeutralResults();
    void itemsAreFoundByFollowingTheNodesAncestry();
    void itemsOfNodesNoRootLeadsToAreNull();
    void leavesBelowAnItemSkipInformationLines();
    void rootItemsAreAddedAndRemovedByIdentity();
    void parametersAreKeptPerNodeObject();
    void mapUpdateDropsUncheckedAndFeaturelessNodes();
};

void TestDataNodesManager::completeNameRunsFromTheTopNodeDown_data()
{
    QTest::addColumn<bool>("deviceIsAvailable");
    // The test only tells zero from the rest: 0 takes the device, another value the first channel,
    // which lies two levels below it.
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("expected");
    QTest::newRow("channel") << true << 2 << "VR7/XX.STA_00/BDF";
    QTest::newRow("top node") << true << 0 << "VR7";
    // Without the top node among the available ones the name starts at the topmost ancestor.
    QTest::newRow("ancestors not available") << false << 2 << "VR7/XX.STA_00/BDF";
}

void TestDataNodesManager::completeNameRunsFromTheTopNodeDown()
{
    QFETCH(bool, deviceIsAvailable);
    QFETCH(int, depth);
    QFETCH(QString, expected);

    NodeTree tree;
    DataNodesManager manager;
    if (deviceIsAvailable)
        manager.setAvailableNodes({tree.device});
    const DataSourceNode node = depth == 0 ? DataSourceNode(tree.device) : DataSourceNode(tree.channels.first());
    manager.addAcquiredNode(4, node);
    QCOMPARE(manager.getCompleteName(4), expected);
}

void TestDataNodesManager::completeNameOfAnUnknownIdentifierIsEmpty()
{
    // The capture has to exist before the call, since it is asked afterwards for the message
    // logged during it.
    LogCapture log;
    DataNodesManager manager;
    QCOMPARE(manager.getCompleteName(12), QString());
    QVERIFY(log.contains(LogLevels::Debug, QStringLiteral("Aucun noeud avec l'identifiant 12 n'est enregistré")));
}

void TestDataNodesManager::acquiredNodesAreSelectedByAnyFeatureBit_data()
{
    QTest::addColumn<int>("features");
    QTest::addColumn<QList<NodeIdentifier> >("expected");
    QTest::newRow("data") << int(IDataSourceNode::DATA) << QList<NodeIdentifier>{2, 3};
    QTest::newRow("health state") << int(IDataSourceNode::HEALTHSTATE) << QList<NodeIdentifier>{1};
    // One matching bit is enough: the station has only the health state bit and the channels only
    // the data bit, yet all three are selected. Requiring both bits would select none.
    QTest::newRow("either") << int(IDataSourceNode::DATA | IDataSourceNode::HEALTHSTATE) << QList<NodeIdentifier>{1, 2, 3};
    QTest::newRow("validation") << int(IDataSourceNode::VALIDATION) << QList<NodeIdentifier>{};
}

void TestDataNodesManager::acquiredNodesAreSelectedByAnyFeatureBit()
{
    QFETCH(int, features);
    QFETCH(QList<NodeIdentifier>, expected);

    NodeTree tree;
    DataNodesManager manager;
    manager.addAcquiredNode(1, tree.station);
    manager.addAcquiredNode(2, tree.channels[0]);
    manager.addAcquiredNode(3, tree.channels[1]);
    // The device has no feature, so identifier 5 must be missing from every expected list.
    manager.addAcquiredNode(5, tree.device);
    // Lists are compared element by element, so the keys must also come in ascending order.
    QCOMPARE(manager.getAcquiredNodes(IDataSourceNode::NodeFeatures(features)).keys(), expected);
}

void TestDataNodesManager::nodesAbsentFromTheMapGiveNeutralResults()
{
    NodeTree tree;
    DataNodesManager manager;
    manager.addAcquiredNode(7, tree.channels[0]);

    // The unregistered channel belongs to the same tree as the registered one, so sharing a parent
    // must not be enough for a match.
    QCOMPARE(manager.getAcquiredNodeIdentifier(tree.channels[1]), UnknownNodeIdentifier);
    QVERIFY(!manager.removeAcquiredNode(DataSourceNode(tree.channels[1])));
    QVERIFY(manager.getAcquiredNode(8).isNull());
    QVERIFY(!manager.contains(DataSourceNode(tree.channels[1])));

    QVERIFY(manager.removeAcquiredNode(DataSourceNode(tree.channels[0])));
    // Removing by node also frees the identifier the node was registered under.
    QVERIFY(!manager.contains(NodeIdentifier(7)));
}

void TestDataNodesManager::itemsAreFoundByFollowingTheNodesAncestry()
{
    NodeTree tree;
    NodeTree other;
    DataNodesManager manager;
    // This tree has the same names as the other and is registered first, so a search comparing
    // names would stop at the wrong root.
    QScopedPointer<SelectionTreeWidgetItem> otherRoot(other.buildItems());
    QScopedPointer<SelectionTreeWidgetItem> root(tree.buildItems());
    // Information lines between node items are skipped.
    new DecorativeTreeWidgetItem(root->child(0), QStringList{QStringLiteral("Unité = Pa")});
    // The information line was appended after the three channels, at index 3 of the station item,
    // so child(2) below is still BKO.
    manager.addAvailableNodeItemRoot(otherRoot.data());
    manager.addAvailableNodeItemRoot(root.data());

    QTreeWidgetItem* channelItem = root->child(0)->child(2);
    QCOMPARE(manager.getItem(DataSourceNode(tree.channels[2])), channelItem);
    QCOMPARE(manager.getItem(DataSourceNode(tree.device)), root.data());
    QCOMPARE(manager.getItem(DataSourceNode(other.station)), otherRoot->child(0));

    // Looking up by identifier goes through the acquired nodes, so the channel must be registered
    // before its item can be found as 3.
    manager.addAcquiredNode(3, tree.channels[2]);
    QCOMPARE(manager.getItem(NodeIdentifier(3)), channelItem);
    QVERIFY(manager.containsItem(static_cast<SelectionTreeWidgetItem*>(channelItem)));
}

void TestDataNodesManager::itemsOfNodesNoRootLeadsToAreNull()
{
    NodeTree tree;
    NodeTree stranger;
    DataNodesManager manager;
    // The scoped pointer deletes the items, so the manager only refers to the roots it is given
    // and must not free them.
    QScopedPointer<SelectionTreeWidgetItem> root(tree.buildItems());
    // This complete tree is deliberately not registered, so neither its nodes nor its root item
    // may be found.
    QScopedPointer<SelectionTreeWidgetItem> loose(stranger.buildItems());
    manager.addAvailableNodeItemRoot(root.data());

    QVERIFY(!manager.getItem(DataSourceNode(stranger.channels[0])));
    QVERIFY(!manager.getItem(DataSourceNode()));
    QVERIFY(!manager.getItem(NodeIdentifier(42)));
    QVERIFY(!manager.containsItem(loose.data()));
}

void TestDataNodesManager::leavesBelowAnItemSkipInformationLines()
{
    NodeTree tree;
    DataNodesManager manager;
    QScopedPointer<SelectionTreeWidgetItem> root(tree.buildItems());
    auto* stationItem = static_cast<SelectionTreeWidgetItem*>(root->child(0));
    auto* firstChannel = static_cast<SelectionTreeWidgetItem*>(stationItem->child(0));
    new DecorativeTreeWidgetItem(firstChannel, QStringList{QStringLiteral("Sensibilité = 2")});

    // A channel whose only child is an information line still counts as a leaf.
    QCOMPARE(manager.getLeavesNodesRecurse(firstChannel), QList<DataSourceNode>{tree.channels[0]});
    const QList<DataSourceNode> expected{tree.channels[0], tree.channels[1], tree.channels[2]};
    // Starting from the device, the leaves come in the order of the items; the device and the
    // station, having node children, are left out.
    QCOMPARE(manager.getLeavesNodesRecurse(root.data()), expected);
}

void TestDataNodesManager::rootItemsAreAddedAndRemovedByIdentity()
{
    LogCapture log;
    NodeTree tree;
    DataNodesManager manager;
    QScopedPointer<SelectionTreeWidgetItem> root(tree.buildItems());
    manager.addAvailableNodeItemRoot(root.data());
    // Adding the same root again keeps a second entry while the null one is refused, hence the
    // size of 2.
    manager.addAvailableNodeItemRoot(root.data());
    manager.addAvailableNodeItemRoot(nullptr);
    QCOMPARE(manager.getAvailableNodesItemsRoot().size(), 2);
    QVERIFY(log.contains(LogLevels::Debug, QStringLiteral("Impossible d'ajouter d'un item null")));

    // A single removal takes out both entries of this root, so the next attempt finds nothing and
    // returns false.
    QVERIFY(manager.removeAvailableNodeItem(root.data()));
    QVERIFY(manager.getAvailableNodesItemsRoot().isEmpty());
    QVERIFY(!manager.removeAvailableNodeItem(root.data()));
    QVERIFY(!manager.removeAvailableNodeItem(nullptr));
}

void TestDataNodesManager::parametersAreKeptPerNodeObject()
{
    NodeTree tree;
    DataNodesManager manager;

    // A node without settings gets default parameters instead of an error: nothing overridden, an
    // empty unit and filtering disabled.
    const OverridingParameters untouched = manager.getOverridingParameters(tree.channels[0]);
    QVERIFY(!untouched.isOverriddenUnit);
    QVERIFY(!untouched.isOverriddenSensitivity);
    QVERIFY(untouched.unit.isEmpty());
    QVERIFY(!manager.getFilteringParameters(tree.channels[0]).isFilteringEnabled);

    OverridingParameters overriding;
    overriding.isOverriddenUnit = true;
    overriding.unit = QStringLiteral("hPa");
    // Overriding goes to channel 0 and filtering to channel 1, so the checks below would show
    // either setting leaking to the other channel.
    manager.setOverridingParameters(tree.channels[0], overriding);
    FilteringParameters filtering;
    filtering.isFilteringEnabled = true;
    filtering.filterType = HighPass;
    filtering.fmin = 0.1;
    manager.setFilteringParameters(tree.channels[1], filtering);
    // Settings for a null node are dropped, as the last check of the test confirms by reading the
    // null node back.
    manager.setOverridingParameters(DataSourceNode(), overriding);

    QCOMPARE(manager.getOverridingParameters(tree.channels[0]).unit, QStringLiteral("hPa"));
    QVERIFY(!manager.getOverridingParameters(tree.channels[1]).isOverriddenUnit);
    QCOMPARE(manager.getFilteringParameters(tree.channels[1]).filterType, HighPass);
    QVERIFY(!manager.getFilteringParameters(tree.channels[0]).isFilteringEnabled);
    // Same name, other object: no settings.
    QVERIFY(!manager.getOverridingParameters(TestFileNode::create(QStringLiteral("BDF"), IDataSourceNode::DATA)).isOverriddenUnit);
    QVERIFY(!manager.getOverridingParameters(DataSourceNode()).isOverriddenUnit);
}

void TestDataNodesManager::mapUpdateDropsUncheckedAndFeaturelessNodes()
{
    NodeTree tree;
    NodeTree stranger;
    DataNodesManager manager;
    QScopedPointer<SelectionTreeWidgetItem> root(tree.buildItems());
    manager.addAvailableNodeItemRoot(root.data());

    // Items without data manager show unchecked.
    manager.addAcquiredNode(1, tree.channels[0]);
    manager.addAcquiredNode(2, stranger.channels[0]); // no item: kept
    manager.addAcquiredNode(3, tree.device);          // no feature: dropped
    QList<NodeIdentifier> removed;
    // Node 1 has an unchecked item and goes, 2 has no item under a registered root and stays, 3
    // has no feature and goes. The removed identifiers are handed back through the list.
    manager.updatesAcquirableNodeMap(removed);

    QCOMPARE(removed, (QList<NodeIdentifier>{1, 3}));
    // The mask sets the low eight feature bits, so a node carrying any of them is listed; data
    // channel 2 is the only one left.
    QCOMPARE(manager.getAcquiredNodes(IDataSourceNode::NodeFeatures(0xFF)).keys(), QList<NodeIdentifier>{2});
}

HALVOREN_TEST_MAIN(TestDataNodesManager)
#include "tst_datanodesmanager.moc"
