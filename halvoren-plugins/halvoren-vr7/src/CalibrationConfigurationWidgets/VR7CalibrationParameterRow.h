#ifndef VR7CALIBRATIONPARAMETERROW_H
#define VR7CALIBRATIONPARAMETERROW_H

#include <QString>
#include <QVector>

// One row of a calibration parameter editor: how the device's value (an integer in device
// units) is shown to the operator and edited.
struct VR7CalibrationParameterRow
{
    enum Editor
    {
        IntegerSpinBox,
        DecimalSpinBox,
        // A choice among fixed device values, shown in user units.
        ValueChoice
    };

    QString name;
    QString key;
    // User value = device value × deviceUnit; 1 keeps integers as they are.
    double deviceUnit = 1.0;
    int defaultDeviceValue = 0;
    QString suffix;
    // Follows the value where it is described in words.
    QString describedUnit;
    Editor editor = IntegerSpinBox;
    double minimum = 0.0;
    double maximum = 0.0;
    // Device values offered by a ValueChoice, in order.
    QVector<double> choices;

    bool holdsDecimal() const { return deviceUnit != 1.0; }
    double toUser(double deviceValue) const { return deviceValue * deviceUnit; }
    double toDevice(double userValue) const { return userValue / deviceUnit; }
};

#endif // VR7CALIBRATIONPARAMETERROW_H
