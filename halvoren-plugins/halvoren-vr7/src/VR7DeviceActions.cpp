/*
 * Carries the one-off requests of the plug-in's pages to the device, in three ways. A new
 * configuration runs as a sequence of the dialogue; the LED, the magnet's position and a new
 * periodic calibration wait for one answer frame in runCommand(); the other requests are written
 * by writeSentence() and not awaited. When an awaited change fails, watchLateAnswer() leaves
 * behind a test that compares the device's records with the request, so the operator can still
 * hear that it was taken. Restarts and erases first ask whether a transfer runs, and all but the
 * K4R restart emit deviceRestarts() once their sentence is written.
 */
#include "VR7DeviceActions.h"

#include "commands/VR7Command.h"
#include "frames/VR7FrameManager.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Sequences/VR7ConfigureSequence.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/SilentLogger.h"
#include "Utils/VR7LateAnswerWatch.h"
#include "Utils/VR7OperatorEnd.h"
#include "VR7DeviceKnowledge.h"
#include "VR7LinkDialogue.h"
#include "VR7LinkParts.h"
#include "VR7LinkStates.h"
#include "VR7MemoryTransfers.h"

#include <QCoreApplication>

using namespace Halvoren::Core::Log;

// Only the pointers are copied out of link, which may be a temporary, as linkParts() returns one;
// the objects behind them must outlive this one. The logger starts as the silent one, so the
// methods can log before setLogger() is called.
VR7DeviceActions::VR7DeviceActions(const VR7LinkParts& link, const VR7MemoryTransfers* transfers,
                                   QObject* source)
    : QObject(source),
      m_states(link.states),
      m_dialogue(link.dialogue),
      m_device(link.device),
      m_transfers(transfers),
      m_deviceManager(link.deviceManager),
      m_frameManager(link.frameManager),
      m_logger(SilentLogger::instance()),
      m_lateAnswers(new VR7LateAnswerWatch(link.frameManager, link.states, this))
{
}

void VR7DeviceActions::setLogger(HalvorenLogger logger)
{
    m_logger = logger;
    // The watch holds a logger of its own and would otherwise stay with its earlier one.
    m_lateAnswers->setLogger(logger);
}

// The outcome comes by signal: configureSequenceFailed() for a refusal or an error,
// deviceRestarts() after the sequence's finished signal. The two early refusals pass false because
// no step went out, so no late answer can follow.
void VR7DeviceActions::applyNewConfiguration(const QSharedPointer<VR7InternalConfiguration>& configuration,
                                             bool changeSerialNumber)
{
    if (!m_states->isConnected()) {
        Q_EMIT configureSequenceFailed(false);
        return;
    }
    // The stop is requested before the dialogue is asked whether it is free. If it is still busy,
    // the configuration is refused and not kept for later, though the stream has been told to
    // stop.
    if (m_states->isAcquiring())
        m_states->requestAcquisitionStop();
    // The page waits for an answer to give its buttons back: a refusal is one.
    if (!m_dialogue->canStartSequence()) {
        HALVOREN_LOG(m_logger, LogLevels::Error, VR7LinkDialogue::busyRefusal());
        Q_EMIT configureSequenceFailed(false);
        return;
    }
    QSharedPointer<VR7ConfigureSequence> sequence = m_dialogue->newSequence<VR7ConfigureSequence>();
    sequence->setConfiguration(configuration);
    sequence->setChangeSerialNumber(changeSerialNumber);
    // Comes before anything is sent, so the watch knows of the new request before the device can
    // answer it.
    m_lateAnswers->onNewRequest();
    // Must stay ahead of the next connection, as Qt calls slots in the order they were connected.
    // The other way round, a page that tries again as soon as it hears of the failure would start
    // its new request first, and the watch for the old one would be set on top of it. The shared
    // pointer keeps the requested configuration alive for the later comparison.
    connect(sequence.data(), &VR7Sequence::error, this, [this, configuration] { watchLateConfiguration(configuration); });
    // The sequence is the sender here, so a raw pointer does; wasUnanswered() tells a step left
    // without answer from other failures.
    connect(sequence.data(), &VR7Sequence::error, this,
            [this, steps = sequence.data()] { Q_EMIT configureSequenceFailed(steps->wasUnanswered()); });
    // Queued: the notice disconnects, which must not happen inside the sequence.
    connect(sequence.data(), &VR7Sequence::finished, this, &VR7DeviceActions::onApplyConfigurationSequenceFinished,
            Qt::QueuedConnection);
    // Starts last, so that an error raised within this very call already finds its slots
    // connected.
    m_dialogue->startSequence(sequence);
}

