#include "io/zelvo/SaveZelvoData.h"

#include "io/WriteFailureCause.h"
#include "io/mseed/LeapSecondDating.h"
#include "io/packet/IOPackets.h"
#include "io/zelvo/SaveZelvoDataPrivate.h"
#include "io/zelvo/WriterZelvo.h"
#include "log/LoggerFactory.h"
#include "utils/qt/LeftAtEnd.h"
#include "utils/timeConversion/UtcText.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

using namespace Halvoren::Core::Log;

namespace {
// A temporary file past 30 MiB ends its signal file.
constexpr qint64 MaxTempFileSize = 30 * 1024 * 1024;
const QString TempSuffix = QStringLiteral("temp");
// Failed conversions are not retried more often than this while writing goes on.
constexpr qint64 RetryIntervalMs = 60 * 1000;
// Names another recording took meanwhile before this one gives up a packet.
constexpr int MaxNameTries = 16;
}

SaveDataPrivate::PacketInfo SaveZelvoDataPrivate::getInfo(const DataPacket& packet) const
{
    PacketInfo info;
    info.unit = packet.unit;
    info.sensitivity = packet.sensibility;
    info.frequency = packet.frequency;
    // The day and hour rules follow the day the device dated the packet: a second 60 ends its day.
    info.start = LeapSecondDating::datedDayTime(packet);
    info.end = packet.timestamp + (packet.values.size() - 1) * 1000.0 / packet.frequency;
    return info;
}

bool SaveZelvoDataPrivate::isContinuous(const PacketInfo& last, const DataPacket& packet, double* low,
                                        double* high) const
{
    const double period = 1000.0 / last.frequency;
    const double tolerance = 0.4 * period;
    const double expected = last.end + period;
    *low = expected - tolerance;
    *high = expected + tolerance;
    return packet.timestamp >= *low && packet.timestamp <= *high;
}

QString SaveZelvoDataPrivate::computeFileName(const DataPacket& packet)
{
    QString name = baseName();
    const auto info = m_nodeIdsToNodeInfo.constFind(packet.nodeId);
    if (info == m_nodeIdsToNodeInfo.constEnd()) {
        name += QStringLiteral("DefaultFileName");
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Impossible de trouver les information associée au noeud %1").arg(packet.nodeId));
    } else {
        // Named by the time the device dated its first sample: a file that starts in the leap
        // second belongs to the day before, at second 60.
        const double t = LeapSecondDating::datedDayTime(packet);
        const QString second = LeapSecondDating::startsInLeapSecond(packet) ? QStringLiteral("60") : getFileNameSec(t);
        name += getFileNameYear(t) + QLatin1Char('-') + getFileNameDayOfYear(t) + QLatin1Char('/') + getFileNameHour(t)
                + QLatin1Char('/') + getAbbr(info->station, info->channel) + getFileNameMin(t) + second
                + QStringLiteral(".00") + TempSuffix;
    }
    return incrementFileNameRecurse(name);
}

QString SaveZelvoDataPrivate::computeHealthStateFileName(const HealthStatePacket& packet)
{
    if (!m_nodeIdsToNodeInfo.contains(packet.nodeId)) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Impossible de trouver les information associée au noeud %1").arg(packet.nodeId));
        return baseName() + QStringLiteral("DefaultHealthState.ini");
    }
    const double t = packet.timeStamp;
    return baseName() + getFileNameYear(t) + QLatin1Char('-') + getFileNameDayOfYear(t) + QLatin1Char('/')
           + getFileNameHour(t) + QStringLiteral("/healthState.ini");
}

QString SaveZelvoDataPrivate::incrementFileNameRecurse(const QString& fileName) const
{
    return nextFreeName(fileName, QString());
}

