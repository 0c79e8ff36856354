#include "VR7DataSource.h"

#include "Calibration/CalibrationFactory.h"
#include "Calibration/ICalibration.h"
#include "frames/VR7FrameManager.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Sequences/VR7AcquireSequence.h"
#include "Sequences/VR7ConfigureSequence.h"
#include "Sequences/VR7ConnectSequence.h"
#include "Sequences/VR7RefreshHealthStatesSequence.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/SilentLogger.h"
#include "VR7Configuration.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <utility>

using namespace Halvoren::Core::Log;

class VR7DataSourcePrivate
{
public:
    explicit VR7DataSourcePrivate(VR7DataSource* owner);

    bool isTraceEnabled() const { return m_logger->isLevelEnabled(LogLevels::Trace); }
    QSharedPointer<VR7Configuration> configuration() const;

    // A sequence shares the source's logger, link and codec; it is released through
    // VR7Sequence::dispose.
    template <typename Sequence>
    QSharedPointer<Sequence> newSequence();
    QSharedPointer<VR7AcquireSequence> newAcquireSequence(const ParamAcquisitionData& paramAcquisition);
    // Logs why a new sequence cannot start now; callers ask before changing anything.
    bool canStartSequence() const;
    bool startSequence(QSharedPointer<VR7Sequence> sequence);
    void installSequence(QSharedPointer<VR7Sequence> sequence);
    void releaseSequence(QObject* sequence);
    void startPendingWork();
    void startRefresh();
    bool refusesRealTimeInDumpMode(const ParamAcquisitionData& paramAcquisition) const;
    void dropDeferredWork();

    void setConnectionState(ConnectionState state);
    void setAcquisitionState(AcquisitionState state);
    void setCalibrationState(CalibrationState state, const QVariantMap& eventArgs);
    void releaseCalibration();
    void logResetNotice();

    VR7DataSource* q;
    HalvorenLogger m_logger;
    VR7InternalState* m_internalState;
    VR7PeriodicCalibrationParameters* m_periodicCalibrationParameters;
    QSharedPointer<VR7InternalConfiguration> m_internalConfig;
    // Set from the GUI thread, read in the data-source thread.
    mutable QMutex m_configurationMutex;
    QSharedPointer<VR7Configuration> m_configuration;
    VR7DeviceManager* m_deviceMgr;
    VR7FrameManager* m_frameMgr;
    QSharedPointer<VR7Sequence> m_activeSequence;
    // The refresh runs beside the active sequence; a control sequence asked for meanwhile
    // waits for its end, and so does a refresh asked for during a control dialogue, so
    // that neither takes the other's answers.
    QSharedPointer<VR7Sequence> m_refreshSequence;
    QSharedPointer<VR7Sequence> m_pendingSequence;
    bool m_refreshPending = false;
    // Read from any thread.
    std::atomic<int> m_connecState{DISCONNECTED};
    std::atomic<int> m_acqState{ACQUISITION_OFF};
    QSharedPointer<ICalibration> m_currentCalibration;
    std::atomic<int> m_calibrationState{CALIBRATION_OFF};
};

VR7DataSourcePrivate::VR7DataSourcePrivate(VR7DataSource* owner)
    : q(owner),
      m_logger(SilentLogger::instance()),
      m_internalState(new VR7InternalState(owner)),
      m_periodicCalibrationParameters(new VR7PeriodicCalibrationParameters(owner)),
      m_internalConfig(new VR7InternalConfiguration),
      m_deviceMgr(new VR7DeviceManager),
      m_frameMgr(new VR7FrameManager)
{
}

QSharedPointer<VR7Configuration> VR7DataSourcePrivate::configuration() const
{
    const QMutexLocker locker(&m_configurationMutex);
    return m_configuration;
}

