#include "VR7DataSource.h"

#include "frames/VR7FrameManager.h"
#include "records/VR7InternalState.h"
#include "Sequences/VR7AcquireSequence.h"
#include "Sequences/VR7ConnectSequence.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/SilentLogger.h"
#include "Utils/VR7OwedCalibrationStops.h"
#include "Utils/VR7StreamWatchdog.h"
#include "Utils/VR7TimeWindow.h"
#include "VR7CalibrationRunner.h"
#include "VR7DataSourcePrivate.h"
#include "VR7DeviceActions.h"
#include "VR7LinkDialogue.h"
#include "VR7LinkStates.h"
#include "VR7MemoryTransfers.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QPointer>

#include <utility>

using namespace Halvoren::Core::Log;

VR7DataSource::VR7DataSource(QSharedPointer<VR7OwedCalibrationStops> owedStops, QObject* parent)
    : IDataSource(parent), d(new VR7DataSourcePrivate(this, std::move(owedStops)))
{
    d->m_frameMgr->initialize(d->m_device.internalConfiguration(), d->m_device.internalState(),
                              d->m_device.periodicCalibrationParameters());
    d->m_frameMgr->setWorkingConfiguration(d->m_device.workingConfiguration());
    // The states are told in the source's thread, where they change.
    connect(
        d->m_states, &VR7LinkStates::connectionStateChanged, this,
        [this] {
            Q_EMIT dataSourceEvent(ConnectionStateChanged,
                                   {{ConnectionStateChangedArgs::LINK_LOST_KEY,
                                     d->m_states->isDisconnected() && d->m_deviceMgr->isLinkLost()}});
        },
        Qt::DirectConnection);
    connect(d->m_states, &VR7LinkStates::acquisitionStateChanged, this,
            [this] { Q_EMIT dataSourceEvent(AcquisitionStateChanged, QVariantMap()); }, Qt::DirectConnection);
    connect(d->m_states, &VR7LinkStates::acquisitionStopRequested, this, &VR7DataSource::acquisitionStopRequired,
            Qt::DirectConnection);
    // What the duties announce is the source's to tell.
    connect(d->m_calibration, &VR7CalibrationRunner::windowAwaited, this, [this](qint64 doubtMs) {
        Q_EMIT dataSourceEvent(CalibrationWindowAwaited, {{CalibrationWindowAwaitedArgs::DOUBT_KEY, doubtMs}});
    }, Qt::DirectConnection);
    connect(d->m_calibration, &VR7CalibrationRunner::stateChanged, this,
            [this](const QVariantMap& eventArgs) { Q_EMIT dataSourceEvent(CalibrationStateChanged, eventArgs); },
            Qt::DirectConnection);
    connect(d->m_calibration, &VR7CalibrationRunner::owedStopsChanged, this,
            [this] { d->announceOwedCalibrationStops(); }, Qt::DirectConnection);
    // Queued: the run first goes on from its answer (a stop ends it, a start starts it).
    connect(d->m_calibration, &VR7CalibrationRunner::deviceAwaitEnded, this, [this] {
        if (std::exchange(d->m_closeAfterAwait, false))
            disconnectDataSource();
    }, Qt::QueuedConnection);
    // The progress display shows how much of a download's window has come.
    connect(d->m_transfers, &VR7MemoryTransfers::downloadReached, this,
            [this](qint64 reachedMs, qint64 windowStartMs, qint64 windowEndMs) {
                Q_EMIT dataSourceEvent(AcquisitionProgressChanged,
                                       {{AcquisitionProgressChangedArgs::TRANSFER_REACHED_KEY, reachedMs},
                                        {AcquisitionProgressChangedArgs::TRANSFER_START_KEY, windowStartMs},
                                        {AcquisitionProgressChangedArgs::TRANSFER_END_KEY, windowEndMs}});
            });
    connect(d->m_transfers, &VR7MemoryTransfers::availableStateChanged, this, &VR7DataSource::availableStateChanged,
            Qt::DirectConnection);
    connect(d->m_transfers, &VR7MemoryTransfers::downloadHeld, this, &VR7DataSource::downloadHeld,
            Qt::DirectConnection);
    connect(d->m_transfers, &VR7MemoryTransfers::acquisitionStarted, this, &VR7DataSource::onAcqStarted,
            Qt::DirectConnection);
    connect(d->m_transfers, &VR7MemoryTransfers::acquisitionFinished, this, &VR7DataSource::onAcqFinished,
            Qt::DirectConnection);
    connect(d->m_deviceActions, &VR7DeviceActions::configureSequenceFailed, this,
            &VR7DataSource::configureSequenceFailed, Qt::DirectConnection);
    connect(d->m_deviceActions, &VR7DeviceActions::changeLEDStateFinished, this,
            &VR7DataSource::changeLEDStateFinished, Qt::DirectConnection);
    connect(d->m_transfers, &VR7MemoryTransfers::deviceRestarts, this, [this] { d->logResetNotice(); },
            Qt::DirectConnection);
    connect(d->m_deviceActions, &VR7DeviceActions::deviceRestarts, this, [this] { d->logResetNotice(); },
            Qt::DirectConnection);
    connect(d->m_deviceMgr, &VR7DeviceManager::deviceDisconnected, this, &VR7DataSource::onDeviceDisconnected);
    connect(d->m_deviceMgr, &VR7DeviceManager::dataAvailable, this, &VR7DataSource::onDataAvailable);
    connect(d->m_deviceMgr, &VR7DeviceManager::sentenceSent, d->m_frameMgr, &VR7FrameManager::onSentenceSent,
            Qt::DirectConnection);
    connect(&d->m_frameMgr->nodes(), &VR7DeviceNodeTree::deviceNodesListChanged, this, &VR7DataSource::onAvailableNodesChanged);
    connect(d->m_frameMgr, &VR7FrameManager::newHealthStateAvailable, this, &VR7DataSource::healthStateAvailable);
    // Every channel the device streams, acquired or not, holds a window open until its
    // record of the window's end is full; its records and its time answers tell its clock.
    connect(d->m_frameMgr, &VR7FrameManager::frameReceived, this,
            [this](const VR7Frame& frame) {
                if (d->m_device.onDeviceFrame(frame)) {
                    Q_EMIT deviceClockTold();
                    Q_EMIT dataSourceEvent(DeviceClockTold, {});
                }
            });
    // What proposes by the device's clock follows the computer's once the device left its
    // time unanswered.
    d->m_timeQuestion.setTimeForgotten([this] {
        Q_EMIT deviceClockTold();
        Q_EMIT dataSourceEvent(DeviceClockTold, {});
    });
    // A window's silence is judged on the device's time as it answers.
    connect(d->m_device.streamWatchdog(), &VR7StreamWatchdog::deviceTimeWanted, this,
            [this] { d->m_dialogue->askDeviceTimeInStream(); });
    // The progress display names what the window still waits for.
    connect(d->m_device.streamWatchdog(), &VR7StreamWatchdog::awaitedChannelsChanged, this,
            [this](const QStringList& channels) {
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
    QObject::disconnect(&d->m_frameMgr->nodes(), nullptr, this, nullptr);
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
    // Every reference to a child object goes before the children themselves: the
    // dialogue's to its sequences first. The duties go before the state they reach, the
    // calibration runner with the calibration it holds.
    delete d->m_dialogue;
    delete d->m_deviceActions;
    delete d->m_transfers;
    delete d->m_calibration;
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
    return d->m_device.internalConfiguration();
}

VR7InternalState* VR7DataSource::getVR7InternalState() const
{
    return d->m_device.internalState();
}

VR7PeriodicCalibrationParameters* VR7DataSource::getVR7PeriodicCalibrationParameters() const
{
    return d->m_device.periodicCalibrationParameters();
}

bool VR7DataSource::isAvailable() const
{
    return d->m_states->isConnected() && !d->m_states->isAcquiring() && !d->m_transfers->isDownloadingData()
           && !d->m_transfers->isDownloadAsked() && !d->m_transfers->isUploadingFirmware();
}

bool VR7DataSource::isUploadingFirmware() const
{
    return d->m_transfers->isUploadingFirmware();
}

bool VR7DataSource::isDownloadingData() const
{
    return d->m_transfers->isDownloadingData();
}

bool VR7DataSource::isDownloadAsked() const
{
    return d->m_transfers->isDownloadAsked();
}

bool VR7DataSource::isClosedOnRequest() const
{
    return d->m_states->isClosedOnRequest();
}

bool VR7DataSource::deviceClockAhead(qint64* aheadMs) const
{
    return d->m_device.toldClockAhead(aheadMs);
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
    if (const QSharedPointer<VR7Sequence> sequence = d->m_dialogue->activeSequence())
        sequence->dumpState();
    else
        HALVOREN_LOG(d->m_logger, LogLevels::Info, QStringLiteral("Aucune séquence active"));
    HALVOREN_LOG(d->m_logger, LogLevels::Info, QStringLiteral("<<< DUMP STATE END"));
}

QVariant VR7DataSource::getProperty(IDataSource::DataSourceProperty property) const
{
    switch (property) {
    case AcquisitionAvailableProperty:
        // A boot monitor speaks none of the device's sentences: no stream, no health state.
        return d->m_device.internalState()->mode() != VR7InternalState::MANUFACTORY_MODE;
    case CalibrationStopsOwedProperty:
        return d->m_owedStops->owedDevices();
    case DisconnectionAwaitProperty: {
        // A run's stop is answered within the command's time-out.
        const QSharedPointer<VR7Configuration> configuration = d->configuration();
        return configuration ? configuration->getTimeout() : VR7Configuration().getTimeout();
    }
    case DeviceTimeProperty: {
        // The difference last told, not a time a record or an answer stated of its moment.
        qint64 aheadMs = 0;
        if (!d->m_device.toldClockAhead(&aheadMs))
            return QVariant();
        return QDateTime::currentMSecsSinceEpoch() + aheadMs;
    }
    case ClockStepsToldProperty:
        // Every record of a stream passes the device's step watch (VR7ClockStepWatch).
        return true;
    }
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
    if (!d->m_states->isDisconnected()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, QStringLiteral("startConnection() required but device is already connected"));
        return;
    }
    if (!d->m_dialogue->canStartSequence()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, VR7LinkDialogue::busyRefusal());
        return;
    }
    d->m_device.forget();
    d->m_closeAfterAwait = false;
    d->m_states->setClosedOnRequest(false);
    d->m_states->setConnectionState(INITIALISING_CONNECTION);
    QSharedPointer<VR7ConnectSequence> sequence = d->m_dialogue->newSequence<VR7ConnectSequence>();
    sequence->setOwedStops(d->m_owedStops.data(), &d->m_device.deviceClock());
    connect(sequence.data(), &VR7Sequence::finished, this, &VR7DataSource::onConnectionSequenceFinished);
    connect(sequence.data(), &VR7Sequence::error, this, &VR7DataSource::onConnectionSequenceError);
    connect(sequence.data(), &VR7ConnectSequence::owedCalibrationStopsChanged, this,
            [this] { d->announceOwedCalibrationStops(); });
    d->m_dialogue->startSequence(sequence);
}

