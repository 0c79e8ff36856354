#ifndef POLARITYCALIBRATION_H
#define POLARITYCALIBRATION_H

#include "Calibration/ICalibration.h"
#include "frames/VR7Frame.h"

#include <QElapsedTimer>

#include <memory>

class PolarityBoxLink;

// The polarity check: the operator turns the sensor over while an instruction box is
// shown; the calibration spans from its own start, told once the stream's first record
// placed it on the device's clock, to the moment the operator closed the box. Cancelling
// the box cancels the calibration, and the box goes whenever the calibration ends otherwise.
class PolarityCalibration : public ICalibration
{
    Q_OBJECT
public:
    explicit PolarityCalibration(QObject* parent = nullptr);
    ~PolarityCalibration() override;

public Q_SLOTS:
    void exec() override;
    void stopCalib() override;

private Q_SLOTS:
    void onFrameReceived(VR7Frame frame);
    void onMsgBoxClosed();
    void onMsgBoxCanceled();

private:
    // Brings the operator's answer in this thread.
    friend class PolarityBoxLink;

    void finish();
    // ms since 1970-01-01 UTC, as far as the device told its clock.
    qint64 deviceNowMs() const;

    bool m_bFirstFrameReceieved = false;
    bool m_bMessageBoxClosed = false;
    // ms since 1970-01-01 UTC, on the device's clock.
    double m_startTime = 0.0;
    // Since the run started: the moment is placed on the device's clock once a record told it.
    QElapsedTimer m_sinceStart;
    // Since the operator closed the box: the moment is placed on the device's clock as the
    // run ends, once the stream told it.
    QElapsedTimer m_sinceConfirmation;
    // Shared with the box, in the GUI thread, once the run asked for it.
    std::shared_ptr<PolarityBoxLink> m_boxLink;
};

#endif // POLARITYCALIBRATION_H
