/*
 * Supplies the rows for the maximum-length-sequence calibration; the base class does all the
 * showing, editing and converting. The rows are built once, as the widget is constructed, and
 * carry defaults in device units.
 */
#include "CalibrationConfigurationWidgets/VR7MLSCalibrationConfigurationWidget.h"

#include "CalibrationConfigurationWidgets/VR7CalibrationUnits.h"

// At 0.006 Pa per count these are 15, 30 and 60 Pa.
const QVector<double> MLSCalibrationParameter::availablesAmplitude = {2500, 5000, 10000};

namespace {

QVector<VR7CalibrationParameterRow> mlsRows()
{
    VR7CalibrationParameterRow order;
    order.name = VR7MLSCalibrationConfigurationWidget::tr("Ordre");
    order.key = MLSCalibrationParameter::ORDER_KEY;
    // Without a deviceUnit the row keeps whole numbers; 13 means a sequence of 2^13 − 1 = 8191
    // samples.
    order.defaultDeviceValue = 13;
    order.editor = VR7CalibrationParameterRow::IntegerSpinBox;
    order.minimum = 2;
    order.maximum = 15;

    VR7CalibrationParameterRow amplitude;
    amplitude.name = VR7MLSCalibrationConfigurationWidget::tr("Amplitude");
    amplitude.key = MLSCalibrationParameter::AMPLITUDE_KEY;
    amplitude.deviceUnit = VR7CalibrationUnits::PascalPerCount;
    amplitude.defaultDeviceValue = 10000;
    amplitude.suffix = QStringLiteral(" Pa");
    amplitude.describedUnit = amplitude.suffix;
    amplitude.editor = VR7CalibrationParameterRow::ValueChoice;
    amplitude.choices = MLSCalibrationParameter::availablesAmplitude;

    VR7CalibrationParameterRow repeat;
    repeat.name = VR7MLSCalibrationConfigurationWidget::tr("Répétition");
    // The leading space is needed, as the description appends this straight to the number: "4
    // répétitions".
    repeat.describedUnit = VR7MLSCalibrationConfigurationWidget::tr(" répétitions");
    repeat.key = MLSCalibrationParameter::REPEAT_KEY;
    repeat.defaultDeviceValue = 4;
    repeat.editor = VR7CalibrationParameterRow::IntegerSpinBox;
    repeat.minimum = 1;
    repeat.maximum = 65535;

    // This order is the order of the table's rows; configurations go by key and don't depend on
    // it.
    return {order, amplitude, repeat};
}

} // namespace

VR7MLSCalibrationConfigurationWidget::VR7MLSCalibrationConfigurationWidget()
    : VR7CalibrationConfigurationWidget(mlsRows(), MLSCalibrationParameter::DIGITIZER_KEY)
{
    resize(361, 253);
}
