#include "Calibration/MLSCalibration.h"

#include "frames/VR7FrameManager.h"

#include <limits>


using namespace Halvoren::Core::Log;

MLSCalibration::MLSCalibration(QObject* parent)
    : TimedCalibration(parent)
{
}

MLSCalibration::~MLSCalibration() = default;

bool MLSCalibration::expectedDuration(int order, int repeat, int sampleRate, qint64* durationMs)
{
    if (order < 1 || order > MaximumOrder || repeat < 1 || sampleRate <= 0)
        return false;
    // Both factors stay below 2^31, so their product fits in 64 bits; its count of ms may not.
    const qint64 samples = ((qint64(1) << order) - 1) * repeat;
    if (samples > std::numeric_limits<qint64>::max() / 1000)
        return false;
    const qint64 duration = samples * 1000 / sampleRate + MarginMs;
    if (!isWaitableDuration(duration))
        return false;
    *durationMs = duration;
    return true;
}

bool MLSCalibration::prepare(QByteArray* command, qint64* expectedDurationMs) const
{
    const int order = m_calibrationConfiguration.value(MLSCalibrationParameter::ORDER_KEY).toInt();
    const int amplitude = m_calibrationConfiguration.value(MLSCalibrationParameter::AMPLITUDE_KEY).toInt();
    const int repeat = m_calibrationConfiguration.value(MLSCalibrationParameter::REPEAT_KEY).toInt();
    const int sampleRate = m_frameManager->getFe();
    if (!expectedDuration(order, repeat, sampleRate, expectedDurationMs)) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Paramètres de calibration MLS invalides : ordre %1 (de 1 à %2), répétitions %3, fréquence "
                        "d'échantillonnage %4 Hz")
                         .arg(order)
                         .arg(MaximumOrder)
                         .arg(repeat)
                         .arg(sampleRate));
        return false;
    }
    *command = m_frameManager->getStartMLSCalibrationCommand(order, amplitude, repeat);
    return true;
}
