/*
 * Returns the last configuration set, or a default-constructed one before that; setting it emits
 * no signal.
 */
#include "FakeCalibrationWidget.h"

FakeCalibrationWidget::FakeCalibrationWidget(QWidget* parent)
    : ICalibrationConfigurationWidget(parent)
{
}

void FakeCalibrationWidget::setConfiguration(const CalibrationConfiguration& configuration)
{
    m_configuration = configuration;
}

CalibrationConfiguration FakeCalibrationWidget::getConfiguration() const
{
    return m_configuration;
}
