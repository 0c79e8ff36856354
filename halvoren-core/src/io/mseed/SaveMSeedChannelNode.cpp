/*
 * Gives the node tree its leaves: a named channel node that carries the DATA feature and answers
 * no children.
 */
#include "io/mseed/SaveMSeedChannelNode.h"

SaveMSeedChannelNode::SaveMSeedChannelNode(const QString& name)
{
    setName(name);
    setFeatures(IDataSourceNode::DATA);
    setProperty(NodeTypeProperty, IDataSourceNode::CHANNEL);
}

SaveMSeedChannelNode::~SaveMSeedChannelNode() = default;

QList<DataSourceNode> SaveMSeedChannelNode::getNodes() const
{
    return {};
}
