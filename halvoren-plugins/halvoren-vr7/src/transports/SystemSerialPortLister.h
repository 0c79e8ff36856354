#ifndef SYSTEMSERIALPORTLISTER_H
#define SYSTEMSERIALPORTLISTER_H

#include "transports/ISerialPortLister.h"

// The ports that Qt finds on the system.
class SystemSerialPortLister : public ISerialPortLister
{
public:
    QList<SerialPortDescription> availablePorts() const override;
};

#endif // SYSTEMSERIALPORTLISTER_H
