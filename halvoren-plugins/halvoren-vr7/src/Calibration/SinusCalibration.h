#ifndef SINUSCALIBRATION_H
#define SINUSCALIBRATION_H

#include "Calibration/TimedCalibration.h"

// The device's sine calibration: repeat periods of a sine of the given frequency (mHz).
class SinusCalibration : public TimedCalibration
{
    Q_OBJECT
public:
    explicit SinusCalibration(QObject* parent = nullptr);
    ~SinusCalibration() override;

    // repeat × 1000 × 1000 / frequency ms, truncated, plus the margin; false when a
    // parameter is out of range or the duration cannot be waited for.
    static bool expectedDuration(int frequencyMilliHertz, int repeat, qint64* durationMs);

protected:
    bool prepare(QByteArray* command, qint64* expectedDurationMs) const override;
};

#endif // SINUSCALIBRATION_H
