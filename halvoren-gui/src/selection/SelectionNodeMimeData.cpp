/*
 * Wraps a reference to a tree item in mime data when a drag starts, and resolves it to a live item
 * at the drop.
 */
#include "selection/SelectionNodeMimeData.h"

const char* const SelectionNodeMimeData::MimeType = "Halvoren/SelectionTreeWidgetItem";

SelectionNodeMimeData::SelectionNodeMimeData(const SelectionNodeReference& node)
    : m_node(node)
{
    // The payload is empty: the node travels in m_node, which findItem reaches by casting the
    // object itself.
    setData(QLatin1String(MimeType), QByteArray());
}

SelectionNodeMimeData* SelectionNodeMimeData::create(const SelectionTreeWidgetItem* item,
                                                     const IDataManager* manager)
{
    const SelectionNodeReference node = SelectionNodeReference::of(item, manager);
    return node.isNull() ? nullptr : new SelectionNodeMimeData(node);
}

SelectionTreeWidgetItem* SelectionNodeMimeData::findItem(const QMimeData* data, const IDataManager* manager)
{
    const auto* node = qobject_cast<const SelectionNodeMimeData*>(data);
    return node ? node->m_node.find(manager) : nullptr;
}
