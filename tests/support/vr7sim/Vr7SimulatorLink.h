#ifndef HALVOREN_VR7SIMULATORLINK_H
#define HALVOREN_VR7SIMULATORLINK_H

#include "Vr7SimulatorState.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QTimer;
class Vr7SimulatorPty;

// The simulated VR7's line: one peer at a time, over TCP (127.0.0.1) or a pseudo-terminal.
// It cuts what comes into sentences and checks their checksums, or hands every byte to the
// boot monitor; it writes what the device sends as the line delivers it (noise in front,
// line ends lost, as the state asks) and frames records as SeedLink packets.
class Vr7SimulatorLink : public QObject
{
    Q_OBJECT
public:
    Vr7SimulatorLink(const Vr7SimulatorState& state, QObject* parent = nullptr);
    ~Vr7SimulatorLink() override;

    bool listenTcp(quint16 port);
    quint16 tcpPort() const;
    bool openPty();
    QString ptyPath() const;
    // Drops the current peer: the TCP connection is closed, the terminal hung up.
    void closeConnection();
    // Hangs up once the peer has read every byte written; false without a peer.
    bool hangUpOnceRead();

    // Everything the device writes, behind line noise on a noisy line.
    void write(const QByteArray& bytes);
    // A text line ending in CR LF, as the line delivers it.
    void writeLine(const QByteArray& line);
    // Bytes as they are, for noise and damaged frames.
    void writeRaw(const QByteArray& bytes);
    // Bytes the device received without their line end: the next line read starts with them.
    void holdUnfinishedLine(const QByteArray& bytes);
    // "SL" + six hexadecimal digits counting the packets + record.
    QByteArray seedLinkPacket(const QByteArray& record);

    QList<QByteArray> receivedSentences() const;
    int rejectedSentenceCount() const;
    QByteArray receivedBytes() const;
    QByteArray bootMonitorBytes() const;
    void clearHistory();

    static QByteArray checksumText(const QByteArray& body);
    static QByteArray controlSentence(const QByteArray& body);
    static QByteArray lineNoise(QRandomGenerator& generator);

Q_SIGNALS:
    // A sentence whose checksum holds: a control sentence ("$...") or a SeedLink command.
    void sentenceReceived(QByteArray body, bool control);
    void bootMonitorBytesReceived();
    void peerConnected();
    void peerDisconnected();
    // A peer came or went: the device forgets the session it had.
    void sessionReset();

private:
    void onNewConnection();
    void onBytesReceived(const QByteArray& bytes);
    void takeLine(QByteArray line);
    void resetSession();
    QByteArray lineNoise();
    // Writes to the peer at once.
    void deliver(const QByteArray& bytes);
    // Writes what a paced line carried since the last time.
    void deliverPaced();

    const Vr7SimulatorState& m_state;
    QTcpServer* m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    Vr7SimulatorPty* m_pty = nullptr;
    QByteArray m_input;
    // Text lines written since the session began.
    int m_lineCount = 0;
    int m_packetSequence = 0;
    quint32 m_noiseSeed = 0;
    QRandomGenerator m_noise;
    // What a paced line still has to carry, and how far it got.
    QByteArray m_paced;
    QTimer* m_paceTimer = nullptr;
    QElapsedTimer m_paceClock;
    double m_paceCreditBytes = 0.0;

    QList<QByteArray> m_received;
    int m_rejected = 0;
    QByteArray m_receivedBytes;
    QByteArray m_bootMonitorBytes;
};

#endif // HALVOREN_VR7SIMULATORLINK_H
