/*
 * Turns the configured frequency, amplitude and repeat count into the start sentence and the wait
 * that TimedCalibration asks for through prepare(), in canRun() as well as in exec(). The duration
 * is worked out first, so a rejected configuration leaves the command unset.
 */
#include "Calibration/SinusCalibration.h"

#include "frames/VR7FrameManager.h"

using namespace Halvoren::Core::Log;

SinusCalibration::SinusCalibration(QObject* parent)
    : TimedCalibration(parent)
{
}

SinusCalibration::~SinusCalibration() = default;

bool SinusCalibration::expectedDuration(int frequencyMilliHertz, int repeat, qint64* durationMs)
{
    if (frequencyMilliHertz <= 0 || repeat < 1)
        return false;
    // Widened to 64 bits before multiplying, since repeat × 1,000,000 passes the int range from
    // 2148 repeats. 3 periods at 70 mHz give 42857 ms, then 45857 ms with the margin.
    const qint64 duration = qint64(repeat) * 1000 * 1000 / frequencyMilliHertz + MarginMs;
    if (!isWaitableDuration(duration))
        return false;
    *durationMs = duration;
    return true;
}

bool SinusCalibration::prepare(QByteArray* command, qint64* expectedDurationMs) const
{
    const int frequency = m_calibrationConfiguration.value(SinusCalibrationParameter::FREQUENCY_KEY).toInt();
    const int amplitude = m_calibrationConfiguration.value(SinusCalibrationParameter::AMPLITUDE_KEY).toInt();
    const int repeat = m_calibrationConfiguration.value(SinusCalibrationParameter::REPEAT_KEY).toInt();
    if (!expectedDuration(frequency, repeat, expectedDurationMs)) {
        // The operator sees why his start did nothing, whichever view is in front.
        HALVOREN_LOG(m_logger, LogLevels::WarnToast,
                     tr("Paramètres de calibration sinusoïdale invalides : fréquence %1 mHz, répétitions %2")
                         .arg(frequency)
                         .arg(repeat));
        return false;
    }
    *command = m_frameManager->sentences().getStartSinusCalibrationCommand(frequency, amplitude, repeat);
    return true;
}