void VR7DataSource::disconnectDataSource()
{
    if (d->m_states->isDisconnected())
        return;
    d->m_dialogue->dropDeferredWork();
    d->m_states->setClosedOnRequest(true);
    // Only the device's OK settles the stop a run owes: an answer of the run's already
    // awaited below this call (its stop asked for just before, its start) is read before the
    // link goes, which then closes.
    if (d->m_calibration->isAwaitingTheDevice()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Déconnexion après la réponse attendue du VR7 à l'étalonnage"));
        d->m_closeAfterAwait = true;
        return;
    }
    // What the device runs is ended on the device before its link closes: the excitation
    // first, its answer awaited here (bounded by the command's time-out), then the stream.
    const QPointer<VR7DataSource> self(this);
    d->m_calibration->stopOnTheDeviceBeforeClose();
    if (!self || d->m_states->isDisconnected())
        return;
    d->m_closeAfterAwait = false;
    const QSharedPointer<VR7AcquireSequence> acquisition = d->m_dialogue->activeSequence().dynamicCast<VR7AcquireSequence>();
    if (acquisition)
        acquisition->leaveBeforeClose();
    // Closing the link reports its end, which announces the disconnection already.
    d->m_deviceMgr->stopConnection();
    if (!d->m_states->isDisconnected()) {
        d->m_frameMgr->nodes().resetNodes();
        d->m_device.forget();
        d->m_states->setConnectionState(DISCONNECTED);
    }
}

