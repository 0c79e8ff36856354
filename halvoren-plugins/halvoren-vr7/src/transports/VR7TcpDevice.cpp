/*
 * Runs one TCP link on a QTcpSocket. connect() starts the opening and returns; the outcome comes
 * later through the socket's signals or a single-shot timer. Success ends in connected(), while an
 * error or the expired timer records a failure cause and goes through disconnect(), which emits
 * disconnected(). Writes go to the socket and may block up to the time-out; reads are handed to
 * helpers of the base class. Address and port have to be set before connect().
 */
#include "transports/VR7TcpDevice.h"

#include "Utils/SilentLogger.h"

#include <QMetaEnum>
#include <QTcpSocket>
#include <QTimer>

using namespace Halvoren::Core::Log;

class VR7TcpDevicePrivate
{
public:
    HalvorenLogger m_logger = SilentLogger::instance();
    // In milliseconds. It bounds the opening and the wait in writeCommand(); at zero or below
    // connect() starts no timer.
    int m_timeout = 5000;
    QString m_address;
    int m_port = 0;
    // A child of the device, null until the first connect(). After disconnect() it stays here,
    // closed, until the next connect() replaces it.
    QTcpSocket* m_socket = nullptr;
    // A peer that never answers the connection request would leave the link opening forever.
    QTimer* m_connectTimer = nullptr;

    QString describe(QAbstractSocket::SocketError error) const;
    QString noAnswer() const;
};

namespace {

const qint64 ReadBufferSize = 256 * 1024;

bool isOpening(const QTcpSocket* socket)
{
    return socket->state() == QAbstractSocket::HostLookupState || socket->state() == QAbstractSocket::ConnectingState;
}

} // namespace

// The operator reads this, not the name of Qt's error.
QString VR7TcpDevicePrivate::describe(QAbstractSocket::SocketError error) const
{
    const QString peer = QStringLiteral("%1:%2").arg(m_address).arg(m_port);
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return VR7TcpDevice::tr("connexion refusée par %1").arg(peer);
    case QAbstractSocket::HostNotFoundError:
        return VR7TcpDevice::tr("hôte %1 introuvable").arg(m_address);
    case QAbstractSocket::SocketTimeoutError:
        return noAnswer();
    case QAbstractSocket::RemoteHostClosedError:
        return VR7TcpDevice::tr("connexion fermée par %1").arg(peer);
    case QAbstractSocket::NetworkError:
        return VR7TcpDevice::tr("réseau inaccessible vers %1").arg(peer);
    default:
        // Qt's own text, in the program's language when Qt's translations have it.
        return m_socket ? m_socket->errorString() : QString();
    }
}

QString VR7TcpDevicePrivate::noAnswer() const
{
    return VR7TcpDevice::tr("pas de réponse de %1:%2 en %3 ms").arg(m_address).arg(m_port).arg(m_timeout);
}

VR7TcpDevice::VR7TcpDevice(QObject* parent)
    : VR7Device(parent), d(new VR7TcpDevicePrivate)
{
}

VR7TcpDevice::~VR7TcpDevice() = default;

void VR7TcpDevice::setLogger(HalvorenLogger logger)
{
    d->m_logger = SilentLogger::orSilent(logger);
}

void VR7TcpDevice::setTimeout(int timeout)
{
    d->m_timeout = timeout;
}

int VR7TcpDevice::getTimeout() const
{
    return d->m_timeout;
}

void VR7TcpDevice::connect()
{
    // A fresh socket for each attempt, so that signal connections do not pile up on an old one.
    delete d->m_socket;
    d->m_socket = new QTcpSocket(this);
    // The socket holds no more than this: a backlog waits in the device's TCP window, which
    // slows it down, instead of filling our memory.
    d->m_socket->setReadBufferSize(ReadBufferSize);
    // Qualified because the class's own connect() hides QObject's.
    QObject::connect(d->m_socket, &QTcpSocket::connected, this, &VR7TcpDevice::onSocketConnected);
    QObject::connect(d->m_socket, &QTcpSocket::errorOccurred, this, &VR7TcpDevice::onSocketError);
    d->m_socket->connectToHost(d->m_address, static_cast<quint16>(d->m_port), QIODevice::ReadWrite,
                               QAbstractSocket::AnyIPProtocol);
    if (!d->m_connectTimer) {
        d->m_connectTimer = new QTimer(this);
        d->m_connectTimer->setSingleShot(true);
        QObject::connect(d->m_connectTimer, &QTimer::timeout, this, &VR7TcpDevice::onConnectTimeout);
    }
    // connectToHost() can fail at once, with disconnect() already run; the timer must not start
    // then.
    if (d->m_timeout > 0 && isOpening(d->m_socket))
        d->m_connectTimer->start(d->m_timeout);
}

