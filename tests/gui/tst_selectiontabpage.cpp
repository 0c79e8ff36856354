/*
 * Puts SelectionTabPage on a small hand-built tree and checks its station search, its context menu
 * requests, its drag data and who owns the items. Before a test function or data row runs, init()
 * builds the tree, lists its root in m_manager and installs that manager in the
 * DataSourceController singleton; cleanup() takes the tree down again. A test gives the root to a
 * page, works on the child widgets it finds by type, and resolves drags through the same manager,
 * so the manager's root lists must name living items.
 */
#include "RecordingDataManager.h"
#include "TestFileNode.h"
#include "TestSetup.h"
#include "selection/HalvorenTreeWidget.h"
#include "selection/SelectionNodeMimeData.h"
#include "selection/SelectionTabPage.h"

#include "DataSourceController.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTreeWidget>

#include <memory>

namespace {

// Hands out the device tree and the imported tree a test builds.
class TreesDataManager : public RecordingDataManager
{
public:
    QList<SelectionTreeWidgetItem*> getDataSourceAvailableNodesItemsRoot() const override { return m_deviceRoots; }
    QList<SelectionTreeWidgetItem*> getImportAvailableNodesItemsRoot() const override { return m_importRoots; }

    QList<SelectionTreeWidgetItem*> m_deviceRoots;
    QList<SelectionTreeWidgetItem*> m_importRoots;
};

} // namespace

// Lets the pointer travel in a QVariant, which is how QSignalSpy stores the argument that
// rightClicksReachNodesOnly() reads back with value().
Q_DECLARE_METATYPE(SelectionTreeWidgetItem*)

// A device page of the selection dock: station search, right clicks, and drags that name
// the node instead of carrying the item, looked up again when dropped.
class TestSelectionTabPage : public QObject
{
    Q_OBJECT

    TreesDataManager m_manager;
    // Owns the whole tree, since deleting a QTreeWidgetItem deletes its children.
    std::unique_ptr<SelectionTreeWidgetItem> m_root;
    QList<QSharedPointer<TestFileNode>> m_nodes;

    // Creates a node and an item of the same name and joins them. With a null parent the item
    // belongs to nobody yet, so the caller must take ownership.
    SelectionTreeWidgetItem* add(QTreeWidgetItem* parent, const QString& name, IDataSourceNode::NodeType type)
    {
        QSharedPointer<TestFileNode> node = TestFileNode::create(name);
        node->setProperty(IDataSourceNode::NodeTypeProperty, int(type));
        m_nodes << node;
        auto* item = parent ? new SelectionTreeWidgetItem(parent, {name}, &m_manager)
                            : new SelectionTreeWidgetItem({name}, &m_manager);
        item->setDataSourceNode(node);
        return item;
    }

    // VR7 > NX > {ABC, XYZ} > 00 > HHZ, with an information line under ABC's channel.
    void buildTree()
    {
        m_root.reset(add(nullptr, QStringLiteral("VR7"), IDataSourceNode::BASE));
        SelectionTreeWidgetItem* network = add(m_root.get(), QStringLiteral("NX"), IDataSourceNode::NETWORK);
        for (const QString& station : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            SelectionTreeWidgetItem* location =
                add(add(network, station, IDataSourceNode::STATION), QStringLiteral("00"), IDataSourceNode::LOCALISATION);
            add(location, QStringLiteral("HHZ"), IDataSourceNode::CHANNEL);
        }
        // A plain QTreeWidgetItem with no node behind it, which is what sets an information line
        // apart from the SelectionTreeWidgetItems above it.
        new QTreeWidgetItem(item({"NX", "ABC", "00", "HHZ"}), {QStringLiteral("Unité : Pa")});
        m_manager.m_deviceRoots = {m_root.get()};
    }

    // Follows names downwards from below the root, so paths start at "NX" and an empty path gives
    // the root. An unknown name makes current null, and the remaining rounds keep it null. A plain
    // information line also ends as null, through the cast.
    SelectionTreeWidgetItem* item(const QStringList& path) const
    {
        QTreeWidgetItem* current = m_root.get();
        for (const QString& name : path) {
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; current && i < current->childCount(); ++i) {
                if (current->child(i)->text(0) == name)
                    next = current->child(i);
            }
            current = next;
        }
        return dynamic_cast<SelectionTreeWidgetItem*>(current);
    }

    // Rebuilds the model index from row numbers, root first, and asks the model for the data a
    // drag would carry. HHZ under XYZ gives the rows 0, 0, 1, 0, 0. The caller owns the result,
    // which is null when the item cannot be dragged.
    QMimeData* dragOf(SelectionTabPage& page, QTreeWidgetItem* dragged)
    {
        QTreeWidget* tree = page.findChild<QTreeWidget*>();
        QList<int> rows;
        for (QTreeWidgetItem* level = dragged; level; level = level->parent())
            rows.prepend(level->parent() ? level->parent()->indexOfChild(level) : tree->indexOfTopLevelItem(level));
        QModelIndex index;
        for (int row : rows)
            index = tree->model()->index(row, 0, index);
        return tree->model()->mimeData({index});
    }

