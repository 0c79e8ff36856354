/*
 * Creates fake data sources with their configurations and widgets. Under a mutex it keeps the last
 * source made and the number still alive, so tests can reach the source the program asked for and
 * check that it was destroyed. Nothing here deletes a source: that falls to whoever asked for it.
 */
#include "FakeDriver.h"

#include "FakeCalibrationWidget.h"
#include "FakeConnectionConfiguration.h"
#include "FakeConnectionWidget.h"
#include "FakeDataSource.h"
#include "FakeInternalWidget.h"

#include <QMutexLocker>

QVariant FakeDriver::getProperty(DataSourceDriverProperty property) const
{
    Q_UNUSED(property)
    return QVariant();
}

IDataSourceConnectionConfigurationWidget* FakeDriver::createDataSourceConnectionConfigurationWidget(QWidget* parent)
{
    return new FakeConnectionWidget(parent);
}

DataSourceConnectionConfiguration FakeDriver::createDataSourceConnectionConfiguration()
{
    return DataSourceConnectionConfiguration(new FakeConnectionConfiguration);
}

IDataSource* FakeDriver::createDataSource(DataSourceConnectionConfiguration configuration)
{
    // A null configuration still gives a source. A refusal leaves the last source and the count as
    // they were.
    if (configuration && configuration->getConfiguration().value(FakeConnectionConfiguration::RefuseSourceKey).toBool())
        return nullptr;

    auto* dataSource = new FakeDataSource(configuration);
    QMutexLocker locker(&m_mutex);
    m_lastDataSource = dataSource;
    ++m_liveDataSources;
    // Direct: the source is destroyed in its own thread, not the driver's.
    connect(dataSource, &QObject::destroyed, [this, dataSource] {
        // Locked because this runs in whichever thread destroys the source. The FakeDataSource
        // part is already gone by then, so the pointer may only be compared. The driver is
        // captured too, and must outlive its sources.
        QMutexLocker locker(&m_mutex);
        --m_liveDataSources;
        // With A made and then B, destroying A lowers the count from 2 to 1 and leaves B as the
        // last source.
        if (m_lastDataSource == dataSource)
            m_lastDataSource = nullptr;
    });
    return dataSource;
}

QList<IDataSourceInternalWidget*> FakeDriver::createDataSourceInternalWidget(QWidget* parent)
{
    return {new FakeInternalWidget(QStringLiteral("Fake status"), parent),
            new FakeInternalWidget(QStringLiteral("Fake settings"), parent)};
}

DriverFeaturesFlags FakeDriver::getFeatures() const
{
    return 0;
}

QList<CalibrationOperationIdentifier> FakeDriver::getSupportedCalibrationOperations() const
{
    return {SinusCalibrationIdentifier, MLSCalibrationIdentifier};
}

ICalibrationConfigurationWidget* FakeDriver::createCalibrationConfigurationWidget(
    CalibrationOperationIdentifier operation) const
{
    if (!getSupportedCalibrationOperations().contains(operation))
        return nullptr;
    // Created without a parent, so the caller must take ownership.
    return new FakeCalibrationWidget;
}

QObject* FakeDriver::lastDataSource() const
{
    QMutexLocker locker(&m_mutex);
    // The lock covers only the read of the pointer; the caller must make sure that the source
    // stays alive while using it.
    return m_lastDataSource;
}

int FakeDriver::liveDataSources() const
{
    QMutexLocker locker(&m_mutex);
    return m_liveDataSources;
}
