#include "io/mseed/ImportMSeedData.h"

#include "io/mseed/ImportMSeedChannelNode.h"
#include "io/mseed/ImportMSeedDataPrivate.h"
#include "io/mseed/ImportMSeedLocalisationNode.h"
#include "io/mseed/ImportMSeedMainNode.h"
#include "io/mseed/ImportMSeedNetworkNode.h"
#include "io/mseed/ImportMSeedStationNode.h"
#include "log/LoggerFactory.h"

#include <QByteArray>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Halvoren::Core::Log;

namespace {
// A packet gathers a channel's records up to this many samples: the containers then file a few
// large blocks instead of one per record, and a channel's packet in the making stays small.
constexpr int MaxSamplesPerPacket = 1 << 16;
// A record continues a packet when it starts this close to the packet's sample grid, in sample
// periods: record start times are rounded to the file's time resolution.
constexpr double GridTolerance = 1e-3;
// The samples the tree's pass keeps for the channels at most, 160 MB: a larger file is read
// again for the channels selected, rather than held whole in memory.
constexpr qint64 MaxHeldSamples = 20000000;
// Bytes examined at once when sorting out the bytes the library stepped over.
constexpr qint64 SkippedChunkBytes = 512 * MINRECLEN;

enum class SlotStart { Unknown, DataRecord, ControlHeader, BlankRecord };

bool isSequenceNumber(const char* bytes)
{
    for (int i = 0; i < 6; ++i) {
        const char c = bytes[i];
        if (!(c >= '0' && c <= '9') && c != ' ' && c != '\0')
            return false;
    }
    return true;
}

// What a slot of skipped bytes starts with: a data record the library could not read, a control
// header of a SEED volume (volume, abbreviation, station or time span index), a blank or noise
// record, or nothing the format knows.
SlotStart slotStart(const char* bytes, qint64 size)
{
    if (size >= 48 && MS_ISVALIDBLANK(bytes))
        return SlotStart::BlankRecord;
    if (size >= 27 && MS_ISVALIDHEADER(bytes))
        return SlotStart::DataRecord;
    if (size >= 8 && isSequenceNumber(bytes)
        && (bytes[6] == 'V' || bytes[6] == 'A' || bytes[6] == 'S' || bytes[6] == 'T')
        && (bytes[7] == ' ' || bytes[7] == '*'))
        return SlotStart::ControlHeader;
    return SlotStart::Unknown;
}

// The records of one file, read with a reading state of their own so that several readers
// may run at once; the state is released when the file goes out of scope. The bytes between
// the records it returns are sorted into those the library skips by design and damage.
class RecordFile
{
public:
    explicit RecordFile(const QString& path)
        : m_path(path)
        , m_encodedPath(QFile::encodeName(path))
        , m_size(QFileInfo(path).size())
    {
    }
    ~RecordFile() { ms_readmsr_r(&m_state, &m_record, nullptr, 0, nullptr, nullptr, 0, 0, 0); }

    // MS_NOERROR with the next data record, MS_ENDOFFILE at the end, another code when reading
    // had to stop. When samples are decoded, a record whose samples do not decode is skipped.
    int next(bool decodeSamples)
    {
        off_t position = 0;
        const int result = ms_readmsr_r(&m_state, &m_record, m_encodedPath.constData(), 0, &position, nullptr, 1,
                                        decodeSamples ? 1 : 0, 0);
        if (result == MS_NOERROR) {
            sortSkipped(m_position, position);
            if (m_firstDamage >= 0 && m_damageBeforeRecord < 0)
                m_damageBeforeRecord = m_firstDamage;
            m_position = qMax(m_position, qint64(position) + m_record->reclen);
        } else if (result == MS_ENDOFFILE) {
            sortSkipped(m_position, m_size);
            m_position = m_size;
        } else {
            addDamage(m_position, qMax<qint64>(0, m_size - m_position));
            m_position = m_size;
        }
        return result;
    }
    MSRecord* record() const { return m_record; }
    // Bytes that gave no data record: damaged or foreign bytes, records cut short or whose
    // samples do not decode, and what was left when reading had to stop.
    qint64 damagedBytes() const { return m_damagedBytes; }
    // Bytes the library skips on purpose: control headers of SEED volumes, blank or noise records.
    qint64 skippedBytes() const { return m_skippedBytes; }
    // Offset of the first damaged byte that a readable record follows, -1 when the damage, if
    // any, lies only at the end of the file (a record cut short, trailing bytes).
    qint64 damageBeforeRecord() const { return m_damageBeforeRecord; }

private:
    void addDamage(qint64 offset, qint64 bytes)
    {
        if (bytes > 0 && m_firstDamage < 0)
            m_firstDamage = offset;
        m_damagedBytes += bytes;
    }