template <typename Sequence>
QSharedPointer<Sequence> VR7DataSourcePrivate::newSequence()
{
    QSharedPointer<Sequence> sequence(new Sequence(q), &VR7Sequence::dispose);
    sequence->setLogger(m_logger);
    sequence->setDeviceManager(m_deviceMgr);
    sequence->setFrameManager(m_frameMgr);
    return sequence;
}

QSharedPointer<VR7AcquireSequence> VR7DataSourcePrivate::newAcquireSequence(const ParamAcquisitionData& paramAcquisition)
{
    QSharedPointer<VR7AcquireSequence> sequence = newSequence<VR7AcquireSequence>();
    sequence->setAcquisitionConfiguration(paramAcquisition);
    QObject::connect(sequence.data(), &VR7AcquireSequence::dataAvailable, q, &VR7DataSource::dataAvailable);
    QObject::connect(sequence.data(), &VR7AcquireSequence::acqStarted, q, &VR7DataSource::onAcqStarted);
    QObject::connect(sequence.data(), &VR7Sequence::finished, q, &VR7DataSource::onAcqFinished);
    QObject::connect(q, &VR7DataSource::acquisitionStopRequired, sequence.data(), &VR7AcquireSequence::stopAcquisition);
    return sequence;
}

bool VR7DataSourcePrivate::canStartSequence() const
{
    if (!m_activeSequence && !m_pendingSequence)
        return true;
    HALVOREN_LOG(m_logger, LogLevels::Error, VR7DataSource::tr("Impossible d'installer la séquence, une séquence est déjà active"));
    return false;
}

bool VR7DataSourcePrivate::startSequence(QSharedPointer<VR7Sequence> sequence)
{
    if (!canStartSequence())
        return false;
    if (m_refreshSequence) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Séquence différée jusqu'à la fin du rafraîchissement des états de santé"));
        m_pendingSequence = sequence;
        return true;
    }
    installSequence(sequence);
    return true;
}

void VR7DataSourcePrivate::installSequence(QSharedPointer<VR7Sequence> sequence)
{
    m_activeSequence = sequence;
    QObject::connect(sequence.data(), &VR7Sequence::finished, q, &VR7DataSource::onActiveSequenceFinished);
    QObject::connect(sequence.data(), &VR7Sequence::error, q, &VR7DataSource::onActiveSequenceError);
    sequence->start();
}

void VR7DataSourcePrivate::releaseSequence(QObject* sequence)
{
    if (!m_activeSequence || m_activeSequence.data() != sequence)
        return;
    m_activeSequence.reset();
    startPendingWork();
}

// Deferred work starts from the event loop, not from inside the sequence that just ended.
void VR7DataSourcePrivate::startPendingWork()
{
    QMetaObject::invokeMethod(
        q,
        [this] {
            if (m_activeSequence || m_refreshSequence)
                return;
            if (m_pendingSequence) {
                installSequence(std::exchange(m_pendingSequence, QSharedPointer<VR7Sequence>()));
            } else if (m_refreshPending) {
                m_refreshPending = false;
                if (m_connecState == CONNECTED)
                    startRefresh();
            }
        },
        Qt::QueuedConnection);
}

void VR7DataSourcePrivate::startRefresh()
{
    QSharedPointer<VR7Sequence> refresh = newSequence<VR7RefreshHealthStatesSequence>();
    m_refreshSequence = refresh;
    QObject::connect(refresh.data(), &VR7Sequence::finished, q, &VR7DataSource::onRefreshSequenceFinished);
    refresh->start();
}

bool VR7DataSourcePrivate::refusesRealTimeInDumpMode(const ParamAcquisitionData& paramAcquisition) const
{
    if (m_internalState->mode() != VR7InternalState::DUMP_MODE || paramAcquisition.mode != REAL_TIME_ACQ_MODE)
        return false;
    HALVOREN_LOG(m_logger, LogLevels::Warn, VR7DataSource::tr("Dump Mode : acquisition en temps réel impossible"));
    return true;
}

void VR7DataSourcePrivate::dropDeferredWork()
{
    m_pendingSequence.reset();
    m_refreshPending = false;
}

