/*
 * Plays a data source in memory. A command is recorded with the name of the thread that ran it;
 * while the source is answering, the connection, acquisition and calibration commands also change
 * the state and emit its event. Control calls that change a state or send an event or packet are
 * queued to the object's own thread, which needs a running event loop. Getters and plain setters
 * act at once in the caller's thread.
 */
#include "FakeDataSource.h"

#include <QtNumeric>

#include <QMutexLocker>
#include <QThread>

// Keeps the thread's object name, not its identity, so a test must name its threads to tell them
// apart.
FakeDataSource::FakeDataSource(DataSourceConnectionConfiguration configuration)
    : m_creationThread(QThread::currentThread()->objectName()), m_configuration(configuration)
{
}

FakeDataSource::~FakeDataSource() = default;

QVariant FakeDataSource::getProperty(IDataSource::DataSourceProperty property) const
{
    QMutexLocker locker(&m_mutex);
    return m_properties.value(property);
}

void FakeDataSource::setConfiguration(DataSourceConnectionConfiguration configuration)
{
    QMutexLocker locker(&m_mutex);
    m_configuration = configuration;
}

DataSourceConnectionConfiguration FakeDataSource::getConfiguration() const
{
    QMutexLocker locker(&m_mutex);
    return m_configuration;
}

// Recorded even when the source is not answering, so a test can see that the command came and play
// a source that stays silent.
void FakeDataSource::connectDataSource()
{
    record(QStringLiteral("connectDataSource"));
    if (!m_answering)
        return;
    // Both changes happen within this call. A listener connected directly sees each state in turn,
    // but one reached through a queue may read CONNECTED for both events, since the event does not
    // carry the state.
    setConnection(INITIALISING_CONNECTION);
    setConnection(CONNECTED);
}

void FakeDataSource::disconnectDataSource()
{
    record(QStringLiteral("disconnectDataSource"));
    if (!m_answering)
        return;
    // Acquisition ends first, so listeners hear of it while the source is still connected. No
    // acquisition event is sent if none was running.
    if (m_acquisitionState == ACQUISITION_ON)
        setAcquisition(ACQUISITION_OFF);
    setConnection(DISCONNECTED);
}

ConnectionState FakeDataSource::getConnectionState() const
{
    return static_cast<ConnectionState>(m_connectionState.load());
}

AcquisitionState FakeDataSource::getAcquisitionState() const
{
    return static_cast<AcquisitionState>(m_acquisitionState.load());
}

QList<DataSourceNode> FakeDataSource::getAvailableNodes() const
{
    QMutexLocker locker(&m_mutex);
    return m_nodes;
}

void FakeDataSource::startAcquisition(ParamAcquisitionData parameters, AcquisitionNodes nodes)
{
    // A duration of 5 on node 3 is recorded as "startAcquisition 5 3"; tests compare such texts,
    // so their format must stay stable.
    record(QStringLiteral("startAcquisition %1 %2").arg(parameters.durationTime).arg(nodeIds(nodes)));
    if (m_answering)
        setAcquisition(ACQUISITION_ON);
}

void FakeDataSource::stopAcquisition()
{
    record(QStringLiteral("stopAcquisition"));
    if (m_answering)
        setAcquisition(ACQUISITION_OFF);
}

// This method and the three after it only record the command: they change no state and emit no
// event, answering or not.
void FakeDataSource::updateAcquisition(AcquisitionNodes nodes)
{
    record(QStringLiteral("updateAcquisition %1").arg(nodeIds(nodes)));
}

void FakeDataSource::setListenedHealthStateNodes(AcquisitionNodes nodes)
{
    record(QStringLiteral("setListenedHealthStateNodes %1").arg(nodeIds(nodes)));
}

void FakeDataSource::updateHealthStates()
{
    record(QStringLiteral("updateHealthStates"));
}

void FakeDataSource::sendManualCommand(QByteArray command)
{
    record(QStringLiteral("sendManualCommand %1").arg(QString::fromLatin1(command)));
}

// Not recorded as a command. Commands received earlier are still recorded, but not logged.
void FakeDataSource::initialize(HalvorenLogger logger)
{
    m_logger = logger;
    HALVOREN_LOG(m_logger, Halvoren::Core::Log::LogLevels::Debug, QStringLiteral("FakeDataSource initialised"));
}

CalibrationState FakeDataSource::getCalibrationState() const
{
    return static_cast<CalibrationState>(m_calibrationState.load());
}

void FakeDataSource::startCalibration(ParamAcquisitionData parameters, AcquisitionNodes nodes,
                                      CalibrationOperationIdentifier operation,
                                      CalibrationConfiguration configuration)
{
    // Only the configuration's keys are recorded, joined by commas, not their values.
    record(QStringLiteral("startCalibration %1 %2 %3 %4")
               .arg(parameters.durationTime)
               .arg(nodeIds(nodes))
               .arg(operation)
               .arg(QStringList(configuration.keys()).join(QLatin1Char(','))));
    // The event carries the requested start time in milliseconds since the epoch. Nothing here
    // ends the calibration; a test does so with changeCalibrationState.
    if (m_answering)
        setCalibration(CALIBRATION_ON, parameters.startDateTime.toMSecsSinceEpoch());
}

