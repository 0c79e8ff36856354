#include "Sequences/VR7DownloadDataSequence.h"

#include "frames/VR7FrameManager.h"
#include "Sequences/VR7DownloadFile.h"
#include "transports/VR7DeviceManager.h"
#include "Utils/VR7OperatorEnd.h"
#include "utils/qt/LeftAtEnd.h"
#include "utils/qt/WorkNamedAtQuit.h"
#include "utils/timeConversion/UtcText.h"
#include "Utils/VR7WindowCoverage.h"

#include "HalvorenPluginTypes.h"

#include <QFileInfo>

using namespace Halvoren::Core::Log;

namespace {

// "SL", six digits of sequence, the 512-byte record.
const int SeedLinkPacketSize = 520;

QDateTime wholeSecond(const QDateTime& dateTime)
{
    const qint64 ms = dateTime.toMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(ms - ((ms % 1000) + 1000) % 1000, Qt::UTC);
}

} // namespace

class VR7DownloadDataSequencePrivate
{
public:
    // Records that arrive before the TIME sentence was sent are dropped undecoded.
    bool m_acqRunning = false;
    QStringList channels;
    QDateTime startDateTime;
    QDateTime endDateTime;
    double durationMs = 0.0;
    QString outputFilePath;
    // A child of the sequence; null when none is open.
    VR7DownloadFile* outputDevice = nullptr;
    bool m_ended = false;
    // The device ended the window itself.
    bool m_windowComplete = false;
    // The time of the record the codec just took, -1 when it could not read it.
    qint64 m_lastRecordTime = -1;
    int m_damagedRecords = 0;
    QMap<QString, VR7DownloadFile::ChannelSpan> m_recordsWritten;
    // What the records of the chosen channels covered of the window.
    VR7WindowCoverage m_coverage;
    bool m_deviceTimeKnown = false;
    qint64 m_deviceTimeAtRequestMs = 0;
    // Why the file could not be written; empty when it was, or was not to be.
    QString m_writeFailure;
    // What a window the device closed itself lacks of its start and of its end, as told: an
    // end closed early, or one the memory lacks although the device's clock had passed it.
    QString m_missingStart;
    QString m_missingEnd;
    QString m_unrecordedEnd;
    // Where the records of a download stopped short or lacking part of its window went.
    QString m_partialFilePath;
    bool m_stoppedByWriteFailure = false;
    // The thousandths of the window the records reached, as last told; -1 before any.
    int m_reachedPermille = -1;
};

VR7DownloadDataSequence::VR7DownloadDataSequence(QObject* parent)
    : VR7Sequence(parent), d(new VR7DownloadDataSequencePrivate)
{
}

// A file never committed leaves any former one in place.
VR7DownloadDataSequence::~VR7DownloadDataSequence() = default;

void VR7DownloadDataSequence::setChannels(const QStringList& channels)
{
    d->channels = channels;
}

void VR7DownloadDataSequence::setDeviceTimeAtRequest(qint64 deviceMs)
{
    d->m_deviceTimeKnown = true;
    d->m_deviceTimeAtRequestMs = deviceMs;
}

void VR7DownloadDataSequence::setStartDateTime(const QDateTime& startDateTime)
{
    // The record that holds the window's first second is kept whatever milliseconds the
    // start carried.
    d->startDateTime = wholeSecond(startDateTime);
}

void VR7DownloadDataSequence::setDuration(double durationMs)
{
    d->durationMs = durationMs;
}

void VR7DownloadDataSequence::setOutputFilePath(const QString& outputFilePath)
{
    d->outputFilePath = outputFilePath;
}