// Each path emits changeLEDStateFinished() once: with false straight away when disconnected,
// otherwise with the result of the wait in runCommand(). A page can therefore count on one answer
// for each call.
void VR7DeviceActions::changeLEDState(bool ledEnable)
{
    if (!m_states->isConnected()) {
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     QCoreApplication::translate("VR7DataSource",
                                                 "Source de données déconnectée : impossible de changer l'état de "
                                                 "la LED"));
        Q_EMIT changeLEDStateFinished(false);
        return;
    }
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("Changement de l'état de la LED démandé, état = %1")
                     .arg(ledEnable ? QStringLiteral("activée") : QStringLiteral("désactivée")));
    m_lateAnswers->onNewRequest();
    // The configuration answer refreshes the internal configuration on its way.
    const bool answered = runCommand(m_frameManager->sentences().getChangeLEDStateCommand(ledEnable), CONF_FRAME);
    if (answered) {
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Changement de l'état de la LED pris en compte"));
    } else {
        VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, LogLevels::Error,
                                    QCoreApplication::translate("VR7DataSource",
                                                                "Échec de l'envoi de la commande pour changer "
                                                                "l'état de la LED."),
                                    QCoreApplication::translate("VR7DataSource",
                                                                "l'état de la LED n'a pas été changé"));
        // The test looks at the recorded value: after a request for true, a record still at false
        // means not taken, and it passes once a late configuration answer has set it to true.
        // ledEnable is captured by value because the test runs after this method has returned.
        watchLateAnswer(
            [this, ledEnable] { return m_device->internalConfiguration()->isLEDEnable() == ledEnable; },
            QCoreApplication::translate("VR7DataSource",
                                        "Le VR7 a répondu après le délai d'attente : le changement d'état de la LED "
                                        "a finalement été pris en compte."));
    }
    // Emitted after the late watch is set, so a page that reacts with a new request does so with
    // the old one fully dealt with.
    Q_EMIT changeLEDStateFinished(answered);
}

// Only reads from the device, so a missing answer is a warning and sets no late watch: there is no
// change that could turn out to have been taken.
void VR7DeviceActions::updateBQTLCardState()
{
    // The status answer updates the magnet's state on its way.
    if (!runCommand(m_frameManager->sentences().getRequestStatCommand(), STAT_FRAME)) {
        VR7OperatorEnd::tellFailure(
            m_logger, m_deviceManager, LogLevels::Warn,
            QCoreApplication::translate("VR7DataSource",
                                        "Échec de l'envoi de la commande de mise à jour de la position de l'aimant."),
            QCoreApplication::translate("VR7DataSource", "la position de l'aimant n'a pas été lue"));
    }
}

// Returns without waiting, so parameters read right after this call may still be the previous
// ones. Their arrival is not reported from here.
void VR7DeviceActions::refreshPeriodicCalibrationParameters()
{
    // The answer fills the periodic calibration parameters when it comes.
    writeSentence(m_frameManager->sentences().getRequestPeriodicCalCommand(),
                  QCoreApplication::translate("VR7DataSource",
                                              "Impossible de récupérer les paramètres de calibration périodique, le "
                                              "VR7 n'est pas connecté"),
                  QCoreApplication::translate("VR7DataSource",
                                              "Échec de l'envoi de la commande pour récupérer les paramètres de "
                                              "calibration périodique."));
}

