/*
 * Carries the machinery the VR7 dialogues share: it sends a sentence, waits for the expected
 * frame, sorts a failure into refused, damaged or silent, and opens a SeedLink transaction. Frames
 * reach a waiting command through the frame manager's signal, so both managers must be set before
 * a command is executed. A wait lets other events run, and the owner may let go of the sequence
 * meanwhile; a depth count and a released flag then put the deletion off until the last running
 * operation has returned.
 */
#include "Sequences/VR7Sequence.h"

#include "commands/VR7Command.h"
#include "frames/VR7FrameManager.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/SilentLogger.h"
#include "Utils/VR7OperatorEnd.h"

using namespace Halvoren::Core::Log;

VR7Sequence::VR7Sequence(QObject* parent)
    : QObject(parent), m_logger(SilentLogger::instance())
{
}

VR7Sequence::~VR7Sequence() = default;

void VR7Sequence::setDeviceManager(VR7DeviceManager* deviceManager)
{
    m_deviceManager = deviceManager;
}

void VR7Sequence::setFrameManager(VR7FrameManager* frameManager)
{
    m_frameManager = frameManager;
}

void VR7Sequence::dumpState() const
{
    HALVOREN_LOG(m_logger, LogLevels::Warn, tr("méthode dump state non implémentée pour la séquence courante"));
}

bool VR7Sequence::processFrameBuffer()
{
    // Decoding may reach slots that release this sequence; the scope keeps it alive until the
    // return value is worked out.
    const RunningScope running(this);
    return m_frameManager && m_frameManager->processNMEAFrame().type != UNKNOWN_FRAME;
}

void VR7Sequence::setLogger(HalvorenLogger logger)
{
    m_logger = SilentLogger::orSilent(logger);
}

void VR7Sequence::dispose(VR7Sequence* sequence)
{
    // Set first: when an operation is still running, ~RunningScope() reads this flag to know that
    // the deletion falls to it.
    sequence->m_released = true;
    // Nothing reaches a released sequence any more, and nothing it still emits reaches
    // anyone: an operation still running in it only unwinds.
    sequence->disconnect();
    if (sequence->m_deviceManager)
        QObject::disconnect(sequence->m_deviceManager, nullptr, sequence, nullptr);
    if (sequence->m_frameManager)
        QObject::disconnect(sequence->m_frameManager, nullptr, sequence, nullptr);
    if (sequence->parent())
        QObject::disconnect(sequence->parent(), nullptr, sequence, nullptr);
    if (sequence->m_runningDepth == 0)
        sequence->deleteLater();
}

bool VR7Sequence::isRunning() const
{
    return m_runningDepth > 0;
}

void VR7Sequence::outliveOwner(QSharedPointer<QObject> resources)
{
    // Without a parent, the sequence is not deleted along with its owner's children while one of
    // its operations is on the stack.
    setParent(nullptr);
    m_ownerResources = std::move(resources);
}

void VR7Sequence::executeCmd(VR7Command& cmd)
{
    // The command is the receiver, so the connection goes when it is destroyed. Executing one
    // command twice would connect it twice and hand it each frame twice.
    connect(m_frameManager, &VR7FrameManager::frameReceived, &cmd, &VR7Command::onFrameReceived);
    cmd.setDeviceManager(m_deviceManager);
    cmd.execute();
}

bool VR7Sequence::runStep(const QByteArray& sentence, FRAMETYPE answer, const QString& name, const QString& failed,
                          QString* cause)
{
    VR7Command command;
    command.setCommand(sentence);
    command.setExpectedFrameType(answer, true);
    // Taken before the send, so that only sentences refused during this wait count: after a
    // time-out, 3 before and 4 now means a damaged answer, 3 and 3 means silence.
    const int refusedBefore = m_frameManager->refusedSentenceCount();
    executeCmd(command);
    m_unanswered = command.result() == VR7Command::Timeout;
    m_unansweredCommand = m_unanswered ? name : QString();
    if (command.result() == VR7Command::Ok)
        return true;
    if (!m_unanswered)
        *cause = failed;
    else if (m_frameManager->refusedSentenceCount() > refusedBefore)
        *cause = tr("Commande %1 envoyée, réponse du VR7 invalide (somme de contrôle)").arg(name);
    else
        *cause = tr("Commande %1 envoyée, aucune réponse du VR7 en %2 ms")
                     .arg(name)
                     .arg(m_deviceManager->getTimeout());
    return false;
}

bool VR7Sequence::openSeedLinkTransaction(LogLevel unansweredLevel)
{
    HALVOREN_LOG(m_logger, LogLevels::Info, tr("Ouverture de la transaction SEEDLink"));
    // Set before HELLO goes out, so that it holds while the answer is awaited; a failure below
    // leaves it set.
    m_frameManager->setBufferType(SEEDLINK);
    VR7Command hello;
    hello.setCommand(m_frameManager->sentences().getEnterSEEDLinkCommand());
    hello.setExpectedFrameType(SEEDLINK_ENTER_OK, true);
    executeCmd(hello);
    m_unanswered = hello.result() == VR7Command::Timeout;
    m_unansweredCommand = m_unanswered ? QStringLiteral("HELLO") : QString();
    if (hello.result() != VR7Command::Ok) {
        VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, failureLevel(unansweredLevel),
                                    tr("Échec de l'ouverture de la transaction SEEDLink"));
        return false;
    }

    HALVOREN_LOG(m_logger, LogLevels::Info, tr("Sélection des canaux"));
    VR7Command select;
    select.setCommand(m_frameManager->sentences().getSelectChannelCommand("???"));
    select.setExpectedFrameType(SEEDLINK_CMD_OK, true);
    executeCmd(select);
    m_unanswered = select.result() == VR7Command::Timeout;
    m_unansweredCommand = m_unanswered ? QStringLiteral("SELECT") : QString();
    if (select.result() != VR7Command::Ok) {
        VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, failureLevel(unansweredLevel),
                                    tr("Échec de l'ouverture de la sélection des canaux"));
        return false;
    }
    return true;
}

LogLevel VR7Sequence::failureLevel(LogLevel unansweredLevel) const
{
    // The link lost meanwhile is told with its cause, and the operation's end by the
    // operation: the step that failed with it says nothing more.
    if (m_deviceManager->isLinkLost())
        return LogLevels::Debug;
    return m_unanswered ? unansweredLevel : LogLevels::Error;
}

bool VR7Sequence::isReleased() const
{
    return m_released;
}

VR7Sequence::RunningScope::RunningScope(VR7Sequence* sequence)
    : m_sequence(sequence)
{
    ++m_sequence->m_runningDepth;
}

VR7Sequence::RunningScope::~RunningScope()
{
    // When processFrameBuffer() runs inside a wait of start(), the depth is 2: a release there
    // deletes nothing as the depth falls to 1, and the outer scope deletes at 0. The deletion is
    // deferred because the sequence's own code is still on the stack.
    if (--m_sequence->m_runningDepth == 0 && m_sequence->m_released)
        m_sequence->deleteLater();
}
