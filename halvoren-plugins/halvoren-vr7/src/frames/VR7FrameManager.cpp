/*
 * Turns the device's byte stream into decoded frames, sample packets and health states. push()
 * gathers bytes; processNMEAFrame() or processSeedLinkPacket() then takes items out, sentences
 * going to decodeSentence() and stream records to decodeRecord(). Answers fill the shared
 * log-channel information and the configuration records before frameReceived tells the listeners,
 * and a periodic log, decoded line by line, closes with one health-state packet. Node, unit and
 * sensitivity lookups are remembered per source and must be forgotten when something they rest on
 * changes. initialize() comes before setWorkingConfiguration(), since it points both
 * configurations at one record.
 */
#include "frames/VR7FrameManager.h"

#include "frames/VR7AnswerParsers.h"
#include "frames/VR7FrameManagerPrivate.h"
#include "frames/VR7Frames.h"
#include "frames/VR7HealthStatePacketBuilder.h"
#include "nodes/VR7DeviceNodeTree.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Utils/SilentLogger.h"
#include "utils/timeConversion/UtcText.h"

#include <QDateTime>
#include <QIODevice>

using namespace Halvoren::Core::Log;

const QString VR7FrameManager::CHANNELLKO = QStringLiteral("LKO");
const QString VR7FrameManager::CHANNELLDO = QStringLiteral("LDO");

namespace {

QString text(const QByteArray& field)
{
    return QString::fromLatin1(field);
}

QString bufferModeText(SerialBufferMode mode)
{
    switch (mode) {
    case NMEA:
        return QStringLiteral("NMEA");
    case SEEDLINK:
        return QStringLiteral("SEEDLINK");
    }
    return QStringLiteral("INCONNU !");
}

} // namespace

VR7FrameManager::VR7FrameManager(QObject* parent)
    : QObject(parent), d(new VR7FrameManagerPrivate)
{
    // Registered under both names so that a frame can travel through queued connections, whose
    // argument types Qt looks up by name.
    qRegisterMetaType<VR7Frame>("VR7Frame");
    qRegisterMetaType<VR7Frame>("NMEAFrame");
    // The frame manager works on a record of its own until the data source hands its own.
    d->m_internConfig.reset(new VR7InternalConfiguration);
    d->m_workingConfig = d->m_internConfig;
    d->m_configurationFiling.setRecords(d->m_workingConfig, d->m_internConfig);
    // The gain of 1 stands until a full status answer comes, and the two channel names until an
    // ADCENV answer brings the device's own.
    d->m_logChannelInfo.healthStateStr.gain = 1;
    d->m_logChannelInfo.adcEnvStr.LKOName = CHANNELLKO;
    d->m_logChannelInfo.adcEnvStr.LDOName = CHANNELLDO;
}

VR7FrameManager::~VR7FrameManager() = default;

void VR7FrameManager::initialize(QSharedPointer<VR7InternalConfiguration> intconf, VR7InternalState* vr7InternalState,
                                 VR7PeriodicCalibrationParameters* periodicCalibrationParameters)
{
    // A null configuration keeps the record made in the constructor. Otherwise both roles go to
    // the record given, which undoes an earlier setWorkingConfiguration().
    if (intconf) {
        d->m_internConfig = intconf;
        d->m_workingConfig = intconf;
        d->m_configurationFiling.setRecords(d->m_workingConfig, d->m_internConfig);
    }
    // Units and sensitivities come from the configuration.
    connect(d->m_internConfig.data(), &VR7InternalConfiguration::configChanged, this, [this] { d->forgetDecodings(); });
    d->m_internalState = vr7InternalState;
    d->m_periodicCalibrationParameters = periodicCalibrationParameters;
}

void VR7FrameManager::setWorkingConfiguration(QSharedPointer<VR7InternalConfiguration> working)
{
    // Returning for the record already in use also avoids connecting to its signal a second time.
    if (!working || working == d->m_workingConfig)
        return;
    d->m_workingConfig = working;
    d->m_configurationFiling.setRecords(d->m_workingConfig, d->m_internConfig);
    connect(working.data(), &VR7InternalConfiguration::configChanged, this, [this] { d->forgetDecodings(); });
}

void VR7FrameManager::onSentenceSent(const QByteArray& sentence)
{
    d->m_configurationFiling.onSentenceSent(sentence);
}

void VR7FrameManager::forgetAskedQuestions()
{
    d->m_configurationFiling.forgetQuestions();
}

bool VR7FrameManager::configurationAwaitsRestart() const
{
    return d->m_configurationFiling.awaitsRestart();
}

