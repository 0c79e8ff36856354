#include "VR7CalibrationRunner.h"

#include "Calibration/CalibrationFactory.h"
#include "Calibration/ICalibration.h"
#include "commands/VR7Command.h"
#include "frames/VR7FrameManager.h"
#include "records/VR7InternalConfiguration.h"
#include "Sequences/VR7AcquireSequence.h"
#include "Utils/SilentLogger.h"
#include "Utils/VR7DeviceClock.h"
#include "Utils/VR7OwedCalibrationStops.h"
#include "VR7DeviceKnowledge.h"
#include "VR7DeviceTimeQuestion.h"
#include "VR7LinkDialogue.h"
#include "VR7LinkParts.h"
#include "VR7LinkStates.h"

#include <utility>

#include <QCoreApplication>
#include <QPointer>

using namespace Halvoren::Core::Log;

VR7CalibrationRunner::VR7CalibrationRunner(const VR7LinkParts& link, VR7OwedCalibrationStops* owedStops,
                                           AcquisitionFactory newAcquisition, QObject* source)
    : QObject(source),
      m_states(link.states),
      m_dialogue(link.dialogue),
      m_device(link.device),
      m_deviceManager(link.deviceManager),
      m_frameManager(link.frameManager),
      m_timeQuestion(link.timeQuestion),
      m_newAcquisition(std::move(newAcquisition)),
      m_logger(SilentLogger::instance()),
      m_owedStops(owedStops)
{
}

VR7CalibrationRunner::~VR7CalibrationRunner()
{
    // The source goes with a run still waiting for its device (the quit during a stop's
    // wait): its stop is left owed, with the cause known so far, and told at the next start.
    if (leavesStopOwed())
        m_owedStops->leave(m_runDevice, m_current->leftRunningCause());
}

void VR7CalibrationRunner::setLogger(HalvorenLogger logger)
{
    m_logger = logger;
}

CalibrationState VR7CalibrationRunner::state() const
{
    return static_cast<CalibrationState>(m_state.load());
}

