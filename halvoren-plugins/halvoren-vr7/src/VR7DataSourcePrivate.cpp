/*
 * Puts one VR7 source together: it builds the link, codec, state and dialogue objects, then gives
 * the duties the same pointers through linkParts(). For a stream, newAcquireSequence() prepares a
 * sequence and wires it to the source, but leaves starting it to the caller; its end goes to the
 * calibration runner, then to the source. The remaining methods keep the device knowledge and the
 * link states in step, or tell the operator and the core of a failed connection, a reset or
 * calibration stops still owed.
 */
#include "VR7DataSourcePrivate.h"

#include "frames/VR7FrameManager.h"
#include "records/VR7InternalState.h"
#include "Sequences/VR7AcquireSequence.h"
#include "Sequences/VR7ConnectSequence.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/SilentLogger.h"
#include "Utils/VR7OwedCalibrationStops.h"
#include "Utils/VR7TimeWindow.h"
#include "VR7CalibrationRunner.h"
#include "VR7Configuration.h"
#include "VR7DataSource.h"
#include "VR7DeviceActions.h"
#include "VR7LinkDialogue.h"
#include "VR7LinkStates.h"
#include "VR7MemoryTransfers.h"

#include <QMutexLocker>

using namespace Halvoren::Core::Log;

// C++ builds members in the order the class declares them, whatever the order of this list.
// Declaring a duty above a part it uses would make linkParts() copy a pointer that is not set yet;
// likewise m_transfers must stay ahead of m_deviceActions, which receives it.
VR7DataSourcePrivate::VR7DataSourcePrivate(VR7DataSource* owner, QSharedPointer<VR7OwedCalibrationStops> owedStops)
    : q(owner),
      m_logger(SilentLogger::instance()),
      m_owedStops(std::move(owedStops)),
      m_deviceMgr(new VR7DeviceManager),
      m_frameMgr(new VR7FrameManager),
      m_device(m_frameMgr, owner),
      m_states(new VR7LinkStates(owner)),
      m_dialogue(new VR7LinkDialogue(m_deviceMgr, m_frameMgr, m_states, owner)),
      m_timeQuestion(m_dialogue, &m_device, m_deviceMgr),
      m_calibration(new VR7CalibrationRunner(
          linkParts(), m_owedStops.data(),
          [this](const ParamAcquisitionData& paramAcquisition) { return newAcquireSequence(paramAcquisition); },
          owner)),
      m_transfers(new VR7MemoryTransfers(linkParts(), owner)),
      m_deviceActions(new VR7DeviceActions(linkParts(), m_transfers, owner))
{
}

VR7LinkParts VR7DataSourcePrivate::linkParts()
{
    return {m_states, m_dialogue, &m_device, m_deviceMgr, m_frameMgr, &m_timeQuestion};
}

VR7DataSourcePrivate::~VR7DataSourcePrivate() = default;

QSharedPointer<VR7Configuration> VR7DataSourcePrivate::configuration() const
{
    // The lock covers the pointer, not what it points to. The returned copy keeps the
    // configuration alive even if the GUI thread sets another one right after.
    const QMutexLocker locker(&m_configurationMutex);
    return m_configuration;
}

QSharedPointer<VR7AcquireSequence> VR7DataSourcePrivate::newAcquireSequence(const ParamAcquisitionData& paramAcquisition)
{
    // A device in dump mode serves its memory only.
    if (m_device.internalState()->mode() == VR7InternalState::DUMP_MODE && paramAcquisition.mode == REAL_TIME_ACQ_MODE) {
        // Only REAL_TIME_ACQ_MODE is refused: in dump mode a DIFFERED_TIME_ACQ_MODE request still
        // gets its sequence.
        HALVOREN_LOG(m_logger, LogLevels::Warn, VR7DataSource::tr("Dump Mode : acquisition en temps réel impossible"));
        return QSharedPointer<VR7AcquireSequence>();
    }
    QSharedPointer<VR7AcquireSequence> sequence = m_dialogue->newSequence<VR7AcquireSequence>();
    sequence->setAcquisitionConfiguration(paramAcquisition);
    QObject::connect(sequence.data(), &VR7AcquireSequence::dataAvailable, q, &VR7DataSource::dataAvailable);
    // The sequence has not started yet, so the device knowledge is told before any data of this
    // stream can come.
    m_device.expectStream();
    QObject::connect(sequence.data(), &VR7AcquireSequence::acqStarted, q, &VR7DataSource::onAcqStarted);
    if (paramAcquisition.mode == DIFFERED_TIME_ACQ_MODE) {
        // Both bounds are worked out now and captured by value, because the lambda runs once the
        // acquisition has started, when the paramAcquisition reference may no longer be valid.
        const qint64 windowStartMs = paramAcquisition.startDateTime.toMSecsSinceEpoch();
        const qint64 windowEndMs = VR7TimeWindow::endMs(paramAcquisition.startDateTime, paramAcquisition.durationTime);
        QObject::connect(sequence.data(), &VR7AcquireSequence::acqStarted, q,
                         [this, windowStartMs, windowEndMs] {
                             m_device.watchWindow(windowStartMs, windowEndMs,
                                                  VR7StreamWatchdog::WindowUse::DeferredAcquisition);
                         });
    }
    // A calibration that waited for this stream hears of its end first.
    QObject::connect(sequence.data(), &VR7Sequence::finished, q, [this, stream = sequence.data()] {
        // One lambda makes both calls, so their order does not hang on the order of connections.
        // The sequence is captured as a raw pointer: a shared one would keep it alive through its
        // own connection.
        m_calibration->onStreamFinished(stream);
        q->onAcqFinished();
    });
    // Lets code that knows only the link states stop the stream. Qt drops the connection when the
    // sequence is destroyed, so an old sequence hears no later request.
    QObject::connect(m_states, &VR7LinkStates::acquisitionStopRequested, sequence.data(),
                     &VR7AcquireSequence::stopAcquisition);
    return sequence;
}

void VR7DataSourcePrivate::setAcquisitionState(AcquisitionState state)
{
    // The device knowledge moves first, so whatever reacts to the new state finds it already up to
    // date.
    m_device.followAcquisitionState(state);
    m_states->setAcquisitionState(state);
}

void VR7DataSourcePrivate::announceConnectionFailure(const VR7ConnectSequence* sequence)
{
    // The link's cause wins over the sequence's, and the sequence may be null: then an empty link
    // cause is enough to end the method without a message.
    QString cause = m_deviceMgr->linkFailureCause();
    if (cause.isEmpty() && sequence)
        cause = sequence->failureCause();
    // Without a cause the link was closed on request: nothing failed.
    if (cause.isEmpty())
        return;
    HALVOREN_LOG(m_logger, LogLevels::ErrorToast, VR7DataSource::tr("Connexion au VR7 impossible : %1").arg(cause));
}

void VR7DataSourcePrivate::announceOwedCalibrationStops()
{
    Q_EMIT q->dataSourceEvent(CalibrationStopsOwed,
                              {{CalibrationStopsOwedArgs::DEVICES_KEY, m_owedStops->owedDevices()}});
}

void VR7DataSourcePrivate::logResetNotice()
{
    // Asks the link for the configuration it uses, not m_configuration, which the GUI thread may
    // have replaced meanwhile. Null ends the method before both the notice and the disconnection.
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
    // Reached for USB and for the other protocols alike; only the notice differs.
    q->disconnectDataSource();
}
