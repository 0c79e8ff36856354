#ifndef VR7DEVICE_H
#define VR7DEVICE_H

#include "ILogger.h"

#include <QByteArray>
#include <QObject>

// The byte transport to one VR7. connect() reports its outcome through connected() or
// disconnected(), possibly before it returns; disconnect() emits disconnected() before it
// returns; a lost link also ends in disconnected().
class VR7Device : public QObject
{
    Q_OBJECT
public:
    explicit VR7Device(QObject* parent = nullptr);
    ~VR7Device() override;

    virtual void setLogger(HalvorenLogger logger) = 0;
    virtual void setTimeout(int timeout) = 0;
    virtual int getTimeout() const = 0;
    // True when the link leads to the microcontroller's boot monitor.
    virtual bool isManufactoryFirmware() const;
    virtual void connect() = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    virtual bool writeCommand(QByteArray cmd) = 0;
    virtual bool writeByte(char c) = 0;
    virtual QByteArray read(int count) = 0;
    virtual QByteArray readAll() = 0;
    virtual bool atEnd() const = 0;
    virtual int bytesAvailable() const = 0;

Q_SIGNALS:
    void connected();
    void disconnected();
};

#endif // VR7DEVICE_H