// Emits no signal: success, refusal and failure are told through the logger alone, and the caller
// gets no result. The parameters are shared with the late test, so changing the object after the
// call would change what that test looks for.
void VR7DeviceActions::applyPeriodicCalibrationParameters(const QSharedPointer<VR7PeriodicCalibrationParameters>& parameters)
{
    if (!m_states->isConnected()) {
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     QCoreApplication::translate("VR7DataSource",
                                                 "Impossible de mettre à jour les paramètres de calibration "
                                                 "périodique, le VR7 n'est pas connecté"));
        return;
    }
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Application de paramètres de calibration périodique"));
    m_lateAnswers->onNewRequest();
    if (runCommand(m_frameManager->sentences().getApplyPeriodicCalCommand(parameters.data()), PERCAL_FRAME)) {
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Paramètres de calibration périodique pris en compte"));
        return;
    }
    VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, LogLevels::Error,
                                QCoreApplication::translate("VR7DataSource",
                                                            "Échec de la mise à jour de la calibration périodique."),
                                QCoreApplication::translate("VR7DataSource",
                                                            "la calibration périodique n'a pas été mise à jour"));
    // The schedule the device answers with says whether it took the request after all.
    watchLateAnswer(
        [this, parameters] {
            // The record is fetched at each test, so it shows what the latest answer left in it.
            // Request and record are then put through the same encoder and their sentences
            // compared, which limits the test to what is really sent. If the request has a type
            // and the record has none yet, the first comparison is false and && stops before any
            // sentence is built.
            VR7PeriodicCalibrationParameters* schedule = m_device->periodicCalibrationParameters();
            // The type first: a schedule without one has no sentence to compare.
            return schedule->calibrationType() == parameters->calibrationType()
                   && m_frameManager->sentences().getApplyPeriodicCalCommand(parameters.data())
                          == m_frameManager->sentences().getApplyPeriodicCalCommand(schedule);
        },
        QCoreApplication::translate("VR7DataSource",
                                    "Le VR7 a répondu après le délai d'attente : la calibration périodique demandée "
                                    "a finalement été prise en compte."));
}

void VR7DeviceActions::rebootDevice()
{
    // A restart would cut a running transfer short, so this comes before the connection test and
    // the write; when it refuses, nothing is sent.
    if (m_transfers->refusesDuringTransfer(QCoreApplication::translate("VR7DataSource",
                                                                       "Impossible de redémarrer le VR7 pendant un "
                                                                       "téléchargement ou une mise à jour du "
                                                                       "logiciel interne")))
        return;
    // The signal depends on the write: when disconnected or after a failed write the device was
    // not told to restart, and listeners must not act as if it had been.
    if (writeSentence(m_frameManager->sentences().getRebootCommand(),
                      QCoreApplication::translate("VR7DataSource",
                                                  "Impossible de redémarrer le VR7, le VR7 n'est pas connecté"),
                      QCoreApplication::translate("VR7DataSource",
                                                  "Erreur lors de l'envoi de la commande pour redémarrer le VR7")))
        Q_EMIT deviceRestarts();
}

// Follows the same steps as rebootDevice(), deviceRestarts() included: for the listeners,
// restarting this board counts as a restart of the device.
void VR7DeviceActions::rebootPPSCard()
{
    if (m_transfers->refusesDuringTransfer(QCoreApplication::translate("VR7DataSource",
                                                                       "Impossible de redémarrer la carte PPS "
                                                                       "pendant un téléchargement ou une mise à "
                                                                       "jour du logiciel interne")))
        return;
    if (writeSentence(m_frameManager->sentences().getRebootPPSCardCommand(),
                      QCoreApplication::translate("VR7DataSource",
                                                  "Impossible de redémarrer la carte PPS, le VR7 n'est pas connecté"),
                      QCoreApplication::translate("VR7DataSource",
                                                  "Erreur lors de l'envoi de la commande pour redémarrer la carte "
                                                  "PPS")))
        Q_EMIT deviceRestarts();
}

void VR7DeviceActions::rebootK4RCard()
{
    // A running transfer blocks this restart too, even though it leaves the link up. The result of
    // the write below is not used, since no signal depends on it and writeSentence() logs its own
    // failures.
    if (m_transfers->refusesDuringTransfer(QCoreApplication::translate("VR7DataSource",
                                                                       "Impossible de redémarrer la carte K4R "
                                                                       "pendant un téléchargement ou une mise à "
                                                                       "jour du logiciel interne")))
        return;
    // Only the calibration board restarts: the link stays up.
    writeSentence(m_frameManager->sentences().getRebootK4RCardCommand(),
                  QCoreApplication::translate("VR7DataSource",
                                              "Impossible de redémarrer la carte K4R, le VR7 n'est pas connecté"),
                  QCoreApplication::translate("VR7DataSource",
                                              "Erreur lors de l'envoi de la commande pour redémarrer la carte K4R"));
}

