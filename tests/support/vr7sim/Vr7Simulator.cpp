/*
 * Routes sentences from the link to the device and the stream, and lets a test steer all three. A
 * sentence enters at onSentence(), which holds or drops it while the device is frozen or silent,
 * passes takeSentence(), which applies scripted answers and delays, and ends in handleControl() or
 * handleSeedLink(). The device works out control answers; answerControl() sends them as a line or
 * through the stream, depending on m_inSeedLink. Tests change the device's state through state(),
 * and sentences are checked against it as they come.
 */
#include "Vr7Simulator.h"

#include "Vr7SimulatorDevice.h"
#include "Vr7SimulatorLink.h"
#include "Vr7SimulatorStream.h"

#include <QTimer>

namespace {

// A sentence that came while the device was frozen, its checksum checked.
struct HeldSentence
{
    QByteArray body;
    // True for a control sentence with comma-separated fields, false for a SeedLink command with
    // words separated by spaces.
    bool control;
};

} // namespace

// Takes the sentences the link passes on: control sentences go to the device, whose answer
// travels as a sentence or, inside SeedLink, as a log record; SeedLink commands start and
// end the stream.
class Vr7SimulatorPrivate
{
public:
    explicit Vr7SimulatorPrivate(Vr7Simulator* owner);

    void onSentence(const QByteArray& body, bool control);
    void takeSentence(const QByteArray& body, bool control);
    void handleControl(const QByteArray& body);
    void handleSeedLink(const QByteArray& body);
    void answerControl(const QByteArray& body);
    void onSessionReset();
    void onHangUpDue();

    Vr7Simulator* q;
    Vr7SimulatorDevice m_device;
    Vr7SimulatorLink* m_link;
    Vr7SimulatorStream* m_stream;
    // Set by HELLO or streamLeftByACrash(); cleared by BYE, a restart, a session reset or a
    // hang-up. Decides how control answers travel.
    bool m_inSeedLink = false;
    QList<HeldSentence> m_heldSentences;
};

// Members are initialised in the order of their declaration: the device must exist before the link
// takes its state, and the link before the stream is given it.
Vr7SimulatorPrivate::Vr7SimulatorPrivate(Vr7Simulator* owner)
    : q(owner),
      m_link(new Vr7SimulatorLink(m_device.state(), owner)),
      m_stream(new Vr7SimulatorStream(m_device, *m_link, owner))
{
    QObject::connect(m_link, &Vr7SimulatorLink::sentenceReceived, q,
                     [this](const QByteArray& body, bool control) { onSentence(body, control); });
    QObject::connect(m_link, &Vr7SimulatorLink::sessionReset, q, [this] { onSessionReset(); });
    QObject::connect(m_link, &Vr7SimulatorLink::peerConnected, q, &Vr7Simulator::peerConnected);
    QObject::connect(m_link, &Vr7SimulatorLink::peerDisconnected, q, &Vr7Simulator::peerDisconnected);
    QObject::connect(m_link, &Vr7SimulatorLink::bootMonitorBytesReceived, q, &Vr7Simulator::bootMonitorBytesReceived);
    QObject::connect(m_stream, &Vr7SimulatorStream::windowFinished, q, &Vr7Simulator::windowFinished);
    QObject::connect(m_stream, &Vr7SimulatorStream::hangUpDue, q, [this] { onHangUpDue(); });
}

void Vr7SimulatorPrivate::onSentence(const QByteArray& body, bool control)
{
    // Comes before the checks, so a test hears of the sentence even when the device is frozen or
    // silent, and a directly connected slot can still change the state that decides this
    // sentence's fate.
    Q_EMIT q->sentenceReceived(body);
    const Vr7SimulatorState& state = m_device.state();
    if (state.frozen) {
        m_heldSentences.append({body, control});
        return;
    }
    // A freeze that ended without thaw() lost them.
    m_heldSentences.clear();
    if (state.silent)
        return;
    takeSentence(body, control);
}

