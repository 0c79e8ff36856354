/*
 * Keeps the channels of one location in the order they were added and offers them both as typed
 * channel nodes and as the generic nodes a tree walk asks for. The children live in the private
 * object handed to the base class at construction. Lookup goes by name, while membership goes by
 * object identity.
 */
#include "io/mseed/ImportMSeedLocalisationNode.h"

#include "io/mseed/ImportMSeedChannelNode.h"
#include "io/mseed/ImportMSeedLocalisationNodePrivate.h"

ImportMSeedLocalisationNode::ImportMSeedLocalisationNode(const QString& name)
    : ImportMSeedLocalisationNode(name, *new ImportMSeedLocalisationNodePrivate)
{
}

ImportMSeedLocalisationNode::ImportMSeedLocalisationNode(const QString& name, ImportMSeedLocalisationNodePrivate& dd)
    : ImportFileNode(dd)
{
    setProperty(NodeTypeProperty, LOCALISATION);
    setName(name);
}

ImportMSeedLocalisationNode::~ImportMSeedLocalisationNode() = default;

ImportMSeedLocalisationNodePrivate* ImportMSeedLocalisationNode::d_func() const
{
    // The cast holds because both constructors hand the base a private object of this type or of
    // one derived from it.
    return static_cast<ImportMSeedLocalisationNodePrivate*>(d_ptr);
}

QList<DataSourceNode> ImportMSeedLocalisationNode::getNodes() const
{
    QList<DataSourceNode> nodes;
    // d_func() gives a non-const pointer even in a const method, so without qAsConst the loop
    // could detach and copy a shared list.
    for (const auto& child : qAsConst(d_func()->m_localisationNodes))
        nodes.append(child);
    return nodes;
}

void ImportMSeedLocalisationNode::setName(QString name)
{
    ImportFileNode::setName(name);
}

QSharedPointer<ImportMSeedChannelNode> ImportMSeedLocalisationNode::getChannel(const QString& name) const
{
    for (const auto& child : qAsConst(d_func()->m_localisationNodes)) {
        if (child->getName() == name)
            return child;
    }
    return {};
}

QList<QSharedPointer<ImportMSeedChannelNode> > ImportMSeedLocalisationNode::getChannelNodes() const
{
    return d_func()->m_localisationNodes;
}

void ImportMSeedLocalisationNode::addChannel(QSharedPointer<ImportMSeedChannelNode> child)
{
    if (child)
        d_func()->m_localisationNodes.append(child);
}

bool ImportMSeedLocalisationNode::hasChannel(QSharedPointer<ImportMSeedChannelNode> child) const
{
    return d_func()->m_localisationNodes.contains(child);
}
