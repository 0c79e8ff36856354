#include "VR7DataSource.h"

#include "Calibration/CalibrationFactory.h"
#include "Calibration/ICalibration.h"
#include "frames/VR7FrameManager.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "commands/VR7Command.h"
#include "Sequences/VR7AcquireSequence.h"
#include "Sequences/VR7BaseUploadFirmwareSequence.h"
#include "Sequences/VR7ConfigureSequence.h"
#include "Sequences/VR7ConnectSequence.h"
#include "Sequences/VR7DownloadDataSequence.h"
#include "Sequences/VR7RefreshHealthStatesSequence.h"
#include "Sequences/VR7UploadFirmwareSequence.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/SilentLogger.h"
#include "Utils/VR7LateAnswerWatch.h"
#include "Utils/VR7OperatorEnd.h"
#include "Utils/VR7PluginSettings.h"
#include "Utils/VR7StreamWatchdog.h"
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

    QSharedPointer<VR7Configuration> configuration() const;

    // A sequence shares the source's logger, link and codec; it is released through
    // VR7Sequence::dispose.
    template <typename Sequence>
    QSharedPointer<Sequence> newSequence();
    QSharedPointer<VR7AcquireSequence> newAcquireSequence(const ParamAcquisitionData& paramAcquisition);
    // The end of a time window as the device is asked for it: whole seconds (ms since
    // 1970-01-01 UTC).
    static qint64 windowEnd(const QDateTime& start, double durationMs);
    // The device serves whole seconds: a window shorter than one is empty, and refused with
    // the reason before anything is sent.
    bool refusesEmptyWindow(double durationMs, const QString& refusal) const;
    // Logs why a new sequence cannot start now; callers ask before changing anything.
    bool canStartSequence() const;
    // A stopped acquisition still takes the records the device had sent: what follows it
    // waits for its end.
    bool isLeavingAcquisition() const;
    bool startSequence(QSharedPointer<VR7Sequence> sequence);
    void installSequence(QSharedPointer<VR7Sequence> sequence);
    void releaseSequence(QObject* sequence);
    void startPendingWork();
    void startRefresh();
    bool refusesRealTimeInDumpMode(const ParamAcquisitionData& paramAcquisition) const;
    void dropDeferredWork();
    // What a device told holds for that device and that link only: forgotten at each new
    // connection and at disconnection, so that nothing of it is taken for the next one's.
    void forgetDevice();

    void setConnectionState(ConnectionState state);
    void setAcquisitionState(AcquisitionState state);
    void setCalibrationState(CalibrationState state, const QVariantMap& eventArgs);
    void releaseCalibration();
    void announceCalibrationFailure();
    // Shown whatever dock is in front: the link's own cause, else the failed step's.
    void announceConnectionFailure(const VR7ConnectSequence* sequence);
    void logResetNotice();
    // Told that the write failed, the operator is told too when the device takes it after all.
    void watchLateConfiguration(const QSharedPointer<VR7InternalConfiguration>& requested);

    // One command awaiting its answer, restrictive; false when it did not come.
    bool runCommand(const QByteArray& sentence, FRAMETYPE answer);
    // One sentence written without waiting, when connected; the warning when not, the
    // error when the write failed. True when it was written.
    bool writeSentence(const QByteArray& sentence, const QString& notConnected, const QString& writeFailure);
    // Whether a download or a firmware update can start now; logs the refusal when not.
    bool isReadyForTransfer(const QString& refusal) const;
    // A restart or an erase in the middle of a transfer would leave a broken file or
    // firmware: refused, with the refusal logged, while one runs.
    bool refusesDuringTransfer(const QString& refusal) const;
    void connectUploadCallbacks(QObject* sequence, QObject* callbackObject);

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
    VR7StreamWatchdog* m_streamWatchdog;
    VR7LateAnswerWatch* m_lateAnswerWatch;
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
    std::atomic<bool> m_isUploadingFirmware{false};
    std::atomic<bool> m_isDownloadingData{false};
};