void VR7DataSourcePrivate::setConnectionState(ConnectionState state)
{
    m_connecState = state;
    Q_EMIT q->dataSourceEvent(ConnectionStateChanged, QVariantMap());
}

void VR7DataSourcePrivate::setAcquisitionState(AcquisitionState state)
{
    m_acqState = state;
    Q_EMIT q->dataSourceEvent(AcquisitionStateChanged, QVariantMap());
}

void VR7DataSourcePrivate::setCalibrationState(CalibrationState state, const QVariantMap& eventArgs)
{
    m_calibrationState = state;
    Q_EMIT q->dataSourceEvent(CalibrationStateChanged, eventArgs);
}

void VR7DataSourcePrivate::releaseCalibration()
{
    if (m_currentCalibration)
        QObject::disconnect(q, nullptr, m_currentCalibration.data(), nullptr);
    m_currentCalibration.reset();
}

void VR7DataSourcePrivate::logResetNotice()
{
    const QSharedPointer<VR7Configuration> linkConfiguration = m_deviceMgr->getConfiguration();
    if (!linkConfiguration)
        return;
    if (linkConfiguration->getProtocole() == VR7Configuration::USB) {
        HALVOREN_LOG(m_logger, LogLevels::InfoToast,
                     VR7DataSource::tr("Réinitialisation du VR7 : débrancher et rebrancher la prise USB avant de "
                                       "reconnecter le pilote."));
    } else {
        HALVOREN_LOG(m_logger, LogLevels::Info, VR7DataSource::tr("Réinitialisation du VR7."));
    }
    q->disconnectDataSource();
}

VR7DataSource::VR7DataSource(QObject* parent)
    : IDataSource(parent), d(new VR7DataSourcePrivate(this))
{
    d->m_frameMgr->initialize(d->m_internalConfig, d->m_internalState, d->m_periodicCalibrationParameters);
    connect(d->m_deviceMgr, &VR7DeviceManager::deviceDisconnected, this, &VR7DataSource::onDeviceDisconnected);
    connect(d->m_deviceMgr, &VR7DeviceManager::dataAvailable, this, &VR7DataSource::onDataAvailable);
    connect(d->m_frameMgr, &VR7FrameManager::deviceNodesListChanged, this, &VR7DataSource::onAvailableNodesChanged);
    connect(d->m_frameMgr, &VR7FrameManager::newHealthStateAvailable, this, &VR7DataSource::healthStateAvailable);
}

VR7DataSource::~VR7DataSource()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Destruction de la source de données VR7..."));
    // Every reference to a child object goes before the children themselves.
    d->m_activeSequence.reset();
    d->m_refreshSequence.reset();
    d->m_pendingSequence.reset();
    d->m_currentCalibration.reset();
    delete d->m_deviceMgr;
    delete d->m_frameMgr;
}

QSharedPointer<VR7InternalConfiguration> VR7DataSource::getInternalConfiguration() const
{
    return d->m_internalConfig;
}

VR7InternalState* VR7DataSource::getVR7InternalState() const
{
    return d->m_internalState;
}

VR7PeriodicCalibrationParameters* VR7DataSource::getVR7PeriodicCalibrationParameters() const
{
    return d->m_periodicCalibrationParameters;
}

QByteArray VR7DataSource::getBufferContent() const
{
    return d->m_frameMgr->getBufferContent();
}

void VR7DataSource::dumpState()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Info, QStringLiteral(">>> DUMP STATE START"));
    d->m_frameMgr->dumpState();
    if (d->m_activeSequence)
        d->m_activeSequence->dumpState();
    else
        HALVOREN_LOG(d->m_logger, LogLevels::Info, QStringLiteral("Aucune séquence active"));
    HALVOREN_LOG(d->m_logger, LogLevels::Info, QStringLiteral("<<< DUMP STATE END"));
}

QVariant VR7DataSource::getProperty(IDataSource::DataSourceProperty property) const
{
    Q_UNUSED(property)
    return QVariant();
}

