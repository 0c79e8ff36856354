#include "VR7DeviceActions.h"

#include "commands/VR7Command.h"
#include "frames/VR7FrameManager.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Sequences/VR7ConfigureSequence.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/VR7LateAnswerWatch.h"
#include "Utils/VR7OperatorEnd.h"
#include "VR7DataSourcePrivate.h"
#include "VR7LinkDialogue.h"
#include "VR7LinkStates.h"
#include "VR7MemoryTransfers.h"

using namespace Halvoren::Core::Log;

VR7DeviceActions::VR7DeviceActions(VR7DataSourcePrivate* source, const VR7MemoryTransfers* transfers)
    : QObject(source->q), d(source), m_transfers(transfers)
{
}

void VR7DeviceActions::applyNewConfiguration(const QSharedPointer<VR7InternalConfiguration>& configuration,
                                             bool changeSerialNumber)
{
    if (!d->m_states->isConnected()) {
        Q_EMIT d->q->configureSequenceFailed();
        return;
    }
    if (d->m_states->isAcquiring())
        d->m_states->requestAcquisitionStop();
    // The page waits for an answer to give its buttons back: a refusal is one.
    if (!d->m_dialogue->canStartSequence()) {
        Q_EMIT d->q->configureSequenceFailed();
        return;
    }
    QSharedPointer<VR7ConfigureSequence> sequence = d->m_dialogue->newSequence<VR7ConfigureSequence>();
    sequence->setConfiguration(configuration);
    sequence->setChangeSerialNumber(changeSerialNumber);
    d->m_lateAnswerWatch->forget();
    connect(sequence.data(), &VR7Sequence::error, this, [this, configuration] { watchLateConfiguration(configuration); });
    connect(sequence.data(), &VR7Sequence::error, d->q, &VR7DataSource::configureSequenceFailed);
    // Queued: the notice disconnects, which must not happen inside the sequence.
    connect(sequence.data(), &VR7Sequence::finished, this, &VR7DeviceActions::onApplyConfigurationSequenceFinished,
            Qt::QueuedConnection);
    d->m_dialogue->startSequence(sequence);
}

void VR7DeviceActions::changeLEDState(bool ledEnable)
{
    if (!d->m_states->isConnected()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     VR7DataSource::tr("Source de données déconnectée : impossible de changer l'état de la LED"));
        Q_EMIT d->q->changeLEDStateFinished(false);
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Changement de l'état de la LED démandé, état = %1")
                     .arg(ledEnable ? QStringLiteral("activée") : QStringLiteral("désactivée")));
    d->m_lateAnswerWatch->forget();
    // The configuration answer refreshes the internal configuration on its way.
    const bool answered = runCommand(d->m_frameMgr->sentences().getChangeLEDStateCommand(ledEnable), CONF_FRAME);
    if (answered) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Changement de l'état de la LED pris en compte"));
    } else {
        VR7OperatorEnd::tellFailure(d->m_logger, d->m_deviceMgr, LogLevels::Error,
                                    VR7DataSource::tr("Echec de l'envoi de la commande pour changer l'état de la LED."),
                                    VR7DataSource::tr("l'état de la LED n'a pas été changé"));
        watchLateAnswer(
            [this, ledEnable] { return d->m_internalConfig->isLEDEnable() == ledEnable; },
            VR7DataSource::tr("Le VR7 a répondu après le délai d'attente : le changement d'état de la LED a finalement "
                              "été pris en compte."));
    }
    Q_EMIT d->q->changeLEDStateFinished(answered);
}

void VR7DeviceActions::updateBQTLCardState()
{
    // The status answer updates the magnet's state on its way.
    if (!runCommand(d->m_frameMgr->sentences().getRequestStatCommand(), STAT_FRAME)) {
        VR7OperatorEnd::tellFailure(
            d->m_logger, d->m_deviceMgr, LogLevels::Warn,
            VR7DataSource::tr("Echec de l'envoi de la commande de miseà jour de la position de l'aimant."),
            VR7DataSource::tr("la position de l'aimant n'a pas été lue"));
    }
}

void VR7DeviceActions::refreshPeriodicCalibrationParameters()
{
    // The answer fills the periodic calibration parameters when it comes.
    writeSentence(d->m_frameMgr->sentences().getRequestPeriodicCalCommand(),
                  VR7DataSource::tr("Impossible de récupérer les paramètres de calibration périodique, le VR7 n'est pas "
                                    "connecté"),
                  VR7DataSource::tr("Echec de l'envoi de la commande pour récupérer les paramètres de calibration "
                                    "périodique."));
}

void VR7DeviceActions::applyPeriodicCalibrationParameters(const QSharedPointer<VR7PeriodicCalibrationParameters>& parameters)
{
    if (!d->m_states->isConnected()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     VR7DataSource::tr("Impossible de mettre à jour les paramètres de calibration périodique, le VR7 "
                                       "n'est pas connecté"));
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Application de paramètres de calibration périodique"));
    d->m_lateAnswerWatch->forget();
    if (runCommand(d->m_frameMgr->sentences().getApplyPeriodicCalCommand(parameters.data()), PERCAL_FRAME)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Paramètres de calibration périodique pris en compte"));
        return;
    }
    VR7OperatorEnd::tellFailure(d->m_logger, d->m_deviceMgr, LogLevels::Error,
                                VR7DataSource::tr("Echec de la mise à jour de la calibration périodique."),
                                VR7DataSource::tr("la calibration périodique n'a pas été mise à jour"));
    // The schedule the device answers with says whether it took the request after all.
    watchLateAnswer(
        [this, parameters] {
            // The type first: a schedule without one has no sentence to compare.
            return d->m_periodicCalibrationParameters->calibrationType() == parameters->calibrationType()
                   && d->m_frameMgr->sentences().getApplyPeriodicCalCommand(parameters.data())
                          == d->m_frameMgr->sentences().getApplyPeriodicCalCommand(d->m_periodicCalibrationParameters);
        },
        VR7DataSource::tr("Le VR7 a répondu après le délai d'attente : la calibration périodique demandée a "
                          "finalement été prise en compte."));
}

