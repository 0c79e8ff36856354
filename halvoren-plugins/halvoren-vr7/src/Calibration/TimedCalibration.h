#ifndef TIMEDCALIBRATION_H
#define TIMEDCALIBRATION_H

#include "Calibration/ICalibration.h"
#include "commands/VR7Command.h"
#include "frames/VR7Frame.h"

#include <QByteArray>
#include <QPointer>

// A calibration whose excitation the device generates by itself on a start command: the
// procedure sends that command, announces the start one second after the device's
// acknowledgement and the end once the expected duration has passed and the stream has
// delivered the run up to its end (a frozen device's run is not complete).
class TimedCalibration : public ICalibration
{
    Q_OBJECT
public:
    // Added to the device's run time, so that the announced window holds all of it.
    static constexpr qint64 MarginMs = 3000;
    // Between the device's acknowledgement and the first excitation sample.
    static constexpr qint64 StartDelayMs = 1000;

    explicit TimedCalibration(QObject* parent = nullptr);
    ~TimedCalibration() override;

    bool canRun() const override;
    VR7OwedCalibrationStops::Cause leftRunningCause() const override;
    bool isRefusedByTheDevice() const override;
    bool isAwaitingTheDevice() const override;

public Q_SLOTS:
    void exec() override;
    // Asks the device to stop, waits for its answer, then reports the calibration
    // canceled; a stop written already is not written again.
    void stopCalib() override;
    // Asks the device to stop and waits for its answer, as stopCalib() does; the run ends
    // with the link.
    void stopOnTheDeviceBeforeClose() override;

protected Q_SLOTS:
    virtual void fireFinished();

private Q_SLOTS:
    void onFrameReceived(const VR7Frame& frame);

protected:
    // The start sentence and the expected duration (ms, margin included) of the configured
    // parameters; false, with the reason logged, when they cannot run.
    virtual bool prepare(QByteArray* command, qint64* expectedDurationMs) const = 0;
    // Whether a duration in ms, margin included, can be waited for.
    static bool isWaitableDuration(qint64 expectedDurationMs);

    qint64 m_startTimestamp = 0;
    int m_expectedDuration = 0;

private:
    // The device's clock stepped under the run: its excitation is stopped and the run fails.
    void failOnClockStep();
    // Writes the stop and waits for the device's answer, telling an OK; the run may end
    // meanwhile.
    VR7Command::Result exchangeStop();
    // exchangeStop(), then a stop the device did not take is told and its cause kept; false
    // when the procedure went or was canceled during the wait.
    bool stopOnTheDevice();
    // Why a stop the device did not take with OK leaves its excitation possibly running.
    VR7OwedCalibrationStops::Cause causeOfUntakenStop(VR7Command::Result stopped) const;

    // The end of the latest data record the stream delivered since the start (ms since
    // 1970-01-01 UTC, on the device's clock).
    double m_deliveredUntilMs = 0.0;
    // The expected duration passed while the stream had not yet delivered the whole run.
    bool m_awaitingRunEnd = false;
    // The start sentence was written: the device may run the excitation.
    bool m_startWritten = false;
    // The start was written and its answer not yet come.
    bool m_startAwaited = false;
    // The start's exchange while the start runs, listening for its answer even after its
    // time-out: a stop asked for meanwhile waits for it, and knows whose answer comes first.
    QPointer<VR7Command> m_startExchange;
    // The stop sentence was written: one is enough, and none may follow a closed link.
    bool m_stopWritten = false;
    // The start's answer outstanding, the one answer read after the stop may have been the
    // start's: the stop is unconfirmed.
    bool m_stopAnswerAmbiguous = false;
    // The stop was written and its answer not yet come: a run that ends meanwhile owes it.
    bool m_stopAwaited = false;
    VR7OwedCalibrationStops::Cause m_leftRunningCause = VR7OwedCalibrationStops::Cause::RunUnderWay;
    // The run's records stepped out of their time line: it ends as a failure, never complete.
    bool m_clockStepped = false;
    // The device answered the start with a refusal.
    bool m_startRefused = false;
};

#endif // TIMEDCALIBRATION_H
