#include "VR7DataSourcePrivate.h"

#include "frames/VR7AnswerParsers.h"
#include "frames/VR7FrameManager.h"
#include "frames/VR7HealthStatePacketBuilder.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Sequences/VR7AcquireSequence.h"
#include "Sequences/VR7ConnectSequence.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/SilentLogger.h"
#include "Utils/VR7LateAnswerWatch.h"
#include "Utils/VR7StreamWatchdog.h"
#include "VR7CalibrationRunner.h"
#include "VR7Configuration.h"
#include "VR7DeviceActions.h"
#include "VR7LinkDialogue.h"
#include "VR7LinkStates.h"
#include "VR7MemoryTransfers.h"

#include <QMutexLocker>

using namespace Halvoren::Core::Log;

VR7DataSourcePrivate::VR7DataSourcePrivate(VR7DataSource* owner)
    : q(owner),
      m_logger(SilentLogger::instance()),
      m_internalState(new VR7InternalState(owner)),
      m_periodicCalibrationParameters(new VR7PeriodicCalibrationParameters(owner)),
      m_internalConfig(new VR7InternalConfiguration),
      m_deviceMgr(new VR7DeviceManager),
      m_frameMgr(new VR7FrameManager),
      m_streamWatchdog(new VR7StreamWatchdog(&m_deviceClock, owner)),
      m_lateAnswerWatch(new VR7LateAnswerWatch(m_internalConfig, m_periodicCalibrationParameters, owner)),
      m_states(new VR7LinkStates(owner)),
      m_dialogue(new VR7LinkDialogue(m_deviceMgr, m_frameMgr, m_states, owner)),
      m_calibration(new VR7CalibrationRunner(this)),
      m_transfers(new VR7MemoryTransfers(this)),
      m_deviceActions(new VR7DeviceActions(this, m_transfers))
{
}

VR7DataSourcePrivate::~VR7DataSourcePrivate() = default;

QSharedPointer<VR7Configuration> VR7DataSourcePrivate::configuration() const
{
    const QMutexLocker locker(&m_configurationMutex);
    return m_configuration;
}

QSharedPointer<VR7AcquireSequence> VR7DataSourcePrivate::newAcquireSequence(const ParamAcquisitionData& paramAcquisition)
{
    QSharedPointer<VR7AcquireSequence> sequence = m_dialogue->newSequence<VR7AcquireSequence>();
    sequence->setAcquisitionConfiguration(paramAcquisition);
    QObject::connect(sequence.data(), &VR7AcquireSequence::dataAvailable, q, &VR7DataSource::dataAvailable);
    m_streamWatchdog->setStreamChannels(streamChannelRates());
    QObject::connect(sequence.data(), &VR7AcquireSequence::acqStarted, q, &VR7DataSource::onAcqStarted);
    if (paramAcquisition.mode == DIFFERED_TIME_ACQ_MODE) {
        const qint64 windowStartMs = paramAcquisition.startDateTime.toMSecsSinceEpoch();
        const qint64 windowEndMs = windowEnd(paramAcquisition.startDateTime, paramAcquisition.durationTime);
        QObject::connect(sequence.data(), &VR7AcquireSequence::acqStarted, q,
                         [this, windowStartMs, windowEndMs] { watchWindow(windowStartMs, windowEndMs); });
    }
    QObject::connect(sequence.data(), &VR7Sequence::finished, q, &VR7DataSource::onAcqFinished);
    QObject::connect(m_states, &VR7LinkStates::acquisitionStopRequested, sequence.data(), &VR7AcquireSequence::stopAcquisition);
    return sequence;
}

qint64 VR7DataSourcePrivate::windowEnd(const QDateTime& start, double durationMs)
{
    return start.toMSecsSinceEpoch() / 1000 * 1000 + static_cast<qint64>(durationMs / 1000.0) * 1000;
}

QHash<QString, double> VR7DataSourcePrivate::streamChannelRates() const
{
    const VR7ADCEnvStr environment = m_frameMgr->getLogChannelInfo().adcEnvStr;
    QHash<QString, double> rates;
    for (const QString& channel : {environment.LDOName, environment.LKOName}) {
        if (!channel.isEmpty())
            rates.insert(channel, 0.0);
    }
    rates.insert(m_internalConfig->getBDFChannel(), m_internalConfig->getSampleRate().toDouble());
    return rates;
}

const VR7DeviceClock& VR7DataSourcePrivate::deviceClock() const
{
    return m_deviceClock;
}

void VR7DataSourcePrivate::watchWindow(qint64 windowStartMs, qint64 windowEndMs)
{
    m_deviceClock.startStream(VR7DeviceClock::Stream::Window);
    m_streamWatchdog->setWindow(windowStartMs, windowEndMs);
}

void VR7DataSourcePrivate::onDeviceFrame(const VR7Frame& frame)
{
    if (frame.type == PPS_FRAME) {
        // Decoded as it arrives: the device's time is the one it reported.
        VR7PPSStr timeReference;
        processPPSPacket(frame.fields, &timeReference);
        const QDateTime reported = VR7HealthStatePacketBuilder::lastStatusDateTime(timeReference);
        if (reported.isValid())
            m_deviceClock.onDeviceTimeReported(static_cast<double>(reported.toMSecsSinceEpoch()));
        return;
    }
    if (frame.type != SEEDLINK_FRAME)
        return;
    // A record of the log tells the time it was written.
    const double endMs = frame.channel.isEmpty() ? static_cast<double>(frame.timestamp) : frame.endMs;
    m_deviceClock.onRecord(frame.channel, static_cast<double>(frame.timestamp), endMs);
    if (!frame.channel.isEmpty())
        m_streamWatchdog->onRecordReceived(frame.channel, static_cast<double>(frame.timestamp), frame.endMs);
}

bool VR7DataSourcePrivate::refusesEmptyWindow(double durationMs, const QString& refusal) const
{
    if (durationMs >= 1000.0)
        return false;
    HALVOREN_LOG(m_logger, LogLevels::WarnToast, refusal);
    return true;
}

bool VR7DataSourcePrivate::refusesRealTimeInDumpMode(const ParamAcquisitionData& paramAcquisition) const
{
    if (m_internalState->mode() != VR7InternalState::DUMP_MODE || paramAcquisition.mode != REAL_TIME_ACQ_MODE)
        return false;
    HALVOREN_LOG(m_logger, LogLevels::Warn, VR7DataSource::tr("Dump Mode : acquisition en temps réel impossible"));
    return true;
}

void VR7DataSourcePrivate::forgetDevice()
{
    m_deviceClock.forget();
    m_streamWatchdog->forgetDevice();
    m_lateAnswerWatch->forget();
    m_internalConfig->setConfiguration(Configuration());
    m_internalState->reset();
    m_periodicCalibrationParameters->clear();
}

void VR7DataSourcePrivate::setConnectionState(ConnectionState state)
{
    m_states->setConnectionState(state);
}

void VR7DataSourcePrivate::setAcquisitionState(AcquisitionState state)
{
    if (state == ACQUISITION_ON && !m_streamWatchdog->isWatching()) {
        // A window tells it is one once started.
        m_deviceClock.startStream(VR7DeviceClock::Stream::Live);
        m_streamWatchdog->start();
    } else if (state == ACQUISITION_OFF) {
        m_deviceClock.endStream();
        m_streamWatchdog->stop();
    }
    m_states->setAcquisitionState(state);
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
