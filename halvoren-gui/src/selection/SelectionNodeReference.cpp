/*
 * Searches the data manager's three lists of root items, depth first, for an item at a given
 * address. A reference is filled only if that search meets the item; finding it later repeats the
 * search and then compares nodes. Nothing is cached, so each lookup may walk all the trees.
 */
#include "selection/SelectionNodeReference.h"

#include "IDataManager.h"
#include "tree/SelectionTreeWidgetItem.h"

namespace {

// The item at that address among the node items below (or at) item; only live items of the
// tree are dereferenced.
SelectionTreeWidgetItem* itemAt(QTreeWidgetItem* item, const SelectionTreeWidgetItem* address)
{
    auto* node = dynamic_cast<SelectionTreeWidgetItem*>(item);
    if (!node)
        return nullptr; // an information line holds no node below it
    if (node == address)
        return node;
    for (int i = 0; i < item->childCount(); ++i) {
        if (SelectionTreeWidgetItem* found = itemAt(item->child(i), address))
            return found;
    }
    return nullptr;
}

SelectionTreeWidgetItem* itemAt(const IDataManager* manager, const SelectionTreeWidgetItem* address)
{
    if (!manager || !address)
        return nullptr;
    for (const QList<SelectionTreeWidgetItem*>& roots :
         {manager->getDataSourceAvailableNodesItemsRoot(), manager->getImportAvailableNodesItemsRoot(),
          manager->getSaveAvailableNodesItemsRoot()}) {
        for (SelectionTreeWidgetItem* root : roots) {
            if (SelectionTreeWidgetItem* found = itemAt(root, address))
                return found;
        }
    }
    return nullptr;
}

} // namespace

SelectionNodeReference SelectionNodeReference::of(const SelectionTreeWidgetItem* item, const IDataManager* manager)
{
    SelectionNodeReference reference;
    // The item is dereferenced only once the search has met it, so a pointer to a deleted item
    // gives a null reference.
    if (itemAt(manager, item)) {
        reference.m_item = item;
        reference.m_node = item->getDataSourceNode();
    }
    return reference;
}

SelectionTreeWidgetItem* SelectionNodeReference::find(const IDataManager* manager) const
{
    SelectionTreeWidgetItem* item = itemAt(manager, m_item);
    // Once the recorded node is destroyed the weak pointer yields null, which differs from any
    // node a newer item shows at that address.
    return item && item->getDataSourceNode() == m_node.toStrongRef() ? item : nullptr;
}
