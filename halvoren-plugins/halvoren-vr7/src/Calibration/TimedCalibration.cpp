#include "Calibration/TimedCalibration.h"

#include "commands/VR7Command.h"
#include "frames/VR7FrameManager.h"
#include "Utils/VR7DeviceClock.h"
#include "transports/VR7DeviceManager.h"
#include "utils/qt/SignalWaiter.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <limits>

TimedCalibration::TimedCalibration(QObject* parent)
    : ICalibration(parent)
{
}

TimedCalibration::~TimedCalibration() = default;

bool TimedCalibration::isWaitableDuration(qint64 expectedDurationMs)
{
    return expectedDurationMs <= std::numeric_limits<int>::max() - StartDelayMs;
}

bool TimedCalibration::canRun() const
{
    QByteArray command;
    qint64 expectedDuration = 0;
    return m_frameManager && prepare(&command, &expectedDuration);
}

void TimedCalibration::exec()
{
    QByteArray command;
    qint64 expectedDuration = 0;
    if (!m_frameManager || !prepare(&command, &expectedDuration)) {
        Q_EMIT error();
        return;
    }
    m_expectedDuration = static_cast<int>(expectedDuration);
    m_deliveredUntilMs = 0.0;
    m_awaitingRunEnd = false;
    m_clockStepped = false;
    connect(m_frameManager, &VR7FrameManager::frameReceived, this, &TimedCalibration::onFrameReceived,
            Qt::UniqueConnection);

    // The owner may stop and release the procedure while the exchange waits.
    const QPointer<TimedCalibration> self(this);
    VR7Frame answer;
    m_startWritten = true;
    // Owed before it is written: nothing that ends the program from here forgets it.
    Q_EMIT startAboutToBeSent(m_expectedDuration);
    m_startAwaited = true;
    VR7Command start;
    start.setCommand(command);
    start.setExpectedFrameType(OK_FRAME, false);
    connect(m_frameManager, &VR7FrameManager::frameReceived, &start, &VR7Command::onFrameReceived);
    start.setDeviceManager(m_deviceManager);
    m_startExchange = &start;
    // It keeps listening after its time-out, until it goes with this call: a stop written
    // meanwhile knows the start's answer may still come first.
    start.execute();
    if (!self)
        return;
    const VR7Command::Result result = start.result();
    answer = start.response();
    m_startAwaited = false;
    Q_EMIT deviceAwaitEnded();
    if (!self || m_bCanceled)
        return;
    if (result == VR7Command::Timeout) {
        // The device may have taken the command all the same, and start its excitation once
        // it answers again: it is told to stop, so that nothing runs without our run.
        const VR7Command::Result stopped = exchangeStop();
        if (!self || m_bCanceled)
            return;
        if (stopped != VR7Command::Ok)
            m_leftRunningCause = causeOfUntakenStop(stopped);
        // One banner tells both, unless the link went meanwhile, which is told as such.
        if (!m_deviceManager->isLinkLost()) {
            HALVOREN_LOG(m_logger, Halvoren::Core::Log::LogLevels::ErrorToast,
                         m_stopAnswerAmbiguous
                             ? tr("Le VR7 n'a pas répondu à temps à la commande de démarrage de l'étalonnage, et sa "
                                  "seule réponse venue après l'arrêt peut être celle du démarrage : il exécute "
                                  "peut-être son excitation ; l'arrêt lui sera envoyé de nouveau à la prochaine "
                                  "connexion.")
                         : stopped == VR7Command::Ok
                             ? tr("Le VR7 n'a pas répondu à la commande de démarrage de l'étalonnage : l'étalonnage "
                                  "n'a pas commencé ; il a accepté l'arrêt demandé au cas où il l'aurait commencé.")
                         : stopped == VR7Command::Error
                             ? tr("Le VR7 n'a pas répondu à la commande de démarrage de l'étalonnage et a refusé "
                                  "son arrêt : il exécute peut-être son excitation ; l'arrêt lui sera envoyé de "
                                  "nouveau à la prochaine connexion.")
                             : tr("Le VR7 n'a pas répondu à la commande de démarrage de l'étalonnage, ni à son "
                                  "arrêt, la liaison restant ouverte : il exécute peut-être son excitation ; l'arrêt "
                                  "lui sera envoyé de nouveau à la prochaine connexion."));
        }
    }
    if (result == VR7Command::Error) {
        // Told once, with what the device refused and its answer.
        m_startRefused = true;
        const int checksum = command.indexOf('*');
        const QByteArray asked = command.mid(1, checksum > 0 ? checksum - 1 : -1).trimmed();
        QByteArray refusal("PVR7ERROR");
        for (const QByteArray& field : qAsConst(answer.fields))
            refusal += ',' + field;
        HALVOREN_LOG(m_logger, Halvoren::Core::Log::LogLevels::ErrorToast,
                     tr("Le VR7 a refusé le démarrage de l'étalonnage %1 : il a répondu %2 ; l'étalonnage n'a pas "
                        "commencé.")
                         .arg(QString::fromLatin1(asked), QString::fromLatin1(refusal)));
    }
    if (result != VR7Command::Ok) {
        Q_EMIT error();
        return;
    }
    // Inside the stream the answer carries the time of the record that brought it, on the
    // device's clock.
    qint64 deviceAnswerTime = answer.timestamp;
    if (deviceAnswerTime < 0 && m_deviceClock && m_deviceClock->hasToldTime())
        deviceAnswerTime = m_deviceClock->nowMs();
    Q_EMIT startTaken(deviceAnswerTime);
    if (!self || m_bCanceled)
        return;
    const qint64 answerTime = answer.timestamp >= 0 ? answer.timestamp : QDateTime::currentMSecsSinceEpoch();
    m_startTimestamp = answerTime + StartDelayMs;
    Q_EMIT started(static_cast<double>(m_startTimestamp));
    QTimer::singleShot(static_cast<int>(StartDelayMs) + m_expectedDuration, this, &TimedCalibration::fireFinished);
}

