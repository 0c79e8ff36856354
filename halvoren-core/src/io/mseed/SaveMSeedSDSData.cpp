/*
 * Names the files of an SDS archive and tells when a channel must change file. The base class asks
 * needNewFile for each packet of a known node; on a yes it takes the path from computeFileName,
 * passes it to noteNewFile and starts a new writer on it. A change of day or of a code used in the
 * path thus moves the channel to another file. Health state files go in the same tree, by the
 * level of their node.
 */
#include "io/mseed/SaveMSeedSDSData.h"

#include "io/mseed/LeapSecondDating.h"
#include "io/mseed/SaveMSeedSDSDataPrivate.h"
#include "io/mseed/WriterMSeed.h"
#include "log/LoggerFactory.h"

#include <QFileInfo>

using namespace Halvoren::Core::Log;

namespace {
// Folder and file names keep 8 characters of each code.
constexpr int SdsCodeLength = 8;

struct SdsCodes
{
    QString net;
    QString sta;
    QString loc;
    QString chan;
};

// With no location level, streamCodes has already split "ABC_00" into ABC and 00. With one it
// leaves the station whole, and the cut at the first underscore here still gives the folder ABC.
SdsCodes sdsCodes(const SaveDataPrivate::NodeInfo& info)
{
    const SaveMSeedDataPrivate::StreamCodes codes = SaveMSeedDataPrivate::streamCodes(info);
    return {codes.network.left(SdsCodeLength), codes.station.section(QLatin1Char('_'), 0, 0).left(SdsCodeLength),
            codes.location.left(SdsCodeLength), codes.channel.left(SdsCodeLength)};
}
}

QString SaveMSeedSDSDataPrivate::computeFileName(const DataPacket& packet)
{
    // For network FR, station ABC, location 00 and channel HHZ on day 200 of 2024, the path after
    // the base name is 2024/FR/ABC/HHZ.D/FR.ABC.00.HHZ.D.2024.200.
    const SdsCodes c = sdsCodes(m_nodeIdsToNodeInfo.value(packet.nodeId));
    // The day the device dated the packet: a second 60 belongs to the day it ends.
    const double dayTime = LeapSecondDating::datedDayTime(packet);
    const QString year = getFileNameYear(dayTime);
    const QString d = QStringLiteral("D");
    const QString dot = QStringLiteral(".");
    // Exactly the name SDS readers build from the codes and the day: no suffix.
    return baseName() + year + QLatin1Char('/') + c.net + QLatin1Char('/') + c.sta + QLatin1Char('/') + c.chan + dot
           + d + QLatin1Char('/') + c.net + dot + c.sta + dot + c.loc + dot + c.chan + dot + d + dot + year + dot
           + getFileNameDayOfYear(dayTime);
}

void SaveMSeedSDSDataPrivate::noteNewFile(const QString& fileName)
{
    // Must look before the writer opens the file, as the base class does; the flag then holds for
    // all nodes of this recording object.
    const QString oldName = fileName + QStringLiteral(".mseed");
    if (m_oldNamingTold || !QFileInfo::exists(oldName))
        return;
    m_oldNamingTold = true;
    HALVOREN_LOG(m_logger, LogLevels::Warn,
                 SaveMSeedSDSData::tr("L'archive contient des fichiers nommés avec l'extension .mseed (%1) : "
                                      "l'enregistrement se poursuit dans les fichiers au nom SDS (%2)")
                     .arg(oldName, fileName));
}

QString SaveMSeedSDSDataPrivate::computeHealthStateFileName(const HealthStatePacket& packet)
{
    const auto info = m_nodeIdsToNodeInfo.constFind(packet.nodeId);
    if (info == m_nodeIdsToNodeInfo.constEnd())
        return baseName();
    const SdsCodes c = sdsCodes(*info);
    QString name = baseName() + getFileNameYear(packet.timeStamp) + QLatin1Char('/') + c.net + QLatin1Char('/');
    switch (info->currentLvl) {
    case IDataSourceNode::NETWORK:
        break;
    // A location has no folder of its own in this tree, so its file goes in the station's folder.
    case IDataSourceNode::STATION:
    case IDataSourceNode::LOCALISATION:
        name += c.sta + QLatin1Char('/');
        break;
    case IDataSourceNode::CHANNEL:
        name += c.sta + QLatin1Char('/') + c.chan;
        break;
    default:
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Le noeud d'état de santé %1 n'appartien à aucun type de noeud connu")
                         .arg(packet.nodeId));
        name += c.sta + QLatin1Char('/') + c.chan;
        break;
    }
    return name + QStringLiteral("healthState.ini");
}

SaveMSeedSDSData::SaveMSeedSDSData(QObject* parent)
    : SaveMSeedData(parent, *new SaveMSeedSDSDataPrivate)
{
    d_ptr->m_logger = LoggerFactory::instance().getLogger(QStringLiteral("SaveMSeedSDSData"));
}

bool SaveMSeedSDSData::formatMatch(const FormatType& format)
{
    return format == MSEED_SDS;
}

bool SaveMSeedSDSData::needNewFile(DataPacket packet)
{
    // A node that has not written yet has no entry, and value() then answers a null pointer.
    const QSharedPointer<WriterMSeed> writer = d_func()->m_nodeIdsToWriter.value(packet.nodeId);
    if (!writer)
        return true;
    // The name is worked out again for each packet and compared with the writer's, so no day needs
    // to be remembered: a packet dated day 201 no longer matches a file ending in 200.
    return QFileInfo(d_func()->computeFileName(packet)).filePath() != QFileInfo(writer->getFileName()).filePath();
}
