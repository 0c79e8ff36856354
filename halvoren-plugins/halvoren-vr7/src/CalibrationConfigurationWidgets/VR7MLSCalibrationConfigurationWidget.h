#ifndef VR7MLSCALIBRATIONCONFIGURATIONWIDGET_H
#define VR7MLSCALIBRATIONCONFIGURATIONWIDGET_H

#include "CalibrationConfigurationWidgets/VR7CalibrationConfigurationWidget.h"

namespace MLSCalibrationParameter
{
// The amplitudes the device's maximum-length sequence can take, in digitizer counts.
extern const QVector<double> availablesAmplitude;
}

// Parameters of the maximum-length-sequence calibration: order, amplitude (one of the
// device's fixed amplitudes) and repetitions.
class VR7MLSCalibrationConfigurationWidget : public VR7CalibrationConfigurationWidget
{
    Q_OBJECT
public:
    VR7MLSCalibrationConfigurationWidget();
};

#endif // VR7MLSCALIBRATIONCONFIGURATIONWIDGET_H
