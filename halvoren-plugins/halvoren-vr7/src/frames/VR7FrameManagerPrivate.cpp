#include "frames/VR7FrameManagerPrivate.h"

#include "frames/VR7Frames.h"
#include "frames/VR7SentenceBuilder.h"
#include "Utils/SilentLogger.h"

#include <QIODevice>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <utility>

using namespace Halvoren::Core::Log;

namespace {

// XOR of `count` 32-bit words read in little-endian order.
unsigned int cksum32(const unsigned char* bytes, int count)
{
    unsigned int result = 0;
    for (int i = 0; i < count; ++i)
        result ^= qFromLittleEndian<quint32>(bytes + 4 * i);
    return result;
}

// The check byte of `length` bytes: their XOR folded into one byte.
unsigned char cksum8(const unsigned char* bytes, int length)
{
    const unsigned int word = cksum32(bytes, length / 4);
    return static_cast<unsigned char>((word ^ (word >> 8) ^ (word >> 16) ^ (word >> 24)) & 0xFF);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    return (c >= 'a' ? c - 'a' : c - 'A') + 10;
}

} // namespace

// The device's own check of a 512-byte record: a numeric sequence number and, except for
// the ACE channel, byte 56 holding the XOR of the record computed with that byte as 0. The
// fold is linear, so the record passes exactly when the fold of all its bytes is 0.
bool VR7FrameManagerPrivate::checkDataBlock(const char* record)
{
    if (!isDigit(record[0]) || !isDigit(record[1]) || !isDigit(record[2]))
        return false;
    if (record[15] == 'A' && record[16] == 'C' && record[17] == 'E')
        return true;
    return cksum8(reinterpret_cast<const unsigned char*>(record), VR7FrameManagerPrivate::MiniSeedRecordSize) == 0;
}

const QByteArray VR7FrameManagerPrivate::PeriodicLogMarker = QByteArrayLiteral("#VR7#LOGPERIODIC");

VR7FrameManagerPrivate::VR7FrameManagerPrivate()
    : m_logger(SilentLogger::instance())
{
}

void VR7FrameManagerPrivate::consume(int count)
{
    m_readOffset += count;
    if (m_readOffset >= m_buffer.size()) {
        m_buffer.clear();
        m_readOffset = 0;
    }
}

QByteArray VR7FrameManagerPrivate::extractFrame()
{
    static const QByteArray sentenceStart = VR7Frames::NMEA_START_CMD + QByteArrayLiteral("P");
    // A "$P" whose line was cut short by line noise is no sentence: the search goes on
    // behind it, so that it swallows no answer that follows.
    for (int start = m_buffer.indexOf(sentenceStart, m_readOffset); start >= 0;
         start = m_buffer.indexOf(sentenceStart, start + 1)) {
        int end = 0;
        const ItemStart sentence =
            VR7TextItems::sentenceAt(m_buffer.constData(), m_buffer.size(), start, sentenceStart, false, end);
        if (sentence == ItemStart::Possible)
            return QByteArray();
        if (sentence == ItemStart::None)
            continue;
        if (start > m_readOffset) {
            HALVOREN_LOG(m_logger, LogLevels::Debug,
                         QStringLiteral("%1 octets ignorés devant la trame").arg(start - m_readOffset));
            countPacketsPassedOver(start);
        }
        const QByteArray frame = m_buffer.mid(start, end - start);
        consume(end - m_readOffset);
        return frame;
    }
    return QByteArray();
}

void VR7FrameManagerPrivate::countPacketsPassedOver(int sentenceStart)
{
    // The sentence may be the text of a log record: the packet around it went with the bytes
    // in front of it.
    static const QByteArray packetMark = QByteArrayLiteral("SL");
    for (int position = m_buffer.indexOf(packetMark, m_readOffset); position >= 0 && position < sentenceStart;
         position = m_buffer.indexOf(packetMark, position + 1)) {
        if (packetStartAt(position) == ItemStart::Whole)
            ++m_packetsPassedOver;
    }
}

