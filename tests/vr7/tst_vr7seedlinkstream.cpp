#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7FramingStreams.h"

#include "MiniSeedRecordPacker.h"
#include "Vr7Simulator.h"

#include <QDateTime>
#include <QSignalSpy>

using namespace Halvoren::Core::Log;
using namespace FramingStreams;

namespace {

// A packet whose record holds `text` at `offset`, the check byte made right again.
QByteArray packetHolding(int sequence, int offset, const QByteArray& text, const QByteArray& station = "SX")
{
    QByteArray rec = record(sequence, "BDF", station);
    rec.replace(offset, text.size(), text);
    MiniSeedRecordPacker::setCheckByte(rec);
    return packet(sequence, rec);
}

} // namespace

// The SeedLink stream as a whole: the text answers among the packets, sentences and line
// noise, cut alike whatever the reads.
class TestVR7SeedLinkStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textAnswers_data();
    void textAnswers();
    void answerBeforeAnIncompletePacketIsTaken();
    void streamsAreCutAlikeWhateverTheReads_data();
    void streamsAreCutAlikeWhateverTheReads();
    void randomStreamsAreCutAlikeWhateverTheReads_data();
    void randomStreamsAreCutAlikeWhateverTheReads();
    void answersAreFoundBehindLineNoise_data();
    void answersAreFoundBehindLineNoise();
};

void TestVR7SeedLinkStream::textAnswers_data()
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
    // The device sends nothing more before the next command: a greeting is taken as it came.
    QTest::newRow("greeting without line end") << QByteArray("SeedLink v3.1") << int(SEEDLINK_ENTER_OK)
                                                << QByteArray();
    QTest::newRow("greeting without its LF") << QByteArray("SeedLink v3.1\r") << int(SEEDLINK_ENTER_OK) << QByteArray();
    QTest::newRow("greeting word alone") << QByteArray("SeedLink") << int(SEEDLINK_ENTER_OK) << QByteArray();
    // Its line holds at most 200 bytes: the rest is line noise.
    const QByteArray longLine = "SeedLink v3.1 " + QByteArray(300, 'v') + "\r\n";
    QTest::newRow("greeting running past the longest line")
        << longLine << int(SEEDLINK_ENTER_OK) << longLine.mid(200);
    QTest::newRow("nothing") << QByteArray("\r\nzz") << int(UNKNOWN_FRAME) << QByteArray("\r\nzz");
}

void TestVR7SeedLinkStream::textAnswers()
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

void TestVR7SeedLinkStream::answerBeforeAnIncompletePacketIsTaken()
{
    // Read byte by byte, the end marker is whole before the packet begins: it is taken
    // the same when both come in one read.
    VR7FrameManager frameManager;
    frameManager.push("END" + packet(3).left(300));
    QCOMPARE(frameManager.processSeedLinkPacket(), SEEDLINK_CMD_END);
    QCOMPARE(frameManager.processSeedLinkPacket(), UNKNOWN_FRAME);
    QCOMPARE(frameManager.getBufferContent(), packet(3).left(300));
}

void TestVR7SeedLinkStream::streamsAreCutAlikeWhateverTheReads_data()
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
        {"refusal in a log record", logPacket(5, sentence("PVR7ERROR,PARAM"))},
    };
    for (const Holder& holder : holders) {
        QByteArray markDamaged = holder.packet;
        markDamaged[0] = 'X';
        QByteArray sequenceDamaged = holder.packet;
        sequenceDamaged[4] = 'G';
        const QList<QPair<QByteArray, QByteArray>> damages = {{"mark", markDamaged}, {"sequence digit", sequenceDamaged}};
        for (const auto& damaged : damages) {
            const char* damage = damaged.first.constData();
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
    QTest::newRow("sentence that lost its line end after its checksum, end")
        << sentence("PVR7OK").chopped(2) + "END" << QList<int>{OK_FRAME, SEEDLINK_CMD_END};
    QTest::newRow("sentence without its end, longer than any, then end")
        << "$PVR7STAT," + QByteArray(300, '1') + "END" << QList<int>{SEEDLINK_CMD_END};
    QTest::newRow("sentence broken by a packet") << "$PVR7STAT,1,2" + packet(3) << frame;
    // Whole sentences are the device's answers, taken whole: their own letters are no
    // SeedLink answer.
    QTest::newRow("sentences holding answer words, then ok")
        << sentence("PVR7ERROR,SEND") + sentence("PVR7OK") + "OK\r\n"
        << QList<int>{ERROR_FRAME, OK_FRAME, SEEDLINK_CMD_OK};
    // Answers the device gives between two records, read as they come.
    QTest::newRow("answers between records")
        << packet(1) + sentence("PVR7ERROR,PARAM") + packet(2) + sentence("PVR7OK") + packet(3)
        << QList<int>{SEEDLINK_FRAME, ERROR_FRAME, SEEDLINK_FRAME, OK_FRAME, SEEDLINK_FRAME};
    QTest::newRow("damaged answer between records")
        << packet(1) + sentence("PVR7ERROR,PARAM").replace("PARAM", "PARAN") + packet(2)
        << QList<int>{SEEDLINK_FRAME, SEEDLINK_FRAME};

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
    QRandomGenerator noiseGenerator(58);
    for (const auto& lost : greetings) {
        const char* name = lost.first.constData();
        const QByteArray& bytes = lost.second;
        QTest::addRow("greeting %s, as the last bytes", name) << bytes << QList<int>{SEEDLINK_ENTER_OK};
        QTest::addRow("greeting %s, after noise, as the last bytes", name)
            << Vr7Simulator::lineNoise(noiseGenerator) + bytes << QList<int>{SEEDLINK_ENTER_OK};
        QTest::addRow("greeting %s, ok", name) << bytes + "OK\r\n" << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_CMD_OK};
        QTest::addRow("greeting %s, two packets", name)
            << bytes + packet(1) + packet(2) << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_FRAME, SEEDLINK_FRAME};
        QTest::addRow("greeting %s, end", name) << bytes + "END" << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_CMD_END};
        QTest::addRow("greeting %s, error", name) << bytes + "ERROR" << QList<int>{SEEDLINK_ENTER_OK, SEEDLINK_CMD_ERROR};
        QTest::addRow("greeting %s, sentence, ok", name)
            << bytes + sentence("PVR7OK") + "OK\r\n" << QList<int>{SEEDLINK_ENTER_OK, OK_FRAME, SEEDLINK_CMD_OK};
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
    const QList<QPair<QByteArray, int>> items = {{greeting, SEEDLINK_ENTER_OK},
                                                 {"OK\r\n", SEEDLINK_CMD_OK},
                                                 {"END", SEEDLINK_CMD_END},
                                                 {"ERROR", SEEDLINK_CMD_ERROR},
                                                 {packet(7), SEEDLINK_FRAME},
                                                 {logPacket(8, sentence("PVR7OK")), SEEDLINK_FRAME},
                                                 {sentence("PVR7ERROR,PARAM"), ERROR_FRAME},
                                                 {packet(9), SEEDLINK_FRAME},
                                                 {sentence("PVR7OK"), OK_FRAME},
                                                 {packet(10), SEEDLINK_FRAME}};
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