void VR7DownloadDataSequence::start()
{
    const RunningScope running(this);
    d->m_acqRunning = false;
    d->endDateTime = d->startDateTime.addMSecs(static_cast<qint64>(d->durationMs));
    connect(m_deviceManager, &VR7DeviceManager::deviceDisconnected, this, &VR7DownloadDataSequence::onLinkLost,
            Qt::UniqueConnection);
    connect(m_frameManager, &VR7FrameManager::frameReceived, this, &VR7DownloadDataSequence::onFrameReceived,
            Qt::UniqueConnection);

    // A file that cannot be written is refused before the device is asked for anything.
    if (!openOutput()) {
        d->m_ended = true;
        Q_EMIT error();
        HALVOREN_LOG(m_logger, LogLevels::Warn, tr("Erreur détectée lors du téléchargement des données"));
        return;
    }
    // A lost link is told once, as the download's end, with its cause and what was kept.
    m_deviceManager->setLossTeller(this);
    m_frameManager->resetBuffer();
    bool ok = openSeedLinkTransaction();
    if (ok) {
        HALVOREN_LOG(m_logger, LogLevels::Info, tr("Envoi de la commande de téléchargement de la plage de temps"));
        m_frameManager->setAcquisitionStartTime(d->startDateTime.toMSecsSinceEpoch());
        ok = m_deviceManager->sendCommand(
            m_frameManager->sentences().getStartAcquisitionCommand(d->startDateTime.toUTC(), d->endDateTime.toUTC()),
            0);
    }
    if (ok && !d->m_ended) {
        HALVOREN_LOG(m_logger, LogLevels::Info, tr("Téléchargement des données en cours"));
        d->m_acqRunning = true;
        Q_EMIT downloadStarted();
        return;
    }
    // The link's end, whichever news of it came first, ends the download as its loss or the
    // operator's disconnection.
    if (m_deviceManager->isLinkLost() || m_deviceManager->isClosedOnRequest()) {
        onLinkLost();
        return;
    }
    if (!d->m_ended) {
        leave(Keep::Nothing);
        Q_EMIT finished();
    }
    Q_EMIT error();
    // A link closed on request has told the download's end already. Otherwise the banner
    // tells it, with its cause when the device fell silent: the device was asked for nothing
    // the operator could see.
    VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, LogLevels::WarnToast,
                                wasUnanswered()
                                    ? tr("Téléchargement non lancé : le VR7 n'a pas répondu à la commande "
                                         "SeedLink %1")
                                          .arg(unansweredCommand())
                                    : tr("Erreur détectée lors du téléchargement des données"));
}

bool VR7DownloadDataSequence::openOutput()
{
    auto* file = new VR7DownloadFile(d->outputFilePath, this);
    if (!file->open(QIODevice::WriteOnly)) {
        HALVOREN_LOG(m_logger, LogLevels::ErrorToast,
                     tr("Impossible d'ouvrir le fichier de sortie %1 pour écrire les données miniSEED : %2 ; rien "
                        "n'a été demandé au VR7")
                         .arg(d->outputFilePath, file->errorString()));
        delete file;
        return false;
    }
    d->outputDevice = file;
    HALVOREN_LOG(m_logger, LogLevels::Info,
                 tr("Téléchargement des données demandé pour les canaux %1 sur la plage de temps  [%2 - %3]")
                     .arg(d->channels.join(QLatin1Char(',')),
                          UtcText::toMillisecond(d->startDateTime.toMSecsSinceEpoch()),
                          UtcText::toMillisecond(d->endDateTime.toMSecsSinceEpoch())));
    return true;
}

bool VR7DownloadDataSequence::processFrameBuffer()
{
    const RunningScope running(this);
    if (m_frameManager->getBufferType() == NMEA)
        return m_frameManager->processNMEAFrame().type != UNKNOWN_FRAME;

    DataPacket packet;
    packet.nodeId = UnknownNodeIdentifier;
    // The codec announces a record it could not read with the packet's own time.
    packet.timestamp = -1.0;
    FRAMETYPE type;
    if (d->m_acqRunning) {
        const int pending = m_frameManager->getBufferSize();
        d->m_lastRecordTime = -1;
        type = m_frameManager->processSeedLinkPacket(true, packet, true, d->channels, d->outputDevice);
        countDamagedRecords(pending - m_frameManager->getBufferSize(), type);
        // Nothing more can be saved: the device keeps its records for another try.
        if (d->outputDevice && d->outputDevice->hasWriteFailed()) {
            d->m_stoppedByWriteFailure = true;
            stopAcquisition();
            return true;
        }
    } else {
        type = m_frameManager->processSeedLinkPacket(false, packet, false, QStringList(), nullptr);
    }
    if (type == SEEDLINK_CMD_END) {
        HALVOREN_LOG(m_logger, LogLevels::Info, tr("Fin du téléchargement des données"));
        d->m_windowComplete = true;
        stopAcquisition();
    }
    return type != UNKNOWN_FRAME;
}

