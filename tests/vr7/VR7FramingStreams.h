#ifndef HALVOREN_VR7FRAMINGSTREAMS_H
#define HALVOREN_VR7FRAMINGSTREAMS_H

#include "LogCapture.h"
#include "MiniSeedRecordPacker.h"
#include "Vr7Simulator.h"

#include "frames/VR7FrameManager.h"
#include "log/LoggerFactory.h"

#include <QRandomGenerator>
#include <QTest>

// What the framing tests feed the frame manager: sentences, SeedLink packets around
// records of the simulated device's shape, the ways a link divides them into reads, and
// everything the manager makes of one stream.
namespace FramingStreams {

using namespace Halvoren::Core::Log;

inline QByteArray sentence(const QByteArray& body)
{
    return Vr7Simulator::controlSentence(body);
}

inline QByteArray record(int sequence, const QByteArray& channel = "BDF", const QByteArray& station = "SX")
{
    MiniSeedRecordHeader header;
    header.network = "NX";
    header.station = station;
    header.location = "LX";
    header.channel = channel;
    header.sampleRate = 100.0;
    header.startTimeUs = 1401616800000000LL + sequence * 1000000LL;
    header.sequenceNumber = sequence;
    QVector<qint32> samples(100);
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = (i * 37 + sequence * 11) % 500 - 250;
    return MiniSeedRecordPacker::packIntegers(header, samples);
}

inline QByteArray packet(int sequence, const QByteArray& rec)
{
    return "SL" + QByteArray::number(sequence, 16).toUpper().rightJustified(6, '0') + rec;
}

inline QByteArray packet(int sequence)
{
    return packet(sequence, record(sequence));
}

// A record of the log channel carrying one answer, as the device sends it in SeedLink.
inline QByteArray logPacket(int sequence, const QByteArray& text)
{
    MiniSeedRecordHeader header;
    header.network = "NX";
    header.station = "SX";
    header.location = "LX";
    header.channel = "LOG";
    header.startTimeUs = 1401616800000000LL + sequence * 1000000LL;
    header.sequenceNumber = sequence;
    return packet(sequence, MiniSeedRecordPacker::packText(header, text));
}

inline HalvorenLogger logger()
{
    return LoggerFactory::instance().getLogger(QStringLiteral("VR7FrameManager"));
}

// How the reads divide a stream: whole, byte by byte, or in random pieces of 1 to
// `maxPiece` bytes.
struct Feeding
{
    const char* name;
    int seed;
    int maxPiece;
};

inline const QList<Feeding>& feedings()
{
    static const QList<Feeding> all = {{"whole", 0, 0},          {"byte by byte", 0, 1},
                                       {"pieces of 1 to 16 (a)", 1, 16}, {"pieces of 1 to 16 (b)", 2, 16},
                                       {"pieces of 1 to 16 (c)", 3, 16}, {"pieces of 1 to 700 (a)", 4, 700},
                                       {"pieces of 1 to 700 (b)", 5, 700}};
    return all;
}

inline QList<QByteArray> pieces(const QByteArray& bytes, const Feeding& feeding)
{
    if (feeding.maxPiece == 0)
        return {bytes};
    QList<QByteArray> result;
    QRandomGenerator generator(static_cast<quint32>(feeding.seed));
    for (int position = 0; position < bytes.size();) {
        const int size = 1 + generator.bounded(feeding.maxPiece);
        result << bytes.mid(position, size);
        position += size;
    }
    return result;
}

// Cuts the bytes into the chunks a link would deliver: whole (seed -1), byte by byte
// (seed 0) or in random pieces of up to 700 bytes.
inline QList<QByteArray> chunks(const QByteArray& bytes, int seed)
{
    return pieces(bytes, {"", seed, seed < 0 ? 0 : seed == 0 ? 1 : 700});
}

// Everything the frame manager made of one stream, acquiring the "BDF" channel.
struct StreamCut
{
    QList<int> items;            // what processSeedLinkPacket returned
    QList<QByteArray> packets;   // the packets taken, as logged
    QList<int> frameTypes;       // frameReceived
    QList<qint64> frameTimes;    // the end marker's (the time it came) left out
    QList<QByteArray> frameFields;
    QList<double> dataTimes;     // the data packets filled
    QList<QVector<double>> dataValues;
    QStringList warnings;
    QByteArray left;             // what stays in the buffer

