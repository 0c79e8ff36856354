/*
 * Stands in front of a data source made by a driver and passes the IDataSource calls on to it. The
 * driver and configuration are set first, then createDataSource builds the real source; apart from
 * setConfiguration, the forwarding methods use that source directly and need it to exist. At the
 * end releaseDataSource asks the current thread's event loop to quit, and deleteDataSource
 * destroys the source as a separate step.
 */
#include "ThreadableDataSource.h"

#include "log/LoggerFactory.h"

#include <QThread>
#include <QTimer>

using namespace Halvoren::Core::Log;

class ThreadableDataSourcePrivate
{
public:
    ThreadableDataSourcePrivate()
        : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("ThreadableDataSource"))),
          m_dataSourceLogger(LoggerFactory::instance().getLogger(QStringLiteral("DriverLogger")))
    {
    }

    void trace(const QString& operation) const
    {
        HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("ThreadableDataSource::") + operation);
    }

    HalvorenLogger m_logger;
    HalvorenLogger m_dataSourceLogger;
    // Kept here so that a configuration given before the source exists is ready when
    // createDataSource needs it.
    DataSourceConnectionConfiguration m_dataSourceConfiguration;
    IDataSourceDriver* m_dataSourceDriver = nullptr;
    // Null until createDataSource succeeds, and again after deleteDataSource.
    IDataSource* m_dataSource = nullptr;
};

ThreadableDataSource::ThreadableDataSource(QObject* parent)
    : IDataSource(parent), d(new ThreadableDataSourcePrivate)
{
}

ThreadableDataSource::~ThreadableDataSource() = default;

// A source that already exists is not affected; the new driver serves the next createDataSource.
void ThreadableDataSource::setDriver(IDataSourceDriver* driver)
{
    d->m_dataSourceDriver = driver;
}

IDataSourceDriver* ThreadableDataSource::getDriver() const
{
    return d->m_dataSourceDriver;
}

// Null while there is no source. The pointer must not be used after deleteDataSource.
IDataSource* ThreadableDataSource::getDataSource() const
{
    return d->m_dataSource;
}

// The getters are direct calls: they run in the caller's thread and return the source's current
// answer, with nothing cached here.
QVariant ThreadableDataSource::getProperty(IDataSource::DataSourceProperty property) const
{
    return d->m_dataSource->getProperty(property);
}

void ThreadableDataSource::setConfiguration(DataSourceConnectionConfiguration configuration)
{
    // Stored in both cases, so that a source created later starts with the latest configuration;
    // an existing source also receives it at once.
    d->m_dataSourceConfiguration = configuration;
    if (d->m_dataSource)
        d->m_dataSource->setConfiguration(configuration);
}

// Asks the source and not the stored copy, so a configuration set before createDataSource cannot
// be read back through here yet.
DataSourceConnectionConfiguration ThreadableDataSource::getConfiguration() const
{
    return d->m_dataSource->getConfiguration();
}

void ThreadableDataSource::connectDataSource()
{
    d->m_dataSource->connectDataSource();
}

void ThreadableDataSource::disconnectDataSource()
{
    d->m_dataSource->disconnectDataSource();
}

ConnectionState ThreadableDataSource::getConnectionState() const
{
    return d->m_dataSource->getConnectionState();
}

AcquisitionState ThreadableDataSource::getAcquisitionState() const
{
    return d->m_dataSource->getAcquisitionState();
}

QList<DataSourceNode> ThreadableDataSource::getAvailableNodes() const
{
    return d->m_dataSource->getAvailableNodes();
}

void ThreadableDataSource::startAcquisition(ParamAcquisitionData parameters, AcquisitionNodes nodes)
{
    // The thread's object name is logged to show where the call runs; it is empty for a thread
    // that was given no name.
    HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                 QStringLiteral("ThreadableDataSource::startAcquisition, thread = %1")
                     .arg(QThread::currentThread()->objectName()));
    d->m_dataSource->startAcquisition(parameters, nodes);
}

void ThreadableDataSource::stopAcquisition()
{
    d->trace(QStringLiteral("stopAcquisition"));
    d->m_dataSource->stopAcquisition();
}

void ThreadableDataSource::updateAcquisition(AcquisitionNodes nodes)
{
    d->trace(QStringLiteral("updateAcquisition"));
    d->m_dataSource->updateAcquisition(nodes);
}

void ThreadableDataSource::setListenedHealthStateNodes(AcquisitionNodes nodes)
{
    d->trace(QStringLiteral("setListenedHealthStateNodes"));
    d->m_dataSource->setListenedHealthStateNodes(nodes);
}

void ThreadableDataSource::updateHealthStates()
{
    d->trace(QStringLiteral("updateHealthStates"));
    d->m_dataSource->updateHealthStates();
}

void ThreadableDataSource::sendManualCommand(QByteArray command)
{
    d->trace(QStringLiteral("sendManualCommand"));
    d->m_dataSource->sendManualCommand(command);
}

void ThreadableDataSource::initialize(HalvorenLogger logger)
{
    Q_UNUSED(logger) // the plug-in source gets the "DriverLogger" logger at creation
}

CalibrationState ThreadableDataSource::getCalibrationState() const
{
    return d->m_dataSource->getCalibrationState();
}

void ThreadableDataSource::startCalibration(ParamAcquisitionData parameters, AcquisitionNodes nodes,
                                            CalibrationOperationIdentifier operation,
                                            CalibrationConfiguration configuration)
{
    d->trace(QStringLiteral("startCalibration"));
    d->m_dataSource->startCalibration(parameters, nodes, operation, configuration);
}

// Must run in the thread where the source is to live, because a QObject belongs to the thread that
// creates it. The driver must have been set beforehand.
void ThreadableDataSource::createDataSource()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                 QStringLiteral("ThreadableDataSource::createDataSource, thread = %1")
                     .arg(QThread::currentThread()->objectName()));
    IDataSource* dataSource = d->m_dataSourceDriver->createDataSource(d->m_dataSourceConfiguration);
    // On failure m_dataSource keeps its former value, so a caller can tell from getDataSource that
    // a first creation failed: it still returns null.
    if (!dataSource) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Le pilote n'a pas créé de source de données"));
        return;
    }
    // The source gets its logger before it is published in m_dataSource, so getDataSource never
    // hands out one that has not been initialized.
    dataSource->initialize(d->m_dataSourceLogger);
    d->m_dataSource = dataSource;
}

// Must be called in the thread to be ended, since it acts on the current one. It only requests the
// end of the event loop and leaves the source in place for deleteDataSource.
void ThreadableDataSource::releaseDataSource()
{
    d->trace(QStringLiteral("releaseDataSource"));
    // A command of the source still awaits its device in a loop of its own (a disconnection
    // reading the answer to a calibration's stop): ending the thread now would end that wait
    // too. The thread ends once the command returned; its owner bounds the wait.
    if (QThread::currentThread()->loopLevel() > 1) {
        // Called straight from the thread's loop, the level is 1 and the thread quits. Inside a
        // command's own loop it is 2, so the call is tried again after ReleaseRetryMs, as often as
        // needed until the level is back to 1. With this object as context, a pending retry is
        // dropped if the object is destroyed.
        QTimer::singleShot(ReleaseRetryMs, this, &ThreadableDataSource::releaseDataSource);
        return;
    }
    QThread::currentThread()->quit();
}

// Harmless without a source, as deleting null does nothing. The reset stops setConfiguration from
// forwarding to a deleted object.
void ThreadableDataSource::deleteDataSource()
{
    delete d->m_dataSource;
    d->m_dataSource = nullptr;
}
