/*
 * Reconciles the item tree of one origin with the nodes it currently offers, keeping the items
 * that still match. The update method pairs root nodes with root items, has createRootItem make
 * those lacking, and hands each root to addNodesTreeWidgetItemRecurse, which does the same for the
 * levels below. At both stages the items already present start out listed as stale, matched ones
 * are struck off, and the rest are deleted. The ItemSource passed down decides the item class and
 * whether saved descriptions and unticking apply.
 */
#include "SelectionTreeBuilder.h"

#include "DataManagerPrivate.h"
#include "io/ImportFileNode.h"
#include "io/ImportTreeWidgetItem.h"
#include "io/SaveDataController.h"
#include "tree/SelectionTreeWidgetItem.h"

using namespace Halvoren::Core::Log;

SelectionTreeBuilder::SelectionTreeBuilder(DataManagerPrivate* manager) : d(manager) {}

void SelectionTreeBuilder::update(DataNodesManager& origin, ItemSource source)
{
    // The imported channels that check themselves make one gesture with the file's tree.
    const SelectionLimit::Gesture gesture(d->m_selectionLimit);
    QList<SelectionTreeWidgetItem*> stale = origin.getAvailableNodesItemsRoot();
    const QList<DataSourceNode> nodes = origin.getAvailableNodes();
    // An empty list from a live source or an import returns before the removal loop, so the items
    // already shown stay. For saved validations an empty list is a normal result: the loop below
    // is skipped and every root still listed as stale is deleted.
    if (source != SaveItem && nodes.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     DataManager::tr("Impossible d'acquérir les voies de la source de données : aucune voies disponible !"));
        return;
    }

    for (const DataSourceNode& node : nodes) {
        if (node.isNull())
            continue;
        SelectionTreeWidgetItem* item = origin.getItem(node);
        // With roots A and B and nodes B and C, stale starts as A, B: B is kept and struck off, C
        // gets a new item, and A alone is left for deletion.
        if (item) {
            stale.removeAll(item);
            describeSaved(item, node, source);
        } else {
            item = createRootItem(origin, node, source);
        }
        addNodesTreeWidgetItemRecurse(item, node, source);
    }

    for (SelectionTreeWidgetItem* item : qAsConst(stale)) {
        // The untick comes while the item is still registered with the origin; the registration
        // then goes before the delete, so the origin is not left holding a dead pointer.
        untick(item, source);
        origin.removeAvailableNodeItem(item);
        delete item;
    }
}

// Does nothing for the other sources. A partially checked item counts as ticked, and one already
// unchecked is not written again.
void SelectionTreeBuilder::untick(SelectionTreeWidgetItem* item, ItemSource source) const
{
    // A saved validation another program removed is shown no more: its plot goes with its item.
    if (source == SaveItem && item->checkState(0) != Qt::Unchecked)
        item->setData(0, Qt::CheckStateRole, Qt::Unchecked);
}

SelectionTreeWidgetItem* SelectionTreeBuilder::createRootItem(DataNodesManager& origin, const DataSourceNode& node, ItemSource source)
{
    const QStringList texts{node->getName()};
    // Stays null if source matches no case; addNodesTreeWidgetItemRecurse then logs the null
    // parent and returns.
    SelectionTreeWidgetItem* item = nullptr;
    switch (source) {
    case DataSourceItem:
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Création d'un SelectionTreeWidgetItem pour le noeud %1").arg(node->getName()));
        item = new SelectionTreeWidgetItem(texts, d->q, 0);
        item->setExpanded(true);
        origin.addAvailableNodeItemRoot(item);
        item->setDataSourceNode(node);
        break;
    case ImportItem:
        // Binding checks the item before it is a root: that check selects nothing.
        item = new ImportTreeWidgetItem(texts, d->q, 0);
        // Files of one name from two folders: the tool tip says which file this is.
        if (const auto file = node.dynamicCast<ImportFileNode>())
            item->setToolTip(0, file->getCompleteFileName());
        item->setExpanded(true);
        item->setDataSourceNode(node);
        origin.addAvailableNodeItemRoot(item);
        break;
    case SaveItem:
        item = new SelectionTreeWidgetItem(texts, d->q, 0);
        describeSaved(item, node, source);
        item->setExpanded(true);
        item->setDataSourceNode(node);
        origin.addAvailableNodeItemRoot(item);
        break;
    }
    return item;
}

void SelectionTreeBuilder::addNodesTreeWidgetItemRecurse(SelectionTreeWidgetItem* parent, const DataSourceNode& node, ItemSource source)
{
    if (!parent) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     QStringLiteral("itemParent de la méthode addNodesTreeWidgetItemRecurse vaut null !"));
        return;
    }

    // Listed before the loop below creates anything: a child built with a parent is appended to
    // it, so a later listing would take new items for stale ones and delete them.
    QList<SelectionTreeWidgetItem*> stale;
    for (int i = 0; i < parent->childCount(); ++i) {
        // Rows of another class fail the cast, never enter the list and so are not removed here.
        if (auto* child = dynamic_cast<SelectionTreeWidgetItem*>(parent->child(i)))
            stale.append(child);
    }

    const QList<DataSourceNode> children = node->getNodes();
    // No return here: with no children the loop is skipped and the stale child items are still
    // removed.
    if (children.isEmpty())
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Le noeud %1 ne possède aucune enfant").arg(node->getName()));

    for (const DataSourceNode& childNode : children) {
        if (childNode.isNull())
            continue;
        SelectionTreeWidgetItem* item = d->getItem(childNode);
        if (item) {
            // The item found may sit under another parent. It is then refreshed where it is, with
            // its own subtree, and not moved.
            if (item->parent() == parent)
                stale.removeAll(item);
            describeSaved(item, childNode, source);
        } else {
            item = source == ImportItem
                ? new ImportTreeWidgetItem(parent, QStringList{childNode->getName()}, d->q, 0)
                : new SelectionTreeWidgetItem(parent, QStringList{childNode->getName()}, d->q, 0);
            describeSaved(item, childNode, source);
            item->setExpanded(true);
            // An imported item selects its node here, like an operator's click.
            item->setDataSourceNode(childNode);
        }
        // Kept items are descended into as well, since a node that stays may have gained or lost
        // children.
        addNodesTreeWidgetItemRecurse(item, childNode, source);
    }

    for (SelectionTreeWidgetItem* item : qAsConst(stale)) {
        untick(item, source);
        // A child taken out with removeChild belongs to the caller, hence the delete, which also
        // destroys the rows beneath it.
        parent->removeChild(item);
        delete item;
    }
}

// Called for kept and new items alike; without a save controller the tool tip stays as it was.
void SelectionTreeBuilder::describeSaved(SelectionTreeWidgetItem* item, const DataSourceNode& node, ItemSource source) const
{
    // Each reading again: a row above validations describes the first one under it, which a
    // removal may have changed.
    if (source == SaveItem && d->m_saveDataController)
        item->setToolTip(0, d->m_saveDataController->getValidationDescription(node));
}
