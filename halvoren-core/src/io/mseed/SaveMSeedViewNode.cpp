/*
 * Builds a tree of view nodes of free depth: the children of a node are of its own type. Besides
 * the child list, it can detach a child and prune upwards the branches this leaves empty.
 */
#include "io/mseed/SaveMSeedViewNode.h"

#include "io/ImportFileNodePrivate.h"
#include "io/mseed/SaveMSeedNodeList.h"

class SaveMSeedViewNodePrivate : public ImportFileNodePrivate
{
public:
    SaveMSeedNodeList<SaveMSeedViewNode> m_mainNodes;
};

SaveMSeedViewNode::SaveMSeedViewNode(const QString& name)
    : ImportFileNode(*new SaveMSeedViewNodePrivate)
{
    setName(name);
}

SaveMSeedViewNode::~SaveMSeedViewNode() = default;

SaveMSeedViewNodePrivate* SaveMSeedViewNode::d_func() const
{
    return static_cast<SaveMSeedViewNodePrivate*>(d_ptr);
}

QList<DataSourceNode> SaveMSeedViewNode::getNodes() const
{
    return d_func()->m_mainNodes.nodes();
}

QSharedPointer<SaveMSeedViewNode> SaveMSeedViewNode::getViewNode(QString name) const
{
    return d_func()->m_mainNodes.find(name);
}

void SaveMSeedViewNode::addViewNode(QSharedPointer<SaveMSeedViewNode> node)
{
    d_func()->m_mainNodes.add(node);
}

bool SaveMSeedViewNode::hasViewNode(QSharedPointer<SaveMSeedViewNode> node) const
{
    return d_func()->m_mainNodes.has(node);
}

QList<QSharedPointer<SaveMSeedViewNode> > SaveMSeedViewNode::getViewNodes() const
{
    return d_func()->m_mainNodes.children();
}

QSharedPointer<SaveMSeedViewNode> SaveMSeedViewNode::getViewNodeParent() const
{
    // Null at the top of the tree, and also when the parent is not a view node.
    return getParent().dynamicCast<SaveMSeedViewNode>();
}

bool SaveMSeedViewNode::removeNode(QSharedPointer<SaveMSeedViewNode> child)
{
    if (!child || !hasViewNode(child))
        return false;
    // The parent link is cleared along with the list entry, so a removed node no longer leads back
    // here.
    child->setParent(DataSourceNode());
    d_func()->m_mainNodes.remove(child);
    return true;
}

// Climbs one level per pass: if A holds only B and B only C, removing C empties B, the next pass
// removes B and empties A. A node without a view parent stays, even when emptied.
void SaveMSeedViewNode::deepRemoveAllInverseRecursive(QList<QSharedPointer<SaveMSeedViewNode> > nodes)
{
    while (!nodes.isEmpty()) {
        QList<QSharedPointer<SaveMSeedViewNode> > emptiedParents;
        for (const QSharedPointer<SaveMSeedViewNode>& node : qAsConst(nodes)) {
            const QSharedPointer<SaveMSeedViewNode> parent = node ? node->getViewNodeParent() : nullptr;
            // A node listed twice fails removeNode the second time, so its parent is not queued
            // twice.
            if (parent && parent->removeNode(node) && parent->getViewNodes().isEmpty())
                emptiedParents.append(parent);
        }
        nodes = emptiedParents;
    }
}
