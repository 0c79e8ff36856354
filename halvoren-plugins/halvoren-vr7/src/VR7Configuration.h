#ifndef VR7CONFIGURATION_H
#define VR7CONFIGURATION_H

#include "IDataSourceConnectionConfiguration.h"

#include <QCoreApplication>
#include <QScopedPointer>
#include <QString>
#include <QVariant>

class VR7ConfigurationPrivate;

// How to reach one VR7: serial line, USB-serial port or TCP, with the time-out of every
// awaited answer. The whole content is one key/value map; a missing key reads as its default.
class VR7Configuration : public IDataSourceConnectionConfiguration
{
    Q_DECLARE_TR_FUNCTIONS(VR7Configuration)
public:
    enum PROTOCOLE
    {
        RS232 = 0,
        TCPIP = 1,
        USB = 2
    };

    static const QString PROTOCOL_RS232;
    static const QString PROTOCOL_TCPIP;
    static const QString PROTOCOL_USB;

    VR7Configuration();
    virtual ~VR7Configuration();

    Configuration getConfiguration() const override;
    void setConfiguration(const Configuration& configuration) override;
    void setAutoConnect(bool autoConnect) override;
    bool isAutoConnect() const override;
    QString getDescription() const override;

    PROTOCOLE getProtocole() const;
    void setProtocole(PROTOCOLE protocole);
    QString getPortCom() const;
    void setPortCom(const QVariant& port);
    int getBaudRate() const;
    void setBaudRate(int baudRate);
    QString getIPAddress() const;
    void setIPAddress(const QString& address);
    int getTcpPort() const;
    void setTcpPort(int port);
    int getTimeout() const;
    void setTimeout(int timeout);

private:
    Q_DISABLE_COPY(VR7Configuration)
    QScopedPointer<VR7ConfigurationPrivate> d;
};

#endif // VR7CONFIGURATION_H
