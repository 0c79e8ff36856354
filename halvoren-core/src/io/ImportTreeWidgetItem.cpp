/*
 * Makes an item show as checked in its first column once a data source node is attached.
 */
#include "io/ImportTreeWidgetItem.h"

ImportTreeWidgetItem::ImportTreeWidgetItem(const QStringList& strings, IDataManager* manager, int type)
    : SelectionTreeWidgetItem(strings, manager, type)
{
}

ImportTreeWidgetItem::ImportTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& strings,
                                           IDataManager* manager, int type)
    : SelectionTreeWidgetItem(parent, strings, manager, type)
{
}

void ImportTreeWidgetItem::setDataSourceNode(QSharedPointer<IDataSourceNode> node)
{
    SelectionTreeWidgetItem::setDataSourceNode(node);
    // Set at each call: attaching a node again checks a box that was cleared.
    setCheckState(0, Qt::Checked);
}
