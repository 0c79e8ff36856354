#ifndef VR7_MAINNODE_H
#define VR7_MAINNODE_H

#include "nodes/VR7Node.h"

// The device node, named "VR7"; its children are networks.
class MainNode : public VR7Node
{
public:
    explicit MainNode(const QString& name);
    ~MainNode() override;

    QSharedPointer<VR7Node> addNode(const QString& name) override;
};

#endif // VR7_MAINNODE_H
