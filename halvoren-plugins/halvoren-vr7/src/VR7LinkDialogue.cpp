#include "VR7LinkDialogue.h"

#include "commands/VR7Command.h"
#include "frames/VR7FrameManager.h"
#include "frames/VR7Frames.h"
#include "Sequences/VR7AcquireSequence.h"
#include "Sequences/VR7RefreshHealthStatesSequence.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/SilentLogger.h"
#include "VR7LinkStates.h"

#include "utils/qt/SignalWaiter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>

#include <utility>

using namespace Halvoren::Core::Log;

VR7LinkDialogue::VR7LinkDialogue(VR7DeviceManager* deviceManager, VR7FrameManager* frameManager,
                                 const VR7LinkStates* states, QObject* source)
    : QObject(source),
      m_deviceManager(deviceManager),
      m_frameManager(frameManager),
      m_states(states),
      m_logger(SilentLogger::instance())
{
}

VR7LinkDialogue::~VR7LinkDialogue() = default;

void VR7LinkDialogue::setLogger(HalvorenLogger logger)
{
    m_logger = logger;
}

bool VR7LinkDialogue::canStartSequence() const
{
    return !m_pendingSequence && (!m_activeSequence || isLeavingAcquisition());
}

QString VR7LinkDialogue::busyRefusal()
{
    return QCoreApplication::translate("VR7DataSource",
                                       "Impossible d'installer la séquence, une séquence est déjà active");
}

bool VR7LinkDialogue::isLeavingAcquisition() const
{
    const auto* acquisition = qobject_cast<const VR7AcquireSequence*>(m_activeSequence.data());
    return acquisition && acquisition->isLeaving();
}

bool VR7LinkDialogue::startSequence(QSharedPointer<VR7Sequence> sequence)
{
    if (!canStartSequence()) {
        HALVOREN_LOG(m_logger, LogLevels::Error, busyRefusal());
        return false;
    }
    if (m_refreshSequence) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Séquence différée jusqu'à la fin du rafraîchissement des états de santé"));
        m_pendingSequence = sequence;
        return true;
    }
    if (m_activeSequence) {
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Séquence différée jusqu'à la fin de l'acquisition"));
        m_pendingSequence = sequence;
        return true;
    }
    installSequence(sequence);
    return true;
}

bool VR7LinkDialogue::holdsSequence(const VR7Sequence* sequence) const
{
    return sequence && (m_activeSequence.data() == sequence || m_pendingSequence.data() == sequence);
}

bool VR7LinkDialogue::isActive(const QObject* sequence) const
{
    return m_activeSequence && m_activeSequence.data() == sequence;
}

bool VR7LinkDialogue::isLinkIdle() const
{
    return !m_activeSequence && !m_refreshSequence && !m_pendingSequence && !m_refreshPending
        && !m_askingTime;
}

// One question of the device's time, from its sending to its answer or its time-out.
struct VR7LinkDialogue::TimeQuestion
{
    VR7Command command;
    QDeadlineTimer deadline;
    bool settled = false;
    // As the answer settled it: a wait that timed out meanwhile does not change it.
    VR7Command::Result result = VR7Command::Timeout;
    // The answer's text when it did not read.
    QString unread;
    int refusedBefore = 0;
};

VR7LinkDialogue::TimeAnswer VR7LinkDialogue::askDeviceTime(QString* cause)
{
    // Asked again from within the wait: a second question would race the first one.
    if (m_timeQuestion)
        return awaitTimeAnswer(cause);
    if (!isLinkIdle())
        return TimeAnswer::NotAsked;
    TimeQuestion question;
    VR7Command& command = question.command;
    command.setCommand(m_frameManager->sentences().getRequestPPSCommand());
    // An answer of another kind belongs to an earlier question still on its way (the schedule
    // asked, its answer not read yet): it is no refusal of this one. Only an error is.
    command.setExpectedFrameType(PPS_FRAME, false);
    connect(m_frameManager, &VR7FrameManager::frameReceived, &command, &VR7Command::onFrameReceived);
    // An answer that does not read is no answer, but it came: the wait ends with it.
    connect(m_frameManager, &VR7FrameManager::unreadAnswerReceived, &command,
            [&question](const QByteArray& header, const QString& sentence) {
                if (header != VR7Frames::PPS_RESPONSE)
                    return;
                question.unread = sentence;
                VR7Frame failed;
                failed.type = ERROR_FRAME;
                question.command.onFrameReceived(failed);
            });
    connect(&command, &VR7Command::finished, this, [&question] {
        question.settled = true;
        question.result = question.command.result();
    });
    command.setDeviceManager(m_deviceManager);
    question.refusedBefore = m_frameManager->refusedSentenceCount();
    question.deadline.setRemainingTime(m_deviceManager->getTimeout());
    // The wait lets the operator act meanwhile, up to unloading the source with this object.
    const QPointer<VR7LinkDialogue> alive(this);
    m_askingTime = true;
    m_timeQuestion = &question;
    command.execute();
    if (!alive)
        return TimeAnswer::Gone;
    m_timeQuestion = nullptr;
    m_askingTime = false;
    // Unsent, or unanswered in time: ended without an answer to settle it.
    if (!question.settled)
        question.result = command.result();
    return timeAnswerOf(question, cause);
}

