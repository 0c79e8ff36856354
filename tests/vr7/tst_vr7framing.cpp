/*
 * Checks how the frame manager cuts a received byte stream into control sentences, SeedLink
 * packets and text answers. Small builders make valid sentences and packets, the tests damage them
 * or put noise around them, and the same stream is pushed whole, byte by byte and in random
 * pieces. After each push the manager is asked for items until it has no more, and the results
 * must not depend on how the bytes were divided. Random pieces and noise come from fixed seeds, so
 * a failing row can be repeated. The last test runs a whole source against the simulator instead.
 */
#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include "MiniSeedRecordPacker.h"
#include "Vr7Simulator.h"

#include "frames/VR7FrameManager.h"
#include "log/LoggerFactory.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSignalSpy>

using namespace Halvoren::Core::Log;

namespace {

// Wraps a body as the device sends it. The checksum is the XOR of the characters between "$" and
// "*": for PVR7OK, 50 ^ 56 ^ 52 ^ 37 ^ 4F ^ 4B gives 67 in hexadecimal, so the result is
// "$PVR7OK*67" and a line end, 12 bytes.
QByteArray sentence(const QByteArray& body)
{
    unsigned char checksum = 0;
    for (const char c : body)
        checksum ^= static_cast<unsigned char>(c);
    // The padding keeps a sum below 0x10 at two digits, since a sentence counts as whole at the
    // second one.
    return "$" + body + "*" + QByteArray::number(checksum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// A record of 100 samples whose content depends on the sequence number, so two packets are never
// mistaken for each other in a comparison. The tests use the station to hide an answer word in the
// header, and the channel to choose whether the check byte applies.
QByteArray record(int sequence, const QByteArray& channel = "BDF", const QByteArray& station = "SX")
{
    MiniSeedRecordHeader header;
    header.network = "NX";
    header.station = station;
    header.location = "LX";
    header.channel = channel;
    header.sampleRate = 100.0;
    // 100 samples at 100 Hz last one second, so record n + 1 starts where record n ends.
    header.startTimeUs = 1401616800000000LL + sequence * 1000000LL;
    header.sequenceNumber = sequence;
    // The values stay between -250 and 249. For sequence 1 the first is 11 - 250 = -239 and the
    // second 48 - 250 = -202.
    QVector<qint32> samples(100);
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = (i * 37 + sequence * 11) % 500 - 250;
    return MiniSeedRecordPacker::packIntegers(header, samples);
}

// Eight bytes of header in front of a 512 byte record make the 520 bytes the tests look for. The
// number is written as six hexadecimal digits: 26 gives "SL00001A". It is separate from the
// record's own number, and some tests let the two differ.
QByteArray packet(int sequence, const QByteArray& rec)
{
    return "SL" + QByteArray::number(sequence, 16).toUpper().rightJustified(6, '0') + rec;
}

QByteArray packet(int sequence)
{
    return packet(sequence, record(sequence));
}

// A record of the log channel carrying one answer, as the device sends it in SeedLink.
QByteArray logPacket(int sequence, const QByteArray& text)
{
    MiniSeedRecordHeader header;
    header.network = "NX";
    header.station = "SX";
    header.location = "LX";
    header.channel = "LOG";
    header.startTimeUs = 1401616800000000LL + sequence * 1000000LL;
    // The record and the packet around it get the same number, as with the data packets.
    header.sequenceNumber = sequence;
    return packet(sequence, MiniSeedRecordPacker::packText(header, text));
}

// The tests that read the log give this logger to their frame manager; the others leave the
// manager without one.
HalvorenLogger logger()
{
    return LoggerFactory::instance().getLogger(QStringLiteral("VR7FrameManager"));
}

// How the reads divide a stream: whole, byte by byte, or in random pieces of 1 to
// `maxPiece` bytes.
struct Feeding
{
    // Used in failure messages to tell which division of the stream went wrong.
    const char* name;
    // Has no effect for "whole" and "byte by byte", where nothing is left to chance.
    int seed;
    // 0 stands for no division at all, 1 for single bytes.
    int maxPiece;
};

// The undivided feeding has to stay first: cutAlikeInEveryFeeding() takes the first entry as its
// reference and compares the others with it.
const QList<Feeding>& feedings()
{
    static const QList<Feeding> all = {{"whole", 0, 0},          {"byte by byte", 0, 1},
                                       {"pieces of 1 to 16 (a)", 1, 16}, {"pieces of 1 to 16 (b)", 2, 16},
                                       {"pieces of 1 to 16 (c)", 3, 16}, {"pieces of 1 to 700 (a)", 4, 700},
                                       {"pieces of 1 to 700 (b)", 5, 700}};
    return all;
}

// The pieces joined in order are the given bytes again. For empty input the undivided feeding
// gives one empty piece and the others give none.
QList<QByteArray> pieces(const QByteArray& bytes, const Feeding& feeding)
{
    if (feeding.maxPiece == 0)
        return {bytes};
    QList<QByteArray> result;
    QRandomGenerator generator(static_cast<quint32>(feeding.seed));
    for (int position = 0; position < bytes.size();) {
        // bounded(n) yields 0 to n - 1, so a piece has 1 to maxPiece bytes and the loop always
        // advances. With maxPiece 1 that is exactly one byte. mid() shortens the last piece where
        // the bytes run out.
        const int size = 1 + generator.bounded(feeding.maxPiece);
        result << bytes.mid(position, size);
        position += size;
    }
    return result;
}

// Cuts the bytes into the chunks a link would deliver: whole (seed -1), byte by byte
// (seed 0) or in random pieces of up to 700 bytes.
QList<QByteArray> chunks(const QByteArray& bytes, int seed)
{
    // The seed chooses the division here: -1 becomes maxPiece 0, 0 becomes 1, and other seeds
    // become 700. The cast of -1 to an unsigned seed does no harm, because pieces() returns before
    // it makes a generator.
    return pieces(bytes, {"", seed, seed < 0 ? 0 : seed == 0 ? 1 : 700});
}

// Everything the frame manager made of one stream, acquiring the "BDF" channel.
struct StreamCut
{
    // One entry for each call that took something; the call that finds nothing more is not
    // recorded.
    QList<int> items;            // what processSeedLinkPacket returned
    QList<QByteArray> packets;   // the packets taken, as logged
    // Filled together with the two lists below: entry i of the three belongs to the same signal.
    QList<int> frameTypes;       // frameReceived
    QList<qint64> frameTimes;    // the end marker's (the time it came) left out
    QList<QByteArray> frameFields;
    // One entry for each packet that filled a DataPacket, with its samples at the same place in
    // dataValues. Answers and other packets leave no entry.
    QList<double> dataTimes;     // the data packets filled
    QList<QVector<double>> dataValues;
    // Compared in order too, so a damage that is told twice in one feeding and once in another
    // counts as a difference.
    QStringList warnings;
    // Unfinished bytes must be the same in the end as well, or the next read would continue
    // differently.
    QByteArray left;             // what stays in the buffer

    // A field added to this structure has to be added here, or a difference in it goes unnoticed.
    bool operator==(const StreamCut& other) const
    {
        return items == other.items && packets == other.packets && frameTypes == other.frameTypes
               && frameTimes == other.frameTimes && frameFields == other.frameFields && dataTimes == other.dataTimes
               && dataValues == other.dataValues && warnings == other.warnings && left == other.left;
    }
};

StreamCut cutStream(const QByteArray& stream, const Feeding& feeding)
{
    // Declared before the frame manager, whose signal writes into it through a reference, so that
    // it outlives the connection.
    StreamCut cut;
    // Has to exist before the first push, because the packets and the warnings are read from the
    // log.
    LogCapture capture;
    VR7FrameManager frameManager;
    frameManager.setLogger(logger());
    // The channel must be in the manager's list before it can be looked up by name for the
    // acquired nodes in the next step.
    frameManager.updateListINode(QStringLiteral("NX"), QStringLiteral("SX_LX"), QStringLiteral("BDF"));
    frameManager.setAcquiredNodesMap({{1, frameManager.getChannelNodeByName("NX", "SX_LX", "BDF")}});
    frameManager.setBufferType(SEEDLINK);
    QObject::connect(&frameManager, &VR7FrameManager::frameReceived, [&cut](const VR7Frame& frame) {
        cut.frameTypes << frame.type;
        // The end marker carries the time at which it was processed, which differs from run to
        // run. Left in, it would make two equal cuts compare as different.
        cut.frameTimes << (frame.type == SEEDLINK_CMD_END ? 0 : frame.timestamp);
        cut.frameFields << frame.fields.join(',');
    });
    for (const QByteArray& piece : pieces(stream, feeding)) {
        frameManager.push(piece);
        // One piece can complete several items, so the manager is asked until it returns
        // UNKNOWN_FRAME. Stopping after one item would leave the rest behind and make the result
        // depend on the division.
        for (;;) {
            DataPacket packet;
            // Reset for each call: a different identifier afterwards is the sign that this call
            // filled the packet with samples.
            packet.nodeId = UnknownNodeIdentifier;
            const FRAMETYPE type = frameManager.processSeedLinkPacket(true, packet, false, QStringList(), nullptr);
            if (type == UNKNOWN_FRAME)
                break;
            // Recorded before the node is looked at, so items also holds the answers and the
            // packets without data for the acquired channel.
            cut.items << type;
            if (packet.nodeId != UnknownNodeIdentifier) {
                cut.dataTimes << packet.timestamp;
                cut.dataValues << packet.values;
            }
        }
    }
    for (const LogCapture::Entry& entry : capture.entries()) {
        // The size singles out the packets, 8 + 512 bytes, among the other incoming entries.
        if (entry.level == LogLevels::Incoming && entry.frame.size() == 520)
            cut.packets << entry.frame;
        else if (entry.level == LogLevels::Warn)
            cut.warnings << entry.message;
    }
    cut.left = frameManager.getBufferContent();
    return cut;
}

// Cuts the stream in every feeding: each cut must be the first one.
StreamCut cutAlikeInEveryFeeding(const QByteArray& stream)
{
    // The undivided stream is the reference. It shows what agrees between feedings, not what is
    // right: the callers compare the returned cut with their own expectation.
    const StreamCut whole = cutStream(stream, feedings().first());
    for (const Feeding& feeding : feedings().mid(1)) {
        const StreamCut cut = cutStream(stream, feeding);
        if (!(cut == whole)) {
            // QVERIFY and QCOMPARE return without a value and cannot be used in a function that
            // returns one. The failure is recorded here instead, and callers must ask
            // currentTestFailed() before they use the result.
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

// A packet whose record holds `text` at `offset`, the check byte made right again.
QByteArray packetHolding(int sequence, int offset, const QByteArray& text, const QByteArray& station = "SX")
{
    // The offset counts from the start of the record; in the packet the text stands eight bytes
    // further on.
    QByteArray rec = record(sequence, "BDF", station);
    // As many bytes are replaced as are put in, so the record keeps its 512 bytes. The text must
    // end inside the record for this to hold.
    rec.replace(offset, text.size(), text);
    // Without this the packet would be refused for its check byte, and the tests could not tell
    // that apart from the damage they add afterwards.
    MiniSeedRecordPacker::setCheckByte(rec);
    return packet(sequence, rec);
}

struct DecodedSentence
{
    // The frame type as a number, so that it can be compared with the lists of expected types.
    int type;
    QList<QByteArray> fields;
    bool operator==(const DecodedSentence& other) const { return type == other.type && fields == other.fields; }
};

} // namespace

class TestVR7Framing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sentencesComeOutWhateverTheChunks_data();
    void sentencesComeOutWhateverTheChunks();
    void noiseBeforeASentenceIsDropped();
    void strayStartDoesNotSwallowTheNextAnswer();
    void incompleteSentenceWaitsForItsChecksum();
    void bufferIsBounded();
    void seedLinkPacketsComeOutWhateverTheChunks_data();
    void seedLinkPacketsComeOutWhateverTheChunks();
    void incompletePacketWaits();
    void textAnswers_data();
    void textAnswers();
    void answerBeforeAnIncompletePacketIsTaken();
    void streamsAreCutAlikeWhateverTheReads_data();
    void streamsAreCutAlikeWhateverTheReads();
    void randomStreamsAreCutAlikeWhateverTheReads_data();
    void randomStreamsAreCutAlikeWhateverTheReads();
    void answersAreFoundBehindLineNoise_data();
    void answersAreFoundBehindLineNoise();
    void sentencesBehindLineNoiseHoldNoSeedLinkAnswer_data();
    void sentencesBehindLineNoiseHoldNoSeedLinkAnswer();
    void falsePacketStartsAreSkipped_data();
    void falsePacketStartsAreSkipped();
    void damagedPacketGoesOnceAndWhole_data();
    void damagedPacketGoesOnceAndWhole();
    void backlogComesOutWhole();
    void recordCheckExemptionsAndHighCheckBytes();
    void bufferModeAndState();
    void sentencesThatLostTheirLineEndCostNothingBehind_data();
    void sentencesThatLostTheirLineEndCostNothingBehind();
    void lostPacketsAreToldOncePerGap_data();
    void lostPacketsAreToldOncePerGap();
    void damagedLineEndsCostTheDialogueNothing_data();
    void damagedLineEndsCostTheDialogueNothing();
};

// The seeds are those of chunks(). The SeedLink packet test further down uses the same rows.
void TestVR7Framing::sentencesComeOutWhateverTheChunks_data()
{
    QTest::addColumn<int>("seed");
    QTest::newRow("whole") << -1;
    QTest::newRow("byte by byte") << 0;
    for (int seed = 1; seed <= 5; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("random chunks %1").arg(seed))) << seed;
}

void TestVR7Framing::sentencesComeOutWhateverTheChunks()
{
    QFETCH(int, seed);
    const QList<QByteArray> bodies = {"PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0", "PVR7STAT,12345,2.14,3600,1,C,H,G,1,2,3",
                                      "PVR7OK", "PVR7ID,VR7A123,1", "PVR7ERROR,BADID", "PVR7PPS,NOPPS"};
    QByteArray stream = "\x01\x7F garbage\r\n";
    QList<DecodedSentence> expected;
    // Runs parallel to the bodies. The fifth sentence shows that the type can depend on a field:
    // PVR7ERROR with BADID gives BADID_FRAME and not the general error.
    const QList<int> types = {CONF_FRAME, STAT_FRAME, OK_FRAME, ID_FRAME, BADID_FRAME, PPS_FRAME};
    for (int i = 0; i < bodies.size(); ++i) {
        stream += sentence(bodies.at(i));
        if (i % 2)
            stream += "noise\r\n"; // noise between frames
        // The first field names the sentence and is expressed by the type, so it is not among the
        // fields. PVR7OK leaves an empty list, and PVR7ERROR,BADID leaves BADID.
        QList<QByteArray> fields = bodies.at(i).split(',');
        fields.removeFirst();
        expected.append({types.at(i), fields});
    }

    VR7FrameManager frameManager;
    frameManager.setLogger(logger());
    QList<DecodedSentence> decoded;
    for (const QByteArray& chunk : chunks(stream, seed)) {
        frameManager.push(chunk);
        // Taking sentences until UNKNOWN_FRAME after each chunk empties the buffer of everything
        // whole, as a reader of the link would do.
        for (VR7Frame frame = frameManager.processNMEAFrame(); frame.type != UNKNOWN_FRAME;
             frame = frameManager.processNMEAFrame()) {
            decoded.append({frame.type, frame.fields});
        }
    }
    QCOMPARE(decoded.size(), expected.size());
    QVERIFY(decoded == expected);
}

void TestVR7Framing::noiseBeforeASentenceIsDropped()
{
    VR7FrameManager frameManager;
    frameManager.push("xy" + sentence("PVR7OK") + "z");
    const VR7Frame frame = frameManager.processNMEAFrame();
    QCOMPARE(frame.type, OK_FRAME);
    // The bytes in front of the sentence and its line end are gone with it. The byte behind it
    // stays, since it may begin something that is still arriving.
    QCOMPARE(frameManager.getBufferContent(), QByteArray("z"));
}

void TestVR7Framing::strayStartDoesNotSwallowTheNextAnswer()
{
    VR7FrameManager frameManager;
    QSignalSpy announced(&frameManager, &VR7FrameManager::frameReceived);
    // The broken start has no end of its own. The second "$" has to begin a new sentence, or the
    // identifier would be read as more of the first one.
    frameManager.push("$PVR7ST" + sentence("PVR7ID,VR7A123,1"));
    const VR7Frame frame = frameManager.processNMEAFrame();
    QCOMPARE(frame.type, ID_FRAME);
    QCOMPARE(frame.fields, QList<QByteArray>({"VR7A123", "1"}));
    // The broken start is not announced: listeners hear of one sentence.
    QCOMPARE(announced.count(), 1);
    QVERIFY(frameManager.getBufferContent().isEmpty());
}

void TestVR7Framing::incompleteSentenceWaitsForItsChecksum()
{
    // A sentence is whole at its checksum's second digit: the device may send nothing
    // more, so its line end is not waited for.
    VR7FrameManager frameManager;
    const QByteArray whole = sentence("PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0");
    // Three bytes are held back: the second checksum digit, the CR and the LF. The next push
    // brings the digit alone, and that is enough.
    frameManager.push(whole.left(whole.size() - 3));
    QCOMPARE(frameManager.processNMEAFrame().type, UNKNOWN_FRAME);
    QCOMPARE(frameManager.getBufferContent(), whole.left(whole.size() - 3));
    frameManager.push(whole.mid(whole.size() - 3, 1));
    QCOMPARE(frameManager.processNMEAFrame().type, CONF_FRAME);
    QVERIFY(frameManager.getBufferContent().isEmpty());
}

void TestVR7Framing::bufferIsBounded()
{
    LogCapture capture;
    VR7FrameManager frameManager;
    frameManager.setLogger(logger());
    const QByteArray noise(1024 * 1024, 'x');
    // Five pushes of 1 MiB go past the limit of 4 MiB checked below.
    for (int i = 0; i < 5; ++i)
        frameManager.push(noise);
    QVERIFY(frameManager.getBufferContent().size() <= 4 * 1024 * 1024);
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Tampon de réception saturé")));
    // A full buffer must not block the link: a sentence that arrives after the overflow is still
    // found behind the noise.
    frameManager.push(sentence("PVR7OK"));
    QCOMPARE(frameManager.processNMEAFrame().type, OK_FRAME);
}

void TestVR7Framing::seedLinkPacketsComeOutWhateverTheChunks_data()
{
    sentencesComeOutWhateverTheChunks_data();
}

void TestVR7Framing::seedLinkPacketsComeOutWhateverTheChunks()
{
    QFETCH(int, seed);
    QList<QByteArray> packets;
    QByteArray stream;
    // Twelve packets with consecutive numbers; an end marker closes the stream. Consecutive
    // numbers matter here because a gap would be logged as a warning, and the test allows none.
    for (int i = 1; i <= 12; ++i) {
        packets << packet(i);
        stream += packets.last();
        if (i % 3 == 0)
            stream += "\x00\x13SLx\r\n"; // noise, a false packet start among it
    }
    stream += "END";

    LogCapture capture;
    VR7FrameManager frameManager;
    frameManager.setLogger(logger());
    frameManager.setBufferType(SEEDLINK);
    QSignalSpy announced(&frameManager, &VR7FrameManager::frameReceived);
    QList<int> types;
    for (const QByteArray& chunk : chunks(stream, seed)) {
        frameManager.push(chunk);
        for (FRAMETYPE type = frameManager.processSeedLinkPacket(); type != UNKNOWN_FRAME;
             type = frameManager.processSeedLinkPacket()) {
            types << type;
        }
    }

    QList<int> expectedTypes;
    for (int i = 0; i < packets.size(); ++i)
        expectedTypes << SEEDLINK_FRAME;
    expectedTypes << SEEDLINK_CMD_END;
    QCOMPARE(types, expectedTypes);
    // Every item returned was also announced by signal, once.
    QCOMPARE(announced.count(), types.size());
    QList<QByteArray> logged;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level == LogLevels::Incoming && entry.frame.size() == 520)
            logged << entry.frame;
    }
    // Compares the packets byte for byte and in order, which the types alone would not show.
    QCOMPARE(logged, packets);
    QVERIFY(frameManager.getBufferContent().isEmpty());
    QCOMPARE(capture.count(LogLevels::Warn), 0);
}

void TestVR7Framing::incompletePacketWaits()
{
    VR7FrameManager frameManager;
    const QByteArray whole = packet(7);
    // One byte short of 520: the packet stays in the buffer untouched and goes out when the last
    // byte comes.
    frameManager.push(whole.left(519));
    QCOMPARE(frameManager.processSeedLinkPacket(), UNKNOWN_FRAME);
    QCOMPARE(frameManager.getBufferContent(), whole.left(519));
    frameManager.push(whole.right(1));
    QSignalSpy announced(&frameManager, &VR7FrameManager::frameReceived);
    QCOMPARE(frameManager.processSeedLinkPacket(), SEEDLINK_FRAME);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().first().value<VR7Frame>().type, SEEDLINK_FRAME);
    QVERIFY(frameManager.getBufferContent().isEmpty());
}

