/*
 * Holds the base of a recording writer that file formats build on: date parts and node names for
 * building file names, the saving of health-state packets, and the reporting of write failures.
 * updateAcquisitionMap() caches the names found by walking up each new node's parents. A
 * health-state packet gets a file name, then its folder, then a writer of its own, and the outcome
 * goes to noteWriteSuccess() or noteWriteFailure(). These two feed one shared fault tracker, which
 * decides when the fault signal is emitted.
 */
#include "io/SaveData.h"

#include "io/SaveDataPrivate.h"
#include "io/WriteFailureCause.h"
#include "io/healthState/WriterHealthState.h"
#include "log/LoggerFactory.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Halvoren::Core::Log;

namespace {
// File names take the UTC date and time of a packet, truncated to whole milliseconds.
QDateTime utcOf(double ms)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
}

QString twoDigits(int value)
{
    // The width is a minimum filled with zeros: 7 gives "07" and 12 stays "12".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
}

SaveDataPrivate::SaveDataPrivate()
    : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("SaveData")))
{
}

SaveDataPrivate::~SaveDataPrivate() = default;

QString SaveDataPrivate::baseName() const
{
    // The trailing slash matters: a record folder "/data" gives "/data/", whose file name part is
    // empty. Returned unchanged by computeHealthStateFileName(), it makes
    // onHealthStatePacketToSave() write nothing.
    return m_recordFolder + QLatin1Char('/');
}

QString SaveDataPrivate::computeFileName(const DataPacket& packet)
{
    Q_UNUSED(packet)
    return baseName();
}

QString SaveDataPrivate::computeHealthStateFileName(const HealthStatePacket& packet)
{
    Q_UNUSED(packet)
    return baseName();
}

QString SaveDataPrivate::getFileNameHour(double ms) const
{
    return twoDigits(utcOf(ms).time().hour());
}

QString SaveDataPrivate::getFileNameDayOfYear(double ms) const
{
    // Three digits, counted from 1 on January 1st: 2678400000 ms is 1 February 1970, day 32, hence
    // "032".
    return QStringLiteral("%1").arg(utcOf(ms).date().dayOfYear(), 3, 10, QLatin1Char('0'));
}

QString SaveDataPrivate::getFileNameDayOfMonth(double ms) const
{
    return twoDigits(utcOf(ms).date().day());
}

QString SaveDataPrivate::getFileNameYear(double ms) const
{
    return QString::number(utcOf(ms).date().year());
}

QString SaveDataPrivate::getFileNameMonth(double ms) const
{
    return twoDigits(utcOf(ms).date().month());
}

QString SaveDataPrivate::getFileNameMin(double ms) const
{
    return twoDigits(utcOf(ms).time().minute());
}

QString SaveDataPrivate::getFileNameSec(double ms) const
{
    return twoDigits(utcOf(ms).time().second());
}

void SaveDataPrivate::noteWriteFailure(const QString& output, const QString& fileName, const QString& reason,
                                       int samples)
{
    // The tracker returns true only for the failures to announce, so listeners are not signalled
    // for each lost packet. q_ptr must be set by then, which the SaveData constructor does.
    if (m_writeFaults.onFailure(output, fileName, reason, samples))
        emit q_ptr->writeFaultStateChanged(true);
}

void SaveDataPrivate::noteWriteSuccess(const QString& output, const QString& fileName)
{
    if (m_writeFaults.onSuccess(output, fileName))
        emit q_ptr->writeFaultStateChanged(false);
}

void SaveDataPrivate::closeRecording(QList<unsigned int> nodeIds)
{
    // Nothing is kept open at this level. updateAcquisitionMap() makes this call on each update,
    // even with an empty list.
    Q_UNUSED(nodeIds)
}

QString SaveDataPrivate::getNodeName(DataSourceNode node, IDataSourceNode::NodeType type) const
{
    const QString startName = node ? node->getName() : QString();
    QString result;
    // Kept apart from the result, because a matching node may itself have an empty name and must
    // not then receive a default.
    bool found = false;
    // The walk goes up to the root, so the match nearest to the root wins.
    for (DataSourceNode current = node; current; current = current->getParent()) {
        // The starting node is tested too, so asking a channel node for CHANNEL can return its own
        // name.
        if (current->getProperty(IDataSourceNode::NodeTypeProperty).toInt() != type)
            continue;
        if (!found) {
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         QStringLiteral("Le noeud parent %1 du noeud %2 a été trouvé avec le type recherché %3")
                             .arg(current->getName(), startName)
                             .arg(int(type)));
        } else {
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         QStringLiteral("Attention: plusieurs noeuds parent du noeud %1 sont de même type %2")
                             .arg(startName)
                             .arg(int(type)));
        }
        result = current->getName();
        found = true;
    }
    // Only network and location have a default, "XX" and "00"; a missing station or channel gives
    // an empty string. A null node skips the walk and ends here too.
    if (!found) {
        if (type == IDataSourceNode::NETWORK)
            result = QStringLiteral("XX");
        else if (type == IDataSourceNode::LOCALISATION)
            result = QStringLiteral("00");
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Attention: Aucun noeud parent du noeud %1 a été trouvé avec le type recherché %2")
                         .arg(startName)
                         .arg(int(type)));
    }
    return result;
}

