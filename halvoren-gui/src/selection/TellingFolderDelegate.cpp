/*
 * update() works out the folders once and keeps them by row; initStyleOption() only looks them up
 * at each paint, so a changed tree shows its new folders after the next update().
 */
#include "selection/TellingFolderDelegate.h"

#include "io/ImportFileNode.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "visualization/TellingFolders.h"

#include <QTreeWidget>

TellingFolderDelegate::TellingFolderDelegate(QTreeWidget* tree) : QStyledItemDelegate(tree), m_tree(tree)
{
    tree->setItemDelegate(this);
}

void TellingFolderDelegate::update()
{
    // Persistent indexes follow their rows when others are inserted or removed, so a kept folder
    // stays with its item until the next update().
    QMap<QPersistentModelIndex, QString> names;
    QMap<QPersistentModelIndex, QString> files;
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) {
        const QPersistentModelIndex index(m_tree->model()->index(row, 0));
        QTreeWidgetItem* item = m_tree->topLevelItem(row);
        names.insert(index, item->text(0));
        auto* selection = dynamic_cast<SelectionTreeWidgetItem*>(item);
        const auto file = selection ? selection->getDataSourceNode().dynamicCast<ImportFileNode>()
                                    : QSharedPointer<ImportFileNode>();
        if (file && !file->getCompleteFileName().isEmpty())
            files.insert(index, file->getCompleteFileName());
    }
    m_folders = TellingFolders::of(names, files);
    m_tree->viewport()->update();
}

void TellingFolderDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base class fills the text from the model, so the folder goes in after it: set earlier,
    // it would be overwritten.
    QStyledItemDelegate::initStyleOption(option, index);
    const QString folder = m_folders.value(index);
    if (!folder.isEmpty())
        option->text = folder + QLatin1Char('/') + option->text;
}
