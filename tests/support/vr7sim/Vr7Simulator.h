#ifndef HALVOREN_VR7SIMULATOR_H
#define HALVOREN_VR7SIMULATOR_H

#include "Vr7KnownSignal.h"
#include "Vr7SimulatorRecord.h"
#include "Vr7SimulatorState.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QString>

class QRandomGenerator;
class Vr7SimulatorPrivate;

// A VR7 as its protocol describes it, for tests and for people without the device. It
// listens on TCP (127.0.0.1) and on a pseudo-terminal, checks the checksum of every
// sentence, answers the control queries from a state the tests can change, and speaks
// SeedLink: HELLO, SELECT, DATA (live stream), TIME (a window of its memory, then END; a
// window that ends in the future is served as its records fill, in real time),
// LOG and BYE; it runs the sine and MLS excitations it is asked for until their length has
// passed or a calibration stop comes; the pressure samples taken while a sine runs carry
// it, at the frequency its start asked for. Records are 512-byte miniSEED records of a known signal, each sent as
// "SL" + six hexadecimal digits + record, with periodic records of the "LOG" channel.
// While in SeedLink, answers to control sentences travel as "LOG" records (or, as chosen,
// between two records). A configuration change is answered as set, but takes effect at the
// device's next restart: until then the streams keep the codes and the rate it started with.
class Vr7Simulator : public QObject
{
    Q_OBJECT
public:
    using ChannelRole = Vr7KnownSignal::ChannelRole;
    static constexpr ChannelRole Pressure = Vr7KnownSignal::Pressure;
    static constexpr ChannelRole Temperature = Vr7KnownSignal::Temperature;
    static constexpr ChannelRole AtmosphericPressure = Vr7KnownSignal::AtmosphericPressure;

    explicit Vr7Simulator(QObject* parent = nullptr);
    ~Vr7Simulator() override;

    Vr7SimulatorState& state();

    // Listens on 127.0.0.1; port 0 takes any free port.
    bool listenTcp(quint16 port = 0);
    quint16 tcpPort() const;
    bool openPty();
    QString ptyPath() const;

    // Drops the current peer: the TCP connection is closed, the terminal hung up.
    void closeConnection();
    // Sends bytes as they are, for noise and damaged frames.
    void sendRaw(const QByteArray& bytes);
    // Sends one periodic log record now (in SeedLink or not).
    void sendLogRecord();
    // The device closes the stream it is sending: no more records, then "END".
    void endStream();
    // The device streams live inside SeedLink, as a host that asked for it and went without a
    // word (a crash) left it, and the sentence that host was writing lies half-written in its
    // input: the next sentence it reads is spoilt. A new TCP peer starts a session of its own:
    // call it once the peer came (peerConnected); a terminal's next reader finds it as left.
    void streamLeftByACrash();
    // The device's clock is set to run this far from the computer's (ms, see
    // Vr7SimulatorState::clockOffsetMs), as when its time board locks or its clock steps: a
    // live stream under way, or a window still being recorded, dates its next records by it.
    void setClockOffset(qint64 offsetMs);
    // A frozen device comes back: it takes the sentences that came meanwhile, in order, then
    // goes on. (Clearing Vr7SimulatorState::frozen alone drops them.)
    void thaw();
    // A sine or MLS excitation the device started runs until its length has passed or a
    // calibration stop came.
    bool isCalibrating() const;
    // The start commands of the excitations the device started, in order, since the last
    // clearHistory().
    QList<QByteArray> startedCalibrations() const;

    // Bodies of the sentences accepted so far ("PVR7QSTAT", "HELLO", ...), in order.
    QList<QByteArray> receivedSentences() const;
    // Lines dropped for a missing or wrong checksum.
    int rejectedSentenceCount() const;
    QList<Vr7SimulatorRecord> sentRecords() const;
    void clearHistory();
    bool isInSeedLink() const;
    bool isStreaming() const;
    // The firmware image as the update commands left it.
    QByteArray firmwareImage() const;
    // Every byte received from the peer since the last clearHistory(), in order, as it came.
    QByteArray receivedBytes() const;
    // Every byte the boot monitor received, in order.
    QByteArray bootMonitorBytes() const;

    // The known signal: sample `index` counted from 1970-01-01 at the channel's rate.
    static qint32 sampleValue(ChannelRole role, qint64 index);
    // "$" + body + "*" + checksum + CR LF.
    static QByteArray controlSentence(const QByteArray& body);
    static QByteArray checksumText(const QByteArray& body);
    // 1 to 16 bytes a noisy line puts in front of what the device writes: any byte value,
    // never a whole answer ("END", "OK", "SeedLink") nor the start of a control sentence.
    static QByteArray lineNoise(QRandomGenerator& generator);

Q_SIGNALS:
    void sentenceReceived(QByteArray body);
    void peerConnected();
    void peerDisconnected();
    void windowFinished();
    void bootMonitorBytesReceived();

private:
    QScopedPointer<Vr7SimulatorPrivate> d;
};

#endif // HALVOREN_VR7SIMULATOR_H