void VR7CalibrationRunner::start(const ParamAcquisitionData& paramAcquisition, const AcquisitionNodes& nodes,
                                 CalibrationOperationIdentifier calibrationOperationIdentifier,
                                 const CalibrationConfiguration& calibrationConfiguration)
{
    if (!m_states->isConnected()) {
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     QCoreApplication::translate("VR7DataSource",
                                                 "Impossible de lancer l'opération d'étalonnage, la source de "
                                                 "données n'est pas connectée."));
        return;
    }
    if (m_current) {
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     QCoreApplication::translate("VR7DataSource",
                                                 "Impossible de lancer l'opération d'étalonnage, une opération "
                                                 "d'étalonnage est déjà en cours."));
        return;
    }
    QSharedPointer<ICalibration> calibration(CalibrationFactory().createCalibration(calibrationOperationIdentifier),
                                             &QObject::deleteLater);
    if (!calibration) {
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     QCoreApplication::translate("VR7DataSource",
                                                 "Impossible de lancer l'opération d'étalonnage, type d'étalonnage "
                                                 "inconnu : %1.")
                         .arg(static_cast<int>(calibrationOperationIdentifier)));
        return;
    }
    calibration->setConfiguration(calibrationConfiguration);
    calibration->setAcquisition(paramAcquisition);
    calibration->setFrameManager(m_frameManager);
    calibration->setDeviceManager(m_deviceManager);
    calibration->setDeviceClock(&m_device->deviceClock());
    calibration->setLogger(m_logger);
    // Parameters the device cannot run are refused before anything is sent, the stream a
    // calibration would need included.
    if (!calibration->canRun()) {
        announceRefusal();
        return;
    }
    // A window is judged on the device's clock.
    if (paramAcquisition.mode == DIFFERED_TIME_ACQ_MODE && !m_states->isAcquiring()) {
        const VR7DeviceTimeQuestion::Outcome asked = m_timeQuestion->askBeforeJudging(
            QCoreApplication::translate("VR7DataSource", "Étalonnage non lancé"));
        if (asked == VR7DeviceTimeQuestion::Outcome::Gone)
            return;
        if (asked == VR7DeviceTimeQuestion::Outcome::Refused) {
            announceFailure();
            return;
        }
        // The operator may have acted meanwhile: the link closed, another run started.
        if (!m_states->isConnected() || m_current) {
            announceFailure();
            return;
        }
    }
    // A calibration that cannot get its data stream is not made current: it would only
    // stand in the way of the next one. Its end is announced, as a failure.
    const bool needsStream = !m_states->isAcquiring();
    // Connected before the stream is made, which stops on the same request: the excitation
    // stops first (CALSTOP), then the stream (BYE).
    connect(m_states, &VR7LinkStates::acquisitionStopRequested, calibration.data(), &ICalibration::stopCalib);
    QSharedPointer<VR7AcquireSequence> sequence;
    if (needsStream) {
        const bool linkFree = m_dialogue->canStartSequence();
        if (!linkFree)
            HALVOREN_LOG(m_logger, LogLevels::Error, VR7LinkDialogue::busyRefusal());
        // Null, with its reason logged, when the device cannot send the stream asked for.
        if (linkFree)
            sequence = m_newAcquisition(paramAcquisition);
        if (!sequence) {
            // Refused before anything was sent, its cause told: a later stop has nothing of it
            // to stop.
            disconnect(m_states, nullptr, calibration.data(), nullptr);
            announceRefusal();
            return;
        }
    }

    calibration->setParent(parent());
    m_current = calibration;
    m_runDevice = m_device->internalConfiguration()->getSerialNumber();
    m_runOwesStop = false;
    // Owed to that device whichever source object reaches it next, after a restart too.
    connect(calibration.data(), &ICalibration::startAboutToBeSent, this, [this](qint64 runLengthMs) {
        const VR7DeviceClock& clock = m_device->deviceClock();
        m_runOwesStop = true;
        m_owedStops->oweFromStart(m_runDevice, clock.hasToldTime() ? clock.nowMs() : -1, runLengthMs);
    });
    connect(calibration.data(), &ICalibration::startTaken, this, [this](qint64 deviceStartMs) {
        if (m_runOwesStop)
            m_owedStops->setRunStart(m_runDevice, deviceStartMs);
    });
    connect(calibration.data(), &ICalibration::stopTaken, this, &VR7CalibrationRunner::settleOwedStop);
    connect(calibration.data(), &ICalibration::deviceAwaitEnded, this, &VR7CalibrationRunner::deviceAwaitEnded);
    connect(calibration.data(), &ICalibration::started, this, &VR7CalibrationRunner::onCalibrationStarted);
    connect(calibration.data(), &ICalibration::finished, this, &VR7CalibrationRunner::onCalibrationFinished);
    connect(calibration.data(), &ICalibration::error, this, &VR7CalibrationRunner::onCalibrationError);
    connect(calibration.data(), &ICalibration::canceled, this, &VR7CalibrationRunner::onCalibrationCanceled);

    // The source may be unloaded during the waits below, and its calibration with it, as
    // its child: from here only the runner holds it.
    ICalibration* procedure = calibration.data();
    calibration.reset();
    if (!needsStream) {
        procedure->exec();
        return;
    }
    m_frameManager->nodes().setAcquiredNodesMap(nodes);
    m_frameManager->resetBuffer();
    sequence->leaveUnansweredStartToOwner();
    m_stream = sequence.data();
    m_streamStarted = false;
    connect(sequence.data(), &VR7AcquireSequence::acqStarted, this, [this] { m_streamStarted = true; });
    connect(sequence.data(), &VR7AcquireSequence::acqStarted, procedure, &ICalibration::exec);
    if (paramAcquisition.mode == DIFFERED_TIME_ACQ_MODE) {
        // Until the window's first records tell the device's time, the run is bounded as a
        // window on any clock the device may run.
        connect(sequence.data(), &VR7AcquireSequence::acqStarted, this, [this] {
            if (!m_device->deviceClock().hasToldTime())
                Q_EMIT windowAwaited(VR7DeviceClock::DoubtMs);
        });
    }
    m_dialogue->startSequence(sequence);
}

