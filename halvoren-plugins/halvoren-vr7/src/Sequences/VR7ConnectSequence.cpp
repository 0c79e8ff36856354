#include "Sequences/VR7ConnectSequence.h"

#include "commands/VR7Command.h"
#include "frames/VR7FrameManager.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/VR7OperatorEnd.h"
#include "Utils/VR7DeviceClock.h"
#include "Utils/VR7OwedCalibrationStops.h"

using namespace Halvoren::Core::Log;

VR7ConnectSequence::VR7ConnectSequence(QObject* parent)
    : VR7Sequence(parent)
{
}

VR7ConnectSequence::~VR7ConnectSequence() = default;

void VR7ConnectSequence::setOwedStops(VR7OwedCalibrationStops* owedStops, const VR7DeviceClock* deviceClock)
{
    m_owedStops = owedStops;
    m_deviceClock = deviceClock;
}

void VR7ConnectSequence::start()
{
    const RunningScope running(this);
    connect(m_deviceManager, &VR7DeviceManager::deviceConnected, this, &VR7ConnectSequence::onDeviceConnected);
    connect(m_deviceManager, &VR7DeviceManager::deviceDisconnected, this, &VR7Sequence::error);
    if (!m_deviceManager->startConnection())
        Q_EMIT error();
}

void VR7ConnectSequence::onDeviceConnected()
{
    const RunningScope running(this);
    if (m_deviceManager->isManufactoryFirmware()) {
        HALVOREN_LOG(m_logger, LogLevels::Info,
                     tr("Le firmware usine semble installé, veuillez mettre à jour le firmware."));
        Q_EMIT finished();
        return;
    }
    doConnect();
}

void VR7ConnectSequence::doConnect()
{
    const RunningScope running(this);
    m_frameManager->resetBuffer();
    // A device left inside a SeedLink transaction returns to the control dialogue.
    bool ok = sendLeaveSeedLink();
    if (ok)
        m_frameManager->setBufferType(NMEA);
    else
        m_failureCause = tr("Échec de l'envoi de la commande BYE");
    if (ok && m_owedStops) {
        // Another instance, or the program before its restart, may have changed them.
        m_owedStops->reload();
        if (!m_owedStops->owedDevices().isEmpty())
            sendOwedCalibrationStop();
    }

    struct Step
    {
        QByteArray sentence;
        FRAMETYPE answer;
        QString name;
    };
    // The working configuration first: the first configuration answer of a connection names
    // the tree's channels, and the device streams under the codes it works with, which a
    // change it took but has not yet put in service (at its restart) leaves as they were.
    const Step steps[] = {
        {m_frameManager->sentences().getRequestWorkConfCommand(), CONF_FRAME, QStringLiteral("QCONF")},
        {m_frameManager->sentences().getRequestOperationnalConfigCommand(), CONF_FRAME, QStringLiteral("QRUN")},
        {m_frameManager->sentences().getRequestStatCommand(), STAT_FRAME, QStringLiteral("QSTAT")},
        {m_frameManager->sentences().getRequestADCEnvCommand(), ADCENV_FRAME, QStringLiteral("ADCENV")},
        {m_frameManager->sentences().getRequestCardIdCommand(), ID_FRAME, QStringLiteral("SERIAL")},
    };
    for (const Step& step : steps) {
        if (!ok)
            break;
        ok = runStep(step.sentence, step.answer, step.name, tr("Échec de l'envoi de la commande %1").arg(step.name),
                     &m_failureCause);
        if (ok && step.answer == STAT_FRAME) {
            HALVOREN_LOG(m_logger, LogLevels::Info,
                         tr("Version du firmware : %1").arg(m_frameManager->getFirmwareVersion()));
            if (m_frameManager->getDatationSource() == QLatin1String("X")) {
                HALVOREN_LOG(m_logger, LogLevels::Info,
                             tr("GPS non synchronisé : VR7d en phase d'initialisation ou mauvaise réception du signal."));
            }
        }
    }
    if (!ok) {
        // A link the operator closed during the dialogue ended it: nothing failed.
        VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, LogLevels::Error, m_failureCause);
        VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, LogLevels::Error,
                                    tr("Une erreur est survenue lors de l'initialisation de la connexion..."),
                                    tr("initialisation de la connexion interrompue"));
        Q_EMIT error();
        return;
    }
    if (m_frameManager->configurationAwaitsRestart()) {
        HALVOREN_LOG(m_logger, LogLevels::WarnToast,
                     tr("Une configuration attend le redémarrage du VR7 pour être mise en service : ses voies "
                        "gardent jusque-là leurs codes, leur cadence, leur unité et leur gain d'avant."));
    }
    Q_EMIT finished();
}

bool VR7ConnectSequence::processFrameBuffer()
{
    const RunningScope running(this);
    // A device inside SeedLink answers in log records: the packet of the one a sentence is cut
    // out of goes with the bytes in front of it, and tells a stream running as any other does.
    const int passedOverBefore = m_frameManager->packetsPassedOver();
    const bool decodedSentence = m_frameManager->processNMEAFrame().type != UNKNOWN_FRAME;
    int drained = m_frameManager->packetsPassedOver() - passedOverBefore;
    for (;;) {
        DataPacket packet;
        packet.nodeId = UnknownNodeIdentifier;
        const FRAMETYPE type = m_frameManager->processSeedLinkPacket(false, packet, false, QStringList(), nullptr);
        if (type == UNKNOWN_FRAME)
            break;
        // A control sentence is an answer of the handshake, not a stream going on.
        if (isSeedLinkItem(type))
            ++drained;
    }
    if (drained > 0) {
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     tr("La transaction SEEDLink semble toujours en cours..., réenvoi de la commande pour quitter la "
                        "transaction SEEDLink courante"));
        if (!sendLeaveSeedLink())
            Q_EMIT error();
    }
    return decodedSentence;
}

