#ifndef SELECTIONNODEMIMEDATA_H
#define SELECTIONNODEMIMEDATA_H

#include "selection/SelectionNodeReference.h"

#include <QMimeData>

class IDataManager;
class SelectionTreeWidgetItem;

// A node dragged from a selection tree. It carries a reference to the node's item, never the
// item itself: the item may be deleted while the drag runs (a refresh, a disconnection), so
// the receiver looks it up in the data manager when the drop happens. The reference is
// meaningful only inside this process; the format only announces the kind of drag.
class SelectionNodeMimeData : public QMimeData
{
    Q_OBJECT
public:
    static const char* const MimeType;

    // Null when the item is in none of the data manager's trees.
    static SelectionNodeMimeData* create(const SelectionTreeWidgetItem* item, const IDataManager* manager);
    // The item the drop names, as it stands now; null when it is gone or the data is foreign.
    static SelectionTreeWidgetItem* findItem(const QMimeData* data, const IDataManager* manager);

private:
    explicit SelectionNodeMimeData(const SelectionNodeReference& node);

    SelectionNodeReference m_node;
};

#endif // SELECTIONNODEMIMEDATA_H
