/*
 * Carries the simulator's bytes over a TCP socket or a pseudo-terminal. Incoming bytes are
 * recorded, then either kept raw for the boot monitor or cut at each LF, checked and announced as
 * sentences. Outgoing lines may lose their ending, gain noise in front and wait in a paced queue
 * before they reach the peer. The state is held by reference and read as bytes pass, so it must
 * outlive the link, and changes to it apply without reconnecting.
 */
#include "Vr7SimulatorLink.h"

#include "Vr7SimulatorPty.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

Vr7SimulatorLink::Vr7SimulatorLink(const Vr7SimulatorState& state, QObject* parent)
    : QObject(parent), m_state(state)
{
}

Vr7SimulatorLink::~Vr7SimulatorLink() = default;

bool Vr7SimulatorLink::listenTcp(quint16 port)
{
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &Vr7SimulatorLink::onNewConnection);
    }
    // A server already listening stays on its first port, whatever port is asked for now.
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, port);
}

quint16 Vr7SimulatorLink::tcpPort() const
{
    return m_server ? m_server->serverPort() : 0;
}

void Vr7SimulatorLink::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // One peer at a time, like the device's single port.
        if (m_client)
            m_client->abort();
        resetSession();
        m_client = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // A socket let go by closeConnection() or replaced by a newer peer may still signal;
            // its bytes are ignored.
            if (socket == m_client)
                onBytesReceived(socket->readAll());
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            socket->deleteLater();
            if (socket != m_client)
                return;
            m_client.clear();
            resetSession();
            Q_EMIT peerDisconnected();
        });
        Q_EMIT peerConnected();
    }
}

bool Vr7SimulatorLink::openPty()
{
    if (!m_pty) {
        m_pty = new Vr7SimulatorPty(this);
        connect(m_pty, &Vr7SimulatorPty::bytesReceived, this, &Vr7SimulatorLink::onBytesReceived);
        connect(m_pty, &Vr7SimulatorPty::closedWhenRead, this, [this] {
            resetSession();
            Q_EMIT peerDisconnected();
        });
    }
    resetSession();
    return m_pty->open();
}

QString Vr7SimulatorLink::ptyPath() const
{
    return m_pty ? m_pty->slavePath() : QString();
}

void Vr7SimulatorLink::closeConnection()
{
    resetSession();
    if (m_client) {
        QTcpSocket* client = m_client;
        // Cleared before disconnecting, so that the disconnected handler only deletes the socket
        // and peerDisconnected is emitted once, below.
        m_client.clear();
        // The socket goes once its last bytes are written (its disconnected() deletes it).
        client->disconnectFromHost();
        Q_EMIT peerDisconnected();
    } else if (m_pty && m_pty->isOpen()) {
        m_pty->close();
        Q_EMIT peerDisconnected();
    }
}

bool Vr7SimulatorLink::hangUpOnceRead()
{
    if (m_client) {
        // The connection is closed once its bytes are written.
        closeConnection();
        return true;
    }
    if (m_pty && m_pty->isOpen()) {
        m_pty->closeWhenRead();
        return true;
    }
    return false;
}

void Vr7SimulatorLink::write(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    writeRaw(m_state.noiseSeed != 0 ? lineNoise() + bytes : bytes);
}

void Vr7SimulatorLink::writeLine(const QByteArray& line)
{
    using Loss = Vr7SimulatorState::LineEndLoss;
    ++m_lineCount;
    const int period = std::max(1, m_state.lineEndLossPeriod);
    if (m_state.lineEndLoss == Loss::None || m_lineCount % period != 0) {
        write(line);
        return;
    }
    // Expects the line to end in CR LF; a loss that is neither Lf nor Cr removes both.
    QByteArray damaged = line.chopped(2);
    if (m_state.lineEndLoss == Loss::Lf)
        damaged += '\r';
    else if (m_state.lineEndLoss == Loss::Cr)
        damaged += '\n';
    write(damaged);
}

void Vr7SimulatorLink::writeRaw(const QByteArray& bytes)
{
    // Bytes still queued hold back new ones even after pacing is switched off, so that the order
    // is kept.
    if (m_state.lineBytesPerSecond <= 0 && m_paced.isEmpty()) {
        deliver(bytes);
        return;
    }
    if (!m_paceTimer) {
        m_paceTimer = new QTimer(this);
        m_paceTimer->setInterval(10);
        connect(m_paceTimer, &QTimer::timeout, this, &Vr7SimulatorLink::deliverPaced);
    }
    // Starting the clock afresh means that idle time earns no credit, which would let a burst
    // through.
    if (!m_paceTimer->isActive()) {
        m_paceClock.start();
        m_paceCreditBytes = 0.0;
        m_paceTimer->start();
    }
    m_paced += bytes;
}

void Vr7SimulatorLink::holdUnfinishedLine(const QByteArray& bytes)
{
    // Replaces any partial line already held; the next bytes received are appended to it up to
    // their LF.
    m_input = bytes;
}

