/*
 * Lets a test load a driver through Qt's plug-in loader and look behind it. Q_INTERFACES names
 * both interfaces, so qobject_cast on the loaded object finds IDataSourceDriver for the core's
 * calls and IFakeDriverControl for the test's. The last data source and the count of live ones are
 * the state kept for that second interface, next to a mutex.
 */
#ifndef HALVOREN_FAKEDRIVER_H
#define HALVOREN_FAKEDRIVER_H

#include "IDataSourceDriver.h"
#include "IFakeDriverControl.h"

#include <QMutex>
#include <QObject>

// A driver plug-in for the tests: real plug-in metadata, a scripted data source, and one
// page or editor of each kind the core hands out.
class FakeDriver : public QObject, public IDataSourceDriver, public IFakeDriverControl
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IDataSourceDriver_iid FILE "fakedriver.json")
    Q_INTERFACES(IDataSourceDriver IFakeDriverControl)
public:
    QVariant getProperty(DataSourceDriverProperty property) const override;
    IDataSourceConnectionConfigurationWidget* createDataSourceConnectionConfigurationWidget(QWidget* parent) override;
    DataSourceConnectionConfiguration createDataSourceConnectionConfiguration() override;
    IDataSource* createDataSource(DataSourceConnectionConfiguration configuration) override;
    QList<IDataSourceInternalWidget*> createDataSourceInternalWidget(QWidget* parent) override;
    DriverFeaturesFlags getFeatures() const override;
    QList<CalibrationOperationIdentifier> getSupportedCalibrationOperations() const override;
    ICalibrationConfigurationWidget* createCalibrationConfigurationWidget(
        CalibrationOperationIdentifier operation) const override;

    QObject* lastDataSource() const override;
    int liveDataSources() const override;

private:
    // Mutable, so that const members such as lastDataSource() can lock it.
    mutable QMutex m_mutex;
    QObject* m_lastDataSource = nullptr;
    int m_liveDataSources = 0;
};

#endif // HALVOREN_FAKEDRIVER_H