VR7FrameManagerPrivate::VR7FrameStruct VR7FrameManagerPrivate::decodeFrame(QByteArray frame) const
{
    VR7FrameStruct split;
    QByteArray content;
    const int star = frame.indexOf(VR7Frames::CHECKSUM_SEP);
    if (star < 0) {
        // Without a checksum the line end would stick to the last field.
        content = frame;
        while (content.endsWith('\n') || content.endsWith('\r'))
            content.chop(1);
    } else {
        if (star + 3 > frame.size())
            return split;
        split.checksum = frame.mid(star + 1, 2);
        content = frame.left(star);
    }
    QList<QByteArray> parts = content.split(',');
    split.header = parts.takeFirst();
    split.fields = parts;
    split.isComplete = true;
    return split;
}

bool VR7FrameManagerPrivate::hasValidChecksum(const QByteArray& frame) const
{
    const int star = frame.indexOf(VR7Frames::CHECKSUM_SEP);
    if (star < 0)
        return true;
    if (star + 3 > frame.size() || !isHexDigit(frame.at(star + 1)) || !isHexDigit(frame.at(star + 2)))
        return false;
    const int received = hexValue(frame.at(star + 1)) * 16 + hexValue(frame.at(star + 2));
    QByteArray body = frame.left(star);
    if (body.startsWith(VR7Frames::NMEA_START_CMD))
        body.remove(0, 1);
    return static_cast<unsigned char>(VR7SentenceBuilder::computeChecksum(body)) == received;
}

bool VR7FrameManagerPrivate::fitsRecordHeader(const char* bytes, int available)
{
    // As the miniSEED library tells a header: a sequence number of digits, blanks or NULs,
    // a quality indicator and a blank or NUL reserved byte.
    static const char qualityIndicators[] = "DRQM";
    const int compared = qMin(available, RecordHeaderStartSize);
    for (int i = 0; i < compared; ++i) {
        const char c = bytes[i];
        bool fits;
        if (i < 6)
            fits = isDigit(c) || c == ' ' || c == '\0';
        else if (i == 6)
            fits = c != '\0' && std::strchr(qualityIndicators, c) != nullptr;
        else
            fits = c == ' ' || c == '\0';
        if (!fits)
            return false;
    }
    return true;
}

VR7FrameManagerPrivate::ItemStart VR7FrameManagerPrivate::packetStartAt(int position) const
{
    const char* data = m_buffer.constData();
    const int available = m_buffer.size() - position;
    if (data[position] != 'S')
        return ItemStart::None;
    // A final "S" may still be followed by its "L".
    if (available < 2)
        return ItemStart::Possible;
    if (data[position + 1] != 'L')
        return ItemStart::None;
    // SeedLink numbers its packets with six hexadecimal characters.
    const int sequenceBytes = qMin(available, SeedLinkHeaderSize) - 2;
    for (int i = 0; i < sequenceBytes; ++i) {
        if (!isHexDigit(data[position + 2 + i]))
            return ItemStart::None;
    }
    // Noise may read "SL" and six hexadecimal digits: without a record header behind them
    // it holds nothing back.
    const int headerBytes = qMax(0, qMin(available - SeedLinkHeaderSize, RecordHeaderStartSize));
    if (!fitsRecordHeader(data + position + SeedLinkHeaderSize, headerBytes))
        return ItemStart::None;
    return headerBytes < RecordHeaderStartSize ? ItemStart::Possible : ItemStart::Whole;
}

VR7FrameManagerPrivate::ItemStart VR7FrameManagerPrivate::sentenceAt(int position, int& end) const
{
    static const QByteArray sentenceStart = VR7Frames::NMEA_START_CMD + QByteArrayLiteral("PVR7");
    return VR7TextItems::sentenceAt(m_buffer.constData(), m_buffer.size(), position, sentenceStart, true, end);
}

bool VR7FrameManagerPrivate::isInsideUnframedRecord(int position) const
{
    const char* data = m_buffer.constData();
    const int first = qMax(m_readOffset, position - MiniSeedRecordSize + 1);
    for (int header = position - RecordHeaderStartSize; header >= first; --header) {
        if (fitsRecordHeader(data + header, RecordHeaderStartSize))
            return true;
    }
    return false;
}

