#ifndef SELECTIONNODEREFERENCE_H
#define SELECTIONNODEREFERENCE_H

#include "IDataSourceNode.h"

#include <QWeakPointer>

class IDataManager;
class SelectionTreeWidgetItem;

// Names one item of the data manager's node trees so that it can be found again later,
// after a refresh, a disconnection or a deletion may have removed it. Names are no identity
// (two imported files of one name show identical trees), so the reference keeps the item's
// address, only ever compared and never followed, and the node the item showed: an item
// built later at a freed item's address shows another node.
class SelectionNodeReference
{
public:
    // Null when the item is in none of the data manager's trees.
    static SelectionNodeReference of(const SelectionTreeWidgetItem* item, const IDataManager* manager);

    bool isNull() const { return !m_item; }
    // The item as the data manager holds it now; null when it is gone.
    SelectionTreeWidgetItem* find(const IDataManager* manager) const;

private:
    const SelectionTreeWidgetItem* m_item = nullptr;
    QWeakPointer<IDataSourceNode> m_node;
};

#endif // SELECTIONNODEREFERENCE_H
