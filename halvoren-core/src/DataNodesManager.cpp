/*
 * Keeps what one origin knows of its nodes: those available, those acquired under an identifier,
 * the root tree items that show them, and the override and filter settings of each. A node is
 * found among the acquired ones by scanning the map's values, and its tree item by following its
 * chain of parents down from the roots. updatesAcquirableNodeMap brings the acquired nodes in line
 * with the check boxes. The collections are independent, so changing one leaves the others as they
 * are. Nothing here locks; DataManagerPrivate holds its own mutex around its changes of the
 * acquired nodes.
 */
#include "DataNodesManager.h"

#include "log/LoggerFactory.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QMap>
#include <QWeakPointer>

using namespace Halvoren::Core::Log;

namespace
{
// Settings are keyed by the node object's address. The weak pointer tells a live node from
// a newer one that reuses the address of a freed node, which must not inherit its settings.
template <typename Parameters>
struct NodeParameters
{
    // Weak, so that stored settings do not keep a node alive. The entry of a freed node stays
    // until settings are stored for the same address again.
    QWeakPointer<IDataSourceNode> node;
    Parameters parameters;
};

// An entry counts only if its weak pointer still leads to the node asked for. If node A is freed
// and B takes its address, A's entry is found, but its strong reference is null and differs from
// B, so B gets default parameters.
template <typename Parameters>
Parameters lookUp(const QMap<const IDataSourceNode*, NodeParameters<Parameters> >& map, const DataSourceNode& node)
{
    const auto it = map.constFind(node.data());
    if (it == map.constEnd() || it->node.toStrongRef() != node)
        return Parameters();
    return it->parameters;
}
}

class DataNodesManagerPrivate
{
public:
    // Lists the ancestors from the top down, without the node itself, because each parent is
    // appended after the recursion returns: for N under A under R the list is R, A. The node must
    // not be null.
    void getListOfNodeParentRecurse(QList<DataSourceNode>& parents, DataSourceNode node) const
    {
        const DataSourceNode parent = node->getParent();
        if (parent.isNull())
            return;
        getListOfNodeParentRecurse(parents, parent);
        parents.append(parent);
    }

    // Looks one level down only; getItem calls it for each step of its path. Children of another
    // item type, or without a node, are passed over.
    SelectionTreeWidgetItem* getDirectItemChild(QTreeWidgetItem* parent, DataSourceNode node) const
    {
        if (node.isNull()) {
            HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Impossible de récupérer l'item associé à un node NULL"));
            return nullptr;
        }
        if (!parent) {
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         QStringLiteral("Impossible de récupérer l'item associé au node %1").arg(node->getName()));
            return nullptr;
        }
        for (int i = 0; i < parent->childCount(); ++i) {
            auto* child = dynamic_cast<SelectionTreeWidgetItem*>(parent->child(i));
            if (!child) {
                HALVOREN_LOG(m_logger, LogLevels::Debug,
                             QStringLiteral("l'item enfant %1 n'est pas de type SelectionTreeWidgetItem")
                                 .arg(parent->child(i)->text(0)));
                continue;
            }
            const DataSourceNode childNode = child->getDataSourceNode();
            if (!childNode.isNull() && childNode == node)
                return child;
        }
        return nullptr;
    }

    // Tests the direct children first, then goes down into those that are selection items. The
    // parent itself is not compared, which is why containsItem tests each root separately.
    bool isChildRecurse(SelectionTreeWidgetItem* nodeParent, SelectionTreeWidgetItem* candidateChild) const
    {
        for (int i = 0; i < nodeParent->childCount(); ++i) {
            if (nodeParent->child(i) == candidateChild)
                return true;
        }
        for (int i = 0; i < nodeParent->childCount(); ++i) {
            auto* child = dynamic_cast<SelectionTreeWidgetItem*>(nodeParent->child(i));
            if (child && isChildRecurse(child, candidateChild))
                return true;
        }
        return false;
    }

    QList<DataSourceNode> m_nodes;
    AcquisitionNodes m_acquiredNodes;
    QMap<const IDataSourceNode*, NodeParameters<OverridingParameters> > m_nodeToOverride;
    QMap<const IDataSourceNode*, NodeParameters<FilteringParameters> > m_nodeToFilter;
    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("DataNodesManager"));
    QList<SelectionTreeWidgetItem*> m_availableNodesItemsRoot;
};

