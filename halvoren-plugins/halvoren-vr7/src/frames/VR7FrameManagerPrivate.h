#ifndef VR7FRAMEMANAGERPRIVATE_H
#define VR7FRAMEMANAGERPRIVATE_H

#include "frames/VR7ConfigurationAnswerFiling.h"
#include "frames/VR7Frame.h"
#include "frames/VR7HealthChannelStr.h"
#include "frames/VR7MiniSeedRecord.h"
#include "frames/VR7PacketSequence.h"
#include "frames/VR7SeedLinkItem.h"
#include "frames/VR7SentenceBuilder.h"
#include "frames/VR7TextItems.h"
#include "nodes/VR7DeviceNodeTree.h"
#include "records/VR7InternalConfiguration.h"

#include "HalvorenPluginTypes.h"
#include "ILogger.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSharedPointer>

class QIODevice;
class VR7FrameManager;
class VR7InternalState;
class VR7PeriodicCalibrationParameters;

class VR7FrameManagerPrivate
{
    Q_DECLARE_TR_FUNCTIONS(VR7FrameManager)
public:
    // The result of splitting one sentence.
    struct VR7FrameStruct
    {
        bool isComplete = false;
        QByteArray header;          // first field, "$" included
        QList<QByteArray> fields;   // the fields after the header
        QByteArray checksum;        // the two characters after "*"; empty without "*"
    };

    // "SL", six sequence characters, one miniSEED record.
    static constexpr int SeedLinkPacketSize = 520;
    static constexpr int SeedLinkHeaderSize = 8;
    static constexpr int MiniSeedRecordSize = 512;
    // A buffer that grows past this without being consumed holds only noise at its front:
    // the link is read only as fast as it is decoded, a block at a time.
    static constexpr int MaxBufferSize = 4 * 1024 * 1024;

    VR7FrameManagerPrivate();

    // The next complete sentence, consumed from the buffer with the noise in front of it;
    // empty when none is complete yet.
    QByteArray extractFrame();
    // Counts the SeedLink packets that start in front of a sentence about to be taken.
    void countPacketsPassedOver(int sentenceStart);
    VR7FrameStruct decodeFrame(QByteArray frame) const;
    // A sentence without "*" carries no checksum and passes.
    bool hasValidChecksum(const QByteArray& frame) const;

    // The device's check of one 512-byte record.
    static bool checkDataBlock(const char* record);
    // Opens the text of a periodic log record.
    static const QByteArray PeriodicLogMarker;

    // Record decoding (download file, sample checks, physical unit).
    void saveRecord(const char* record, QIODevice* outDevice) const;
    // The decoded samples are the ones the header announces, of a known type; warns and
    // answers false otherwise.
    bool hasConsistentSamples(const VR7MiniSeedRecord& record) const;
    void unitAndSensitivity(const QString& channel, QString& unit, double& sensitivity);

    // What one source of records leads to, kept until the node tree, the node maps or the
    // configuration change: looking it up again for every record costs more than decoding.
    struct SourceDecoding
    {
        VR7MiniSeedRecord::SourceKey key;
        QString network;
        QString stationLoc;
        QString channel;
        bool isLogChannel = false;
        DataSourceNode channelNode;
        // The acquired identifier of a data channel, the health-state one of a log channel.
        NodeIdentifier nodeId = UnknownNodeIdentifier;
        QString unit;
        double sensitivity = 1.0;
    };
    const SourceDecoding* knownDecoding(const VR7MiniSeedRecord::SourceKey& key);
    // The decoding as remembered.
    const SourceDecoding& rememberDecoding(const SourceDecoding& decoding);
    void forgetDecodings();
    // Damaged records may each name a source of their own: the memory of sources is
    // bounded, and started afresh when full.
    static const int MaxSourceDecodings = 1024;

    // Takes the next SeedLink packet (its 520 bytes copied to packet), text answer or control
    // sentence out of the buffer, in the order they arrived.
    // A damaged packet is dropped whole, with one warning, and the search goes on behind it.
    // Every decision waits for the bytes it needs, so that a stream is cut alike however
    // the reads divide it.
    VR7SeedLinkItem takeSeedLinkItem(char* packet);

