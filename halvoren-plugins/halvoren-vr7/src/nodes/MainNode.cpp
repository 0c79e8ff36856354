/*
 * Passes BASE to VR7Node and makes each child created by addNode a Network.
 */
#include "nodes/MainNode.h"

#include "nodes/Network.h"

MainNode::MainNode(const QString& name)
    : VR7Node(name, IDataSourceNode::BASE, 0)
{
}

MainNode::~MainNode() = default;

QSharedPointer<VR7Node> MainNode::addNode(const QString& name)
{
    return appendChild(QSharedPointer<VR7Node>(new Network(name)));
}