void VR7DownloadDataSequence::onFrameReceived(VR7Frame frame)
{
    if (frame.type != SEEDLINK_FRAME)
        return;
    d->m_lastRecordTime = frame.timestamp;
    if (d->m_acqRunning && d->channels.contains(frame.channel)) {
        d->m_coverage.onFrame(frame);
        tellReached(qint64(frame.endMs));
    }
}

void VR7DownloadDataSequence::tellReached(qint64 reachedMs)
{
    const qint64 startMs = d->startDateTime.toMSecsSinceEpoch();
    const qint64 endMs = d->endDateTime.toMSecsSinceEpoch();
    if (endMs <= startMs || reachedMs < 0)
        return;
    // A whole day's download streams records by the thousand: the display hears of each
    // thousandth of the window once, at the furthest time reached.
    const int permille = int(qBound<qint64>(0, (reachedMs - startMs) * 1000 / (endMs - startMs), 1000));
    if (permille <= d->m_reachedPermille)
        return;
    d->m_reachedPermille = permille;
    Q_EMIT reached(reachedMs, startMs, endMs);
}

void VR7DownloadDataSequence::countDamagedRecords(int consumed, FRAMETYPE type)
{
    // A packet whose record the codec could not read was damaged on the way.
    if (type == SEEDLINK_FRAME && d->m_lastRecordTime < 0)
        ++d->m_damagedRecords;
    // Bytes taken beyond the item itself were line noise or packets dropped for a wrong
    // check byte, whole or short of a few lost bytes: each half packet's worth counts as one.
    // Answers are a few bytes long.
    const int unusable = consumed - (type == SEEDLINK_FRAME ? SeedLinkPacketSize : 0);
    if (unusable > 0)
        d->m_damagedRecords += (unusable + SeedLinkPacketSize / 2) / SeedLinkPacketSize;
}

void VR7DownloadDataSequence::stopAcquisition()
{
    const RunningScope running(this);
    if (d->m_ended)
        return;
    // A download stopped before the device was asked for anything leaves any former file
    // alone and has nothing to tell.
    const bool wasRunning = d->m_acqRunning;
    if (d->m_windowComplete)
        noteWindowGaps();
    // A window the device closed without its start or its end is no whole window either.
    const bool whole = d->m_windowComplete && d->m_missingStart.isEmpty() && d->m_missingEnd.isEmpty()
                       && d->m_unrecordedEnd.isEmpty();
    const bool saved = leave(!wasRunning ? Keep::Nothing : whole ? Keep::WholeWindow : Keep::PartOfTheWindow);
    if (!wasRunning) {
        Q_EMIT finished();
        return;
    }
    reportOutcome(d->m_windowComplete ? Outcome::Complete : Outcome::StoppedOnRequest);
    if (!saved) {
        Q_EMIT error();
        HALVOREN_LOG(m_logger, LogLevels::Warn, tr("Erreur détectée lors du téléchargement des données"));
        return;
    }
    Q_EMIT finished();
}

bool VR7DownloadDataSequence::leave(Keep keep)
{
    d->m_ended = true;
    d->m_acqRunning = false;
    m_deviceManager->setLossTeller(nullptr);
    const bool saved = closeOutput(keep);
    m_deviceManager->sendCommand(m_frameManager->sentences().getLeaveSEEDLinkCommand(), 0);
    m_frameManager->setBufferType(NMEA);
    return saved;
}

bool VR7DownloadDataSequence::closeOutput(Keep keep)
{
    VR7DownloadFile* file = d->outputDevice;
    if (!file)
        return true;
    d->outputDevice = nullptr;
    d->m_recordsWritten = file->recordsPerChannel();
    bool saved = true;
    if (keep == Keep::Nothing || (file->recordCount() == 0 && !file->hasWriteFailed())) {
        file->discard();
    } else if (keep == Keep::WholeWindow) {
        saved = file->commit();
    } else {
        // The former file is replaced only by a whole window.
        d->m_partialFilePath = file->commitPartial();
        saved = !d->m_partialFilePath.isEmpty();
    }
    if (!saved)
        d->m_writeFailure = file->errorString();
    delete file;
    return saved;
}

