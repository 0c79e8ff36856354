#include "Calibration/ICalibration.h"

#include "Utils/SilentLogger.h"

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

void ICalibration::setLogger(HalvorenLogger logger)
{
    m_logger = SilentLogger::orSilent(logger);
}

void ICalibration::stopOnTheDeviceBeforeClose()
{
}

void ICalibration::stopCalib()
{
    m_bCanceled = true;
    Q_EMIT canceled();
}
