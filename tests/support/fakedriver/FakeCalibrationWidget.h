/*
 * A calibration widget with no controls of its own: a configuration goes in and comes out through
 * one stored field, so what is read back never depends on operator input.
 */
#ifndef HALVOREN_FAKECALIBRATIONWIDGET_H
#define HALVOREN_FAKECALIBRATIONWIDGET_H

#include "ICalibrationConfigurationWidget.h"

class FakeCalibrationWidget : public ICalibrationConfigurationWidget
{
    Q_OBJECT
public:
    explicit FakeCalibrationWidget(QWidget* parent = nullptr);

    void setConfiguration(const CalibrationConfiguration& configuration) override;
    CalibrationConfiguration getConfiguration() const override;

Q_SIGNALS:
    void configurationChanged();

private:
    CalibrationConfiguration m_configuration;
};

#endif // HALVOREN_FAKECALIBRATIONWIDGET_H
