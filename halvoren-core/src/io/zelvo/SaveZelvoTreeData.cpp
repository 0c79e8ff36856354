/*
 * Decides, packet by packet, whether a node's signal file must end and another begin. Each packet
 * is compared with the last one noted for its node in the private object shared with the base
 * class; the first check that fails answers true. Nothing here updates that note.
 */
#include "io/zelvo/SaveZelvoTreeData.h"

#include "io/mseed/LeapSecondDating.h"
#include "io/zelvo/SaveZelvoDataPrivate.h"
#include "log/LoggerFactory.h"

#include <QDateTime>

using namespace Halvoren::Core::Log;

namespace {
QString utcText(double ms)
{
    // The text shows whole seconds only, so bounds a few milliseconds apart read the same in the
    // log.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC).toString(Qt::TextDate);
}
}

SaveZelvoTreeData::SaveZelvoTreeData(QObject* parent)
    : SaveZelvoData(parent)
{
    d_ptr->m_logger = LoggerFactory::instance().getLogger(QStringLiteral("SaveZelvoTreeData"));
}

bool SaveZelvoTreeData::formatMatch(const FormatType& format)
{
    return format == ZELVO_TREE;
}

bool SaveZelvoTreeData::needNewFile(DataPacket packet)
{
    SaveZelvoDataPrivate* d = d_func();
    // constFind adds no empty entry for an unknown node.
    const auto last = d->m_nodeIdsToLastPacketInfo.constFind(packet.nodeId);
    if (last == d->m_nodeIdsToLastPacketInfo.constEnd()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible de trouver les information associée au noeud %1 pour le packet "
                                    "démarrant à %2")
                         .arg(packet.nodeId)
                         .arg(utcText(packet.timestamp)));
        return true;
    }
    // WriterZelvo takes these three from a file's first packet, so one file cannot hold a change.
    if (packet.frequency != last->frequency || packet.sensibility != last->sensitivity || packet.unit != last->unit)
        return true;
    const QString previousHour = d->getFileNameHour(last->start);
    const QString hour = d->getFileNameHour(LeapSecondDating::datedDayTime(packet));
    // Only starts count: a packet from 10:59:59 running past 11:00 stays in its file, and the next
    // one opens another.
    if (hour != previousHour) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Changement d'horaire détecter pour le nodeId %1: %2 -> %3 démarrant a %4")
                         .arg(packet.nodeId)
                         .arg(previousHour, hour, utcText(packet.timestamp)));
        return true;
    }
    double low = 0.0;
    double high = 0.0;
    if (!d->isContinuous(*last, packet, &low, &high)) {
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Discontinuité détecté: %1 > %2 ou %3 > %4")
                         .arg(utcText(low), utcText(packet.timestamp), utcText(packet.timestamp), utcText(high)));
        return true;
    }
    return false;
}
