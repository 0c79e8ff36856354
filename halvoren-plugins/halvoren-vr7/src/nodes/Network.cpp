/*
 * Passes NETWORK to VR7Node and makes each child created by addNode a StationLoc.
 */
#include "nodes/Network.h"

#include "nodes/StationLoc.h"

Network::Network(const QString& name)
    : VR7Node(name, IDataSourceNode::NETWORK, 0)
{
}

Network::~Network() = default;

QSharedPointer<VR7Node> Network::addNode(const QString& name)
{
    return appendChild(QSharedPointer<VR7Node>(new StationLoc(name)));
}