DataNodesManager::DataNodesManager(QObject* parent)
    : QObject(parent)
    , d(new DataNodesManagerPrivate)
{
}

// The root items belong to the trees that show them.
DataNodesManager::~DataNodesManager() = default;

QList<DataSourceNode> DataNodesManager::getAvailableNodes() const
{
    return d->m_nodes;
}

// Replaces the available nodes only. Nodes already acquired stay so, even if they are absent from
// the new list.
void DataNodesManager::setAvailableNodes(QList<DataSourceNode> nodes)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Mise en place de %1 nodes de type source de données").arg(nodes.size()));
    d->m_nodes = nodes;
}

void DataNodesManager::cleanAvailableNodes()
{
    d->m_nodes.clear();
}

// Collects leaves depth first: an item with one plain child and one child holding two leaves gives
// three nodes. A null item gives an empty list, but a leaf's node is added untested and may be
// null.
QList<DataSourceNode> DataNodesManager::getLeavesNodesRecurse(SelectionTreeWidgetItem* item) const
{
    if (!item)
        return {};
    if (item->childCount() == 0)
        return {item->getDataSourceNode()};

    QList<DataSourceNode> leaves;
    bool hasNodeChild = false;
    for (int i = 0; i < item->childCount(); ++i) {
        if (auto* child = dynamic_cast<SelectionTreeWidgetItem*>(item->child(i))) {
            hasNodeChild = true;
            leaves += getLeavesNodesRecurse(child);
        }
    }
    // An item carrying only information lines is a leaf itself.
    if (!hasNodeChild)
        leaves.append(item->getDataSourceNode());
    return leaves;
}

// An identifier already present has its node replaced. A node already filed under another
// identifier is not refused, so callers check contains() first, as DataManagerPrivate does.
void DataNodesManager::addAcquiredNode(NodeIdentifier id, DataSourceNode node)
{
    d->m_acquiredNodes.insert(id, node);
}

void DataNodesManager::removeAcquiredNode(NodeIdentifier id)
{
    d->m_acquiredNodes.remove(id);
}

bool DataNodesManager::removeAcquiredNode(DataSourceNode node)
{
    const NodeIdentifier id = getAcquiredNodeIdentifier(node);
    if (id == UnknownNodeIdentifier)
        return false;
    d->m_acquiredNodes.remove(id);
    return true;
}

void DataNodesManager::removeAllAcquiredNodes()
{
    d->m_acquiredNodes.clear();
}

AcquisitionNodes DataNodesManager::getAcquiredNodes(IDataSourceNode::NodeFeatures features) const
{
    AcquisitionNodes nodes;
    for (auto it = d->m_acquiredNodes.constBegin(); it != d->m_acquiredNodes.constEnd(); ++it) {
        // One feature in common with the mask is enough: features 2 against a mask of 3 gives 2
        // and the node is kept, against a mask of 1 gives 0 and it is left out.
        if (!it.value().isNull() && (it.value()->getFeatures() & features) != 0)
            nodes.insert(it.key(), it.value());
    }
    return nodes;
}

DataSourceNode DataNodesManager::getAcquiredNode(NodeIdentifier id) const
{
    return d->m_acquiredNodes.value(id);
}

// Compares shared pointers, so only the very same node object matches, not one of the same name.
// UnknownNodeIdentifier means not acquired, so no node may be filed under it.
NodeIdentifier DataNodesManager::getAcquiredNodeIdentifier(DataSourceNode node) const
{
    for (auto it = d->m_acquiredNodes.constBegin(); it != d->m_acquiredNodes.constEnd(); ++it) {
        if (it.value() == node)
            return it.key();
    }
    return UnknownNodeIdentifier;
}

