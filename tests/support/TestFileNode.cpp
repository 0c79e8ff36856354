/*
 * Builds shared nodes that each keep a weak reference to themselves, so that a node can hand
 * itself as parent to the children it creates and holds.
 */
#include "TestFileNode.h"

QSharedPointer<TestFileNode> TestFileNode::create(const QString& name, int features, const QString& completeFileName)
{
    QSharedPointer<TestFileNode> node(new TestFileNode);
    // Weak, so that the node does not keep itself alive; addChild turns it into the shared pointer
    // setParent takes.
    node->m_self = node;
    node->setName(name);
    node->setFeatures(features);
    node->setCompletFileName(completeFileName);
    return node;
}

QSharedPointer<TestFileNode> TestFileNode::addChild(const QString& name, int features)
{
    const QSharedPointer<TestFileNode> child = create(name, features, getCompleteFileName());
    child->setParent(m_self.toStrongRef());
    m_children.append(child);
    return child;
}

void TestFileNode::removeChild(const DataSourceNode& child)
{
    m_children.removeAll(child);
}

QList<DataSourceNode> TestFileNode::getNodes() const
{
    return m_children;
}