QString SaveZelvoDataPrivate::nextFreeName(const QString& fileName, const QString& probeSuffix) const
{
    QString name = fileName;
    while (QFileInfo::exists(name + probeSuffix)) {
        // The counter follows the last "." of the file's own name, not of a folder's.
        const int componentStart = name.lastIndexOf(QLatin1Char('/')) + 1;
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        const bool hasCounter = dot >= componentStart;
        QString counterText = hasCounter ? name.mid(dot + 1) : QString();
        counterText.remove(TempSuffix);
        const int counter = counterText.toInt() + 1;
        const QString prefix = hasCounter ? name.left(dot + 1) : name + QLatin1Char('.');
        const QString counterPart =
            counter < 10 ? QStringLiteral("0%1").arg(counter) : QStringLiteral("%1").arg(counter);
        name = prefix + counterPart + (name.endsWith(TempSuffix) ? TempSuffix : QString());
    }
    return name;
}

QString SaveZelvoDataPrivate::getAbbr(const QString& station, const QString& channel)
{
    const QString key = station + channel;
    const auto known = m_stationChannelToAbbr.constFind(key);
    if (known != m_stationChannelToAbbr.constEnd())
        return *known;
    const QString abbr = createAbbr(station);
    m_stationChannelToAbbr.insert(key, abbr);
    return abbr;
}

QString SaveZelvoDataPrivate::createAbbr(const QString& station)
{
    const int count = m_abbrToNbOccurence.value(station, 0) + 1;
    m_abbrToNbOccurence.insert(station, count);
    const QString digits = QString::number(count, 16);
    if (digits.size() != 1) {
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     tr("Attention, l'indentifiant du couple stationChannel a été trouvé %1 >=10) son ABBR fera donc "
                        "plus de 4 caractère rendant instable à la lecture le nom du fichier zelvo généré")
                         .arg(count));
    }
    const QString abbr = station.left(3) + digits;
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral("Création de l'abbr pour le couple stationChannel %1 : %2").arg(station, abbr));
    return abbr;
}

void SaveZelvoDataPrivate::initTempFile(QSharedPointer<IOPackets> ioPackets, const DataPacket& packet)
{
    const NodeInfo info = m_nodeIdsToNodeInfo.value(packet.nodeId);
    QString fileName;
    QString folderFault;
    bool folderMade = false;
    bool started = false;
    // Another instance recording into this folder may take the free name first: the counter
    // rule then gives the next one.
    for (int tries = 0; tries < MaxNameTries && !started; ++tries) {
        fileName = computeFileName(packet);
        folderMade = WriteFailureCause::makeFolderOf(fileName, &folderFault);
        ioPackets->setFileName(fileName);
        started = folderMade && ioPackets->startWriting({info.station, info.channel});
        if (!started && !ioPackets->isHeldByAnother())
            break;
    }
    if (!started) {
        // Told once by the fault tracker; the next packet tries a new temporary file.
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     tr("Impossible d'initialiser l'écriture dans le fichier %1 pour le packet d'indentifiant %2")
                         .arg(fileName)
                         .arg(packet.nodeId));
        noteWriteFailure(QStringLiteral("data:%1").arg(packet.nodeId), fileName,
                         folderMade ? ioPackets->errorString() : folderFault, packet.values.size());
        return;
    }
    processPacket(ioPackets, packet);
}

void SaveZelvoDataPrivate::processPacket(QSharedPointer<IOPackets> ioPackets, const DataPacket& packet)
{
    const QString output = QStringLiteral("data:%1").arg(packet.nodeId);
    // A lost packet ends the file: samples after the gap must not be shifted in time. The
    // next packet opens a new temporary file.
    if (!ioPackets->writeData(packet)) {
        noteWriteFailure(output, ioPackets->getFileName(), ioPackets->errorString(), packet.values.size());
        closeIOPackets({ioPackets});
        return;
    }
    m_nodeIdsToLastPacketInfo.insert(packet.nodeId, getInfo(packet));
    const bool wasInError = m_writeFaults.isInError();
    noteWriteSuccess(output, ioPackets->getFileName());
    if (!m_pendingConversions.isEmpty()
        && ((wasInError && !m_writeFaults.isInError()) || m_sinceLastRetry.hasExpired(RetryIntervalMs)))
        retryConversions();
}

