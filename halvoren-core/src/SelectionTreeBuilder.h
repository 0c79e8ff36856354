#ifndef HALVOREN_SELECTIONTREEBUILDER_H
#define HALVOREN_SELECTIONTREEBUILDER_H

#include "IDataSourceNode.h"

class DataManagerPrivate;
class DataNodesManager;
class SelectionTreeWidgetItem;

// Builds an origin's selection trees from its available nodes and keeps them current: an
// item that stays keeps its check state and information lines, a node that went takes its
// item with it. Imported channels check themselves as their items are made.
class SelectionTreeBuilder
{
public:
    enum ItemSource
    {
        DataSourceItem = 0,
        ImportItem = 1,
        SaveItem = 2
    };

    explicit SelectionTreeBuilder(DataManagerPrivate* manager);

    void update(DataNodesManager& origin, ItemSource source);

private:
    SelectionTreeWidgetItem* createRootItem(DataNodesManager& origin, const DataSourceNode& node, ItemSource source);
    void addNodesTreeWidgetItemRecurse(SelectionTreeWidgetItem* parent, const DataSourceNode& node, ItemSource source);
    // A saved validation's row, and a row above saved validations, show a validation's
    // description as tool tip; other rows are left alone.
    void describeSaved(SelectionTreeWidgetItem* item, const DataSourceNode& node, ItemSource source) const;
    // Unticks an item about to go, so that what it showed goes with it.
    void untick(SelectionTreeWidgetItem* item, ItemSource source) const;

    DataManagerPrivate* d;
};

#endif // HALVOREN_SELECTIONTREEBUILDER_H