    // Slot by slot of the library's smallest record length: a slot that starts like a control
    // header or a blank record begins skipped bytes, one that starts like a data record or
    // bytes before any such start are damage; the other slots go with the slot before them.
    void sortSkipped(qint64 from, qint64 to)
    {
        if (to <= from)
            return;
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(from)) {
            addDamage(from, to - from);
            return;
        }
        bool skipped = false;
        for (qint64 chunkStart = from; chunkStart < to;) {
            const QByteArray chunk = file.read(qMin(SkippedChunkBytes, to - chunkStart));
            if (chunk.isEmpty()) {
                addDamage(chunkStart, to - chunkStart);
                return;
            }
            for (int offset = 0; offset < chunk.size(); offset += MINRECLEN) {
                switch (slotStart(chunk.constData() + offset, chunk.size() - offset)) {
                case SlotStart::DataRecord:
                    skipped = false;
                    break;
                case SlotStart::ControlHeader:
                case SlotStart::BlankRecord:
                    skipped = true;
                    break;
                case SlotStart::Unknown:
                    break;
                }
                const qint64 bytes = qMin(MINRECLEN, chunk.size() - offset);
                if (skipped)
                    m_skippedBytes += bytes;
                else
                    addDamage(chunkStart + offset, bytes);
            }
            chunkStart += chunk.size();
        }
    }

    QString m_path;
    QByteArray m_encodedPath;
    qint64 m_size = 0;
    // End of the last record returned.
    qint64 m_position = 0;
    qint64 m_damagedBytes = 0;
    qint64 m_skippedBytes = 0;
    qint64 m_firstDamage = -1;
    qint64 m_damageBeforeRecord = -1;
    MSFileParam* m_state = nullptr;
    MSRecord* m_record = nullptr;
};

QString codeOf(const char* code)
{
    return QString::fromLatin1(code);
}

// The four codes of a record's channel, compared with the next records' without building texts.
struct ChannelCodes
{
    explicit ChannelCodes(const MSRecord* record)
    {
        qstrncpy(network, record->network, sizeof network);
        qstrncpy(station, record->station, sizeof station);
        qstrncpy(location, record->location, sizeof location);
        qstrncpy(channel, record->channel, sizeof channel);
    }
    bool matches(const MSRecord* record) const
    {
        return qstrncmp(channel, record->channel, sizeof channel) == 0
               && qstrncmp(station, record->station, sizeof station) == 0
               && qstrncmp(location, record->location, sizeof location) == 0
               && qstrncmp(network, record->network, sizeof network) == 0;
    }

    char network[sizeof MSRecord::network];
    char station[sizeof MSRecord::station];
    char location[sizeof MSRecord::location];
    char channel[sizeof MSRecord::channel];
};

// One channel met in a decoding pass: whether its samples are wanted and the packet in the making.
struct ChannelPass
{
    explicit ChannelPass(const MSRecord* record) : codes(record) {}

    ChannelCodes codes;
    bool wanted = false;
    NodeIdentifier nodeId = UnknownNodeIdentifier;
    // The tree's node of the channel and the packets held for it, when the pass builds the tree.
    QSharedPointer<ImportFileNode> node;
    QList<DataPacket> decoded;
    DataPacket packet;
    hptime_t packetStart = 0;
    bool gathering = false;
    // Every record of the channel so far holds text.
    bool text = true;
};

// Appends the record's decoded samples as doubles; false, with nothing appended, for a sample
// type it does not know. Characters of text records count as signed 8-bit numbers.
template <typename Sample>
void appendConverted(const void* samples, int count, QVector<double>& values)
{
    const int start = values.size();
    values.resize(start + count);
    const auto* typed = static_cast<const Sample*>(samples);
    std::copy(typed, typed + count, values.data() + start);
}

