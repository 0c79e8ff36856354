/*
 * Groups the stations of one network under a node that the generic tree code can walk. Stations
 * are appended one at a time, and both the typed and the generic list keep that order.
 */
#include "io/mseed/ImportMSeedNetworkNode.h"

#include "io/mseed/ImportMSeedStationNode.h"
#include "io/mseed/ImportMSeedNetworkNodePrivate.h"

ImportMSeedNetworkNode::ImportMSeedNetworkNode(const QString& name)
    : ImportMSeedNetworkNode(name, *new ImportMSeedNetworkNodePrivate)
{
}

// Lets a subclass supply its own extended private object, so that one object serves the whole
// class chain.
ImportMSeedNetworkNode::ImportMSeedNetworkNode(const QString& name, ImportMSeedNetworkNodePrivate& dd)
    : ImportFileNode(dd)
{
    setProperty(NodeTypeProperty, NETWORK);
    setName(name);
}

ImportMSeedNetworkNode::~ImportMSeedNetworkNode() = default;

ImportMSeedNetworkNodePrivate* ImportMSeedNetworkNode::d_func() const
{
    return static_cast<ImportMSeedNetworkNodePrivate*>(d_ptr);
}

QList<DataSourceNode> ImportMSeedNetworkNode::getNodes() const
{
    QList<DataSourceNode> nodes;
    for (const auto& child : qAsConst(d_func()->m_networkNodes))
        nodes.append(child);
    return nodes;
}

void ImportMSeedNetworkNode::setName(QString name)
{
    ImportFileNode::setName(name);
}

QSharedPointer<ImportMSeedStationNode> ImportMSeedNetworkNode::getStation(const QString& name) const
{
    for (const auto& child : qAsConst(d_func()->m_networkNodes)) {
        if (child->getName() == name)
            return child;
    }
    return {};
}

QList<QSharedPointer<ImportMSeedStationNode> > ImportMSeedNetworkNode::getStationNodes() const
{
    // Returns the list by value: appending to the result leaves this node unchanged, but the
    // station nodes in it are shared with the tree.
    return d_func()->m_networkNodes;
}

void ImportMSeedNetworkNode::addStation(QSharedPointer<ImportMSeedStationNode> child)
{
    if (child)
        d_func()->m_networkNodes.append(child);
}

bool ImportMSeedNetworkNode::hasStation(QSharedPointer<ImportMSeedStationNode> child) const
{
    // Compares pointers: another node with the same name does not count as present.
    return d_func()->m_networkNodes.contains(child);
}
