#include "Sequences/VR7AcquireSequence.h"

#include "frames/VR7FrameManager.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/VR7OperatorEnd.h"
#include "Utils/VR7TimeWindow.h"
#include "Utils/VR7WindowCoverage.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace Halvoren::Core::Log;

namespace {

// The device is asked for a quarter of an hour before the window, so that the record
// holding the window's first sample is among those it sends.
const qint64 WindowLeadSeconds = 900;

// Records the device sent before it took BYE are still on their way and belong to the
// acquisition. The VR7 says nothing after BYE: its stream has ended once the link stays
// quiet this long...
const int LeaveQuietMs = 300;
// ...or, from a device that keeps streaming regardless, once this much time has passed.
const int LeaveLimitMs = 2000;

} // namespace

class VR7AcquireSequencePrivate
{
public:
    ParamAcquisitionData m_paramAcq;
    // Records that arrive before the start sentence was sent are dropped undecoded.
    bool m_acqRunning = false;
    // Named when the device refuses it.
    QByteArray m_startSentence;
    // Over a lost link there is nothing left to leave: the sequence ended with it.
    bool m_linkLost = false;
    // Told by the owner when the device leaves the start unanswered.
    bool m_ownerTellsUnanswered = false;
    // From BYE to the end of the device's stream.
    bool m_leaving = false;
    QTimer m_quietTimer;
    QElapsedTimer m_leaveClock;
    // What the records covered of a time window.
    VR7WindowCoverage m_coverage;
};

VR7AcquireSequence::VR7AcquireSequence(QObject* parent)
    : VR7Sequence(parent), d(new VR7AcquireSequencePrivate)
{
    d->m_quietTimer.setSingleShot(true);
    d->m_quietTimer.setInterval(LeaveQuietMs);
    connect(&d->m_quietTimer, &QTimer::timeout, this, &VR7AcquireSequence::finishLeaving);
}

VR7AcquireSequence::~VR7AcquireSequence() = default;

void VR7AcquireSequence::setAcquisitionConfiguration(const ParamAcquisitionData& paramAcq)
{
    d->m_paramAcq = paramAcq;
}

void VR7AcquireSequence::leaveUnansweredStartToOwner()
{
    d->m_ownerTellsUnanswered = true;
}

void VR7AcquireSequence::start()
{
    const RunningScope running(this);
    d->m_acqRunning = false;
    m_frameManager->resetBuffer();
    connect(m_deviceManager, &VR7DeviceManager::deviceDisconnected, this, &VR7AcquireSequence::onLinkLost,
            Qt::UniqueConnection);
    connect(m_frameManager, &VR7FrameManager::frameReceived, this, &VR7AcquireSequence::onFrameReceived,
            Qt::UniqueConnection);
    d->m_coverage.restart();

    const LogLevel unansweredLevel = d->m_ownerTellsUnanswered ? LogLevels::Debug : LogLevels::Error;
    if (openSeedLinkTransaction(unansweredLevel)) {
        const QByteArray sentence = startSentence();
        d->m_startSentence = sentence;
        if (m_deviceManager->sendCommand(sentence, 0)) {
            d->m_acqRunning = true;
            Q_EMIT acqStarted();
            return;
        }
        HALVOREN_LOG(m_logger, failureLevel(LogLevels::Error),
                     tr("Échec de l'envoi de la commande de démarrage de l'acquisition"));
    }
    // A link gone meanwhile has ended the acquisition already: there is nothing to leave.
    if (!d->m_linkLost)
        leaveSeedLink();
    Q_EMIT error();
    // A link closed on request has told the acquisition's end already, a lost link its cause,
    // and an owner an unanswered start. Otherwise the banner tells it: the acquisition never
    // began, and nothing else on the screen says so.
    const bool toldElsewhere = m_deviceManager->isLinkLost() || (wasUnanswered() && d->m_ownerTellsUnanswered);
    VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, toldElsewhere ? LogLevels::Debug : LogLevels::WarnToast,
                                tr("Erreur détectée lors de l'execution de la séquence de démarrage de l'acquisition"));
}

QByteArray VR7AcquireSequence::startSentence()
{
    if (d->m_paramAcq.mode == REAL_TIME_ACQ_MODE) {
        m_frameManager->setAcquisitionStartTime(0);
        HALVOREN_LOG(m_logger, LogLevels::Info, tr("Démarrage de l'acquisition temps réel"));
        return m_frameManager->sentences().getStartAcquisitionCommand();
    }
    const QDateTime start = d->m_paramAcq.startDateTime.toUTC();
    const qint64 durationSeconds = static_cast<qint64>(d->m_paramAcq.durationTime / 1000.0);
    const QDateTime end = start.addSecs(durationSeconds);
    m_frameManager->setAcquisitionStartTime(start.toMSecsSinceEpoch());
    HALVOREN_LOG(m_logger, LogLevels::Info, tr("Démarrage de l'acquisition temps différé"));
    return m_frameManager->sentences().getStartAcquisitionCommand(start.addSecs(-WindowLeadSeconds), end);
}

