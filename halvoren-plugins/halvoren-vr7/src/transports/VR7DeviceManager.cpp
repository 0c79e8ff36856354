#include "transports/VR7DeviceManager.h"

#include "transports/SystemSerialPortLister.h"
#include "transports/VR7SerialDevice.h"
#include "transports/VR7TcpDevice.h"
#include "Utils/SilentLogger.h"

#include <QTimer>

using namespace Halvoren::Core::Log;

class VR7DeviceManagerPrivate
{
public:
    QSharedPointer<VR7Configuration> m_config;
    QSharedPointer<VR7Device> m_currentDevice;
    QTimer* m_pollReadTimer = nullptr;
    // Polls again as soon as the thread is free while the link holds a backlog.
    QTimer* m_backlogTimer = nullptr;
    bool m_reading = false;
    HalvorenLogger m_logger = SilentLogger::instance();
    bool m_isManufactoryFirmware = false;
    QString m_linkFailureCause;
    QPointer<QObject> m_lossTeller;
    // A link was opened once: stopping after its end is no fault.
    bool m_linkOpened = false;
    // The current or last link came up: its end, unless asked for, is a loss.
    bool m_linkCameUp = false;
    QSharedPointer<ISerialPortLister> m_serialPortLister{new SystemSerialPortLister};
};

namespace {

// The most read in one go: each block is decoded before the next is read, so the link is
// read only as fast as its frames are decoded.
const int MaxBlockSize = 64 * 1024;

// The next block of what the device holds.
QByteArray readBlock(VR7Device& device)
{
    const int waiting = device.bytesAvailable();
    return device.read(waiting > 0 ? qMin(waiting, MaxBlockSize) : MaxBlockSize);
}

QString commandText(const QByteArray& cmd)
{
    return QString::fromLatin1(cmd).trimmed();
}

} // namespace

VR7DeviceManager::VR7DeviceManager(QObject* parent)
    : QObject(parent), d(new VR7DeviceManagerPrivate)
{
    d->m_pollReadTimer = new QTimer(this);
    d->m_pollReadTimer->setInterval(20);
    connect(d->m_pollReadTimer, &QTimer::timeout, this, &VR7DeviceManager::readDevice);
    d->m_backlogTimer = new QTimer(this);
    d->m_backlogTimer->setSingleShot(true);
    d->m_backlogTimer->setInterval(0);
    connect(d->m_backlogTimer, &QTimer::timeout, this, &VR7DeviceManager::readDevice);
}

VR7DeviceManager::~VR7DeviceManager()
{
    if (d->m_currentDevice)
        d->m_currentDevice->QObject::disconnect(this);
}

void VR7DeviceManager::setConfiguration(QSharedPointer<VR7Configuration> configuration)
{
    d->m_config = configuration;
}

QSharedPointer<VR7Configuration> VR7DeviceManager::getConfiguration() const
{
    return d->m_config;
}

int VR7DeviceManager::getTimeout() const
{
    return d->m_config ? d->m_config->getTimeout() : VR7Configuration().getTimeout();
}

void VR7DeviceManager::setLogger(HalvorenLogger logger)
{
    d->m_logger = SilentLogger::orSilent(logger);
}

void VR7DeviceManager::setSerialPortLister(QSharedPointer<ISerialPortLister> lister)
{
    if (lister)
        d->m_serialPortLister = lister;
}

namespace {

// The device is released from inside its own signal emissions: it is deleted only once
// control is back in the event loop.
QSharedPointer<VR7Device> deferredDeletion(VR7Device* device)
{
    return QSharedPointer<VR7Device>(device, &QObject::deleteLater);
}

} // namespace

