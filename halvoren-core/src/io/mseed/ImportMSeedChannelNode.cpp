/*
 * Builds a leaf of the import tree: its DATA feature makes updateAcquirableNodes list it, and
 * getNodes stays empty.
 */
#include "io/mseed/ImportMSeedChannelNode.h"

ImportMSeedChannelNode::ImportMSeedChannelNode(const QString& name)
{
    setProperty(NodeTypeProperty, CHANNEL);
    setFeatures(IDataSourceNode::DATA);
    setName(name);
}

ImportMSeedChannelNode::~ImportMSeedChannelNode() = default;

QList<DataSourceNode> ImportMSeedChannelNode::getNodes() const
{
    return {};
}