void VR7FrameManager::setLogger(HalvorenLogger logger)
{
    d->m_logger = SilentLogger::orSilent(logger);
    d->m_sentences.setLogger(d->m_logger);
    d->m_nodes.setLogger(d->m_logger);
}

const VR7SentenceBuilder& VR7FrameManager::sentences() const
{
    return d->m_sentences;
}

VR7DeviceNodeTree& VR7FrameManager::nodes()
{
    return d->m_nodes;
}

const VR7DeviceNodeTree& VR7FrameManager::nodes() const
{
    return d->m_nodes;
}

void VR7FrameManager::push(const QByteArray& blockData)
{
    // The consumed front goes once it outweighs what is left, so that the bytes left are
    // moved no more often than the ones consumed.
    if (d->m_readOffset > 0 && d->m_readOffset >= d->pendingSize()) {
        d->m_buffer.remove(0, d->m_readOffset);
        d->m_readOffset = 0;
    }
    d->m_buffer.append(blockData);
    // What exceeds the limit goes from the front, oldest bytes first: 20 bytes too many drop 20,
    // and the newest are kept. The cut pays no heed to where a sentence or packet begins.
    const int excess = d->pendingSize() - VR7FrameManagerPrivate::MaxBufferSize;
    if (excess > 0) {
        d->consume(excess);
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Tampon de réception saturé : %n octets inexploitables ont été supprimés", nullptr, excess));
    }
}

QByteArray VR7FrameManager::getBufferContent() const
{
    return d->m_buffer.mid(d->m_readOffset);
}

int VR7FrameManager::getBufferSize() const
{
    return d->pendingSize();
}

void VR7FrameManager::resetBuffer()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Effacement du buffer"));
    // The state of a half-read line goes with the bytes, or it would be applied to the first bytes
    // of the next stream. The buffer mode, the counters and the open configuration questions stay.
    d->m_buffer.clear();
    d->m_readOffset = 0;
    d->m_openLineLeft = 0;
    d->m_openLineAfterCr = false;
    d->m_lineEndAwaited = false;
    // What comes next is a new stream, numbered on its own.
    d->m_packetSequence.restart();
}

SerialBufferMode VR7FrameManager::getBufferType() const
{
    return d->m_bufferMode;
}

void VR7FrameManager::setBufferType(SerialBufferMode bufferMode)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Switch buffer to mode %1").arg(bufferModeText(bufferMode)));
    // Only the mode changes here; bytes already pending stay in the buffer.
    d->m_bufferMode = bufferMode;
}

void VR7FrameManager::dumpState() const
{
    HALVOREN_LOG(d->m_logger, LogLevels::Info, QStringLiteral("Buffer size = %1").arg(d->pendingSize()));
    HALVOREN_LOG(d->m_logger, LogLevels::Info,
                 QStringLiteral("Buffer mode = %1").arg(bufferModeText(d->m_bufferMode)));
}

VR7Frame VR7FrameManager::processNMEAFrame()
{
    // An UNKNOWN_FRAME result has two meanings: no sentence could be taken, or one was taken and
    // proved unusable. A caller that drains the buffer cannot tell them apart by the type alone.
    const QByteArray sentence = d->extractFrame();
    if (sentence.isEmpty())
        return VR7Frame();
    return decodeNMEAFrame(sentence, -1);
}

VR7Frame VR7FrameManager::decodeNMEAFrame(const QByteArray& frame, qint64 timestamp)
{
    return decodeSentence(frame, timestamp, false);
}

int VR7FrameManager::refusedSentenceCount() const
{
    return d->m_refusedSentenceCount;
}

int VR7FrameManager::packetsPassedOver() const
{
    return d->m_packetsPassedOver;
}