VR7DataSourcePrivate::VR7DataSourcePrivate(VR7DataSource* owner)
    : q(owner),
      m_logger(SilentLogger::instance()),
      m_internalState(new VR7InternalState(owner)),
      m_periodicCalibrationParameters(new VR7PeriodicCalibrationParameters(owner)),
      m_internalConfig(new VR7InternalConfiguration),
      m_deviceMgr(new VR7DeviceManager),
      m_frameMgr(new VR7FrameManager),
      m_streamWatchdog(new VR7StreamWatchdog(owner)),
      m_lateAnswerWatch(new VR7LateAnswerWatch(m_internalConfig, owner))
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
    QObject::connect(sequence.data(), &VR7AcquireSequence::dataAvailable, m_streamWatchdog,
                     [this](const DataPacket& packet) {
                         if (packet.frequency > 0.0)
                             m_streamWatchdog->onRecordDecoded(packet.values.size() * 1000.0 / packet.frequency);
                     });
    QObject::connect(sequence.data(), &VR7AcquireSequence::acqStarted, q, &VR7DataSource::onAcqStarted);
    if (paramAcquisition.mode == DIFFERED_TIME_ACQ_MODE) {
        const qint64 windowStartMs = paramAcquisition.startDateTime.toMSecsSinceEpoch();
        const qint64 windowEndMs = windowEnd(paramAcquisition.startDateTime, paramAcquisition.durationTime);
        QObject::connect(sequence.data(), &VR7AcquireSequence::acqStarted, m_streamWatchdog,
                         [this, windowStartMs, windowEndMs] { m_streamWatchdog->setWindow(windowStartMs, windowEndMs); });
    }
    QObject::connect(sequence.data(), &VR7Sequence::finished, q, &VR7DataSource::onAcqFinished);
    QObject::connect(q, &VR7DataSource::acquisitionStopRequired, sequence.data(), &VR7AcquireSequence::stopAcquisition);
    return sequence;
}

qint64 VR7DataSourcePrivate::windowEnd(const QDateTime& start, double durationMs)
{
    return start.toMSecsSinceEpoch() / 1000 * 1000 + static_cast<qint64>(durationMs / 1000.0) * 1000;
}

bool VR7DataSourcePrivate::refusesEmptyWindow(double durationMs, const QString& refusal) const
{
    if (durationMs >= 1000.0)
        return false;
    HALVOREN_LOG(m_logger, LogLevels::WarnToast, refusal);
    return true;
}

bool VR7DataSourcePrivate::canStartSequence() const
{
    if (!m_pendingSequence && (!m_activeSequence || isLeavingAcquisition()))
        return true;
    HALVOREN_LOG(m_logger, LogLevels::Error, VR7DataSource::tr("Impossible d'installer la séquence, une séquence est déjà active"));
    return false;
}

bool VR7DataSourcePrivate::isLeavingAcquisition() const
{
    const auto* acquisition = qobject_cast<const VR7AcquireSequence*>(m_activeSequence.data());
    return acquisition && acquisition->isLeaving();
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
    if (m_activeSequence) {
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Séquence différée jusqu'à la fin de l'acquisition"));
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
    // Its requester waits for an end: a request dropped with the link has failed.
    if (m_pendingSequence)
        Q_EMIT m_pendingSequence->error();
    m_pendingSequence.reset();
    m_refreshPending = false;
}

void VR7DataSourcePrivate::forgetDevice()
{
    m_lateAnswerWatch->forget();
    m_internalConfig->setConfiguration(Configuration());
    m_internalState->reset();
    m_periodicCalibrationParameters->clear();
}

void VR7DataSourcePrivate::setConnectionState(ConnectionState state)
{
    m_connecState = state;
    Q_EMIT q->dataSourceEvent(ConnectionStateChanged, QVariantMap());
}

void VR7DataSourcePrivate::setAcquisitionState(AcquisitionState state)
{
    if (state == ACQUISITION_ON && !m_streamWatchdog->isWatching())
        m_streamWatchdog->start();
    else if (state == ACQUISITION_OFF)
        m_streamWatchdog->stop();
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

void VR7DataSourcePrivate::announceCalibrationFailure()
{
    HALVOREN_LOG(m_logger, LogLevels::Error, VR7DataSource::tr("Opération de calibration en échec !"));
    setCalibrationState(CALIBRATION_OFF, {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_OFF)}});
}

void VR7DataSourcePrivate::announceConnectionFailure(const VR7ConnectSequence* sequence)
{
    QString cause = m_deviceMgr->linkFailureCause();
    if (cause.isEmpty() && sequence)
        cause = sequence->failureCause();
    // Without a cause the link was closed on request: nothing failed.
    if (cause.isEmpty())
        return;
    HALVOREN_LOG(m_logger, LogLevels::ErrorToast, VR7DataSource::tr("Connexion au VR7 impossible : %1").arg(cause));
}