// The two public erases differ only in the sentence and the text for a failed write; the checks,
// the stop and the signal are shared in eraseMemory().
void VR7DeviceActions::eraseVR7DataMemory()
{
    eraseMemory(m_frameManager->sentences().getWipeDataCommand(),
                QCoreApplication::translate("VR7DataSource",
                                            "Échec de l'envoi de la commande pour effacer les données du VR7."));
}

void VR7DeviceActions::eraseVR7AllMemory()
{
    eraseMemory(m_frameManager->sentences().getWipeAllCommand(),
                QCoreApplication::translate("VR7DataSource",
                                            "Échec de l'envoi de la commande pour effacer la mémoire du VR7."));
}

void VR7DeviceActions::eraseMemory(const QByteArray& sentence, const QString& writeFailure)
{
    if (m_transfers->refusesDuringTransfer(QCoreApplication::translate("VR7DataSource",
                                                                       "Impossible d'effacer la mémoire du VR7 "
                                                                       "pendant un téléchargement ou une mise à "
                                                                       "jour du logiciel interne")))
        return;
    // Unlike applyNewConfiguration(), this does not look at isAcquiring() first, so the stop is
    // requested on any open connection. Without a connection it is skipped, and writeSentence()
    // logs the refusal.
    if (m_states->isConnected())
        m_states->requestAcquisitionStop();
    // Comes after the stop request, and deviceRestarts() goes out only if the erase sentence was
    // written.
    if (writeSentence(sentence, QCoreApplication::translate("VR7DataSource",
                                                            "Impossible d'effacer la mémoire du VR7, le VR7 n'est "
                                                            "pas connecté"),
                      writeFailure))
        Q_EMIT deviceRestarts();
}

void VR7DeviceActions::onApplyConfigurationSequenceFinished()
{
    Q_EMIT deviceRestarts();
}

// Returns once the command has its result, and anything but Ok counts as false: the caller cannot
// tell a missing answer from a failed write. The command lives on the stack, so its connection to
// the frame manager ends with the call and a frame that comes later no longer reaches it; that is
// what the late watch is for.
bool VR7DeviceActions::runCommand(const QByteArray& sentence, FRAMETYPE answer)
{
    VR7Command command;
    command.setCommand(sentence);
    command.setExpectedFrameType(answer, true);
    // Connected before execute(), or an answer that comes quickly could be missed.
    connect(m_frameManager, &VR7FrameManager::frameReceived, &command, &VR7Command::onFrameReceived);
    command.setDeviceManager(m_deviceManager);
    command.execute();
    return command.result() == VR7Command::Ok;
}

bool VR7DeviceActions::writeSentence(const QByteArray& sentence, const QString& notConnected, const QString& writeFailure)
{
    if (!m_states->isConnected()) {
        HALVOREN_LOG(m_logger, LogLevels::Warn, notConnected);
        return false;
    }
    if (!m_deviceManager->sendCommand(sentence, 0)) {
        HALVOREN_LOG(m_logger, LogLevels::Error, writeFailure);
        return false;
    }
    // True means that the sentence was written, not that the device obeyed it: no answer is
    // awaited here.
    return true;
}

void VR7DeviceActions::watchLateConfiguration(const QSharedPointer<VR7InternalConfiguration>& requested)
{
    // The channel tree stays as it is: the device streams under the codes it started with
    // until the configuration is written and the device restarts.
    watchLateAnswer(
        [this, requested] {
            // Both sides go through the same encoder, so a field this sentence does not carry
            // cannot keep them from matching. The device's record is read at each test, not when
            // the watch is set.
            return m_frameManager->sentences().getChangeOperationnalConfigCommand(requested)
                   == m_frameManager->sentences().getChangeOperationnalConfigCommand(m_device->internalConfiguration());
        },
        QCoreApplication::translate("VR7DataSource",
                                    "Le VR7 a répondu après le délai d'attente : la configuration demandée a "
                                    "finalement été prise, sans être enregistrée ni suivie du redémarrage qui la "
                                    "met en service ; ses voies gardent leurs codes d'avant jusque-là. Appliquez-la "
                                    "de nouveau pour l'enregistrer."));
}

// The test runs after the caller has returned, so it must hold its request by value or by shared
// pointer, as the three callers do. The connection is checked again here because it may have been
// lost while the answer was awaited.
void VR7DeviceActions::watchLateAnswer(const std::function<bool()>& taken, const QString& told)
{
    // A connection that ended took the request with it.
    if (m_states->isConnected())
        m_lateAnswers->watch(taken, told);
}
