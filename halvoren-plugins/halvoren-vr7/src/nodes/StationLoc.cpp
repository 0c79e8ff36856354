/*
 * Creates Channel children and derives the station and location codes from its own name, leaving
 * other properties to VR7Node.
 */
#include "nodes/StationLoc.h"

#include "NodeSeedCodeProperties.h"
#include "nodes/Channel.h"

StationLoc::StationLoc(const QString& name)
    : VR7Node(name, IDataSourceNode::STATION, IDataSourceNode::HEALTHSTATE)
{
}

StationLoc::~StationLoc() = default;

QSharedPointer<VR7Node> StationLoc::addNode(const QString& name)
{
    return appendChild(QSharedPointer<VR7Node>(new Channel(name)));
}

QVariant StationLoc::getProperty(DataSourceNodeProperty property) const
{
    // SEED codes hold letters and digits only: the name's last "_" parts them.
    const QString name = getName();
    // "STA_00" gives station "STA" and location "00". Without a "_", the whole name is the station
    // and the location is empty.
    const int separator = name.lastIndexOf(QLatin1Char('_'));
    if (property == NodeSeedCodeProperties::StationCode)
        return separator < 0 ? name : name.left(separator);
    if (property == NodeSeedCodeProperties::LocationCode)
        return separator < 0 ? QString() : name.mid(separator + 1);
    return VR7Node::getProperty(property);
}
