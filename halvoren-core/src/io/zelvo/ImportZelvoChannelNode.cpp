/*
 * A leaf of the imported file's tree: it is flagged as carrying data and never has children.
 */
#include "io/zelvo/ImportZelvoChannelNode.h"

ImportZelvoChannelNode::ImportZelvoChannelNode(const QString& name)
{
    setProperty(NodeTypeProperty, CHANNEL);
    setFeatures(IDataSourceNode::DATA);
    setName(name);
}

ImportZelvoChannelNode::~ImportZelvoChannelNode() = default;

QList<DataSourceNode> ImportZelvoChannelNode::getNodes() const
{
    return {};
}