bool appendSamples(const MSRecord* record, QVector<double>& values)
{
    const int count = int(record->numsamples);
    switch (record->sampletype) {
    case 'i':
        appendConverted<int32_t>(record->datasamples, count, values);
        return true;
    case 'f':
        appendConverted<float>(record->datasamples, count, values);
        return true;
    case 'd':
        appendConverted<double>(record->datasamples, count, values);
        return true;
    case 'a':
        appendConverted<signed char>(record->datasamples, count, values);
        return true;
    default:
        return false;
    }
}

// Whether the record holds a positive leap second: its header flags one (activity flag bit 4),
// or dates its first sample in second 60, which the library reads as the next minute's first.
bool holdsLeapSecond(const MSRecord* record)
{
    return record->fsdh && ((record->fsdh->act_flags & 0x10) != 0 || record->fsdh->start_time.sec == 60);
}

// Whether the record, at the packet's rate, starts on the packet's sample grid right after it.
// The times count no leap second: past a packet that holds one, only a record of the same leap
// second continues it on that grid.
bool continuesPacket(const ChannelPass& channel, const MSRecord* record)
{
    if (!channel.gathering || record->numsamples <= 0 || record->samprate != channel.packet.frequency)
        return false;
    if (channel.packet.leapSecond && !holdsLeapSecond(record))
        return false;
    const double period = double(HPTMODULUS) / record->samprate;
    const double expected = double(channel.packetStart) + channel.packet.values.size() * period;
    return std::abs(double(record->starttime) - expected) <= std::max(1.0, GridTolerance * period);
}

// Decodes every record of the file once. `resolve` decides, the first time a channel is met,
// whether its samples are wanted; `deliver` takes each finished packet of a wanted channel.
// Returns the channels met, in the order of their first record.
template <typename Resolve, typename Deliver>
std::vector<ChannelPass> decodeRecords(ImportMSeedDataPrivate* d, Resolve resolve, Deliver deliver)
{
    std::vector<ChannelPass> channels;
    const QString path = d->m_fileInfo.canonicalFilePath();
    if (path.isEmpty())
        return channels;

    const auto finish = [&deliver](ChannelPass& channel) {
        if (!channel.gathering)
            return;
        channel.gathering = false;
        if (channel.packet.values.capacity() > 2 * channel.packet.values.size())
            channel.packet.values.squeeze();
        deliver(channel, channel.packet);
        channel.packet = DataPacket();
    };

    RecordFile file(path);
    size_t current = 0;
    int result = MS_NOERROR;
    QThread* const thread = QThread::currentThread();
    while (!thread->isInterruptionRequested() && (result = file.next(true)) == MS_NOERROR) {
        MSRecord* const record = file.record();
        if (current >= channels.size() || !channels[current].codes.matches(record)) {
            current = 0;
            while (current < channels.size() && !channels[current].codes.matches(record))
                ++current;
            if (current == channels.size()) {
                channels.emplace_back(record);
                resolve(record, channels.back());
            }
        }
        ChannelPass& channel = channels[current];
        channel.text = channel.text && record->sampletype == 'a';
        if (!channel.wanted)
            continue;
        if (continuesPacket(channel, record) && channel.packet.values.size() + record->numsamples <= MaxSamplesPerPacket
            && appendSamples(record, channel.packet.values)) {
            channel.packet.leapSecond = channel.packet.leapSecond || holdsLeapSecond(record);
            continue;
        }
        finish(channel);
        // Room for the whole packet at once: the samples joined to it are never copied again.
        if (record->samprate > 0.0 && record->numsamples > 0 && record->numsamples < MaxSamplesPerPacket)
            channel.packet.values.reserve(MaxSamplesPerPacket);
        d->fillDataPacket(record, channel.packet);
        channel.packet.nodeId = channel.nodeId;
        channel.packetStart = record->starttime;
        channel.gathering = true;
        // A record without samples or rate starts no run of samples: it goes on its own.
        if (channel.packet.values.isEmpty() || !(record->samprate > 0.0))
            finish(channel);
    }
    for (ChannelPass& channel : channels)
        finish(channel);
    d->reportDamage(path, result, file.damagedBytes(), file.skippedBytes(), file.damageBeforeRecord());
    return channels;
}
}

ImportMSeedDataPrivate::ImportMSeedDataPrivate()
    : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("ImportMSeedData")))
{
}

ImportMSeedDataPrivate::~ImportMSeedDataPrivate() = default;

