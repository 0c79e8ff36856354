/*
 * Gives a new default configuration on each call and always reports itself valid, so no input is
 * needed.
 */
#include "FakeConnectionWidget.h"

#include "FakeConnectionConfiguration.h"

FakeConnectionWidget::FakeConnectionWidget(QWidget* parent)
    : IDataSourceConnectionConfigurationWidget(parent)
{
}

DataSourceConnectionConfiguration FakeConnectionWidget::createDisplayedConfiguration() const
{
    return DataSourceConnectionConfiguration(new FakeConnectionConfiguration);
}

bool FakeConnectionWidget::isValid() const
{
    return true;
}