void SaveZelvoDataPrivate::closeIOPackets(const QList<QSharedPointer<IOPackets> >& ioPacketsList)
{
    for (const QSharedPointer<IOPackets>& ioPackets : ioPacketsList) {
        const bool opened = ioPackets->close();
        // A temporary file that never opened holds nothing.
        if (!opened)
            continue;
        const NodeInfo info = m_nodeIdsToNodeInfo.value(m_nodeIdsToIOPacket.key(ioPackets));
        if (!convertTempFileToZelvo(ioPackets, info.station, info.channel))
            keepForConversion(ioPackets, info);
    }
}

bool SaveZelvoDataPrivate::convertTempFileToZelvo(QSharedPointer<IOPackets> ioPackets, const QString& station,
                                                  const QString& channel)
{
    const QString tempName = ioPackets->getFileName();
    if (!ioPackets->startReading()) {
        HALVOREN_LOG(m_logger, LogLevels::Error, tr("Impossible de lire le fichier %1").arg(tempName));
        // Kept while it is there: it may be readable later.
        return !QFileInfo::exists(tempName);
    }
    const QString signalName = nextFreeName(tempName.chopped(TempSuffix.size()), QStringLiteral("c")) + QLatin1Char('c');

    const QList<DataPacket> packets = ioPackets->readData();
    ioPackets->close();
    if (packets.isEmpty()) {
        ioPackets->destroy();
        return true;
    }
    WriterZelvo writer;
    writer.setFileName(signalName);
    writer.setChannel(channel);
    writer.setStation(station);
    writer.setDataPackets(packets);
    const int result = writer.write();
    if (result != 0) {
        // The temporary file is then the only copy of these samples.
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Échec de la conversion du fichier temporaire %1 en fichier Zelvo %2 (%3) : le "
                        "fichier temporaire est conservé")
                         .arg(tempName, signalName, writer.failureCause()));
        // The library may leave a partial signal file behind: the retry must not find it taken.
        QFile::remove(signalName);
        return false;
    }
    ioPackets->destroy();
    // Another file holds the recording's own name (another account's, a link planted there):
    // the samples went under the next one, which the operator is told.
    const QString ownName = tempName.chopped(TempSuffix.size()) + QLatin1Char('c');
    if (signalName != ownName)
        HALVOREN_LOG(m_logger, LogLevels::WarnToast,
                     tr("Le nom %1 est déjà pris par un fichier qui n'est pas de cet enregistrement : les échantillons "
                        "sont écrits dans %2")
                         .arg(QDir::toNativeSeparators(ownName), QDir::toNativeSeparators(signalName)));
    return true;
}

void SaveZelvoDataPrivate::keepForConversion(QSharedPointer<IOPackets> ioPackets, const NodeInfo& info)
{
    // The node's object goes on with its next file: the kept file gets an object of its own,
    // and stays claimed all the while, so no other recording takes it for a leftover.
    QSharedPointer<IOPackets> kept(new IOPackets);
    kept->takeOver(*ioPackets);
    m_pendingConversions.append({kept, info.station, info.channel});
    m_sinceLastRetry.start();
}

void SaveZelvoDataPrivate::retryConversions()
{
    if (m_pendingConversions.isEmpty())
        return;
    m_sinceLastRetry.start();
    for (auto it = m_pendingConversions.begin(); it != m_pendingConversions.end();) {
        if (convertTempFileToZelvo(it->ioPackets, it->station, it->channel)) {
            HALVOREN_LOG(m_logger, LogLevels::Info,
                         tr("Le fichier temporaire %1 a été converti en fichier Zelvo").arg(it->ioPackets->getFileName()));
            it = m_pendingConversions.erase(it);
        } else {
            ++it;
        }
    }
}

