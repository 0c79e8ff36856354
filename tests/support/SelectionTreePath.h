#ifndef HALVOREN_SELECTIONTREEPATH_H
#define HALVOREN_SELECTIONTREEPATH_H

#include <QList>
#include <QStringList>

class SelectionTreeWidgetItem;

namespace SelectionTreePath {

// The item reached from one of the roots by the texts of its first column, from the root's
// down; null when a level is missing. Where two siblings share a text, the last one counts.
SelectionTreeWidgetItem* find(const QList<SelectionTreeWidgetItem*>& roots, const QStringList& path);

} // namespace SelectionTreePath

#endif // HALVOREN_SELECTIONTREEPATH_H
