/*
 * Builds the month level of the node tree, between a year and its days. Its day nodes live in one
 * typed list in the private class: code that walks any tree reads them through getNodes, code that
 * knows the levels uses the day methods.
 */
#include "io/mseed/SaveMSeedMonthNode.h"

#include "io/ImportFileNodePrivate.h"
#include "io/mseed/SaveMSeedNodeList.h"

class SaveMSeedMonthNodePrivate : public ImportFileNodePrivate
{
public:
    SaveMSeedNodeList<SaveMSeedDayNode> m_dayNodes;
};

SaveMSeedMonthNode::SaveMSeedMonthNode(const QString& name)
    : ImportFileNode(*new SaveMSeedMonthNodePrivate)
{
    setName(name);
    setFeatures(0);
    setProperty(NodeTypeProperty, IDataSourceNode::BASE);
}

SaveMSeedMonthNode::~SaveMSeedMonthNode() = default;

SaveMSeedMonthNodePrivate* SaveMSeedMonthNode::d_func() const
{
    // Valid only while the constructor passes the base a SaveMSeedMonthNodePrivate: a static_cast
    // checks nothing at run time.
    return static_cast<SaveMSeedMonthNodePrivate*>(d_ptr);
}

QList<DataSourceNode> SaveMSeedMonthNode::getNodes() const
{
    return d_func()->m_dayNodes.nodes();
}

QSharedPointer<SaveMSeedDayNode> SaveMSeedMonthNode::getDay(QString name) const
{
    return d_func()->m_dayNodes.find(name);
}

void SaveMSeedMonthNode::addDay(QSharedPointer<SaveMSeedDayNode> node)
{
    d_func()->m_dayNodes.add(node);
}

bool SaveMSeedMonthNode::hasDay(QSharedPointer<SaveMSeedDayNode> node) const
{
    return d_func()->m_dayNodes.has(node);
}

QList<QSharedPointer<SaveMSeedDayNode> > SaveMSeedMonthNode::getDayNodes() const
{
    return d_func()->m_dayNodes.children();
}