// Splits, checks, files and announces one sentence, in that order. The header picks the parser;
// parsers return true on failure, so a branch that tests one sets either the warning text or the
// frame's type. Listeners are told last, when the records already hold the new values. The early
// returns leave the type at UNKNOWN_FRAME and emit no signal.
VR7Frame VR7FrameManager::decodeSentence(const QByteArray& frame, qint64 timestamp, bool periodicLog)
{
    const QString sentence = VR7FrameManagerPrivate::sentenceText(frame);
    HALVOREN_LOG_FRAME(d->m_logger, LogLevels::Incoming, tr("VR7 << %1 ").arg(sentence), frame);

    VR7Frame decoded;
    decoded.timestamp = timestamp;
    const VR7FrameManagerPrivate::VR7FrameStruct split = d->decodeFrame(frame);
    // A sentence that cannot be split returns without fields, is not counted as refused and takes
    // no configuration question.
    if (!split.isComplete) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Trame non valide : %1").arg(sentence));
        return decoded;
    }
    // Copied before the checksum test, so a refused frame still carries its fields; a caller must
    // go by the type, not by their presence.
    decoded.fields = split.fields;
    // A corrupted answer must not reach the device records.
    if (!d->hasValidChecksum(frame)) {
        ++d->m_refusedSentenceCount;
        // The header still names a configuration answer, so its question is used up; otherwise the
        // next good answer would be filed under this one's question. A log line answers no
        // question and takes none.
        if (split.header == VR7Frames::CONF_RESPONSE && !periodicLog)
            d->m_configurationFiling.onRefusedAnswer();
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Somme de contrôle invalide, trame ignorée : %1").arg(sentence));
        return decoded;
    }

    VR7HealthChannelStr& info = d->m_logChannelInfo;
    const QByteArray& header = split.header;
    FRAMETYPE type = UNKNOWN_FRAME;
    QString invalidText;
    if (header == VR7Frames::CONF_RESPONSE) {
        // A log record's line tells the moment the record was written: of a stream of the
        // device's memory, another one than now.
        using Origin = VR7ConfigurationAnswerFiling::Origin;
        // A start time of 0 stands for the live stream; another value means that the records come
        // from the device's memory.
        const Origin origin = !periodicLog ? Origin::Answer
                              : d->m_AcqStartTime != 0 ? Origin::MemoryLog
                                                       : Origin::LiveLog;
        // A configuration that is read but filed nowhere still yields CONF_FRAME; only a malformed
        // one gets the warning.
        if (processConfPacket(split.fields, origin))
            invalidText = tr("La trame $PVR7CONF n'est pas valide : %1");
        else
            type = CONF_FRAME;
    } else if (header == VR7Frames::STAT_RESPONSE) {
        if (processStatPacket(split.fields))
            invalidText = tr("La trame $PVR7STAT n'est pas valide : %1");
        else
            type = STAT_FRAME;
    } else if (header == VR7Frames::FLASH_RESPONSE) {
        if (processFlashPacket(split.fields, &info.flashStr))
            invalidText = tr("La trame $PVR7FLASH n'est pas valide : %1");
        else
            type = FLASH_FRAME;
    } else if (header == VR7Frames::PPS_RESPONSE) {
        if (processPPSPacket(split.fields, &info.ppsStr))
            invalidText = tr("La trame $PVR7PPS n'est pas valide : %1");
        else
            type = PPS_FRAME;
    } else if (header == VR7Frames::PERCAL_RESPONSE) {
        if (processPercalPacket(split.fields, &info.perCalStr))
            invalidText = tr("La trame $PVR7PERCAL n'est pas valide : %1");
        else
            type = PERCAL_FRAME;
    } else if (header == VR7Frames::GOPERCAL_RESPONSE) {
        // Accepted whatever its fields, which reach the listeners in the frame.
        type = GOPERCAL_FRAME;
    } else if (header == VR7Frames::ID_REPONSE) {
        if (processIdPacket(split.fields, info.serialId))
            invalidText = tr("La trame $PVR7ID n'est pas valide : %1");
        else
            type = ID_FRAME;
    } else if (header == VR7Frames::ADCENV_REPONSE) {
        if (processADCEnvPacket(split.fields, &info.adcEnvStr))
            invalidText = tr("La trame $PVR7ADCENV n'est pas valide : %1");
        else
            type = ADCENV_FRAME;
    } else if (header == VR7Frames::ERROR_REPONSE) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Erreur : %1 ").arg(sentence));
        // BADID has to be the only field; an error with other fields, or with none, is an
        // ERROR_FRAME.
        const bool badId = split.fields.size() == 1 && split.fields.first() == "BADID";
        type = badId ? BADID_FRAME : ERROR_FRAME;
    } else if (header == VR7Frames::OK_REPONSE) {
        processOKPacket(split.fields);
        type = OK_FRAME;
    } else if (header == VR7Frames::FWCKSUM_REPONSE) {
        if (processFirmwareChecksumPacket(split.fields))
            invalidText = tr("La trame $PVR7FWCKSUM n'est pas valide : %1");
        else
            type = FIRMWARE_CHECKSUM_FRAME;
    } else {
        // An unfamiliar header leaves only this warning: the type stays UNKNOWN_FRAME and neither
        // signal goes out.
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Trame non traitée : %1").arg(sentence));
    }
    // The warning text doubles as the failure mark. Its %1 is still open after tr() and is filled
    // here with the sentence.
    if (!invalidText.isEmpty()) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, invalidText.arg(sentence));
        // Whoever waits for this answer learns that it came, and did not read.
        if (!periodicLog)
            Q_EMIT unreadAnswerReceived(header, sentence);
    }

    decoded.type = type;
    decoded.periodicLog = periodicLog;
    if (type != UNKNOWN_FRAME)
        Q_EMIT frameReceived(decoded);
    return decoded;
}

