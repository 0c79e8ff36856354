#include "VR7MemoryTransfers.h"

#include "frames/VR7FrameManager.h"
#include "Sequences/VR7BaseUploadFirmwareSequence.h"
#include "Sequences/VR7DownloadDataSequence.h"
#include "Sequences/VR7UploadFirmwareSequence.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/SilentLogger.h"
#include "Utils/VR7OperatorEnd.h"
#include "Utils/VR7DeviceClock.h"
#include "Utils/VR7PluginSettings.h"
#include "Utils/VR7TimeWindow.h"
#include "utils/timeConversion/UtcText.h"
#include "VR7DeviceKnowledge.h"
#include "VR7DeviceTimeQuestion.h"
#include "VR7LinkDialogue.h"
#include "VR7LinkParts.h"
#include "VR7LinkStates.h"

#include <QCoreApplication>
#include <QPointer>

using namespace Halvoren::Core::Log;

namespace {

QString notReadyRefusal()
{
    return QCoreApplication::translate("VR7DataSource",
                                       "Impossible de télécharger les données : le VR7 n'est pas connecté ou une "
                                       "acquisition est en cours");
}

} // namespace

VR7MemoryTransfers::VR7MemoryTransfers(const VR7LinkParts& link, QObject* source)
    : QObject(source),
      m_states(link.states),
      m_dialogue(link.dialogue),
      m_device(link.device),
      m_deviceManager(link.deviceManager),
      m_frameManager(link.frameManager),
      m_timeQuestion(link.timeQuestion),
      m_logger(SilentLogger::instance())
{
    connect(m_states, &VR7LinkStates::connectionStateChanged, this, &VR7MemoryTransfers::onConnectionStateChanged);
}

void VR7MemoryTransfers::setLogger(HalvorenLogger logger)
{
    m_logger = logger;
}

bool VR7MemoryTransfers::isDownloadingData() const
{
    return m_isDownloadingData;
}

bool VR7MemoryTransfers::isDownloadAsked() const
{
    return m_isDownloadAsked;
}

void VR7MemoryTransfers::setDownloadAsked(bool asked)
{
    if (m_isDownloadAsked == asked)
        return;
    m_isDownloadAsked = asked;
    Q_EMIT availableStateChanged();
}

bool VR7MemoryTransfers::isUploadingFirmware() const
{
    return m_isUploadingFirmware;
}

bool VR7MemoryTransfers::refusesDuringTransfer(const QString& refusal) const
{
    // A transfer counts from its request, before its start is announced (a download's while
    // its window is judged and held too); factory programming raises no flag at all.
    if (!m_isDownloadAsked && !m_isDownloadingData && !m_isUploadingFirmware
        && !m_dialogue->holdsSequence(m_requested))
        return false;
    HALVOREN_LOG(m_logger, LogLevels::WarnToast, refusal);
    return true;
}

void VR7MemoryTransfers::downloadData(const QStringList& selectedChannels, const QDateTime& startDateTime,
                                      double durationMs, const QString& outputFilePath)
{
    // Asked again while the first request waits for the device's time (pressed twice): the
    // first one goes on, judged on the one answer.
    if (m_isDownloadAsked) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Téléchargement déjà demandé : la nouvelle demande est ignorée"));
        return;
    }
    // The source is unavailable from the request on: the page rests its button.
    setDownloadAsked(true);
    const DownloadRequest request{0, selectedChannels, startDateTime, durationMs, outputFilePath};
    const QPointer<VR7MemoryTransfers> alive(this);
    // A download handed to the dialogue ends the request at its start or its failure.
    if (!(judgeDownload(request) && alive && startDownload(request)) && alive)
        setDownloadAsked(false);
}

