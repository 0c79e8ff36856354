#ifndef VR7_NODEBUILDER_H
#define VR7_NODEBUILDER_H

#include "nodes/VR7Node.h"

// Grows the node tree one level at a time.
class NodeBuilder
{
public:
    // The parent creates the child of its next level; the child then knows its parent.
    static QSharedPointer<VR7Node> addNode(const QSharedPointer<VR7Node>& parent, const QString& name);
};

#endif // VR7_NODEBUILDER_H