bool VR7DataSourcePrivate::runCommand(const QByteArray& sentence, FRAMETYPE answer)
{
    VR7Command command;
    command.setCommand(sentence);
    command.setExpectedFrameType(answer, true);
    QObject::connect(m_frameMgr, &VR7FrameManager::frameReceived, &command, &VR7Command::onFrameReceived);
    command.setDeviceManager(m_deviceMgr);
    command.execute();
    return command.result() == VR7Command::Ok;
}

bool VR7DataSourcePrivate::writeSentence(const QByteArray& sentence, const QString& notConnected,
                                         const QString& writeFailure)
{
    if (m_connecState != CONNECTED) {
        HALVOREN_LOG(m_logger, LogLevels::Warn, notConnected);
        return false;
    }
    if (!m_deviceMgr->sendCommand(sentence, 0)) {
        HALVOREN_LOG(m_logger, LogLevels::Error, writeFailure);
        return false;
    }
    return true;
}

bool VR7DataSourcePrivate::isReadyForTransfer(const QString& refusal) const
{
    if (m_connecState == CONNECTED && m_acqState == ACQUISITION_OFF) {
        if (canStartSequence())
            return true;
    } else {
        HALVOREN_LOG(m_logger, LogLevels::Warn, refusal);
    }
    return false;
}

bool VR7DataSourcePrivate::refusesDuringTransfer(const QString& refusal) const
{
    // A transfer counts from its request, before its start is announced; factory
    // programming raises no flag at all.
    const auto isTransfer = [](const QSharedPointer<VR7Sequence>& sequence) {
        return qobject_cast<VR7DownloadDataSequence*>(sequence.data())
               || qobject_cast<VR7UploadFirmwareSequence*>(sequence.data())
               || qobject_cast<VR7BaseUploadFirmwareSequence*>(sequence.data());
    };
    if (!m_isDownloadingData && !m_isUploadingFirmware && !isTransfer(m_activeSequence)
        && !isTransfer(m_pendingSequence))
        return false;
    HALVOREN_LOG(m_logger, LogLevels::WarnToast, refusal);
    return true;
}

