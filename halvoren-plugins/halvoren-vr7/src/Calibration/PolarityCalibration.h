#ifndef POLARITYCALIBRATION_H
#define POLARITYCALIBRATION_H

#include "Calibration/ICalibration.h"
#include "frames/VR7Frame.h"

// The polarity check: the operator turns the sensor over while an instruction box is
// shown; the calibration starts on the stream's first record and ends on the first record
// after the operator closed the box. Cancelling the box cancels the calibration, and the box
// goes with the calibration when it ends otherwise.
class PolarityCalibration : public ICalibration
{
    Q_OBJECT
public:
    explicit PolarityCalibration(QObject* parent = nullptr);
    ~PolarityCalibration() override;

public Q_SLOTS:
    void exec() override;
    void stopCalib() override;

Q_SIGNALS:
    // Reaches the box in the GUI thread, while it exists.
    void boxCloseRequested();

private Q_SLOTS:
    void onFrameReceived(VR7Frame frame);
    void onMsgBoxClosed();

private:
    bool m_bFirstFrameReceieved = false;
    bool m_bMessageBoxClosed = false;
};

#endif // POLARITYCALIBRATION_H