void VR7DownloadDataSequence::onLinkLost()
{
    const RunningScope running(this);
    if (d->m_ended)
        return;
    d->m_ended = true;
    const bool wasRunning = d->m_acqRunning;
    d->m_acqRunning = false;
    m_deviceManager->setLossTeller(nullptr);
    closeOutput(wasRunning ? Keep::PartOfTheWindow : Keep::Nothing);
    m_frameManager->setBufferType(NMEA);
    // A link closed on request is the operator's own end of the download, not a loss.
    const bool requested = m_deviceManager->linkFailureCause().isEmpty();
    if (!requested)
        reportOutcome(Outcome::Interrupted);
    else if (wasRunning)
        reportOutcome(Outcome::StoppedOnRequest);
    else
        HALVOREN_LOG(m_logger, LogLevels::Info, tr("Connexion fermée à la demande : téléchargement annulé"));
    Q_EMIT error();
}

QString VR7DownloadDataSequence::channelsText(int& written) const
{
    QStringList perChannel;
    // The channels asked for first, in their order, those without records included.
    QStringList codes = d->channels;
    for (const QString& code : d->m_recordsWritten.keys()) {
        if (!codes.contains(code))
            codes << code;
    }
    for (const QString& code : qAsConst(codes)) {
        const VR7DownloadFile::ChannelSpan span = d->m_recordsWritten.value(code);
        written += span.records;
        // What each channel covers shows a window the memory held only in part.
        if (span.records > 0) {
            perChannel << tr("%1 : %2 du %3 au %4")
                                  .arg(code)
                                  .arg(span.records)
                                  .arg(UtcText::toMillisecond(span.firstSampleMs),
                                       UtcText::toMillisecond(span.lastSampleMs))
                              + timeLineText(span);
        } else {
            perChannel << tr("%1 : %2").arg(code).arg(span.records);
        }
    }
    return perChannel.join(QStringLiteral(", "));
}