void VR7TcpDevice::disconnect()
{
    if (d->m_connectTimer)
        d->m_connectTimer->stop();
    if (d->m_socket) {
        // Has to precede close(), after which nothing can be read from the socket.
        keepUnreadBytes(d->m_socket);
        d->m_socket->close();
    }
    Q_EMIT disconnected();
}

// connectToHost() opens the device at once, so this is already true while the connection is being
// made; connected() marks the established link.
bool VR7TcpDevice::isConnected() const
{
    return d->m_socket && d->m_socket->isOpen();
}

bool VR7TcpDevice::writeCommand(QByteArray cmd)
{
    if (!d->m_socket)
        return false;
    const QString command = QString::fromLatin1(cmd).trimmed();
    const qint64 accepted = d->m_socket->write(cmd);
    if (accepted == -1) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Erreur : echec de l'écriture de la commande %1 sur la connexion TCP/IP !").arg(command));
        return false;
    }
    if (accepted != cmd.size()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Nombre de bits écrit (%1) différents du nombre de bits de la commande a écrire (%2)")
                         .arg(accepted).arg(cmd.size()));
    }
    // An error met while waiting closes the socket through onSocketError.
    if (d->m_socket->bytesToWrite() > 0 && !d->m_socket->waitForBytesWritten(d->m_timeout)) {
        // A socket closed during the wait is the link's end, told with its cause.
        if (isConnected())
            HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Erreur : Temps écoulé pour la commande %1 !").arg(command));
        else
            HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                         QStringLiteral("Connexion fermée avant l'envoi de la commande %1").arg(command));
        // After a plain time-out the bytes stay queued in the socket and may still go out, so
        // false does not prove that the command was not sent.
        return false;
    }
    HALVOREN_LOG_FRAME(d->m_logger, LogLevels::Outgoing,
                       tr("%1:%2 >> Commande envoyée : %3").arg(d->m_address).arg(d->m_port).arg(command), cmd);
    return true;
}

bool VR7TcpDevice::writeByte(char c)
{
    Q_UNUSED(c)
    HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                 tr("L'opération d'écriture octet par octet par n'est pas implémentée pour le mode TCP/IP"));
    return false;
}

QByteArray VR7TcpDevice::read(int count)
{
    return readReceived(d->m_socket, count);
}

QByteArray VR7TcpDevice::readAll()
{
    return readReceived(d->m_socket, -1);
}

bool VR7TcpDevice::atEnd() const
{
    return isAtEnd(d->m_socket);
}

int VR7TcpDevice::bytesAvailable() const
{
    return receivedByteCount(d->m_socket);
}

void VR7TcpDevice::setAddress(const QString& address)
{
    d->m_address = address;
}

QString VR7TcpDevice::getAddress() const
{
    return d->m_address;
}

// Used by the next connect(), which narrows it to 16 bits, so it has to lie within 0 to 65535.
void VR7TcpDevice::setPort(int port)
{
    d->m_port = port;
}

int VR7TcpDevice::getPort() const
{
    return d->m_port;
}

void VR7TcpDevice::onSocketConnected()
{
    d->m_connectTimer->stop();
    Q_EMIT connected();
}

void VR7TcpDevice::onSocketError(QAbstractSocket::SocketError error)
{
    // valueToKey() gives null for a value without a key, which becomes an empty name; the number
    // logged beside it still identifies the error.
    const QString name = QString::fromLatin1(QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(error));
    // Qt's name is for the developer: the operator hears the cause in words, once, from
    // whoever the end of the link concerns (the connection, or the link lost).
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Erreur de connnexion : %1(%2)").arg(name).arg(error));
    // Set before disconnect(), so that a slot on disconnected() can already read it.
    setFailureCause(d->describe(error));
    disconnect();
}

void VR7TcpDevice::onConnectTimeout()
{
    // The opening may have ended just before the timer fired; a link that is up must not be torn
    // down.
    if (!d->m_socket || !isOpening(d->m_socket))
        return;
    setFailureCause(d->noAnswer());
    HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Erreur de connnexion : %1").arg(failureCause()));
    // abort() drops the attempt at once but does not emit this class's disconnected(); the call
    // after it does.
    d->m_socket->abort();
    disconnect();
}
