/*
 * Feeds byte streams to VR7FrameManager and checks which control sentences come out, in what order
 * and with which fields. A test builds a stream from framed bodies and noise, cuts it into pieces,
 * pushes them one by one and reads between pushes, so a sentence may be split at a cut. The rows
 * that vary come from data functions, and what is expected travels in the row beside the stream.
 * Frames are collected from the return value or from the frameReceived signal, depending on who
 * may read them. Other tests look at the buffer itself: what stays in it, its size limit, its mode
 * and its log messages.
 */
#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7FramingStreams.h"

#include "Vr7Simulator.h"

#include <QSignalSpy>

using namespace Halvoren::Core::Log;
using namespace FramingStreams;

namespace {

// Reduces a frame to the two things a test can predict from the body it framed. The equality
// operator lets two QLists be compared whole, so a swapped order fails as surely as a wrong field.
struct DecodedSentence
{
    int type;
    // Holds the fields behind the sentence's name: "PVR7ID,VR7A123,1" gives "VR7A123" and "1", and
    // "PVR7OK" gives an empty list.
    QList<QByteArray> fields;
    bool operator==(const DecodedSentence& other) const { return type == other.type && fields == other.fields; }
};

} // namespace

// The control sentences' layer of the framing: "$...*hh" sentences taken whole from reads cut
// anywhere, behind noise, with or without their line end, from a bounded buffer.
class TestVR7SentenceFraming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its rows by name, the same name plus "_data". Rename both
    // together, or the test runs without its rows and QFETCH finds nothing.
    void sentencesComeOutWhateverTheChunks_data();
    void sentencesComeOutWhateverTheChunks();
    void noiseBeforeASentenceIsDropped();
    void strayStartDoesNotSwallowTheNextAnswer();
    void incompleteSentenceWaitsForItsChecksum();
    void bufferIsBounded();
    void sentencesBehindLineNoiseHoldNoSeedLinkAnswer_data();
    void sentencesBehindLineNoiseHoldNoSeedLinkAnswer();
    void bufferModeAndState();
    void sentencesThatLostTheirLineEndCostNothingBehind_data();
    void sentencesThatLostTheirLineEndCostNothingBehind();
};

void TestVR7SentenceFraming::sentencesComeOutWhateverTheChunks_data()
{
    addChunkingRows();
}

void TestVR7SentenceFraming::sentencesComeOutWhateverTheChunks()
{
    QFETCH(int, seed);
    const QList<QByteArray> bodies = {"PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0", "PVR7STAT,12345,2.14,3600,1,C,H,G,1,2,3",
                                      "PVR7OK", "PVR7ID,VR7A123,1", "PVR7ERROR,BADID", "PVR7PPS,NOPPS"};
    QByteArray stream = "\x01\x7F garbage\r\n";
    QList<DecodedSentence> expected;
    // Runs parallel to bodies, index by index. The type can depend on a field as well as on the
    // name: "PVR7ERROR,BADID" is expected as BADID_FRAME, while "PVR7ERROR,SEND" in a later test
    // is ERROR_FRAME.
    const QList<int> types = {CONF_FRAME, STAT_FRAME, OK_FRAME, ID_FRAME, BADID_FRAME, PPS_FRAME};
    for (int i = 0; i < bodies.size(); ++i) {
        stream += sentence(bodies.at(i));
        // Odd indexes get noise behind them, so the stream holds both cases: sentence 0 touches
        // sentence 1, and sentences 1 and 2 have "noise" and a line end between them.
        if (i % 2)
            stream += "noise\r\n"; // noise between frames
        QList<QByteArray> fields = bodies.at(i).split(',');
        fields.removeFirst();
        expected.append({types.at(i), fields});
    }

    VR7FrameManager frameManager;
    frameManager.setLogger(logger());
    QList<DecodedSentence> decoded;
    for (const QByteArray& chunk : chunks(stream, seed)) {
        frameManager.push(chunk);
        // One chunk may complete several sentences or none, so reading goes on until UNKNOWN_FRAME
        // before the next push. Reading once per chunk could leave sentences in the buffer when
        // the stream ends.
        for (VR7Frame frame = frameManager.processNMEAFrame(); frame.type != UNKNOWN_FRAME;
             frame = frameManager.processNMEAFrame()) {
            decoded.append({frame.type, frame.fields});
        }
    }
    // The sizes are compared first because QCOMPARE prints both numbers, which tells a lost
    // sentence from an altered one; the QVERIFY behind it reports just true or false.
    QCOMPARE(decoded.size(), expected.size());
    QVERIFY(decoded == expected);
}