void TimedCalibration::stopCalib()
{
    if (m_bCanceled)
        return;
    const QPointer<TimedCalibration> self(this);
    // Whatever the device answers, the calibration is over for us. A stop under way (its
    // answer awaited while the link closes) or written before the close is not repeated.
    if (!m_stopWritten && !(m_deviceManager && m_deviceManager->hasOpenLink())) {
        // The link is lost: a device that took the start runs the excitation on its own
        // clock, and hears of its stop at the next connection.
        m_leftRunningCause = VR7OwedCalibrationStops::Cause::LinkLost;
    } else if (m_stopAwaited && m_deviceManager && m_deviceManager->isLinkLost()) {
        // The link is lost while the stop's answer is awaited: the device may never have
        // heard it, and hears of it again at the next connection.
        m_leftRunningCause = VR7OwedCalibrationStops::Cause::LinkLost;
    } else if (!m_stopWritten) {
        if (!stopOnTheDevice())
            return;
    }
    m_bCanceled = true;
    Q_EMIT canceled();
}

bool TimedCalibration::stopOnTheDevice()
{
    const QPointer<TimedCalibration> self(this);
    const VR7Command::Result stopped = exchangeStop();
    if (!self || m_bCanceled)
        return false;
    // Only an OK says the excitation stopped: refused or unanswered, the stop stays owed to
    // the device, sent again at the next connection to it.
    if (stopped != VR7Command::Ok && m_startWritten) {
        m_leftRunningCause = causeOfUntakenStop(stopped);
        if (stopped == VR7Command::Error || stopped == VR7Command::Timeout) {
            HALVOREN_LOG(m_logger, Halvoren::Core::Log::LogLevels::ErrorToast,
                         stopped == VR7Command::Error
                             ? tr("Le VR7 a refusé l'arrêt de l'étalonnage : il exécute peut-être encore son "
                                  "excitation ; l'arrêt lui sera envoyé de nouveau à la prochaine connexion.")
                         : m_stopAnswerAmbiguous
                             ? tr("Le VR7 a répondu après l'arrêt de l'étalonnage une seule fois, peut-être au "
                                  "démarrage : il exécute peut-être encore son excitation ; l'arrêt lui sera envoyé "
                                  "de nouveau à la prochaine connexion.")
                             : tr("Le VR7 n'a pas répondu à l'arrêt de l'étalonnage : il exécute peut-être "
                                  "encore son excitation ; l'arrêt lui sera envoyé de nouveau à la prochaine "
                                  "connexion."));
        }
    }
    return true;
}

