#ifndef HALVOREN_HEALTHSTATECONTAINER_H
#define HALVOREN_HEALTHSTATECONTAINER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"

#include <QObject>

class HealthStateContainerPrivate;

// Holds the last health-state packet of one node. The data manager never changes a filled
// container: each new packet gets a new container, so a reader keeps the packet it was given.
class HALVOREN_CORE_EXPORT HealthStateContainer : public QObject
{
    Q_OBJECT
public:
    explicit HealthStateContainer(QObject* parent = nullptr);
    ~HealthStateContainer() override;

    HealthStatePacket getPacket() const;
    NodeIdentifier getIdentifier() const;
    void setPacket(const HealthStatePacket& packet);

private:
    HealthStateContainerPrivate* d;
};

#endif // HALVOREN_HEALTHSTATECONTAINER_H
