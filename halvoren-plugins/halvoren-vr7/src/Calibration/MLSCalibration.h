#ifndef MLSCALIBRATION_H
#define MLSCALIBRATION_H

#include "Calibration/TimedCalibration.h"

// The device's maximum-length-sequence calibration: repeat × (2^order − 1) samples of
// excitation at the digitizer's sample rate.
class MLSCalibration : public TimedCalibration
{
    Q_OBJECT
public:
    // The longest sequence the duration can be computed for.
    static constexpr int MaximumOrder = 31;

    explicit MLSCalibration(QObject* parent = nullptr);
    ~MLSCalibration() override;

    bool endsItsOwnStreamWhenFinished() const override;

    // (2^order − 1) × repeat × 1000 / sampleRate ms, truncated, plus the margin; false
    // when a parameter is out of range or the duration cannot be waited for.
    static bool expectedDuration(int order, int repeat, int sampleRate, qint64* durationMs);
    // What makes expectedDuration() refuse those parameters, for the operator.
    static QString refusalReason(int order, int repeat, int sampleRate);

protected:
    bool prepare(QByteArray* command, qint64* expectedDurationMs) const override;
};

#endif // MLSCALIBRATION_H
