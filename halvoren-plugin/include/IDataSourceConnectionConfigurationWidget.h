#ifndef IDATASOURCECONNECTIONCONFIGURATIONWIDGET_H
#define IDATASOURCECONNECTIONCONFIGURATIONWIDGET_H

#include "IDataSourceConnectionConfiguration.h"

#include <QWidget>

// Editor of a driver's connection settings. Implementations declare the signal
// configurationChanged(), which the connection dialog connects by name.
class IDataSourceConnectionConfigurationWidget : public QWidget
{
public:
    explicit IDataSourceConnectionConfigurationWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    virtual DataSourceConnectionConfiguration createDisplayedConfiguration() const = 0;
    virtual bool isValid() const = 0;
};

#endif // IDATASOURCECONNECTIONCONFIGURATIONWIDGET_H
