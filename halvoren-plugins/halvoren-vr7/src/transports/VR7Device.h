#ifndef VR7DEVICE_H
#define VR7DEVICE_H

#include "ILogger.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QIODevice;

// The byte transport to one VR7. connect() reports its outcome through connected() or
// disconnected(), possibly before it returns; disconnect() emits disconnected() before it
// returns; a lost link also ends in disconnected(). The bytes received before the end stay
// readable after it, so that the last records the device sent are not lost with the link.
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
    // A last sentence before disconnect(), which sends it whole: nothing is awaited, so that
    // it can be written inside the wait of another. Written at once by default.
    virtual bool writeBeforeClose(QByteArray cmd);
    virtual bool writeByte(char c) = 0;
    virtual QByteArray read(int count) = 0;
    virtual QByteArray readAll() = 0;
    virtual bool atEnd() const = 0;
    virtual int bytesAvailable() const = 0;

    // Why the link failed or was lost, in the operator's words; empty while it works and
    // after a closing that was asked for.
    QString failureCause() const;

Q_SIGNALS:
    void connected();
    void disconnected();

protected:
    void setFailureCause(const QString& cause);
    // Keeps what the port holds before it is closed.
    void keepUnreadBytes(QIODevice* port);
    // read (count bytes at most, or all when negative), atEnd and bytesAvailable over the
    // kept bytes, then the port (which may be null).
    QByteArray readReceived(QIODevice* port, int count);
    bool isAtEnd(const QIODevice* port) const;
    int receivedByteCount(const QIODevice* port) const;

private:
    QByteArray m_unreadBytes;
    QString m_failureCause;
};

#endif // VR7DEVICE_H
