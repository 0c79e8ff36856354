#ifndef ICALIBRATION_H
#define ICALIBRATION_H

#include "HalvorenPluginTypes.h"
#include "ICalibrationConfiguration.h"
#include "ILogger.h"
#include "Utils/VR7OwedCalibrationStops.h"
#include "Utils/VR7RecordTimeLine.h"

#include <QObject>

class VR7DeviceClock;
class VR7DeviceManager;
class VR7FrameManager;
struct VR7Frame;

// One calibration procedure run on the device inside a SeedLink acquisition. It reports
// its course by its four signals (times in ms since 1970-01-01 UTC); the data source
// releases it once it finished, failed or was canceled.
class ICalibration : public QObject
{
    Q_OBJECT
public:
    explicit ICalibration(QObject* parent = nullptr);
    ~ICalibration() override;

    virtual void setConfiguration(CalibrationConfiguration configuration);
    CalibrationConfiguration getConfiguration() const;
    VR7FrameManager* getFrameManager() const;
    void setFrameManager(VR7FrameManager* frameManager);
    VR7DeviceManager* getDeviceManager() const;
    void setDeviceManager(VR7DeviceManager* deviceManager);
    // The connection's clock of the device, which the run's times are on.
    void setDeviceClock(const VR7DeviceClock* deviceClock);
    // The acquisition that carries the calibration (a noise measurement's window).
    void setAcquisition(const ParamAcquisitionData& acquisition);
    bool wasCanceled() const;
    // Canceled by the operator through the procedure's own means (its box), not by a stop
    // of the data source.
    bool wasCanceledByOperator() const;
    // Whether the configured parameters can run, the reason logged when not: asked before
    // anything is sent for the calibration.
    virtual bool canRun() const;
    // Why the device may still run what it was sent, when the run ends without the device
    // confirming its stop.
    virtual VR7OwedCalibrationStops::Cause leftRunningCause() const;
    // Failed because the device refused its start, which the procedure told the operator,
    // naming what was refused: nothing of it runs.
    virtual bool isRefusedByTheDevice() const;
    // Whether the run, once finished, ends the stream it opened itself: an MLS does, its
    // records all delivered; a sine leaves its live signal to the operator's ■, and a
    // polarity's records may still come.
    virtual bool endsItsOwnStreamWhenFinished() const;
    // An answer of the device to what the procedure sent (its start, its stop) is awaited in
    // a nested loop of the data-source thread: the link must not close under it.
    virtual bool isAwaitingTheDevice() const;
    void setLogger(HalvorenLogger logger);

public Q_SLOTS:
    virtual void exec() = 0;
    // Sends nothing: marks the procedure canceled and says so.
    virtual void stopCalib();
    // The link is about to close under the procedure: what the device runs for it is told
    // to stop now, and its answer awaited, so that the device's OK settles what the run owes.
    // Nothing to stop by default.
    virtual void stopOnTheDeviceBeforeClose();

Q_SIGNALS:
    void finished(double timestamp);
    void started(double timestamp);
    void error();
    void canceled();
    // A start that makes the device run for runLengthMs on its own is about to be sent: its
    // stop is owed from now. Told before the sentence is written.
    void startAboutToBeSent(qint64 runLengthMs);
    // The device acknowledged that start: its run began at deviceStartMs on its clock.
    void startTaken(qint64 deviceStartMs);
    // The device answered OK to a stop: it runs nothing of the calibration any more.
    void stopTaken();
    // The answer isAwaitingTheDevice() told of came, or its time-out ran out.
    void deviceAwaitEnded();

protected:
    // A record of the run's stream. False, the step told, when the device's clock stepped
    // under the run: its records no longer follow one another and the run cannot be
    // complete, whatever span they reach.
    bool followsTimeLine(const VR7Frame& frame);

    CalibrationConfiguration m_calibrationConfiguration;
    VR7FrameManager* m_frameManager = nullptr;
    VR7DeviceManager* m_deviceManager = nullptr;
    const VR7DeviceClock* m_deviceClock = nullptr;
    ParamAcquisitionData m_acquisition;
    bool m_bCanceled = false;
    bool m_canceledByOperator = false;
    HalvorenLogger m_logger;

private:
    VR7RecordTimeLine m_timeLine;
};

#endif // ICALIBRATION_H