void VR7MemoryTransfers::holdDownload(quint64 requestId, const QStringList& selectedChannels,
                                      const QDateTime& startDateTime, double durationMs, const QString& outputFilePath)
{
    if (m_isDownloadAsked) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Téléchargement déjà demandé : la nouvelle demande est ignorée"));
        return;
    }
    setDownloadAsked(true);
    const DownloadRequest request{requestId, selectedChannels, startDateTime, durationMs, outputFilePath};
    m_judgedRequest = requestId;
    const QPointer<VR7MemoryTransfers> alive(this);
    const bool servable = judgeDownload(request);
    if (!alive)
        return;
    // The asker may have gone while the device's time was awaited.
    const bool dropped = m_judgedRequest != requestId;
    m_judgedRequest = 0;
    if (!servable || dropped) {
        setDownloadAsked(false);
        return;
    }
    m_held = request;
    Q_EMIT downloadHeld(requestId);
}

void VR7MemoryTransfers::startHeldDownload(quint64 requestId)
{
    if (!m_held || m_held->id != requestId) {
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Aucun téléchargement en attente pour la demande %1").arg(requestId));
        return;
    }
    const DownloadRequest request = *m_held;
    m_held.reset();
    // The link may have gone busy while the asker made up his mind. The window stays judged:
    // the device's clock only went on.
    const QPointer<VR7MemoryTransfers> alive(this);
    if (!(isReadyForTransfer(notReadyRefusal()) && startDownload(request)) && alive)
        setDownloadAsked(false);
}

void VR7MemoryTransfers::dropHeldDownload(quint64 requestId)
{
    if (requestId != 0 && requestId == m_judgedRequest) {
        m_judgedRequest = 0;
        return;
    }
    if (!m_held || m_held->id != requestId)
        return;
    m_held.reset();
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("Téléchargement non lancé : le fichier de sortie reste"));
    setDownloadAsked(false);
}

void VR7MemoryTransfers::onConnectionStateChanged()
{
    if (!m_held || m_states->isConnected())
        return;
    m_held.reset();
    // The word that comes later is about a link that went: it starts nothing on the next one.
    VR7OperatorEnd::tellFailure(
        m_logger, m_deviceManager, LogLevels::WarnToast,
        QCoreApplication::translate("VR7DataSource",
                                    "Téléchargement non lancé : la liaison avec le VR7 a été perdue avant la réponse "
                                    "au sujet du fichier de sortie"),
        QCoreApplication::translate("VR7DataSource", "le téléchargement n'a pas été lancé"));
    setDownloadAsked(false);
}

bool VR7MemoryTransfers::judgeDownload(const DownloadRequest& request)
{
    const QString notReady = notReadyRefusal();
    if (!isReadyForTransfer(notReady))
        return false;
    const QString emptyWindow = QCoreApplication::translate("VR7DataSource",
                                                            "Impossible de télécharger les données : la fenêtre de "
                                                            "temps demandée est vide, sa durée doit atteindre une "
                                                            "seconde");
    if (VR7TimeWindow::isEmpty(request.durationMs)) {
        HALVOREN_LOG(m_logger, LogLevels::WarnToast, emptyWindow);
        return false;
    }
    // The device would stream the whole window for a file that keeps none of it.
    if (request.channels.isEmpty()) {
        HALVOREN_LOG(m_logger, LogLevels::WarnToast,
                     QCoreApplication::translate("VR7DataSource",
                                                 "Impossible de télécharger les données : aucune voie choisie, "
                                                 "cochez les voies à télécharger"));
        return false;
    }
    // The window is judged on the device's clock. The operator may act during the question.
    const QString notStarted = QCoreApplication::translate("VR7DataSource", "Téléchargement non lancé");
    if (m_timeQuestion->askBeforeJudging(notStarted) != VR7DeviceTimeQuestion::Outcome::Judge
        || !isReadyForTransfer(notReady))
        return false;
    return !refusesWindowNotBegun(request.startDateTime);
}

