/*
 * Builds the day level of the node tree, between the month and its stations. The private class
 * holds the stations in a typed list, and the child calls go straight to it: getNodes answers them
 * under the general node type, getStationNodes under their own.
 */
#include "io/mseed/SaveMSeedDayNode.h"

#include "io/ImportFileNodePrivate.h"
#include "io/mseed/SaveMSeedNodeList.h"

class SaveMSeedDayNodePrivate : public ImportFileNodePrivate
{
public:
    SaveMSeedNodeList<SaveMSeedStationNode> m_stationNodes;
};

SaveMSeedDayNode::SaveMSeedDayNode(const QString& name)
    : ImportFileNode(*new SaveMSeedDayNodePrivate)
{
    setName(name);
    setFeatures(0);
    // The month, year and main nodes carry BASE too, so this property does not tell a day from
    // them.
    setProperty(NodeTypeProperty, IDataSourceNode::BASE);
}

SaveMSeedDayNode::~SaveMSeedDayNode() = default;

SaveMSeedDayNodePrivate* SaveMSeedDayNode::d_func() const
{
    return static_cast<SaveMSeedDayNodePrivate*>(d_ptr);
}

QList<DataSourceNode> SaveMSeedDayNode::getNodes() const
{
    return d_func()->m_stationNodes.nodes();
}

QSharedPointer<SaveMSeedStationNode> SaveMSeedDayNode::getStation(QString name) const
{
    return d_func()->m_stationNodes.find(name);
}

void SaveMSeedDayNode::addStation(QSharedPointer<SaveMSeedStationNode> node)
{
    d_func()->m_stationNodes.add(node);
}

bool SaveMSeedDayNode::hasStation(QSharedPointer<SaveMSeedStationNode> node) const
{
    return d_func()->m_stationNodes.has(node);
}

QList<QSharedPointer<SaveMSeedStationNode> > SaveMSeedDayNode::getStationNodes() const
{
    return d_func()->m_stationNodes.children();
}