// Each row gives the bytes, the first item taken from them and what must remain. OK leaves its
// line end in the buffer, while a greeting takes its own along.
void TestVR7Framing::textAnswers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("left");
    // The types are cast because the column is declared as int, and QtTest requires the data to
    // have the column's type.
    QTest::newRow("end") << QByteArray("END") << int(SEEDLINK_CMD_END) << QByteArray();
    QTest::newRow("ok on a line after other bytes") << QByteArray("xx\r\nOK\r\n") << int(SEEDLINK_CMD_OK)
                                                    << QByteArray("\r\n");
    // Bytes that start no item are line noise: the answer behind them goes with them.
    QTest::newRow("ok behind noise") << QByteArray("xxOK\r\n") << int(SEEDLINK_CMD_OK) << QByteArray("\r\n");
    // The literal is split because a hexadecimal escape takes in as many digits as follow: "\x02E"
    // would be the single byte 0x2E.
    QTest::newRow("end behind noise") << QByteArray("\x01\x02" "END") << int(SEEDLINK_CMD_END) << QByteArray();
    QTest::newRow("end still arriving") << QByteArray("EN") << int(UNKNOWN_FRAME) << QByteArray("EN");
    QTest::newRow("greeting") << QByteArray("SeedLink v3.1 VR7\r\nrest") << int(SEEDLINK_ENTER_OK) << QByteArray("rest");
    // The device sends nothing more before the next command: a greeting is taken as it came.
    QTest::newRow("greeting without line end") << QByteArray("SeedLink v3.1") << int(SEEDLINK_ENTER_OK)
                                                << QByteArray();
    QTest::newRow("greeting without its LF") << QByteArray("SeedLink v3.1\r") << int(SEEDLINK_ENTER_OK) << QByteArray();
    QTest::newRow("greeting word alone") << QByteArray("SeedLink") << int(SEEDLINK_ENTER_OK) << QByteArray();
    // Its line holds at most 200 bytes: the rest is line noise.
    const QByteArray longLine = "SeedLink v3.1 " + QByteArray(300, 'v') + "\r\n";
    // "SeedLink v3.1 " has 14 bytes, so the 200 taken include 186 of the 300 letters. The other
    // 114 and the line end stay in the buffer.
    QTest::newRow("greeting running past the longest line")
        << longLine << int(SEEDLINK_ENTER_OK) << longLine.mid(200);
    // As long as nothing whole stands behind it, noise stays in the buffer: its last bytes could
    // be the start of an answer.
    QTest::newRow("nothing") << QByteArray("\r\nzz") << int(UNKNOWN_FRAME) << QByteArray("\r\nzz");
}

