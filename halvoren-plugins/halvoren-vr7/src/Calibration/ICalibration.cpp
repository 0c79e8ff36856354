/*
 * Keeps what the calibration procedures share: configuration, device access, logger, cancel flags
 * and the time line of the records. The manager and clock pointers are only borrowed: they start
 * null, are set from outside and are not deleted here. The virtual defaults describe a procedure
 * that can always run, awaits no answer and has nothing to stop, so a subclass overrides just what
 * differs.
 */
#include "Calibration/ICalibration.h"

#include "frames/VR7Frame.h"
#include "Utils/SilentLogger.h"
#include "utils/timeConversion/UtcText.h"

// HALVOREN_LOG dereferences its logger without a null test, so one is in place from construction.
ICalibration::ICalibration(QObject* parent)
    : QObject(parent), m_logger(SilentLogger::instance())
{
}

ICalibration::~ICalibration() = default;

void ICalibration::setConfiguration(CalibrationConfiguration configuration)
{
    m_calibrationConfiguration = configuration;
}

CalibrationConfiguration ICalibration::getConfiguration() const
{
    return m_calibrationConfiguration;
}

VR7FrameManager* ICalibration::getFrameManager() const
{
    return m_frameManager;
}

void ICalibration::setFrameManager(VR7FrameManager* frameManager)
{
    m_frameManager = frameManager;
}

VR7DeviceManager* ICalibration::getDeviceManager() const
{
    return m_deviceManager;
}

void ICalibration::setDeviceManager(VR7DeviceManager* deviceManager)
{
    m_deviceManager = deviceManager;
}

void ICalibration::setDeviceClock(const VR7DeviceClock* deviceClock)
{
    m_deviceClock = deviceClock;
}

void ICalibration::setAcquisition(const ParamAcquisitionData& acquisition)
{
    m_acquisition = acquisition;
}

bool ICalibration::wasCanceledByOperator() const
{
    return m_canceledByOperator;
}

bool ICalibration::wasCanceled() const
{
    return m_bCanceled;
}

bool ICalibration::canRun() const
{
    return true;
}

VR7OwedCalibrationStops::Cause ICalibration::leftRunningCause() const
{
    return VR7OwedCalibrationStops::Cause::RunUnderWay;
}

bool ICalibration::isRefusedByTheDevice() const
{
    return false;
}

bool ICalibration::endsItsOwnStreamWhenFinished() const
{
    return false;
}

bool ICalibration::isAwaitingTheDevice() const
{
    return false;
}

void ICalibration::setLogger(HalvorenLogger logger)
{
    m_logger = SilentLogger::orSilent(logger);
}

void ICalibration::stopOnTheDeviceBeforeClose()
{
}

// The flag is set before the signal, so a slot called directly already reads wasCanceled() as
// true. The operator's own flag is left alone, which keeps the two kinds of cancel apart.
void ICalibration::stopCalib()
{
    m_bCanceled = true;
    Q_EMIT canceled();
}

bool ICalibration::followsTimeLine(const VR7Frame& frame)
{
    if (frame.type != SEEDLINK_FRAME)
        return true;
    const double stepMs =
        m_timeLine.follow(frame.channel, static_cast<double>(frame.timestamp), frame.endMs, frame.packetNumber);
    // Zero means the record continues its channel; any other value is the step, in ms, that the
    // message reports.
    if (stepMs == 0.0)
        return true;
    // previousEndMs() is read after follow(), and must still give the end of the record before the
    // step. The four texts go into one arg() call, so a % sign in a channel name is not taken for
    // a place marker.
    HALVOREN_LOG(m_logger, Halvoren::Core::Log::LogLevels::ErrorToast,
                 tr("Étalonnage non terminé : l'horloge du VR7 a sauté de %1 pendant l'étalonnage (voie %2 : un "
                    "enregistrement finit le %3 UTC, le suivant commence le %4 UTC, à l'heure du VR7) ; ses données "
                    "ne se suivent plus dans le temps")
                     .arg(VR7RecordTimeLine::stepText(stepMs), frame.channel,
                          UtcText::toMillisecond(m_timeLine.previousEndMs(frame.channel)),
                          UtcText::toMillisecond(static_cast<double>(frame.timestamp))));
    return false;
}
