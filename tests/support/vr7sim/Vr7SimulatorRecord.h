#ifndef HALVOREN_VR7SIMULATORRECORD_H
#define HALVOREN_VR7SIMULATORRECORD_H

#include <QByteArray>
#include <QVector>

// One record the simulated VR7 streamed.
struct Vr7SimulatorRecord
{
    QByteArray channel;
    double startTimeMs = 0.0; // first sample, ms since 1970-01-01 UTC
    double sampleRate = 0.0;
    QVector<qint32> samples;  // data channels
    QByteArray text;          // log channel
    QByteArray packet;        // the 520 bytes sent
    bool damaged = false;     // sent damaged (Vr7SimulatorState::damagedRecords)
    bool leapSecond = false;  // dated second 60 (Vr7SimulatorState::leapSecondBeforeMs)
};

#endif // HALVOREN_VR7SIMULATORRECORD_H