void Vr7SimulatorLink::deliverPaced()
{
    // Credit keeps its fraction between ticks: at 50 bytes per second a 10 ms tick earns 0.5, so a
    // byte leaves on about every second tick.
    m_paceCreditBytes += m_paceClock.restart() * std::max(0, m_state.lineBytesPerSecond) / 1000.0;
    const int count = std::min(m_paced.size(), int(m_paceCreditBytes));
    if (m_state.lineBytesPerSecond <= 0 || count >= m_paced.size()) {
        deliver(m_paced);
        m_paced.clear();
        m_paceTimer->stop();
        return;
    }
    m_paceCreditBytes -= count;
    deliver(m_paced.left(count));
    m_paced.remove(0, count);
}

void Vr7SimulatorLink::deliver(const QByteArray& bytes)
{
    // Without a peer the bytes are dropped; a TCP client takes precedence over an open terminal.
    if (m_client)
        m_client->write(bytes);
    else if (m_pty && m_pty->isOpen())
        m_pty->write(bytes);
}

QByteArray Vr7SimulatorLink::seedLinkPacket(const QByteArray& record)
{
    // The count wraps from FFFFFF to 0 and survives a session reset; the first packet is
    // "SL000001".
    m_packetSequence = (m_packetSequence + 1) & 0xFFFFFF;
    return "SL" + QByteArray::number(m_packetSequence, 16).toUpper().rightJustified(6, '0') + record;
}

QList<QByteArray> Vr7SimulatorLink::receivedSentences() const
{
    return m_received;
}

int Vr7SimulatorLink::rejectedSentenceCount() const
{
    return m_rejected;
}

QByteArray Vr7SimulatorLink::receivedBytes() const
{
    return m_receivedBytes;
}

QByteArray Vr7SimulatorLink::bootMonitorBytes() const
{
    return m_bootMonitorBytes;
}

void Vr7SimulatorLink::clearHistory()
{
    m_received.clear();
    m_rejected = 0;
    m_bootMonitorBytes.clear();
    m_receivedBytes.clear();
}

void Vr7SimulatorLink::onBytesReceived(const QByteArray& bytes)
{
    m_receivedBytes.append(bytes);
    if (m_state.bootMonitor) {
        m_bootMonitorBytes.append(bytes);
        Q_EMIT bootMonitorBytesReceived();
        return;
    }
    m_input.append(bytes);
    int end;
    while ((end = m_input.indexOf('\n')) >= 0) {
        const QByteArray line = m_input.left(end);
        // Removed before the line is handled, because a slot of sentenceReceived may reset the
        // session and empty m_input, which then ends this loop.
        m_input.remove(0, end + 1);
        takeLine(line);
    }
}

void Vr7SimulatorLink::takeLine(QByteArray line)
{
    while (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        return;
    const int star = line.lastIndexOf('*');
    // The star must be followed by exactly two characters: in "$PVR7QSTAT*20" it stands at index
    // 10 of 13 characters. The body is then "PVR7QSTAT", whose bytes XOR to 0x20.
    if (star < 0 || star + 3 != line.size()) {
        ++m_rejected;
        return;
    }
    const bool control = line.startsWith('$');
    const QByteArray body = line.mid(control ? 1 : 0, star - (control ? 1 : 0));
    if (line.mid(star + 1).toUpper() != checksumText(body)) {
        ++m_rejected;
        return;
    }
    m_received.append(body);
    Q_EMIT sentenceReceived(body, control);
}

// Forgets the unfinished input, the line count and the unsent paced bytes, while the received
// history and the packet count carry over.
void Vr7SimulatorLink::resetSession()
{
    m_input.clear();
    m_lineCount = 0;
    // What the line still carried went with the peer.
    m_paced.clear();
    if (m_paceTimer)
        m_paceTimer->stop();
    Q_EMIT sessionReset();
}

QByteArray Vr7SimulatorLink::lineNoise()
{
    // A new seed starts its own series, so that a test replays the same noise.
    if (m_noiseSeed != m_state.noiseSeed) {
        m_noiseSeed = m_state.noiseSeed;
        m_noise.seed(m_noiseSeed);
    }
    return lineNoise(m_noise);
}

QByteArray Vr7SimulatorLink::checksumText(const QByteArray& body)
{
    unsigned char checksum = 0;
    for (const char c : body)
        checksum ^= static_cast<unsigned char>(c);
    return QByteArray::number(checksum, 16).toUpper().rightJustified(2, '0');
}

QByteArray Vr7SimulatorLink::controlSentence(const QByteArray& body)
{
    return '$' + body + '*' + checksumText(body) + "\r\n";
}

QByteArray Vr7SimulatorLink::lineNoise(QRandomGenerator& generator)
{
    // Any byte value, the letters of the items included; a draw that spells a whole answer
    // or the start of a control sentence is drawn again, since the device did not send it.
    static const QList<QByteArray> items = {"END", "ERROR", "OK", "SeedLink", "$PVR7"};
    for (;;) {
        // Between 1 and 16 bytes, since bounded(16) gives 0 to 15.
        const int count = 1 + generator.bounded(16);
        QByteArray noise(count, Qt::Uninitialized);
        for (int i = 0; i < count; ++i)
            noise[i] = static_cast<char>(generator.bounded(256));
        if (std::none_of(items.cbegin(), items.cend(), [&noise](const QByteArray& item) { return noise.contains(item); }))
            return noise;
    }
}
