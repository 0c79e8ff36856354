/*
 * Lists the machine's serial ports through Qt's QSerialPortInfo, copied into plain descriptions,
 * and adds a file check to the presence test.
 */
#include "transports/SystemSerialPortLister.h"

#include <QFileInfo>
#include <QSerialPortInfo>

QList<SerialPortDescription> SystemSerialPortLister::availablePorts() const
{
    QList<SerialPortDescription> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        SerialPortDescription port;
        port.portName = info.portName();
        port.systemLocation = info.systemLocation();
        port.description = info.description();
        // The flag tells a real identifier from the 0 given when there is none.
        port.hasVendorIdentifier = info.hasVendorIdentifier();
        port.vendorIdentifier = info.vendorIdentifier();
        port.hasProductIdentifier = info.hasProductIdentifier();
        port.productIdentifier = info.productIdentifier();
        ports.append(port);
    }
    return ports;
}

bool SystemSerialPortLister::isPresent(const QString& port) const
{
    const QFileInfo device(port);
    // An existing absolute path such as /dev/ttyS0 counts even if Qt does not list it; a bare name
    // such as COM3 is looked up in the list.
    return (device.isAbsolute() && device.exists()) || ISerialPortLister::isPresent(port);
}
