/*
 * Holds the top level of the imported tree, the network nodes, in the order they were added. A
 * caller either walks them as generic nodes or looks one up by name and goes down from there.
 */
#include "io/mseed/ImportMSeedMainNode.h"

#include "io/mseed/ImportMSeedNetworkNode.h"
#include "io/mseed/ImportMSeedMainNodePrivate.h"

ImportMSeedMainNode::ImportMSeedMainNode(const QString& name)
    : ImportMSeedMainNode(name, *new ImportMSeedMainNodePrivate)
{
}

ImportMSeedMainNode::ImportMSeedMainNode(const QString& name, ImportMSeedMainNodePrivate& dd)
    : ImportFileNode(dd)
{
    setProperty(NodeTypeProperty, BASE);
    // A virtual call made in a constructor runs this class's setName, not a subclass's override.
    setName(name);
}

ImportMSeedMainNode::~ImportMSeedMainNode() = default;

ImportMSeedMainNodePrivate* ImportMSeedMainNode::d_func() const
{
    return static_cast<ImportMSeedMainNodePrivate*>(d_ptr);
}

QList<DataSourceNode> ImportMSeedMainNode::getNodes() const
{
    // A list of network pointers does not convert to a list of generic nodes, so each element is
    // converted into a new list.
    QList<DataSourceNode> nodes;
    for (const auto& child : qAsConst(d_func()->m_mainNodes))
        nodes.append(child);
    return nodes;
}

void ImportMSeedMainNode::setName(QString name)
{
    ImportFileNode::setName(name);
}

QSharedPointer<ImportMSeedNetworkNode> ImportMSeedMainNode::getNetwork(const QString& name) const
{
    for (const auto& child : qAsConst(d_func()->m_mainNodes)) {
        if (child->getName() == name)
            return child;
    }
    return {};
}

QList<QSharedPointer<ImportMSeedNetworkNode> > ImportMSeedMainNode::getNetworkNodes() const
{
    return d_func()->m_mainNodes;
}

void ImportMSeedMainNode::addNetwork(QSharedPointer<ImportMSeedNetworkNode> child)
{
    if (child)
        d_func()->m_mainNodes.append(child);
}

bool ImportMSeedMainNode::hasNetwork(QSharedPointer<ImportMSeedNetworkNode> child) const
{
    return d_func()->m_mainNodes.contains(child);
}