void VR7DataSourcePrivate::connectUploadCallbacks(QObject* sequence, QObject* callbackObject)
{
    if (!callbackObject)
        return;
    // The firmware page is reached by its slots' names, across threads.
    QObject::connect(sequence, SIGNAL(started()), callbackObject, SLOT(onUploadStarted()));
    QObject::connect(sequence, SIGNAL(progressChanged(QString,float)), callbackObject,
                     SLOT(onUploadProgressionChanged(QString,float)));
    QObject::connect(sequence, SIGNAL(finished()), callbackObject, SLOT(onUploadFinished()));
    QObject::connect(sequence, SIGNAL(error()), callbackObject, SLOT(onUploadError()));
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

void VR7DataSourcePrivate::watchLateConfiguration(const QSharedPointer<VR7InternalConfiguration>& requested)
{
    m_lateAnswerWatch->watch(
        [this, requested](const VR7InternalConfiguration&) {
            return m_frameMgr->getChangeOperationnalConfigCommand(requested)
                   == m_frameMgr->getChangeOperationnalConfigCommand(m_internalConfig);
        },
        VR7DataSource::tr("Le VR7 a répondu après le délai d'attente : la configuration demandée est finalement en "
                          "service, sans avoir été enregistrée ni suivie du redémarrage. Appliquez-la de nouveau pour "
                          "l'enregistrer."),
        [this] {
            // Its channels may name another station now: the tree is built again from this
            // answer and the environment's, as at a connection.
            m_frameMgr->resetNodes();
            QMetaObject::invokeMethod(
                q,
                [this] {
                    if (m_connecState == CONNECTED)
                        m_deviceMgr->sendCommand(m_frameMgr->getRequestADCEnvCommand(), 0);
                },
                Qt::QueuedConnection);
        });
}

VR7DataSource::VR7DataSource(QObject* parent)
    : IDataSource(parent), d(new VR7DataSourcePrivate(this))
{
    d->m_frameMgr->initialize(d->m_internalConfig, d->m_internalState, d->m_periodicCalibrationParameters);
    connect(d->m_deviceMgr, &VR7DeviceManager::deviceDisconnected, this, &VR7DataSource::onDeviceDisconnected);
    connect(d->m_deviceMgr, &VR7DeviceManager::dataAvailable, this, &VR7DataSource::onDataAvailable);
    connect(d->m_frameMgr, &VR7FrameManager::deviceNodesListChanged, this, &VR7DataSource::onAvailableNodesChanged);
    connect(d->m_frameMgr, &VR7FrameManager::newHealthStateAvailable, this, &VR7DataSource::healthStateAvailable);
    // Every channel the device streams, acquired or not, holds a window open until its
    // record of the window's end is full.
    VR7StreamWatchdog* watchdog = d->m_streamWatchdog;
    connect(d->m_frameMgr, &VR7FrameManager::frameReceived, watchdog, [watchdog](const VR7Frame& frame) {
        if (frame.type == SEEDLINK_FRAME)
            watchdog->onRecordReceived(frame.channel, static_cast<double>(frame.timestamp), frame.endMs);
    });
    // The progress display names what the window still waits for.
    connect(watchdog, &VR7StreamWatchdog::awaitedChannelsChanged, this, [this](const QStringList& channels) {
        Q_EMIT dataSourceEvent(AcquisitionProgressChanged,
                               {{AcquisitionProgressChangedArgs::AWAITED_CHANNELS_KEY, channels}});
    });
}

VR7DataSource::~VR7DataSource()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Destruction de la source de données VR7..."));
    // Nothing the link or the codec still announces reaches a source being destroyed.
    QObject::disconnect(d->m_deviceMgr, nullptr, this, nullptr);
    QObject::disconnect(d->m_frameMgr, nullptr, this, nullptr);
    // A sequence may wait for an answer in a nested event loop that returns only after
    // this destructor: it must neither be destroyed with its parent nor lose its link and
    // codec under it. It keeps them, and they go with the last such sequence. One released
    // already (its link closed on request) may still wait as well.
    QSharedPointer<QObject> linkAndCodec;
    for (VR7Sequence* sequence : findChildren<VR7Sequence*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!sequence->isRunning())
            continue;
        // What it still announces while it unwinds reaches no one.
        sequence->disconnect();
        if (!linkAndCodec) {
            linkAndCodec.reset(new QObject, &QObject::deleteLater);
            d->m_deviceMgr->setParent(linkAndCodec.data());
            d->m_frameMgr->setParent(linkAndCodec.data());
        }
        sequence->outliveOwner(linkAndCodec);
    }
    // Every reference to a child object goes before the children themselves.
    d->m_activeSequence.reset();
    d->m_refreshSequence.reset();
    d->m_pendingSequence.reset();
    d->m_currentCalibration.reset();
    if (linkAndCodec) {
        // No answer comes over a closed link: the waits end and the sequences unwind.
        d->m_deviceMgr->stopConnection();
        return;
    }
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

bool VR7DataSource::isAvailable() const
{
    return d->m_connecState == CONNECTED && d->m_acqState == ACQUISITION_OFF && !d->m_isDownloadingData
           && !d->m_isUploadingFirmware;
}

bool VR7DataSource::isUploadingFirmware() const
{
    return d->m_isUploadingFirmware;
}

bool VR7DataSource::isDownloadingData() const
{
    return d->m_isDownloadingData;
}

void VR7DataSource::setSerialPortLister(QSharedPointer<ISerialPortLister> lister)
{
    d->m_deviceMgr->setSerialPortLister(lister);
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
    d->forgetDevice();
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
    // Closing the link reports its end, which announces the disconnection already.
    d->m_deviceMgr->stopConnection();
    if (d->m_connecState != DISCONNECTED) {
        d->m_frameMgr->resetNodes();
        d->forgetDevice();
        d->setConnectionState(DISCONNECTED);
    }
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
    if (paramAcquisition.mode == DIFFERED_TIME_ACQ_MODE
        && d->refusesEmptyWindow(paramAcquisition.durationTime,
                                 tr("Acquisition refusée : la fenêtre de temps demandée est vide, sa durée doit "
                                    "atteindre une seconde")))
        return;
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
    // A boot monitor keeps no health states and takes none of the device's queries.
    if (d->m_deviceMgr->isManufactoryFirmware()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Etats de santé indisponibles : le VR7 n'a pas de logiciel interne"));
        return;
    }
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
    // A boot monitor takes the operator's text as its own commands, a byte at a time.
    if (d->m_deviceMgr->isManufactoryFirmware()) {
        for (const char byte : qAsConst(command)) {
            if (!d->m_deviceMgr->sendByte(byte))
                return;
        }
        return;
    }
    d->m_deviceMgr->sendCommand(command, 1);
}

