/*
 * Declares the class that Qt's plug-in loader creates and the core uses through IDataSourceDriver.
 * Its data sits behind a private pointer, so a new field there leaves this header, and the code
 * that includes it, unchanged.
 */
#ifndef VR7DATASOURCEDRIVER_H
#define VR7DATASOURCEDRIVER_H

#include "IDataSourceDriver.h"
#include "ILogger.h"

#include <QObject>
#include <QScopedPointer>

class VR7DataSourceDriverPrivate;

// The object the plug-in hands to the core: a factory of VR7 data sources, blank
// connection configurations and the plug-in's pages. It holds no device state.
class VR7DataSourceDriver : public QObject, public IDataSourceDriver
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IDataSourceDriver_iid FILE "VR7DataSourceDriver.json")
    Q_INTERFACES(IDataSourceDriver)
public:
    VR7DataSourceDriver();
    // Defined in the .cpp, where the private class is complete: QScopedPointer must see the whole
    // type to delete it, so defaulting the destructor here would break the build of whatever
    // destroys a driver.
    ~VR7DataSourceDriver() override;

    QVariant getProperty(DataSourceDriverProperty property) const override;
    IDataSourceConnectionConfigurationWidget* createDataSourceConnectionConfigurationWidget(QWidget* parent) override;
    IDataSource* createDataSource(DataSourceConnectionConfiguration configuration) override;
    DataSourceConnectionConfiguration createDataSourceConnectionConfiguration() override;
    QList<IDataSourceInternalWidget*> createDataSourceInternalWidget(QWidget* parent) override;
    DriverFeaturesFlags getFeatures() const override;
    virtual void setLogger(HalvorenLogger logger);
    QList<CalibrationOperationIdentifier> getSupportedCalibrationOperations() const override;
    ICalibrationConfigurationWidget* createCalibrationConfigurationWidget(
        CalibrationOperationIdentifier calibrationOperationIdentifier) const override;

private:
    QScopedPointer<VR7DataSourceDriverPrivate> d;
};

#endif // VR7DATASOURCEDRIVER_H