void TestVR7SentenceFraming::noiseBeforeASentenceIsDropped()
{
    VR7FrameManager frameManager;
    frameManager.push("xy" + sentence("PVR7OK") + "z");
    const VR7Frame frame = frameManager.processNMEAFrame();
    QCOMPARE(frame.type, OK_FRAME);
    // What is left shows the exact cut: "xy" went as noise, the line end went with its sentence,
    // and the byte behind it stays for the next read.
    QCOMPARE(frameManager.getBufferContent(), QByteArray("z"));
}

void TestVR7SentenceFraming::strayStartDoesNotSwallowTheNextAnswer()
{
    VR7FrameManager frameManager;
    QSignalSpy announced(&frameManager, &VR7FrameManager::frameReceived);
    // The first start breaks off after "$PVR7ST" and a second "$" follows at once. The reader has
    // to begin again at that second "$"; joined to the broken start, the identifier would be lost.
    frameManager.push("$PVR7ST" + sentence("PVR7ID,VR7A123,1"));
    const VR7Frame frame = frameManager.processNMEAFrame();
    QCOMPARE(frame.type, ID_FRAME);
    QCOMPARE(frame.fields, QList<QByteArray>({"VR7A123", "1"}));
    // The broken start must not be announced either: one signal for two "$" signs.
    QCOMPARE(announced.count(), 1);
    QVERIFY(frameManager.getBufferContent().isEmpty());
}

void TestVR7SentenceFraming::incompleteSentenceWaitsForItsChecksum()
{
    // A sentence is whole at its checksum's second digit: the device may send nothing
    // more, so its line end is not waited for.
    VR7FrameManager frameManager;
    const QByteArray whole = sentence("PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0");
    // Dropping three bytes removes CR, LF and the checksum's second digit. For "$PVR7OK*hh\r\n",
    // 12 bytes long, it would leave the 9 bytes "$PVR7OK*h".
    frameManager.push(whole.left(whole.size() - 3));
    QCOMPARE(frameManager.processNMEAFrame().type, UNKNOWN_FRAME);
    // An unsuccessful read must leave a started sentence untouched, since its remaining bytes
    // arrive in a later push.
    QCOMPARE(frameManager.getBufferContent(), whole.left(whole.size() - 3));
    // Pushes the single byte at index size - 3, the missing second digit, and still no line end.
    frameManager.push(whole.mid(whole.size() - 3, 1));
    QCOMPARE(frameManager.processNMEAFrame().type, CONF_FRAME);
    QVERIFY(frameManager.getBufferContent().isEmpty());
}

void TestVR7SentenceFraming::bufferIsBounded()
{
    LogCapture capture;
    VR7FrameManager frameManager;
    frameManager.setLogger(logger());
    const QByteArray noise(1024 * 1024, 'x');
    // Five pushes of 1 MiB make 5 MiB, one more than the 4 MiB allowed below, so the limit has to
    // act during this loop.
    for (int i = 0; i < 5; ++i)
        frameManager.push(noise);
    QVERIFY(frameManager.getBufferContent().size() <= 4 * 1024 * 1024);
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Tampon de réception saturé")));
    // Saturation must not cost the newest bytes: a sentence pushed behind the surviving noise
    // still decodes on the first read.
    frameManager.push(sentence("PVR7OK"));
    QCOMPARE(frameManager.processNMEAFrame().type, OK_FRAME);
}

void TestVR7SentenceFraming::sentencesBehindLineNoiseHoldNoSeedLinkAnswer_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<int>>("types");
    // The handshake's answers: the sequence that waits for them also drains SeedLink items,
    // so no sentence may be taken for one ("$PVR7OK" holds "OK"); the drain may read the
    // sentences behind the first, each as the answer it is.
    const QList<QPair<QByteArray, int>> answers = {
        {"PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0", CONF_FRAME},
        {"PVR7STAT,12345,2.14,3600,1,C,H,G,1,2,3", STAT_FRAME},
        {"PVR7ADCENV,1,0,1,0,1,0,0.5,-12.25,LKO,LDO", ADCENV_FRAME},
        {"PVR7ID,VR7A123,1", ID_FRAME},
        {"PVR7OK", OK_FRAME},
        {"PVR7ERROR,SEND", ERROR_FRAME},
    };
    // The constant seed gives the same number sequence on each run, so a failing draw can be
    // reproduced.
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
        // Collects the six answers into one stream, each behind fresh noise, while allTypes grows
        // in the same order. This last row shows whether reading one answer harms those behind it.
        all += Vr7Simulator::lineNoise(generator) + sentence(answer.first);
        allTypes << answer.second;
    }
    QTest::newRow("the handshake, each answer behind noise") << all << allTypes;
}

