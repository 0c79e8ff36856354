/*
 * Shows one temporary packet file as a small tree of nodes and a stream of packets. readInfo()
 * hangs a station and its channel under the file's root node, named from the codes the file
 * carries or, without them, from its file name and first record. read() opens the file afresh and
 * emits its records under the identifier given to setNodeIdentifier(). Both take the path from
 * initialize(), which has to come first, and both finish with fileAtEnd(), on failure too.
 */
#include "io/packet/ImportPacketFileData.h"

#include "io/packet/IOPackets.h"
#include "io/zelvo/ImportZelvoChannelNode.h"
#include "io/zelvo/ImportZelvoMainNode.h"
#include "io/zelvo/ImportZelvoStationNode.h"
#include "log/LoggerFactory.h"

#include <QDataStream>
#include <QFile>
#include <QThread>

#include <cmath>

using namespace Halvoren::Core::Log;

namespace {
const QString TempSuffix = QStringLiteral("temp");
// The byte count QDataStream writes for a null QString; an empty one is written with a count of 0.
constexpr quint32 NullText = 0xFFFFFFFF;
// Longer unit texts are no unit the recorders wrote: the bytes are something else.
constexpr quint32 MaxUnitBytes = 1024;

// What a file of an earlier version, which carries no codes, tells of its channel: the
// station's abbreviation its name begins with, and the node identifier of its first record.
IOPackets::Names namesOfUncodedFile(const QString& path)
{
    // The recorders name a file after the abbreviation, minute and second of its first packet.
    constexpr int MinuteSecondLength = 4;
    IOPackets::Names names;
    const QString baseName = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
    // "ABC0512.temp" has the base name "ABC0512" and gives "ABC"; a base name of four characters
    // or fewer, such as "0512", is kept whole rather than cut to nothing.
    names.station = baseName.size() > MinuteSecondLength ? baseName.chopped(MinuteSecondLength) : baseName;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QDataStream stream(&file);
        quint32 nodeId = 0;
        stream >> nodeId;
        // A file shorter than the four bytes of an identifier leaves the channel empty, which
        // readInfo() then reports as a file without packets.
        if (stream.status() == QDataStream::Ok)
            names.channel = QString::number(nodeId);
    }
    return names;
}
}

class ImportPacketFileDataPrivate
{
public:
    void updateAcquirableNodes(const QSharedPointer<IDataSourceNode>& node)
    {
        if (node && FlagsUtils::testFlag(node->getFeatures(), IDataSourceNode::DATA))
            m_acquirableNodes.append(node);
    }

    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("ImportPacketFileData"));
    QFileInfo m_fileInfo;
    QString m_completeName;
    NodeIdentifier m_nodeId = UnknownNodeIdentifier;
    QSharedPointer<ImportZelvoMainNode> m_fileNodeRoot;
    QList<QSharedPointer<IDataSourceNode> > m_acquirableNodes;
};

ImportPacketFileData::ImportPacketFileData(QObject* parent)
    : ImportData(parent)
    , d(new ImportPacketFileDataPrivate)
{
    // The root exists from construction under a placeholder name, so getNode() returns the same
    // node before and after initialize(), which only renames it.
    d->m_fileNodeRoot.reset(new ImportZelvoMainNode(QStringLiteral("PacketFileDefaultName")));
    d->updateAcquirableNodes(d->m_fileNodeRoot);
}

ImportPacketFileData::~ImportPacketFileData() = default;

bool ImportPacketFileData::fileMatch(const QString& path)
{
    if (!path.endsWith(TempSuffix))
        return false;
    IOPackets packets;
    packets.setFileName(path);
    IOPackets::Names codes;
    // The codes alone are enough: a file that carries them matches even when no record follows
    // yet.
    if (packets.codes(&codes))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream stream(&file);
    quint32 nodeId = 0;
    double frequency = 0.0;
    double timestamp = 0.0;
    quint32 unitBytes = 0;
    // These are the first 24 bytes of a record without codes (4 + 8 + 8 + 4); a shorter file fails
    // on the stream status.
    stream >> nodeId >> frequency >> timestamp >> unitBytes;
    // A unit is UTF-16, two bytes a character, so an odd count cannot be one; the limit of 1024
    // bytes allows 512 characters.
    return stream.status() == QDataStream::Ok && std::isfinite(frequency) && frequency > 0.0
           && std::isfinite(timestamp) && (unitBytes == NullText || (unitBytes % 2 == 0 && unitBytes <= MaxUnitBytes));
}

void ImportPacketFileData::initialize(const QFileInfo& fileInfo)
{
    d->m_fileInfo = fileInfo;
    d->m_fileNodeRoot->setName(fileInfo.fileName());
    d->m_fileNodeRoot->setCompletFileName(fileInfo.canonicalFilePath());
}

void ImportPacketFileData::setCompleteName(QString completeName)
{
    d->m_completeName = completeName;
}

void ImportPacketFileData::setNodeIdentifier(unsigned int nodeId)
{
    d->m_nodeId = nodeId;
}

DataSourceNode ImportPacketFileData::getNode()
{
    return d->m_fileNodeRoot;
}

QList<QSharedPointer<IDataSourceNode> > ImportPacketFileData::getAcquirableNodes()
{
    return d->m_acquirableNodes;
}

void ImportPacketFileData::readInfo()
{
    const QString path = d->m_fileInfo.canonicalFilePath();
    IOPackets file;
    file.setFileName(path);
    IOPackets::Names names;
    // Both names are replaced together, so a station read before the codes broke off is not paired
    // with a channel found another way.
    if (!file.codes(&names))
        names = namesOfUncodedFile(path);
    if (!names.station.isEmpty() && !names.channel.isEmpty()) {
        QSharedPointer<ImportZelvoStationNode> station(new ImportZelvoStationNode(names.station));
        station->setCompletFileName(path);
        station->setParent(d->m_fileNodeRoot);
        d->m_fileNodeRoot->addStation(station);
        d->updateAcquirableNodes(station);
        QSharedPointer<ImportZelvoChannelNode> channel(new ImportZelvoChannelNode(names.channel));
        channel->setCompletFileName(path);
        channel->setParent(station);
        station->addChannel(channel, names.channel);
        d->updateAcquirableNodes(channel);
    } else {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Le fichier temporaire %1 ne contient aucun paquet").arg(path));
    }
    // Both signals go out even when no channel was found; the tree then holds the root alone.
    emit newNodeDetected();
    emit fileAtEnd();
}

void ImportPacketFileData::read()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Info,
                 tr("Lecture des données du fichier temporaire %1").arg(d->m_fileInfo.fileName()));
    IOPackets file;
    file.setFileName(d->m_fileInfo.canonicalFilePath());
    if (!file.startReading()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error,
                     tr("Impossible de lire le fichier %1").arg(d->m_fileInfo.filePath()));
        emit fileAtEnd();
        return;
    }
    // Every record of the file is the one channel's: the recorders keep a file per node.
    const QList<DataPacket> packets = file.readData();
    // The records are all in memory by now, so the file need not stay open while they are emitted.
    file.close();
    for (DataPacket packet : packets) {
        if (QThread::currentThread()->isInterruptionRequested())
            break;
        // The identifier stored in the record dates from the recording; the packet goes out under
        // the one set on this reader.
        packet.nodeId = d->m_nodeId;
        emit dataProduced(packet);
    }
    emit fileAtEnd();
}
