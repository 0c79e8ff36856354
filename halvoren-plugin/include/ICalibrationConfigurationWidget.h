#ifndef ICALIBRATIONCONFIGURATIONWIDGET_H
#define ICALIBRATIONCONFIGURATIONWIDGET_H

#include "ICalibrationConfiguration.h"

#include <QWidget>

// Editor of one calibration operation's parameters. Implementations declare the signal
// configurationChanged(), which the validation view connects by name.
class ICalibrationConfigurationWidget : public QWidget
{
public:
    explicit ICalibrationConfigurationWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    virtual void setConfiguration(const CalibrationConfiguration& configuration) = 0;
    virtual CalibrationConfiguration getConfiguration() const = 0;
    // The parameters as the operator reads them: each value in the unit he enters it in,
    // with that unit, for records and reports. Editors whose values are the operator's
    // already give them unchanged.
    virtual QVariantMap describeConfiguration(const CalibrationConfiguration& configuration) const
    {
        return configuration;
    }
};

#endif // ICALIBRATIONCONFIGURATIONWIDGET_H
