/*
 * Builds the objects the core asks of the plug-in: each create method makes a new one, hands it
 * out and keeps no pointer to it. What stays here is the feature flags, the logger, the list of
 * calibrations and one record of owed calibration stops. That record is shared with each data
 * source made here, so a stop left owing by one source is known to the next. A data source gets
 * its configuration before it is returned, so the caller never holds one without it.
 */
#include "VR7DataSourceDriver.h"

#include "CalibrationConfigurationWidgets/VR7MLSCalibrationConfigurationWidget.h"
#include "CalibrationConfigurationWidgets/VR7SinusCalibrationConfigurationWidget.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Utils/VR7OwedCalibrationStops.h"
#include "VR7Configuration.h"
#include "VR7ConfigurationWidget.h"
#include "VR7DataSource.h"
#include "VR7InternalWidget.h"

class VR7DataSourceDriverPrivate
{
public:
    DriverFeaturesFlags m_features = 3;
    HalvorenLogger m_logger;
    QList<CalibrationOperationIdentifier> m_supportedCalibrationOperationIdentifier;
    // Owed to a device whichever source reaches it next.
    const QSharedPointer<VR7OwedCalibrationStops> m_owedStops{new VR7OwedCalibrationStops};
};

VR7DataSourceDriver::VR7DataSourceDriver()
    : d(new VR7DataSourceDriverPrivate)
{
    // This list and createCalibrationConfigurationWidget() go together: of the four operations
    // announced here, sinus and MLS have a page there. An operation added here without a case
    // there is announced with a null page.
    d->m_supportedCalibrationOperationIdentifier = {NoiseSensorCalibrationIdentifier, SinusCalibrationIdentifier,
                                                    MLSCalibrationIdentifier, PolarityCalibrationIdentifier};
    // The device pages invoke the data source across threads with these.
    qRegisterMetaType<QSharedPointer<VR7InternalConfiguration>>("QSharedPointer<VR7InternalConfiguration>");
    // A queued call copies its arguments, and Qt needs the type registered under the very name
    // used in the call to do so.
    qRegisterMetaType<QSharedPointer<VR7PeriodicCalibrationParameters>>(
        "QSharedPointer<VR7PeriodicCalibrationParameters>");
}

VR7DataSourceDriver::~VR7DataSourceDriver() = default;

QVariant VR7DataSourceDriver::getProperty(DataSourceDriverProperty property) const
{
    Q_UNUSED(property)
    return QVariant();
}

// The parent owns the editor.
IDataSourceConnectionConfigurationWidget* VR7DataSourceDriver::createDataSourceConnectionConfigurationWidget(QWidget* parent)
{
    auto* widget = new VR7ConfigurationWidget;
    // With a null parent no widget owns the editor, and deleting it falls to the caller.
    widget->setParent(parent);
    return widget;
}

IDataSource* VR7DataSourceDriver::createDataSource(DataSourceConnectionConfiguration configuration)
{
    // The source takes its own reference to the record, which therefore lives on if a source
    // outlasts the driver.
    auto* dataSource = new VR7DataSource(d->m_owedStops);
    dataSource->setConfiguration(configuration);
    return dataSource;
}

DataSourceConnectionConfiguration VR7DataSourceDriver::createDataSourceConnectionConfiguration()
{
    return DataSourceConnectionConfiguration(new VR7Configuration);
}

QList<IDataSourceInternalWidget*> VR7DataSourceDriver::createDataSourceInternalWidget(QWidget* parent)
{
    auto* widget = new VR7InternalWidget;
    widget->setParent(parent);
    return {widget};
}

DriverFeaturesFlags VR7DataSourceDriver::getFeatures() const
{
    return d->m_features;
}

void VR7DataSourceDriver::setLogger(HalvorenLogger logger)
{
    d->m_logger = logger;
}

QList<CalibrationOperationIdentifier> VR7DataSourceDriver::getSupportedCalibrationOperations() const
{
    return d->m_supportedCalibrationOperationIdentifier;
}

ICalibrationConfigurationWidget* VR7DataSourceDriver::createCalibrationConfigurationWidget(
    CalibrationOperationIdentifier calibrationOperationIdentifier) const
{
    // Noise sensor and polarity calibrations end in the default branch, so the caller must test
    // for null. The two pages are built without a parent and belong to the caller.
    switch (calibrationOperationIdentifier) {
    case SinusCalibrationIdentifier:
        return new VR7SinusCalibrationConfigurationWidget;
    case MLSCalibrationIdentifier:
        return new VR7MLSCalibrationConfigurationWidget;
    default:
        return nullptr;
    }
}
