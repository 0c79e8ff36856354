/*
 * Builds the top of the dated node tree, whose children are the years. The years sit in a typed
 * list inside the private class, which the base class keeps through its own pointer; looking up,
 * adding and listing years all act on that one list.
 */
#include "io/mseed/SaveMSeedMainNode.h"

#include "io/ImportFileNodePrivate.h"
#include "io/mseed/SaveMSeedNodeList.h"

class SaveMSeedMainNodePrivate : public ImportFileNodePrivate
{
public:
    SaveMSeedNodeList<SaveMSeedYearNode> m_mainNodes;
};

SaveMSeedMainNode::SaveMSeedMainNode(const QString& name)
    : ImportFileNode(*new SaveMSeedMainNodePrivate)
{
    setName(name);
    setFeatures(0);
    setProperty(NodeTypeProperty, IDataSourceNode::BASE);
}

SaveMSeedMainNode::~SaveMSeedMainNode() = default;

SaveMSeedMainNodePrivate* SaveMSeedMainNode::d_func() const
{
    // The cast holds because the constructor hands the base an object of this very type.
    return static_cast<SaveMSeedMainNodePrivate*>(d_ptr);
}

QList<DataSourceNode> SaveMSeedMainNode::getNodes() const
{
    return d_func()->m_mainNodes.nodes();
}

QSharedPointer<SaveMSeedYearNode> SaveMSeedMainNode::getYear(QString name) const
{
    return d_func()->m_mainNodes.find(name);
}

void SaveMSeedMainNode::addYear(QSharedPointer<SaveMSeedYearNode> node)
{
    d_func()->m_mainNodes.add(node);
}

bool SaveMSeedMainNode::hasYear(QSharedPointer<SaveMSeedYearNode> node) const
{
    return d_func()->m_mainNodes.has(node);
}

QList<QSharedPointer<SaveMSeedYearNode> > SaveMSeedMainNode::getYearNodes() const
{
    return d_func()->m_mainNodes.children();
}