bool VR7DeviceManager::startConnection()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("VR7DeviceManager::startConnection()"));
    if (!d->m_config) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'ouvrir la connexion : aucune configuration de connexion"));
        return false;
    }
    if (d->m_currentDevice)
        stopConnection();
    d->m_linkFailureCause.clear();

    QSharedPointer<VR7Device> device;
    switch (d->m_config->getProtocole()) {
    case VR7Configuration::TCPIP: {
        auto* tcpDevice = new VR7TcpDevice;
        tcpDevice->setAddress(d->m_config->getIPAddress());
        tcpDevice->setPort(d->m_config->getTcpPort());
        device = deferredDeletion(tcpDevice);
        break;
    }
    case VR7Configuration::USB:
    case VR7Configuration::RS232: {
        auto* serialDevice = new VR7SerialDevice;
        serialDevice->setPort(d->m_config->getPortCom());
        const bool usb = d->m_config->getProtocole() == VR7Configuration::USB;
        serialDevice->setUSB(usb);
        if (!usb)
            serialDevice->setBaudRate(d->m_config->getBaudRate());
        serialDevice->setPortLister(d->m_serialPortLister);
        device = deferredDeletion(serialDevice);
        break;
    }
    }

    d->m_currentDevice = device;
    d->m_linkOpened = true;
    d->m_linkCameUp = false;
    device->setLogger(d->m_logger);
    device->setTimeout(getTimeout());
    connect(device.data(), &VR7Device::connected, this, &VR7DeviceManager::onDeviceConnected);
    connect(device.data(), &VR7Device::disconnected, this, &VR7DeviceManager::onDeviceDisconnected);
    d->m_pollReadTimer->start();
    d->m_isManufactoryFirmware = device->isManufactoryFirmware();
    device->connect();
    return true;
}

void VR7DeviceManager::stopConnection()
{
    if (!d->m_currentDevice) {
        // A link already closed (on request, or lost) has nothing left to close: the source's
        // end closes it again after the operator's disconnection.
        if (d->m_linkOpened)
            HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Connexion déjà fermée"));
        else
            HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                         tr("Impossible d'arrêter la connexion : connexion non initialisée !"));
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Fermeture de la connexion"));
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("close current device"));
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Stop poll read timer"));
    d->m_pollReadTimer->stop();
    d->m_backlogTimer->stop();
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("closeDevice : disconnect device"));
    // Our own reference keeps the device alive while it reports its disconnection.
    const QSharedPointer<VR7Device> device = d->m_currentDevice;
    device->disconnect();
    if (d->m_currentDevice == device) {
        device->QObject::disconnect(this);
        d->m_currentDevice.clear();
    }
}

bool VR7DeviceManager::isManufactoryFirmware() const
{
    return d->m_isManufactoryFirmware;
}

QString VR7DeviceManager::linkFailureCause() const
{
    return d->m_linkFailureCause;
}

bool VR7DeviceManager::isLinkLost() const
{
    return !d->m_currentDevice && d->m_linkCameUp && !d->m_linkFailureCause.isEmpty();
}

bool VR7DeviceManager::hasOpenLink() const
{
    return d->m_currentDevice && d->m_currentDevice->isConnected();
}

void VR7DeviceManager::setLossTeller(QObject* teller)
{
    d->m_lossTeller = teller;
}

bool VR7DeviceManager::isClosedOnRequest() const
{
    return !d->m_currentDevice && d->m_linkFailureCause.isEmpty();
}

bool VR7DeviceManager::sendCommand(QByteArray cmd, int nbTry)
{
    if (cmd.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible d'envoyer une commande vide"));
        return false;
    }
    const QSharedPointer<VR7Device> device = d->m_currentDevice;
    if (!device) {
        // After the operator closed the link, or lost it, the operation that still had this to
        // send tells its own end; a loss was told with its cause.
        const LogLevel level = d->m_linkOpened && isClosedOnRequest() ? LogLevels::Debug : LogLevels::Error;
        if (isLinkLost())
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Impossible d'envoyer la commande %1 : la liaison avec le VR7 a été perdue.")
                             .arg(commandText(cmd)));
        else
            HALVOREN_LOG(d->m_logger, level,
                         tr("Impossible d'envoyer la commande %1 : connexion non initialisée !")
                             .arg(commandText(cmd)));
        return false;
    }
    if (!device->isConnected()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible d'envoyer la commande %1 : device déconnecté !").arg(commandText(cmd)));
        return false;
    }
    // A boot monitor takes every byte as one of its own commands: it is only ever sent its
    // own language, byte by byte.
    if (d->m_isManufactoryFirmware) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Commande %1 non envoyée : le VR7 n'a pas de logiciel interne, seul son moniteur de démarrage "
                        "répond")
                         .arg(commandText(cmd)));
        return false;
    }
    if (device->writeCommand(cmd)) {
        Q_EMIT sentenceSent(cmd);
        return true;
    }
    // The operator closed the link during the write, or it was lost: nothing more goes out,
    // the loss is told with its cause, and the operation that wrote tells its own end.
    if (d->m_linkOpened && (isClosedOnRequest() || isLinkLost())) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Commande %1 interrompue : fin de la liaison").arg(commandText(cmd)));
        return false;
    }
    if (nbTry > 0) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Tentative de réenvoi de la commande, %1 essais restant").arg(nbTry));
        return sendCommand(cmd, nbTry - 1);
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Échec de l'envoi de la commande"));
    return false;
}