ConnectionState VR7DataSource::getConnectionState() const
{
    return d->m_states->connectionState();
}

AcquisitionState VR7DataSource::getAcquisitionState() const
{
    return d->m_states->acquisitionState();
}

QList<DataSourceNode> VR7DataSource::getAvailableNodes() const
{
    return d->m_frameMgr->nodes().getAvailableNodes();
}

void VR7DataSource::startAcquisition(ParamAcquisitionData paramAcquisition, AcquisitionNodes nodes)
{
    const auto refusesNotReady = [this] {
        if (!d->m_states->isAcquiring() && d->m_states->isConnected())
            return false;
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Une acquisition est déjà en cours"));
        return true;
    };
    if (refusesNotReady())
        return;
    if (paramAcquisition.mode == DIFFERED_TIME_ACQ_MODE) {
        if (VR7TimeWindow::isEmpty(paramAcquisition.durationTime)) {
            HALVOREN_LOG(d->m_logger, LogLevels::WarnToast,
                         tr("Acquisition refusée : la fenêtre de temps demandée est vide, sa durée doit atteindre "
                            "une seconde"));
            return;
        }
        // The window is judged on the device's clock. The operator may act during the
        // question.
        if (d->m_timeQuestion.askBeforeJudging(tr("Acquisition différée non lancée"))
                != VR7DeviceTimeQuestion::Outcome::Judge
            || refusesNotReady())
            return;
    }
    // The nodes change only for a stream that starts.
    if (!d->m_dialogue->canStartSequence()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, VR7LinkDialogue::busyRefusal());
        return;
    }
    const QSharedPointer<VR7AcquireSequence> sequence = d->newAcquireSequence(paramAcquisition);
    if (!sequence)
        return;
    d->m_frameMgr->nodes().setAcquiredNodesMap(nodes);
    d->m_dialogue->startSequence(sequence);
}

