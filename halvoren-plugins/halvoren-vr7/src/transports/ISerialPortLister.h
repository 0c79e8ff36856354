#ifndef ISERIALPORTLISTER_H
#define ISERIALPORTLISTER_H

#include <QList>
#include <QString>

// One serial port as the system lists it.
struct SerialPortDescription
{
    QString portName;
    QString systemLocation;
    QString description;
    bool hasVendorIdentifier = false;
    quint16 vendorIdentifier = 0;
    bool hasProductIdentifier = false;
    quint16 productIdentifier = 0;

    // A port is named either way in the connection settings.
    bool isNamed(const QString& name) const { return name == portName || name == systemLocation; }
};

// The serial ports present on the machine, with their USB identifiers.
class ISerialPortLister
{
public:
    virtual ~ISerialPortLister() = default;
    virtual QList<SerialPortDescription> availablePorts() const = 0;

    // Whether the port still exists; by default, whether it is listed.
    virtual bool isPresent(const QString& port) const
    {
        const QList<SerialPortDescription> ports = availablePorts();
        for (const SerialPortDescription& candidate : ports) {
            if (candidate.isNamed(port))
                return true;
        }
        return false;
    }
};

#endif // ISERIALPORTLISTER_H
