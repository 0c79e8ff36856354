#include "transports/VR7SerialDevice.h"

#include "transports/SystemSerialPortLister.h"
#include "Utils/SilentLogger.h"
#include "utils/qt/SignalWaiter.h"

#include <QDeadlineTimer>
#include <QMetaEnum>
#include <QPointer>
#include <QTimer>

using namespace Halvoren::Core::Log;

// The firmware shows itself with the microcontroller maker's USB CDC identity.
const quint16 VR7SerialDevice::DeviceVendorIdentifier = 0x03EB;
const quint16 VR7SerialDevice::DeviceProductIdentifier = 0x6119;
const quint16 VR7SerialDevice::BootMonitorVendorIdentifier = 0x03EB;
const quint16 VR7SerialDevice::BootMonitorProductIdentifier = 0x6124;

class VR7SerialDevicePrivate
{
public:
    HalvorenLogger m_logger = SilentLogger::instance();
    int m_timeout = 5000;
    bool m_usbMode = false;
    QString m_port;
    int m_baudRate = QSerialPort::Baud9600;
    QSerialPort* m_serialPort = nullptr;
    QTimer* m_checkPinoutSignalsTimer = nullptr;
    // Bytes handed to the port and bytes it wrote, since it opened. A sentence written inside
    // the wait of another (a BYE re-sent on a stray record) shares the port's buffer: each
    // write waits until the count passes its own last byte.
    qint64 m_bytesQueued = 0;
    qint64 m_bytesWritten = 0;
    QSharedPointer<ISerialPortLister> m_portLister{new SystemSerialPortLister};
    // The port is being closed: an error it reports meanwhile closes nothing more.
    bool m_closing = false;

    // Writes out what the port still holds, within the time-out; false when some is left.
    bool sendPendingBytes()
    {
        const QDeadlineTimer deadline(m_timeout);
        while (m_serialPort->bytesToWrite() > 0) {
            if (deadline.hasExpired() || !m_serialPort->waitForBytesWritten(int(deadline.remainingTime())))
                return false;
        }
        return true;
    }

    // Why the port did not open, as the operator says it rather than by Qt's error name.
    QString openFailure() const
    {
        switch (m_serialPort->error()) {
        case QSerialPort::DeviceNotFoundError:
            return VR7SerialDevice::tr("port série %1 introuvable").arg(m_port);
        case QSerialPort::PermissionError:
            // Qt reports a port held by another program (locked or opened exclusively) so too.
            return VR7SerialDevice::tr("port série %1 occupé par un autre programme ou accès refusé").arg(m_port);
        default:
            return m_serialPort->errorString();
        }
    }
};

VR7SerialDevice::VR7SerialDevice(QObject* parent)
    : VR7Device(parent), d(new VR7SerialDevicePrivate)
{
    d->m_checkPinoutSignalsTimer = new QTimer(this);
    d->m_checkPinoutSignalsTimer->setInterval(1000);
    QObject::connect(d->m_checkPinoutSignalsTimer, &QTimer::timeout, this, &VR7SerialDevice::checkPinoutSignals);
}

VR7SerialDevice::~VR7SerialDevice() = default;

void VR7SerialDevice::setLogger(HalvorenLogger logger)
{
    d->m_logger = SilentLogger::orSilent(logger);
}

void VR7SerialDevice::setTimeout(int timeout)
{
    d->m_timeout = timeout;
}

int VR7SerialDevice::getTimeout() const
{
    return d->m_timeout;
}