VR7Command::Result TimedCalibration::exchangeStop()
{
    const QPointer<TimedCalibration> self(this);
    if (m_startAwaited && m_startExchange && m_startExchange->isAwaitingAnswer() && m_deviceManager) {
        // The device answers in turn: the start's answer comes first, and a stop written
        // before it is read would take it for its own.
        SignalWaiter::wait(m_startExchange, SIGNAL(finished()), m_deviceManager->getTimeout());
        if (!self)
            return VR7Command::SendError;
    }
    // The start's answer still outstanding, the first answer to come may be the start's: only
    // the one after it is certainly the stop's.
    const bool startAnswerOutstanding = m_startExchange && m_startExchange->isAwaitingAnswer();
    m_stopWritten = true;
    m_stopAwaited = true;
    m_stopAnswerAmbiguous = false;
    VR7Command stop;
    stop.setCommand(m_frameManager ? m_frameManager->sentences().getStopCalibCommand() : QByteArray());
    stop.setExpectedFrameType(OK_FRAME, false);
    if (m_frameManager)
        connect(m_frameManager, &VR7FrameManager::frameReceived, &stop, &VR7Command::onFrameReceived);
    stop.setDeviceManager(m_deviceManager);
    stop.execute();
    if (!self)
        return stop.result();
    VR7Command::Result stopped = stop.result();
    if (startAnswerOutstanding && (stopped == VR7Command::Ok || stopped == VR7Command::Error)) {
        stop.awaitFurtherAnswer();
        if (!self)
            return stop.result();
        stopped = stop.result();
        // A single answer settles nothing: the stop stays owed, as unanswered.
        m_stopAnswerAmbiguous = stopped == VR7Command::Timeout;
    }
    m_stopAwaited = false;
    if (stopped == VR7Command::Ok)
        Q_EMIT stopTaken();
    if (self)
        Q_EMIT deviceAwaitEnded();
    return stopped;
}

VR7OwedCalibrationStops::Cause TimedCalibration::causeOfUntakenStop(VR7Command::Result stopped) const
{
    switch (stopped) {
    case VR7Command::Error:
        return VR7OwedCalibrationStops::Cause::StopRefused;
    case VR7Command::Timeout:
        return VR7OwedCalibrationStops::Cause::StopUnanswered;
    case VR7Command::SendError:
    case VR7Command::Ok:
        break;
    }
    // The link went while the stop was written or awaited: lost, or closed on request before
    // the answer came.
    return m_deviceManager && m_deviceManager->isLinkLost() ? VR7OwedCalibrationStops::Cause::LinkLost
                                                            : VR7OwedCalibrationStops::Cause::StopUnanswered;
}

VR7OwedCalibrationStops::Cause TimedCalibration::leftRunningCause() const
{
    // Asked while the stop's answer is still awaited: the program ends during the wait.
    if (m_stopAwaited && m_leftRunningCause == VR7OwedCalibrationStops::Cause::RunUnderWay)
        return VR7OwedCalibrationStops::Cause::StopUnanswered;
    return m_leftRunningCause;
}

bool TimedCalibration::isRefusedByTheDevice() const
{
    return m_startRefused;
}

bool TimedCalibration::isAwaitingTheDevice() const
{
    return m_startAwaited || m_stopAwaited;
}

void TimedCalibration::stopOnTheDeviceBeforeClose()
{
    if (!m_startWritten || m_stopWritten || m_bCanceled || !m_frameManager || !m_deviceManager
        || !m_deviceManager->hasOpenLink())
        return;
    // Whoever closes the link, only the device's OK settles the stop: its answer is read
    // before the link goes.
    stopOnTheDevice();
}

void TimedCalibration::fireFinished()
{
    if (m_bCanceled || m_clockStepped)
        return;
    // The run is complete once its records came: a device frozen meanwhile is told by the
    // stream's watchdog, and its run ends when the stream brings it, or not at all.
    const double runEndMs = static_cast<double>(m_startTimestamp + m_expectedDuration);
    if (m_deliveredUntilMs < runEndMs) {
        m_awaitingRunEnd = true;
        return;
    }
    m_awaitingRunEnd = false;
    disconnect(m_frameManager, &VR7FrameManager::frameReceived, this, &TimedCalibration::onFrameReceived);
    Q_EMIT finished(runEndMs);
}

void TimedCalibration::onFrameReceived(const VR7Frame& frame)
{
    if (m_clockStepped || m_bCanceled)
        return;
    if (!followsTimeLine(frame)) {
        failOnClockStep();
        return;
    }
    if (frame.type != SEEDLINK_FRAME || frame.channel.isEmpty())
        return;
    m_deliveredUntilMs = qMax(m_deliveredUntilMs, frame.endMs);
    if (m_awaitingRunEnd)
        fireFinished();
}

void TimedCalibration::failOnClockStep()
{
    m_clockStepped = true;
    m_awaitingRunEnd = false;
    disconnect(m_frameManager, &VR7FrameManager::frameReceived, this, &TimedCalibration::onFrameReceived);
    // The stop awaits the device's answer, which the stream being read brings: it is sent
    // once the record that told the step has been handled.
    QTimer::singleShot(0, this, [this] {
        const QPointer<TimedCalibration> self(this);
        if (!m_stopWritten && !m_bCanceled) {
            const VR7Command::Result stopped = exchangeStop();
            if (!self)
                return;
            if (stopped != VR7Command::Ok)
                m_leftRunningCause = causeOfUntakenStop(stopped);
        }
        if (!m_bCanceled)
            Q_EMIT error();
    });
}