    // What the bytes at a position start, as far as they have arrived.
    using ItemStart = VR7TextItems::Extent;
    // "SL", six hexadecimal sequence characters and the start of a record header.
    ItemStart packetStartAt(int position) const;
    // A control sentence in the SeedLink stream: "$PVR7" up to its checksum and its line
    // end, if it has one (end set past them); without a checksum it is line noise.
    ItemStart sentenceAt(int position, int& end) const;
    // A SeedLink text answer (type and end set when whole); the greeting is a line, taken
    // as far as it came: lineOpen tells whether more of it may still come.
    ItemStart answerAt(int position, FRAMETYPE& type, int& end, bool& lineOpen) const;
    // A packet or an answer word starts at a position: the greeting's line ends there.
    ItemStart packetOrAnswerAt(int position) const;
    // The rest of the greeting's line, or the line end of a sentence, taken before it wholly
    // came, goes with it.
    void takeOpenLine();
    // The answer word ("END", "ERROR", "OK", "SeedLink") at a position, its type and length
    // set; the line of the greeting is not looked at.
    ItemStart answerWordAt(int position, FRAMETYPE& type, int& length) const;
    // The position lies in the record of a packet whose own header was damaged, behind a
    // record header the bytes still show: nothing there is an answer.
    bool isInsideUnframedRecord(int position) const;
    // The first bytes of a miniSEED record header as far as they have arrived (at most
    // RecordHeaderStartSize): sequence number, quality indicator and reserved byte. False
    // when one does not fit.
    static bool fitsRecordHeader(const char* bytes, int available);
    static constexpr int RecordHeaderStartSize = 8;

    // Takes note of a packet's sequence number (the six characters at sequence): a jump
    // tells the packets lost on the way, once per gap.
    void followPacketSequence(const char* sequence);

    // The received bytes not consumed yet start at m_readOffset: items are consumed by
    // moving the offset, so a backlog costs its length, not its square.
    const char* pendingData() const { return m_buffer.constData() + m_readOffset; }
    int pendingSize() const { return m_buffer.size() - m_readOffset; }
    void consume(int count);

    static QString sentenceText(const QByteArray& sentence);

    QSharedPointer<VR7InternalConfiguration> m_internConfig;
    // The configuration the device streams with: m_internConfig unless the data source
    // handed its own.
    QSharedPointer<VR7InternalConfiguration> m_workingConfig;
    VR7ConfigurationAnswerFiling m_configurationFiling;
    VR7InternalState* m_internalState = nullptr;
    VR7PeriodicCalibrationParameters* m_periodicCalibrationParameters = nullptr;
    VR7HealthChannelStr m_logChannelInfo;
    QByteArray m_buffer;
    int m_readOffset = 0;
    // Sentences refused for their checksum, counted for the sequences, which tell a
    // refused answer from a missing one.
    int m_refusedSentenceCount = 0;
    // SeedLink packets consumed with the bytes in front of a sentence taken in NMEA mode.
    int m_packetsPassedOver = 0;
    SerialBufferMode m_bufferMode = NMEA;
    // The greeting's line, taken before it wholly came: how many more bytes of text it may
    // hold (0 when none), and whether its CR came last, its LF possibly behind.
    int m_openLineLeft = 0;
    bool m_openLineAfterCr = false;
    // A control sentence taken as the last bytes, at its checksum: its CR LF may follow.
    bool m_lineEndAwaited = false;
    // The sequence numbers of the stream's packets, started afresh with the buffer.
    VR7PacketSequence m_packetSequence;
    HalvorenLogger m_logger;
    VR7SentenceBuilder m_sentences;
    VR7DeviceNodeTree m_nodes;
    // Data records older than this (ms since 1970-01-01 UTC) are dropped; 0 drops none.
    qint64 m_AcqStartTime = 0;
    // Reused by every record of the stream.
    VR7MiniSeedRecord m_record;
    // Channels whose unit fell back to raw counts during this acquisition, warned once.
    QSet<QString> m_rawUnitChannels;
    QHash<VR7MiniSeedRecord::SourceKey, SourceDecoding> m_sourceDecodings;
    // The decoding found or remembered last, in m_sourceDecodings; null after a clear.
    const SourceDecoding* m_lastDecoding = nullptr;
    // The node tree's revision the decodings were looked up in.
    unsigned int m_decodedNodesRevision = 0;
};

#endif // VR7FRAMEMANAGERPRIVATE_H