void TestVR7Framing::textAnswers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(QByteArray, left);
    VR7FrameManager frameManager;
    QSignalSpy announced(&frameManager, &VR7FrameManager::frameReceived);
    frameManager.push(bytes);
    // Taken before the call, so that the end marker's time can be checked from both sides.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(int(frameManager.processSeedLinkPacket()), type);
    QCOMPARE(frameManager.getBufferContent(), left);
    QCOMPARE(announced.count(), type == UNKNOWN_FRAME ? 0 : 1);
    // A row without an item has no signal whose time could be read.
    if (announced.isEmpty())
        return;
    // The end of the stream is dated (a calibration ends with it); the answers are not.
    const qint64 timestamp = announced.first().first().value<VR7Frame>().timestamp;
    if (type == SEEDLINK_CMD_END)
        QVERIFY(timestamp >= before && timestamp <= QDateTime::currentMSecsSinceEpoch());
    else
        QCOMPARE(timestamp, qint64(-1));
}

void TestVR7Framing::answerBeforeAnIncompletePacketIsTaken()
{
    // Read byte by byte, the end marker is whole before the packet begins: it is taken
    // the same when both come in one read.
    VR7FrameManager frameManager;
    // The start of a packet stands behind the marker. Waiting for its 520 bytes first would hold
    // the marker back.
    frameManager.push("END" + packet(3).left(300));
    QCOMPARE(frameManager.processSeedLinkPacket(), SEEDLINK_CMD_END);
    QCOMPARE(frameManager.processSeedLinkPacket(), UNKNOWN_FRAME);
    QCOMPARE(frameManager.getBufferContent(), packet(3).left(300));
}

