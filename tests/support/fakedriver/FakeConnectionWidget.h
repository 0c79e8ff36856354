/*
 * A connection widget with no fields to fill in: the configuration it creates does not depend on
 * anything shown or set before.
 */
#ifndef HALVOREN_FAKECONNECTIONWIDGET_H
#define HALVOREN_FAKECONNECTIONWIDGET_H

#include "IDataSourceConnectionConfigurationWidget.h"

class FakeConnectionWidget : public IDataSourceConnectionConfigurationWidget
{
    Q_OBJECT
public:
    explicit FakeConnectionWidget(QWidget* parent = nullptr);

    DataSourceConnectionConfiguration createDisplayedConfiguration() const override;
    bool isValid() const override;

Q_SIGNALS:
    void configurationChanged();
};

#endif // HALVOREN_FAKECONNECTIONWIDGET_H