bool VR7DeviceManager::sendBeforeClose(const QByteArray& cmd)
{
    const QSharedPointer<VR7Device> device = d->m_currentDevice;
    if (!device || !device->isConnected() || d->m_isManufactoryFirmware)
        return false;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Dernière commande avant la fermeture : %1").arg(commandText(cmd)));
    return device->writeBeforeClose(cmd);
}

bool VR7DeviceManager::sendByte(char c)
{
    const QSharedPointer<VR7Device> device = d->m_currentDevice;
    if (!device) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Impossible d'écrire l'octet : connexion non initialisée !"));
        return false;
    }
    if (!device->writeByte(c)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Échec de l'écriture de l'octet"));
        return false;
    }
    return true;
}

void VR7DeviceManager::dumpState() const
{
}

void VR7DeviceManager::readDevice()
{
    const QSharedPointer<VR7Device> device = d->m_currentDevice;
    // A nested tick (from a wait inside a dataAvailable receiver) leaves the bytes for later.
    if (!device || d->m_reading)
        return;
    d->m_reading = true;
    bool backlog = false;
    if (!device->atEnd()) {
        const QByteArray block = readBlock(*device);
        if (!block.isEmpty()) {
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Nouvelles données du port série : bloc de taille %1").arg(block.size()));
            Q_EMIT dataAvailable(block);
        }
        backlog = block.size() == MaxBlockSize;
    }
    d->m_reading = false;
    if (backlog && d->m_currentDevice == device)
        d->m_backlogTimer->start();
}

void VR7DeviceManager::read(int count)
{
    const QSharedPointer<VR7Device> device = d->m_currentDevice;
    if (!device)
        return;
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Lecture de %1 octets sur le port série").arg(count));
    const QByteArray block = device->read(count);
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Nouvelles données du port série : bloc de taille %1").arg(block.size()));
    Q_EMIT dataAvailable(block);
}

void VR7DeviceManager::onDeviceConnected()
{
    d->m_linkCameUp = true;
    Q_EMIT deviceConnected();
}

void VR7DeviceManager::onDeviceDisconnected()
{
    d->m_pollReadTimer->stop();
    d->m_backlogTimer->stop();
    const QSharedPointer<VR7Device> device = d->m_currentDevice;
    if (device) {
        d->m_linkFailureCause = device->failureCause();
        // A released device can say nothing more to this manager.
        device->QObject::disconnect(this);
        d->m_currentDevice.clear();
        // The one line that says why; what ran over the link tells its own end, or says why
        // in that line.
        if (isLinkLost() && d->m_lossTeller)
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Liaison avec le VR7 perdue, dite par l'opération en cours : %1")
                             .arg(d->m_linkFailureCause));
        else if (isLinkLost())
            HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                         tr("Liaison avec le VR7 perdue : %1").arg(d->m_linkFailureCause));
        // Each link's loss is told once, by its own operation.
        d->m_lossTeller.clear();
        // What the device sent before the end is still decoded: its last records above all.
        while (!device->atEnd()) {
            const QByteArray block = readBlock(*device);
            if (block.isEmpty())
                break;
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Dernières données reçues avant la fin de la liaison : bloc de taille %1").arg(block.size()));
            Q_EMIT dataAvailable(block);
        }
    }
    Q_EMIT deviceDisconnected();
}