bool DataNodesManager::contains(NodeIdentifier id) const
{
    return d->m_acquiredNodes.contains(id);
}

bool DataNodesManager::contains(DataSourceNode node) const
{
    return getAcquiredNodeIdentifier(node) != UnknownNodeIdentifier;
}

// Appends the identifiers it removes without clearing the list first. The caller needs them to
// drop what it holds for these nodes, as containers are not known here.
void DataNodesManager::updatesAcquirableNodeMap(QList<NodeIdentifier>& nodeIdsRemoved)
{
    // A copy of the keys, since entries are removed from the map during the loop.
    const QList<NodeIdentifier> ids = d->m_acquiredNodes.keys();
    for (NodeIdentifier id : ids) {
        const DataSourceNode node = d->m_acquiredNodes.value(id);
        if (node.isNull())
            continue;
        const int features = node->getFeatures();
        if (!FlagsUtils::testFlag(features, IDataSourceNode::DATA)
            && !FlagsUtils::testFlag(features, IDataSourceNode::HEALTHSTATE)) {
            d->m_acquiredNodes.remove(id);
            nodeIdsRemoved.append(id);
            continue;
        }
        SelectionTreeWidgetItem* item = getItem(node);
        // With no item there is no check box to read, so the node stays acquired.
        if (!item) {
            HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Aucun item associé au node %1").arg(node->getName()));
            continue;
        }
        // Qt::Unchecked is 0, and an empty value also converts to 0, so an item with no check
        // state loses its node. A partially checked item (1) keeps it.
        if (item->data(0, Qt::CheckStateRole).toInt() == Qt::Unchecked) {
            d->m_acquiredNodes.remove(id);
            nodeIdsRemoved.append(id);
        }
    }
}

QString DataNodesManager::getCompleteName(NodeIdentifier id) const
{
    if (!d->m_acquiredNodes.contains(id)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Aucun noeud avec l'identifiant %1 n'est enregistré dans la map d'acquisition").arg(id));
        return QString();
    }

    // Climbs from the node to its parents and stops at the first available node, whose name is
    // included. For N under A under R, with A available, the result is "A/N"; if none is available
    // the climb goes to the top.
    QStringList names;
    for (DataSourceNode node = d->m_acquiredNodes.value(id); !node.isNull(); node = node->getParent()) {
        names.prepend(node->getName());
        HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                     QStringLiteral("nodeId %1 name %2 Intermediate").arg(id).arg(node->getName()));
        if (d->m_nodes.contains(node))
            break;
    }
    const QString completeName = names.join(QLatin1Char('/'));
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("nodeId %1 name %2").arg(id).arg(completeName));
    return completeName;
}

QList<SelectionTreeWidgetItem*> DataNodesManager::getAvailableNodesItemsRoot() const
{
    return d->m_availableNodesItemsRoot;
}

void DataNodesManager::addAvailableNodeItemRoot(SelectionTreeWidgetItem* item)
{
    if (!item) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible d'ajouter d'un item null dans la liste des noeuds disponibles"));
        return;
    }
    d->m_availableNodesItemsRoot.append(item);
}

// Takes every occurrence out of the list, since adding does not refuse duplicates. The item itself
// is not deleted.
bool DataNodesManager::removeAvailableNodeItem(SelectionTreeWidgetItem* item)
{
    if (!item) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible de supprimer un item null dans la liste des noeuds disponibles"));
        return false;
    }
    return d->m_availableNodesItemsRoot.removeAll(item) > 0;
}

void DataNodesManager::uncheckAvailableNodesItemsRoot()
{
    // A copy: unchecking may change the roots.
    const QList<SelectionTreeWidgetItem*> roots = d->m_availableNodesItemsRoot;
    for (SelectionTreeWidgetItem* root : roots)
        root->setData(0, Qt::CheckStateRole, Qt::Unchecked);
}