    bool operator==(const StreamCut& other) const
    {
        return items == other.items && packets == other.packets && frameTypes == other.frameTypes
               && frameTimes == other.frameTimes && frameFields == other.frameFields && dataTimes == other.dataTimes
               && dataValues == other.dataValues && warnings == other.warnings && left == other.left;
    }
};

inline StreamCut cutStream(const QByteArray& stream, const Feeding& feeding)
{
    StreamCut cut;
    LogCapture capture;
    VR7FrameManager frameManager;
    frameManager.setLogger(logger());
    frameManager.nodes().updateListINode(QStringLiteral("NX"), QStringLiteral("SX_LX"), QStringLiteral("BDF"));
    frameManager.nodes().setAcquiredNodesMap({{1, frameManager.nodes().getChannelNodeByName("NX", "SX_LX", "BDF")}});
    frameManager.setBufferType(SEEDLINK);
    QObject::connect(&frameManager, &VR7FrameManager::frameReceived, [&cut](const VR7Frame& frame) {
        cut.frameTypes << frame.type;
        cut.frameTimes << (frame.type == SEEDLINK_CMD_END ? 0 : frame.timestamp);
        cut.frameFields << frame.fields.join(',');
    });
    for (const QByteArray& piece : pieces(stream, feeding)) {
        frameManager.push(piece);
        for (;;) {
            DataPacket packet;
            packet.nodeId = UnknownNodeIdentifier;
            const FRAMETYPE type = frameManager.processSeedLinkPacket(true, packet, false, QStringList(), nullptr);
            if (type == UNKNOWN_FRAME)
                break;
            cut.items << type;
            if (packet.nodeId != UnknownNodeIdentifier) {
                cut.dataTimes << packet.timestamp;
                cut.dataValues << packet.values;
            }
        }
    }
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level == LogLevels::Incoming && entry.frame.size() == 520)
            cut.packets << entry.frame;
        else if (entry.level == LogLevels::Warn)
            cut.warnings << entry.message;
    }
    cut.left = frameManager.getBufferContent();
    return cut;
}

// Cuts the stream in every feeding: each cut must be the first one.
inline StreamCut cutAlikeInEveryFeeding(const QByteArray& stream)
{
    const StreamCut whole = cutStream(stream, feedings().first());
    for (const Feeding& feeding : feedings().mid(1)) {
        const StreamCut cut = cutStream(stream, feeding);
        if (!(cut == whole)) {
            QTest::qFail(qPrintable(QStringLiteral("cut %1 unlike whole: items %2 against %3, packets %4 against %5, "
                                                   "%6 bytes left against %7")
                                        .arg(QLatin1String(feeding.name))
                                        .arg(cut.items.size())
                                        .arg(whole.items.size())
                                        .arg(cut.packets.size())
                                        .arg(whole.packets.size())
                                        .arg(cut.left.size())
                                        .arg(whole.left.size())),
                         __FILE__, __LINE__);
            return StreamCut();
        }
    }
    return whole;
}

// The reads a stream is divided into, as the "seed" column of chunks().
inline void addChunkingRows()
{
    QTest::addColumn<int>("seed");
    QTest::newRow("whole") << -1;
    QTest::newRow("byte by byte") << 0;
    for (int seed = 1; seed <= 5; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("random chunks %1").arg(seed))) << seed;
}

} // namespace FramingStreams

#endif // HALVOREN_VR7FRAMINGSTREAMS_H