FRAMETYPE VR7FrameManager::processSeedLinkPacket()
{
    // Takes the next item without acquiring: a data packet is consumed and announced, but its
    // record is not decoded, so its samples are gone.
    DataPacket packet;
    packet.nodeId = UnknownNodeIdentifier;
    return processSeedLinkPacket(false, packet, false, QStringList(), nullptr);
}

// Takes items until one can be reported and returns its type; UNKNOWN_FRAME means that no complete
// item is left. Sentences mixed into the stream are decoded on the way, and the first usable one
// ends the call, already announced by decodeSentence(). dp is filled only when isAcquiring is set
// and the record yields samples, so a SEEDLINK_FRAME result alone does not promise any data.
FRAMETYPE VR7FrameManager::processSeedLinkPacket(bool isAcquiring, DataPacket& dp, bool save, QStringList channels,
                                                 QIODevice* outDevice)
{
    char packet[VR7FrameManagerPrivate::SeedLinkPacketSize];
    VR7SeedLinkItem item = d->takeSeedLinkItem(packet);
    for (; item.kind == VR7SeedLinkItem::Kind::Sentence; item = d->takeSeedLinkItem(packet)) {
        // Announced as any answer; an unusable one is consumed and the next item taken.
        const FRAMETYPE answer = decodeSentence(item.sentence, -1, false).type;
        if (answer != UNKNOWN_FRAME)
            return answer;
    }
    if (item.kind == VR7SeedLinkItem::Kind::Incomplete)
        return UNKNOWN_FRAME;
    const FRAMETYPE type = item.type;
    VR7Frame frame;
    frame.type = type;
    if (item.kind == VR7SeedLinkItem::Kind::Packet) {
        // The packet's record passed its check when the packet was cut out.
        const std::optional<qint64> recordTime =
            isAcquiring ? decodeRecord(packet + VR7FrameManagerPrivate::SeedLinkHeaderSize, dp, save, channels,
                                       outDevice)
                        : std::nullopt;
        // A packet that yields no data block still carries its record's time.
        frame.timestamp = recordTime ? *recordTime : static_cast<qint64>(dp.timestamp);
        if (recordTime) {
            bool numbered = false;
            // The digits after the two-letter SeedLink signature are hexadecimal: "SL00001A" gives
            // 26. fromRawData() copies nothing, which holds here because the packet buffer
            // outlives the expression.
            const int number = QByteArray::fromRawData(packet + 2, VR7PacketSequence::SequenceSize).toInt(&numbered, 16);
            frame.packetNumber = numbered ? number : -1;
            // decodeRecord() parses into this shared record, so it still describes the packet just
            // read. The rate is tested because it becomes a divisor below.
            const VR7MiniSeedRecord& record = d->m_record;
            if (record.channel() != VR7DeviceNodeTree::CHANNELLOG && record.sampleRate() > 0.0) {
                frame.channel = record.channel();
                // One sample period past the last sample, where a following record without a gap
                // begins: at 100 Hz, a last sample at 5,000,000 µs gives 5000 + 10 = 5010 ms.
                frame.endMs = record.lastSampleTimeUs() / 1000.0 + 1000.0 / record.sampleRate();
            }
        }
    } else if (type == SEEDLINK_CMD_END) {
        // The device ends the stream now: its listeners are told when.
        frame.timestamp = QDateTime::currentMSecsSinceEpoch();
    }
    Q_EMIT frameReceived(frame);
    return type;
}

std::optional<qint64> VR7FrameManager::processMSeedData(const QByteArray& mseedData, DataPacket& dp, bool save,
                                         const QStringList& channels, QIODevice* outDevice)
{
    // A record handed in directly has not gone through the check made when a packet is cut out of
    // the buffer, so it is made here. The size comes first, as the check gets only a bare pointer
    // and cannot know the length.
    if (mseedData.size() != VR7FrameManagerPrivate::MiniSeedRecordSize
        || !VR7FrameManagerPrivate::checkDataBlock(mseedData.constData())) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Somme de contrôle de la trame SEEDLink non valide !"));
        return std::nullopt;
    }
    return decodeRecord(mseedData.constData(), dp, save, channels, outDevice);
}