void SaveZelvoDataPrivate::convertLeftovers()
{
    if (m_leftoversConverted)
        return;
    m_leftoversConverted = true;
    // Only the layout this format writes is searched: the record folder may be large, or "/".
    const QDir root(m_recordFolder);
    const QStringList days = root.entryList({QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9][0-9]")}, QDir::Dirs);
    for (const QString& day : days) {
        const QDir dayFolder(root.filePath(day));
        const QStringList hours = dayFolder.entryList({QStringLiteral("[0-2][0-9]")}, QDir::Dirs);
        for (const QString& hour : hours) {
            const QDir hourFolder(dayFolder.filePath(hour));
            const QStringList files = hourFolder.entryList({QLatin1Char('*') + TempSuffix}, QDir::Files, QDir::Name);
            for (const QString& name : files) {
                QSharedPointer<IOPackets> leftover(new IOPackets);
                leftover->setFileName(hourFolder.filePath(name));
                // A file another recording, of this instance or another, still holds is alive.
                if (!leftover->claim())
                    continue;
                // One made an instant ago by a recording that had not claimed it yet holds
                // nothing: that recording now takes another name.
                if (leftover->size() == 0) {
                    leftover->destroy();
                    continue;
                }
                // A file of an earlier version carries no codes: none are made up for it.
                IOPackets::Names codes;
                if (leftover->codes(&codes)) {
                    HALVOREN_LOG(m_logger, LogLevels::Warn,
                                 tr("Conversion du fichier temporaire %1 laissé par un enregistrement précédent")
                                     .arg(leftover->getFileName()));
                } else {
                    HALVOREN_LOG(m_logger, LogLevels::Warn,
                                 tr("Conversion du fichier temporaire %1 laissé par un enregistrement précédent, sans "
                                    "les codes de sa station et de sa voie : le fichier Zelvo est récupéré sans codes")
                                     .arg(leftover->getFileName()));
                }
                if (!convertTempFileToZelvo(leftover, codes.station, codes.channel)) {
                    m_pendingConversions.append({leftover, codes.station, codes.channel});
                    m_sinceLastRetry.start();
                }
            }
        }
    }
}

void SaveZelvoDataPrivate::closeRecording(QList<unsigned int> nodeIds)
{
    QList<QSharedPointer<IOPackets> > toClose;
    for (unsigned int nodeId : qAsConst(nodeIds)) {
        const QSharedPointer<IOPackets> ioPackets = m_nodeIdsToIOPacket.value(nodeId);
        if (ioPackets)
            toClose.append(ioPackets);
    }
    closeIOPackets(toClose);
    for (unsigned int nodeId : qAsConst(nodeIds)) {
        m_nodeIdsToLastPacketInfo.remove(nodeId);
        m_nodeIdsToNodeInfo.remove(nodeId);
        m_nodeIdsToIOPacket.remove(nodeId);
    }
}

SaveZelvoData::SaveZelvoData(QObject* parent)
    : SaveData(parent, *new SaveZelvoDataPrivate)
{
    d_ptr->m_logger = LoggerFactory::instance().getLogger(QStringLiteral("SaveZelvoData"));
}

SaveZelvoDataPrivate* SaveZelvoData::d_func() const
{
    return static_cast<SaveZelvoDataPrivate*>(d_ptr.data());
}

bool SaveZelvoData::formatMatch(const FormatType& format)
{
    return format == ZELVO_SINGLE_FILE;
}

bool SaveZelvoData::needNewFile(DataPacket packet)
{
    SaveZelvoDataPrivate* d = d_func();
    const auto last = d->m_nodeIdsToLastPacketInfo.constFind(packet.nodeId);
    if (last == d->m_nodeIdsToLastPacketInfo.constEnd()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de trouver les information associée au noeud %1").arg(packet.nodeId));
        return true;
    }
    if (packet.frequency != last->frequency || packet.sensibility != last->sensitivity || packet.unit != last->unit) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Besoin d'un nouveau fichier la fréquence, la sensibilité ou l'unité à changé: "
                                    "(%1,%2) (%3,%4) (%5,%6)")
                         .arg(last->frequency)
                         .arg(packet.frequency)
                         .arg(last->sensitivity)
                         .arg(packet.sensibility)
                         .arg(last->unit, packet.unit));
        return true;
    }
    double low = 0.0;
    double high = 0.0;
    if (!d->isContinuous(*last, packet, &low, &high)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     tr("Besoin d'un nouveau fichier: Détection d'une discontinuité: (%1>%2) (%3<%4), tol: %5")
                         .arg(UtcText::toMillisecond(low), UtcText::toMillisecond(packet.timestamp),
                              UtcText::toMillisecond(high), UtcText::toMillisecond(packet.timestamp))
                         .arg(0.4 * 1000.0 / last->frequency));
        return true;
    }
    if (d->m_nodeIdsToIOPacket.value(packet.nodeId)->size() > MaxTempFileSize)
        return true;
    // A signal file spans at most 23 days: at a low rate the size limit comes too late, so a
    // file also ends with its UTC day.
    const double dayTime = LeapSecondDating::datedDayTime(packet);
    if (d->getFileNameDayOfYear(dayTime) != d->getFileNameDayOfYear(last->start)
        || d->getFileNameYear(dayTime) != d->getFileNameYear(last->start)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Besoin d'un nouveau fichier: changement de jour pour le noeud %1").arg(packet.nodeId));
        return true;
    }
    return false;
}

