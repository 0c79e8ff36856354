/*
 * Keeps a station's channels in a map under the name given to addChannel(), which the lookups and
 * both listings read, so a channel is found by that key and not by the name its own node carries.
 */
#include "io/zelvo/ImportZelvoStationNode.h"

#include "io/zelvo/ImportZelvoChannelNode.h"
#include "io/zelvo/ImportZelvoStationNodePrivate.h"

ImportZelvoStationNode::ImportZelvoStationNode(const QString& name)
    : ImportZelvoStationNode(name, *new ImportZelvoStationNodePrivate)
{
}

ImportZelvoStationNode::ImportZelvoStationNode(const QString& name, ImportZelvoStationNodePrivate& dd)
    : ImportFileNode(dd)
{
    setProperty(NodeTypeProperty, STATION);
    setName(name);
}

ImportZelvoStationNode::~ImportZelvoStationNode() = default;

ImportZelvoStationNodePrivate* ImportZelvoStationNode::d_func() const
{
    return static_cast<ImportZelvoStationNodePrivate*>(d_ptr);
}

QList<DataSourceNode> ImportZelvoStationNode::getNodes() const
{
    QList<DataSourceNode> nodes;
    // QMap iterates in key order, so this list and getChannelNodes() match position by position:
    // channels added as Z, E, N come out as E, N, Z.
    for (const auto& channel : qAsConst(d_func()->m_stationChannelNameToChannelNode))
        nodes.append(channel);
    return nodes;
}

QList<QSharedPointer<ImportZelvoChannelNode> > ImportZelvoStationNode::getChannelNodes() const
{
    return d_func()->m_stationChannelNameToChannelNode.values();
}

void ImportZelvoStationNode::addChannel(QSharedPointer<ImportZelvoChannelNode> channel, const QString& name)
{
    if (channel)
        d_func()->m_stationChannelNameToChannelNode.insert(name, channel);
}

QSharedPointer<ImportZelvoChannelNode> ImportZelvoStationNode::getChannelNode(const QString& name) const
{
    // An unknown name gives a null pointer and, unlike operator[], adds no entry to the map.
    return d_func()->m_stationChannelNameToChannelNode.value(name);
}

bool ImportZelvoStationNode::hasChannel(const QString& name) const
{
    return d_func()->m_stationChannelNameToChannelNode.contains(name);
}
