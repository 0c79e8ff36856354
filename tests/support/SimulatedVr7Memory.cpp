/*
 * Prepares the simulator's state for memory-download tests, with utcMs() giving the instants that
 * bound the span passed to fill().
 */
#include "SimulatedVr7Memory.h"

#include "Vr7SimulatorState.h"

#include <QDateTime>

qint64 SimulatedVr7Memory::utcMs(int minute, int second, int ms)
{
    // The hour is fixed at 0: utcMs(1, 2, 3) is 00:01:02.003.
    return QDateTime(QDate(2014, 6, 1), QTime(0, minute, second, ms), Qt::UTC).toMSecsSinceEpoch();
}

// Fields not named for a choice keep their value, so a state should start fresh and not be
// refilled with another choice.
void SimulatedVr7Memory::fill(Vr7SimulatorState& state, qint64 beginMs, qint64 endMs, Channels channels)
{
    state.memoryBeginMs = beginMs;
    state.memoryEndMs = endMs;
    state.samplesPerRecord = 200;
    state.streamTickMs = 5;
    switch (channels) {
    case PressureEnvironmentAndLog:
        state.logPeriodMs = 1000;
        break;
    case PressureOnly:
        state.environmentSampleRate = 0.0;
        state.logPeriodMs = 0;
        state.windowRecordsPerTick = 256;
        break;
    }
}
