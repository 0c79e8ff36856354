/*
 * Feeds built SeedLink byte streams to VR7FrameManager and compares the frame types it returns,
 * the frames and warnings it logs, the signals it emits and the bytes it leaves in its buffer. One
 * call to processSeedLinkPacket() takes at most one item, so the tests that expect several push
 * bytes and then call it until it returns UNKNOWN_FRAME. Packets and records come from the
 * FramingStreams helpers; a test damages a copy at a known offset when it needs a bad one. The gap
 * tests leave the feeding to cutAlikeInEveryFeeding() and judge the cut it returns.
 */
#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7FramingStreams.h"

#include <QSignalSpy>

using namespace Halvoren::Core::Log;
using namespace FramingStreams;

// The SeedLink packets' layer of the framing: "SL" and a sequence number around a checked
// record, taken once and whole, false starts and damaged packets skipped, gaps told.
class TestVR7SeedLinkPackets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void seedLinkPacketsComeOutWhateverTheChunks_data();
    void seedLinkPacketsComeOutWhateverTheChunks();
    void incompletePacketWaits();
    void falsePacketStartsAreSkipped_data();
    void falsePacketStartsAreSkipped();
    void damagedPacketGoesOnceAndWhole_data();
    void damagedPacketGoesOnceAndWhole();
    void backlogComesOutWhole();
    void recordCheckExemptionsAndHighCheckBytes();
    void lostPacketsAreToldOncePerGap_data();
    void lostPacketsAreToldOncePerGap();
};

void TestVR7SeedLinkPackets::seedLinkPacketsComeOutWhateverTheChunks_data()
{
    // The shared helper has to supply the `seed` column that the test fetches and passes to
    // chunks().
    addChunkingRows();
}

void TestVR7SeedLinkPackets::seedLinkPacketsComeOutWhateverTheChunks()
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
        // One chunk may complete several items or none, so the manager is drained after each push.
        // UNKNOWN_FRAME means that nothing more can be taken until further bytes arrive.
        for (FRAMETYPE type = frameManager.processSeedLinkPacket(); type != UNKNOWN_FRAME;
             type = frameManager.processSeedLinkPacket()) {
            types << type;
        }
    }

    // Twelve packets and the end marker make 13 types, and the signal must have been emitted
    // exactly as often.
    QList<int> expectedTypes;
    for (int i = 0; i < packets.size(); ++i)
        expectedTypes << SEEDLINK_FRAME;
    expectedTypes << SEEDLINK_CMD_END;
    QCOMPARE(types, expectedTypes);
    QCOMPARE(announced.count(), types.size());
    QList<QByteArray> logged;
    for (const LogCapture::Entry& entry : capture.entries()) {
        // A whole packet is 520 bytes: 8 for "SL" and its six-digit sequence number, then a
        // 512-byte record. The size test keeps other incoming entries, such as the end marker, out
        // of the comparison.
        if (entry.level == LogLevels::Incoming && entry.frame.size() == 520)
            logged << entry.frame;
    }
    QCOMPARE(logged, packets);
    QVERIFY(frameManager.getBufferContent().isEmpty());
    QCOMPARE(capture.count(LogLevels::Warn), 0);
}