void VR7DataSource::initialize(HalvorenLogger logger)
{
    d->m_logger = SilentLogger::orSilent(logger);
    d->m_frameMgr->setLogger(d->m_logger);
    d->m_deviceMgr->setLogger(d->m_logger);
    d->m_streamWatchdog->setLogger(d->m_logger);
    d->m_lateAnswerWatch->setLogger(d->m_logger);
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
    calibration->setConfiguration(calibrationConfiguration);
    calibration->setFrameManager(d->m_frameMgr);
    calibration->setDeviceManager(d->m_deviceMgr);
    calibration->setLogger(d->m_logger);
    // Parameters the device cannot run are refused before anything is sent, the stream a
    // calibration would need included.
    if (!calibration->canRun()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Opération de calibration refusée : rien n'a été envoyé au VR7"));
        d->setCalibrationState(CALIBRATION_OFF, {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_OFF)}});
        return;
    }
    // A calibration that cannot get its data stream is not made current: it would only
    // stand in the way of the next one. Its end is announced, as a failure.
    const bool needsStream = d->m_acqState == ACQUISITION_OFF;
    if (needsStream && (d->refusesRealTimeInDumpMode(paramAcquisition) || !d->canStartSequence())) {
        d->announceCalibrationFailure();
        return;
    }

    calibration->setParent(this);
    d->m_currentCalibration = calibration;
    connect(calibration.data(), &ICalibration::started, this, &VR7DataSource::onCalibrationStarted);
    connect(calibration.data(), &ICalibration::finished, this, &VR7DataSource::onCalibrationFinished);
    connect(calibration.data(), &ICalibration::error, this, &VR7DataSource::onCalibrationError);
    connect(calibration.data(), &ICalibration::canceled, this, &VR7DataSource::onCalibrationCanceled);
    connect(this, &VR7DataSource::acquisitionStopRequired, calibration.data(), &ICalibration::stopCalib);

    if (!needsStream) {
        calibration->exec();
        return;
    }
    d->m_frameMgr->setAcquiredNodesMap(nodes);
    d->m_frameMgr->resetBuffer();
    QSharedPointer<VR7AcquireSequence> sequence = d->newAcquireSequence(paramAcquisition);
    // A stream that ends before it started leaves the calibration nothing to run on.
    const QSharedPointer<bool> streamStarted = QSharedPointer<bool>::create(false);
    connect(sequence.data(), &VR7AcquireSequence::acqStarted, this, [streamStarted] { *streamStarted = true; });
    connect(sequence.data(), &VR7AcquireSequence::acqStarted, calibration.data(), &ICalibration::exec);
    connect(sequence.data(), &VR7Sequence::finished, this, [this, streamStarted, procedure = calibration.data()] {
        if (!*streamStarted && d->m_currentCalibration.data() == procedure)
            onCalibrationError();
    });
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
    // The page waits for an answer to give its buttons back: a refusal is one.
    if (!d->canStartSequence()) {
        Q_EMIT configureSequenceFailed();
        return;
    }
    QSharedPointer<VR7ConfigureSequence> sequence = d->newSequence<VR7ConfigureSequence>();
    sequence->setConfiguration(configuration);
    sequence->setChangeSerialNumber(changeSerialNumber);
    d->m_lateAnswerWatch->forget();
    connect(sequence.data(), &VR7Sequence::error, this,
            [this, configuration] { d->watchLateConfiguration(configuration); });
    connect(sequence.data(), &VR7Sequence::error, this, &VR7DataSource::configureSequenceFailed);
    // Queued: the notice disconnects, which must not happen inside the sequence.
    connect(sequence.data(), &VR7Sequence::finished, this, &VR7DataSource::onApplyConfigurationSequenceFinished,
            Qt::QueuedConnection);
    d->startSequence(sequence);
}

