/*
 * Builds tree items without a check box: with isCheckable false they report no check state, so
 * parents do not count them.
 */
#include "tree/DecorativeTreeWidgetItem.h"

#include "tree/CustomTreeWidgetItemPrivate.h"

DecorativeTreeWidgetItem::DecorativeTreeWidgetItem(const QStringList& strings, int type)
    : CustomTreeWidgetItem(strings, type)
{
    d_ptr->isCheckable = false;
}

DecorativeTreeWidgetItem::DecorativeTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& strings, int type)
    : CustomTreeWidgetItem(parent, strings, type)
{
    d_ptr->isCheckable = false;
}