void ImportMSeedDataPrivate::fillDataPacket(MSRecord* record, DataPacket& packet)
{
    packet.nodeId = m_nodeId;
    packet.frequency = record->samprate;
    // Microseconds kept: truncating each record's start to the millisecond would shift records
    // against each other by up to a sample period at high rates.
    packet.timestamp = double(record->starttime) / 1000.0;
    packet.leapSecond = holdsLeapSecond(record);
    packet.unit = m_unit;
    packet.sensibility = m_sensitivity;
    packet.values.clear();
    if (record->numsamples <= 0) {
        HALVOREN_LOG(m_logger, LogLevels::Warn, QObject::tr("Aucune donnée d'échantillon dans ce paquet"));
        return;
    }
    if (!appendSamples(record, packet.values))
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     QObject::tr("Format de données inconnu : %1").arg(QLatin1Char(record->sampletype)));
}

void ImportMSeedDataPrivate::reportDamage(const QString& path, int result, qint64 damagedBytes, qint64 skippedBytes,
                                          qint64 damageBeforeRecord)
{
    if (result == MS_NOERROR)
        return; // stopped on request
    if (skippedBytes > 0)
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral("Fichier miniSEED %1 : %2 octets d'en-têtes de contrôle ou d'enregistrements vides "
                                    "ignorés")
                         .arg(path)
                         .arg(skippedBytes));
    if (damagedBytes <= 0)
        return;
    // Damage the records after it survived is no end of file: where it starts tells the
    // operator which part of the recording is missing.
    const QString reason = damageBeforeRecord >= 0
        ? ImportMSeedData::tr("enregistrement illisible à l'octet %1").arg(damageBeforeRecord)
        : result == MS_ENDOFFILE ? ImportMSeedData::tr("fin de fichier") : QString::fromLatin1(ms_errorstr(result));
    HALVOREN_LOG(m_logger, LogLevels::Error,
                 // The count picks the plural form; the size is written in full.
                 ImportMSeedData::tr("Fichier miniSEED %1 endommagé : %2 octets ne forment aucun enregistrement "
                                     "lisible (%3) ; les enregistrements lus sont conservés",
                                     nullptr, int(qMin<qint64>(damagedBytes, INT_MAX)))
                     .arg(path)
                     .arg(damagedBytes)
                     .arg(reason));
}

void ImportMSeedDataPrivate::updateAcquirableNodes(QSharedPointer<IDataSourceNode> node)
{
    if (node && FlagsUtils::testFlag(node->getFeatures(), IDataSourceNode::DATA))
        m_acquirablesNodes.append(node);
}

ImportMSeedData::ImportMSeedData(QObject* parent)
    : ImportMSeedData(parent, *new ImportMSeedDataPrivate)
{
}

ImportMSeedData::ImportMSeedData(QObject* parent, ImportMSeedDataPrivate& dd)
    : ImportData(parent)
    , d_ptr(&dd)
{
}

ImportMSeedData::~ImportMSeedData()
{
    delete d_ptr;
}

bool ImportMSeedData::fileMatch(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    RecordFile file(info.canonicalFilePath());
    return file.next(false) == MS_NOERROR;
}

void ImportMSeedData::initialize(const QFileInfo& fileInfo)
{
    QSharedPointer<ImportMSeedMainNode> root(new ImportMSeedMainNode(QStringLiteral("MSeedDefaultName")));
    d_ptr->m_fileNodeRoot = root;
    d_ptr->updateAcquirableNodes(root);
    d_ptr->m_fileInfo = fileInfo;
    root->setCompletFileName(fileInfo.canonicalFilePath());
    root->setName(fileInfo.fileName());
}

void ImportMSeedData::setCompleteName(QString completeName)
{
    d_ptr->m_completeName = completeName;
}

void ImportMSeedData::setNodeIdentifier(unsigned int nodeId)
{
    d_ptr->m_nodeId = nodeId;
}

bool ImportMSeedData::setNodesToRead(const AcquisitionNodes& nodes)
{
    d_ptr->m_channelsToRead.clear();
    for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it) {
        // A channel's codes are the names of its node and of the location, station and network above it.
        QStringList codes;
        for (DataSourceNode node = it.value(); node && codes.size() < 4; node = node->getParent())
            codes.prepend(node->getName());
        if (codes.size() == 4)
            d_ptr->m_channelsToRead.append({it.key(), codes});
    }
    return true;
}

DataSourceNode ImportMSeedData::getNode()
{
    return d_ptr->m_fileNodeRoot;
}

