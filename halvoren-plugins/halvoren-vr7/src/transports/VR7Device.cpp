/*
 * Subclasses pass their port to these helpers, which put one buffer of kept bytes in front of it,
 * so reading, end test and byte count work the same with the port open, closed or null.
 */
#include "transports/VR7Device.h"

#include <QIODevice>

#include <limits>

VR7Device::VR7Device(QObject* parent)
    : QObject(parent)
{
}

VR7Device::~VR7Device() = default;

bool VR7Device::isManufactoryFirmware() const
{
    return false;
}

QString VR7Device::failureCause() const
{
    return m_failureCause;
}

void VR7Device::setFailureCause(const QString& cause)
{
    m_failureCause = cause;
}

void VR7Device::keepUnreadBytes(QIODevice* port)
{
    // Appending leaves bytes kept earlier and still unread in front, in the order received.
    if (port && port->isOpen())
        m_unreadBytes += port->readAll();
}

QByteArray VR7Device::readReceived(QIODevice* port, int count)
{
    // Kept bytes are not topped up from the port: with 10 kept, a count of 64 returns 10.
    if (!m_unreadBytes.isEmpty()) {
        const QByteArray block = count < 0 ? m_unreadBytes : m_unreadBytes.left(count);
        m_unreadBytes.remove(0, block.size());
        return block;
    }
    if (!port || !port->isOpen() || count == 0)
        return QByteArray();
    return count < 0 ? port->readAll() : port->read(count);
}

bool VR7Device::isAtEnd(const QIODevice* port) const
{
    return m_unreadBytes.isEmpty() && (!port || !port->isOpen() || port->atEnd());
}

int VR7Device::receivedByteCount(const QIODevice* port) const
{
    const qint64 waiting = m_unreadBytes.size() + (port && port->isOpen() ? port->bytesAvailable() : 0);
    // Capped because a plain cast of a larger sum could turn negative.
    return static_cast<int>(qMin<qint64>(waiting, std::numeric_limits<int>::max()));
}

bool VR7Device::writeBeforeClose(QByteArray cmd)
{
    return writeCommand(cmd);
}