void VR7DataSource::stopAcquisition()
{
    d->m_states->requestAcquisitionStop();
}

void VR7DataSource::updateAcquisition(AcquisitionNodes nodes)
{
    if (d->m_states->isAcquiring())
        d->m_frameMgr->nodes().setAcquiredNodesMap(nodes);
}

void VR7DataSource::setListenedHealthStateNodes(AcquisitionNodes nodes)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("États de santé demandés pour %1 noeuds").arg(nodes.size()));
    const bool wasListened = d->m_frameMgr->nodes().isLiveStationHealthStatesRegistered();
    d->m_frameMgr->nodes().setHealthStateNodesMap(nodes);
    if (!wasListened && d->m_frameMgr->nodes().isLiveStationHealthStatesRegistered())
        updateHealthStates();
}

void VR7DataSource::updateHealthStates()
{
    // A boot monitor keeps no health states and takes none of the device's queries.
    if (d->m_deviceMgr->isManufactoryFirmware()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("États de santé indisponibles : le VR7 n'a pas de logiciel interne"));
        return;
    }
    d->m_dialogue->refreshHealthStates();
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
    // The device's OK to the stop settles what it owed, whoever typed it.
    if (d->m_frameMgr->sentences().isStopCalibCommand(command)) {
        d->m_calibration->exchangeTypedStop(command);
        return;
    }
    d->m_deviceMgr->sendCommand(command, 1);
}

void VR7DataSource::initialize(HalvorenLogger logger)
{
    d->m_logger = SilentLogger::orSilent(logger);
    d->m_frameMgr->setLogger(d->m_logger);
    d->m_deviceMgr->setLogger(d->m_logger);
    d->m_device.setLogger(d->m_logger);
    d->m_dialogue->setLogger(d->m_logger);
    d->m_timeQuestion.setLogger(d->m_logger);
    d->m_calibration->setLogger(d->m_logger);
    d->m_transfers->setLogger(d->m_logger);
    d->m_deviceActions->setLogger(d->m_logger);
    // Read here, in the source's thread, so that the property answers from memory.
    d->m_owedStops->setLogger(d->m_logger);
    d->m_owedStops->reload();
}

CalibrationState VR7DataSource::getCalibrationState() const
{
    return d->m_calibration->state();
}
void VR7DataSource::startCalibration(ParamAcquisitionData paramAcquisition, AcquisitionNodes nodes,
                                     CalibrationOperationIdentifier calibrationOperationIdentifier,
                                     CalibrationConfiguration calibrationConfiguration)
{
    d->m_calibration->start(paramAcquisition, nodes, calibrationOperationIdentifier, calibrationConfiguration);
}

void VR7DataSource::applyNewConfiguration(QSharedPointer<VR7InternalConfiguration> configuration, bool changeSerialNumber)
{
    d->m_deviceActions->applyNewConfiguration(configuration, changeSerialNumber);
}

void VR7DataSource::changeLEDState(bool ledEnable)
{
    d->m_deviceActions->changeLEDState(ledEnable);
}

