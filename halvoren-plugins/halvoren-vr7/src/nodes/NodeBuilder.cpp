/*
 * Has the parent create the child, then links it back; a null parent gives null.
 */
#include "nodes/NodeBuilder.h"

QSharedPointer<VR7Node> NodeBuilder::addNode(const QSharedPointer<VR7Node>& parent, const QString& name)
{
    if (!parent)
        return QSharedPointer<VR7Node>();
    const QSharedPointer<VR7Node> child = parent->addNode(name);
    child->setParent(parent);
    return child;
}
