/*
 * Supplies the rows for the sine calibration to the base class, which builds the table from them
 * and converts the values. Frequency and amplitude are decimals in user units, repetitions a plain
 * integer. Unlike the maximum-length sequence, the amplitude is a range and not a fixed choice.
 */
#include "CalibrationConfigurationWidgets/VR7SinusCalibrationConfigurationWidget.h"

#include "CalibrationConfigurationWidgets/VR7CalibrationUnits.h"

namespace {

QVector<VR7CalibrationParameterRow> sinusRows()
{
    VR7CalibrationParameterRow frequency;
    frequency.name = VR7SinusCalibrationConfigurationWidget::tr("Fréquence");
    frequency.key = SinusCalibrationParameter::FREQUENCY_KEY;
    frequency.deviceUnit = VR7CalibrationUnits::HertzPerDeviceUnit;
    // In device units, unlike the limits below: 1000 × 0.001 shows as 1 Hz.
    frequency.defaultDeviceValue = 1000;
    frequency.suffix = QStringLiteral(" Hz");
    frequency.describedUnit = frequency.suffix;
    frequency.editor = VR7CalibrationParameterRow::DecimalSpinBox;
    // Limits are in user units: 0.04 to 60 Hz is 40 to 60000 in device units.
    frequency.minimum = 0.04;
    frequency.maximum = 60;

    VR7CalibrationParameterRow amplitude;
    amplitude.name = VR7SinusCalibrationConfigurationWidget::tr("Amplitude");
    amplitude.key = SinusCalibrationParameter::AMPLITUDE_KEY;
    amplitude.deviceUnit = VR7CalibrationUnits::PascalPerCount;
    amplitude.defaultDeviceValue = 10000;
    amplitude.suffix = QStringLiteral(" Pa");
    amplitude.describedUnit = amplitude.suffix;
    amplitude.editor = VR7CalibrationParameterRow::DecimalSpinBox;
    amplitude.minimum = 0;
    // 60 Pa is 10000 counts, so the default amplitude sits at the upper limit.
    amplitude.maximum = 60;

    VR7CalibrationParameterRow repeat;
    repeat.name = VR7SinusCalibrationConfigurationWidget::tr("Répétition");
    repeat.describedUnit = VR7SinusCalibrationConfigurationWidget::tr(" répétitions");
    repeat.key = SinusCalibrationParameter::REPEAT_KEY;
    repeat.defaultDeviceValue = 10;
    repeat.editor = VR7CalibrationParameterRow::IntegerSpinBox;
    repeat.minimum = 1;
    repeat.maximum = 65535;

    return {frequency, amplitude, repeat};
}

} // namespace

VR7SinusCalibrationConfigurationWidget::VR7SinusCalibrationConfigurationWidget()
    : VR7CalibrationConfigurationWidget(sinusRows(), SinusCalibrationParameter::DIGITIZER_KEY)
{
    resize(400, 300);
}