VR7FrameManagerPrivate::ItemStart VR7FrameManagerPrivate::answerWordAt(int position, FRAMETYPE& type, int& length) const
{
    struct AnswerWord
    {
        QByteArray word;
        FRAMETYPE type;
    };
    static const AnswerWord answers[] = {
        {QByteArrayLiteral("END"), SEEDLINK_CMD_END},
        {QByteArrayLiteral("ERROR"), SEEDLINK_CMD_ERROR},
        {QByteArrayLiteral("OK"), SEEDLINK_CMD_OK},
        {QByteArrayLiteral("SeedLink"), SEEDLINK_ENTER_OK},
    };
    const int available = m_buffer.size() - position;
    for (const AnswerWord& answer : answers) {
        const int compared = qMin(available, answer.word.size());
        if (std::memcmp(m_buffer.constData() + position, answer.word.constData(), static_cast<size_t>(compared)) != 0)
            continue;
        type = answer.type;
        length = answer.word.size();
        return compared < answer.word.size() ? ItemStart::Possible : ItemStart::Whole;
    }
    return ItemStart::None;
}

VR7FrameManagerPrivate::ItemStart VR7FrameManagerPrivate::packetOrAnswerAt(int position) const
{
    FRAMETYPE other = UNKNOWN_FRAME;
    int otherLength = 0;
    const ItemStart answerStart = answerWordAt(position, other, otherLength);
    const ItemStart packetStart = packetStartAt(position);
    if (answerStart == ItemStart::Whole || packetStart == ItemStart::Whole)
        return ItemStart::Whole;
    return answerStart == ItemStart::Possible || packetStart == ItemStart::Possible ? ItemStart::Possible
                                                                                    : ItemStart::None;
}

VR7FrameManagerPrivate::ItemStart VR7FrameManagerPrivate::answerAt(int position, FRAMETYPE& type, int& end,
                                                                   bool& lineOpen) const
{
    FRAMETYPE word = UNKNOWN_FRAME;
    int length = 0;
    const ItemStart start = answerWordAt(position, word, length);
    if (start == ItemStart::None)
        return start;
    // A station, network or location code may spell an answer.
    if (isInsideUnframedRecord(position))
        return ItemStart::None;
    if (start == ItemStart::Possible)
        return start;
    end = position + length;
    lineOpen = false;
    if (word == SEEDLINK_ENTER_OK) {
        // The greeting is whole with its word: the device says nothing more before the next
        // command. Its line goes with it as far as it came; it ends where a packet or another
        // answer starts, when it lost its line end.
        const ItemStart line =
            VR7TextItems::lineAt(m_buffer.constData(), m_buffer.size(), end, VR7TextItems::MaxLength - length,
                                 [this](int at) { return packetOrAnswerAt(at); }, end);
        lineOpen = line == ItemStart::Possible;
    }
    type = word;
    return ItemStart::Whole;
}

void VR7FrameManagerPrivate::takeOpenLine()
{
    if (m_readOffset >= m_buffer.size())
        return;
    if (std::exchange(m_lineEndAwaited, false)) {
        const char next = m_buffer.at(m_readOffset);
        if (next == '\n')
            consume(1);
        if (next != '\r')
            return;
        consume(1);
        m_openLineAfterCr = true;
        if (m_readOffset >= m_buffer.size())
            return;
    }
    if (m_openLineAfterCr) {
        m_openLineAfterCr = false;
        if (m_buffer.at(m_readOffset) == '\n')
            consume(1);
        return;
    }
    if (m_openLineLeft <= 0)
        return;
    int end = m_readOffset;
    const ItemStart line = VR7TextItems::lineAt(m_buffer.constData(), m_buffer.size(), m_readOffset, m_openLineLeft,
                                                [this](int at) { return packetOrAnswerAt(at); }, end);
    const int taken = end - m_readOffset;
    const bool afterCr = taken > 0 && m_buffer.at(end - 1) == '\r';
    m_openLineLeft = line == ItemStart::Possible && !afterCr ? m_openLineLeft - taken : 0;
    m_openLineAfterCr = line == ItemStart::Possible && afterCr;
    consume(taken);
}