bool VR7AcquireSequence::processFrameBuffer()
{
    const RunningScope running(this);
    if (m_frameManager->getBufferType() == NMEA)
        return m_frameManager->processNMEAFrame().type != UNKNOWN_FRAME;

    if (d->m_leaving) {
        if (hasLeftSeedLink()) {
            finishLeaving();
            return true;
        }
        // Bytes came: the stream has not ended yet.
        d->m_quietTimer.start();
    }
    DataPacket packet;
    packet.nodeId = UnknownNodeIdentifier;
    const FRAMETYPE type =
        m_frameManager->processSeedLinkPacket(d->m_acqRunning, packet, false, QStringList(), nullptr);
    if (type == SEEDLINK_FRAME && packet.nodeId != UnknownNodeIdentifier)
        Q_EMIT dataAvailable(packet);
    if (type == SEEDLINK_CMD_END) {
        // The device ended its stream itself: the time window is over, or it took BYE.
        if (d->m_leaving) {
            finishLeaving();
        } else {
            tellWindowShort();
            leaveSeedLink();
        }
    } else if (type == SEEDLINK_CMD_ERROR && d->m_acqRunning && !d->m_leaving) {
        // The device refused the start sentence: no record will come.
        HALVOREN_LOG(m_logger, LogLevels::ErrorToast,
                     tr("Le VR7 a refusé la demande d'acquisition (réponse ERROR à %1) : fin de l'acquisition")
                         .arg(QString::fromLatin1(d->m_startSentence.trimmed())));
        leaveSeedLink();
    } else if (d->m_leaving && d->m_leaveClock.hasExpired(LeaveLimitMs)) {
        finishLeaving();
    }
    return type != UNKNOWN_FRAME;
}

void VR7AcquireSequence::onFrameReceived(const VR7Frame& frame)
{
    if (d->m_acqRunning)
        d->m_coverage.onFrame(frame);
}

void VR7AcquireSequence::tellWindowShort()
{
    if (d->m_paramAcq.mode != DIFFERED_TIME_ACQ_MODE)
        return;
    const QString missing =
        d->m_coverage.missingSpan(d->m_paramAcq.startDateTime.toMSecsSinceEpoch(),
                                  VR7TimeWindow::endMs(d->m_paramAcq.startDateTime, d->m_paramAcq.durationTime));
    if (missing.isEmpty())
        return;
    HALVOREN_LOG(m_logger, LogLevels::WarnToast,
                 tr("Acquisition incomplète : le VR7 a clos la fenêtre de temps sans ses données %1 ; son horloge a "
                    "pu sauter en avant au-delà de la fin de la fenêtre")
                     .arg(missing));
}

void VR7AcquireSequence::stopAcquisition()
{
    const RunningScope running(this);
    if (d->m_linkLost || d->m_leaving)
        return;
    // Nothing streams before the start sentence or after the end: leave at once.
    if (!d->m_acqRunning) {
        leaveSeedLink();
        return;
    }
    // Leaving before the write: a serial write waits in a nested loop, where a close may come
    // and must not say goodbye a second time.
    d->m_leaving = true;
    d->m_leaveClock.start();
    d->m_quietTimer.start();
    m_deviceManager->sendCommand(m_frameManager->sentences().getLeaveSEEDLinkCommand(), 0);
}

void VR7AcquireSequence::leaveBeforeClose()
{
    // From HELLO on, the device may be inside SeedLink, its answer still to come: a serial
    // device keeps that state after the port closes, until told to leave.
    if (d->m_linkLost || d->m_leaving || m_frameManager->getBufferType() != SEEDLINK)
        return;
    m_deviceManager->sendBeforeClose(m_frameManager->sentences().getLeaveSEEDLinkCommand());
    d->m_leaving = true;
    d->m_leaveClock.start();
}

bool VR7AcquireSequence::isLeaving() const
{
    return d->m_leaving;
}

// Inside SeedLink the device's answers travel in log records; out of it, as plain
// sentences. A sentence ahead of any packet tells that the device took BYE.
bool VR7AcquireSequence::hasLeftSeedLink() const
{
    const QByteArray buffer = m_frameManager->getBufferContent();
    const int sentence = buffer.indexOf("$PVR7");
    if (sentence < 0)
        return false;
    const int packet = buffer.indexOf("SL");
    return packet < 0 || sentence < packet;
}

void VR7AcquireSequence::leaveSeedLink()
{
    const RunningScope running(this);
    d->m_leaving = false;
    d->m_quietTimer.stop();
    d->m_acqRunning = false;
    m_deviceManager->sendCommand(m_frameManager->sentences().getLeaveSEEDLinkCommand(), 0);
    m_frameManager->setBufferType(NMEA);
    Q_EMIT finished();
}

void VR7AcquireSequence::finishLeaving()
{
    const RunningScope running(this);
    // A released sequence keeps no hold on the link or the codec any more.
    if (!d->m_leaving || isReleased())
        return;
    d->m_leaving = false;
    d->m_quietTimer.stop();
    d->m_acqRunning = false;
    m_frameManager->setBufferType(NMEA);
    Q_EMIT finished();
}

void VR7AcquireSequence::onLinkLost()
{
    if (d->m_linkLost)
        return;
    d->m_linkLost = true;
    d->m_leaving = false;
    d->m_quietTimer.stop();
    d->m_acqRunning = false;
    m_frameManager->setBufferType(NMEA);
    // A link closed on request (a disconnection, a change of source, the program's end, a
    // restart the operator asked for) is his own end of the acquisition, not a loss.
    // A loss was told with its cause by the link, and the acquisition's end is told where the
    // operator looks.
    if (m_deviceManager->linkFailureCause().isEmpty())
        HALVOREN_LOG(m_logger, LogLevels::Info, tr("Connexion fermée à la demande : fin de l'acquisition"));
    else
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Liaison avec le VR7 perdue : fin de l'acquisition"));
    Q_EMIT finished();
}
