#ifndef SELECTIONNODEMIMEDATA_H
#define SELECTIONNODEMIMEDATA_H

#include <QMimeData>
#include <QStringList>

class IDataManager;
class SelectionTreeWidgetItem;

// A node dragged from a selection tree. It carries the node's identity (the tree it
// belongs to and the names on its path from the root), never the item itself: the item
// may be deleted while the drag runs (a refresh, a disconnection), so the receiver looks
// it up in the data manager when the drop happens.
class SelectionNodeMimeData : public QMimeData
{
    Q_OBJECT
public:
    static const char* const MimeType;

    enum Tree
    {
        DataSourceTree,
        ImportTree,
        SaveTree
    };

    // Null when the item is in none of the data manager's trees.
    static SelectionNodeMimeData* create(const SelectionTreeWidgetItem* item, const IDataManager* manager);
    // The item the drop names, as it stands now; null when it is gone or the data is foreign.
    static SelectionTreeWidgetItem* findItem(const QMimeData* data, const IDataManager* manager);

    Tree tree() const { return m_tree; }
    QStringList path() const { return m_path; }

private:
    SelectionNodeMimeData(Tree tree, const QStringList& path);

    Tree m_tree;
    QStringList m_path;
};

#endif // SELECTIONNODEMIMEDATA_H