namespace {

// The node, identifier, unit and sensitivity of a record's source, as remembered: valid
// until the node tree, the node maps or the configuration change.
const VR7FrameManagerPrivate::SourceDecoding& sourceDecoding(VR7FrameManagerPrivate& d, const VR7MiniSeedRecord& record)
{
    // The tree and unit lookups below run once per source; later records with the same key stop at
    // the remembered entry.
    const VR7MiniSeedRecord::SourceKey key = record.sourceKey();
    if (const VR7FrameManagerPrivate::SourceDecoding* known = d.knownDecoding(key))
        return *known;
    VR7FrameManagerPrivate::SourceDecoding source;
    source.key = key;
    source.network = record.network();
    // The tree names a station by its code and location joined, the same form processConfPacket()
    // builds: "ABC" and "00" give "ABC_00".
    source.stationLoc = record.station() + QLatin1Char('_') + record.location();
    source.channel = record.channel();
    source.isLogChannel = source.channel == VR7DeviceNodeTree::CHANNELLOG;
    const VR7DeviceNodeTree& nodes = d.m_nodes;
    if (source.isLogChannel) {
        source.nodeId = nodes.getHealthStateNodeId(nodes.getStationNodeByName(source.network, source.stationLoc));
    } else {
        // The node is kept beside the identifier because decodeRecord() needs both: a channel
        // without a node may be added to the tree, while one that has a node but no acquired
        // identifier is only passed over.
        source.channelNode = nodes.getChannelNodeByName(source.network, source.stationLoc, source.channel);
        source.nodeId = nodes.getAcquiredNodeId(source.channelNode);
        if (source.nodeId != UnknownNodeIdentifier)
            d.unitAndSensitivity(source.channel, source.unit, source.sensitivity);
    }
    // Hands back the remembered entry rather than the local one, so the reference stays usable
    // after this call, until the decodings are forgotten.
    return d.rememberDecoding(source);
}

} // namespace

// Turns one record into log answers, saved bytes or samples in dp. An empty result means that the
// record was damaged or could not be parsed. A time means that it was read, even if it lay before
// the window, belonged to no acquired channel or held inconsistent samples; dp is then left
// untouched. processSeedLinkPacket() relies on this difference to give a frame its packet number
// even when no samples come.
std::optional<qint64> VR7FrameManager::decodeRecord(const char* data, DataPacket& dp, bool save, const QStringList& channels,
                                     QIODevice* outDevice)
{
    VR7MiniSeedRecord& record = d->m_record;
    const int result = record.parse(data, VR7FrameManagerPrivate::MiniSeedRecordSize, VR7FrameManagerPrivate::MiniSeedRecordSize);
    // Samples that fail their own integrity check are as damaged as a record that fails its
    // check byte, which lets one damaged record in 256 through: they go the same way, each
    // fault told by its own name.
    switch (record.integrity()) {
    case VR7MiniSeedRecord::Integrity::Intact:
        break;
    case VR7MiniSeedRecord::Integrity::SteimDecodingFailed:
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Échec du décodage Steim de la trame SEEDLink !"));
        return std::nullopt;
    case VR7MiniSeedRecord::Integrity::SteimConstantMismatch:
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("Contrôle d'intégrité Steim de la trame SEEDLink non valide !"));
        return std::nullopt;
    }
    if (result != 0) {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn,
                     tr("Problème de décodage du paquet MSRecord : %1 (%2)").arg(VR7MiniSeedRecord::errorText(result)).arg(result));
        return std::nullopt;
    }

    // A reference, not a copy, for every record: only the last step of a record's handling
    // (a log record's answers, a new channel) may change what it refers to.
    const VR7FrameManagerPrivate::SourceDecoding& source = sourceDecoding(*d, record);
    const QString& channel = source.channel;
    // Whole milliseconds from microseconds, the fraction cut off: 1,500,999 µs gives 1500 ms.
    const qint64 recordTime = record.startTimeUs() / 1000;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("MSeed canal = %1").arg(channel));
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("dStarTime      = %1").arg(recordTime));
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("m_AcqStartTime = %2").arg(d->m_AcqStartTime));

    // Log records are handled before the window test, so health states come through even from
    // before the acquisition start. The answers inside can cause the remembered decodings to be
    // forgotten, the one source refers to among them, so nothing may read source after
    // processLogPacket().
    if (source.isLogChannel) {
        if (save && channels.contains(channel))
            d->saveRecord(data, outDevice);
        if (d->hasConsistentSamples(record))
            processLogPacket(record.text(), source.nodeId, recordTime);
        return recordTime;
    }
    // The record that straddles the window's start holds the window's first samples: only
    // records wholly before it are left out.
    if (d->m_AcqStartTime != 0 && record.lastSampleTimeUs() < d->m_AcqStartTime * 1000)
        return recordTime;

    // The raw record is saved before its node is looked at, so a listed channel is written even if
    // the tree does not acquire it. An empty list saves nothing.
    if (save) {
        if (channels.contains(channel))
            d->saveRecord(data, outDevice);
        else
            HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("La voie ne fait pas partie des voies à sauvegarder"));
    }
    if (source.nodeId == UnknownNodeIdentifier) {
        HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral(" Le canal %1 n'est pas dans la liste").arg(channel));
        // A damaged record that passed the check byte would invent a channel for good.
        if (!source.channelNode && record.hasSeedCodes())
            d->m_nodes.addNewChannel(source.network, source.stationLoc, channel);
        return recordTime;
    }
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral(" sequence_number = %1").arg(record.sequenceNumber()));
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral(" sampletype = %1").arg(QLatin1Char(record.sampleType())));
    // Zeros standing in for samples that were never decoded would read as a flat signal.
    if (!d->hasConsistentSamples(record))
        return recordTime;

    // The samples are appended while the other members are overwritten, so dp should come in
    // without values if its timestamp is to be that of its first sample.
    dp.nodeId = source.nodeId;
    dp.unit = source.unit;
    dp.sensibility = source.sensitivity;
    dp.frequency = record.sampleRate();
    dp.timestamp = static_cast<double>(recordTime);
    dp.leapSecond = record.holdsLeapSecond();
    dp.values += record.values();
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral("Unité du Paquet = %1").arg(dp.unit));
    HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                 QStringLiteral("Emit DataPacket dt %1 : %2 samples")
                     .arg(UtcText::toMillisecond(recordTime))
                     .arg(record.decodedSampleCount()));
    return recordTime;
}


