/*
 * Keeps the stations in a list inside the private object, which the constructors pass to the base
 * so that d_func() can cast d_ptr back to it, and hands them out as generic or as typed nodes.
 */
#include "io/zelvo/ImportZelvoMainNode.h"

#include "io/zelvo/ImportZelvoMainNodePrivate.h"
#include "io/zelvo/ImportZelvoStationNode.h"

ImportZelvoMainNode::ImportZelvoMainNode(const QString& name)
    : ImportZelvoMainNode(name, *new ImportZelvoMainNodePrivate)
{
}

ImportZelvoMainNode::ImportZelvoMainNode(const QString& name, ImportZelvoMainNodePrivate& dd)
    : ImportFileNode(dd)
{
    setName(name);
}

ImportZelvoMainNode::~ImportZelvoMainNode() = default;

ImportZelvoMainNodePrivate* ImportZelvoMainNode::d_func() const
{
    return static_cast<ImportZelvoMainNodePrivate*>(d_ptr);
}

QList<DataSourceNode> ImportZelvoMainNode::getNodes() const
{
    QList<DataSourceNode> nodes;
    // d_func() gives a non-const pointer even in this const method, so without qAsConst the loop
    // could detach the shared list.
    for (const auto& station : qAsConst(d_func()->m_mainNodes))
        nodes.append(station);
    return nodes;
}

void ImportZelvoMainNode::setName(QString name)
{
    ImportFileNode::setName(name);
}

QList<QSharedPointer<ImportZelvoStationNode> > ImportZelvoMainNode::getStationNodes() const
{
    return d_func()->m_mainNodes;
}

void ImportZelvoMainNode::addStation(QSharedPointer<ImportZelvoStationNode> station)
{
    if (station)
        d_func()->m_mainNodes.append(station);
}

bool ImportZelvoMainNode::hasStation(QSharedPointer<ImportZelvoStationNode> station) const
{
    // Compares pointers, not names: a second node object of the same name is not found.
    return d_func()->m_mainNodes.contains(station);
}