void VR7DataSource::changeLEDState(bool ledEnable)
{
    if (d->m_connecState != CONNECTED) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Source de données déconnectée : impossible de changer l'état de la LED"));
        Q_EMIT changeLEDStateFinished(false);
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Changement de l'état de la LED démandé, état = %1")
                     .arg(ledEnable ? QStringLiteral("activée") : QStringLiteral("désactivée")));
    d->m_lateAnswerWatch->forget();
    // The configuration answer refreshes the internal configuration on its way.
    const bool answered = d->runCommand(d->m_frameMgr->getChangeLEDStateCommand(ledEnable), CONF_FRAME);
    if (answered) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Changement de l'état de la LED pris en compte"));
    } else {
        VR7OperatorEnd::tellFailure(d->m_logger, d->m_deviceMgr, LogLevels::Error,
                                    tr("Echec de l'envoi de la commande pour changer l'état de la LED."),
                                    tr("l'état de la LED n'a pas été changé"));
        d->m_lateAnswerWatch->watch(
            [ledEnable](const VR7InternalConfiguration& device) { return device.isLEDEnable() == ledEnable; },
            tr("Le VR7 a répondu après le délai d'attente : le changement d'état de la LED a finalement été pris en "
               "compte."));
    }
    Q_EMIT changeLEDStateFinished(answered);
}

void VR7DataSource::updateBQTLCardState()
{
    // The status answer updates the magnet's state on its way.
    if (!d->runCommand(d->m_frameMgr->getRequestStatCommand(), STAT_FRAME)) {
        VR7OperatorEnd::tellFailure(d->m_logger, d->m_deviceMgr, LogLevels::Warn,
                                    tr("Echec de l'envoi de la commande de miseà jour de la position de l'aimant."),
                                    tr("la position de l'aimant n'a pas été lue"));
    }
}

void VR7DataSource::refreshPeriodicCalibrationParameters()
{
    // The answer fills the periodic calibration parameters when it comes.
    d->writeSentence(d->m_frameMgr->getRequestPeriodicCalCommand(),
                     tr("Impossible de récupérer les paramètres de calibration périodique, le VR7 n'est pas connecté"),
                     tr("Echec de l'envoi de la commande pour récupérer les paramètres de calibration périodique."));
}

void VR7DataSource::applyPeriodicCalibrationParameters(
    QSharedPointer<VR7PeriodicCalibrationParameters> periodicCalibrationParameters)
{
    if (d->m_connecState != CONNECTED) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Impossible de mettre à jour les paramètres de calibration périodique, le VR7 n'est pas connecté"));
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Application de paramètres de calibration périodique"));
    if (d->runCommand(d->m_frameMgr->getApplyPeriodicCalCommand(periodicCalibrationParameters.data()), PERCAL_FRAME))
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Paramètres de calibration périodique pris en compte"));
    else
        VR7OperatorEnd::tellFailure(d->m_logger, d->m_deviceMgr, LogLevels::Error,
                                    tr("Echec de la mise à jour de la calibration périodique."),
                                    tr("la calibration périodique n'a pas été mise à jour"));
}

void VR7DataSource::rebootDevice()
{
    if (d->refusesDuringTransfer(tr("Impossible de redémarrer le VR7 pendant un téléchargement ou une mise à jour du logiciel interne")))
        return;
    if (d->writeSentence(d->m_frameMgr->getRebootCommand(), tr("Impossible de redémarrer le VR7, le VR7 n'est pas connecté"),
                         tr("Erreur lors de l'envoi de la commande pour redémarrer le VR7")))
        d->logResetNotice();
}

void VR7DataSource::rebootPPSCard()
{
    if (d->refusesDuringTransfer(tr("Impossible de redémarrer la carte PPS pendant un téléchargement ou une mise à jour du logiciel interne")))
        return;
    if (d->writeSentence(d->m_frameMgr->getRebootPPSCardCommand(),
                         tr("Impossible de redémarrer la carte PPS, le VR7 n'est pas connecté"),
                         tr("Erreur lors de l'envoi de la commande pour redémarrer la carte PPS")))
        d->logResetNotice();
}

void VR7DataSource::rebootK4RCard()
{
    if (d->refusesDuringTransfer(tr("Impossible de redémarrer la carte K4R pendant un téléchargement ou une mise à jour du logiciel interne")))
        return;
    // Only the calibration board restarts: the link stays up.
    d->writeSentence(d->m_frameMgr->getRebootK4RCardCommand(),
                     tr("Impossible de redémarrer la carte K4R, le VR7 n'est pas connecté"),
                     tr("Erreur lors de l'envoi de la commande pour redémarrer la carte K4R"));
}

void VR7DataSource::eraseVR7DataMemory()
{
    if (d->refusesDuringTransfer(tr("Impossible d'effacer la mémoire du VR7 pendant un téléchargement ou une mise à jour du logiciel interne")))
        return;
    if (d->m_connecState == CONNECTED)
        stopAcquisition();
    if (d->writeSentence(d->m_frameMgr->getWipeDataCommand(),
                         tr("Impossible d'effacer la mémoire du VR7, le VR7 n'est pas connecté"),
                         tr("Echec de l'envoi de la commande pour effacer les données du VR7.")))
        d->logResetNotice();
}

