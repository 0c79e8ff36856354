#ifndef HALVOREN_VR7KNOWNSIGNAL_H
#define HALVOREN_VR7KNOWNSIGNAL_H

#include <QtGlobal>

// The signal the simulated VR7 records on each of its channels, known in advance so that a
// test can tell every sample it receives from the one the device took.
class Vr7KnownSignal
{
public:
    enum ChannelRole
    {
        Pressure,
        Temperature,
        AtmosphericPressure
    };

    // Sample `index` counted from 1970-01-01 at the channel's rate.
    static qint32 sampleValue(ChannelRole role, qint64 index);
    // When sample `index` is taken at this rate (Hz), in ms since 1970-01-01 UTC.
    static double sampleTimeMs(qint64 index, double rate);
    // The first sample taken at or after this time.
    static qint64 firstIndexAt(double timeMs, double rate);
};

#endif // HALVOREN_VR7KNOWNSIGNAL_H
