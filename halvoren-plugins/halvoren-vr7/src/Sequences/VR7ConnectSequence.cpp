#include "Sequences/VR7ConnectSequence.h"

#include "commands/VR7Command.h"
#include "frames/VR7FrameManager.h"
#include "transports/VR7DeviceManager.h"

using namespace Halvoren::Core::Log;

VR7ConnectSequence::VR7ConnectSequence(QObject* parent)
    : VR7Sequence(parent)
{
}

VR7ConnectSequence::~VR7ConnectSequence() = default;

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
        HALVOREN_LOG(m_logger, LogLevels::Error, tr("Echec de l'envoi de la commande BYE"));

    struct Step
    {
        QByteArray sentence;
        FRAMETYPE answer;
        QString failure;
    };
    const Step steps[] = {
        {m_frameManager->getRequestOperationnalConfigCommand(), CONF_FRAME, tr("Echec de l'envoi de la commande QRUN")},
        {m_frameManager->getRequestStatCommand(), STAT_FRAME, tr("Echec de l'envoi de la commande QSTAT")},
        {m_frameManager->getRequestADCEnvCommand(), ADCENV_FRAME, tr("Echec de l'envoi de la commande ADCENV")},
        {m_frameManager->getRequestCardIdCommand(), ID_FRAME, tr("Echec de l'envoi de la commande SERIAL")},
    };
    for (const Step& step : steps) {
        if (!ok)
            break;
        VR7Command command;
        command.setCommand(step.sentence);
        command.setExpectedFrameType(step.answer, true);
        executeCmd(command);
        ok = command.result() == VR7Command::Ok;
        if (!ok) {
            HALVOREN_LOG(m_logger, LogLevels::Error, step.failure);
        } else if (step.answer == STAT_FRAME) {
            HALVOREN_LOG(m_logger, LogLevels::Info,
                         tr("Version du firmware : %1").arg(m_frameManager->getFirmwareVersion()));
            if (m_frameManager->getDatationSource() == QLatin1String("X")) {
                HALVOREN_LOG(m_logger, LogLevels::Info,
                             tr("GPS non synchronisé : VR7d en phase d'initialisation ou mauvaise réception du signal."));
            }
        }
    }
    if (!ok) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Une erreur est survenue lors de l'initialisation de la connexion..."));
        Q_EMIT error();
        return;
    }
    Q_EMIT finished();
}

bool VR7ConnectSequence::processFrameBuffer()
{
    const RunningScope running(this);
    const bool decodedSentence = m_frameManager->processNMEAFrame().type != UNKNOWN_FRAME;
    int drained = 0;
    for (;;) {
        DataPacket packet;
        packet.nodeId = UnknownNodeIdentifier;
        if (m_frameManager->processSeedLinkPacket(false, packet, false, QStringList(), nullptr) == UNKNOWN_FRAME)
            break;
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

bool VR7ConnectSequence::sendLeaveSeedLink()
{
    return m_deviceManager->sendCommand(m_frameManager->getLeaveSEEDLinkCommand(), 0);
}
