/*
 * Walks down the selection tree one level per text, comparing the first column.
 */
#include "SelectionTreePath.h"

#include "tree/SelectionTreeWidgetItem.h"

namespace SelectionTreePath {

SelectionTreeWidgetItem* find(const QList<SelectionTreeWidgetItem*>& roots, const QStringList& path)
{
    if (path.isEmpty())
        return nullptr;
    QTreeWidgetItem* current = nullptr;
    // There is no early exit, here or below, which is what makes the last of equal siblings win.
    for (SelectionTreeWidgetItem* root : roots) {
        if (root->text(0) == path.first())
            current = root;
    }
    for (int level = 1; current && level < path.size(); ++level) {
        QTreeWidgetItem* child = nullptr;
        for (int row = 0; row < current->childCount(); ++row) {
            if (current->child(row)->text(0) == path.at(level))
                child = current->child(row);
        }
        current = child;
    }
    // Null when the walk failed or the item is of another class.
    return dynamic_cast<SelectionTreeWidgetItem*>(current);
}

} // namespace SelectionTreePath
