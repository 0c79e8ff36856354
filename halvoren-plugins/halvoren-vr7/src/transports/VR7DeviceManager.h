#ifndef VR7DEVICEMANAGER_H
#define VR7DEVICEMANAGER_H

#include "transports/ISerialPortLister.h"
#include "VR7Configuration.h"

#include "ILogger.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QScopedPointer>
#include <QSharedPointer>

class VR7DeviceManagerPrivate;

// Owns the byte link to one VR7: opens the transport chosen by the connection settings,
// polls it every 20 ms and hands every received block on through dataAvailable, writes
// sentences and single bytes, and reports when the link comes up or goes away.
class VR7DeviceManager : public QObject
{
    Q_OBJECT
public:
    explicit VR7DeviceManager(QObject* parent = nullptr);
    ~VR7DeviceManager() override;

    void setConfiguration(QSharedPointer<VR7Configuration> configuration);
    QSharedPointer<VR7Configuration> getConfiguration() const;
    // The time-out of every awaited answer, in ms.
    int getTimeout() const;
    void setLogger(HalvorenLogger logger);
    // The ports seen by the serial links' presence watch and boot-monitor test.
    void setSerialPortLister(QSharedPointer<ISerialPortLister> lister);

    // Opens a new link after closing the current one; whether it came up is told by
    // deviceConnected or deviceDisconnected.
    bool startConnection();
    bool isManufactoryFirmware() const;
    // Why the last link failed or was lost; empty when it was closed on request or still works.
    QString linkFailureCause() const;
    // No link is open and the last one was closed on request (a disconnection, a change of
    // source, the program's end): what waited for the device ended by the operator's choice.
    bool isClosedOnRequest() const;
    // The link came up, then ended without being asked to.
    bool isLinkLost() const;
    // A link is open: what is written may reach the device.
    bool hasOpenLink() const;
    // The operation that tells a loss of the current link in its own line, with the cause;
    // null: the manager tells it. Released with the operation, or at the link's end.
    void setLossTeller(QObject* teller);
    // Writes one whole sentence, retrying a failed write nbTry more times; refused on a boot
    // monitor.
    bool sendCommand(QByteArray cmd, int nbTry);
    // A last sentence before stopConnection(), which sends it: nothing is awaited.
    bool sendBeforeClose(const QByteArray& cmd);
    bool sendByte(char c);
    void dumpState() const;

public Q_SLOTS:
    void stopConnection();
    void readDevice();
    void read(int count);
    void onDeviceConnected();
    void onDeviceDisconnected();

Q_SIGNALS:
    void deviceConnected();
    void deviceDisconnected();
    void dataAvailable(QByteArray data);
    // A whole sentence went to the device (sendCommand), in the order written.
    void sentenceSent(const QByteArray& sentence);

private:
    QScopedPointer<VR7DeviceManagerPrivate> d;
};

#endif // VR7DEVICEMANAGER_H
