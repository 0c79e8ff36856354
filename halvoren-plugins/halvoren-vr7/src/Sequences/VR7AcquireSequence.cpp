#include "Sequences/VR7AcquireSequence.h"

#include "frames/VR7FrameManager.h"
#include "transports/VR7DeviceManager.h"

using namespace Halvoren::Core::Log;

namespace {

// The device is asked for a quarter of an hour before the window, so that the record
// holding the window's first sample is among those it sends.
const qint64 WindowLeadSeconds = 900;

} // namespace

class VR7AcquireSequencePrivate
{
public:
    ParamAcquisitionData m_paramAcq;
    // Records that arrive before the start sentence was sent are dropped undecoded.
    bool m_acqRunning = false;
    // Over a lost link there is nothing left to leave: the sequence ended with it.
    bool m_linkLost = false;
};

VR7AcquireSequence::VR7AcquireSequence(QObject* parent)
    : VR7Sequence(parent), d(new VR7AcquireSequencePrivate)
{
}

VR7AcquireSequence::~VR7AcquireSequence() = default;

void VR7AcquireSequence::setAcquisitionConfiguration(const ParamAcquisitionData& paramAcq)
{
    d->m_paramAcq = paramAcq;
}

void VR7AcquireSequence::start()
{
    const RunningScope running(this);
    d->m_acqRunning = false;
    m_frameManager->resetBuffer();
    connect(m_deviceManager, &VR7DeviceManager::deviceDisconnected, this, &VR7AcquireSequence::onLinkLost,
            Qt::UniqueConnection);

    if (openSeedLinkTransaction()) {
        const QByteArray sentence = startSentence();
        if (m_deviceManager->sendCommand(sentence, 0)) {
            d->m_acqRunning = true;
            Q_EMIT acqStarted();
            return;
        }
        HALVOREN_LOG(m_logger, LogLevels::Error, tr("Echec de l'envoi de la commande de démarrage de l'acquisition"));
    }
    stopAcquisition();
    Q_EMIT error();
    HALVOREN_LOG(m_logger, LogLevels::Warn,
                 tr("Erreur détectée lors de l'execution de la séquence de démarrage de l'acquisition"));
}

QByteArray VR7AcquireSequence::startSentence()
{
    if (d->m_paramAcq.mode == REAL_TIME_ACQ_MODE) {
        m_frameManager->setAcquisitionStartTime(0);
        HALVOREN_LOG(m_logger, LogLevels::Info, tr("Démarrage de l'acquisition temps réel"));
        return m_frameManager->getStartAcquisitionCommand();
    }
    const QDateTime start = d->m_paramAcq.startDateTime.toUTC();
    const qint64 durationSeconds = static_cast<qint64>(d->m_paramAcq.durationTime / 1000.0);
    const QDateTime end = start.addSecs(durationSeconds);
    m_frameManager->setAcquisitionStartTime(start.toMSecsSinceEpoch());
    HALVOREN_LOG(m_logger, LogLevels::Info, tr("Démarrage de l'acquisition temps différé"));
    return m_frameManager->getStartAcquisitionCommand(start.addSecs(-WindowLeadSeconds), end);
}

bool VR7AcquireSequence::processFrameBuffer()
{
    const RunningScope running(this);
    if (m_frameManager->getBufferType() == NMEA)
        return m_frameManager->processNMEAFrame().type != UNKNOWN_FRAME;

    DataPacket packet;
    packet.nodeId = UnknownNodeIdentifier;
    const FRAMETYPE type =
        m_frameManager->processSeedLinkPacket(d->m_acqRunning, packet, false, QStringList(), nullptr);
    if (type == SEEDLINK_FRAME && packet.nodeId != UnknownNodeIdentifier)
        Q_EMIT dataAvailable(packet);
    else if (type == SEEDLINK_CMD_END)
        stopAcquisition();
    return type != UNKNOWN_FRAME;
}

void VR7AcquireSequence::stopAcquisition()
{
    const RunningScope running(this);
    if (d->m_linkLost)
        return;
    d->m_acqRunning = false;
    m_deviceManager->sendCommand(m_frameManager->getLeaveSEEDLinkCommand(), 0);
    m_frameManager->setBufferType(NMEA);
    Q_EMIT finished();
}

void VR7AcquireSequence::onLinkLost()
{
    if (d->m_linkLost)
        return;
    d->m_linkLost = true;
    d->m_acqRunning = false;
    m_frameManager->setBufferType(NMEA);
    HALVOREN_LOG(m_logger, LogLevels::Warn, tr("Liaison avec le VR7 perdue : fin de l'acquisition"));
    Q_EMIT finished();
}
