#ifndef HALVOREN_VR7SIMULATORDEVICE_H
#define HALVOREN_VR7SIMULATORDEVICE_H

#include "Vr7SimulatorCalibration.h"
#include "Vr7SimulatorFirmware.h"
#include "Vr7SimulatorState.h"

#include <QByteArray>
#include <QList>

// What the streams are made of: the operating configuration as the device started with it,
// its digitizer's gain and input included (what the samples' counts mean).
struct Vr7StreamSettings
{
    QByteArray network;
    QByteArray station;
    QByteArray location;
    QByteArray pressureChannel;
    QByteArray sampleRate;
    QByteArray adcGain;
    QByteArray adcEntry;

    bool operator==(const Vr7StreamSettings& other) const
    {
        return network == other.network && station == other.station && location == other.location
               && pressureChannel == other.pressureChannel && sampleRate == other.sampleRate
               && adcGain == other.adcGain && adcEntry == other.adcEntry;
    }
    bool operator!=(const Vr7StreamSettings& other) const { return !(*this == other); }
};

// What the device does with a control sentence.
struct Vr7ControlOutcome
{
    QByteArray answer;      // the body it answers with
    bool restarted = false; // it restarted or erased instead, without a word
};

// The simulated VR7's own side: the state it answers from, its clock, its configuration (a
// change takes effect at the next restart), its excitations and its firmware memory, and
// the answer to each control sentence.
class Vr7SimulatorDevice
{
public:
    Vr7SimulatorState& state();
    const Vr7SimulatorState& state() const;
    Vr7SimulatorCalibration& calibration();
    const Vr7SimulatorCalibration& calibration() const;
    const Vr7SimulatorFirmware& firmware() const;

    // The time on the device's clock (ms since 1970-01-01 UTC).
    double nowMs() const;
    // Takes a control sentence ("PVR7QSTAT", "PVR7SCONF,..." without "$" and checksum).
    Vr7ControlOutcome take(const QByteArray& body);
    // The settings the streams use: those of the last restart while a change waits for one.
    Vr7StreamSettings streamSettings() const;
    // The answers a periodic log record written at `atMs` (the device's clock) carries, in
    // order: its time board's line tells that hour, its configuration line the configuration
    // of then (Vr7SimulatorState::logTellsConfigurationAsSet, earlierConfiguration).
    QList<QByteArray> periodicLogAnswers(double atMs) const;

private:
    Vr7ControlOutcome answer(const QByteArray& word, const QList<QByteArray>& fields);
    Vr7StreamSettings configuredSettings() const;
    QByteArray configurationBody(const Vr7StreamSettings& settings) const;
    QByteArray statusBody() const;
    QByteArray identifierBody() const;
    QByteArray environmentBody() const;
    QByteArray flashBody() const;
    // The time-reference answer as the device gives it at `atMs` (its clock).
    QByteArray timeReferenceBody(double atMs) const;
    QByteArray scheduleBody() const;
    bool applyConfiguration(const QList<QByteArray>& fields);
    bool applySchedule(const QList<QByteArray>& fields);

    Vr7SimulatorState m_state;
    Vr7SimulatorCalibration m_calibration;
    Vr7SimulatorFirmware m_firmware;
    // Set by the first configuration change since the device started: it takes effect at
    // the next restart.
    bool m_changeAwaitsRestart = false;
    Vr7StreamSettings m_settingsInEffect;
};

#endif // HALVOREN_VR7SIMULATORDEVICE_H