void Vr7SimulatorPrivate::takeSentence(const QByteArray& body, bool control)
{
    const Vr7SimulatorState& state = m_device.state();
    const QByteArray word = body.split(control ? ',' : ' ').first();
    // A scripted answer replaces the whole handling: the device never sees the sentence and its
    // state stays as it was. It also wins over a delay set for the same word.
    if (state.answerOverrides.contains(word)) {
        m_link->write(state.answerOverrides.value(word));
        return;
    }
    if (state.answerDelaysMs.contains(word)) {
        // Taken and answered later, as a slow device does.
        QTimer::singleShot(state.answerDelaysMs.value(word), q, [this, body, control] {
            if (control)
                handleControl(body);
            else
                handleSeedLink(body);
        });
        return;
    }
    if (control)
        handleControl(body);
    else
        handleSeedLink(body);
}

void Vr7SimulatorPrivate::handleControl(const QByteArray& body)
{
    const Vr7ControlOutcome outcome = m_device.take(body);
    // A restart sends no answer; it ends the stream and the SeedLink session instead.
    if (!outcome.restarted) {
        answerControl(outcome.answer);
        return;
    }
    m_stream->stop();
    m_inSeedLink = false;
}

void Vr7SimulatorPrivate::handleSeedLink(const QByteArray& body)
{
    QList<QByteArray> words = body.split(' ');
    const QByteArray word = words.takeFirst();
    if (word == "HELLO") {
        m_inSeedLink = true;
        m_link->writeLine("SeedLink v3.1 VR7 simulator\r\n");
    } else if (word == "SELECT") {
        // Only the number of selectors is checked: exactly one gives OK, none or two give ERROR.
        // The selector itself is not kept.
        m_link->writeLine(words.size() == 1 ? QByteArrayLiteral("OK\r\n") : QByteArrayLiteral("ERROR\r\n"));
    } else if (word == "DATA") {
        m_stream->startRealTime();
    } else if (word == "TIME") {
        if (!m_stream->startWindow(words))
            m_link->writeLine("ERROR\r\n");
    } else if (word == "LOG") {
        m_stream->sendPeriodicLog();
    } else if (word == "BYE") {
        m_stream->sendItemsInFlight();
        m_stream->stop();
        m_inSeedLink = false;
    } else {
        m_link->writeLine("ERROR\r\n");
    }
}

void Vr7SimulatorPrivate::answerControl(const QByteArray& body)
{
    const QByteArray sentence = Vr7SimulatorLink::controlSentence(body);
    // Inside a SeedLink transaction the answer travels as the text of a log record.
    if (m_inSeedLink && !m_device.state().answersBetweenRecords)
        m_stream->sendLogText(sentence);
    else
        m_link->writeLine(sentence);
}

void Vr7SimulatorPrivate::onSessionReset()
{
    m_stream->stop();
    m_inSeedLink = false;
    m_heldSentences.clear();
}

void Vr7SimulatorPrivate::onHangUpDue()
{
    // The device leaves SeedLink as it hangs up.
    if (m_link->hangUpOnceRead())
        m_inSeedLink = false;
}

Vr7Simulator::Vr7Simulator(QObject* parent)
    : QObject(parent), d(new Vr7SimulatorPrivate(this))
{
}

// Defined here because QScopedPointer needs the complete Vr7SimulatorPrivate to delete it.
Vr7Simulator::~Vr7Simulator() = default;

Vr7SimulatorState& Vr7Simulator::state()
{
    // This is the live state, not a copy. A configuration changed through it reaches the streams'
    // settings at once, unless a PVR7SCONF change is already waiting for a restart.
    return d->m_device.state();
}

bool Vr7Simulator::listenTcp(quint16 port)
{
    return d->m_link->listenTcp(port);
}

quint16 Vr7Simulator::tcpPort() const
{
    return d->m_link->tcpPort();
}

bool Vr7Simulator::openPty()
{
    return d->m_link->openPty();
}

QString Vr7Simulator::ptyPath() const
{
    return d->m_link->ptyPath();
}