// Each row gives a stream and the items it must yield. Noise and broken parts have no entry in the
// list, so a wrongly recognised answer shows up as an item too many.
void TestVR7Framing::streamsAreCutAlikeWhateverTheReads_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<int>>("items");
    const QByteArray greeting = "SeedLink v3.1 VR7\r\n";
    const QList<int> frame = {SEEDLINK_FRAME};

    // A packet that lost one byte on the way is dropped; the two behind it are not.
    QTest::newRow("packet short of one byte, two intact packets")
        << packet(4).left(519) + packet(5) + packet(6) << QList<int>{SEEDLINK_FRAME, SEEDLINK_FRAME};
    QTest::newRow("packet short of one byte, an intact packet, the end")
        << packet(4).left(519) + packet(5) + "END" << QList<int>{SEEDLINK_FRAME, SEEDLINK_CMD_END};
    // The greeting stands well inside the shortened packet and must go with it, although the
    // packet itself is dropped.
    QTest::newRow("packet short of one byte holding the greeting, an intact packet")
        << packetHolding(4, 100, greeting).left(519) + packet(5) << frame;

    // Answers in the same read as the packet behind them.
    QTest::newRow("ok, then a packet") << "OK\r\n" + packet(1) << QList<int>{SEEDLINK_CMD_OK, SEEDLINK_FRAME};
    QTest::newRow("greeting, ok, then a packet")
        << greeting + "OK\r\n" + packet(1) << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_CMD_OK, SEEDLINK_FRAME};
    QTest::newRow("packet, end, packet")
        << packet(1) + "END" + packet(2) << QList<int>{SEEDLINK_FRAME, SEEDLINK_CMD_END, SEEDLINK_FRAME};

    // A packet whose mark or sequence field was damaged cannot be framed: nothing inside
    // it is an answer, whether the station spells one or the samples do.
    struct Holder
    {
        const char* name;
        QByteArray packet;
    };
    const QList<Holder> holders = {
        {"station END", packet(5, record(5, "BDF", "END"))},
        {"station OK", packet(5, record(5, "BDF", "OK"))},
        {"end in the samples", packetHolding(5, 200, "END")},
        {"ok on a line in the samples", packetHolding(5, 200, "\r\nOK\r\n")},
        {"greeting in the samples", packetHolding(5, 150, greeting)},
    };
    // Each of the five packets is damaged in two ways, and each result is tried alone, before a
    // packet and before an end marker: 30 rows.
    for (const Holder& holder : holders) {
        QByteArray markDamaged = holder.packet;
        // "SL000005" becomes "XL000005", so the packet no longer starts with its mark.
        markDamaged[0] = 'X';
        QByteArray sequenceDamaged = holder.packet;
        // "SL000005" becomes "SL00G005": the mark is right but the number is not hexadecimal.
        sequenceDamaged[4] = 'G';
        const QList<QPair<QByteArray, QByteArray>> damages = {{"mark", markDamaged}, {"sequence digit", sequenceDamaged}};
        for (const auto& damaged : damages) {
            const char* damage = damaged.first.constData();
            // Nothing may come out, even though the packet holds a word that would be an answer
            // outside it.
            QTest::addRow("damaged %s, %s, alone", damage, holder.name) << damaged.second << QList<int>{};
            QTest::addRow("damaged %s, %s, then a good packet", damage, holder.name) << damaged.second + packet(6) << frame;
            QTest::addRow("damaged %s, %s, then the end", damage, holder.name)
                << damaged.second + "END" << QList<int>{SEEDLINK_CMD_END};
        }
    }

    // A control sentence that lost its end, or noise reading "$P", holds no answer back.
    QTest::newRow("sentence without its line end, ok") << QByteArray("$PVR7STAT,1,2OK\r\n") << QList<int>{SEEDLINK_CMD_OK};
    QTest::newRow("$P, ok") << QByteArray("$POK\r\n") << QList<int>{SEEDLINK_CMD_OK};
    QTest::newRow("$P, end") << QByteArray("$PEND") << QList<int>{SEEDLINK_CMD_END};
    QTest::newRow("$P, greeting") << "$P" + greeting << QList<int>{SEEDLINK_ENTER_OK};
    QTest::newRow("sentence without its line end, greeting") << "$PVR7STAT,1,2" + greeting << QList<int>{SEEDLINK_ENTER_OK};
    QTest::newRow("sentence that lost its line end after its checksum, greeting")
        << sentence("PVR7STAT,1,2").chopped(2) + greeting << QList<int>{SEEDLINK_ENTER_OK};
    // "$PVR7OK*67END" is the narrow case: "E" is a hexadecimal digit as well, so the checksum must
    // stop after two digits or the marker would lose its first letter.
    QTest::newRow("sentence that lost its line end after its checksum, end")
        << sentence("PVR7OK").chopped(2) + "END" << QList<int>{SEEDLINK_CMD_END};
    // No sentence is this long, so the search for its end has to be given up and the bytes treated
    // as noise.
    QTest::newRow("sentence without its end, longer than any, then end")
        << "$PVR7STAT," + QByteArray(300, '1') + "END" << QList<int>{SEEDLINK_CMD_END};
    QTest::newRow("sentence broken by a packet") << "$PVR7STAT,1,2" + packet(3) << frame;
    // Whole sentences are stepped over, their own letters no answer.
    QTest::newRow("sentences holding answer words, then ok")
        << sentence("PVR7ERROR,SEND") + sentence("PVR7OK") + "OK\r\n" << QList<int>{SEEDLINK_CMD_OK};

    // Noise reading "SL" and six hexadecimal digits, with no record behind them.
    QTest::newRow("false packet start, ok") << QByteArray("SL12AB34OK\r\n") << QList<int>{SEEDLINK_CMD_OK};
    QTest::newRow("false packet start, end") << QByteArray("SL00000AEND") << QList<int>{SEEDLINK_CMD_END};
    QTest::newRow("false packet start, greeting") << "SLFFFFFF" + greeting << QList<int>{SEEDLINK_ENTER_OK};
    QTest::newRow("false packet start, packet") << "SL000001" + packet(2) << frame;

    // A greeting that lost its CR, its LF or both costs nothing behind it: an answer,
    // packets, a sentence, and noise of every byte value are taken as behind an intact one.
    const QList<QPair<QByteArray, QByteArray>> greetings = {{"intact", greeting},
                                                           {"without its CR", "SeedLink v3.1 VR7\n"},
                                                           {"without its LF", "SeedLink v3.1 VR7\r"},
                                                           {"without its line end", "SeedLink v3.1 VR7"}};
    // One generator serves all the rows below, so adding or removing a draw changes the noise of
    // the rows after it.
    QRandomGenerator noiseGenerator(58);
    for (const auto& lost : greetings) {
        const char* name = lost.first.constData();
        const QByteArray& bytes = lost.second;
        // Nothing follows that could show where the greeting ends, so it must be taken from the
        // bytes present.
        QTest::addRow("greeting %s, as the last bytes", name) << bytes << QList<int>{SEEDLINK_ENTER_OK};
        QTest::addRow("greeting %s, after noise, as the last bytes", name)
            << Vr7Simulator::lineNoise(noiseGenerator) + bytes << QList<int>{SEEDLINK_ENTER_OK};
        QTest::addRow("greeting %s, ok", name) << bytes + "OK\r\n" << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_CMD_OK};
        QTest::addRow("greeting %s, two packets", name)
            << bytes + packet(1) + packet(2) << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_FRAME, SEEDLINK_FRAME};
        QTest::addRow("greeting %s, end", name) << bytes + "END" << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_CMD_END};
        QTest::addRow("greeting %s, error", name) << bytes + "ERROR" << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_CMD_ERROR};
        QTest::addRow("greeting %s, sentence, ok", name)
            << bytes + sentence("PVR7OK") + "OK\r\n" << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_CMD_OK};
        // The noise has no entry in the expected list, so the noise generator has to deliver bytes
        // that spell no item.
        for (int draw = 1; draw <= 6; ++draw) {
            QTest::addRow("greeting %s, noise, ok, packet (draw %d)", name, draw)
                << bytes + Vr7Simulator::lineNoise(noiseGenerator) + "OK\r\n" + packet(3)
                << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_CMD_OK, SEEDLINK_FRAME};
        }
    }
    // A greeting never runs past the longest text line, whatever follows it.
    QTest::newRow("greeting running on, ok")
        << "SeedLink v3.1 " + QByteArray(400, 'v') + "OK\r\n" << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_CMD_OK};

    // Noise of every byte value in front of every item.
    QRandomGenerator generator(48);
    // One item of each kind the manager can return, a log packet included. The sentence inside
    // that packet is part of the packet and is not reported as an item of its own.
    const QList<QPair<QByteArray, int>> items = {{greeting, SEEDLINK_ENTER_OK},
                                                 {"OK\r\n", SEEDLINK_CMD_OK},
                                                 {"END", SEEDLINK_CMD_END},
                                                 {"ERROR", SEEDLINK_CMD_ERROR},
                                                 {packet(7), SEEDLINK_FRAME},
                                                 {logPacket(8, sentence("PVR7OK")), SEEDLINK_FRAME}};
    for (int draw = 1; draw <= 12; ++draw) {
        QByteArray stream;
        QList<int> types;
        for (const auto& item : items) {
            stream += Vr7Simulator::lineNoise(generator) + item.first;
            types << item.second;
        }
        QTest::addRow("noise in front of every item (draw %d)", draw) << stream << types;
    }
}

