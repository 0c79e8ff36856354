#ifndef VR7SERIALDEVICE_H
#define VR7SERIALDEVICE_H

#include "transports/ISerialPortLister.h"
#include "transports/VR7Device.h"

#include <QScopedPointer>
#include <QSerialPort>
#include <QSharedPointer>

class VR7SerialDevicePrivate;

// The link over an RS232 line or the device's USB virtual serial port, 8N1 without flow
// control. Watches every second that the port still exists and, in USB mode, tells from
// the port's USB identifiers whether only the microcontroller's boot monitor answers.
class VR7SerialDevice : public VR7Device
{
    Q_OBJECT
public:
    // USB identity of the VR7's running firmware.
    static const quint16 DeviceVendorIdentifier;
    static const quint16 DeviceProductIdentifier;
    // USB identity of the microcontroller's serial boot monitor.
    static const quint16 BootMonitorVendorIdentifier;
    static const quint16 BootMonitorProductIdentifier;

    explicit VR7SerialDevice(QObject* parent = nullptr);
    ~VR7SerialDevice() override;

    void setLogger(HalvorenLogger logger) override;
    void setTimeout(int timeout) override;
    int getTimeout() const override;
    bool isManufactoryFirmware() const override;
    void connect() override;
    void disconnect() override;
    bool isConnected() const override;
    bool writeCommand(QByteArray cmd) override;
    bool writeBeforeClose(QByteArray cmd) override;
    bool writeByte(char c) override;
    QByteArray read(int count) override;
    QByteArray readAll() override;
    bool atEnd() const override;
    int bytesAvailable() const override;

    void setUSB(bool usb);
    bool isUSB() const;
    void setPort(const QString& port);
    QString getPort() const;
    void setBaudRate(int baudRate);
    int getBaudRate() const;
    // Where the presence watch and the USB identifiers come from; the system's ports by default.
    void setPortLister(QSharedPointer<ISerialPortLister> lister);

Q_SIGNALS:
    void commandWritten();

private Q_SLOTS:
    void onSerialPortError(QSerialPort::SerialPortError error);
    void onSerialPortBytesWritten(qint64 bytes);
    void checkPinoutSignals();

private:
    QScopedPointer<VR7SerialDevicePrivate> d;
};

#endif // VR7SERIALDEVICE_H