void VR7CalibrationRunner::stopOnTheDeviceBeforeClose()
{
    // The run may end, and be released, during the wait.
    if (const QSharedPointer<ICalibration> current = m_current)
        current->stopOnTheDeviceBeforeClose();
}

void VR7CalibrationRunner::exchangeTypedStop(const QByteArray& sentence)
{
    const QString device = m_device->internalConfiguration()->getSerialNumber();
    const QPointer<VR7CalibrationRunner> self(this);
    ++m_typedStopsAwaited;
    const VR7Command::Result stopped = VR7Command::runOkExchange(m_frameManager, m_deviceManager, sentence);
    // The source went during the wait: what the device owed stays owed.
    if (!self)
        return;
    --m_typedStopsAwaited;
    // Refused or unanswered, the stop stays owed, as the device's own answer shows.
    if (stopped == VR7Command::Ok && !device.isEmpty()) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Arrêt d'étalonnage saisi accepté par le VR7 %1").arg(device));
        if (m_runOwesStop && m_runDevice == device) {
            settleOwedStop();
        } else {
            VR7OwedCalibrationStops::Entry owed;
            if (m_owedStops->entry(device, &owed)) {
                m_owedStops->settle(device);
                Q_EMIT owedStopsChanged();
            }
        }
    }
    Q_EMIT deviceAwaitEnded();
}

bool VR7CalibrationRunner::isAwaitingTheDevice() const
{
    return m_typedStopsAwaited > 0 || (m_current && m_current->isAwaitingTheDevice());
}

void VR7CalibrationRunner::stopOnDisconnection(bool linkLost)
{
    // The sequences end on their own.
    if (!m_current)
        return;
    m_linkLost = linkLost;
    m_current->stopCalib();
}

void VR7CalibrationRunner::onStreamFinished(const VR7AcquireSequence* stream)
{
    // A stream that ends before it started leaves the calibration nothing to run on.
    if (!m_current || stream != m_stream || m_streamStarted)
        return;
    if (stream->wasUnanswered()) {
        // Every kind of run tells a start the device left unanswered alike, by its banner.
        HALVOREN_LOG(m_logger, LogLevels::ErrorToast,
                     QCoreApplication::translate("VR7DataSource",
                                                 "Le VR7 n'a pas répondu à la commande SeedLink %1 qui ouvre le flux "
                                                 "de données de l'étalonnage : l'étalonnage n'a pas commencé.")
                         .arg(stream->unansweredCommand()));
    }
    onCalibrationError();
}

void VR7CalibrationRunner::setState(CalibrationState state, const QVariantMap& eventArgs)
{
    m_state = state;
    QVariantMap args = eventArgs;
    if (state == CALIBRATION_OFF && std::exchange(m_linkLost, false))
        args.insert(CalibrationStateChangedArgs::LINK_LOST_KEY, true);
    Q_EMIT stateChanged(args);
}

void VR7CalibrationRunner::announceRefusal()
{
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("Opération de calibration refusée : rien n'a été envoyé au VR7"));
    setState(CALIBRATION_OFF, {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_OFF)},
                               {CalibrationStateChangedArgs::REFUSED_KEY, true}});
}

void VR7CalibrationRunner::announceFailure(const QVariantMap& eventArgs)
{
    // The procedure told its cause, if it knew one; the core tells the operator the run is
    // not complete when it hears of this end.
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Opération de calibration en échec !"));
    setState(CALIBRATION_OFF, eventArgs);
}

QVariantMap VR7CalibrationRunner::leftRunningArgs()
{
    QVariantMap args{{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_OFF)}};
    if (leavesStopOwed())
        args.insert(CalibrationStateChangedArgs::LEFT_RUNNING_KEY, true);
    return args;
}

bool VR7CalibrationRunner::leavesStopOwed() const
{
    return m_current && m_runOwesStop;
}