void SaveZelvoData::onDataPacketToSave(DataPacket packet)
{
    // A signal file's time line counts no second 60: the leap second's samples end the file of
    // the day the device dated them, right after its second 59, and the samples after the leap
    // second start the next file at their own time. So the next day starts once, at 00:00:00,
    // with its own samples, and no sample after the leap second moves.
    const DataPacket afterLeapSecond = LeapSecondDating::takeSamplesAfterLeapSecond(packet);
    if (!packet.values.isEmpty() || afterLeapSecond.values.isEmpty())
        writePacket(packet);
    if (!afterLeapSecond.values.isEmpty())
        writePacket(afterLeapSecond);
}

void SaveZelvoData::writePacket(const DataPacket& packet)
{
    SaveZelvoDataPrivate* d = d_func();
    d->convertLeftovers();
    QSharedPointer<IOPackets> ioPackets = d->m_nodeIdsToIOPacket.value(packet.nodeId);
    if (!ioPackets) {
        ioPackets.reset(new IOPackets);
        d->m_nodeIdsToIOPacket.insert(packet.nodeId, ioPackets);
        d->initTempFile(ioPackets, packet);
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Creation de l'IOPacket %1").arg(ioPackets->getFileName()));
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Recuperation de l'IOPacket %1").arg(ioPackets->getFileName()));
    // The node's last file did not open or was ended by a failed write: this packet starts one.
    if (!ioPackets->isOpen()) {
        d->initTempFile(ioPackets, packet);
        return;
    }
    if (!needNewFile(packet)) {
        d->processPacket(ioPackets, packet);
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Fermture de l'IOPacket %1").arg(ioPackets->getFileName()));
    d->closeIOPackets({ioPackets});
    d->initTempFile(ioPackets, packet);
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Ouverture de suivant l'IOPacket %1").arg(ioPackets->getFileName()));
}

void SaveZelvoData::onStopRecording()
{
    SaveZelvoDataPrivate* d = d_func();
    d->convertLeftovers();
    d->closeRecording(d->m_nodeIdsToIOPacket.keys());
    d->retryConversions();
    for (const SaveZelvoDataPrivate::PendingConversion& pending : qAsConst(d->m_pendingConversions)) {
        const QString told = tr("Le fichier temporaire %1 n'a pu être converti en fichier Zelvo : il reste lisible par "
                                "l'import et sera converti au prochain enregistrement dans ce dossier")
                                 .arg(pending.ioPackets->getFileName());
        HALVOREN_LOG(d->m_logger, LogLevels::ErrorToast, told);
        // A recording the program's end stopped is told to no window: the next start tells it.
        if (LeftAtEnd::isProgramEnding())
            LeftAtEnd::note(told);
    }
    emit writingFinished();
}
