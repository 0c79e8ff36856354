/*
 * Keeps the settings of one connection in a single key/value map, with typed getters and setters
 * over it. The typed getters read through one helper that supplies the default of an absent key,
 * so a fresh object already describes a serial link. The map goes in and out whole through
 * setConfiguration() and getConfiguration(), so keys unknown to this code are kept. Nothing is
 * checked on storing: unknown texts and port descriptions are dealt with on reading.
 */
#include "VR7Configuration.h"

class VR7ConfigurationPrivate
{
public:
    static const QString KEY_PROTOCOLE;
    static const QString KEY_PORTCOM;
    static const QString KEY_BAUDRATE;
    static const QString KEY_TIMEOUT;
    static const QString KEY_AUTOCONNECT;
    static const QString KEY_IPADDRESS;
    static const QString KEY_TCPPORT;

    // The default stands in for an absent key alone: a stored time-out of "abc" does not convert
    // and reads 0, not 5000.
    QVariant value(const QString& key, const QVariant& defaultValue) const
    {
        return configuration.value(key, defaultValue);
    }

    Configuration configuration;
};

const QString VR7ConfigurationPrivate::KEY_PROTOCOLE = QStringLiteral("Protocol");
const QString VR7ConfigurationPrivate::KEY_PORTCOM = QStringLiteral("PortCom");
const QString VR7ConfigurationPrivate::KEY_BAUDRATE = QStringLiteral("BaudRate");
const QString VR7ConfigurationPrivate::KEY_TIMEOUT = QStringLiteral("Timeout");
const QString VR7ConfigurationPrivate::KEY_AUTOCONNECT = QStringLiteral("AutoConnect");
const QString VR7ConfigurationPrivate::KEY_IPADDRESS = QStringLiteral("IPAddress");
const QString VR7ConfigurationPrivate::KEY_TCPPORT = QStringLiteral("TCPPort");

const QString VR7Configuration::PROTOCOL_RS232 = QStringLiteral("RS232");
const QString VR7Configuration::PROTOCOL_TCPIP = QStringLiteral("TCP/IP");
const QString VR7Configuration::PROTOCOL_USB = QStringLiteral("USB");

VR7Configuration::VR7Configuration()
    : d(new VR7ConfigurationPrivate)
{
}

// Defined here, where the private class is complete: QScopedPointer needs the whole type to delete
// it, and the header only declares it.
VR7Configuration::~VR7Configuration() = default;

Configuration VR7Configuration::getConfiguration() const
{
    return d->configuration;
}

// Replaces rather than merges: a key absent from the new map reads as its default again, even if
// it was set before.
void VR7Configuration::setConfiguration(const Configuration& configuration)
{
    d->configuration = configuration;
}

void VR7Configuration::setAutoConnect(bool autoConnect)
{
    d->configuration.insert(VR7ConfigurationPrivate::KEY_AUTOCONNECT, autoConnect);
}

bool VR7Configuration::isAutoConnect() const
{
    return d->value(VR7ConfigurationPrivate::KEY_AUTOCONNECT, false).toBool();
}

QString VR7Configuration::getDescription() const
{
    switch (getProtocole()) {
    case TCPIP:
        return tr("TCP/IP, %1:%2").arg(getIPAddress()).arg(getTcpPort());
    case USB:
        return tr("USB, %1").arg(getPortCom());
    case RS232:
        // Leaves the switch for the serial text below, which so also serves as the return of every
        // remaining path.
        break;
    }
    return tr("RS232, %1, %2 bauds").arg(getPortCom()).arg(getBaudRate());
}

VR7Configuration::PROTOCOLE VR7Configuration::getProtocole() const
{
    const QString protocol = d->value(VR7ConfigurationPrivate::KEY_PROTOCOLE, PROTOCOL_RS232).toString();
    if (protocol == PROTOCOL_TCPIP)
        return TCPIP;
    if (protocol == PROTOCOL_USB)
        return USB;
    // An absent, unknown or differently cased text ends here: the comparisons are exact, so
    // "tcp/ip" reads as RS232.
    return RS232;
}

void VR7Configuration::setProtocole(PROTOCOLE protocole)
{
    QString text;
    switch (protocole) {
    case RS232:
        text = PROTOCOL_RS232;
        break;
    case TCPIP:
        text = PROTOCOL_TCPIP;
        break;
    case USB:
        text = PROTOCOL_USB;
        break;
    }
    d->configuration.insert(VR7ConfigurationPrivate::KEY_PROTOCOLE, text);
}

QString VR7Configuration::getPortCom() const
{
    // The settings widget stores the port as shown, "name (description)".
    static const QString unset = QStringLiteral("-");
    const QString port = d->value(VR7ConfigurationPrivate::KEY_PORTCOM, unset).toString();
    if (port == unset)
        return port;
    // The cut is at the first " (": "ttyUSB0 (VR7 port)" has it at index 7 and gives "ttyUSB0". A
    // bare typed name has none and comes back whole.
    const int descriptionStart = port.indexOf(QLatin1String(" ("));
    return descriptionStart < 0 ? port : port.left(descriptionStart);
}

void VR7Configuration::setPortCom(const QVariant& port)
{
    // Stored with its description; only getPortCom() cuts it, so getConfiguration() still gives
    // the text as it was set.
    d->configuration.insert(VR7ConfigurationPrivate::KEY_PORTCOM, port);
}

int VR7Configuration::getBaudRate() const
{
    return d->value(VR7ConfigurationPrivate::KEY_BAUDRATE, 9600).toInt();
}

void VR7Configuration::setBaudRate(int baudRate)
{
    d->configuration.insert(VR7ConfigurationPrivate::KEY_BAUDRATE, baudRate);
}

QString VR7Configuration::getIPAddress() const
{
    return d->value(VR7ConfigurationPrivate::KEY_IPADDRESS, QStringLiteral("127.0.0.1")).toString();
}

void VR7Configuration::setIPAddress(const QString& address)
{
    d->configuration.insert(VR7ConfigurationPrivate::KEY_IPADDRESS, address);
}

int VR7Configuration::getTcpPort() const
{
    return d->value(VR7ConfigurationPrivate::KEY_TCPPORT, 2101).toInt();
}

void VR7Configuration::setTcpPort(int port)
{
    d->configuration.insert(VR7ConfigurationPrivate::KEY_TCPPORT, port);
}

int VR7Configuration::getTimeout() const
{
    return d->value(VR7ConfigurationPrivate::KEY_TIMEOUT, 5000).toInt();
}

void VR7Configuration::setTimeout(int timeout)
{
    d->configuration.insert(VR7ConfigurationPrivate::KEY_TIMEOUT, timeout);
}