bool VR7MemoryTransfers::startDownload(const DownloadRequest& request)
{
    const QDateTime& startDateTime = request.startDateTime;
    const double durationMs = request.durationMs;
    QSharedPointer<VR7DownloadDataSequence> sequence = m_dialogue->newSequence<VR7DownloadDataSequence>();
    sequence->setChannels(request.channels);
    sequence->setStartDateTime(startDateTime);
    sequence->setDuration(durationMs);
    sequence->setOutputFilePath(request.outputFilePath);
    connect(sequence.data(), &VR7DownloadDataSequence::downloadStarted, this, &VR7MemoryTransfers::onDownloadStarted);
    connect(sequence.data(), &VR7DownloadDataSequence::reached, this, &VR7MemoryTransfers::downloadReached);
    const qint64 windowStartMs = startDateTime.toMSecsSinceEpoch();
    const qint64 windowEndMs = VR7TimeWindow::endMs(startDateTime, durationMs);
    const VR7DeviceClock& clock = m_device->deviceClock();
    if (clock.hasReached(windowEndMs) != VR7DeviceClock::Reached::Unknown)
        sequence->setDeviceTimeAtRequest(clock.nowMs());
    m_device->expectStream();
    connect(sequence.data(), &VR7DownloadDataSequence::downloadStarted, this,
            [this, windowStartMs, windowEndMs] {
                m_device->watchWindow(windowStartMs, windowEndMs, VR7StreamWatchdog::WindowUse::MemoryDownload);
            });
    connect(sequence.data(), &VR7DownloadDataSequence::downloadStarted, this,
            [this, windowEndMs] { announceWindowToCome(windowEndMs); });
    // An error ends the download as its end does.
    connect(sequence.data(), &VR7Sequence::finished, this, &VR7MemoryTransfers::onDownloadFinished);
    connect(sequence.data(), &VR7Sequence::error, this, &VR7MemoryTransfers::onDownloadFinished);
    connect(m_states, &VR7LinkStates::acquisitionStopRequested, sequence.data(),
            &VR7DownloadDataSequence::stopAcquisition);
    m_requested = sequence.data();
    return m_dialogue->startSequence(sequence);
}

bool VR7MemoryTransfers::refusesWindowNotBegun(const QDateTime& startDateTime) const
{
    // The device holds nothing of a window that has not begun on its own clock: it would
    // only stream it as it records, for as long as the window lasts. Its clock is known
    // once it sent a record over this link or answered with its time; while it is not, the
    // device alone tells what it holds, whatever the computer's clock says.
    const VR7DeviceClock& clock = m_device->deviceClock();
    if (clock.hasReached(startDateTime.toMSecsSinceEpoch() / 1000 * 1000 + 1) != VR7DeviceClock::Reached::No)
        return false;
    const QString start = UtcText::toSecond(startDateTime.toMSecsSinceEpoch());
    QString refusal = QCoreApplication::translate("VR7DataSource",
                                                  "Impossible de télécharger les données : la fenêtre de temps "
                                                  "demandée commence le %1 UTC, après l'heure du VR7 ; le VR7 "
                                                  "n'en a encore rien enregistré")
                          .arg(start);
    const qint64 computerNowMs = clock.computerNowMs();
    const qint64 deviceNowMs = clock.nowMs();
    // A second apart is the same time for the operator.
    if (qAbs(deviceNowMs - computerNowMs) >= 1000) {
        refusal += QCoreApplication::translate("VR7DataSource",
                                               " (heure du VR7 : %1 UTC ; heure de l'ordinateur : %2 UTC)")
                       .arg(UtcText::toSecond(deviceNowMs), UtcText::toSecond(computerNowMs));
    }
    HALVOREN_LOG(m_logger, LogLevels::WarnToast, refusal);
    return true;
}