void TestVR7SeedLinkStream::streamsAreCutAlikeWhateverTheReads()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<int>, items);
    const StreamCut cut = cutAlikeInEveryFeeding(stream);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(cut.items, items);
}

void TestVR7SeedLinkStream::randomStreamsAreCutAlikeWhateverTheReads_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<int>("packets");
    // Intact items and line noise of every byte value, with and without damaged packets
    // (bytes lost, bytes changed, mark or sequence damaged) and broken sentences among them.
    for (int seed = 1; seed <= 24; ++seed) {
        QRandomGenerator generator(static_cast<quint32>(4800 + seed));
        const bool damaged = seed % 2 == 0;
        QByteArray stream;
        QList<int> items;
        int packets = 0;
        int previousKind = -1;
        int number = 0;
        for (int segment = 0; segment < 30; ++segment) {
            int kind = generator.bounded(damaged ? 10 : 6);
            // Two draws of noise in a row might spell an answer between them.
            if (kind == 5 && previousKind == 5)
                kind = 0;
            previousKind = kind;
            // The device numbers its packets one after the other, damaged ones included.
            const bool isPacket = kind <= 2 || (kind >= 6 && kind <= 8);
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
            case 4: {
                // The device's answers between records.
                static const QList<QPair<QByteArray, int>> answers = {
                    {"PVR7STAT,12345,2.14,3600,1,C,H,G,1,2,3", STAT_FRAME}, {"PVR7ERROR,PARAM", ERROR_FRAME},
                    {"PVR7OK", OK_FRAME}};
                const auto& answer = answers.at(generator.bounded(answers.size()));
                stream += sentence(answer.first);
                items << answer.second;
                break;
            }
            case 5:
                stream += Vr7Simulator::lineNoise(generator);
                break;
            case 6: {
                // Bytes lost anywhere in the packet.
                const QByteArray whole = packet(sequence, record(sequence, "BDF", "END"));
                const int at = generator.bounded(whole.size());
                stream += whole.left(at) + whole.mid(at + 1 + generator.bounded(8));
                break;
            }
            case 7: {
                QByteArray changed = packet(sequence, record(sequence, "BDF", "OK"));
                const int at = 8 + generator.bounded(512);
                changed[at] = static_cast<char>(changed.at(at) ^ (1 + generator.bounded(255)));
                stream += changed;
                break;
            }
            case 8: {
                QByteArray unframed = packet(sequence, record(sequence, "BDF", "END"));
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

void TestVR7SeedLinkStream::randomStreamsAreCutAlikeWhateverTheReads()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, damaged);
    QFETCH(QList<int>, items);
    QFETCH(int, packets);
    const StreamCut cut = cutAlikeInEveryFeeding(stream);
    if (QTest::currentTestFailed())
        return;
    if (damaged)
        return; // what survives the damage is the same in every feeding
    QCOMPARE(cut.items, items);
    QCOMPARE(cut.packets.size(), packets);
    QVERIFY(cut.warnings.isEmpty());
}

void TestVR7SeedLinkStream::answersAreFoundBehindLineNoise_data()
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

    // A sentence in front of an answer is taken whole: its own letters are no answer.
    QTest::newRow("greeting behind a sentence and noise")
        << sentence("PVR7OK") + "\r\nO" + "SeedLink v3.1 VR7\r\n" << QList<int>{OK_FRAME, SEEDLINK_ENTER_OK};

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

void TestVR7SeedLinkStream::answersAreFoundBehindLineNoise()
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

HALVOREN_TEST_MAIN(TestVR7SeedLinkStream)
#include "tst_vr7seedlinkstream.moc"
