#ifndef NOISESENSORCALIBRATION_H
#define NOISESENSORCALIBRATION_H

#include "Calibration/ICalibration.h"
#include "frames/VR7Frame.h"
#include "Utils/VR7WindowCoverage.h"

// The sensor-noise measurement: nothing is sent; the calibration is the window of the
// device's memory that the stream carries, and ends when the device closes that stream.
class NoiseSensorCalibration : public ICalibration
{
    Q_OBJECT
public:
    explicit NoiseSensorCalibration(QObject* parent = nullptr);
    ~NoiseSensorCalibration() override;

public Q_SLOTS:
    void exec() override;
    void onFrameReceived(VR7Frame frame);

private:
    // A window was asked for: it is the calibration's span.
    bool hasWindow() const;
    void announceWindowStart();
    // The window's end as the device serves it: a channel whose records stop before it
    // lacks the rest (the device closed the window early: its clock may have stepped
    // ahead past the end). False, told, when one does.
    bool windowIsWhole();

    bool m_windowStartAnnounced = false;

    // The time of the last record the stream brought, ms since 1970-01-01 UTC; -1 before.
    qint64 m_lastRecordTime = -1;
    VR7WindowCoverage m_coverage;
};

#endif // NOISESENSORCALIBRATION_H