void VR7FrameManager::setAcquisitionStartTime(qint64 ms)
{
    // Kept in milliseconds and compared with record times in microseconds: with 10000, a record
    // whose last sample lies at 9,990,000 µs is left out and one ending at 10,000,000 µs is kept.
    // A 0 switches the window off and also marks the configuration lines of periodic logs as live.
    d->m_AcqStartTime = ms;
    // A new acquisition: its sources are looked at, and warned about, afresh.
    d->m_rawUnitChannels.clear();
    d->forgetDecodings();
}

// Splits the text of a log record into sentences and stamps them with the record's time. Text
// without the marker is decoded as an answer, so a configuration in it can take an open question;
// lines after the marker are reports and take none. Only the second kind leads to a health-state
// packet.
void VR7FrameManager::processLogPacket(const QByteArray& data, NodeIdentifier nodeId, qint64 time)
{
    HALVOREN_LOG(d->m_logger, LogLevels::Trace, QStringLiteral(" VR7FrameManager::processLogPacket start"));
    const int marker = data.indexOf(VR7FrameManagerPrivate::PeriodicLogMarker);
    if (marker < 0) {
        // One answer sentence, carried by the stream while it runs.
        decodeNMEAFrame(data, time);
        return;
    }
    const QList<QByteArray> lines = data.mid(marker).split('\n');
    // The marker line, at least one report line and the rest after the last line feed make three
    // parts: with M for the marker, "M\nSTAT,1\n" splits into "M", "STAT,1" and an empty text.
    if (lines.size() < 3) {
        HALVOREN_LOG(d->m_logger, LogLevels::Error, tr("Aucune données dans la trame de log periodique"));
        return;
    }
    // The marker line goes, and so does whatever follows the last line feed.
    for (int i = 1; i < lines.size() - 1; ++i) {
        // The lines lack the common start of a sentence, which is put back so that
        // decodeSentence() finds its headers: a line beginning with STAT is read as $PVR7STAT.
        if (!lines.at(i).isEmpty())
            decodeSentence(VR7Frames::NMEA_START_CMD + QByteArrayLiteral("PVR7") + lines.at(i), time, true);
    }
    // Sent once, after the last line, so that the packet reflects the whole log. A line that was
    // refused leaves the values of an earlier answer in it.
    sendHealthStatePacket(nodeId, time);
}

