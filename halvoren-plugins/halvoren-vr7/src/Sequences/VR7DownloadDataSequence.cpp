#include "Sequences/VR7DownloadDataSequence.h"

#include "frames/VR7FrameManager.h"
#include "transports/VR7DeviceManager.h"

#include "HalvorenPluginTypes.h"

#include <QSaveFile>

using namespace Halvoren::Core::Log;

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
    // Written aside; a child of the sequence. Null when none is open.
    QSaveFile* outputDevice = nullptr;
    bool m_ended = false;
};

namespace {

QString windowText(const QDateTime& dateTime)
{
    return dateTime.toUTC().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"));
}

} // namespace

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

void VR7DownloadDataSequence::setStartDateTime(const QDateTime& startDateTime)
{
    d->startDateTime = startDateTime;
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

    bool ok = openOutput();
    if (ok) {
        m_frameManager->resetBuffer();
        ok = openSeedLinkTransaction();
    }
    if (ok) {
        HALVOREN_LOG(m_logger, LogLevels::Info, tr("Envoi de la commande de téléchargement de la plage de temps"));
        m_frameManager->setAcquisitionStartTime(d->startDateTime.toMSecsSinceEpoch());
        ok = m_deviceManager->sendCommand(
            m_frameManager->getStartAcquisitionCommand(d->startDateTime.toUTC(), d->endDateTime.toUTC()), 0);
    }
    if (ok && !d->m_ended) {
        HALVOREN_LOG(m_logger, LogLevels::Info, tr("Téléchargement des données en cours"));
        d->m_acqRunning = true;
        Q_EMIT downloadStarted();
        return;
    }
    if (!d->m_ended) {
        leave(false);
        Q_EMIT finished();
    }
    Q_EMIT error();
    HALVOREN_LOG(m_logger, LogLevels::Warn, tr("Erreur détectée lors du téléchargement des données"));
}

bool VR7DownloadDataSequence::openOutput()
{
    auto* file = new QSaveFile(d->outputFilePath, this);
    if (d->outputFilePath.isEmpty() || !file->open(QIODevice::WriteOnly)) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Impossible d'ouvrir le fichier de sortie %1 pour écrire les données miniSEED").arg(d->outputFilePath));
        delete file;
        return false;
    }
    d->outputDevice = file;
    HALVOREN_LOG(m_logger, LogLevels::Info,
                 tr("Téléchargement des données demandé pour les canaux %1 sur la plage de temps  [%2 - %3]")
                     .arg(d->channels.join(QLatin1Char(',')), windowText(d->startDateTime), windowText(d->endDateTime)));
    return true;
}

bool VR7DownloadDataSequence::processFrameBuffer()
{
    const RunningScope running(this);
    if (m_frameManager->getBufferType() == NMEA)
        return m_frameManager->processNMEAFrame().type != UNKNOWN_FRAME;

    DataPacket packet;
    packet.nodeId = UnknownNodeIdentifier;
    const FRAMETYPE type = d->m_acqRunning
                               ? m_frameManager->processSeedLinkPacket(true, packet, true, d->channels, d->outputDevice)
                               : m_frameManager->processSeedLinkPacket(false, packet, false, QStringList(), nullptr);
    if (type == SEEDLINK_CMD_END) {
        HALVOREN_LOG(m_logger, LogLevels::Info, tr("Fin du téléchargement des données"));
        stopAcquisition();
    }
    return type != UNKNOWN_FRAME;
}

void VR7DownloadDataSequence::stopAcquisition()
{
    const RunningScope running(this);
    if (d->m_ended)
        return;
    // A download stopped before the device was asked for anything leaves any former file
    // alone.
    const bool wasRunning = d->m_acqRunning;
    if (!leave(wasRunning) && wasRunning) {
        Q_EMIT error();
        HALVOREN_LOG(m_logger, LogLevels::Warn, tr("Erreur détectée lors du téléchargement des données"));
        return;
    }
    Q_EMIT finished();
}

bool VR7DownloadDataSequence::leave(bool keepFile)
{
    d->m_ended = true;
    d->m_acqRunning = false;
    const bool saved = closeOutput(keepFile);
    m_deviceManager->sendCommand(m_frameManager->getLeaveSEEDLinkCommand(), 0);
    m_frameManager->setBufferType(NMEA);
    return saved;
}

bool VR7DownloadDataSequence::closeOutput(bool keepFile)
{
    QSaveFile* file = d->outputDevice;
    if (!file)
        return false;
    d->outputDevice = nullptr;
    if (!keepFile)
        file->cancelWriting();
    // The records written so far replace the former file only when every write went
    // through.
    const bool saved = file->commit();
    if (keepFile && !saved) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Impossible d'écrire le fichier de sortie %1 : %2").arg(d->outputFilePath, file->errorString()));
    }
    delete file;
    return keepFile && saved;
}

void VR7DownloadDataSequence::onLinkLost()
{
    const RunningScope running(this);
    if (d->m_ended)
        return;
    d->m_ended = true;
    const bool wasRunning = d->m_acqRunning;
    d->m_acqRunning = false;
    closeOutput(wasRunning);
    m_frameManager->setBufferType(NMEA);
    HALVOREN_LOG(m_logger, LogLevels::Warn, tr("Liaison avec le VR7 perdue : téléchargement interrompu"));
    Q_EMIT error();
}