void VR7DataSource::setConfiguration(DataSourceConnectionConfiguration configuration)
{
    const QMutexLocker locker(&d->m_configurationMutex);
    d->m_configuration = configuration.dynamicCast<VR7Configuration>();
}

DataSourceConnectionConfiguration VR7DataSource::getConfiguration() const
{
    return d->configuration();
}

void VR7DataSource::connectDataSource()
{
    d->m_deviceMgr->setConfiguration(d->configuration());
    if (d->m_connecState != DISCONNECTED) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, QStringLiteral("startConnection() required but device is already connected"));
        return;
    }
    if (!d->canStartSequence())
        return;
    d->setConnectionState(INITIALISING_CONNECTION);
    QSharedPointer<VR7ConnectSequence> sequence = d->newSequence<VR7ConnectSequence>();
    connect(sequence.data(), &VR7Sequence::finished, this, &VR7DataSource::onConnectionSequenceFinished);
    connect(sequence.data(), &VR7Sequence::error, this, &VR7DataSource::onConnectionSequenceError);
    d->startSequence(sequence);
}

void VR7DataSource::disconnectDataSource()
{
    if (d->m_connecState == DISCONNECTED)
        return;
    d->dropDeferredWork();
    d->m_deviceMgr->stopConnection();
    d->m_frameMgr->resetNodes();
    d->setConnectionState(DISCONNECTED);
}

ConnectionState VR7DataSource::getConnectionState() const
{
    return static_cast<ConnectionState>(d->m_connecState.load());
}

AcquisitionState VR7DataSource::getAcquisitionState() const
{
    return static_cast<AcquisitionState>(d->m_acqState.load());
}

QList<DataSourceNode> VR7DataSource::getAvailableNodes() const
{
    return d->m_frameMgr->getAvailableNodes();
}

void VR7DataSource::startAcquisition(ParamAcquisitionData paramAcquisition, AcquisitionNodes nodes)
{
    if (d->m_acqState != ACQUISITION_OFF || d->m_connecState != CONNECTED) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Une acquisition est déjà en cours"));
        return;
    }
    if (d->refusesRealTimeInDumpMode(paramAcquisition) || !d->canStartSequence())
        return;
    d->m_frameMgr->setAcquiredNodesMap(nodes);
    d->startSequence(d->newAcquireSequence(paramAcquisition));
}

void VR7DataSource::stopAcquisition()
{
    Q_EMIT acquisitionStopRequired();
}

void VR7DataSource::updateAcquisition(AcquisitionNodes nodes)
{
    if (d->m_acqState == ACQUISITION_ON)
        d->m_frameMgr->setAcquiredNodesMap(nodes);
}

void VR7DataSource::setListenedHealthStateNodes(AcquisitionNodes nodes)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Etats de santé demandés pour %1 noeuds").arg(nodes.size()));
    const bool wasListened = d->m_frameMgr->isLiveStationHealthStatesRegistered();
    d->m_frameMgr->setHealthStateNodesMap(nodes);
    if (!wasListened && d->m_frameMgr->isLiveStationHealthStatesRegistered())
        updateHealthStates();
}

void VR7DataSource::updateHealthStates()
{
    if (d->m_refreshSequence) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Rafraîchissement des états de santé déjà en cours"));
        return;
    }
    // During a control dialogue the refresh's queries would take its answers (and it
    // theirs): it runs once the dialogue is over. During a data stream it only asks for a
    // log record and can go at once.
    if (d->m_activeSequence && d->m_frameMgr->getBufferType() == NMEA) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Rafraîchissement des états de santé différé jusqu'à la fin de la séquence active"));
        d->m_refreshPending = true;
        return;
    }
    d->startRefresh();
}

void VR7DataSource::sendManualCommand(QByteArray command)
{
    d->m_deviceMgr->sendCommand(command, 1);
}

