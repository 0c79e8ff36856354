#ifndef VR7_NETWORK_H
#define VR7_NETWORK_H

#include "nodes/VR7Node.h"

// A SEED network; its children are station_location nodes.
class Network : public VR7Node
{
public:
    explicit Network(const QString& name);
    ~Network() override;

    QSharedPointer<VR7Node> addNode(const QString& name) override;
};

#endif // VR7_NETWORK_H
