#include "io/mseed/SaveMSeedData.h"

#include "io/WriteFailureCause.h"
#include "io/mseed/SaveMSeedDataPrivate.h"
#include "io/mseed/WriterMSeed.h"
#include "log/LoggerFactory.h"

#include <QFileInfo>

using namespace Halvoren::Core::Log;

namespace {
// The record writer's code fields hold 10 characters.
constexpr int CodeLength = 10;
}

QString SaveMSeedDataPrivate::computeFileName(const DataPacket& packet)
{
    const double t = packet.timestamp;
    return baseName() + QStringLiteral("save_") + getFileNameYear(t) + getFileNameMonth(t) + getFileNameDayOfMonth(t)
           + QLatin1Char('_') + getFileNameHour(t) + getFileNameMin(t) + getFileNameSec(t) + QStringLiteral(".mseed");
}

void SaveMSeedDataPrivate::noteNewFile(const QString& fileName)
{
    Q_UNUSED(fileName)
}

QString SaveMSeedDataPrivate::computeHealthStateFileName(const HealthStatePacket& packet)
{
    if (!m_nodeIdsToNodeInfo.contains(packet.nodeId))
        return baseName();
    return baseName() + QStringLiteral("healthState.ini");
}

// A station level named "STA_LOC" (the VR7 carries the location in the station's name) gives
// the station and location codes of its records when the tree has no location level.
SaveMSeedDataPrivate::StreamCodes SaveMSeedDataPrivate::streamCodes(const NodeInfo& info)
{
    StreamCodes codes{info.network, info.station, info.location, info.channel};
    const int separator = info.station.indexOf(QLatin1Char('_'));
    if (separator >= 0 && !info.hasLocationLevel) {
        codes.station = info.station.left(separator);
        codes.location = info.station.mid(separator + 1);
    }
    return codes;
}

SaveMSeedData::SaveMSeedData(QObject* parent)
    : SaveMSeedData(parent, *new SaveMSeedDataPrivate)
{
}

SaveMSeedData::SaveMSeedData(QObject* parent, SaveMSeedDataPrivate& dd)
    : SaveData(parent, dd)
{
    d_ptr->m_logger = LoggerFactory::instance().getLogger(QStringLiteral("SaveMSeedData"));
}

SaveMSeedDataPrivate* SaveMSeedData::d_func() const
{
    return static_cast<SaveMSeedDataPrivate*>(d_ptr.data());
}

bool SaveMSeedData::formatMatch(const FormatType& format)
{
    return format == MSEED_SINGLE_FILE;
}

bool SaveMSeedData::needNewFile(DataPacket packet)
{
    return !d_func()->m_nodeIdsToWriter.contains(packet.nodeId);
}

void SaveMSeedData::onDataPacketToSave(DataPacket packet)
{
    SaveMSeedDataPrivate* d = d_func();
    const auto info = d->m_nodeIdsToNodeInfo.constFind(packet.nodeId);
    if (info == d->m_nodeIdsToNodeInfo.constEnd())
        return;

    if (needNewFile(packet)) {
        const QString fileName = d->computeFileName(packet);
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Détection d'un nouveau fichier mseed %1 pour l'écriture des données").arg(fileName));
        d->noteNewFile(fileName);
        QSharedPointer<WriterMSeed> writer(new WriterMSeed);
        d->m_nodeIdsToWriter.insert(packet.nodeId, writer);
        // The writer keeps the name even when the folder cannot be made: the next packets try again.
        WriteFailureCause::makeFolderOf(fileName, nullptr);
        writer->setFileName(fileName);
    }

    const QSharedPointer<WriterMSeed> writer = d->m_nodeIdsToWriter.value(packet.nodeId);
    // A file that did not open (a full or read-only disk) is tried again with each packet. The
    // first step that failed tells why: a folder that could not be made, else the writer's.
    QString folderFault;
    if (!writer->isOpen() && WriteFailureCause::makeFolderOf(writer->getFileName(), &folderFault))
        writer->setFileName(writer->getFileName());
    const QString output = QStringLiteral("data:%1").arg(packet.nodeId);
    if (writer->isOpen()) {
        const SaveMSeedDataPrivate::StreamCodes codes = SaveMSeedDataPrivate::streamCodes(*info);
        writer->setNetwork(codes.network.left(CodeLength));
        writer->setLocation(codes.location.left(CodeLength));
        writer->setChannel(codes.channel.left(CodeLength));
        writer->setStation(codes.station.left(CodeLength));
        writer->setDataPacket(packet);
        if (writer->write()) {
            d->noteWriteSuccess(output, writer->getFileName());
            return;
        }
    }
    d->noteWriteFailure(output, writer->getFileName(), folderFault.isEmpty() ? writer->errorString() : folderFault,
                        packet.values.size());
}

void SaveMSeedData::onStopRecording()
{
    // The files close with their writers, when this object goes.
    emit writingFinished();
}
