#include "TreeItemSearch.h"

#include "tree/SelectionTreeWidgetItem.h"

SelectionTreeWidgetItem* TreeItemSearch::find(QTreeWidgetItem* from, const QString& name)
{
    if (from->text(0) == name)
        return static_cast<SelectionTreeWidgetItem*>(from);
    for (int child = 0; child < from->childCount(); ++child) {
        if (SelectionTreeWidgetItem* found = find(from->child(child), name))
            return found;
    }
    return nullptr;
}