void VR7FrameManagerPrivate::followPacketSequence(const char* sequence)
{
    const QByteArray number(sequence, VR7PacketSequence::SequenceSize);
    const int missing = m_packetSequence.follow(number);
    if (missing > 0) {
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     tr("Paquets SEEDLink perdus : %1, avant le paquet %2").arg(missing).arg(QString::fromLatin1(number)));
    }
}

VR7SeedLinkItem VR7FrameManagerPrivate::takeSeedLinkItem(char* packet)
{
    // The items are taken in the order they arrived: a packet, an answer, or a control
    // sentence, taken whole so that its own letters ("$PVR7OK") are never taken for an
    // answer. A device may answer a control sentence between two records rather than in a
    // log record: its answer (a refused stop) is read at once. Bytes that start no item are
    // line noise, consumed with the item behind them.
    takeOpenLine();
    for (int position = m_readOffset; position < m_buffer.size();) {
        const char* data = m_buffer.constData();
        // Every item starts with one of these: other bytes are passed over at once.
        const char first = data[position];
        if (first != 'S' && first != 'E' && first != 'O' && first != '$') {
            ++position;
            continue;
        }
        if (packetStartAt(position) != ItemStart::None) {
            HALVOREN_LOG(m_logger, LogLevels::Trace,
                         QStringLiteral("SL idx found at %1, buffer size = %2").arg(position - m_readOffset).arg(pendingSize()));
            if (m_buffer.size() < position + SeedLinkPacketSize) {
                HALVOREN_LOG(m_logger, LogLevels::Trace,
                             QStringLiteral("Pas assez de données pour décoder le paquet seedlink, attendu=%1, courant = %2")
                                 .arg(position - m_readOffset + SeedLinkPacketSize).arg(pendingSize()));
                return VR7SeedLinkItem::incomplete();
            }
            const int skipped = position - m_readOffset;
            if (skipped > 0)
                HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("%1 octets ignorés devant le paquet seedlink").arg(skipped));
            followPacketSequence(data + position + 2);
            if (checkDataBlock(data + position + SeedLinkHeaderSize)) {
                memcpy(packet, data + position, SeedLinkPacketSize);
                consume(position + SeedLinkPacketSize - m_readOffset);
                HALVOREN_LOG_FRAME(m_logger, LogLevels::Incoming,
                                   tr("VR7 << %1").arg(QString::fromLatin1(QByteArray::fromRawData(packet, 15))),
                                   QByteArray(packet, SeedLinkPacketSize));
                HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral("seedlink packet complete !"));
                HALVOREN_LOG(m_logger, LogLevels::Debug,
                             QStringLiteral("Packet ID = %1").arg(QString::fromLatin1(packet + 2, 6)));
                return VR7SeedLinkItem::packet();
            }
            // The damaged packet goes whole, and only once: nothing inside it is read as an
            // answer. When bytes were lost from it, it ends where the next packet starts,
            // which may be a final "S" still waiting for the rest of its header.
            int end = position + SeedLinkPacketSize;
            for (int next = position + 2; next < position + SeedLinkPacketSize; ++next) {
                const ItemStart nextStart = packetStartAt(next);
                if (nextStart == ItemStart::Possible)
                    return VR7SeedLinkItem::incomplete();
                if (nextStart == ItemStart::Whole) {
                    end = next;
                    break;
                }
            }
            HALVOREN_LOG(m_logger, LogLevels::Warn, tr("Somme de contrôle de la trame SEEDLink non valide !"));
            consume(end - m_readOffset);
            position = m_readOffset;
            continue;
        }
        int end = 0;
        const ItemStart sentenceStart = sentenceAt(position, end);
        if (sentenceStart == ItemStart::Possible)
            return VR7SeedLinkItem::incomplete(); // nothing behind a sentence still arriving is an answer yet
        if (sentenceStart == ItemStart::Whole) {
            // The text of a record whose packet header was damaged is no answer: the record
            // is lost with it.
            if (isInsideUnframedRecord(position)) {
                position = end;
                continue;
            }
            if (position > m_readOffset) {
                HALVOREN_LOG(m_logger, LogLevels::Debug,
                             QStringLiteral("%1 octets ignorés devant la phrase de contrôle").arg(position - m_readOffset));
            }
            const QByteArray sentence = m_buffer.mid(position, end - position);
            // Its line end, when it has not wholly come, goes with it as it comes.
            if (end == m_buffer.size()) {
                m_openLineAfterCr = sentence.endsWith('\r');
                m_lineEndAwaited = !sentence.endsWith('\r') && !sentence.endsWith('\n');
            }
            consume(end - m_readOffset);
            return VR7SeedLinkItem::controlSentence(sentence);
        }
        FRAMETYPE type = UNKNOWN_FRAME;
        bool lineOpen = false;
        const ItemStart answer = answerAt(position, type, end, lineOpen);
        if (answer == ItemStart::Possible)
            return VR7SeedLinkItem::incomplete();
        if (answer == ItemStart::Whole) {
            const char* traceText = type == SEEDLINK_CMD_END     ? "end packet found at %1"
                                    : type == SEEDLINK_CMD_ERROR ? "error answer found at %1"
                                    : type == SEEDLINK_CMD_OK    ? "ok packet found at %1"
                                                                 : "seedlink enter packet found at %1";
            HALVOREN_LOG(m_logger, LogLevels::Trace, QString::fromLatin1(traceText).arg(position - m_readOffset));
            if (position > m_readOffset) {
                HALVOREN_LOG(m_logger, LogLevels::Debug,
                             QStringLiteral("%1 octets ignorés devant la réponse seedlink").arg(position - m_readOffset));
            }
            const QByteArray text = m_buffer.mid(position, end - position);
            HALVOREN_LOG_FRAME(m_logger, LogLevels::Incoming, tr("VR7 << %1").arg(sentenceText(text)), text);
            m_openLineAfterCr = lineOpen && text.endsWith('\r');
            m_openLineLeft = lineOpen && !m_openLineAfterCr ? VR7TextItems::MaxLength - text.size() : 0;
            consume(end - m_readOffset);
            return VR7SeedLinkItem::answer(type);
        }
        ++position;
    }
    return VR7SeedLinkItem::incomplete();
}

