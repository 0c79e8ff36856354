#ifndef HALVOREN_VR7TCPCONFIGURATION_H
#define HALVOREN_VR7TCPCONFIGURATION_H

#include "VR7Configuration.h"

#include <QSharedPointer>

// The plug-in's configuration for a VR7 on this TCP port of 127.0.0.1, where the tests'
// simulated VR7 listens.
inline QSharedPointer<VR7Configuration> tcpConfiguration(quint16 port, int timeoutMs = 2000)
{
    QSharedPointer<VR7Configuration> configuration(new VR7Configuration);
    configuration->setProtocole(VR7Configuration::TCPIP);
    configuration->setIPAddress(QStringLiteral("127.0.0.1"));
    configuration->setTcpPort(port);
    configuration->setTimeout(timeoutMs);
    return configuration;
}

#endif // HALVOREN_VR7TCPCONFIGURATION_H
