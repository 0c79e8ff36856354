#include "nodes/StationLoc.h"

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