QString VR7FrameManagerPrivate::sentenceText(const QByteArray& sentence)
{
    return QString::fromLatin1(sentence).trimmed();
}

void VR7FrameManagerPrivate::saveRecord(const char* record, QIODevice* outDevice) const
{
    if (!outDevice) {
        HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("Le fichier de sortie n'est pas initialisé !"));
        return;
    }
    if (outDevice->write(record, MiniSeedRecordSize) != MiniSeedRecordSize) {
        HALVOREN_LOG(m_logger, LogLevels::Error,
                     tr("Échec de l'écriture de la trame miniSEED dans le fichier de sortie : %1").arg(outDevice->errorString()));
        return;
    }
    HALVOREN_LOG(m_logger, LogLevels::Trace, QStringLiteral("Sauvegarde de la trame miniSEED dans le fichier de sortie"));
}

bool VR7FrameManagerPrivate::hasConsistentSamples(const VR7MiniSeedRecord& record) const
{
    if (record.decodedSampleCount() != record.headerSampleCount()) {
        HALVOREN_LOG(m_logger, LogLevels::Warn,
                     tr("Enregistrement miniSEED ignoré : %1 échantillons décodés pour %2 annoncés")
                         .arg(record.decodedSampleCount())
                         .arg(record.headerSampleCount()));
        return false;
    }
    if (record.decodedSampleCount() <= 0) {
        HALVOREN_LOG(m_logger, LogLevels::Warn, tr("Aucune donnée d'échantillon dans ce paquet"));
        return false;
    }
    if (!record.hasDecodedSamples()) {
        HALVOREN_LOG(m_logger, LogLevels::Warn, tr("Format de données inconnu : %1").arg(QLatin1Char(record.sampleType())));
        return false;
    }
    return true;
}