void TestVR7SeedLinkPackets::incompletePacketWaits()
{
    // Neither a logger nor a buffer type is set here: processSeedLinkPacket() has to work without
    // them.
    VR7FrameManager frameManager;
    const QByteArray whole = packet(7);
    // One byte short of the 520, the packet must stay in the buffer untouched, because the last
    // byte may still come. Pushing that byte alone then completes it.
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

void TestVR7SeedLinkPackets::falsePacketStartsAreSkipped_data()
{
    QTest::addColumn<QByteArray>("noise");
    QTest::addColumn<int>("warnings");
    QByteArray corrupted = packet(4);
    // One bit changes inside the record and the check byte is left as it was, so the packet is
    // framed but fails its check, which costs one warning. The other rows never form a full packet
    // start and must be skipped silently.
    corrupted[300] = static_cast<char>(corrupted.at(300) ^ 0x10);
    QTest::newRow("malformed sequence field") << QByteArray("SL00 1\x02\x03 xx") << 0;
    QTest::newRow("short noise") << QByteArray("S") << 0;
    // In front of the good packet this reads "SxSSLSSSL...": the "SL" at offset 3 is followed by
    // "SSSL", which is no sequence number, and the real mark starts at offset 7.
    QTest::newRow("first byte of the mark without its second") << QByteArray("SxSSLSS") << 0;
    QTest::newRow("corrupted record") << corrupted << 1;
}

void TestVR7SeedLinkPackets::falsePacketStartsAreSkipped()
{
    QFETCH(QByteArray, noise);
    QFETCH(int, warnings);
    LogCapture capture;
    VR7FrameManager frameManager;
    frameManager.setLogger(logger());
    const QByteArray good = packet(9);
    // A single call must get past the noise and return the good packet. The "OK" behind it has to
    // remain, which shows that nothing beyond the packet was consumed.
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

void TestVR7SeedLinkPackets::damagedPacketGoesOnceAndWhole_data()
{
    QTest::addColumn<QByteArray>("damaged");
    QByteArray endInside = packet(5);
    // Replacing three bytes by three keeps the length at 520, and the check byte is not
    // recomputed, so the record fails its check. The text inside would read as an end marker if
    // the damaged packet were searched for answers. The next row does the same with six bytes.
    endInside.replace(200, 3, "END");
    QByteArray okOnALine = packet(5);
    okOnALine.replace(200, 6, "\r\nOK\r\n");
    QTest::newRow("end inside") << endInside;
    QTest::newRow("answer on a line inside") << okOnALine;
    // Bytes lost on the way: the damaged packet ends where the next one starts.
    QTest::newRow("bytes lost") << packet(5).left(300);
    // The cut at 300 bytes keeps the "END" written at offset 200.
    QTest::newRow("bytes lost, end inside") << QByteArray(endInside.left(300));
}

void TestVR7SeedLinkPackets::damagedPacketGoesOnceAndWhole()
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
    // Nothing is processed until the first piece of `after` has been pushed, so the first pass
    // already finds `before` and the damage together.
    frameManager.push(before + damaged);
    for (const QByteArray& piece : chunks(after, 0)) {
        frameManager.push(piece);
        for (FRAMETYPE type = frameManager.processSeedLinkPacket(); type != UNKNOWN_FRAME;
             type = frameManager.processSeedLinkPacket()) {
            types << type;
        }
    }
    QCOMPARE(types, QList<int>({SEEDLINK_FRAME, SEEDLINK_FRAME}));
    // The damage is met on many passes but must be warned about once. Below, the incoming entries
    // must hold only the two good packets, so the damaged one is not logged as received.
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

void TestVR7SeedLinkPackets::backlogComesOutWhole()
{
    // A backlog pushed at once comes out whole, in order, up to the end marker.
    QByteArray stream;
    QList<int> expected;
    for (int i = 1; i <= 4000; ++i) {
        stream += packet(i);
        expected << SEEDLINK_FRAME;
    }
    // The stream is now 4000 x 520 + 3 = 2,080,003 bytes, all handed over in a single push.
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

void TestVR7SeedLinkPackets::recordCheckExemptionsAndHighCheckBytes()
{
    // One manager serves the three cases in turn, so an accepted packet must leave nothing behind
    // that disturbs the next. The rejected one comes last.
    VR7FrameManager frameManager;

    // ACE records carry no check byte.
    QByteArray ace = record(2, "ACE");
    // XOR with a nonzero value is certain to change the byte, so a record that was checked would
    // fail here.
    ace[56] = static_cast<char>(ace.at(56) ^ 0x5A);
    frameManager.push(packet(2, ace));
    QCOMPARE(frameManager.processSeedLinkPacket(), SEEDLINK_FRAME);

    // A check byte of 0x80 or more is compared as an unsigned value.
    int sequence = 1;
    QByteArray high;
    // Tries successive records until one has a check byte with its top bit set. Where char is
    // signed, 0x80 reads as -128 and would never equal a computed 128. The record's own number is
    // whatever the search reached, while the packet carries 3; it must be accepted all the same.
    do {
        high = record(sequence++);
    } while (static_cast<unsigned char>(high.at(56)) < 0x80);
    frameManager.push(packet(3, high));
    QCOMPARE(frameManager.processSeedLinkPacket(), SEEDLINK_FRAME);

    // A record whose sequence number does not start with a digit is rejected.
    QByteArray letter = record(4);
    letter[0] = ' ';
    // With the check byte made right again, only the rule on the first character can reject this
    // record.
    MiniSeedRecordPacker::setCheckByte(letter);
    frameManager.push(packet(4, letter));
    QCOMPARE(frameManager.processSeedLinkPacket(), UNKNOWN_FRAME);
}

void TestVR7SeedLinkPackets::lostPacketsAreToldOncePerGap_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("losses");
    QTest::addColumn<int>("packets");
    // Without its "S" the packet cannot be framed. Its station reads "END", so a search for
    // answers inside it would wrongly report the end of the stream.
    const auto markDamaged = [](int sequence) {
        QByteArray damaged = packet(sequence, record(sequence, "BDF", "END"));
        damaged[0] = 'X';
        return damaged;
    };
    // Builds the expected warning, with the count in decimal and the packet number as six
    // uppercase hexadecimal digits: lost(1, 21) ends in "1, avant le paquet 000015".
    const auto lost = [](int count, int before) {
        return QStringLiteral("Paquets SEEDLink perdus : %1, avant le paquet %2")
            .arg(count)
            .arg(QString::number(before, 16).toUpper().rightJustified(6, QLatin1Char('0')));
    };

    // An "OK" answer follows packets 4, 8, 12, 16 and 20. These answers must not be taken for a
    // gap, nor counted among the 20 packets.
    QByteArray runsOn;
    for (int i = 1; i <= 20; ++i)
        runsOn += packet(i) + (i % 4 == 0 ? QByteArray("OK\r\n") : QByteArray());
    QTest::newRow("a stream that runs on") << runsOn << QStringList() << 20;
    // Sequence numbers have 24 bits, so 0 follows 0xFFFFFF without a loss.
    QTest::newRow("numbers wrapping") << packet(0xFFFFFE) + packet(0xFFFFFF) + packet(0) + packet(1) << QStringList() << 4;

    // Every fifth packet's mark damaged: each gap told once, with its count.
    QByteArray everyFifth;
    QStringList everyFifthLosses;
    // Packets 5, 10, 15 and 20 are damaged, which leaves 17 good ones. Each loss is told at the
    // next good packet: 6, 11, 16 and 21. Packet 1 also gives i % 5 == 1 but has no gap before it,
    // hence i > 1.
    for (int i = 1; i <= 21; ++i) {
        everyFifth += i % 5 == 0 ? markDamaged(i) : packet(i);
        if (i % 5 == 1 && i > 1)
            everyFifthLosses << lost(1, i);
    }
    QTest::newRow("every fifth mark damaged") << everyFifth << everyFifthLosses << 17;
    QTest::newRow("three marks damaged in a row")
        << packet(1) + markDamaged(2) + markDamaged(3) + markDamaged(4) + packet(5) << QStringList{lost(3, 5)} << 2;
    // Between 0xFFFFFE and 1 the numbers 0xFFFFFF and 0 are missing: two packets, counted across
    // the wrap.
    QTest::newRow("packets missing, wrapping") << packet(0xFFFFFE) + packet(1) << QStringList{lost(2, 1)} << 2;
    // A packet that came damaged was not lost unseen: its own warning tells it.
    QByteArray checkByte = packet(2);
    // The 8 skips the packet's mark and sequence number to reach the record. Those stay intact, so
    // number 2 is still seen and no gap opens between 1 and 3.
    checkByte[8 + MiniSeedRecordPacker::CheckByteOffset] = static_cast<char>(checkByte.at(8 + MiniSeedRecordPacker::CheckByteOffset) ^ 1);
    QTest::newRow("a damaged check byte") << packet(1) + checkByte + packet(3) << QStringList() << 2;
}

void TestVR7SeedLinkPackets::lostPacketsAreToldOncePerGap()
{
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, losses);
    QFETCH(int, packets);
    // A failed check inside the helper returns only from the helper, so the failure has to be
    // looked up here before the cut is used.
    const StreamCut cut = cutAlikeInEveryFeeding(stream);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(cut.packets.size(), packets);
    QStringList told;
    // Other warnings, such as the one for a failed check byte, are left out. The comparison then
    // covers the number, wording and order of the loss messages.
    for (const QString& warning : cut.warnings) {
        if (warning.startsWith(QStringLiteral("Paquets SEEDLink perdus")))
            told << warning;
    }
    QCOMPARE(told, losses);
}

// Q_OBJECT is used in a .cpp file, so the generated .moc file has to be included after the class.
HALVOREN_TEST_MAIN(TestVR7SeedLinkPackets)
#include "tst_vr7seedlinkpackets.moc"