bool VR7SerialDevice::isManufactoryFirmware() const
{
    if (!d->m_usbMode)
        return false;
    SerialPortDescription port;
    const QList<SerialPortDescription> ports = d->m_portLister->availablePorts();
    for (const SerialPortDescription& candidate : ports) {
        if (candidate.isNamed(d->m_port)) {
            port = candidate;
            break;
        }
    }

    // A port the system gives no USB identifiers (a pseudo-terminal, a plain serial line typed
    // under USB) is no USB device: nothing tells of a boot monitor, and nothing is wrong.
    if (!port.hasProductIdentifier && !port.hasVendorIdentifier) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Port %1 sans identifiant USB : logiciel interne supposé installé").arg(d->m_port));
        return false;
    }

    bool isDeviceProduct = false;
    bool isBootMonitorProduct = false;
    if (!port.hasProductIdentifier) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Numéro de produit non disponible."));
    } else {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Identifiant produit : %1").arg(port.productIdentifier));
        isDeviceProduct = port.productIdentifier == DeviceProductIdentifier;
        isBootMonitorProduct = port.productIdentifier == BootMonitorProductIdentifier;
    }
    bool isDeviceVendor = false;
    bool isBootMonitorVendor = false;
    if (!port.hasVendorIdentifier) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Numéro de vendeur non disponible."));
    } else {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Identifiant vendeur : %1").arg(port.vendorIdentifier));
        isDeviceVendor = port.vendorIdentifier == DeviceVendorIdentifier;
        isBootMonitorVendor = port.vendorIdentifier == BootMonitorVendorIdentifier;
    }

    if (isDeviceVendor && isDeviceProduct)
        return false;
    if (isBootMonitorVendor && isBootMonitorProduct) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Le logiciel interne du VR7 ne semble pas installé."));
        return true;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Identifiant produit et vendeur inconnu !"));
    return false;
}

void VR7SerialDevice::connect()
{
    delete d->m_serialPort;
    d->m_serialPort = new QSerialPort(d->m_port, this);
    d->m_bytesQueued = 0;
    d->m_bytesWritten = 0;
    QObject::connect(d->m_serialPort, &QSerialPort::errorOccurred, this, &VR7SerialDevice::onSerialPortError);
    QObject::connect(d->m_serialPort, &QSerialPort::bytesWritten, this, &VR7SerialDevice::onSerialPortBytesWritten,
                     Qt::QueuedConnection);

    if (!d->m_serialPort->open(QIODevice::ReadWrite)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible d'ouvrir la connexion sur le port série"));
        setFailureCause(d->openFailure());
        Q_EMIT disconnected();
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Connexion sur le port série réussie"));
    d->m_serialPort->setBaudRate(d->m_baudRate, QSerialPort::AllDirections);
    d->m_serialPort->setDataBits(QSerialPort::Data8);
    d->m_serialPort->setParity(QSerialPort::NoParity);
    d->m_serialPort->setStopBits(QSerialPort::OneStop);
    d->m_serialPort->setFlowControl(QSerialPort::NoFlowControl);
    d->m_serialPort->clear(QSerialPort::AllDirections);
    d->m_checkPinoutSignalsTimer->start();
    Q_EMIT connected();
}

void VR7SerialDevice::disconnect()
{
    if (d->m_closing)
        return;
    d->m_checkPinoutSignalsTimer->stop();
    // A port whose device went away keeps reporting read errors until it is closed.
    if (d->m_serialPort && d->m_serialPort->isOpen()) {
        d->m_closing = true;
        // The port writes in the background: a last sentence (BYE) still in its buffer would
        // be dropped by the close, and the device would go on sending to a port nobody reads.
        const bool sent = d->sendPendingBytes();
        keepUnreadBytes(d->m_serialPort);
        d->m_serialPort->close();
        d->m_closing = false;
        // The sentences whose writing is awaited left whole: their waits end now.
        if (sent && d->m_bytesWritten < d->m_bytesQueued) {
            d->m_bytesWritten = d->m_bytesQueued;
            Q_EMIT commandWritten();
        }
    }
    Q_EMIT disconnected();
}

bool VR7SerialDevice::isConnected() const
{
    return d->m_serialPort && d->m_serialPort->isOpen();
}

bool VR7SerialDevice::writeCommand(QByteArray cmd)
{
    if (!isConnected())
        return false;
    const QString command = QString::fromLatin1(cmd).trimmed();
    const qint64 accepted = d->m_serialPort->write(cmd);
    if (accepted == -1) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Erreur : echec de l'écriture de la commande %1 sur le port série !").arg(command));
        return false;
    }
    if (accepted != cmd.size()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Nombre de bits écrit (%1) différents du nombre de bits de la commande a écrire (%2)")
                         .arg(accepted).arg(cmd.size()));
    }
    d->m_bytesQueued += accepted;
    const qint64 lastByte = d->m_bytesQueued;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Attente de l'écriture de la commande, timeout = %1").arg(d->m_timeout));
    QPointer<VR7SerialDevice> self(this);
    const QDeadlineTimer deadline(d->m_timeout);
    bool written = d->m_bytesWritten >= lastByte;
    while (!written && isConnected() && !deadline.hasExpired()) {
        SignalWaiter waiter(this, SIGNAL(commandWritten()));
        // Nothing more leaves a port closed during the wait.
        QObject::connect(this, &VR7Device::disconnected, &waiter, &SignalWaiter::cancelWait);
        const bool signalled = waiter.wait(int(qMax<qint64>(1, deadline.remainingTime())));
        if (!self)
            return false;
        written = d->m_bytesWritten >= lastByte;
        if (!signalled)
            break;
    }
    if (!written) {
        if (isConnected())
            HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Erreur : Temps écoulé pour la commande %1 !").arg(command));
        // A port closed during the wait is the link's end, told with its cause.
        else
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Erreur : port série fermé avant l'envoi de la commande %1 !").arg(command));
        return false;
    }
    HALVOREN_LOG_FRAME(d->m_logger, LogLevels::Outgoing,
                       tr("%1 >> Commande envoyée : %2 ").arg(d->m_port, command), cmd);
    return true;
}