void VR7FrameManagerPrivate::unitAndSensitivity(const QString& channel, QString& unit, double& sensitivity)
{
    // The records were taken with the channel, input and gain the device works with; the
    // sensors' sensitivities and the digitizer's nominal gain are the host's own values.
    const VR7InternalConfiguration& streamed = *m_workingConfig;
    if (channel == streamed.getBDFChannel()) {
        const double nominalGain = m_internConfig->getNumerisorGainNominal(); // µV per count
        const double statusGain = m_logChannelInfo.healthStateStr.gain;
        bool isNumber = false;
        double adcGain = streamed.getADCGain().toDouble(&isNumber);
        if (!isNumber)
            adcGain = 0.0;
        // ADC input "0" is the pressure-derivative sensor, any other the pressure sensor.
        const bool derivative = streamed.getADCEntry() == QLatin1String("0");
        unit = derivative ? QStringLiteral("Pa/s") : QStringLiteral("Pa");
        const double sensorSensitivity = derivative ? m_internConfig->getDerivPressure() : m_internConfig->getPressure();
        sensitivity = nominalGain / (statusGain * sensorSensitivity * adcGain) * 0.001;
    } else if (channel == m_logChannelInfo.adcEnvStr.LDOName) {
        unit = QStringLiteral("hPa");
        sensitivity = m_internConfig->getAtmospPressure();
    } else if (channel == m_logChannelInfo.adcEnvStr.LKOName) {
        unit = QStringLiteral("°C");
        sensitivity = m_internConfig->getTemperature();
    } else {
        // A channel the device never described: its values are raw counts.
        unit = QStringLiteral("lsb");
        sensitivity = 1.0;
    }
    // A zero gain or a gain that is no number gives no physical value: the samples are
    // shown as the raw counts they are, rather than as zeros or infinities.
    if (sensitivity == 0.0 || !std::isfinite(sensitivity)) {
        if (!m_rawUnitChannels.contains(channel)) {
            m_rawUnitChannels.insert(channel);
            HALVOREN_LOG(m_logger, LogLevels::Warn,
                         tr("Sensibilité de la voie %1 incalculable (gain nul ou non numérique) : valeurs brutes en lsb")
                             .arg(channel));
        }
        unit = QStringLiteral("lsb");
        sensitivity = 1.0;
    }
}

const VR7FrameManagerPrivate::SourceDecoding* VR7FrameManagerPrivate::knownDecoding(const VR7MiniSeedRecord::SourceKey& key)
{
    // What was looked up in the node tree or its maps holds until they change.
    const unsigned int revision = m_nodes.revision();
    if (revision != m_decodedNodesRevision) {
        forgetDecodings();
        m_decodedNodesRevision = revision;
    }
    // A stream brings records of one source in runs: the last one found is tried first,
    // without hashing the key.
    if (m_lastDecoding && m_lastDecoding->key == key)
        return m_lastDecoding;
    const auto found = m_sourceDecodings.constFind(key);
    if (found == m_sourceDecodings.constEnd())
        return nullptr;
    m_lastDecoding = &found.value();
    return m_lastDecoding;
}

const VR7FrameManagerPrivate::SourceDecoding& VR7FrameManagerPrivate::rememberDecoding(const SourceDecoding& decoding)
{
    if (m_sourceDecodings.size() >= MaxSourceDecodings)
        forgetDecodings();
    // The hash keeps each value where it was inserted until it is cleared.
    m_lastDecoding = &m_sourceDecodings.insert(decoding.key, decoding).value();
    return *m_lastDecoding;
}

void VR7FrameManagerPrivate::forgetDecodings()
{
    m_lastDecoding = nullptr;
    m_sourceDecodings.clear();
}
