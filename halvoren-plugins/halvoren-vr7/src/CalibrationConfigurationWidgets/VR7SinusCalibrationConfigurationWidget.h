#ifndef VR7SINUSCALIBRATIONCONFIGURATIONWIDGET_H
#define VR7SINUSCALIBRATIONCONFIGURATIONWIDGET_H

#include "CalibrationConfigurationWidgets/VR7CalibrationConfigurationWidget.h"

// Parameters of the sine calibration: frequency, amplitude and repetitions.
class VR7SinusCalibrationConfigurationWidget : public VR7CalibrationConfigurationWidget
{
    Q_OBJECT
public:
    VR7SinusCalibrationConfigurationWidget();
};

#endif // VR7SINUSCALIBRATIONCONFIGURATIONWIDGET_H
