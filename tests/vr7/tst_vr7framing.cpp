#include "LogCapture.h"
#include "TestSetup.h"

#include "MiniSeedRecordPacker.h"
#include "Vr7Simulator.h"

#include "frames/VR7FrameManager.h"
#include "log/LoggerFactory.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSignalSpy>

using namespace Halvoren::Core::Log;

namespace {

QByteArray sentence(const QByteArray& body)
{
    unsigned char checksum = 0;
    for (const char c : body)
        checksum ^= static_cast<unsigned char>(c);
    return "$" + body + "*" + QByteArray::number(checksum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

QByteArray record(int sequence, const QByteArray& channel = "BDF")
{
    MiniSeedRecordHeader header;
    header.network = "NX";
    header.station = "SX";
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

QByteArray packet(int sequence, const QByteArray& rec)
{
    return "SL" + QByteArray::number(sequence, 16).toUpper().rightJustified(6, '0') + rec;
}

QByteArray packet(int sequence)
{
    return packet(sequence, record(sequence));
}

HalvorenLogger logger()
{
    return LoggerFactory::instance().getLogger(QStringLiteral("VR7FrameManager"));
}

// Cuts the bytes into the chunks a link would deliver: whole, byte by byte or at random.
QList<QByteArray> chunks(const QByteArray& bytes, int seed)
{
    QList<QByteArray> result;
    if (seed < 0) {
        result << bytes;
        return result;
    }
    QRandomGenerator generator(static_cast<quint32>(seed));
    for (int position = 0; position < bytes.size();) {
        const int size = seed == 0 ? 1 : 1 + generator.bounded(700);
        result << bytes.mid(position, size);
        position += size;
    }
    return result;
}

struct DecodedSentence
{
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
    void incompleteSentenceWaitsForItsLineEnd();
    void bufferIsBounded();
    void seedLinkPacketsComeOutWhateverTheChunks_data();
    void seedLinkPacketsComeOutWhateverTheChunks();
    void incompletePacketWaits();
    void textAnswers_data();
    void textAnswers();
    void endIsNotLookedForWhileAPacketIsIncomplete();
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
};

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
    const QList<int> types = {CONF_FRAME, STAT_FRAME, OK_FRAME, ID_FRAME, BADID_FRAME, PPS_FRAME};
    for (int i = 0; i < bodies.size(); ++i) {
        stream += sentence(bodies.at(i));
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
    QCOMPARE(frameManager.getBufferContent(), QByteArray("z"));
}

void TestVR7Framing::strayStartDoesNotSwallowTheNextAnswer()
{
    VR7FrameManager frameManager;
    QSignalSpy announced(&frameManager, &VR7FrameManager::frameReceived);
    frameManager.push("$PVR7ST" + sentence("PVR7ID,VR7A123,1"));
    const VR7Frame frame = frameManager.processNMEAFrame();
    QCOMPARE(frame.type, ID_FRAME);
    QCOMPARE(frame.fields, QList<QByteArray>({"VR7A123", "1"}));
    QCOMPARE(announced.count(), 1);
    QVERIFY(frameManager.getBufferContent().isEmpty());
}

void TestVR7Framing::incompleteSentenceWaitsForItsLineEnd()
{
    VR7FrameManager frameManager;
    const QByteArray whole = sentence("PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0");
    frameManager.push(whole.left(whole.size() - 1));
    QCOMPARE(frameManager.processNMEAFrame().type, UNKNOWN_FRAME);
    QCOMPARE(frameManager.getBufferContent(), whole.left(whole.size() - 1));
    frameManager.push("\n");
    QCOMPARE(frameManager.processNMEAFrame().type, CONF_FRAME);
    QVERIFY(frameManager.getBufferContent().isEmpty());
}

void TestVR7Framing::bufferIsBounded()
{
    LogCapture capture;
    VR7FrameManager frameManager;
    frameManager.setLogger(logger());
    const QByteArray noise(1024 * 1024, 'x');
    for (int i = 0; i < 5; ++i)
        frameManager.push(noise);
    QVERIFY(frameManager.getBufferContent().size() <= 4 * 1024 * 1024);
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Tampon de réception saturé")));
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
    QCOMPARE(announced.count(), types.size());
    QList<QByteArray> logged;
    for (const LogCapture::Entry& entry : capture.entries()) {
        if (entry.level == LogLevels::Incoming && entry.frame.size() == 520)
            logged << entry.frame;
    }
    QCOMPARE(logged, packets);
    QVERIFY(frameManager.getBufferContent().isEmpty());
    QCOMPARE(capture.count(LogLevels::Warn), 0);
}

void TestVR7Framing::incompletePacketWaits()
{
    VR7FrameManager frameManager;
    const QByteArray whole = packet(7);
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

void TestVR7Framing::textAnswers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("left");
    QTest::newRow("end") << QByteArray("END") << int(SEEDLINK_CMD_END) << QByteArray();
    QTest::newRow("ok on a line after other bytes") << QByteArray("xx\r\nOK\r\n") << int(SEEDLINK_CMD_OK)
                                                    << QByteArray("\r\n");
    // Bytes that start no item are line noise: the answer behind them goes with them.
    QTest::newRow("ok behind noise") << QByteArray("xxOK\r\n") << int(SEEDLINK_CMD_OK) << QByteArray("\r\n");
    QTest::newRow("end behind noise") << QByteArray("\x01\x02" "END") << int(SEEDLINK_CMD_END) << QByteArray();
    QTest::newRow("end still arriving") << QByteArray("EN") << int(UNKNOWN_FRAME) << QByteArray("EN");
    QTest::newRow("greeting") << QByteArray("SeedLink v3.1 VR7\r\nrest") << int(SEEDLINK_ENTER_OK) << QByteArray("rest");
    QTest::newRow("greeting without line end") << QByteArray("SeedLink v3.1") << int(UNKNOWN_FRAME)
                                                << QByteArray("SeedLink v3.1");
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
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(int(frameManager.processSeedLinkPacket()), type);
    QCOMPARE(frameManager.getBufferContent(), left);
    QCOMPARE(announced.count(), type == UNKNOWN_FRAME ? 0 : 1);
    if (announced.isEmpty())
        return;
    // The end of the stream is dated (a calibration ends with it); the answers are not.
    const qint64 timestamp = announced.first().first().value<VR7Frame>().timestamp;
    if (type == SEEDLINK_CMD_END)
        QVERIFY(timestamp >= before && timestamp <= QDateTime::currentMSecsSinceEpoch());
    else
        QCOMPARE(timestamp, qint64(-1));
}

void TestVR7Framing::endIsNotLookedForWhileAPacketIsIncomplete()
{
    VR7FrameManager frameManager;
    frameManager.push("END" + packet(3).left(300));
    QCOMPARE(frameManager.processSeedLinkPacket(), UNKNOWN_FRAME);
    QCOMPARE(frameManager.getBufferContent().size(), 303);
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
                                   {"end", "END", SEEDLINK_CMD_END}};
    // Noise that starts like an answer, or spells part of one, before each answer.
    const QList<QByteArray> tricky = {"S", "O", "E", "EN", "$", "\r", "\n", "\r\n", "OO", "Se", "SeedLin\r\n", "$\r\nE"};
    QRandomGenerator generator(44);
    for (const Answer& answer : answers) {
        for (const QByteArray& noise : tricky) {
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
    for (const Answer& answer : answers)
        start += Vr7Simulator::lineNoise(generator) + answer.bytes;
    QTest::newRow("greeting, ok and end, each behind noise")
        << start << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_CMD_OK, SEEDLINK_CMD_END};

    // A sentence in front of an answer is stepped over, whole: its own letters are no answer.
    QTest::newRow("greeting behind a sentence and noise")
        << sentence("PVR7OK") + "\r\nO" + "SeedLink v3.1 VR7\r\n" << QList<int>{SEEDLINK_ENTER_OK};

    // Inside a packet's declared length nothing is an answer, whether the packet passes its
    // check or not.
    QByteArray holdingEnd = record(5);
    holdingEnd.replace(200, 3, "END");
    QByteArray checkedHoldingEnd = holdingEnd;
    MiniSeedRecordPacker::setCheckByte(checkedHoldingEnd);
    QTest::newRow("end inside a packet that passes its check")
        << "E" + packet(5, checkedHoldingEnd) + "\r\nO" + "END" << QList<int>{SEEDLINK_FRAME, SEEDLINK_CMD_END};
    QByteArray damaged = packet(5, holdingEnd);
    if (MiniSeedRecordPacker::checkByte(holdingEnd) == static_cast<unsigned char>(holdingEnd.at(MiniSeedRecordPacker::CheckByteOffset)))
        damaged[8 + MiniSeedRecordPacker::CheckByteOffset] = static_cast<char>(damaged.at(8 + MiniSeedRecordPacker::CheckByteOffset) ^ 1);
    QTest::newRow("end inside a damaged packet") << "$" + damaged + "S\n" + packet(6) << QList<int>{SEEDLINK_FRAME};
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
        int drained = 0;
        for (const QByteArray& chunk : chunks(stream, seed)) {
            frameManager.push(chunk);
            // As the connection handshake reads: one sentence, then any SeedLink items.
            for (;;) {
                const VR7Frame frame = frameManager.processNMEAFrame();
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
    corrupted[300] = static_cast<char>(corrupted.at(300) ^ 0x10);
    QTest::newRow("malformed sequence field") << QByteArray("SL00 1\x02\x03 xx") << 0;
    QTest::newRow("short noise") << QByteArray("S") << 0;
    QTest::newRow("first byte of the mark without its second") << QByteArray("SxSSLSS") << 0;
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
    frameManager.push(before + damaged);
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
    QCOMPARE(logged, QList<QByteArray>({before, after}));
    QVERIFY(frameManager.getBufferContent().isEmpty());
    QCOMPARE(announced.count(), 2);
}

void TestVR7Framing::backlogComesOutWhole()
{
    // A backlog pushed at once comes out whole, in order, up to the end marker.
    QByteArray stream;
    QList<int> expected;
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
    ace[56] = static_cast<char>(ace.at(56) ^ 0x5A);
    frameManager.push(packet(2, ace));
    QCOMPARE(frameManager.processSeedLinkPacket(), SEEDLINK_FRAME);

    // A check byte of 0x80 or more is compared as an unsigned value.
    int sequence = 1;
    QByteArray high;
    do {
        high = record(sequence++);
    } while (static_cast<unsigned char>(high.at(56)) < 0x80);
    frameManager.push(packet(3, high));
    QCOMPARE(frameManager.processSeedLinkPacket(), SEEDLINK_FRAME);

    // A record whose sequence number does not start with a digit is rejected.
    QByteArray letter = record(4);
    letter[0] = ' ';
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
    frameManager.resetBuffer();
    QVERIFY(frameManager.getBufferContent().isEmpty());
    QCOMPARE(frameManager.getBufferType(), SEEDLINK);
}

HALVOREN_TEST_MAIN(TestVR7Framing)
#include "tst_vr7framing.moc"