void VR7FrameManager::sendHealthStatePacket(NodeIdentifier nodeId, qint64 time)
{
    // The working configuration goes in, as it is the one the device streams with. Its pointer can
    // be dereferenced because the constructor sets a record and both setters pass over a null one.
    Q_EMIT newHealthStateAvailable(VR7HealthStatePacketBuilder::build(
        nodeId, time, QDateTime::currentMSecsSinceEpoch(), d->m_logChannelInfo, *d->m_workingConfig,
        d->m_internalState, d->m_periodicCalibrationParameters));
}

void VR7FrameManager::sendHealthStatePacket(qint64 time)
{
    // Serves a state that comes without a log record: the node is found from the live station, and
    // without a known node nothing is sent.
    const NodeIdentifier nodeId = d->m_nodes.getHealthStateNodeId(d->m_nodes.liveStation());
    if (nodeId != UnknownNodeIdentifier)
        sendHealthStatePacket(nodeId, time);
}

bool VR7FrameManager::processConfPacket(QList<QByteArray> fields, VR7ConfigurationAnswerFiling::Origin origin)
{
    // Only an unreadable answer counts as a failure. An ignored one returns before the tree is
    // touched, so a configuration from the device's memory cannot name the streamed station.
    switch (d->m_configurationFiling.file(fields, origin)) {
    case VR7ConfigurationAnswerFiling::Outcome::Unreadable:
        return true;
    case VR7ConfigurationAnswerFiling::Outcome::Ignored:
        return false;
    case VR7ConfigurationAnswerFiling::Outcome::Filed:
        break;
    }
    // The device streams under the codes it started with: the first answer of a connection
    // names them. A later one naming others tells a change taken but in effect only once the
    // device restarts (and the connection with it), so the tree stays as the stream is.
    if (d->m_nodes.getAvailableNodes().isEmpty())
        d->m_nodes.updateListINode(text(fields.at(5)), text(fields.at(7)) + QLatin1Char('_') + text(fields.at(6)),
                        text(fields.at(9)));
    return false;
}

bool VR7FrameManager::processOKPacket(QList<QByteArray> fields)
{
    Q_UNUSED(fields)
    return false;
}

bool VR7FrameManager::processFirmwareChecksumPacket(QList<QByteArray> fields)
{
    // Only the count is checked; the value is not stored here and reaches the listeners in the
    // frame's fields.
    return fields.size() != 1;
}

bool VR7FrameManager::processStatPacket(QList<QByteArray> fields)
{
    d->forgetDecodings(); // the status gain enters the pressure sensitivity
    // Ten fields make the normal status and a lone DUMPMODE the dump-mode one; another shape is
    // refused before a value is stored.
    if (fields.size() == 10) {
        VR7HealthStateStr& status = d->m_logChannelInfo.healthStateStr;
        status.voltage = fields.at(0).toInt();
        status.firmware = text(fields.at(1));
        status.uptime = fields.at(2).toUInt();
        status.gain = fields.at(3).toUInt();
        status.hoodState = text(fields.at(4));
        status.GPIOSensorState = text(fields.at(5));
        status.datationSource = text(fields.at(6));
        status.diffAuxInput = fields.at(7).toInt();
        status.asymAuxInput = fields.at(8).toInt();
        status.internTemp = fields.at(9).toInt();
        if (VR7InternalState* state = d->m_internalState) {
            // The host's clock at the moment of decoding, even when the status came in a log
            // record that bears an earlier time.
            state->setLastStatPacketTimestamp(QDateTime::currentMSecsSinceEpoch());
            state->setFirmware(status.firmware);
            state->setMode(VR7InternalState::NORMAL_MODE);
            state->setUptime(status.uptime);
            state->setMagnetState(status.GPIOSensorState);
        }
        return false;
    }
    if (fields.size() != 1)
        return true;
    if (fields.first() != "DUMPMODE") {
        HALVOREN_LOG(d->m_logger, LogLevels::Warn, tr("La trame devrait retourner le mode dump..."));
        return true;
    }
    // Only the mode changes: the figures of the last full status stay in the log-channel
    // information.
    if (d->m_internalState)
        d->m_internalState->setMode(VR7InternalState::DUMP_MODE);
    HALVOREN_LOG(d->m_logger, LogLevels::Info, tr("Le VR7 fonctionne en mode DUMP"));
    return false;
}

bool VR7FrameManager::processIdPacket(QList<QByteArray> fields, QString& serialId)
{
    if (fields.size() != 2)
        return true;
    // decodeSentence() passes a reference into the shared log-channel information, so the number
    // lands there and in the configuration set, but not in a separate working configuration.
    serialId = text(fields.at(0));
    d->m_internConfig->setSerialNumber(serialId);
    return false;
}

