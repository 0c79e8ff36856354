/*
 * Builds a small tree of ValidationTreeWidgetItem rows and checks how check states travel through
 * it. Each test writes with setData and reads back through the state helper, so what is compared
 * is the state a row shows, which for a row with children depends on those children. Qt Test runs
 * init before each test function and cleanup after it, so no check state carries over from one
 * test to the next.
 */
#include "TestSetup.h"

#include "ValidationTreeWidgetItem.h"
#include "io/mseed/SaveMSeedViewNode.h"

#include <QSignalSpy>
#include <QTreeWidget>

// The check boxes of the report's selection tree: a state runs down to every row below,
// and a row shows the aggregate of the rows below it.
class TestValidationTreeItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void newItem();
    void aggregatesTheLeaves();
    void partialChildMakesParentPartial();
    void innerItemSpreadsDown();
    void ownStateRoleTouchesNoChild();
    void otherRolesAsAPlainItem();

private:
    // Asks the item's data() rather than any stored field, so a parent row answers with its
    // aggregate.
    static Qt::CheckState state(QTreeWidgetItem* item)
    {
        return Qt::CheckState(item->data(0, Qt::CheckStateRole).toInt());
    }

    QTreeWidget* m_tree = nullptr;
    // The rows belong to the tree through their parents, so they are not deleted one by one, and
    // the pointers are valid only between init and cleanup.
    ValidationTreeWidgetItem* m_root = nullptr;
    ValidationTreeWidgetItem* m_inner = nullptr;
    ValidationTreeWidgetItem* m_leafA = nullptr;
    ValidationTreeWidgetItem* m_leafB = nullptr;
    ValidationTreeWidgetItem* m_leafC = nullptr;
};

void TestValidationTreeItem::init()
{
    // root -> inner -> (A, B); root -> C
    m_tree = new QTreeWidget;
    m_root = new ValidationTreeWidgetItem(QStringList{QStringLiteral("2014")}, 0);
    m_inner = new ValidationTreeWidgetItem(QStringList{QStringLiteral("ST01")}, 0);
    m_leafA = new ValidationTreeWidgetItem(QStringList{QStringLiteral("BHZ-10-30")}, 0);
    m_leafB = new ValidationTreeWidgetItem(QStringList{QStringLiteral("BHN-10-30")}, 0);
    m_leafC = new ValidationTreeWidgetItem(QStringList{QStringLiteral("BHE-10-30")}, 0);
    m_inner->addChild(m_leafA);
    m_inner->addChild(m_leafB);
    m_root->addChild(m_inner);
    m_root->addChild(m_leafC);
    // Adding the root brings its whole subtree into the tree widget, and itemChanged is emitted
    // only for items that are in one.
    m_tree->addTopLevelItem(m_root);
}

void TestValidationTreeItem::cleanup()
{
    // Deleting the widget deletes its top-level item and, through it, the other four rows.
    delete m_tree;
}

void TestValidationTreeItem::newItem()
{
    ValidationTreeWidgetItem item(QStringList{QStringLiteral("x")}, 0);
    QCOMPARE(state(&item), Qt::Unchecked);
    QVERIFY(item.flags() & Qt::ItemIsUserCheckable);
    // Qt's own tristate handling stays off, so the aggregation tested here has to come from the
    // item class.
    QVERIFY(!(item.flags() & Qt::ItemIsAutoTristate));
    QVERIFY(!item.getSaveNode());

    auto node = QSharedPointer<SaveMSeedViewNode>::create(QStringLiteral("BHZ-10-30"));
    item.setSaveNode(node);
    QCOMPARE(item.getSaveNode(), DataSourceNode(node));
}

void TestValidationTreeItem::aggregatesTheLeaves()
{
    QSignalSpy changed(m_tree, &QTreeWidget::itemChanged);
    m_leafA->setData(0, Qt::CheckStateRole, Qt::Checked);
    // Only asks for at least one signal, which leaves open how many rows announce a change.
    QVERIFY(changed.count() > 0);
    QCOMPARE(state(m_inner), Qt::PartiallyChecked);
    QCOMPARE(state(m_root), Qt::PartiallyChecked);

    m_leafB->setData(0, Qt::CheckStateRole, Qt::Checked);
    QCOMPARE(state(m_inner), Qt::Checked);
    // A and B are both checked, but C is still unchecked, so the root stays partial while inner is
    // already full.
    QCOMPARE(state(m_root), Qt::PartiallyChecked);
    m_leafC->setData(0, Qt::CheckStateRole, Qt::Checked);
    QCOMPARE(state(m_root), Qt::Checked);

    for (auto* leaf : {m_leafA, m_leafB, m_leafC})
        leaf->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    QCOMPARE(state(m_inner), Qt::Unchecked);
    QCOMPARE(state(m_root), Qt::Unchecked);
}

void TestValidationTreeItem::partialChildMakesParentPartial()
{
    m_leafA->setData(0, Qt::CheckStateRole, Qt::Checked);
    m_leafC->setData(0, Qt::CheckStateRole, Qt::Checked);
    // inner is partial, C checked: the root is partial whatever C shows.
    QCOMPARE(state(m_root), Qt::PartiallyChecked);
}

void TestValidationTreeItem::innerItemSpreadsDown()
{
    m_root->setData(0, Qt::CheckStateRole, Qt::Checked);
    for (auto* item : {m_inner, m_leafA, m_leafB, m_leafC})
        QCOMPARE(state(item), Qt::Checked);
    m_inner->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    QCOMPARE(state(m_leafA), Qt::Unchecked);
    QCOMPARE(state(m_leafB), Qt::Unchecked);
    // Inner now shows unchecked and C is still checked, a mix that makes the root partial.
    QCOMPARE(state(m_root), Qt::PartiallyChecked);
    // A click on a partly checked row checks it with its whole subtree.
    m_root->setData(0, Qt::CheckStateRole, Qt::Checked);
    QCOMPARE(state(m_leafA), Qt::Checked);
}

void TestValidationTreeItem::ownStateRoleTouchesNoChild()
{
    m_inner->setData(0, ValidationTreeWidgetItem::OwnCheckStateRole, Qt::Checked);
    QCOMPARE(state(m_leafA), Qt::Unchecked);
    QCOMPARE(state(m_inner), Qt::Unchecked); // the leaves decide what it shows
    // A leaf has no rows below it, so its own state is what it shows, and the parent's aggregate
    // follows: A checked and B unchecked give partial.
    m_leafA->setData(0, ValidationTreeWidgetItem::OwnCheckStateRole, Qt::Checked);
    QCOMPARE(state(m_leafA), Qt::Checked);
    QCOMPARE(state(m_inner), Qt::PartiallyChecked);
}

void TestValidationTreeItem::otherRolesAsAPlainItem()
{
    m_leafA->setData(0, Qt::ToolTipRole, QStringLiteral("validation.ini"));
    m_leafA->setText(0, QStringLiteral("renamed"));
    QCOMPARE(m_leafA->toolTip(0), QStringLiteral("validation.ini"));
    QCOMPARE(m_leafA->text(0), QStringLiteral("renamed"));
    QCOMPARE(state(m_leafA), Qt::Unchecked);
}

HALVOREN_TEST_MAIN(TestValidationTreeItem)
#include "tst_validationtreeitem.moc"