QStringList FakeDataSource::receivedCommands() const
{
    QMutexLocker locker(&m_mutex);
    return m_commands;
}

// Entry i names the thread of entry i of receivedCommands. The two lists are copied under separate
// locks, so they match in length only if no command arrives between the calls.
QStringList FakeDataSource::commandThreads() const
{
    QMutexLocker locker(&m_mutex);
    return m_commandThreads;
}

QString FakeDataSource::creationThread() const
{
    return m_creationThread;
}

// Takes effect at once, ahead of calls still queued. It governs only the replies to commands: the
// change methods below work even when the source is not answering.
void FakeDataSource::setAnswering(bool answering)
{
    m_answering = answering;
}

void FakeDataSource::changeConnectionState(ConnectionState state)
{
    // The state is captured by value, because the call runs after this method has returned.
    inSourceThread([this, state] { setConnection(state); });
}

void FakeDataSource::changeAcquisitionState(AcquisitionState state)
{
    inSourceThread([this, state] { setAcquisition(state); });
}

void FakeDataSource::changeCalibrationState(CalibrationState state, double timestamp)
{
    inSourceThread([this, state, timestamp] { setCalibration(state, timestamp); });
}

void FakeDataSource::announceAvailableNodesChanged()
{
    inSourceThread([this] { emit dataSourceEvent(AvailableNodesChanged, QVariantMap()); });
}

void FakeDataSource::sendEvent(DataSourceEventType type, const QVariantMap& args)
{
    inSourceThread([this, type, args] { emit dataSourceEvent(type, args); });
}

// Emits nothing: listeners learn of the new nodes only through announceAvailableNodesChanged,
// which should follow so that they read the new list.
void FakeDataSource::setAvailableNodes(const QList<DataSourceNode>& nodes)
{
    QMutexLocker locker(&m_mutex);
    m_nodes = nodes;
}

void FakeDataSource::setSourceProperty(IDataSource::DataSourceProperty property, const QVariant& value)
{
    QMutexLocker locker(&m_mutex);
    m_properties.insert(property, value);
}

void FakeDataSource::sendPacket(const DataPacket& packet)
{
    inSourceThread([this, packet] { emit dataAvailable(packet); });
}

void FakeDataSource::sendHealthState(const HealthStatePacket& packet)
{
    inSourceThread([this, packet] { emit healthStateAvailable(packet); });
}

// Returns at once; the source's thread stops when it reaches this call, and whatever is queued
// after it waits for releaseThread.
void FakeDataSource::blockThread()
{
    inSourceThread([this] { m_threadRelease.acquire(); });
}

void FakeDataSource::releaseThread()
{
    // Must be called from a thread other than the blocked one. A release made before the block is
    // counted, and lets that block pass straight through.
    m_threadRelease.release();
}

void FakeDataSource::record(const QString& command)
{
    {
        // One lock covers both appends, so the lists stay matched entry by entry. It is released
        // before logging, so the logger never runs under it.
        QMutexLocker locker(&m_mutex);
        m_commands.append(command);
        m_commandThreads.append(QThread::currentThread()->objectName());
    }
    if (m_logger)
        HALVOREN_LOG(m_logger, Halvoren::Core::Log::LogLevels::Debug, QStringLiteral("Commande reçue : ") + command);
}

void FakeDataSource::setConnection(ConnectionState state)
{
    // Stored before the event is emitted, so a listener that calls the getter from its slot reads
    // the new state; the two setters below keep the same order.
    m_connectionState = state;
    emit dataSourceEvent(ConnectionStateChanged, QVariantMap());
}

void FakeDataSource::setAcquisition(AcquisitionState state)
{
    m_acquisitionState = state;
    emit dataSourceEvent(AcquisitionStateChanged, QVariantMap());
}

void FakeDataSource::setCalibration(CalibrationState state, double timestamp)
{
    // Unlike the other two events, this one carries the new state in its arguments.
    m_calibrationState = state;
    QVariantMap arguments{{CalibrationStateChangedArgs::STATE_KEY, static_cast<int>(state)}};
    // A NaN time is left out, as by a source ending a calibration that did not complete.
    if (!qIsNaN(timestamp))
        arguments.insert(CalibrationStateChangedArgs::TIMESTAMP_KEY, timestamp);
    emit dataSourceEvent(CalibrationStateChanged, arguments);
}

// Only the node identifiers are kept: a single node 3 gives "3", several are joined by commas, and
// no nodes give an empty text, so a recorded command then ends with its space.
QString FakeDataSource::nodeIds(const AcquisitionNodes& nodes)
{
    QStringList ids;
    for (unsigned int id : nodes.keys())
        ids.append(QString::number(id));
    return ids.join(QLatin1Char(','));
}