bool VR7SerialDevice::writeBeforeClose(QByteArray cmd)
{
    // Left in the port's buffer for the close to send; counted, as every byte the port
    // writes is, so that the waits of other sentences end at their own last byte.
    if (!isConnected())
        return false;
    const qint64 accepted = d->m_serialPort->write(cmd);
    d->m_bytesQueued += qMax<qint64>(0, accepted);
    return accepted == cmd.size();
}

bool VR7SerialDevice::writeByte(char c)
{
    if (!isConnected())
        return false;
    if (d->m_serialPort->write(&c, 1) != 1)
        return false;
    ++d->m_bytesQueued;
    if (!d->m_serialPort->waitForBytesWritten(d->m_timeout)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Erreur : Temps écoulé pour l'écriture de l'octet !"));
        return false;
    }
    return true;
}

QByteArray VR7SerialDevice::read(int count)
{
    return readReceived(d->m_serialPort, count);
}

QByteArray VR7SerialDevice::readAll()
{
    return readReceived(d->m_serialPort, -1);
}

bool VR7SerialDevice::atEnd() const
{
    return isAtEnd(d->m_serialPort);
}

int VR7SerialDevice::bytesAvailable() const
{
    return receivedByteCount(d->m_serialPort);
}

void VR7SerialDevice::setUSB(bool usb)
{
    d->m_usbMode = usb;
}

bool VR7SerialDevice::isUSB() const
{
    return d->m_usbMode;
}

void VR7SerialDevice::setPort(const QString& port)
{
    d->m_port = port;
}

QString VR7SerialDevice::getPort() const
{
    return d->m_port;
}

void VR7SerialDevice::setBaudRate(int baudRate)
{
    d->m_baudRate = baudRate;
}

int VR7SerialDevice::getBaudRate() const
{
    return d->m_baudRate;
}

void VR7SerialDevice::setPortLister(QSharedPointer<ISerialPortLister> lister)
{
    if (lister)
        d->m_portLister = lister;
}

void VR7SerialDevice::onSerialPortError(QSerialPort::SerialPortError error)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("onSerialPortError"));
    const QString name = QString::fromLatin1(QMetaEnum::fromType<QSerialPort::SerialPortError>().valueToKey(error));
    if (error == QSerialPort::NoError) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Aucune erreur sur le port série : %1(%2)").arg(name).arg(error));
        return;
    }
    // A port whose device is gone fails every read: the link is lost, not merely disturbed,
    // and the loss is told with its cause in words where the link's end is told.
    if ((error == QSerialPort::ResourceError || error == QSerialPort::ReadError) && isConnected()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Erreur sur le port série : %1(%2)").arg(name).arg(error));
        setFailureCause(tr("port série %1 perdu").arg(d->m_port));
        disconnect();
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Erreur sur le port série : %1(%2)").arg(name).arg(error));
}

void VR7SerialDevice::onSerialPortBytesWritten(qint64 bytes)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Serial port bytes written = %1").arg(bytes));
    d->m_bytesWritten += bytes;
    Q_EMIT commandWritten();
}

void VR7SerialDevice::checkPinoutSignals()
{
    if (d->m_portLister->isPresent(d->m_port))
        return;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Perte la connexion."));
    setFailureCause(tr("port série %1 débranché").arg(d->m_port));
    disconnect();
}
