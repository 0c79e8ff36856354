#include "selection/SelectionNodeMimeData.h"

#include "IDataManager.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QDataStream>

const char* const SelectionNodeMimeData::MimeType = "Halvoren/SelectionTreeWidgetItem";

namespace {

QList<SelectionTreeWidgetItem*> roots(const IDataManager* manager, SelectionNodeMimeData::Tree tree)
{
    switch (tree) {
    case SelectionNodeMimeData::DataSourceTree:
        return manager->getDataSourceAvailableNodesItemsRoot();
    case SelectionNodeMimeData::ImportTree:
        return manager->getImportAvailableNodesItemsRoot();
    case SelectionNodeMimeData::SaveTree:
        return manager->getSaveAvailableNodesItemsRoot();
    }
    return {};
}

SelectionTreeWidgetItem* childNamed(QTreeWidgetItem* parent, const QString& name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        auto* child = dynamic_cast<SelectionTreeWidgetItem*>(parent->child(i));
        if (child && child->text(0) == name)
            return child;
    }
    return nullptr;
}

} // namespace

SelectionNodeMimeData::SelectionNodeMimeData(Tree tree, const QStringList& path)
    : m_tree(tree), m_path(path)
{
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    stream << int(tree) << path;
    setData(QLatin1String(MimeType), encoded);
}

SelectionNodeMimeData* SelectionNodeMimeData::create(const SelectionTreeWidgetItem* item,
                                                     const IDataManager* manager)
{
    if (!item || !manager)
        return nullptr;
    QStringList path;
    const QTreeWidgetItem* top = item;
    for (const QTreeWidgetItem* level = item; level; level = level->parent()) {
        path.prepend(level->text(0));
        top = level;
    }
    for (Tree tree : {DataSourceTree, ImportTree, SaveTree}) {
        for (const SelectionTreeWidgetItem* root : roots(manager, tree)) {
            if (root == top)
                return new SelectionNodeMimeData(tree, path);
        }
    }
    return nullptr;
}

SelectionTreeWidgetItem* SelectionNodeMimeData::findItem(const QMimeData* data, const IDataManager* manager)
{
    if (!data || !manager || !data->hasFormat(QLatin1String(MimeType)))
        return nullptr;
    QDataStream stream(data->data(QLatin1String(MimeType)));
    int tree = -1;
    QStringList path;
    stream >> tree >> path;
    if (stream.status() != QDataStream::Ok || tree < DataSourceTree || tree > SaveTree || path.isEmpty())
        return nullptr;
    for (SelectionTreeWidgetItem* root : roots(manager, Tree(tree))) {
        if (root->text(0) != path.first())
            continue;
        SelectionTreeWidgetItem* found = root;
        for (int level = 1; found && level < path.size(); ++level)
            found = childNamed(found, path.at(level));
        if (found)
            return found;
    }
    return nullptr;
}
