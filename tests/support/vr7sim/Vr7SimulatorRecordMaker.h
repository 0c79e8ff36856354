#ifndef HALVOREN_VR7SIMULATORRECORDMAKER_H
#define HALVOREN_VR7SIMULATORRECORDMAKER_H

#include "MiniSeedRecordPacker.h"
#include "Vr7KnownSignal.h"
#include "Vr7SimulatorRecord.h"

#include <QByteArray>

class Vr7SimulatorDevice;

// A record made for sending: its miniSEED bytes, and what the history keeps of it.
struct Vr7MadeRecord
{
    QByteArray record;
    Vr7SimulatorRecord entry;
};

// Makes the simulated VR7's records: data records of the known signal (the sine excitations
// on the pressure channel, damage where a test asks for it) and text records of its "LOG"
// channel, under the stream settings the device started with.
class Vr7SimulatorRecordMaker
{
public:
    explicit Vr7SimulatorRecordMaker(const Vr7SimulatorDevice& device);

    // Vr7SimulatorState::samplesPerRecord samples from `firstIndex` on, damaged as
    // Vr7SimulatorState::recordDamage says when `damaged`.
    Vr7MadeRecord dataRecord(const QByteArray& channel, Vr7KnownSignal::ChannelRole role, double rate,
                             qint64 firstIndex, bool damaged);
    Vr7MadeRecord logRecord(double timeMs, const QByteArray& text);
    // The periodic log record: a marker line, then the device's answers as lines.
    Vr7MadeRecord periodicLogRecord(double timeMs);

private:
    MiniSeedRecordHeader header(const QByteArray& channel, double rate, double startMs);
    void damage(QByteArray& record) const;

    const Vr7SimulatorDevice& m_device;
    int m_recordSequence = 0;
};

#endif // HALVOREN_VR7SIMULATORRECORDMAKER_H