void VR7DataSource::eraseVR7AllMemory()
{
    if (d->refusesDuringTransfer(tr("Impossible d'effacer la mémoire du VR7 pendant un téléchargement ou une mise à jour du logiciel interne")))
        return;
    if (d->m_connecState == CONNECTED)
        stopAcquisition();
    if (d->writeSentence(d->m_frameMgr->getWipeAllCommand(),
                         tr("Impossible d'effacer la mémoire du VR7, le VR7 n'est pas connecté"),
                         tr("Echec de l'envoi de la commande pour effacer la mémoire du VR7.")))
        d->logResetNotice();
}

void VR7DataSource::downloadData(QStringList selectedChannels, QDateTime startDateTime, double durationMs,
                                 QString outputFilePath)
{
    if (!d->isReadyForTransfer(tr("Impossible de télécharger les données : le VR7 n'est pas connecté ou une "
                                  "acquisition est en cours")))
        return;
    if (d->refusesEmptyWindow(durationMs, tr("Impossible de télécharger les données : la fenêtre de temps demandée "
                                             "est vide, sa durée doit atteindre une seconde")))
        return;
    // The device holds nothing of a window that has not begun: it would only stream it as it
    // records, for as long as the window lasts.
    if (startDateTime.toMSecsSinceEpoch() / 1000 * 1000 >= QDateTime::currentMSecsSinceEpoch()) {
        HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                     tr("Impossible de télécharger les données : la fenêtre de temps demandée commence le %1 UTC, "
                        "après l'heure actuelle ; le VR7 n'en a encore rien enregistré")
                         .arg(startDateTime.toUTC().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))));
        return;
    }
    QSharedPointer<VR7DownloadDataSequence> sequence = d->newSequence<VR7DownloadDataSequence>();
    sequence->setChannels(selectedChannels);
    sequence->setStartDateTime(startDateTime);
    sequence->setDuration(durationMs);
    sequence->setOutputFilePath(outputFilePath);
    connect(sequence.data(), &VR7DownloadDataSequence::downloadStarted, this, &VR7DataSource::onDownloadStarted);
    const qint64 windowStartMs = startDateTime.toMSecsSinceEpoch();
    const qint64 windowEndMs = VR7DataSourcePrivate::windowEnd(startDateTime, durationMs);
    connect(sequence.data(), &VR7DownloadDataSequence::downloadStarted, d->m_streamWatchdog,
            [this, windowStartMs, windowEndMs] { d->m_streamWatchdog->setWindow(windowStartMs, windowEndMs); });
    connect(sequence.data(), &VR7Sequence::finished, this, &VR7DataSource::onDownloadFinished);
    connect(sequence.data(), &VR7Sequence::error, this, &VR7DataSource::onDownloadError);
    connect(this, &VR7DataSource::acquisitionStopRequired, sequence.data(), &VR7DownloadDataSequence::stopAcquisition);
    d->startSequence(sequence);
}

void VR7DataSource::uploadFirmware(const QString& firmwareFilePath, QObject* callbackObject)
{
    if (!d->isReadyForTransfer(tr("Impossible de mettre à jour le firmware : le VR7 n'est pas connecté ou une "
                                  "acquisition est en cours"))) {
        if (callbackObject)
            QMetaObject::invokeMethod(callbackObject, "onUploadError", Qt::QueuedConnection);
        return;
    }
    if (d->m_deviceMgr->isManufactoryFirmware()) {
        QSharedPointer<VR7BaseUploadFirmwareSequence> sequence = d->newSequence<VR7BaseUploadFirmwareSequence>();
        sequence->setFirmwareFilePath(firmwareFilePath);
        sequence->setFirstStageFilePath(VR7PluginSettings::firstStageFilePath());
        connect(sequence.data(), &VR7Sequence::finished, this, &VR7DataSource::onUploadFirmwareFinished);
        d->connectUploadCallbacks(sequence.data(), callbackObject);
        d->startSequence(sequence);
        return;
    }
    QSharedPointer<VR7UploadFirmwareSequence> sequence = d->newSequence<VR7UploadFirmwareSequence>();
    sequence->setFirmwareFilePath(firmwareFilePath);
    connect(sequence.data(), &VR7UploadFirmwareSequence::started, this, &VR7DataSource::onUploadFirmwareStarted);
    connect(sequence.data(), &VR7Sequence::finished, this, &VR7DataSource::onUploadFirmwareFinished);
    connect(sequence.data(), &VR7Sequence::error, this, &VR7DataSource::onUploadFirmwareError);
    d->connectUploadCallbacks(sequence.data(), callbackObject);
    d->startSequence(sequence);
}