void VR7CalibrationRunner::leaveOwedStop()
{
    if (!leavesStopOwed())
        return;
    m_runOwesStop = false;
    m_owedStops->leave(m_runDevice, m_current->leftRunningCause());
    Q_EMIT owedStopsChanged();
}

void VR7CalibrationRunner::settleOwedStop()
{
    if (!m_runOwesStop)
        return;
    m_runOwesStop = false;
    m_owedStops->settle(m_runDevice);
    Q_EMIT owedStopsChanged();
}

void VR7CalibrationRunner::release()
{
    if (m_current)
        QObject::disconnect(m_states, nullptr, m_current.data(), nullptr);
    m_current.reset();
    m_stream = nullptr;
}

void VR7CalibrationRunner::endOwnStream()
{
    // A run ends the stream it opened itself, as it found the device; one that ran before it
    // goes on.
    if (!m_stream || !m_streamStarted)
        return;
    // Queued: the stream first handles what ended the run (a refusal it tells itself).
    const QPointer<const VR7AcquireSequence> stream(m_stream);
    QMetaObject::invokeMethod(
        this,
        [this, stream] {
            const QSharedPointer<VR7AcquireSequence> active =
                m_dialogue->activeSequence().dynamicCast<VR7AcquireSequence>();
            if (stream && active && active.data() == stream.data())
                active->stopAcquisition();
        },
        Qt::QueuedConnection);
}

void VR7CalibrationRunner::onCalibrationStarted(double timestamp)
{
    HALVOREN_LOG(m_logger, LogLevels::Info, QCoreApplication::translate("VR7DataSource",
                                                                        "Commande de calibration envoyée avec succès"));
    QVariantMap args{{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_ON)},
                     {CalibrationStateChangedArgs::TIMESTAMP_KEY, timestamp}};
    // The run's bound follows the device's clock, by which it serves a time window: its
    // time now, or, while unknown, the least time the window's first records told it reached.
    const VR7DeviceClock& clock = m_device->deviceClock();
    if (clock.hasToldTime())
        args.insert(CalibrationStateChangedArgs::DEVICE_TIME_KEY, clock.nowMs());
    setState(CALIBRATION_ON, args);
}

void VR7CalibrationRunner::onCalibrationFinished(double timestamp)
{
    HALVOREN_LOG(m_logger, LogLevels::Info, QCoreApplication::translate("VR7DataSource",
                                                                        "Opération de calibration terminée !"));
    // The run ended on the device by itself: its stream delivered it to its end.
    settleOwedStop();
    setState(CALIBRATION_OFF, {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_OFF)},
                               {CalibrationStateChangedArgs::TIMESTAMP_KEY, timestamp}});
    if (m_current && m_current->endsItsOwnStreamWhenFinished())
        endOwnStream();
    release();
}

void VR7CalibrationRunner::onCalibrationError()
{
    // A start the device refused was told, with what it refused: the core adds nothing.
    if (m_current && m_current->isRefusedByTheDevice()) {
        // Nothing of it runs on the device, which owes what it owed before.
        if (std::exchange(m_runOwesStop, false)) {
            m_owedStops->withdrawStart(m_runDevice);
            Q_EMIT owedStopsChanged();
        }
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Opération de calibration refusée par le VR7"));
        setState(CALIBRATION_OFF, {{CalibrationStateChangedArgs::STATE_KEY, int(CALIBRATION_OFF)},
                                   {CalibrationStateChangedArgs::REFUSED_KEY, true}});
    } else {
        announceFailure(leftRunningArgs());
    }
    leaveOwedStop();
    endOwnStream();
    release();
}

void VR7CalibrationRunner::onCalibrationCanceled()
{
    // Stopped on request or given up by the operator: the core tells him his end.
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Opération de calibration annulée"));
    QVariantMap args = leftRunningArgs();
    if (m_current && m_current->wasCanceledByOperator())
        args.insert(CalibrationStateChangedArgs::CANCELED_KEY, true);
    setState(CALIBRATION_OFF, args);
    leaveOwedStop();
    release();
}
