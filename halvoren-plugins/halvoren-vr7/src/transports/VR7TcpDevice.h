#ifndef VR7TCPDEVICE_H
#define VR7TCPDEVICE_H

#include "transports/VR7Device.h"

#include <QAbstractSocket>
#include <QScopedPointer>

class VR7TcpDevicePrivate;

// The link over TCP. Connects asynchronously, within the link's time-out; refuses byte-wise writes, so the factory
// programming through the boot monitor is not possible over it.
class VR7TcpDevice : public VR7Device
{
    Q_OBJECT
public:
    explicit VR7TcpDevice(QObject* parent = nullptr);
    ~VR7TcpDevice() override;

    void setLogger(HalvorenLogger logger) override;
    void setTimeout(int timeout) override;
    int getTimeout() const override;
    void connect() override;
    void disconnect() override;
    bool isConnected() const override;
    bool writeCommand(QByteArray cmd) override;
    bool writeByte(char c) override;
    QByteArray read(int count) override;
    QByteArray readAll() override;
    bool atEnd() const override;
    int bytesAvailable() const override;

    void setAddress(const QString& address);
    QString getAddress() const;
    void setPort(int port);
    int getPort() const;

private Q_SLOTS:
    void onSocketConnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void onConnectTimeout();

private:
    QScopedPointer<VR7TcpDevicePrivate> d;
};

#endif // VR7TCPDEVICE_H