void TestVR7Framing::streamsAreCutAlikeWhateverTheReads()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<int>, items);
    const StreamCut cut = cutAlikeInEveryFeeding(stream);
    // The helper has already recorded the failure and returned an empty cut, so comparing further
    // would only add a misleading second message.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(cut.items, items);
}

void TestVR7Framing::randomStreamsAreCutAlikeWhateverTheReads_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<int>("packets");
    // Intact items and line noise of every byte value, with and without damaged packets
    // (bytes lost, bytes changed, mark or sequence damaged) and broken sentences among them.
    for (int seed = 1; seed <= 24; ++seed) {
        // The seed number fixes the whole stream, so a row name such as "seed 7" is enough to
        // build the same bytes again.
        QRandomGenerator generator(static_cast<quint32>(4800 + seed));
        // Odd seeds make intact streams with a known result, even seeds damaged ones: 12 of each.
        const bool damaged = seed % 2 == 0;
        QByteArray stream;
        QList<int> items;
        int packets = 0;
        int previousKind = -1;
        int number = 0;
        for (int segment = 0; segment < 30; ++segment) {
            // Kinds 0 to 5 are intact items, sentences and noise; 6 to 9 are the damaged ones. An
            // intact stream draws below 6 and never reaches them.
            int kind = generator.bounded(damaged ? 10 : 6);
            // Two draws of noise in a row might spell an answer between them.
            if (kind == 5 && previousKind == 5)
                kind = 0;
            previousKind = kind;
            // The device numbers its packets one after the other, damaged ones included.
            const bool isPacket = kind <= 2 || (kind >= 6 && kind <= 8);
            // Other kinds leave the counter alone. A number skipped in an intact stream would be
            // logged as a loss, and the test expects no warning there.
            const int sequence = isPacket ? ++number : number;
            switch (kind) {
            case 0:
            case 1:
                stream += packet(sequence);
                items << SEEDLINK_FRAME;
                ++packets;
                break;
            case 2:
                stream += logPacket(sequence, sentence("PVR7OK"));
                items << SEEDLINK_FRAME;
                ++packets;
                break;
            case 3: {
                static const QList<QPair<QByteArray, int>> answers = {
                    {"SeedLink v3.1 VR7\r\n", SEEDLINK_ENTER_OK}, {"OK\r\n", SEEDLINK_CMD_OK}, {"END", SEEDLINK_CMD_END},
                    {"ERROR", SEEDLINK_CMD_ERROR}};
                const auto& answer = answers.at(generator.bounded(answers.size()));
                stream += answer.first;
                items << answer.second;
                break;
            }
            // The sentence adds nothing to the expected items, since the SeedLink reader steps
            // over it.
            case 4:
                stream += sentence("PVR7STAT,12345,2.14,3600,1,C,H,G,1,2,3");
                break;
            case 5:
                stream += Vr7Simulator::lineNoise(generator);
                break;
            case 6: {
                // Bytes lost anywhere in the packet.
                const QByteArray whole = packet(sequence, record(sequence, "BDF", "END"));
                // One to eight bytes are cut out from this position. With 100 and a draw of 3,
                // bytes 100 to 103 are lost. Close to the end fewer bytes remain to be lost.
                const int at = generator.bounded(whole.size());
                stream += whole.left(at) + whole.mid(at + 1 + generator.bounded(8));
                break;
            }
            case 7: {
                QByteArray changed = packet(sequence, record(sequence, "BDF", "OK"));
                // Positions 8 to 519, so the change falls in the record and never in the packet's
                // header.
                const int at = 8 + generator.bounded(512);
                // The value is XORed with 1 to 255, never with 0, so the byte really changes.
                changed[at] = static_cast<char>(changed.at(at) ^ (1 + generator.bounded(255)));
                stream += changed;
                break;
            }
            case 8: {
                QByteArray unframed = packet(sequence, record(sequence, "BDF", "END"));
                // "X" is neither a letter of the mark nor a hexadecimal digit, so it spoils the
                // header at whichever of its eight positions it lands.
                unframed[generator.bounded(8)] = 'X';
                stream += unframed;
                break;
            }
            default:
                stream += generator.bounded(2) ? QByteArray("$P") : QByteArray("$PVR7STAT,1,2");
                break;
            }
        }
        QTest::addRow("seed %d%s", seed, damaged ? ", damaged" : "") << stream << damaged << items << packets;
    }
}

void TestVR7Framing::randomStreamsAreCutAlikeWhateverTheReads()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, damaged);
    QFETCH(QList<int>, items);
    QFETCH(int, packets);
    const StreamCut cut = cutAlikeInEveryFeeding(stream);
    if (QTest::currentTestFailed())
        return;
    // How many packets survive depends on where the damage fell, so the expected items and the
    // count are not used for these rows.
    if (damaged)
        return; // what survives the damage is the same in every feeding
    QCOMPARE(cut.items, items);
    QCOMPARE(cut.packets.size(), packets);
    QVERIFY(cut.warnings.isEmpty());
}