void VR7DataSource::onDeviceDisconnected()
{
    d->dropDeferredWork();
    if (d->m_connecState != DISCONNECTED) {
        d->m_frameMgr->resetNodes();
        d->forgetDevice();
        d->setConnectionState(DISCONNECTED);
    }
    // A calibration cannot outlive its link; the sequences end on their own.
    if (d->m_currentCalibration)
        d->m_currentCalibration->stopCalib();
}

void VR7DataSource::onDataAvailable(QByteArray dataBloc)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("onDataAvailable"));
    if (d->m_connecState != CONNECTED && d->m_connecState != INITIALISING_CONNECTION)
        return;
    d->m_streamWatchdog->onBytesReceived();
    d->m_frameMgr->push(dataBloc);
    for (;;) {
        // Our own reference: the sequence may end, and be released, while it decodes.
        const QSharedPointer<VR7Sequence> sequence = d->m_activeSequence;
        if (sequence) {
            HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Active sequence responsible for processing databloc"));
            if (!sequence->processFrameBuffer())
                return;
            continue;
        }
        const int before = d->m_frameMgr->getBufferSize();
        if (d->m_frameMgr->getBufferType() == SEEDLINK) {
            HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                         QStringLiteral("Datasource responsible for processing databloc as SEEDLINK frame"));
            d->m_frameMgr->processSeedLinkPacket();
        } else {
            HALVOREN_LOG(d->m_logger, LogLevels::Trace,
                         QStringLiteral("Datasource responsible for processing databloc as NMEA frame"));
            d->m_frameMgr->processNMEAFrame();
        }
        // An unusable sentence is consumed too: go on while anything was taken.
        if (d->m_frameMgr->getBufferSize() == before)
            return;
    }
}

void VR7DataSource::onAvailableNodesChanged()
{
    Q_EMIT dataSourceEvent(AvailableNodesChanged, QVariantMap());
}

void VR7DataSource::onConnectionSequenceFinished()
{
    // The boot monitor speaks none of the device's sentences: the factory mode keeps the
    // maintenance pages from offering them until a status answer (firmware running) clears
    // it. Set before the connection is announced, so the pages see it at once.
    if (d->m_deviceMgr->isManufactoryFirmware()) {
        d->m_internalState->setFirmware(tr("Firmware usine"));
        d->m_internalState->setMode(VR7InternalState::MANUFACTORY_MODE);
    }
    d->setConnectionState(CONNECTED);
}

void VR7DataSource::onConnectionSequenceError()
{
    // The sequence may end twice (the link first, its waiting command after): the operator
    // hears of the failure once.
    if (d->m_activeSequence.data() == sender())
        d->announceConnectionFailure(qobject_cast<const VR7ConnectSequence*>(sender()));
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

void VR7DataSource::onDownloadStarted()
{
    d->m_isDownloadingData = true;
    Q_EMIT availableStateChanged();
    onAcqStarted();
}

void VR7DataSource::onDownloadFinished()
{
    // A download that never started (its file refused, the device unanswered) changed no
    // state: there is no end to announce.
    if (!d->m_isDownloadingData)
        return;
    d->m_isDownloadingData = false;
    Q_EMIT availableStateChanged();
    onAcqFinished();
}

void VR7DataSource::onDownloadError()
{
    onDownloadFinished();
}

void VR7DataSource::onUploadFirmwareStarted()
{
    d->m_isUploadingFirmware = true;
    Q_EMIT availableStateChanged();
}

void VR7DataSource::onUploadFirmwareFinished()
{
    d->m_isUploadingFirmware = false;
    Q_EMIT availableStateChanged();
    d->logResetNotice();
}

void VR7DataSource::onUploadFirmwareError()
{
    d->m_isUploadingFirmware = false;
    Q_EMIT availableStateChanged();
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
    d->announceCalibrationFailure();
    d->releaseCalibration();
}

void VR7DataSource::onCalibrationCanceled()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Opération de calibration annulée"));
    d->setCalibrationState(CALIBRATION_OFF, {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_OFF)}});
    d->releaseCalibration();
}
