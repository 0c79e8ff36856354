#ifndef HALVOREN_DECORATIVETREEWIDGETITEM_H
#define HALVOREN_DECORATIVETREEWIDGETITEM_H

#include "HalvorenCoreExport.h"
#include "tree/CustomTreeWidgetItem.h"

// An information line without check box (unit, sensitivity and filter lines of a node item);
// it does not count in its parent's check state.
class HALVOREN_CORE_EXPORT DecorativeTreeWidgetItem : public CustomTreeWidgetItem
{
public:
    DecorativeTreeWidgetItem(const QStringList& strings, int type = Type);
    DecorativeTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& strings, int type = Type);
};

#endif // HALVOREN_DECORATIVETREEWIDGETITEM_H
