/*
 * Runs a data source in its own thread behind the ordinary IDataSource interface. Commands are
 * posted by slot name to a ThreadableDataSource moved to the worker thread, so they return before
 * the work is done and start in the order they were posted. The getters and setConfiguration call
 * that object directly in the caller's thread instead. The source's signals are relayed only after
 * createDataSource has succeeded. Destruction waits for the worker up to a timeout, then leaves
 * the freeing to a later callback.
 */
#include "DataSourceThread.h"

#include "ThreadableDataSource.h"
#include "log/LoggerFactory.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>

using namespace Halvoren::Core::Log;

class DataSourceThreadPrivate
{
public:
    // The thread-side object gets no parent, because moveToThread refuses an object that has one.
    DataSourceThreadPrivate()
        : m_workerThread(new QThread),
          m_logger(LoggerFactory::instance().getLogger(QStringLiteral("DataSourceThread"))),
          m_threadableDataSource(new ThreadableDataSource)
    {
    }

    void trace(const QString& operation) const
    {
        HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("DataSourceThread::") + operation);
    }

    // Queues a command to the thread-side slot of the same name; the arguments are
    // copied into the call under their registered type names.
    void invoke(const char* slot, QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument(),
                QGenericArgument a3 = QGenericArgument(), QGenericArgument a4 = QGenericArgument()) const
    {
        // True means only that the call was queued. False means that no slot matches this name and
        // these arguments, or that an argument type cannot be queued; what the slot itself does
        // later is not reported here.
        if (!QMetaObject::invokeMethod(m_threadableDataSource, slot, Qt::QueuedConnection, a1, a2, a3, a4)) {
            HALVOREN_LOG(m_logger, LogLevels::Error,
                         DataSourceThread::tr("Impossible de transmettre la commande '%1' à la source de données")
                             .arg(QLatin1String(slot)));
        }
    }

    void handOverUnfinishedThread();

    // This and m_threadableDataSource are plain pointers that this class does not free itself: the
    // DataSourceThread destructor or the release lambda does, so both objects can outlive it.
    QThread* m_workerThread;
    HalvorenLogger m_logger;
    ThreadableDataSource* m_threadableDataSource;
    // In milliseconds; the destructor treats a negative value as 0.
    int m_shutdownTimeout = DataSourceThread::DefaultShutdownTimeout;
};

// The thread is stuck in the driver: it and its thread-side object are freed in the
// GUI thread as soon as it finishes, whenever that is.
void DataSourceThreadPrivate::handOverUnfinishedThread()
{
    // Local copies, because the lambda may run after this private object is gone.
    QThread* thread = m_workerThread;
    ThreadableDataSource* threadSide = m_threadableDataSource;
    // Shared by the copies of the lambda: release may be called both by the queued connection and
    // directly below. The first exchange returns false and frees, a second returns true and
    // leaves.
    auto released = std::make_shared<std::atomic_bool>(false);
    auto release = [thread, threadSide, released] {
        if (released->exchange(true))
            return;
        thread->wait(); // finished() is emitted just before the thread really ends
        // Deleted once the thread has ended, and before the QThread it was moved to.
        delete threadSide;
        delete thread;
    };
    // The application object as context makes the lambda run in that object's thread, not in the
    // one that is finishing.
    QObject::connect(thread, &QThread::finished, QCoreApplication::instance(), release, Qt::QueuedConnection);
    // It may have finished before the connection was made.
    if (thread->isFinished())
        release();
}

DataSourceThread::DataSourceThread(QObject* parent)
    : IDataSource(parent), d(new DataSourceThreadPrivate)
{
    d->m_workerThread->setObjectName(QStringLiteral("Data Source Thread"));
    d->m_workerThread->start();
    // Must be done from the thread the object currently belongs to, which is the one constructing
    // it. From here on, queued calls to it run in the worker's event loop.
    d->m_threadableDataSource->moveToThread(d->m_workerThread);
    // Runs in the source thread once its event loop has returned.
    connect(d->m_workerThread, &QThread::finished, d->m_threadableDataSource,
            &ThreadableDataSource::deleteDataSource, Qt::DirectConnection);
}

DataSourceThread::~DataSourceThread()
{
    // Commands queued before this still run, then the loop ends and the source goes.
    d->invoke("releaseDataSource");
    // The clamp comes before the cast: -1 would otherwise become the largest unsigned long, which
    // QThread takes as waiting forever. With 0, a thread still running gives false at once and is
    // handed over.
    if (d->m_workerThread->wait(static_cast<unsigned long>(qMax(0, d->m_shutdownTimeout)))) {
        delete d->m_threadableDataSource;
        delete d->m_workerThread;
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Error,
                 tr("La source de données ne s'est pas arrêtée dans les %1 ms : elle sera libérée quand son "
                    "thread se terminera")
                     .arg(d->m_shutdownTimeout));
    d->handOverUnfinishedThread();
}

