/*
 * Computes each sample from its index alone, so that a test and the simulator get the same value
 * without sharing any state.
 */
#include "Vr7KnownSignal.h"

#include <cmath>

qint32 Vr7KnownSignal::sampleValue(ChannelRole role, qint64 index)
{
    switch (role) {
    case Pressure:
        // A slow sine with a small ramp, so that neighbouring samples differ.
        return static_cast<qint32>(std::lround(4000.0 * std::sin(2.0 * M_PI * static_cast<double>(index % 250) / 250.0)))
               + static_cast<qint32>(index % 7);
    case Temperature:
        return 2150 + static_cast<qint32>(index % 40);
    case AtmosphericPressure:
        return 101325 - static_cast<qint32>(index % 30);
    }
    return 0;
}

double Vr7KnownSignal::sampleTimeMs(qint64 index, double rate)
{
    return index * 1000.0 / rate;
}

qint64 Vr7KnownSignal::firstIndexAt(double timeMs, double rate)
{
    // Rounds up: 1011 ms at 100 Hz gives 101.1 and so index 102, taken at 1020 ms.
    return static_cast<qint64>(std::ceil(timeMs * rate / 1000.0 - 1e-9));
}
