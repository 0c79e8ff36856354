#ifndef TREEITEMSEARCH_H
#define TREEITEMSEARCH_H

#include <QString>

class IDataManager;
class QTreeWidgetItem;
class SelectionTreeWidgetItem;

// Finds the selection tree's items by the text of their first column.
class TreeItemSearch
{
public:
    // The first item named so in the tree under from (from itself included), depth first.
    static SelectionTreeWidgetItem* find(QTreeWidgetItem* from, const QString& name);
    // The simulated VR7's channel (NX, SX_LX, channel) in the data source's tree, when it shows.
    static SelectionTreeWidgetItem* deviceChannel(const IDataManager* data, const QString& channel);
};

#endif // TREEITEMSEARCH_H