bool DataSourceThread::createDataSource(IDataSourceDriver* driver, DataSourceConnectionConfiguration configuration)
{
    // The blocking call below would deadlock from the source thread, which would wait for a slot
    // only it can run.
    if (QThread::currentThread() == d->m_workerThread) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("La source de données ne peut être créée depuis son propre thread"));
        return false;
    }
    // Driver and configuration are passed by direct calls, ahead of the blocking call that makes
    // the source.
    d->m_threadableDataSource->setDriver(driver);
    d->m_threadableDataSource->setConfiguration(configuration);
    // Returns only when the slot has run in the worker, so the pointer read next is the outcome of
    // this creation. A null pointer is how failure shows.
    QMetaObject::invokeMethod(d->m_threadableDataSource, "createDataSource", Qt::BlockingQueuedConnection);

    IDataSource* dataSource = d->m_threadableDataSource->getDataSource();
    if (!dataSource)
        return false;
    // The source emits in its thread: these connections queue each emission to the GUI thread.
    connect(dataSource, SIGNAL(dataSourceEvent(DataSourceEventType, QVariantMap)), this,
            SIGNAL(dataSourceEvent(DataSourceEventType, QVariantMap)));
    connect(dataSource, SIGNAL(dataAvailable(DataPacket)), this, SIGNAL(dataAvailable(DataPacket)));
    connect(dataSource, SIGNAL(healthStateAvailable(HealthStatePacket)), this,
            SIGNAL(healthStateAvailable(HealthStatePacket)));
    return true;
}

void DataSourceThread::setShutdownTimeout(int msec)
{
    d->m_shutdownTimeout = msec;
}

QVariant DataSourceThread::getProperty(IDataSource::DataSourceProperty property) const
{
    // A direct call, not queued: the answer is immediate and may not reflect commands still
    // waiting in the worker's queue.
    return d->m_threadableDataSource->getProperty(property);
}

void DataSourceThread::setConfiguration(DataSourceConnectionConfiguration configuration)
{
    // Also direct, so it can overtake commands queued earlier.
    d->m_threadableDataSource->setConfiguration(configuration);
}

DataSourceConnectionConfiguration DataSourceThread::getConfiguration() const
{
    return d->m_threadableDataSource->getConfiguration();
}

void DataSourceThread::connectDataSource()
{
    // Returns once queued; getConnectionState read straight afterwards may still give the earlier
    // state.
    d->invoke("connectDataSource");
}

void DataSourceThread::disconnectDataSource()
{
    d->invoke("disconnectDataSource");
}

ConnectionState DataSourceThread::getConnectionState() const
{
    return d->m_threadableDataSource->getConnectionState();
}

AcquisitionState DataSourceThread::getAcquisitionState() const
{
    return d->m_threadableDataSource->getAcquisitionState();
}

QList<DataSourceNode> DataSourceThread::getAvailableNodes() const
{
    return d->m_threadableDataSource->getAvailableNodes();
}

void DataSourceThread::startAcquisition(ParamAcquisitionData parameters, AcquisitionNodes nodes)
{
    // Logs the name of the calling thread, not of the worker that will run the slot.
    HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                 QStringLiteral("DataSourceThread::startAcquisition, thread = %1")
                     .arg(QThread::currentThread()->objectName()));
    // Q_ARG passes the type name as text: it has to match the slot's parameter and be registered
    // with Qt's meta-type system for a queued call.
    d->invoke("startAcquisition", Q_ARG(ParamAcquisitionData, parameters), Q_ARG(AcquisitionNodes, nodes));
}

void DataSourceThread::stopAcquisition()
{
    d->trace(QStringLiteral("stopAcquisition"));
    d->invoke("stopAcquisition");
}

void DataSourceThread::updateAcquisition(AcquisitionNodes nodes)
{
    d->trace(QStringLiteral("updateAcquisition"));
    d->invoke("updateAcquisition", Q_ARG(AcquisitionNodes, nodes));
}

void DataSourceThread::setListenedHealthStateNodes(AcquisitionNodes nodes)
{
    d->trace(QStringLiteral("setListenedHealthStateNodes"));
    d->invoke("setListenedHealthStateNodes", Q_ARG(AcquisitionNodes, nodes));
}

void DataSourceThread::updateHealthStates()
{
    d->trace(QStringLiteral("updateHealthStates"));
    d->invoke("updateHealthStates");
}

void DataSourceThread::sendManualCommand(QByteArray command)
{
    d->trace(QStringLiteral("sendManualCommand"));
    d->invoke("sendManualCommand", Q_ARG(QByteArray, command));
}

void DataSourceThread::initialize(HalvorenLogger logger)
{
    Q_UNUSED(logger) // the plug-in source gets the "DriverLogger" logger at creation
}

CalibrationState DataSourceThread::getCalibrationState() const
{
    return d->m_threadableDataSource->getCalibrationState();
}

void DataSourceThread::startCalibration(ParamAcquisitionData parameters, AcquisitionNodes nodes,
                                        CalibrationOperationIdentifier operation,
                                        CalibrationConfiguration configuration)
{
    d->trace(QStringLiteral("startCalibration"));
    // Uses all four argument places of invoke; a fifth argument would need another parameter
    // there.
    d->invoke("startCalibration", Q_ARG(ParamAcquisitionData, parameters), Q_ARG(AcquisitionNodes, nodes),
              Q_ARG(CalibrationOperationIdentifier, operation), Q_ARG(CalibrationConfiguration, configuration));
}

IDataSourceDriver* DataSourceThread::getDriver() const
{
    return d->m_threadableDataSource->getDriver();
}

IDataSource* DataSourceThread::getDataSource() const
{
    // The object behind this pointer lives in the source thread and is null when none was created.
    // Calls made through it bypass the queue and run in the caller's thread.
    return d->m_threadableDataSource->getDataSource();
}
