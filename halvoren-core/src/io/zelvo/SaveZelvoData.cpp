#include "io/zelvo/SaveZelvoData.h"

#include "io/packet/IOPackets.h"
#include "io/zelvo/SaveZelvoDataPrivate.h"
#include "io/zelvo/WriterZelvo.h"
#include "log/LoggerFactory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Halvoren::Core::Log;

namespace {
// A temporary file past 30 MiB ends its signal file.
constexpr qint64 MaxTempFileSize = 30 * 1024 * 1024;
const QString TempSuffix = QStringLiteral("temp");

QString tr(const char* text)
{
    return QCoreApplication::translate("SaveZelvoData", text);
}

QString localTime(double ms)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"));
}
}

SaveDataPrivate::PacketInfo SaveZelvoDataPrivate::getInfo(const DataPacket& packet) const
{
    PacketInfo info;
    info.unit = packet.unit;
    info.sensitivity = packet.sensibility;
    info.frequency = packet.frequency;
    info.start = packet.timestamp;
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
        const double t = packet.timestamp;
        name += getFileNameYear(t) + QLatin1Char('-') + getFileNameDayOfYear(t) + QLatin1Char('/') + getFileNameHour(t)
                + QLatin1Char('/') + getAbbr(info->station, info->channel) + getFileNameMin(t) + getFileNameSec(t)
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
    const QString fileName = computeFileName(packet);
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    ioPackets->setFileName(fileName);
    if (!ioPackets->startWriting()) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Impossible d'initialiser l'écriture dans le fichier %1 pour le packet d'indentifiant %2")
                         .arg(fileName)
                         .arg(packet.nodeId));
        return;
    }
    processPacket(ioPackets, packet);
}

void SaveZelvoDataPrivate::processPacket(QSharedPointer<IOPackets> ioPackets, const DataPacket& packet)
{
    ioPackets->writeData(packet);
    m_nodeIdsToLastPacketInfo.insert(packet.nodeId, getInfo(packet));
}

void SaveZelvoDataPrivate::closeIOPackets(const QList<QSharedPointer<IOPackets> >& ioPacketsList)
{
    for (const QSharedPointer<IOPackets>& ioPackets : ioPacketsList) {
        ioPackets->close();
        convertTempFileToZelvo(ioPackets);
    }
}

void SaveZelvoDataPrivate::convertTempFileToZelvo(QSharedPointer<IOPackets> ioPackets)
{
    const QString tempName = ioPackets->getFileName();
    if (!ioPackets->startReading()) {
        HALVOREN_LOG(m_logger, LogLevels::Error, tr("Impossible de lire le fichier %1").arg(tempName));
        ioPackets->destroy();
        return;
    }
    const NodeInfo info = m_nodeIdsToNodeInfo.value(m_nodeIdsToIOPacket.key(ioPackets));
    const QString signalName = nextFreeName(tempName.chopped(TempSuffix.size()), QStringLiteral("c")) + QLatin1Char('c');

    const QList<DataPacket> packets = ioPackets->readData();
    ioPackets->close();
    if (packets.isEmpty()) {
        ioPackets->destroy();
        return;
    }
    WriterZelvo writer;
    writer.setFileName(signalName);
    writer.setChannel(info.channel);
    writer.setStation(info.station);
    writer.setDataPackets(packets);
    const int result = writer.write();
    if (result != 0) {
        // The temporary file is then the only copy of these samples.
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Echec de la conversion du fichier temporaire %1 en fichier Zelvo %2 (code d'erreur %3) : le "
                        "fichier temporaire est conservé")
                         .arg(tempName, signalName)
                         .arg(result));
        return;
    }
    ioPackets->destroy();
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
                     tr("Besoin d'un nouveau fichier: Detection d'une discontinuité: (%1>%2) (%3<%4), tol: %5")
                         .arg(localTime(low), localTime(packet.timestamp), localTime(high), localTime(packet.timestamp))
                         .arg(0.4 * 1000.0 / last->frequency));
        return true;
    }
    if (d->m_nodeIdsToIOPacket.value(packet.nodeId)->size() > MaxTempFileSize)
        return true;
    // A signal file spans at most 23 days: at a low rate the size limit comes too late, so a
    // file also ends with its UTC day.
    if (d->getFileNameDayOfYear(packet.timestamp) != d->getFileNameDayOfYear(last->start)
        || d->getFileNameYear(packet.timestamp) != d->getFileNameYear(last->start)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Besoin d'un nouveau fichier: changement de jour pour le noeud %1").arg(packet.nodeId));
        return true;
    }
    return false;
}

void SaveZelvoData::onDataPacketToSave(DataPacket packet)
{
    SaveZelvoDataPrivate* d = d_func();
    QSharedPointer<IOPackets> ioPackets = d->m_nodeIdsToIOPacket.value(packet.nodeId);
    if (!ioPackets) {
        ioPackets.reset(new IOPackets);
        d->m_nodeIdsToIOPacket.insert(packet.nodeId, ioPackets);
        d->initTempFile(ioPackets, packet);
        HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Creation de l'IOPacket %1").arg(ioPackets->getFileName()));
        return;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Recuperation de l'IOPacket %1").arg(ioPackets->getFileName()));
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
    d_func()->closeRecording(d_func()->m_nodeIdsToIOPacket.keys());
    emit writingFinished();
}