void VR7DataSource::updateBQTLCardState()
{
    d->m_deviceActions->updateBQTLCardState();
}

void VR7DataSource::refreshPeriodicCalibrationParameters()
{
    d->m_deviceActions->refreshPeriodicCalibrationParameters();
}

void VR7DataSource::askDeviceTime()
{
    // A boot monitor takes none of the device's queries; a stream tells the time itself.
    if (!d->m_states->isConnected() || d->m_states->isAcquiring() || d->m_deviceMgr->isManufactoryFirmware())
        return;
    d->m_timeQuestion.askForProposal();
}

void VR7DataSource::applyPeriodicCalibrationParameters(
    QSharedPointer<VR7PeriodicCalibrationParameters> periodicCalibrationParameters)
{
    d->m_deviceActions->applyPeriodicCalibrationParameters(periodicCalibrationParameters);
}

void VR7DataSource::rebootDevice()
{
    d->m_deviceActions->rebootDevice();
}

void VR7DataSource::rebootPPSCard()
{
    d->m_deviceActions->rebootPPSCard();
}

void VR7DataSource::rebootK4RCard()
{
    d->m_deviceActions->rebootK4RCard();
}

void VR7DataSource::eraseVR7DataMemory()
{
    d->m_deviceActions->eraseVR7DataMemory();
}

void VR7DataSource::eraseVR7AllMemory()
{
    d->m_deviceActions->eraseVR7AllMemory();
}

void VR7DataSource::downloadData(QStringList selectedChannels, QDateTime startDateTime, double durationMs,
                                 QString outputFilePath)
{
    d->m_transfers->downloadData(selectedChannels, startDateTime, durationMs, outputFilePath);
}

void VR7DataSource::holdDownload(quint64 requestId, QStringList selectedChannels, QDateTime startDateTime,
                                 double durationMs, QString outputFilePath)
{
    d->m_transfers->holdDownload(requestId, selectedChannels, startDateTime, durationMs, outputFilePath);
}

void VR7DataSource::startHeldDownload(quint64 requestId)
{
    d->m_transfers->startHeldDownload(requestId);
}

void VR7DataSource::dropHeldDownload(quint64 requestId)
{
    d->m_transfers->dropHeldDownload(requestId);
}

void VR7DataSource::uploadFirmware(const QString& firmwareFilePath, QObject* callbackObject)
{
    d->m_transfers->uploadFirmware(firmwareFilePath, callbackObject);
}

void VR7DataSource::onDeviceDisconnected()
{
    d->m_closeAfterAwait = false;
    d->m_dialogue->dropDeferredWork();
    // The run's end, and whether the device may still run its excitation, is told before the
    // link's: whoever ends the run on the lost link knows it then, in whatever order the
    // news reach the threads that listen.
    d->m_calibration->stopOnDisconnection(d->m_deviceMgr->isLinkLost());
    if (!d->m_states->isDisconnected()) {
        d->m_frameMgr->nodes().resetNodes();
        d->m_device.forget();
        d->m_states->setConnectionState(DISCONNECTED);
    }
}

void VR7DataSource::onDataAvailable(QByteArray dataBloc)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("onDataAvailable"));
    if (d->m_states->isDisconnected())
        return;
    d->m_device.onBytesReceived();
    d->m_frameMgr->push(dataBloc);
    for (;;) {
        // Our own reference: the sequence may end, and be released, while it decodes.
        const QSharedPointer<VR7Sequence> sequence = d->m_dialogue->activeSequence();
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
        d->m_device.internalState()->setFirmware(tr("Firmware usine"));
        d->m_device.internalState()->setMode(VR7InternalState::MANUFACTORY_MODE);
    }
    d->m_states->setConnectionState(CONNECTED);
}

void VR7DataSource::onConnectionSequenceError()
{
    // The sequence may end twice (the link first, its waiting command after): the operator
    // hears of the failure once.
    if (d->m_dialogue->isActive(sender()))
        d->announceConnectionFailure(qobject_cast<const VR7ConnectSequence*>(sender()));
    d->m_dialogue->releaseSequence(sender());
    disconnectDataSource();
}

void VR7DataSource::onAcqStarted()
{
    d->setAcquisitionState(ACQUISITION_ON);
}

void VR7DataSource::onAcqFinished()
{
    d->setAcquisitionState(ACQUISITION_OFF);
}
