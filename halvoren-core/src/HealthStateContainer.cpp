/*
 * Holds the latest health state packet of a node, replaced whole by setPacket and handed out by
 * value, so a caller's copy does not follow later updates.
 */
#include "HealthStateContainer.h"

#include "log/LoggerFactory.h"

// A child object of the container, destroyed with it.
class HealthStateContainerPrivate : public QObject
{
public:
    explicit HealthStateContainerPrivate(QObject* parent) : QObject(parent) {}

    HealthStatePacket m_healthStatePacket;
    HalvorenLogger m_logger =
        Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("HealthStateContainer"));
};

HealthStateContainer::HealthStateContainer(QObject* parent)
    : QObject(parent)
    , d(new HealthStateContainerPrivate(this))
{
}

HealthStateContainer::~HealthStateContainer() = default;

HealthStatePacket HealthStateContainer::getPacket() const
{
    return d->m_healthStatePacket;
}

NodeIdentifier HealthStateContainer::getIdentifier() const
{
    // Read from the stored packet, so the identifier changes with each setPacket that brings
    // another node.
    return d->m_healthStatePacket.nodeId;
}

void HealthStateContainer::setPacket(const HealthStatePacket& packet)
{
    d->m_healthStatePacket = packet;
}
