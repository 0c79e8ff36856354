#ifndef SYSTEMSERIALPORTLISTER_H
#define SYSTEMSERIALPORTLISTER_H

#include "transports/ISerialPortLister.h"

// The ports that Qt finds on the system.
class SystemSerialPortLister : public ISerialPortLister
{
public:
    QList<SerialPortDescription> availablePorts() const override;
    // Qt does not list every terminal (virtual ports, pseudo-terminals): a port named by
    // its device path also exists while that device file does.
    bool isPresent(const QString& port) const override;
};

#endif // SYSTEMSERIALPORTLISTER_H
