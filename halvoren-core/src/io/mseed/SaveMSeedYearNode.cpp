/*
 * Builds the year level of the node tree, between the main node and the months. One typed list in
 * the private class backs the month methods and getNodes alike, so a month added through addMonth
 * shows in both the typed and the general listing.
 */
#include "io/mseed/SaveMSeedYearNode.h"

#include "io/ImportFileNodePrivate.h"
#include "io/mseed/SaveMSeedNodeList.h"

class SaveMSeedYearNodePrivate : public ImportFileNodePrivate
{
public:
    // Holds the months below this year, not years.
    SaveMSeedNodeList<SaveMSeedMonthNode> m_yearNodes;
};

SaveMSeedYearNode::SaveMSeedYearNode(const QString& name)
    : ImportFileNode(*new SaveMSeedYearNodePrivate)
{
    setName(name);
    setFeatures(0);
    setProperty(NodeTypeProperty, IDataSourceNode::BASE);
}

SaveMSeedYearNode::~SaveMSeedYearNode() = default;

SaveMSeedYearNodePrivate* SaveMSeedYearNode::d_func() const
{
    return static_cast<SaveMSeedYearNodePrivate*>(d_ptr);
}

QList<DataSourceNode> SaveMSeedYearNode::getNodes() const
{
    return d_func()->m_yearNodes.nodes();
}

QSharedPointer<SaveMSeedMonthNode> SaveMSeedYearNode::getMonth(QString name) const
{
    return d_func()->m_yearNodes.find(name);
}

void SaveMSeedYearNode::addMonth(QSharedPointer<SaveMSeedMonthNode> node)
{
    d_func()->m_yearNodes.add(node);
}

bool SaveMSeedYearNode::hasMonth(QSharedPointer<SaveMSeedMonthNode> node) const
{
    return d_func()->m_yearNodes.has(node);
}

QList<QSharedPointer<SaveMSeedMonthNode> > SaveMSeedYearNode::getMonthNodes() const
{
    return d_func()->m_yearNodes.children();
}