QString VR7ConnectSequence::failureCause() const
{
    return m_failureCause;
}

void VR7ConnectSequence::sendOwedCalibrationStop()
{
    // Another device may answer on the same port or address: it runs no run of ours, and
    // may run its own scheduled calibration.
    VR7Frame identity;
    VR7Command::Result asked = askIdentity(&identity);
    // A device owed a stop may have left the former connection's stop unanswered and answer
    // it now, ahead of the question: a refusal read first may be that late answer. Asked
    // once more, the question is answered by the device's own answer to either.
    if (asked == VR7Command::Error)
        asked = askIdentity(&identity);
    if (asked != VR7Command::Ok) {
        tellIdentityUnknown(asked);
        return;
    }
    const QString device = QString::fromLatin1(identity.fields.value(0));
    VR7OwedCalibrationStops::Entry owed;
    if (!m_owedStops->entry(device, &owed))
        return;
    VR7Command stop;
    stop.setCommand(m_frameManager->sentences().getStopCalibCommand());
    stop.setExpectedFrameType(OK_FRAME, false);
    executeCmd(stop);
    // The run as the operator knows it: how it was left running.
    const QString run = VR7OwedCalibrationStops::causeText(owed.cause);
    // The link went before the device answered (or before the stop was written): it is asked
    // again at the next connection.
    if (stop.result() == VR7Command::SendError) {
        HALVOREN_LOG(m_logger, LogLevels::WarnToast,
                     tr("La liaison avec le VR7 %1 a pris fin avant sa réponse à l'arrêt de l'étalonnage %2 : il "
                        "exécute peut-être encore son excitation ; l'arrêt lui sera envoyé de nouveau à la prochaine "
                        "connexion.")
                         .arg(device, run));
        return;
    }
    // Only an OK says the device stopped, or the run's own end: a refusal (a damaged line
    // gives one too, and a device that runs nothing may give one) or no answer leaves the stop
    // owed, asked again at the next connection.
    const bool stopped = stop.result() == VR7Command::Ok;
    if (!stopped && !hasOwedRunEnded(owed)) {
        HALVOREN_LOG(m_logger, LogLevels::ErrorToast,
                     (stop.result() == VR7Command::Error
                          ? tr("Le VR7 %1 a refusé l'arrêt de l'étalonnage %2 : il exécute peut-être encore son "
                               "excitation ; l'arrêt lui sera envoyé de nouveau à la prochaine connexion.")
                          : tr("Le VR7 %1 n'a pas répondu à l'arrêt de l'étalonnage %2 : il exécute peut-être encore "
                               "son excitation ; l'arrêt lui sera envoyé de nouveau à la prochaine connexion."))
                         .arg(device, run));
        return;
    }
    m_owedStops->settle(device);
    HALVOREN_LOG(m_logger, LogLevels::InfoToast,
                 (stopped ? tr("L'étalonnage %2 est arrêté sur le VR7 %1 : il n'exécute plus son excitation.")
                          : tr("L'étalonnage %2 est terminé de lui-même sur le VR7 %1 : sa durée est écoulée à "
                               "l'horloge du VR7, qui n'exécute plus son excitation."))
                     .arg(device, run));
    Q_EMIT owedCalibrationStopsChanged();
}

VR7Command::Result VR7ConnectSequence::askIdentity(VR7Frame* answer)
{
    VR7Command identity;
    identity.setCommand(m_frameManager->sentences().getRequestCardIdCommand());
    identity.setExpectedFrameType(ID_FRAME, true);
    executeCmd(identity);
    *answer = identity.response();
    return identity.result();
}

void VR7ConnectSequence::tellIdentityUnknown(VR7Command::Result asked)
{
    // Whom the stops are owed stays unknown: none is sent, and each stays owed, its banner
    // standing. The operator is told why, once: a lost link has its own banner, the dock's
    // line is enough then.
    const bool linkGone = asked == VR7Command::SendError;
    const QString what = asked == VR7Command::Error     ? tr("Le VR7 a refusé de donner son numéro de série")
                         : asked == VR7Command::Timeout ? tr("Le VR7 n'a pas donné son numéro de série")
                                                        : tr("La liaison a pris fin avant que le VR7 donne son "
                                                             "numéro de série");
    VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, linkGone ? LogLevels::Warn : LogLevels::ErrorToast,
                                tr("%1 : l'arrêt d'étalonnage dû au VR7 %2 n'a pas été envoyé ; il le sera à la "
                                   "prochaine connexion.")
                                    .arg(what, m_owedStops->owedDevices().join(QStringLiteral(", "))));
}

bool VR7ConnectSequence::hasOwedRunEnded(const VR7OwedCalibrationStops::Entry& owed)
{
    if (!m_deviceClock || owed.runLengthMs < 0)
        return false;
    // The answer sets the device's clock as it is decoded.
    VR7Command time;
    time.setCommand(m_frameManager->sentences().getRequestPPSCommand());
    time.setExpectedFrameType(PPS_FRAME, true);
    executeCmd(time);
    return time.result() == VR7Command::Ok && m_deviceClock->isKnown()
           && VR7OwedCalibrationStops::hasRunEnded(owed, m_deviceClock->nowMs());
}

bool VR7ConnectSequence::sendLeaveSeedLink()
{
    return m_deviceManager->sendCommand(m_frameManager->sentences().getLeaveSEEDLinkCommand(), 0);
}