// Deletes the items as well as emptying the list. A QTreeWidgetItem deletes its children with it
// and leaves its tree, so no pointer to an item under these roots may be used afterwards.
void DataNodesManager::cleanAvailableNodeItemRoot()
{
    qDeleteAll(d->m_availableNodesItemsRoot);
    d->m_availableNodesItemsRoot.clear();
}

bool DataNodesManager::containsItem(SelectionTreeWidgetItem* item) const
{
    if (!item)
        return false;
    for (SelectionTreeWidgetItem* root : qAsConst(d->m_availableNodesItemsRoot)) {
        if (root == item || (root && d->isChildRecurse(root, item)))
            return true;
    }
    return false;
}

SelectionTreeWidgetItem* DataNodesManager::getItem(NodeIdentifier id) const
{
    const auto it = d->m_acquiredNodes.constFind(id);
    if (it == d->m_acquiredNodes.constEnd())
        return nullptr;
    return getItem(it.value());
}

SelectionTreeWidgetItem* DataNodesManager::getItem(DataSourceNode node) const
{
    if (node.isNull()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Impossible de récupérer l'item associé à un node NULL"));
        return nullptr;
    }

    QList<DataSourceNode> path;
    d->getListOfNodeParentRecurse(path, node);
    path.append(node);

    // The root of the node's top-level ancestor matches, and each step of the path then goes
    // one level down; a step that fails after a match ends the search with no item.
    SelectionTreeWidgetItem* result = nullptr;
    for (SelectionTreeWidgetItem* root : qAsConst(d->m_availableNodesItemsRoot)) {
        if (!root) {
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Impossible de récupérer l'item associé au node %1").arg(node->getName()));
            continue;
        }
        bool matched = false;
        SelectionTreeWidgetItem* current = root;
        for (const DataSourceNode& pathNode : qAsConst(path)) {
            const DataSourceNode currentNode = current->getDataSourceNode();
            if (!currentNode.isNull() && currentNode == node) {
                result = current;
                matched = true;
                continue;
            }
            // For a path R, A, N below the root item of R, step R finds no child and leaves
            // matched false, then A and N each go down one level and N's item ends in result.
            // Steps above the root thus fail without harm.
            result = d->getDirectItemChild(current, pathNode);
            if (result) {
                current = result;
                matched = true;
            }
        }
        // The first root that matched a step settles the search, even when the last step left
        // result null; later roots are not tried.
        if (matched)
            break;
    }
    return result;
}

OverridingParameters DataNodesManager::getOverridingParameters(DataSourceNode node) const
{
    if (node.isNull()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible de récupérer les paramètres de surcharge d'un noeud nul"));
        return OverridingParameters();
    }
    return lookUp(d->m_nodeToOverride, node);
}

void DataNodesManager::setOverridingParameters(DataSourceNode node, OverridingParameters parameters)
{
    if (node.isNull()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible de modifier les paramètres de surcharge d'un noeud nul"));
        return;
    }
    // Replaces the entry at this address, including one left by a freed node. Settings outlive the
    // node's release, as removing an acquired node does not touch this map.
    d->m_nodeToOverride.insert(node.data(), {node.toWeakRef(), parameters});
}

FilteringParameters DataNodesManager::getFilteringParameters(DataSourceNode node) const
{
    if (node.isNull()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible de récupérer les paramètres de filtrage d'un noeud nul"));
        return FilteringParameters();
    }
    return lookUp(d->m_nodeToFilter, node);
}

void DataNodesManager::setFilteringParameters(DataSourceNode node, FilteringParameters parameters)
{
    if (node.isNull()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible de modifier les paramètres de filtrage d'un noeud nul"));
        return;
    }
    // Only stores the parameters: a container already built is not reached from here.
    d->m_nodeToFilter.insert(node.data(), {node.toWeakRef(), parameters});
}
