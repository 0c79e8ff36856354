#ifndef HALVOREN_SIMULATEDVR7MEMORY_H
#define HALVOREN_SIMULATEDVR7MEMORY_H

#include <QtGlobal>

struct Vr7SimulatorState;

// The simulated VR7's flash memory as the memory-download tests fill it: records of the
// first hours of 2014-06-01 UTC, 2 s ones of the pressure channel (200 samples), sent in
// quick steps.
namespace SimulatedVr7Memory
{
enum Channels
{
    // Beside the pressure, 200 s records of the environment channels and a log record every
    // second.
    PressureEnvironmentAndLog,
    // The pressure alone, 256 records a step.
    PressureOnly
};

// An instant of the memory's first hour.
qint64 utcMs(int minute, int second, int ms = 0);
// The memory holds [beginMs, endMs).
void fill(Vr7SimulatorState& state, qint64 beginMs, qint64 endMs, Channels channels);
}

#endif // HALVOREN_SIMULATEDVR7MEMORY_H