VR7LinkDialogue::TimeAnswer VR7LinkDialogue::awaitTimeAnswer(QString* cause)
{
    TimeQuestion& question = *m_timeQuestion;
    const QPointer<VR7LinkDialogue> alive(this);
    if (!question.settled)
        SignalWaiter::wait(&question.command, SIGNAL(finished()), int(qMax<qint64>(1, question.deadline.remainingTime())));
    if (!alive)
        return TimeAnswer::Gone;
    // The question's own wait ends once this one returns: the link is free already for what
    // waited on the answer.
    if (question.settled)
        m_askingTime = false;
    return timeAnswerOf(question, cause);
}

VR7LinkDialogue::TimeAnswer VR7LinkDialogue::timeAnswerOf(const TimeQuestion& question, QString* cause) const
{
    switch (question.result) {
    case VR7Command::Ok:
        return TimeAnswer::Answered;
    case VR7Command::SendError:
        *cause = QCoreApplication::translate("VR7DataSource", "échec de l'envoi de la commande QPPS");
        break;
    case VR7Command::Error:
        *cause = question.unread.isEmpty()
                     ? QCoreApplication::translate("VR7DataSource",
                                                   "commande QPPS envoyée, le VR7 a répondu par une erreur")
                     : QCoreApplication::translate("VR7DataSource", "commande QPPS envoyée, réponse du VR7 illisible : %1")
                           .arg(question.unread);
        break;
    case VR7Command::Timeout:
        *cause = m_frameManager->refusedSentenceCount() > question.refusedBefore
                     ? QCoreApplication::translate("VR7DataSource",
                                                   "commande QPPS envoyée, réponse du VR7 invalide (somme de contrôle)")
                     : QCoreApplication::translate("VR7DataSource",
                                                   "commande QPPS envoyée, aucune réponse du VR7 en %1 ms")
                           .arg(m_deviceManager->getTimeout());
        break;
    }
    return TimeAnswer::Unanswered;
}

bool VR7LinkDialogue::askDeviceTimeInStream()
{
    if (m_frameManager->getBufferType() != SEEDLINK)
        return false;
    return m_deviceManager->sendCommand(m_frameManager->sentences().getRequestPPSCommand(), 0);
}

QSharedPointer<VR7Sequence> VR7LinkDialogue::activeSequence() const
{
    return m_activeSequence;
}

void VR7LinkDialogue::releaseSequence(QObject* sequence)
{
    if (!isActive(sequence))
        return;
    m_activeSequence.reset();
    startPendingWork();
}

void VR7LinkDialogue::refreshHealthStates()
{
    if (m_refreshSequence) {
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Rafraîchissement des états de santé déjà en cours"));
        return;
    }
    // During a control dialogue the refresh's queries would take its answers (and it
    // theirs): it runs once the dialogue is over. During a data stream it only asks for a
    // log record and can go at once.
    if (m_activeSequence && m_frameManager->getBufferType() == NMEA) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Rafraîchissement des états de santé différé jusqu'à la fin de la séquence active"));
        m_refreshPending = true;
        return;
    }
    startRefresh();
}

void VR7LinkDialogue::dropDeferredWork()
{
    // Its requester waits for an end: a request dropped with the link has failed.
    if (m_pendingSequence)
        Q_EMIT m_pendingSequence->error();
    m_pendingSequence.reset();
    m_refreshPending = false;
}

void VR7LinkDialogue::onActiveSequenceFinished()
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("on active sequence finished"));
    releaseSequence(sender());
}

void VR7LinkDialogue::onActiveSequenceError()
{
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("on active sequence error"));
    releaseSequence(sender());
}

void VR7LinkDialogue::onRefreshSequenceFinished()
{
    m_refreshSequence.reset();
    startPendingWork();
}

void VR7LinkDialogue::installSequence(QSharedPointer<VR7Sequence> sequence)
{
    m_activeSequence = sequence;
    connect(sequence.data(), &VR7Sequence::finished, this, &VR7LinkDialogue::onActiveSequenceFinished);
    connect(sequence.data(), &VR7Sequence::error, this, &VR7LinkDialogue::onActiveSequenceError);
    sequence->start();
}

// Deferred work starts from the event loop, not from inside the sequence that just ended.
void VR7LinkDialogue::startPendingWork()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_activeSequence || m_refreshSequence)
                return;
            if (m_pendingSequence) {
                installSequence(std::exchange(m_pendingSequence, QSharedPointer<VR7Sequence>()));
            } else if (m_refreshPending) {
                m_refreshPending = false;
                if (m_states->isConnected())
                    startRefresh();
            }
        },
        Qt::QueuedConnection);
}

void VR7LinkDialogue::startRefresh()
{
    QSharedPointer<VR7Sequence> refresh = newSequence<VR7RefreshHealthStatesSequence>();
    m_refreshSequence = refresh;
    connect(refresh.data(), &VR7Sequence::finished, this, &VR7LinkDialogue::onRefreshSequenceFinished);
    refresh->start();
}
