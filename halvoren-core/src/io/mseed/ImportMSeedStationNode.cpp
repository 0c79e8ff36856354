/*
 * Keeps the locations of one station between the network level above and the channel level below.
 * Its children are stored as location nodes and converted to generic nodes on request.
 */
#include "io/mseed/ImportMSeedStationNode.h"

#include "io/mseed/ImportMSeedLocalisationNode.h"
#include "io/mseed/ImportMSeedStationNodePrivate.h"

// The public constructor only creates the private object; the type property and the name are set
// in the constructor it delegates to.
ImportMSeedStationNode::ImportMSeedStationNode(const QString& name)
    : ImportMSeedStationNode(name, *new ImportMSeedStationNodePrivate)
{
}

ImportMSeedStationNode::ImportMSeedStationNode(const QString& name, ImportMSeedStationNodePrivate& dd)
    : ImportFileNode(dd)
{
    setProperty(NodeTypeProperty, STATION);
    setName(name);
}

ImportMSeedStationNode::~ImportMSeedStationNode() = default;

ImportMSeedStationNodePrivate* ImportMSeedStationNode::d_func() const
{
    return static_cast<ImportMSeedStationNodePrivate*>(d_ptr);
}

QList<DataSourceNode> ImportMSeedStationNode::getNodes() const
{
    QList<DataSourceNode> nodes;
    for (const auto& child : qAsConst(d_func()->m_stationNodes))
        nodes.append(child);
    return nodes;
}

void ImportMSeedStationNode::setName(QString name)
{
    ImportFileNode::setName(name);
}

QSharedPointer<ImportMSeedLocalisationNode> ImportMSeedStationNode::getLocalisation(const QString& name) const
{
    for (const auto& child : qAsConst(d_func()->m_stationNodes)) {
        // The comparison is case-sensitive and trims nothing, so a name must be passed just as the
        // node carries it.
        if (child->getName() == name)
            return child;
    }
    return {};
}

QList<QSharedPointer<ImportMSeedLocalisationNode> > ImportMSeedStationNode::getLocalisationNodes() const
{
    return d_func()->m_stationNodes;
}

void ImportMSeedStationNode::addLocalisation(QSharedPointer<ImportMSeedLocalisationNode> child)
{
    if (child)
        d_func()->m_stationNodes.append(child);
}

// Takes a location, not a station: it tells whether that very object is one of this station's
// children.
bool ImportMSeedStationNode::hasStation(QSharedPointer<ImportMSeedLocalisationNode> child) const
{
    return d_func()->m_stationNodes.contains(child);
}
