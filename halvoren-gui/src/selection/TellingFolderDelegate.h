#ifndef HALVOREN_TELLINGFOLDERDELEGATE_H
#define HALVOREN_TELLINGFOLDERDELEGATE_H

#include <QMap>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QTreeWidget;

// Draws the file rows of the selection dock's imported tree. Files of one name opened from
// two folders show, before their name, the end of the folder that tells them apart
// ("disk-a/XX.TST.00.2026.349.mseed"), as the plots' titles and the spectral legend name it.
// The rows' items are the data manager's: the folder is only drawn, never written into them,
// and the search box keeps filtering on the stations' names.
class TellingFolderDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TellingFolderDelegate(QTreeWidget* tree);

    // Reads again the folders that tell the tree's file rows apart: after its rows changed.
    void update();

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QTreeWidget* m_tree;
    QMap<QPersistentModelIndex, QString> m_folders;
};

#endif // HALVOREN_TELLINGFOLDERDELEGATE_H
