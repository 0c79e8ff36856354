#ifndef TREEITEMSEARCH_H
#define TREEITEMSEARCH_H

#include <QString>

class QTreeWidgetItem;
class SelectionTreeWidgetItem;

// Finds the selection tree's items by the text of their first column.
class TreeItemSearch
{
public:
    // The first item named so in the tree under from (from itself included), depth first.
    static SelectionTreeWidgetItem* find(QTreeWidgetItem* from, const QString& name);
};

#endif // TREEITEMSEARCH_H