void TestVR7SentenceFraming::sentencesBehindLineNoiseHoldNoSeedLinkAnswer()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<int>, types);
    for (const int seed : {-1, 0, 7}) {
        // A new manager for each way of cutting keeps leftover bytes from one run out of the next.
        VR7FrameManager frameManager;
        frameManager.setLogger(logger());
        QList<int> decoded;
        // The types are taken from the signal because both reading calls below may consume a
        // sentence. Collecting the return values of processNMEAFrame alone would miss those met by
        // the drain.
        QObject::connect(&frameManager, &VR7FrameManager::frameReceived,
                         [&decoded](const VR7Frame& frame) { decoded << frame.type; });
        int drained = 0;
        for (const QByteArray& chunk : chunks(stream, seed)) {
            frameManager.push(chunk);
            // As the connection handshake reads: one sentence, then any SeedLink items.
            for (;;) {
                const VR7Frame frame = frameManager.processNMEAFrame();
                for (FRAMETYPE type = frameManager.processSeedLinkPacket(); type != UNKNOWN_FRAME;
                     type = frameManager.processSeedLinkPacket()) {
                    // The drain may also return the type of a control sentence; that is allowed
                    // and not counted.
                    if (isSeedLinkItem(type))
                        ++drained;
                }
                // Tested after the drain, so the SeedLink reader also sees the buffer on the pass
                // where no sentence was found.
                if (frame.type == UNKNOWN_FRAME)
                    break;
            }
        }
        QVERIFY2(decoded == types, qPrintable(QStringLiteral("pieces %1: %2 sentences").arg(seed).arg(decoded.size())));
        QCOMPARE(drained, 0);
    }
}

void TestVR7SentenceFraming::bufferModeAndState()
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
    // A reset discards the bytes but keeps the mode: the buffer is empty afterwards and still in
    // SEEDLINK, not back in the initial NMEA.
    frameManager.resetBuffer();
    QVERIFY(frameManager.getBufferContent().isEmpty());
    QCOMPARE(frameManager.getBufferType(), SEEDLINK);
}

void TestVR7SentenceFraming::sentencesThatLostTheirLineEndCostNothingBehind_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<int>>("types");
    const QByteArray ok = sentence("PVR7OK");
    const QByteArray identifier = sentence("PVR7ID,VR7A123,1");
    // The same acknowledgement with four endings. With "$PVR7OK*hh\r\n" at 12 bytes, they are 12,
    // 11, 11 and 10 bytes long.
    const QList<QPair<QByteArray, QByteArray>> ends = {
        {"intact", ok}, {"without its CR", ok.left(ok.size() - 2) + "\n"},
        {"without its LF", ok.chopped(1)}, {"without its line end", ok.chopped(2)}};
    QRandomGenerator generator(59);
    for (const auto& end : ends) {
        QTest::addRow("acknowledgement %s, as the last bytes", end.first.constData())
            << end.second << QList<int>{OK_FRAME};
        QTest::addRow("identifier, acknowledgement %s, as the last bytes", end.first.constData())
            << identifier + end.second << QList<int>{ID_FRAME, OK_FRAME};
        // Without its line end, the acknowledgement's second checksum digit is followed directly
        // by the identifier's "$". Waiting for or skipping two bytes there would damage the
        // identifier.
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
    // The CR is all that remains of the line end, so it has to close the sentence by itself, with
    // the next "$" right behind it.
    QTest::newRow("sentence without checksum and its LF, identifier")
        << QByteArray("$PVR7ERROR,BADID\r") + identifier << QList<int>{BADID_FRAME, ID_FRAME};
    // A start that never ends within the longest sentence is noise.
    QTest::newRow("endless start, identifier") << "$PVR7STAT," + QByteArray(300, '1') + "\r\n" + identifier
                                               << QList<int>{ID_FRAME};
}

void TestVR7SentenceFraming::sentencesThatLostTheirLineEndCostNothingBehind()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<int>, types);
    for (const Feeding& feeding : feedings()) {
        VR7FrameManager frameManager;
        frameManager.setLogger(logger());
        QList<int> decoded;
        for (const QByteArray& piece : pieces(stream, feeding)) {
            frameManager.push(piece);
            // Reads until the buffer stops shrinking instead of stopping at UNKNOWN_FRAME, because
            // a call may drop noise without returning a sentence and leave one behind it. The size
            // comparison also ends the loop when an unfinished sentence waits for more bytes.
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

// Q_OBJECT is used in a .cpp file, so moc's output has to be included in that file, below the
// class it describes.
HALVOREN_TEST_MAIN(TestVR7SentenceFraming)
#include "tst_vr7sentenceframing.moc"
