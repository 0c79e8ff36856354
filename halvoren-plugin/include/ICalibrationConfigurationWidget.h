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
};

#endif // ICALIBRATIONCONFIGURATIONWIDGET_H
