#include "Vr7SimulatorRecordMaker.h"

#include "Vr7SimulatorDevice.h"
#include "Vr7SimulatorLink.h"

#include <cmath>

namespace {

const QByteArray LogMarker = QByteArrayLiteral("#VR7#LOGPERIODIC\n");

} // namespace

Vr7SimulatorRecordMaker::Vr7SimulatorRecordMaker(const Vr7SimulatorDevice& device)
    : m_device(device)
{
}

Vr7MadeRecord Vr7SimulatorRecordMaker::dataRecord(const QByteArray& channel, Vr7KnownSignal::ChannelRole role,
                                                  double rate, qint64 firstIndex, bool damaged)
{
    QVector<qint32> samples(m_device.state().samplesPerRecord);
    for (int i = 0; i < samples.size(); ++i) {
        samples[i] = Vr7KnownSignal::sampleValue(role, firstIndex + i);
        if (role == Vr7KnownSignal::Pressure)
            samples[i] += m_device.calibration().excitationAt(Vr7KnownSignal::sampleTimeMs(firstIndex + i, rate));
    }
    const MiniSeedRecordHeader recordHeader = header(channel, rate, Vr7KnownSignal::sampleTimeMs(firstIndex, rate));
    Vr7MadeRecord made;
    made.entry.channel = channel;
    // As the library reads it back: second 60 is the first second of the next minute.
    made.entry.startTimeMs = recordHeader.startTimeUs / 1000.0 + (recordHeader.inLeapSecond ? 1000.0 : 0.0);
    made.entry.leapSecond = recordHeader.inLeapSecond;
    made.entry.sampleRate = rate;
    made.entry.samples = samples;
    made.entry.damaged = damaged;
    made.record = MiniSeedRecordPacker::packIntegers(recordHeader, samples);
    if (damaged)
        damage(made.record);
    return made;
}

Vr7MadeRecord Vr7SimulatorRecordMaker::logRecord(double timeMs, const QByteArray& text)
{
    const MiniSeedRecordHeader recordHeader = header("LOG", 0.0, timeMs);
    Vr7MadeRecord made;
    made.entry.channel = "LOG";
    made.entry.startTimeMs = recordHeader.startTimeUs / 1000.0 + (recordHeader.inLeapSecond ? 1000.0 : 0.0);
    made.entry.leapSecond = recordHeader.inLeapSecond;
    made.entry.text = text.left(MiniSeedRecordPacker::MaxTextLength);
    made.record = MiniSeedRecordPacker::packText(recordHeader, made.entry.text);
    return made;
}

Vr7MadeRecord Vr7SimulatorRecordMaker::periodicLogRecord(double timeMs)
{
    QByteArray text = LogMarker;
    for (const QByteArray& body : m_device.periodicLogAnswers(timeMs)) {
        // The lines are the answers without their "$PVR7" prefix.
        const QByteArray line = body.mid(4) + '*' + Vr7SimulatorLink::checksumText(body) + '\n';
        if (text.size() + line.size() <= MiniSeedRecordPacker::MaxTextLength)
            text += line;
    }
    return logRecord(timeMs, text);
}

MiniSeedRecordHeader Vr7SimulatorRecordMaker::header(const QByteArray& channel, double rate, double startMs)
{
    const Vr7StreamSettings settings = m_device.streamSettings();
    MiniSeedRecordHeader header;
    header.network = settings.network;
    header.station = settings.station;
    header.location = settings.location;
    header.channel = channel;
    header.sampleRate = rate;
    // From the leap second on, the device's clock dates every sample a second earlier; the
    // leap second itself is second 60 of the minute before.
    const qint64 leapMs = m_device.state().leapSecondBeforeMs;
    double datedMs = startMs;
    if (leapMs > 0 && startMs >= leapMs) {
        datedMs -= 1000.0;
        header.inLeapSecond = startMs < leapMs + 1000.0;
    }
    // Record times have a resolution of 100 µs.
    header.startTimeUs = std::llround(datedMs * 10.0) * 100;
    m_recordSequence = m_recordSequence % 999999 + 1;
    header.sequenceNumber = m_recordSequence;
    return header;
}

void Vr7SimulatorRecordMaker::damage(QByteArray& record) const
{
    using Damage = Vr7SimulatorState::RecordDamage;
    const int checkByte = MiniSeedRecordPacker::CheckByteOffset;
    if (m_device.state().recordDamage == Damage::PacketMark)
        return; // the stream damages the packet around it
    if (m_device.state().recordDamage == Damage::CheckByteOnly) {
        record[checkByte] = static_cast<char>(record.at(checkByte) ^ 0x5A);
        return;
    }
    // The low bytes of the first frame's forward-integration constant, which is the first
    // sample and the base of every later one: unlike a difference word further on, which
    // may be padding, it is always in use.
    record.replace(MiniSeedRecordPacker::DataOffset + 5, 3, "END");
    if (m_device.state().recordDamage == Damage::SamplesWithMatchingCheckByte)
        MiniSeedRecordPacker::setCheckByte(record);
}