bool VR7FrameManager::processADCEnvPacket(QList<QByteArray> fields, VR7ADCEnvStr* adcEnvStr)
{
    d->forgetDecodings(); // the environment channels' names may change
    if (fields.size() != 10 || !adcEnvStr)
        return true;
    adcEnvStr->voltageCoeffA = fields.at(0).toInt();
    adcEnvStr->voltageCoeffB = fields.at(1).toInt();
    adcEnvStr->diffAuxInputCoeffA = fields.at(2).toInt();
    adcEnvStr->diffAuxInputCoeffB = fields.at(3).toInt();
    adcEnvStr->asymAuxInputCoeffA = fields.at(4).toInt();
    adcEnvStr->asymAuxInputCoeffB = fields.at(5).toInt();
    adcEnvStr->internTempA = fields.at(6).toFloat();
    adcEnvStr->internTempB = fields.at(7).toFloat();
    adcEnvStr->LKOName = text(fields.at(8));
    adcEnvStr->LDOName = text(fields.at(9));

    // Under the streamed station, which a configuration taken since may no longer name.
    const DataSourceNode station = d->m_nodes.liveStation();
    // Without a live station the coefficients and names are kept and the answer still counts as
    // valid, but it adds no channels to the tree.
    const DataSourceNode networkNode = station ? station->getParent() : DataSourceNode();
    if (!networkNode)
        return false;
    const QString network = networkNode->getName();
    const QString stationLoc = station->getName();
    // A channel is added only if the tree lacks it, so the same answer can come again without
    // adding it twice.
    for (const QString& channel : {adcEnvStr->LDOName, adcEnvStr->LKOName}) {
        if (!d->m_nodes.getChannelNodeByName(network, stationLoc, channel))
            d->m_nodes.addNewChannel(network, stationLoc, channel);
    }
    return false;
}

bool VR7FrameManager::processPercalPacket(QList<QByteArray> fields, VR7PerCalibStr* perCalStr)
{
    if (fields.size() != 6 || !perCalStr)
        return true;
    perCalStr->field1 = fields.at(0).toInt();
    perCalStr->field2 = fields.at(1).toInt();
    perCalStr->field3 = fields.at(2).toInt();
    perCalStr->field4 = fields.at(3).toInt();
    perCalStr->field5 = fields.at(4).toInt();
    perCalStr->field6 = fields.at(5).toInt();
    // The parameters object is optional; the numbers stored above are kept either way.
    if (VR7PeriodicCalibrationParameters* parameters = d->m_periodicCalibrationParameters) {
        parameters->setPeriodicity(fields.at(0).toInt());
        // The field counts seconds and Qt takes milliseconds: 1700000000 becomes 1700000000000,
        // which no longer fits 32 bits, hence toLongLong().
        parameters->setFirstExecutionDateTime(
            QDateTime::fromMSecsSinceEpoch(fields.at(1).toLongLong() * 1000, Qt::UTC));
        // A 0 picks the sinus and a 1 the MLS calibration; a 2 would leave the type unknown.
        CalibrationOperationIdentifier type = UnknownCalibratonIdentifier;
        if (fields.at(2).toInt() == 0)
            type = SinusCalibrationIdentifier;
        else if (fields.at(2).toInt() == 1)
            type = MLSCalibrationIdentifier;
        parameters->setCalibrationType(type);
        // The last three fields go on as raw bytes, without a check that they are numbers.
        parameters->setAdditionalsParameters(fields.mid(3));
    }
    return false;
}

VR7HealthChannelStr VR7FrameManager::getLogChannelInfo() const
{
    // Returned by value, so a caller holds the state of this moment and must ask again after later
    // answers.
    return d->m_logChannelInfo;
}

int VR7FrameManager::getFe() const
{
    bool ok = false;
    // The rate the device streams at now, not one that waits for a restart. A result of 0 means
    // that the rate is not known, its text being empty or no whole number, so test for it before
    // dividing.
    const int sampleRate = d->m_workingConfig->getSampleRate().toInt(&ok, 10);
    return ok ? sampleRate : 0;
}

QString VR7FrameManager::getFirmwareVersion() const
{
    // Comes from the last full status; a dump-mode answer does not change it.
    return d->m_logChannelInfo.healthStateStr.firmware;
}

QString VR7FrameManager::getDatationSource() const
{
    return d->m_logChannelInfo.healthStateStr.datationSource;
}