void TestVR7Framing::answersAreFoundBehindLineNoise_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<int>>("types");
    struct Answer
    {
        const char* name;
        QByteArray bytes;
        int type;
    };
    const QList<Answer> answers = {{"greeting", "SeedLink v3.1 VR7\r\n", SEEDLINK_ENTER_OK},
                                   {"ok", "OK\r\n", SEEDLINK_CMD_OK},
                                   {"end", "END", SEEDLINK_CMD_END},
                                   {"error", "ERROR", SEEDLINK_CMD_ERROR}};
    // Noise that starts like an answer, or spells part of one, before each answer.
    const QList<QByteArray> tricky = {"S", "O", "E", "EN", "$", "\r", "\n", "\r\n", "OO", "Se", "SeedLin\r\n", "$\r\nE", "ERR", "ERRO\r\n"};
    QRandomGenerator generator(44);
    for (const Answer& answer : answers) {
        for (const QByteArray& noise : tricky) {
            // The noise is percent-encoded so that control characters can stand in a row name: a
            // CR and LF become "%0D%0A".
            QTest::addRow("%s behind \"%s\"", answer.name, noise.toPercentEncoding().constData())
                << noise + answer.bytes << QList<int>{answer.type};
        }
        for (int draw = 1; draw <= 8; ++draw) {
            const QByteArray noise = Vr7Simulator::lineNoise(generator);
            QTest::addRow("%s behind %d random bytes (draw %d)", answer.name, noise.size(), draw)
                << noise + answer.bytes << QList<int>{answer.type};
        }
    }
    // The whole start of an acquisition, each answer behind noise.
    QByteArray start;
    QList<int> startTypes;
    for (const Answer& answer : answers) {
        start += Vr7Simulator::lineNoise(generator) + answer.bytes;
        startTypes << answer.type;
    }
    QTest::newRow("every answer, each behind noise") << start << startTypes;

    // A sentence in front of an answer is stepped over, whole: its own letters are no answer.
    QTest::newRow("greeting behind a sentence and noise")
        << sentence("PVR7OK") + "\r\nO" + "SeedLink v3.1 VR7\r\n" << QList<int>{SEEDLINK_ENTER_OK};

    // Inside a packet's declared length nothing is an answer, whether the packet passes its
    // check or not.
    QByteArray holdingEnd = record(5);
    // The check byte is not renewed here. This record serves for the damaged packets, and the copy
    // below with a new check byte for the good one.
    holdingEnd.replace(200, 3, "END");
    QByteArray checkedHoldingEnd = holdingEnd;
    MiniSeedRecordPacker::setCheckByte(checkedHoldingEnd);
    QTest::newRow("end inside a packet that passes its check")
        << "E" + packet(5, checkedHoldingEnd) + "\r\nO" + "END" << QList<int>{SEEDLINK_FRAME, SEEDLINK_CMD_END};
    QByteArray damaged = packet(5, holdingEnd);
    // Writing three bytes over the record could leave the old check byte right by chance. In that
    // case one bit of it is flipped, so that the packet is damaged for certain.
    if (MiniSeedRecordPacker::checkByte(holdingEnd) == static_cast<unsigned char>(holdingEnd.at(MiniSeedRecordPacker::CheckByteOffset)))
        damaged[8 + MiniSeedRecordPacker::CheckByteOffset] = static_cast<char>(damaged.at(8 + MiniSeedRecordPacker::CheckByteOffset) ^ 1);
    QTest::newRow("end inside a damaged packet") << "$" + damaged + "S\n" + packet(6) << QList<int>{SEEDLINK_FRAME};
    // The damaged packet breaks off after 300 bytes, past the END inside it. The items expected
    // are the packet behind it and the real end marker.
    QTest::newRow("end inside a packet that lost bytes")
        << damaged.left(300) + "O" + packet(6) + "E" + "END" << QList<int>{SEEDLINK_FRAME, SEEDLINK_CMD_END};
}

void TestVR7Framing::answersAreFoundBehindLineNoise()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<int>, types);
    // The same bytes, as one block, byte by byte and in random pieces: each answer is taken
    // once, as soon as it is whole.
    for (const int seed : {-1, 0, 7}) {
        VR7FrameManager frameManager;
        frameManager.setLogger(logger());
        frameManager.setBufferType(SEEDLINK);
        QSignalSpy announced(&frameManager, &VR7FrameManager::frameReceived);
        QList<int> taken;
        for (const QByteArray& chunk : chunks(stream, seed)) {
            frameManager.push(chunk);
            for (FRAMETYPE type = frameManager.processSeedLinkPacket(); type != UNKNOWN_FRAME;
                 type = frameManager.processSeedLinkPacket()) {
                taken << type;
            }
        }
        QVERIFY2(taken == types, qPrintable(QStringLiteral("pieces %1: %2 items").arg(seed).arg(taken.size())));
        // An answer announced again in a later pass would not show in the returned types, so the
        // signals are counted as well.
        QCOMPARE(announced.count(), types.size());
    }
}

void TestVR7Framing::sentencesBehindLineNoiseHoldNoSeedLinkAnswer_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<int>>("types");
    // The handshake's answers: the sequence that waits for them also drains SeedLink items,
    // so no sentence may be taken for one ("$PVR7OK" holds "OK").
    const QList<QPair<QByteArray, int>> answers = {
        {"PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0", CONF_FRAME},
        {"PVR7STAT,12345,2.14,3600,1,C,H,G,1,2,3", STAT_FRAME},
        {"PVR7ADCENV,1,0,1,0,1,0,0.5,-12.25,LKO,LDO", ADCENV_FRAME},
        {"PVR7ID,VR7A123,1", ID_FRAME},
        {"PVR7OK", OK_FRAME},
        {"PVR7ERROR,SEND", ERROR_FRAME},
    };
    QRandomGenerator generator(44);
    QByteArray all;
    QList<int> allTypes;
    for (const auto& answer : answers) {
        for (int draw = 1; draw <= 4; ++draw) {
            const QByteArray noise = Vr7Simulator::lineNoise(generator);
            QTest::addRow("%s behind %d random bytes (draw %d)", answer.first.left(answer.first.indexOf(',')).constData(),
                          noise.size(), draw)
                << noise + sentence(answer.first) << QList<int>{answer.second};
        }
        // The same sentences are also strung together, each with new noise, to test the change
        // from one to the next.
        all += Vr7Simulator::lineNoise(generator) + sentence(answer.first);
        allTypes << answer.second;
    }
    QTest::newRow("the handshake, each answer behind noise") << all << allTypes;
}

void TestVR7Framing::sentencesBehindLineNoiseHoldNoSeedLinkAnswer()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<int>, types);
    for (const int seed : {-1, 0, 7}) {
        VR7FrameManager frameManager;
        frameManager.setLogger(logger());
        QList<int> decoded;
        // Counts items the SeedLink reader takes out of a stream that holds none. It must stay 0,
        // or the handshake would lose sentences to it.
        int drained = 0;
        for (const QByteArray& chunk : chunks(stream, seed)) {
            frameManager.push(chunk);
            // As the connection handshake reads: one sentence, then any SeedLink items.
            for (;;) {
                const VR7Frame frame = frameManager.processNMEAFrame();
                // Runs even when no sentence was found, so the SeedLink reader also meets
                // sentences that are still incomplete and has to leave them in the buffer.
                while (frameManager.processSeedLinkPacket() != UNKNOWN_FRAME)
                    ++drained;
                if (frame.type == UNKNOWN_FRAME)
                    break;
                decoded << frame.type;
            }
        }
        QVERIFY2(decoded == types, qPrintable(QStringLiteral("pieces %1: %2 sentences").arg(seed).arg(decoded.size())));
        QCOMPARE(drained, 0);
    }
}

void TestVR7Framing::falsePacketStartsAreSkipped_data()
{
    QTest::addColumn<QByteArray>("noise");
    QTest::addColumn<int>("warnings");
    QByteArray corrupted = packet(4);
    // One changed bit in the middle of the record: the header still frames the packet, and the
    // check byte no longer fits.
    corrupted[300] = static_cast<char>(corrupted.at(300) ^ 0x10);
    QTest::newRow("malformed sequence field") << QByteArray("SL00 1\x02\x03 xx") << 0;
    QTest::newRow("short noise") << QByteArray("S") << 0;
    QTest::newRow("first byte of the mark without its second") << QByteArray("SxSSLSS") << 0;
    // The one row with a warning. The others never form a packet header with a record behind it,
    // so there is no record whose check could fail.
    QTest::newRow("corrupted record") << corrupted << 1;
}