QList<QSharedPointer<IDataSourceNode> > ImportMSeedData::getAcquirableNodes()
{
    return d_ptr->m_acquirablesNodes;
}

void ImportMSeedData::readInfo()
{
    if (!d_ptr->m_fileInfo.exists()) {
        HALVOREN_LOG(d_ptr->m_logger, LogLevels::Debug,
                     QStringLiteral("Impossible d'importer le fichier %1 car il n'existe pas")
                         .arg(d_ptr->m_fileInfo.filePath()));
        emit fileAtEnd();
        return;
    }
    // The tree comes from the records whose samples decode, and the samples are held for the
    // channels selected once the tree is announced: the file is decoded once for both.
    qint64 heldSamples = 0;
    std::vector<ChannelPass> channels = decodeRecords(
        d_ptr,
        [this](MSRecord* record, ChannelPass& channel) {
            channel.node = updateMSeedMainNode(record);
            channel.wanted = !channel.node.isNull();
        },
        [&heldSamples](ChannelPass& channel, DataPacket& packet) {
            heldSamples += packet.values.size();
            if (heldSamples <= MaxHeldSamples)
                channel.decoded.append(packet);
        });
    for (ChannelPass& channel : channels) {
        if (!channel.node)
            continue;
        channel.node->setTextChannel(channel.text);
        if (heldSamples <= MaxHeldSamples)
            channel.node->holdDecodedPackets(channel.decoded);
    }
    emit newNodeDetected();
    emit fileAtEnd();
}

void ImportMSeedData::read()
{
    decodeRecords(
        d_ptr,
        [this](MSRecord* record, ChannelPass& channel) {
            channel.nodeId = nodeOfRecord(record);
            channel.wanted = channel.nodeId != UnknownNodeIdentifier;
        },
        [this](ChannelPass&, DataPacket& packet) { emit dataProduced(packet); });
    emit fileAtEnd();
}

QSharedPointer<ImportFileNode> ImportMSeedData::updateMSeedMainNode(MSRecord* record)
{
    const auto root = d_ptr->m_fileNodeRoot.dynamicCast<ImportMSeedMainNode>();
    if (!root)
        return {};
    const QString path = d_ptr->m_fileInfo.canonicalFilePath();
    const auto adopt = [&](const QSharedPointer<ImportFileNode>& node, const QSharedPointer<ImportFileNode>& parent) {
        node->setCompletFileName(path);
        node->setParent(parent);
        d_ptr->updateAcquirableNodes(node);
    };

    QSharedPointer<ImportMSeedNetworkNode> network = root->getNetwork(codeOf(record->network));
    if (!network) {
        network.reset(new ImportMSeedNetworkNode(codeOf(record->network)));
        adopt(network, root);
        root->addNetwork(network);
    }
    QSharedPointer<ImportMSeedStationNode> station = network->getStation(codeOf(record->station));
    if (!station) {
        station.reset(new ImportMSeedStationNode(codeOf(record->station)));
        adopt(station, network);
        network->addStation(station);
    }
    QSharedPointer<ImportMSeedLocalisationNode> location = station->getLocalisation(codeOf(record->location));
    if (!location) {
        location.reset(new ImportMSeedLocalisationNode(codeOf(record->location)));
        adopt(location, station);
        station->addLocalisation(location);
    }
    QSharedPointer<ImportMSeedChannelNode> channel = location->getChannel(codeOf(record->channel));
    if (!channel) {
        channel.reset(new ImportMSeedChannelNode(codeOf(record->channel)));
        adopt(channel, location);
        location->addChannel(channel);
    }
    return channel;
}

NodeIdentifier ImportMSeedData::nodeOfRecord(MSRecord* record)
{
    const QStringList codes{codeOf(record->network), codeOf(record->station), codeOf(record->location),
                            codeOf(record->channel)};
    for (const ImportMSeedDataPrivate::ChannelToRead& channel : qAsConst(d_ptr->m_channelsToRead)) {
        if (channel.codes == codes)
            return channel.nodeId;
    }
    // A complete name is compared whole: a code may itself hold a "/".
    if (d_ptr->m_completeName == d_ptr->m_fileInfo.fileName() + QLatin1Char('/') + codes.join(QLatin1Char('/')))
        return d_ptr->m_nodeId;
    return UnknownNodeIdentifier;
}