SaveData::SaveData(QObject* parent)
    : SaveData(parent, *new SaveDataPrivate)
{
}

SaveData::SaveData(QObject* parent, SaveDataPrivate& dd)
    : QObject(parent)
    , d_ptr(&dd)
{
    // d_ptr now owns dd, which must therefore come from new. The back pointer is set here for
    // derived classes' private objects as well.
    d_ptr->q_ptr = this;
}

SaveData::~SaveData() = default;

bool SaveData::isInWriteFault() const
{
    return d_ptr->m_writeFaults.isInError();
}

void SaveData::setRecordFolder(QString folder)
{
    d_ptr->m_recordFolder = folder;
}

void SaveData::updateAcquisitionMap(AcquisitionNodes nodes)
{
    QList<unsigned int> nodesToClose;
    for (auto it = d_ptr->m_nodeIdsToNodeInfo.constBegin(); it != d_ptr->m_nodeIdsToNodeInfo.constEnd(); ++it) {
        // Taking known ids out of the by-value copy leaves only the new nodes for the second loop.
        // A node already known keeps its stored names, even if its tree has changed since.
        if (nodes.remove(it.key()) == 0)
            nodesToClose.append(it.key());
    }
    d_ptr->closeRecording(nodesToClose);

    for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it) {
        const DataSourceNode node = it.value();
        if (!node)
            continue;
        SaveDataPrivate::NodeInfo info;
        info.channel = d_ptr->getNodeName(node, IDataSourceNode::CHANNEL);
        info.location = d_ptr->getNodeName(node, IDataSourceNode::LOCALISATION);
        info.station = d_ptr->getNodeName(node, IDataSourceNode::STATION);
        info.network = d_ptr->getNodeName(node, IDataSourceNode::NETWORK);
        info.currentLvl =
            static_cast<IDataSourceNode::NodeType>(node->getProperty(IDataSourceNode::NodeTypeProperty).toInt());
        // The location name alone cannot tell a real level from the "00" default, so the flag
        // records whether such a level exists. The walk stops at the first one found.
        for (DataSourceNode current = node; current && !info.hasLocationLevel; current = current->getParent())
            info.hasLocationLevel =
                current->getProperty(IDataSourceNode::NodeTypeProperty).toInt() == IDataSourceNode::LOCALISATION;
        d_ptr->m_nodeIdsToNodeInfo.insert(it.key(), info);
        HALVOREN_LOG(d_ptr->m_logger, LogLevels::Debug,
                     QStringLiteral("Insertion d'un couple nodeid <-> node info:(%1 <-> %2, %3, %4, %5, %6)")
                         .arg(it.key())
                         .arg(info.channel, info.location, info.station, info.network)
                         .arg(int(info.currentLvl)));
    }
}

void SaveData::onHealthStatePacketToSave(HealthStatePacket packet)
{
    const QString fileName = d_ptr->computeHealthStateFileName(packet);
    // A file name without a file (a node without names) is refused by design, not a fault.
    if (QFileInfo(fileName).fileName().isEmpty())
        return;
    // The key carries the node id, such as "healthState:7" for node 7, so each node's health-state
    // output is reported separately.
    const QString output = QStringLiteral("healthState:%1").arg(packet.nodeId);
    QString folderFault;
    if (!WriteFailureCause::makeFolderOf(fileName, &folderFault)) {
        d_ptr->noteWriteFailure(output, fileName, folderFault, 0);
        return;
    }
    WriterHealthState writer;
    writer.setFileName(fileName);
    // If the start fails, the packet is not written, yet close() still runs before the outcome is
    // reported.
    const bool written = writer.startWriting() && writer.writeHealthState(packet);
    writer.close();
    if (written)
        d_ptr->noteWriteSuccess(output, fileName);
    else
        d_ptr->noteWriteFailure(output, fileName, writer.errorString(), 0);
}