void TestVR7Framing::falsePacketStartsAreSkipped()
{
    QFETCH(QByteArray, noise);
    QFETCH(int, warnings);
    LogCapture capture;
    VR7FrameManager frameManager;
    frameManager.setLogger(logger());
    const QByteArray good = packet(9);
    // The first call has to pass over the noise and return the good packet, leaving the letters
    // behind it in the buffer.
    frameManager.push(noise + good + "OK");
    QCOMPARE(frameManager.processSeedLinkPacket(), SEEDLINK_FRAME);
    QCOMPARE(capture.count(LogLevels::Warn, QStringLiteral("Somme de contrôle de la trame SEEDLink non valide !")),
             warnings);
    bool loggedGood = false;
    for (const LogCapture::Entry& entry : capture.entries())
        loggedGood = loggedGood || (entry.level == LogLevels::Incoming && entry.frame == good);
    QVERIFY(loggedGood);
    QCOMPARE(frameManager.getBufferContent(), QByteArray("OK"));
}

void TestVR7Framing::damagedPacketGoesOnceAndWhole_data()
{
    QTest::addColumn<QByteArray>("damaged");
    // The check byte is left as it was, so both changed packets no longer match it.
    QByteArray endInside = packet(5);
    endInside.replace(200, 3, "END");
    QByteArray okOnALine = packet(5);
    okOnALine.replace(200, 6, "\r\nOK\r\n");
    QTest::newRow("end inside") << endInside;
    QTest::newRow("answer on a line inside") << okOnALine;
    // Bytes lost on the way: the damaged packet ends where the next one starts.
    QTest::newRow("bytes lost") << packet(5).left(300);
    QTest::newRow("bytes lost, end inside") << QByteArray(endInside.left(300));
}

void TestVR7Framing::damagedPacketGoesOnceAndWhole()
{
    QFETCH(QByteArray, damaged);
    LogCapture capture;
    VR7FrameManager frameManager;
    frameManager.setLogger(logger());
    QSignalSpy announced(&frameManager, &VR7FrameManager::frameReceived);
    const QByteArray before = packet(4);
    const QByteArray after = packet(6);
    // The packet behind the damaged one comes in pieces: every pass meets the damage again.
    QList<int> types;
    // An intact packet goes first, so the damage is met in the middle of a running stream.
    frameManager.push(before + damaged);
    // The packet behind the damage arrives in 520 single bytes with a pass after each. A warning
    // given on each pass would appear again and again, while the test allows one.
    for (const QByteArray& piece : chunks(after, 0)) {
        frameManager.push(piece);
        for (FRAMETYPE type = frameManager.processSeedLinkPacket(); type != UNKNOWN_FRAME;
             type = frameManager.processSeedLinkPacket()) {
            types << type;
        }
    }
    QCOMPARE(types, QList<int>({SEEDLINK_FRAME, SEEDLINK_FRAME}));
    QCOMPARE(capture.count(LogLevels::Warn, QStringLiteral("Somme de contrôle de la trame SEEDLink non valide !")), 1);
    QList<QByteArray> logged;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level == LogLevels::Incoming)
            logged << entry.frame;
    }
    // Neither the damaged packet nor an answer from inside it may be logged as received.
    QCOMPARE(logged, QList<QByteArray>({before, after}));
    QVERIFY(frameManager.getBufferContent().isEmpty());
    QCOMPARE(announced.count(), 2);
}

void TestVR7Framing::backlogComesOutWhole()
{
    // A backlog pushed at once comes out whole, in order, up to the end marker.
    QByteArray stream;
    QList<int> expected;
    // 4000 packets of 520 bytes are 2080000 bytes, which stays below the buffer's limit of 4 MiB,
    // so nothing may be dropped.
    for (int i = 1; i <= 4000; ++i) {
        stream += packet(i);
        expected << SEEDLINK_FRAME;
    }
    stream += "END";
    expected << SEEDLINK_CMD_END;
    VR7FrameManager frameManager;
    frameManager.push(stream);
    QList<int> types;
    for (FRAMETYPE type = frameManager.processSeedLinkPacket(); type != UNKNOWN_FRAME;
         type = frameManager.processSeedLinkPacket()) {
        types << type;
    }
    QCOMPARE(types, expected);
    QCOMPARE(frameManager.getBufferSize(), 0);
}

void TestVR7Framing::recordCheckExemptionsAndHighCheckBytes()
{
    VR7FrameManager frameManager;

    // ACE records carry no check byte.
    QByteArray ace = record(2, "ACE");
    // XOR with a value other than 0 makes the byte wrong for certain. The packet is accepted
    // because the check does not apply to this channel.
    ace[56] = static_cast<char>(ace.at(56) ^ 0x5A);
    frameManager.push(packet(2, ace));
    QCOMPARE(frameManager.processSeedLinkPacket(), SEEDLINK_FRAME);

    // A check byte of 0x80 or more is compared as an unsigned value.
    int sequence = 1;
    QByteArray high;
    // Goes through the records until one has a check byte with its top bit set. Read as a signed
    // character, 0x9C would be -100 and never equal a computed sum of 156.
    do {
        high = record(sequence++);
    } while (static_cast<unsigned char>(high.at(56)) < 0x80);
    frameManager.push(packet(3, high));
    QCOMPARE(frameManager.processSeedLinkPacket(), SEEDLINK_FRAME);

    // A record whose sequence number does not start with a digit is rejected.
    QByteArray letter = record(4);
    letter[0] = ' ';
    // The check byte is made right again, so that the missing digit is the one thing left to
    // refuse.
    MiniSeedRecordPacker::setCheckByte(letter);
    frameManager.push(packet(4, letter));
    QCOMPARE(frameManager.processSeedLinkPacket(), UNKNOWN_FRAME);
}

void TestVR7Framing::bufferModeAndState()
{
    LogCapture capture;
    VR7FrameManager frameManager;
    frameManager.setLogger(logger());
    QCOMPARE(frameManager.getBufferType(), NMEA);
    frameManager.setBufferType(SEEDLINK);
    QCOMPARE(frameManager.getBufferType(), SEEDLINK);
    QVERIFY(capture.contains(LogLevels::Debug, QStringLiteral("Switch buffer to mode SEEDLINK")));
    frameManager.push("abc");
    frameManager.dumpState();
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Buffer size = 3")));
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Buffer mode = SEEDLINK")));
    // Empties the content but keeps the mode, so a reset in the middle of an acquisition does not
    // send the reader back to sentences.
    frameManager.resetBuffer();
    QVERIFY(frameManager.getBufferContent().isEmpty());
    QCOMPARE(frameManager.getBufferType(), SEEDLINK);
}

void TestVR7Framing::sentencesThatLostTheirLineEndCostNothingBehind_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<int>>("types");
    const QByteArray ok = sentence("PVR7OK");
    const QByteArray identifier = sentence("PVR7ID,VR7A123,1");
    const QList<QPair<QByteArray, QByteArray>> ends = {
        {"intact", ok}, {"without its CR", ok.left(ok.size() - 2) + "\n"},
        {"without its LF", ok.chopped(1)}, {"without its line end", ok.chopped(2)}};
    QRandomGenerator generator(59);
    for (const auto& end : ends) {
        QTest::addRow("acknowledgement %s, as the last bytes", end.first.constData())
            << end.second << QList<int>{OK_FRAME};
        // The acknowledgement comes last and has nothing behind it, so its end must be known
        // without a following "$".
        QTest::addRow("identifier, acknowledgement %s, as the last bytes", end.first.constData())
            << identifier + end.second << QList<int>{ID_FRAME, OK_FRAME};
        QTest::addRow("acknowledgement %s, identifier", end.first.constData())
            << end.second + identifier << QList<int>{OK_FRAME, ID_FRAME};
        for (int draw = 1; draw <= 4; ++draw) {
            QTest::addRow("acknowledgement %s, noise, identifier (draw %d)", end.first.constData(), draw)
                << end.second + Vr7Simulator::lineNoise(generator) + identifier << QList<int>{OK_FRAME, ID_FRAME};
        }
    }
    // A sentence without a checksum ends at its line end, whichever it kept.
    QTest::newRow("sentence without checksum and its CR, identifier")
        << QByteArray("$PVR7ERROR,BADID\n") + identifier << QList<int>{BADID_FRAME, ID_FRAME};
    QTest::newRow("sentence without checksum and its LF, identifier")
        << QByteArray("$PVR7ERROR,BADID\r") + identifier << QList<int>{BADID_FRAME, ID_FRAME};
    // A start that never ends within the longest sentence is noise.
    QTest::newRow("endless start, identifier") << "$PVR7STAT," + QByteArray(300, '1') + "\r\n" + identifier
                                               << QList<int>{ID_FRAME};
}

