/*
 * Works out how long a maximum-length-sequence run lasts and builds the sentence that starts it.
 * prepare() reads the parameters, has expectedDuration() check them, and asks for the sentence
 * only once they pass; otherwise refusalReason() words the refusal for the operator.
 */
#include "Calibration/MLSCalibration.h"

#include "frames/VR7FrameManager.h"
#include "utils/qt/OperatorLocale.h"

#include <cmath>
#include <limits>


using namespace Halvoren::Core::Log;

MLSCalibration::MLSCalibration(QObject* parent)
    : TimedCalibration(parent)
{
}

MLSCalibration::~MLSCalibration() = default;

bool MLSCalibration::endsItsOwnStreamWhenFinished() const
{
    // Finished once the stream delivered the whole run.
    return true;
}

// Order 10 repeated twice at 100 Hz gives 1023 × 2 = 2046 samples, so 20460 ms plus MarginMs. The
// output is written only on success.
bool MLSCalibration::expectedDuration(int order, int repeat, int sampleRate, qint64* durationMs)
{
    if (order < 1 || order > MaximumOrder || repeat < 1 || sampleRate <= 0)
        return false;
    // Both factors stay below 2^31, so their product fits in 64 bits; its count of ms may not.
    const qint64 samples = ((qint64(1) << order) - 1) * repeat;
    // Tested before multiplying by 1000, which could overflow: order 31 repeated 4294968 times is
    // refused here.
    if (samples > std::numeric_limits<qint64>::max() / 1000)
        return false;
    const qint64 duration = samples * 1000 / sampleRate + MarginMs;
    if (!isWaitableDuration(duration))
        return false;
    *durationMs = duration;
    return true;
}

// Tests in the same order as expectedDuration(), and is meant for parameters it refused:
// acceptable ones would still get the last message.
QString MLSCalibration::refusalReason(int order, int repeat, int sampleRate)
{
    if (order < 1 || order > MaximumOrder)
        return tr("Calibration MLS refusée : ordre %1 hors des limites (de 1 à %2)").arg(order).arg(MaximumOrder);
    if (repeat < 1)
        return tr("Calibration MLS refusée : nombre de répétitions %1 (au moins 1)").arg(repeat);
    if (sampleRate <= 0)
        return tr("Calibration MLS refusée : fréquence d'échantillonnage du VR7 inconnue (%1 Hz)").arg(sampleRate);
    // Order and repetitions are each acceptable: their product, the sequence's length, is not.
    const double days = (std::ldexp(1.0, order) - 1.0) * repeat / sampleRate / 86400.0;
    // Computed in floating point, since the count of ms may not fit an integer, and without the
    // margin: order 31 once at 100 Hz shows 248.6 days.
    return tr("Calibration MLS refusée : la séquence d'ordre %1 répétée %2 fois durerait %3 jours à %4 Hz, "
              "plus que l'attente possible de la fin de la calibration")
        .arg(order)
        .arg(repeat)
        .arg(OperatorLocale::fixed(days, 1))
        .arg(sampleRate);
}

// Needs the frame manager set beforehand. An order or repeat that is missing or not a number reads
// as 0 and is refused, leaving the command untouched.
bool MLSCalibration::prepare(QByteArray* command, qint64* expectedDurationMs) const
{
    const int order = m_calibrationConfiguration.value(MLSCalibrationParameter::ORDER_KEY).toInt();
    const int amplitude = m_calibrationConfiguration.value(MLSCalibrationParameter::AMPLITUDE_KEY).toInt();
    const int repeat = m_calibrationConfiguration.value(MLSCalibrationParameter::REPEAT_KEY).toInt();
    const int sampleRate = m_frameManager->getFe();
    if (!expectedDuration(order, repeat, sampleRate, expectedDurationMs)) {
        // The operator sees why his start did nothing, whichever view is in front.
        HALVOREN_LOG(m_logger, LogLevels::WarnToast, refusalReason(order, repeat, sampleRate));
        return false;
    }
    *command = m_frameManager->sentences().getStartMLSCalibrationCommand(order, amplitude, repeat);
    return true;
}
