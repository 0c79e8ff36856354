#ifndef IDATASOURCEDRIVER_H
#define IDATASOURCEDRIVER_H

#include "ICalibrationConfiguration.h"
#include "IDataSourceConnectionConfiguration.h"

#include <QList>
#include <QVariant>
#include <QtPlugin>

class IDataSource;
class IDataSourceConnectionConfigurationWidget;
class IDataSourceInternalWidget;
class ICalibrationConfigurationWidget;
class QWidget;

typedef int DriverFeaturesFlags;

// Root object of a driver plug-in. Its metadata holds, under "MetaData", the texts
// "name" (required, unique), "version" and "description".
class IDataSourceDriver
{
public:
    enum DataSourceDriverProperty
    {
    };

    virtual ~IDataSourceDriver() = default;

    virtual QVariant getProperty(DataSourceDriverProperty property) const = 0;
    virtual IDataSourceConnectionConfigurationWidget* createDataSourceConnectionConfigurationWidget(QWidget* parent) = 0;
    virtual DataSourceConnectionConfiguration createDataSourceConnectionConfiguration() = 0;
    // Called in the data-source thread, so the new object lives there. Never null.
    virtual IDataSource* createDataSource(DataSourceConnectionConfiguration configuration) = 0;
    virtual QList<IDataSourceInternalWidget*> createDataSourceInternalWidget(QWidget* parent) = 0;
    virtual DriverFeaturesFlags getFeatures() const = 0;
    virtual QList<CalibrationOperationIdentifier> getSupportedCalibrationOperations() const = 0;
    // Null for an operation the driver does not offer; the caller owns the editor.
    virtual ICalibrationConfigurationWidget* createCalibrationConfigurationWidget(CalibrationOperationIdentifier operation) const = 0;
};

#define IDataSourceDriver_iid "org.halvoren.IDataSourceDriver/1.0"
Q_DECLARE_INTERFACE(IDataSourceDriver, IDataSourceDriver_iid)

#endif // IDATASOURCEDRIVER_H
