/*
 * Walks the items by the text of column 0: find() searches a whole subtree, while deviceChannel()
 * follows one fixed path level by level.
 */
#include "TreeItemSearch.h"

#include "IDataManager.h"
#include "tree/SelectionTreeWidgetItem.h"

SelectionTreeWidgetItem* TreeItemSearch::find(QTreeWidgetItem* from, const QString& name)
{
    if (from->text(0) == name)
        return static_cast<SelectionTreeWidgetItem*>(from);
    // A child's whole subtree is searched before its next sibling, and the first match ends the
    // search.
    for (int child = 0; child < from->childCount(); ++child) {
        if (SelectionTreeWidgetItem* found = find(from->child(child), name))
            return found;
    }
    return nullptr;
}

SelectionTreeWidgetItem* TreeItemSearch::deviceChannel(const IDataManager* data, const QString& channel)
{
    QTreeWidgetItem* current = nullptr;
    for (SelectionTreeWidgetItem* root : data->getDataSourceAvailableNodesItemsRoot())
        if (root->text(0) == QStringLiteral("VR7"))
            current = root;
    // Each name is looked for among the direct children of the item before. Once a level lacks its
    // name, current is null, the inner loop is skipped for the remaining names, and null is
    // returned.
    for (const QString& name : {QStringLiteral("NX"), QStringLiteral("SX_LX"), channel}) {
        QTreeWidgetItem* child = nullptr;
        for (int row = 0; current && row < current->childCount(); ++row)
            if (current->child(row)->text(0) == name)
                child = current->child(row);
        current = child;
    }
    return static_cast<SelectionTreeWidgetItem*>(current);
}