void VR7DeviceActions::rebootDevice()
{
    if (m_transfers->refusesDuringTransfer(VR7DataSource::tr("Impossible de redémarrer le VR7 pendant un "
                                                             "téléchargement ou une mise à jour du logiciel interne")))
        return;
    if (writeSentence(d->m_frameMgr->sentences().getRebootCommand(),
                      VR7DataSource::tr("Impossible de redémarrer le VR7, le VR7 n'est pas connecté"),
                      VR7DataSource::tr("Erreur lors de l'envoi de la commande pour redémarrer le VR7")))
        d->logResetNotice();
}

void VR7DeviceActions::rebootPPSCard()
{
    if (m_transfers->refusesDuringTransfer(VR7DataSource::tr("Impossible de redémarrer la carte PPS pendant un "
                                                             "téléchargement ou une mise à jour du logiciel interne")))
        return;
    if (writeSentence(d->m_frameMgr->sentences().getRebootPPSCardCommand(),
                      VR7DataSource::tr("Impossible de redémarrer la carte PPS, le VR7 n'est pas connecté"),
                      VR7DataSource::tr("Erreur lors de l'envoi de la commande pour redémarrer la carte PPS")))
        d->logResetNotice();
}

void VR7DeviceActions::rebootK4RCard()
{
    if (m_transfers->refusesDuringTransfer(VR7DataSource::tr("Impossible de redémarrer la carte K4R pendant un "
                                                             "téléchargement ou une mise à jour du logiciel interne")))
        return;
    // Only the calibration board restarts: the link stays up.
    writeSentence(d->m_frameMgr->sentences().getRebootK4RCardCommand(),
                  VR7DataSource::tr("Impossible de redémarrer la carte K4R, le VR7 n'est pas connecté"),
                  VR7DataSource::tr("Erreur lors de l'envoi de la commande pour redémarrer la carte K4R"));
}

void VR7DeviceActions::eraseVR7DataMemory()
{
    eraseMemory(d->m_frameMgr->sentences().getWipeDataCommand(),
                VR7DataSource::tr("Echec de l'envoi de la commande pour effacer les données du VR7."));
}

void VR7DeviceActions::eraseVR7AllMemory()
{
    eraseMemory(d->m_frameMgr->sentences().getWipeAllCommand(),
                VR7DataSource::tr("Echec de l'envoi de la commande pour effacer la mémoire du VR7."));
}

void VR7DeviceActions::eraseMemory(const QByteArray& sentence, const QString& writeFailure)
{
    if (m_transfers->refusesDuringTransfer(VR7DataSource::tr("Impossible d'effacer la mémoire du VR7 pendant un "
                                                             "téléchargement ou une mise à jour du logiciel interne")))
        return;
    if (d->m_states->isConnected())
        d->m_states->requestAcquisitionStop();
    if (writeSentence(sentence, VR7DataSource::tr("Impossible d'effacer la mémoire du VR7, le VR7 n'est pas connecté"),
                      writeFailure))
        d->logResetNotice();
}

void VR7DeviceActions::onApplyConfigurationSequenceFinished()
{
    d->logResetNotice();
}

bool VR7DeviceActions::runCommand(const QByteArray& sentence, FRAMETYPE answer)
{
    VR7Command command;
    command.setCommand(sentence);
    command.setExpectedFrameType(answer, true);
    connect(d->m_frameMgr, &VR7FrameManager::frameReceived, &command, &VR7Command::onFrameReceived);
    command.setDeviceManager(d->m_deviceMgr);
    command.execute();
    return command.result() == VR7Command::Ok;
}

bool VR7DeviceActions::writeSentence(const QByteArray& sentence, const QString& notConnected, const QString& writeFailure)
{
    if (!d->m_states->isConnected()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, notConnected);
        return false;
    }
    if (!d->m_deviceMgr->sendCommand(sentence, 0)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, writeFailure);
        return false;
    }
    return true;
}

void VR7DeviceActions::watchLateConfiguration(const QSharedPointer<VR7InternalConfiguration>& requested)
{
    // The channel tree stays as it is: the device streams under the codes it started with
    // until the configuration is written and the device restarts.
    watchLateAnswer(
        [this, requested] {
            return d->m_frameMgr->sentences().getChangeOperationnalConfigCommand(requested)
                   == d->m_frameMgr->sentences().getChangeOperationnalConfigCommand(d->m_internalConfig);
        },
        VR7DataSource::tr("Le VR7 a répondu après le délai d'attente : la configuration demandée a finalement été "
                          "prise, sans être enregistrée ni suivie du redémarrage qui la met en service ; ses voies "
                          "gardent leurs codes d'avant jusque-là. Appliquez-la de nouveau pour l'enregistrer."));
}

void VR7DeviceActions::watchLateAnswer(const std::function<bool()>& taken, const QString& told)
{
    // A connection that ended took the request with it.
    if (d->m_states->isConnected())
        d->m_lateAnswerWatch->watch(taken, told);
}