void Vr7Simulator::closeConnection()
{
    d->m_link->closeConnection();
}

void Vr7Simulator::sendRaw(const QByteArray& bytes)
{
    d->m_link->writeRaw(bytes);
}

void Vr7Simulator::sendLogRecord()
{
    d->m_stream->sendPeriodicLog();
}

void Vr7Simulator::endStream()
{
    // Stopped first, so that no record follows END. The session stays in SeedLink: control answers
    // still travel as log records unless the state says otherwise.
    d->m_stream->stop();
    d->m_link->write("END");
}

void Vr7Simulator::streamLeftByACrash()
{
    // Sets up what HELLO and DATA would have, but without the greeting line. A session reset would
    // undo it.
    d->m_inSeedLink = true;
    d->m_stream->startRealTime();
    d->m_link->holdUnfinishedLine("$PVR7QST");
}

void Vr7Simulator::setClockOffset(qint64 offsetMs)
{
    qint64& clockOffsetMs = d->m_device.state().clockOffsetMs;
    // The stream is told the change, not the new offset: going from 200 to 500 ms is a step of
    // 300. Writing clockOffsetMs through state() would leave the stream untold.
    const qint64 stepMs = offsetMs - clockOffsetMs;
    clockOffsetMs = offsetMs;
    d->m_stream->followClockStep(static_cast<double>(stepMs));
}

void Vr7Simulator::thaw()
{
    d->m_device.state().frozen = false;
    // The loop runs over a copy, so changes to m_heldSentences while sentences are taken cannot
    // disturb it. sentenceReceived is not emitted again, as onSentence() did so on arrival.
    const QList<HeldSentence> held = d->m_heldSentences;
    d->m_heldSentences.clear();
    for (const HeldSentence& sentence : held) {
        // Asked for each sentence, since the state may change while an earlier one is taken.
        if (!d->m_device.state().silent)
            d->takeSentence(sentence.body, sentence.control);
    }
}

bool Vr7Simulator::isCalibrating() const
{
    return d->m_device.calibration().isRunning();
}

QList<QByteArray> Vr7Simulator::startedCalibrations() const
{
    return d->m_device.calibration().startedCommands();
}

QList<QByteArray> Vr7Simulator::receivedSentences() const
{
    return d->m_link->receivedSentences();
}

int Vr7Simulator::rejectedSentenceCount() const
{
    return d->m_link->rejectedSentenceCount();
}

QList<Vr7SimulatorRecord> Vr7Simulator::sentRecords() const
{
    return d->m_stream->sentRecords();
}

void Vr7Simulator::clearHistory()
{
    // Only the records of what happened go: a running excitation, the stream and held sentences
    // are left alone.
    d->m_link->clearHistory();
    d->m_device.calibration().clearHistory();
    d->m_stream->clearHistory();
}

bool Vr7Simulator::isInSeedLink() const
{
    return d->m_inSeedLink;
}

bool Vr7Simulator::isStreaming() const
{
    return d->m_stream->isStreaming();
}

QByteArray Vr7Simulator::firmwareImage() const
{
    return d->m_device.firmware().image();
}

QByteArray Vr7Simulator::receivedBytes() const
{
    return d->m_link->receivedBytes();
}

QByteArray Vr7Simulator::bootMonitorBytes() const
{
    return d->m_link->bootMonitorBytes();
}

qint32 Vr7Simulator::sampleValue(ChannelRole role, qint64 index)
{
    return Vr7KnownSignal::sampleValue(role, index);
}

QByteArray Vr7Simulator::controlSentence(const QByteArray& body)
{
    return Vr7SimulatorLink::controlSentence(body);
}

QByteArray Vr7Simulator::checksumText(const QByteArray& body)
{
    return Vr7SimulatorLink::checksumText(body);
}

QByteArray Vr7Simulator::lineNoise(QRandomGenerator& generator)
{
    return Vr7SimulatorLink::lineNoise(generator);
}
