#ifndef VR7NODE_H
#define VR7NODE_H

#include "IDataSourceNode.h"

#include <QHash>
#include <QList>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

// One node of the VR7's tree: the unnamed root, then device, network, station_location
// and channel levels. Nodes grow in the data-source thread while the core reads them from
// the GUI thread, so the child list and the parent link are guarded by the node's own lock.
class VR7Node : public IDataSourceNode
{
public:
    explicit VR7Node(const QString& name = QString());
    virtual ~VR7Node();

    QVariant getProperty(DataSourceNodeProperty property) const override;
    QString getName() const override;
    QList<DataSourceNode> getNodes() const override;
    NodeFeaturesFlags getFeatures() const override;
    DataSourceNode getParent() const override;
    QList<CalibrationOperationIdentifier> getSupportedCalibrationOperations() const override;

    // Creates a node of the next level, appends it to the children and returns it; its
    // parent is left unset (NodeBuilder sets it).
    virtual QSharedPointer<VR7Node> addNode(const QString& name);
    virtual void removeAllNodes();
    virtual IDataSourceNode::NodeType getType() const;

    // Kept weakly; a parent that is no VR7Node is ignored.
    void setParent(const DataSourceNode& parent);
    // The first child with exactly that name, or null.
    QSharedPointer<VR7Node> getNodeInChildList(const QString& name) const;

protected:
    VR7Node(const QString& name, IDataSourceNode::NodeType type, NodeFeaturesFlags features);
    QSharedPointer<VR7Node> appendChild(const QSharedPointer<VR7Node>& child);

private:
    Q_DISABLE_COPY(VR7Node)
    const QString m_name;
    QList<DataSourceNode> m_nodes;
    // The first child of each name: a device may name thousands of channels.
    QHash<QString, QSharedPointer<VR7Node>> m_nodesByName;
    const NodeFeaturesFlags m_features;
    const QList<CalibrationOperationIdentifier> m_supportedCalibrationOperationsList;
    QWeakPointer<VR7Node> m_parent;
    const IDataSourceNode::NodeType m_nodeType;
    mutable QReadWriteLock m_lock;
};

#endif // VR7NODE_H