QString VR7DownloadDataSequence::timeLineText(const VR7DownloadFile::ChannelSpan& span)
{
    const auto spanText = [](const VR7ReceivedTimes::Span& times) {
        return tr("du %1 au %2")
            .arg(UtcText::toMillisecond(times.first), UtcText::toMillisecond(times.second));
    };
    QStringList parts;
    if (span.repeatedRecords > 0) {
        QStringList spans;
        for (const VR7ReceivedTimes::Span& times : span.repeatedSpans())
            spans << spanText(times);
        parts << tr("dont %1 répètent les temps %2, l'horloge du VR7 ayant reculé")
                     .arg(span.repeatedRecords)
                     .arg(spans.join(QStringLiteral(", ")));
    }
    const QList<VR7ReceivedTimes::Span> missing = span.missingSpans();
    if (!missing.isEmpty()) {
        QStringList spans;
        for (const VR7ReceivedTimes::Span& times : missing)
            spans << spanText(times);
        parts << tr("aucune donnée %1").arg(spans.join(QStringLiteral(", ")));
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(parts.join(QStringLiteral(" ; ")));
}

bool VR7DownloadDataSequence::hasTimeLineBreak() const
{
    for (const VR7DownloadFile::ChannelSpan& span : d->m_recordsWritten) {
        if (span.repeatedRecords > 0 || !span.missingSpans().isEmpty())
            return true;
    }
    return false;
}

void VR7DownloadDataSequence::noteWindowGaps()
{
    // A window the device closed itself may still lack its start, older than its memory, or
    // its end, when the device's clock stepped ahead past the window's end before its records
    // reached it. A tail lacking once the device had passed the end by a record's span is a
    // hole of its memory; within that span the last record may still be filling.
    const qint64 windowStartMs = d->startDateTime.toMSecsSinceEpoch();
    const qint64 windowEndMs = d->endDateTime.toMSecsSinceEpoch();
    d->m_missingStart = d->m_coverage.missingStartSpan(windowStartMs, windowEndMs);
    if (d->m_deviceTimeKnown && d->m_deviceTimeAtRequestMs >= windowEndMs) {
        d->m_missingEnd.clear();
        d->m_unrecordedEnd = d->m_coverage.unrecordedEndSpan(windowStartMs, windowEndMs, d->m_deviceTimeAtRequestMs);
    } else {
        d->m_missingEnd = d->m_coverage.missingSpan(windowStartMs, windowEndMs);
        d->m_unrecordedEnd.clear();
    }
}

void VR7DownloadDataSequence::reportOutcome(Outcome outcome)
{
    const QString& missingStart = d->m_missingStart;
    const QString& missing = d->m_missingEnd;
    QString head;
    switch (outcome) {
    case Outcome::Complete:
        head = missing.isEmpty() && missingStart.isEmpty() && d->m_unrecordedEnd.isEmpty()
                   ? tr("Téléchargement terminé")
                   : tr("Téléchargement incomplet");
        break;
    case Outcome::StoppedOnRequest:
        head = tr("Téléchargement arrêté à la demande");
        break;
    case Outcome::Interrupted:
        head = tr("Téléchargement interrompu, liaison avec le VR7 perdue (%1)").arg(m_deviceManager->linkFailureCause());
        break;
    }
    // A download the program's quit stopped short is told as the window goes: the next start
    // tells it again, where the operator looks.
    const auto tell = [this, outcome](LogLevel level, const QString& text) {
        HALVOREN_LOG(m_logger, level, text);
        if (outcome != Outcome::Complete && WorkNamedAtQuit::quitStoppedWorks())
            LeftAtEnd::note(text);
    };
    // The records went nowhere: whatever else happened, that is what the operator must know.
    if (!d->m_writeFailure.isEmpty()) {
        if (d->m_stoppedByWriteFailure)
            head = tr("Téléchargement interrompu");
        tell(LogLevels::ErrorToast,
             tr("%1 : impossible d'écrire le fichier de sortie %2 : %3 ; il n'a pas été modifié, les données "
                "restent dans le VR7")
                 .arg(head, d->outputFilePath, d->m_writeFailure));
        return;
    }

    int written = 0;
    const QString perChannel = channelsText(written);
    QStringList parts;
    if (written > 0 && !d->m_partialFilePath.isEmpty()) {
        parts << tr("%1 enregistrements écrits dans le fichier partiel %2 (%3)")
                     .arg(written)
                     .arg(d->m_partialFilePath, perChannel);
        if (QFileInfo::exists(d->outputFilePath))
            parts << tr("%1 n'a pas été remplacé").arg(d->outputFilePath);
    } else if (written > 0) {
        parts << tr("%1 enregistrements écrits dans %2 (%3)").arg(written).arg(d->outputFilePath, perChannel);
    } else if (outcome == Outcome::Complete) {
        parts << tr("aucune donnée dans la fenêtre [%1 - %2], %3 n'a pas été écrit")
                     .arg(UtcText::toMillisecond(d->startDateTime.toMSecsSinceEpoch()),
                          UtcText::toMillisecond(d->endDateTime.toMSecsSinceEpoch()), d->outputFilePath);
    } else {
        parts << tr("aucun enregistrement reçu, %1 n'a pas été écrit").arg(d->outputFilePath);
    }
    if (!missingStart.isEmpty())
        parts << tr("la mémoire du VR7 ne tient pas le début de la fenêtre de temps : aucune donnée %1").arg(missingStart);
    if (!d->m_unrecordedEnd.isEmpty())
        parts << tr("la mémoire du VR7 ne tient pas la fin de la fenêtre de temps : aucune donnée %1")
                     .arg(d->m_unrecordedEnd);
    if (!missing.isEmpty()) {
        parts << tr("le VR7 a clos la fenêtre de temps sans ses données %1 ; son horloge a pu sauter en avant "
                    "au-delà de la fin de la fenêtre")
                     .arg(missing);
    }
    if (d->m_damagedRecords > 0) {
        parts << tr("%1 enregistrements endommagés ignorés : le VR7 les conserve, téléchargez de nouveau la plage")
                     .arg(d->m_damagedRecords);
    } else if (outcome == Outcome::StoppedOnRequest) {
        parts << tr("les données restent dans le VR7 : téléchargez de nouveau la plage");
    } else if (outcome == Outcome::Interrupted && written > 0) {
        parts << tr("téléchargez de nouveau la plage pour la compléter");
    }

    // The operator's own end is no fault, whatever the file lacks; damaged records still are.
    const bool sound = d->m_damagedRecords == 0 && !hasTimeLineBreak() && missing.isEmpty() && missingStart.isEmpty()
                       && d->m_unrecordedEnd.isEmpty()
                       && (outcome == Outcome::StoppedOnRequest || (outcome != Outcome::Interrupted && written > 0));
    tell(sound ? LogLevels::InfoToast : LogLevels::WarnToast, tr("%1 : %2").arg(head, parts.join(QStringLiteral(" ; "))));
}