void VR7MemoryTransfers::uploadFirmware(const QString& firmwareFilePath, QObject* callbackObject)
{
    if (!isReadyForTransfer(QCoreApplication::translate("VR7DataSource",
                                                        "Impossible de mettre à jour le firmware : le VR7 n'est pas "
                                                        "connecté ou une acquisition est en cours"))) {
        if (callbackObject)
            QMetaObject::invokeMethod(callbackObject, "onUploadError", Qt::QueuedConnection);
        return;
    }
    if (m_deviceManager->isManufactoryFirmware()) {
        QSharedPointer<VR7BaseUploadFirmwareSequence> sequence =
            m_dialogue->newSequence<VR7BaseUploadFirmwareSequence>();
        sequence->setFirmwareFilePath(firmwareFilePath);
        sequence->setFirstStageFilePath(VR7PluginSettings::firstStageFilePath());
        connect(sequence.data(), &VR7Sequence::finished, this, &VR7MemoryTransfers::onUploadFirmwareFinished);
        connectUploadCallbacks(sequence.data(), callbackObject);
        m_requested = sequence.data();
        m_dialogue->startSequence(sequence);
        return;
    }
    QSharedPointer<VR7UploadFirmwareSequence> sequence = m_dialogue->newSequence<VR7UploadFirmwareSequence>();
    sequence->setFirmwareFilePath(firmwareFilePath);
    connect(sequence.data(), &VR7UploadFirmwareSequence::started, this, &VR7MemoryTransfers::onUploadFirmwareStarted);
    connect(sequence.data(), &VR7Sequence::finished, this, &VR7MemoryTransfers::onUploadFirmwareFinished);
    connect(sequence.data(), &VR7Sequence::error, this, &VR7MemoryTransfers::onUploadFirmwareError);
    connectUploadCallbacks(sequence.data(), callbackObject);
    m_requested = sequence.data();
    m_dialogue->startSequence(sequence);
}

bool VR7MemoryTransfers::isReadyForTransfer(const QString& refusal) const
{
    if (m_states->isConnected() && !m_states->isAcquiring()) {
        if (m_dialogue->canStartSequence())
            return true;
        HALVOREN_LOG(m_logger, LogLevels::Error, VR7LinkDialogue::busyRefusal());
    } else {
        HALVOREN_LOG(m_logger, LogLevels::Warn, refusal);
    }
    return false;
}

void VR7MemoryTransfers::connectUploadCallbacks(QObject* sequence, QObject* callbackObject)
{
    if (!callbackObject)
        return;
    // The firmware page is reached by its slots' names, across threads.
    QObject::connect(sequence, SIGNAL(started()), callbackObject, SLOT(onUploadStarted()));
    QObject::connect(sequence, SIGNAL(progressChanged(QString,float)), callbackObject,
                     SLOT(onUploadProgressionChanged(QString,float)));
    QObject::connect(sequence, SIGNAL(finished()), callbackObject, SLOT(onUploadFinished()));
    QObject::connect(sequence, SIGNAL(error()), callbackObject, SLOT(onUploadError()));
}

void VR7MemoryTransfers::onDownloadStarted()
{
    m_isDownloadingData = true;
    m_isDownloadAsked = false;
    Q_EMIT availableStateChanged();
    Q_EMIT acquisitionStarted();
}

void VR7MemoryTransfers::announceWindowToCome(qint64 windowEndMs) const
{
    // A device whose time is unknown was told so with the window's start.
    const VR7DeviceClock& clock = m_device->deviceClock();
    if (clock.hasReached(windowEndMs) != VR7DeviceClock::Reached::No)
        return;
    HALVOREN_LOG(m_logger, LogLevels::InfoToast,
                 QCoreApplication::translate("VR7DataSource",
                                             "La fenêtre de temps se termine %1, après l'heure du VR7 : le VR7 "
                                             "enverra ses derniers enregistrements à mesure qu'il les enregistrera, "
                                             "le téléchargement dure jusque-là")
                     .arg(clock.describe(windowEndMs)));
}

void VR7MemoryTransfers::onDownloadFinished()
{
    // A download that never started (its file refused, the device unanswered) changed no
    // state: there is no end to announce.
    if (!m_isDownloadingData) {
        setDownloadAsked(false);
        return;
    }
    m_isDownloadingData = false;
    Q_EMIT availableStateChanged();
    Q_EMIT acquisitionFinished();
}

void VR7MemoryTransfers::onUploadFirmwareStarted()
{
    m_isUploadingFirmware = true;
    Q_EMIT availableStateChanged();
}

void VR7MemoryTransfers::onUploadFirmwareFinished()
{
    m_isUploadingFirmware = false;
    Q_EMIT availableStateChanged();
    Q_EMIT deviceRestarts();
}

void VR7MemoryTransfers::onUploadFirmwareError()
{
    m_isUploadingFirmware = false;
    Q_EMIT availableStateChanged();
}