void VR7DataSource::initialize(HalvorenLogger logger)
{
    d->m_logger = SilentLogger::orSilent(logger);
    d->m_frameMgr->setLogger(d->m_logger);
    d->m_deviceMgr->setLogger(d->m_logger);
    d->m_internalState->setLogger(d->m_logger);
}

CalibrationState VR7DataSource::getCalibrationState() const
{
    return static_cast<CalibrationState>(d->m_calibrationState.load());
}

void VR7DataSource::startCalibration(ParamAcquisitionData paramAcquisition, AcquisitionNodes nodes,
                                     CalibrationOperationIdentifier calibrationOperationIdentifier,
                                     CalibrationConfiguration calibrationConfiguration)
{
    if (d->m_connecState != CONNECTED) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Impossible de lancer l'opération d'étalonnage, la source de données n'est pas connectée."));
        return;
    }
    if (d->m_currentCalibration) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Impossible de lancer l'opération d'étalonnage, une opération d'étalonnage est déjà en cours."));
        return;
    }
    QSharedPointer<ICalibration> calibration(CalibrationFactory().createCalibration(calibrationOperationIdentifier),
                                             &QObject::deleteLater);
    if (!calibration) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Impossible de lancer l'opération d'étalonnage, type d'étalonnage inconnu : %1.")
                         .arg(static_cast<int>(calibrationOperationIdentifier)));
        return;
    }
    // A calibration that cannot get its data stream is not made current: it would only
    // stand in the way of the next one.
    const bool needsStream = d->m_acqState == ACQUISITION_OFF;
    if (needsStream && (d->refusesRealTimeInDumpMode(paramAcquisition) || !d->canStartSequence()))
        return;

    calibration->setParent(this);
    d->m_currentCalibration = calibration;
    connect(calibration.data(), &ICalibration::started, this, &VR7DataSource::onCalibrationStarted);
    connect(calibration.data(), &ICalibration::finished, this, &VR7DataSource::onCalibrationFinished);
    connect(calibration.data(), &ICalibration::error, this, &VR7DataSource::onCalibrationError);
    connect(calibration.data(), &ICalibration::canceled, this, &VR7DataSource::onCalibrationCanceled);
    connect(this, &VR7DataSource::acquisitionStopRequired, calibration.data(), &ICalibration::stopCalib);
    calibration->setConfiguration(calibrationConfiguration);
    calibration->setFrameManager(d->m_frameMgr);
    calibration->setDeviceManager(d->m_deviceMgr);

    if (!needsStream) {
        calibration->exec();
        return;
    }
    d->m_frameMgr->setAcquiredNodesMap(nodes);
    d->m_frameMgr->resetBuffer();
    QSharedPointer<VR7AcquireSequence> sequence = d->newAcquireSequence(paramAcquisition);
    connect(sequence.data(), &VR7AcquireSequence::acqStarted, calibration.data(), &ICalibration::exec);
    d->startSequence(sequence);
}

void VR7DataSource::applyNewConfiguration(QSharedPointer<VR7InternalConfiguration> configuration, bool changeSerialNumber)
{
    if (d->m_connecState != CONNECTED) {
        Q_EMIT configureSequenceFailed();
        return;
    }
    if (d->m_acqState == ACQUISITION_ON)
        stopAcquisition();
    if (!d->canStartSequence())
        return;
    QSharedPointer<VR7ConfigureSequence> sequence = d->newSequence<VR7ConfigureSequence>();
    sequence->setConfiguration(configuration);
    sequence->setChangeSerialNumber(changeSerialNumber);
    connect(sequence.data(), &VR7Sequence::error, this, &VR7DataSource::configureSequenceFailed);
    // Queued: the notice disconnects, which must not happen inside the sequence.
    connect(sequence.data(), &VR7Sequence::finished, this, &VR7DataSource::onApplyConfigurationSequenceFinished,
            Qt::QueuedConnection);
    d->startSequence(sequence);
}

