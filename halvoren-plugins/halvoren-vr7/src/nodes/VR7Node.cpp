/*
 * Keeps a node's name, type and features fixed from construction, while one lock guards its child
 * list, name index and parent link. addNode() builds a MainNode and passes it to appendChild(),
 * which updates list and index under one write lock. Children are held strongly and the parent
 * weakly, so the two do not keep each other alive.
 */
#include "nodes/VR7Node.h"

#include "nodes/MainNode.h"

#include <QReadLocker>
#include <QWriteLocker>

VR7Node::VR7Node(const QString& name)
    : VR7Node(name, IDataSourceNode::BASE, 0)
{
}

VR7Node::VR7Node(const QString& name, IDataSourceNode::NodeType type, NodeFeaturesFlags features)
    : m_name(name), m_features(features), m_nodeType(type)
{
}

VR7Node::~VR7Node() = default;

QVariant VR7Node::getProperty(DataSourceNodeProperty property) const
{
    if (property == NodeTypeProperty)
        return static_cast<int>(getType());
    return QVariant();
}

QString VR7Node::getName() const
{
    return m_name;
}

QList<DataSourceNode> VR7Node::getNodes() const
{
    QReadLocker locker(&m_lock);
    return m_nodes;
}

NodeFeaturesFlags VR7Node::getFeatures() const
{
    return m_features;
}

DataSourceNode VR7Node::getParent() const
{
    QReadLocker locker(&m_lock);
    // Null when no parent was set and also once the parent has been destroyed.
    return m_parent.toStrongRef();
}

QList<CalibrationOperationIdentifier> VR7Node::getSupportedCalibrationOperations() const
{
    return m_supportedCalibrationOperationsList;
}

QSharedPointer<VR7Node> VR7Node::addNode(const QString& name)
{
    return appendChild(QSharedPointer<VR7Node>(new MainNode(name)));
}

void VR7Node::removeAllNodes()
{
    QList<DataSourceNode> released;
    {
        QWriteLocker locker(&m_lock);
        // The swapped-out list still holds each child, so clearing the index destroys none of them
        // under the lock.
        released.swap(m_nodes);
        m_nodesByName.clear();
    }
    // The children die here, outside the lock, unless someone else still holds them.
}

IDataSourceNode::NodeType VR7Node::getType() const
{
    return m_nodeType;
}

void VR7Node::setParent(const DataSourceNode& parent)
{
    // A failed cast gives null, which replaces any earlier link.
    const QSharedPointer<VR7Node> vr7Parent = parent.dynamicCast<VR7Node>();
    QWriteLocker locker(&m_lock);
    m_parent = vr7Parent;
}

QSharedPointer<VR7Node> VR7Node::getNodeInChildList(const QString& name) const
{
    QReadLocker locker(&m_lock);
    return m_nodesByName.value(name);
}

QSharedPointer<VR7Node> VR7Node::appendChild(const QSharedPointer<VR7Node>& child)
{
    QWriteLocker locker(&m_lock);
    m_nodes.append(child);
    // A later child of the same name joins the list only, so lookups keep finding the first.
    if (!m_nodesByName.contains(child->getName()))
        m_nodesByName.insert(child->getName(), child);
    return child;
}
