#ifndef HALVOREN_VR7SIMULATORCALIBRATION_H
#define HALVOREN_VR7SIMULATORCALIBRATION_H

#include <QByteArray>
#include <QList>

// The excitations the simulated VR7 runs: a sine or MLS runs until its length has passed or
// a stop comes, and the pressure samples taken while a sine runs carry it.
class Vr7SimulatorCalibration
{
public:
    // A sine or MLS start ("PVR7CALSINSTART", "PVR7CALMLSSTART") with its three fields; false
    // when the device refuses them. An MLS lasts its sequences at this sample rate (Hz).
    bool start(const QByteArray& word, const QList<QByteArray>& fields, double deviceNowMs, int sampleRate);
    void stop(double deviceNowMs);
    bool isRunning() const;
    // The start commands taken, in order, since the last clearHistory().
    QList<QByteArray> startedCommands() const;
    void clearHistory();
    // What the sine excitations add to the pressure sample taken then (device time).
    qint32 excitationAt(double timeMs) const;

private:
    // A sine excitation as the sensor felt it, in device time: its samples carry it for good.
    struct SineExcitation
    {
        double startMs = 0.0;
        double endMs = 0.0;
        double frequencyHz = 0.0;
    };

    // A stop or a new start ends the sine under way now.
    void endSine(double deviceNowMs);

    // The excitation under way ends then (wall time, ms since the epoch); 0 when none runs.
    qint64 m_endMs = 0;
    QList<QByteArray> m_startedCommands;
    // Every sine excitation since the simulator began, the last one possibly running.
    QList<SineExcitation> m_sines;
};

#endif // HALVOREN_VR7SIMULATORCALIBRATION_H