private slots:
    void initTestCase() { qRegisterMetaType<SelectionTreeWidgetItem*>(); }

    void init()
    {
        buildTree();
        DataSourceController::instance()->setDataManager(&m_manager);
    }

    void cleanup()
    {
        // The manager lets go of its pointer before the items are freed, and the nodes go after
        // the items that refer to them.
        m_manager.m_deviceRoots.clear();
        m_root.reset();
        m_nodes.clear();
    }

    void searchFiltersOnStationNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("hidden");

        QTest::newRow("ab") << "ab" << QStringList{"NX/XYZ"};
        QTest::newRow("any case") << "xY" << QStringList{"NX/ABC"};
        // With both stations filtered out, their network is hidden as well.
        QTest::newRow("no station") << "q" << QStringList{"NX", "NX/ABC", "NX/XYZ"};
        QTest::newRow("empty shows all") << "" << QStringList{};
    }

    void searchFiltersOnStationNames()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, hidden);

        SelectionTabPage page;
        page.setRootItem(m_root.get());
        QLineEdit* search = page.findChild<QLineEdit*>();
        // Hides everything first, so that the row's text also has to bring items back. It also
        // makes the empty row a real change: QLineEdit emits no textChanged when the text stays
        // the same.
        search->setText(QStringLiteral("q"));
        search->setText(text);
        // Items below a station are never hidden themselves: they go with their station.
        for (const char* path : {"NX", "NX/ABC", "NX/XYZ", "NX/ABC/00", "NX/ABC/00/HHZ"})
            QCOMPARE(item(QString::fromLatin1(path).split(QLatin1Char('/')))->isHidden(), hidden.contains(QLatin1String(path)));
    }

    void rightClicksReachNodesOnly()
    {
        SelectionTabPage page;
        // The click positions come from item rectangles, so the view needs a layout, with room
        // left under the rows for the blank click.
        page.resize(300, 400);
        page.setRootItem(m_root.get());
        page.show();
        QTreeWidget* tree = page.findChild<QTreeWidget*>();
        QSignalSpy requested(&page, &SelectionTabPage::displayCustomContextMenuRequested);
        SelectionTreeWidgetItem* channel = item({"NX", "ABC", "00", "HHZ"});
        emit tree->customContextMenuRequested(tree->visualItemRect(channel).center());
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().first().value<SelectionTreeWidgetItem*>(), channel);
        emit tree->customContextMenuRequested(tree->visualItemRect(channel->child(0)).center());
        emit tree->customContextMenuRequested(QPoint(5, tree->viewport()->height() - 2));
        QCOMPARE(requested.count(), 1);
    }

    void aDragNamesTheNodeAndTheDropFindsItAgain()
    {
        SelectionTabPage page;
        page.setRootItem(m_root.get());
        QCOMPARE(page.rootItem(), m_root.get());
        // Both stations hold a "00" with an "HHZ", so the drag data must tell the stations apart
        // to lead back to this item.
        SelectionTreeWidgetItem* channel = item({"NX", "XYZ", "00", "HHZ"});
        std::unique_ptr<QMimeData> drag(dragOf(page, channel));
        QVERIFY(drag);
        QVERIFY(drag->hasFormat(QStringLiteral("Halvoren/SelectionTreeWidgetItem")));
        QCOMPARE(SelectionNodeMimeData::findItem(drag.get(), &m_manager), channel);

        // An information line starts no drag.
        QVERIFY(!dragOf(page, item({"NX", "ABC", "00", "HHZ"})->child(0)));

        // The channel goes while the drag runs: the drop finds nothing, and touches nothing freed.
        delete channel;
        QCOMPARE(SelectionNodeMimeData::findItem(drag.get(), &m_manager), nullptr);
        // Foreign data names nothing either.
        QMimeData foreign;
        foreign.setData(QStringLiteral("Halvoren/SelectionTreeWidgetItem"), QByteArray("\x01\x02", 2));
        QCOMPARE(SelectionNodeMimeData::findItem(&foreign, &m_manager), nullptr);
    }

    void importedNodesAreLookedUpInTheirOwnTree()
    {
        // A file whose tree bears the same names as the device's.
        std::unique_ptr<SelectionTreeWidgetItem> file(add(nullptr, QStringLiteral("VR7"), IDataSourceNode::BASE));
        // init() has already listed a device tree with a VR7 and an NX, so a lookup by names alone
        // could return the device's item.
        SelectionTreeWidgetItem* fileNetwork = add(file.get(), QStringLiteral("NX"), IDataSourceNode::NETWORK);
        m_manager.m_importRoots = {file.get()};
        QTreeWidget tree;
        tree.addTopLevelItem(file.get());
        std::unique_ptr<QMimeData> drag(SelectionNodeMimeData::create(fileNetwork, &m_manager));
        QVERIFY(drag);
        QCOMPARE(SelectionNodeMimeData::findItem(drag.get(), &m_manager), fileNetwork);
        // The tree widget is destroyed before file and would delete an item that file still owns,
        // so the item is taken out first.
        tree.takeTopLevelItem(0);
        m_manager.m_importRoots.clear();
    }

    void destroyingThePageLeavesTheItems()
    {
        {
            SelectionTabPage page;
            page.setRootItem(m_root.get());
        }
        // The root must be detached, not deleted, with its one child NX still in place; a second
        // page can then show it.
        QVERIFY(!m_root->treeWidget());
        QCOMPARE(m_root->childCount(), 1);
        SelectionTabPage again;
        again.setRootItem(m_root.get());
        QCOMPARE(again.rootItem(), m_root.get());
    }
};

HALVOREN_TEST_MAIN(TestSelectionTabPage)

#include "tst_selectiontabpage.moc"