void VR7DataSource::onDeviceDisconnected()
{
    d->dropDeferredWork();
    if (d->m_connecState != DISCONNECTED) {
        d->m_frameMgr->resetNodes();
        d->setConnectionState(DISCONNECTED);
    }
    // A calibration cannot outlive its link; the sequences end on their own.
    if (d->m_currentCalibration)
        d->m_currentCalibration->stopCalib();
}

void VR7DataSource::onDataAvailable(QByteArray dataBloc)
{
    if (d->isTraceEnabled())
        HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("onDataAvailable"));
    if (d->m_connecState != CONNECTED && d->m_connecState != INITIALISING_CONNECTION)
        return;
    d->m_frameMgr->push(dataBloc);
    for (;;) {
        // Our own reference: the sequence may end, and be released, while it decodes.
        const QSharedPointer<VR7Sequence> sequence = d->m_activeSequence;
        if (sequence) {
            if (d->isTraceEnabled())
                HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Active sequence responsible for processing databloc"));
            if (!sequence->processFrameBuffer())
                return;
            continue;
        }
        const int before = d->m_frameMgr->getBufferContent().size();
        if (d->m_frameMgr->getBufferType() == SEEDLINK) {
            if (d->isTraceEnabled()) {
                HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                             QStringLiteral("Datasource responsible for processing databloc as SEEDLINK frame"));
            }
            d->m_frameMgr->processSeedLinkPacket();
        } else {
            if (d->isTraceEnabled()) {
                HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                             QStringLiteral("Datasource responsible for processing databloc as NMEA frame"));
            }
            d->m_frameMgr->processNMEAFrame();
        }
        // An unusable sentence is consumed too: go on while anything was taken.
        if (d->m_frameMgr->getBufferContent().size() == before)
            return;
    }
}

void VR7DataSource::onAvailableNodesChanged()
{
    Q_EMIT dataSourceEvent(AvailableNodesChanged, QVariantMap());
}

void VR7DataSource::onConnectionSequenceFinished()
{
    d->setConnectionState(CONNECTED);
    if (d->m_deviceMgr->isManufactoryFirmware())
        d->m_internalState->setFirmware(tr("Firmware usine"));
}

void VR7DataSource::onConnectionSequenceError()
{
    d->releaseSequence(sender());
    disconnectDataSource();
}

void VR7DataSource::onActiveSequenceFinished()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("on active sequence finished"));
    d->releaseSequence(sender());
}

void VR7DataSource::onActiveSequenceError()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("on active sequence error"));
    d->releaseSequence(sender());
}

void VR7DataSource::onRefreshSequenceFinished()
{
    d->m_refreshSequence.reset();
    d->startPendingWork();
}

void VR7DataSource::onAcqStarted()
{
    d->setAcquisitionState(ACQUISITION_ON);
}

void VR7DataSource::onAcqFinished()
{
    d->setAcquisitionState(ACQUISITION_OFF);
}

void VR7DataSource::onApplyConfigurationSequenceFinished()
{
    d->logResetNotice();
}

void VR7DataSource::onCalibrationStarted(double timestamp)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Commande de calibration envoyée avec succès"));
    d->setCalibrationState(CALIBRATION_ON, {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_ON)},
                                            {CalibrationStateChangedArgs::TIMESTAMP_KEY, timestamp}});
}

void VR7DataSource::onCalibrationFinished(double timestamp)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Opération de calibration terminée !"));
    d->setCalibrationState(CALIBRATION_OFF, {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_OFF)},
                                             {CalibrationStateChangedArgs::TIMESTAMP_KEY, timestamp}});
    d->releaseCalibration();
}

void VR7DataSource::onCalibrationError()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Opération de calibration en échec !"));
    d->setCalibrationState(CALIBRATION_OFF, {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_OFF)}});
    d->releaseCalibration();
}

void VR7DataSource::onCalibrationCanceled()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Opération de calibration annulée"));
    d->setCalibrationState(CALIBRATION_OFF, {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_OFF)}});
    d->releaseCalibration();
}
