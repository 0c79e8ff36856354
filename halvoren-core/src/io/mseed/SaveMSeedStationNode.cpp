/*
 * Builds the station level of the node tree, the last one above the channels. The channels are
 * kept in a typed list in the private class, which the lookup, add and listing calls share;
 * getNodes shows the same channels under the general node type.
 */
#include "io/mseed/SaveMSeedStationNode.h"

#include "io/ImportFileNodePrivate.h"
#include "io/mseed/SaveMSeedNodeList.h"

class SaveMSeedStationNodePrivate : public ImportFileNodePrivate
{
public:
    SaveMSeedNodeList<SaveMSeedChannelNode> m_channelNodes;
};

SaveMSeedStationNode::SaveMSeedStationNode(const QString& name)
    : ImportFileNode(*new SaveMSeedStationNodePrivate)
{
    setName(name);
    setFeatures(0);
    // Unlike the dated levels above it, which carry BASE, a station is marked with its own type.
    setProperty(NodeTypeProperty, IDataSourceNode::STATION);
}

SaveMSeedStationNode::~SaveMSeedStationNode() = default;

SaveMSeedStationNodePrivate* SaveMSeedStationNode::d_func() const
{
    return static_cast<SaveMSeedStationNodePrivate*>(d_ptr);
}

QList<DataSourceNode> SaveMSeedStationNode::getNodes() const
{
    return d_func()->m_channelNodes.nodes();
}

QSharedPointer<SaveMSeedChannelNode> SaveMSeedStationNode::getChannel(QString name) const
{
    return d_func()->m_channelNodes.find(name);
}

void SaveMSeedStationNode::addChannel(QSharedPointer<SaveMSeedChannelNode> node)
{
    d_func()->m_channelNodes.add(node);
}

bool SaveMSeedStationNode::hasChannel(QSharedPointer<SaveMSeedChannelNode> node) const
{
    return d_func()->m_channelNodes.has(node);
}

QList<QSharedPointer<SaveMSeedChannelNode> > SaveMSeedStationNode::getChannelNodes() const
{
    return d_func()->m_channelNodes.children();
}