void TestVR7Framing::sentencesThatLostTheirLineEndCostNothingBehind()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<int>, types);
    for (const Feeding& feeding : feedings()) {
        VR7FrameManager frameManager;
        frameManager.setLogger(logger());
        QList<int> decoded;
        for (const QByteArray& piece : pieces(stream, feeding)) {
            frameManager.push(piece);
            // A call may drop noise and return UNKNOWN_FRAME while a sentence still waits behind
            // it. The loop therefore goes on as long as the buffer gets smaller, and stops at the
            // first call that removes nothing.
            while (frameManager.getBufferSize() > 0) {
                const int before = frameManager.getBufferSize();
                const VR7Frame frame = frameManager.processNMEAFrame();
                if (frame.type != UNKNOWN_FRAME)
                    decoded << frame.type;
                if (frameManager.getBufferSize() == before)
                    break;
            }
        }
        QVERIFY2(decoded == types, qPrintable(QStringLiteral("%1: %2 sentences").arg(QLatin1String(feeding.name)).arg(decoded.size())));
    }
}

void TestVR7Framing::lostPacketsAreToldOncePerGap_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("losses");
    QTest::addColumn<int>("packets");
    // The damaged packet also carries END as its station, so it is at once a gap in the numbers
    // and a false answer.
    const auto markDamaged = [](int sequence) {
        QByteArray damaged = packet(sequence, record(sequence, "BDF", "END"));
        damaged[0] = 'X';
        return damaged;
    };
    // The packet behind the gap is named by its six hexadecimal digits: lost(1, 16) ends in
    // "000010".
    const auto lost = [](int count, int before) {
        return QStringLiteral("Paquets SEEDLink perdus : %1, avant le paquet %2")
            .arg(count)
            .arg(QString::number(before, 16).toUpper().rightJustified(6, QLatin1Char('0')));
    };

    QByteArray runsOn;
    // An answer after every fourth packet shows that text between packets does not disturb the
    // numbering.
    for (int i = 1; i <= 20; ++i)
        runsOn += packet(i) + (i % 4 == 0 ? QByteArray("OK\r\n") : QByteArray());
    QTest::newRow("a stream that runs on") << runsOn << QStringList() << 20;
    // The number has 24 bits: 0 follows 0xFFFFFF without a gap.
    QTest::newRow("numbers wrapping") << packet(0xFFFFFE) + packet(0xFFFFFF) + packet(0) + packet(1) << QStringList() << 4;

    // Every fifth packet's mark damaged: each gap told once, with its count.
    QByteArray everyFifth;
    QStringList everyFifthLosses;
    for (int i = 1; i <= 21; ++i) {
        everyFifth += i % 5 == 0 ? markDamaged(i) : packet(i);
        // Packets 5, 10, 15 and 20 are damaged, so the gap is told at 6, 11, 16 and 21. Of 21
        // packets 17 arrive.
        if (i % 5 == 1 && i > 1)
            everyFifthLosses << lost(1, i);
    }
    QTest::newRow("every fifth mark damaged") << everyFifth << everyFifthLosses << 17;
    QTest::newRow("three marks damaged in a row")
        << packet(1) + markDamaged(2) + markDamaged(3) + markDamaged(4) + packet(5) << QStringList{lost(3, 5)} << 2;
    // Between 0xFFFFFE and 1 lie 0xFFFFFF and 0, so two are lost although the number became
    // smaller.
    QTest::newRow("packets missing, wrapping") << packet(0xFFFFFE) + packet(1) << QStringList{lost(2, 1)} << 2;
    // A packet that came damaged was not lost unseen: its own warning tells it.
    QByteArray checkByte = packet(2);
    checkByte[8 + MiniSeedRecordPacker::CheckByteOffset] = static_cast<char>(checkByte.at(8 + MiniSeedRecordPacker::CheckByteOffset) ^ 1);
    // Number 2 did arrive, so packet 3 closes no gap and no loss is expected.
    QTest::newRow("a damaged check byte") << packet(1) + checkByte + packet(3) << QStringList() << 2;
}

void TestVR7Framing::lostPacketsAreToldOncePerGap()
{
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, losses);
    QFETCH(int, packets);
    const StreamCut cut = cutAlikeInEveryFeeding(stream);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(cut.packets.size(), packets);
    QStringList told;
    for (const QString& warning : cut.warnings) {
        // A damaged packet can bring other warnings as well, which are left out of this
        // comparison.
        if (warning.startsWith(QStringLiteral("Paquets SEEDLink perdus")))
            told << warning;
    }
    QCOMPARE(told, losses);
}

void TestVR7Framing::damagedLineEndsCostTheDialogueNothing_data()
{
    QTest::addColumn<bool>("serial");
    // Held as a number and cast back in the test, so the enumeration need not be known to Qt's
    // type system.
    QTest::addColumn<int>("loss");
    // Every fourth line from the connection on, or the SeedLink greeting and answers.
    QTest::addColumn<bool>("everyFourth");
    using Loss = Vr7SimulatorState::LineEndLoss;
    const QList<QPair<const char*, Loss>> losses = {{"CR", Loss::Cr}, {"LF", Loss::Lf}, {"CR and LF", Loss::Both}};
    for (const bool serial : {false, true}) {
        for (const auto& loss : losses) {
            for (const bool everyFourth : {true, false}) {
                QTest::addRow("%s, %s lost, %s", serial ? "serial" : "TCP", loss.first,
                              everyFourth ? "every fourth line" : "greeting and SeedLink answers")
                    << serial << int(loss.second) << everyFourth;
            }
        }
    }
}

void TestVR7Framing::damagedLineEndsCostTheDialogueNothing()
{
    QFETCH(bool, serial);
    QFETCH(int, loss);
    QFETCH(bool, everyFourth);
    // The device sends nothing more before the next command: an answer whose line end was
    // lost is taken as it came, long before the command's time-out.
    const int timeoutMs = 20000;
    VR7SourceFixture fixture;
    QVERIFY(serial ? fixture.createUsbSource(false, timeoutMs) : fixture.createTcpSource(timeoutMs));
    Vr7SimulatorState& state = fixture.simulator->state();
    const auto loseLineEnds = [&state, loss](int period) {
        state.lineEndLoss = static_cast<Vr7SimulatorState::LineEndLoss>(loss);
        state.lineEndLossPeriod = period;
    };
    // Set before connecting, so the losses fall on the connection's answers as well. The other
    // rows connect undisturbed and then lose the line end of every line.
    if (everyFourth)
        loseLineEnds(4);
    LogCapture capture;
    QElapsedTimer elapsed;
    elapsed.start();
    fixture.source->connectDataSource();
    // Ten seconds, half of the command time-out: if one command had to wait for its full 20
    // seconds, the state could not be reached in time.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getConnectionState(), CONNECTED, timeoutMs / 2);
    if (!everyFourth)
        loseLineEnds(1);
    ParamAcquisitionData realTime;
    realTime.mode = REAL_TIME_ACQ_MODE;
    fixture.source->startAcquisition(realTime, AcquisitionNodes());
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getAcquisitionState(), ACQUISITION_ON, timeoutMs / 2);
    // Covers connection and start together, so several shorter waits cannot add up to a time-out
    // unseen.
    QVERIFY2(elapsed.elapsed() < timeoutMs, qPrintable(QString::number(elapsed.elapsed())));
    // A recovery that succeeds but logs a warning also counts as a failure: the lost line ends
    // must go unnoticed.
    for (const LogCapture::Entry& entry : capture.entries())
        QVERIFY2(entry.level < LogLevels::Warn, qPrintable(entry.message));
    fixture.source->stopAcquisition();
    // The stop is waited for, so the fixture is not taken down while the acquisition still runs.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getAcquisitionState(), ACQUISITION_OFF, 5000);
}

HALVOREN_TEST_MAIN(TestVR7Framing)
#include "tst_vr7framing.moc"
