/*
 * Checks how the VR7's text answers become frames, records, channel nodes and log messages. A test
 * of the whole path builds a Device, frames a body with sentence() and passes the bytes to
 * decode(), then reads the records the frame manager was wired to, the signals it emitted and the
 * log captured meanwhile. Other tests call the flash and time reference parsers or the text
 * helpers directly, without a frame manager. A Device is built afresh inside the test that uses
 * it, so no state passes from one test or data row to the next.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "frames/VR7AnswerParsers.h"
#include "frames/VR7FrameManager.h"
#include "log/LoggerFactory.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"

#include <QSignalSpy>

using namespace Halvoren::Core::Log;

namespace {

// The device's framing, computed here independently of the plug-in.
QByteArray sentence(const QByteArray& body)
{
    // The checksum is the XOR of every byte between the "$" and the "*", neither included. For
    // "PVR7OK" it is 0x67, so the sentence ends in "*67" before its line end.
    unsigned char checksum = 0;
    for (const char c : body)
        checksum ^= static_cast<unsigned char>(c);
    // The padding keeps two digits when the checksum is below 0x10: 5 is written "05", not "5".
    return "$" + body + "*" + QByteArray::number(checksum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// Eleven fields after the header. The location "L2" comes before the station "ST9" in the answer,
// the reverse of their order in the station node's name, "ST9_L2".
const QByteArray ConfigurationBody = "PVR7CONF,1,200,8,01,115200,NY,L2,ST9,1,BDX,1";
// Ten fields after the header. The neighbouring one-letter states C, L and X all differ, so
// reading one field in place of the next makes a comparison fail.
const QByteArray StatusBody = "PVR7STAT,12345,2.14,90061,2,C,L,X,2150,-101,3125";

// A frame manager wired to the records a data source would hand it.
struct Device
{
    // Wires the manager before a test can decode anything; signal spies are attached by the tests
    // afterwards, so they count only what the decoding emits.
    Device()
    {
        frameManager.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7FrameManager")));
        // The manager keeps working on these very objects: later answers show up in this Device's
        // state and schedule. It has their addresses, so a copy of a Device would have a manager
        // still tied to the original's records.
        frameManager.initialize(configuration, &state, &schedule);
    }

    // Takes the same two steps as live reception: the bytes enter the manager's buffer, then one
    // sentence is taken out and decoded. Pass one complete sentence per call, since only one frame
    // is returned.
    VR7Frame decode(const QByteArray& bytes)
    {
        frameManager.push(bytes);
        return frameManager.processNMEAFrame();
    }

    // The records are declared before the frame manager because members are destroyed in reverse
    // order: the manager goes first, while the state and schedule it points to still exist.
    QSharedPointer<VR7InternalConfiguration> configuration{new VR7InternalConfiguration};
    VR7InternalState state;
    VR7PeriodicCalibrationParameters schedule;
    VR7FrameManager frameManager;
};

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data
// first, to fill the table of the slot it is named after. A new test must be declared among these
// slots to be run.
class TestVR7Answers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dispatchByHeaderAndFieldCount_data();
    void dispatchByHeaderAndFieldCount();
    void everyReceivedSentenceIsLoggedAsIncomingFrame();
    void configurationAnswerFillsTheRecordAndTheTree();
    void corruptedConfigurationAnswerChangesNothing();
    void sentenceWithoutChecksumLosesItsLineEnd();
    void logLineWithTruncatedChecksumIsInvalid();
    void statusAnswerUpdatesTheInternalState();
    void dumpAnswerChangesOnlyTheMode();
    void flashAnswer();
    void timeReferenceAnswer();
    void timeReferenceAnswerReadsOnlyARealTime_data();
    void timeReferenceAnswerReadsOnlyARealTime();
    void scheduleAnswerUpdatesTheSchedule();
    void identifierAnswerSetsTheSerialNumber();
    void environmentAnswerAddsItsChannels();
    void timeReferenceTexts_data();
    void timeReferenceTexts();
    void sampleRateAsNumber_data();
    void sampleRateAsNumber();
};

// Each row gives the bytes, the expected frame type and the expected warning. Field counts leave
// out the header, and the refused rows sit mostly just beside an accepted count: 10 and 12 fields
// around the 11 of a configuration.
void TestVR7Answers::dispatchByHeaderAndFieldCount_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("warning");

    // Rows using this expect that no warning at all is logged, not merely that a given one is
    // missing.
    const QString none;
    QTest::newRow("configuration") << sentence(ConfigurationBody) << int(CONF_FRAME) << none;
    QTest::newRow("configuration, 10 fields") << sentence("PVR7CONF,1,2,3,4,5,6,7,8,9,10") << int(UNKNOWN_FRAME)
                                              << QStringLiteral("La trame $PVR7CONF n'est pas valide");
    QTest::newRow("configuration, 12 fields") << sentence("PVR7CONF,1,2,3,4,5,6,7,8,9,10,11,12") << int(UNKNOWN_FRAME)
                                              << QStringLiteral("La trame $PVR7CONF n'est pas valide");
    // A status has two accepted shapes: ten fields, or the single field DUMPMODE. Any other single
    // field gets its own warning, different from that of a wrong count.
    QTest::newRow("status") << sentence(StatusBody) << int(STAT_FRAME) << none;
    QTest::newRow("status, dump") << sentence("PVR7STAT,DUMPMODE") << int(STAT_FRAME) << none;
    QTest::newRow("status, other single field") << sentence("PVR7STAT,DUMP") << int(UNKNOWN_FRAME)
                                                << QStringLiteral("La trame devrait retourner le mode dump...");
    QTest::newRow("status, 9 fields") << sentence("PVR7STAT,1,2,3,4,5,6,7,8,9") << int(UNKNOWN_FRAME)
                                      << QStringLiteral("La trame $PVR7STAT n'est pas valide");
    QTest::newRow("flash") << sentence("PVR7FLASH,1,2A,3,4,5,6,7,8,9,10") << int(FLASH_FRAME) << none;
    QTest::newRow("flash, 9 fields") << sentence("PVR7FLASH,1,2,3,4,5,6,7,8,9") << int(UNKNOWN_FRAME)
                                     << QStringLiteral("La trame $PVR7FLASH n'est pas valide");
    // A time reference answer has either one field, its state, or sixteen. The two-field row lies
    // between both shapes and is refused.
    QTest::newRow("time reference, state") << sentence("PVR7PPS,NOPPS") << int(PPS_FRAME) << none;
    QTest::newRow("time reference, full") << sentence("PVR7PPS,12,102030,7,3,2014,a,b,448,c,d,9,e,f,g,3,0.0")
                                          << int(PPS_FRAME) << none;
    QTest::newRow("time reference, 2 fields") << sentence("PVR7PPS,A,B") << int(UNKNOWN_FRAME)
                                              << QStringLiteral("La trame $PVR7PPS n'est pas valide");
    QTest::newRow("schedule") << sentence("PVR7PERCAL,3600,1401616800,1,12,100,2") << int(PERCAL_FRAME) << none;
    QTest::newRow("schedule, 5 fields") << sentence("PVR7PERCAL,3600,1401616800,1,12,100") << int(UNKNOWN_FRAME)
                                        << QStringLiteral("La trame $PVR7PERCAL n'est pas valide");
    QTest::newRow("schedule notice") << sentence("PVR7GOPERCAL") << int(GOPERCAL_FRAME) << none;
    QTest::newRow("identifier") << sentence("PVR7ID,VR7A123,1") << int(ID_FRAME) << none;
    QTest::newRow("identifier, 1 field") << sentence("PVR7ID,VR7A123") << int(UNKNOWN_FRAME)
                                         << QStringLiteral("La trame $PVR7ID n'est pas valide");
    QTest::newRow("identifier, 3 fields") << sentence("PVR7ID,VR7A123,1,2") << int(UNKNOWN_FRAME)
                                          << QStringLiteral("La trame $PVR7ID n'est pas valide");
    QTest::newRow("environment") << sentence("PVR7ADCENV,1,2,3,4,5,6,0.5,1.5,LKO,LDO") << int(ADCENV_FRAME) << none;
    QTest::newRow("environment, 9 fields") << sentence("PVR7ADCENV,1,2,3,4,5,6,0.5,1.5,LKO") << int(UNKNOWN_FRAME)
                                           << QStringLiteral("La trame $PVR7ADCENV n'est pas valide");
    // BADID gets its own type only as the sole field; with a further field, or with none, the
    // answer is an ordinary error frame.
    QTest::newRow("error, BADID") << sentence("PVR7ERROR,BADID") << int(BADID_FRAME) << none;
    QTest::newRow("error, BADID and more") << sentence("PVR7ERROR,BADID,1") << int(ERROR_FRAME) << none;
    QTest::newRow("error, no field") << sentence("PVR7ERROR") << int(ERROR_FRAME) << none;
    // The checksum is optional: a sentence without "*" is accepted, while one with a wrong or
    // incomplete checksum is refused.
    QTest::newRow("error without checksum") << QByteArray("$PVR7ERROR,BADID\r\n") << int(BADID_FRAME) << none;
    // The field count is not checked for an acknowledgement: none and three are both accepted.
    QTest::newRow("acknowledgement") << sentence("PVR7OK") << int(OK_FRAME) << none;
    QTest::newRow("acknowledgement with fields") << sentence("PVR7OK,1,2,3") << int(OK_FRAME) << none;
    QTest::newRow("firmware checksum") << sentence("PVR7FWCKSUM,-65526") << int(FIRMWARE_CHECKSUM_FRAME) << none;
    QTest::newRow("firmware checksum, 2 fields") << sentence("PVR7FWCKSUM,1,2") << int(UNKNOWN_FRAME)
                                                 << QStringLiteral("La trame $PVR7FWCKSUM n'est pas valide");
    // The eleven fields would suit a configuration, so the case of the header alone causes the
    // refusal. The warning is the one for an unhandled sentence, not for a wrong count.
    QTest::newRow("header in lower case") << sentence("PVR7conf,1,2,3,4,5,6,7,8,9,10,11") << int(UNKNOWN_FRAME)
                                          << QStringLiteral("Trame non traitée");
    // The right checksum of this body is 67, so 00 is refused although the header is known.
    QTest::newRow("wrong checksum") << QByteArray("$PVR7OK*00\r\n") << int(UNKNOWN_FRAME)
                                    << QStringLiteral("Somme de contrôle invalide");
    QByteArray lowerCase = sentence("PVR7STAT,DUMPMODE");
    QTest::newRow("lower-case checksum digits") << lowerCase.toLower().replace("$pvr7stat,dumpmode", "$PVR7STAT,DUMPMODE")
                                                << int(STAT_FRAME) << none;
    QTest::newRow("one checksum character") << QByteArray("$PVR7OK*3\r\n") << int(UNKNOWN_FRAME)
                                            << QStringLiteral("Somme de contrôle invalide");
}

// Runs one row through buffer, decoding, signal and log. An unknown frame is still returned to the
// caller but is not announced by frameReceived.
void TestVR7Answers::dispatchByHeaderAndFieldCount()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(QString, warning);

    LogCapture capture;
    Device device;
    QSignalSpy announced(&device.frameManager, &VR7FrameManager::frameReceived);
    const VR7Frame frame = device.decode(bytes);

    QCOMPARE(int(frame.type), type);
    // A sentence decoded from the live buffer carries -1 as its timestamp; a log line gets the
    // time passed to decodeNMEAFrame instead.
    QCOMPARE(frame.timestamp, qint64(-1));
    QCOMPARE(announced.count(), type == UNKNOWN_FRAME ? 0 : 1);
    if (!announced.isEmpty())
        QCOMPARE(int(announced.first().first().value<VR7Frame>().type), type);
    if (warning.isEmpty())
        QCOMPARE(capture.count(LogLevels::Warn), 0);
    else
        QCOMPARE(capture.count(LogLevels::Warn, warning), 1);
    // Holds for refused sentences too: they are taken out of the buffer, so they cannot get in the
    // way of the next one.
    QVERIFY(device.frameManager.getBufferContent().isEmpty());
}

// The log entry keeps the raw bytes, line end included, next to the readable message. The first
// entry of the Incoming level is looked up, as entries of other levels may surround it.
void TestVR7Answers::everyReceivedSentenceIsLoggedAsIncomingFrame()
{
    LogCapture capture;
    Device device;
    const QByteArray bytes = sentence("PVR7OK");
    device.decode(bytes);
    const QList<LogCapture::Entry> entries = capture.entries();
    const auto incoming = std::find_if(entries.cbegin(), entries.cend(),
                                       [](const LogCapture::Entry& e) { return e.level == LogLevels::Incoming; });
    QVERIFY(incoming != entries.cend());
    QVERIFY(incoming->isFrame);
    QCOMPARE(incoming->frame, bytes);
    QVERIFY(incoming->message.startsWith(QStringLiteral("VR7 << $PVR7OK*")));
}

// The three connections write to one list, which shows the order across different senders,
// something separate signal spies would not tell.
void TestVR7Answers::configurationAnswerFillsTheRecordAndTheTree()
{
    Device device;
    QStringList events;
    connect(device.configuration.data(), &VR7InternalConfiguration::configChanged, [&] { events << "config"; });
    connect(&device.frameManager.nodes(), &VR7DeviceNodeTree::deviceNodesListChanged, [&] { events << "nodes"; });
    connect(&device.frameManager, &VR7FrameManager::frameReceived, [&] { events << "frame"; });

    QCOMPARE(device.decode(sentence(ConfigurationBody)).type, CONF_FRAME);

    // The frame is announced last, so whoever handles frameReceived finds the record and the node
    // tree already up to date.
    QCOMPARE(events, QStringList({"config", "nodes", "frame"}));
    const VR7InternalConfiguration& c = *device.configuration;
    QCOMPARE(c.getSampleRate(), QStringLiteral("200"));
    QCOMPARE(c.getADCGain(), QStringLiteral("8"));
    QCOMPARE(c.isLEDEnable(), false); // "01" is not "1"
    QCOMPARE(c.getRS232BaudRate(), QStringLiteral("115200"));
    QCOMPARE(c.getNetwork(), QStringLiteral("NY"));
    QCOMPARE(c.getLocation(), QStringLiteral("L2"));
    QCOMPARE(c.getStation(), QStringLiteral("ST9"));
    QCOMPARE(c.getADCEntry(), QStringLiteral("1"));
    QCOMPARE(c.getBDFChannel(), QStringLiteral("BDX"));
    QCOMPARE(c.getAutoname(), QStringLiteral("1"));
    // The tree joins station and location with an underscore: "ST9" and "L2" give the station node
    // "ST9_L2".
    QVERIFY(device.frameManager.nodes().getChannelNodeByName("NY", "ST9_L2", "BDX"));
    QCOMPARE(device.frameManager.getFe(), 200);
}

// The checksum is computed before the body is altered. X is 0x58 and Y is 0x59, so the XOR of the
// received body differs from the one sent by a single bit, and neither the record nor the tree may
// change.
void TestVR7Answers::corruptedConfigurationAnswerChangesNothing()
{
    Device device;
    QSignalSpy configChanged(device.configuration.data(), &VR7InternalConfiguration::configChanged);
    QByteArray corrupted = sentence(ConfigurationBody);
    corrupted.replace("BDX", "BDY"); // one bit flipped on the line
    QCOMPARE(device.decode(corrupted).type, UNKNOWN_FRAME);
    QCOMPARE(configChanged.count(), 0);
    QVERIFY(device.configuration->getConfiguration().isEmpty());
    QVERIFY(device.frameManager.nodes().getAvailableNodes().isEmpty());
}

// Without a "*" to end the fields, the last one runs up to the line end. Were that kept, the
// second field would read "1\r\n" instead of "1".
void TestVR7Answers::sentenceWithoutChecksumLosesItsLineEnd()
{
    Device device;
    const VR7Frame frame = device.decode("$PVR7ID,VR7A123,1\r\n");
    QCOMPARE(frame.type, ID_FRAME);
    QCOMPARE(frame.fields, QList<QByteArray>({"VR7A123", "1"}));
    QCOMPARE(device.configuration->getSerialNumber(), QStringLiteral("VR7A123"));
}

// A logged line goes straight to decodeNMEAFrame, without the buffer. The frame returned keeps the
// given time even when invalid, and the warning quotes the whole line, unlike the one for a live
// sentence.
void TestVR7Answers::logLineWithTruncatedChecksumIsInvalid()
{
    LogCapture capture;
    Device device;
    QSignalSpy announced(&device.frameManager, &VR7FrameManager::frameReceived);
    const VR7Frame frame = device.frameManager.decodeNMEAFrame("$PVR7OK*4", 1000);
    QCOMPARE(frame.type, UNKNOWN_FRAME);
    QCOMPARE(frame.timestamp, qint64(1000));
    QCOMPARE(announced.count(), 0);
    QVERIFY(capture.contains(LogLevels::Warn, QStringLiteral("Trame non valide : $PVR7OK*4")));
}

void TestVR7Answers::statusAnswerUpdatesTheInternalState()
{
    Device device;
    // Starts from the dump mode so that the return to the normal mode below is a change made by
    // the status and not an initial value.
    device.decode(sentence("PVR7STAT,DUMPMODE"));
    QCOMPARE(device.state.mode(), VR7InternalState::DUMP_MODE);

    // The packet's time is read from the computer's clock while decoding, so it is checked to lie
    // between two readings rather than against a fixed value.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(device.decode(sentence(StatusBody)).type, STAT_FRAME);
    QCOMPARE(device.state.mode(), VR7InternalState::NORMAL_MODE);
    QCOMPARE(device.state.firmware(), QStringLiteral("2.14"));
    QCOMPARE(device.state.uptime(), 90061.0);
    QCOMPARE(device.state.magnetState(), QStringLiteral("L")); // field 5, not the hood of field 4
    QVERIFY(device.state.getLastStatPacketTimestamp() >= before);
    QVERIFY(device.state.getLastStatPacketTimestamp() <= QDateTime::currentMSecsSinceEpoch());

    // The same answer also fills the manager's own status structure, apart from the state record
    // checked above; both have to agree.
    const VR7HealthStateStr status = device.frameManager.getLogChannelInfo().healthStateStr;
    QCOMPARE(status.voltage, 12345);
    QCOMPARE(status.gain, 2u);
    QCOMPARE(status.hoodState, QStringLiteral("C"));
    QCOMPARE(status.datationSource, QStringLiteral("X"));
    QCOMPARE(status.asymAuxInput, -101);
    QCOMPARE(status.internTemp, 3125);
    QCOMPARE(device.frameManager.getFirmwareVersion(), QStringLiteral("2.14"));
    QCOMPARE(device.frameManager.getDatationSource(), QStringLiteral("X"));
}

// A dump answer has no values to report, so those of the last status must survive it rather than
// be reset to zero or emptied.
void TestVR7Answers::dumpAnswerChangesOnlyTheMode()
{
    LogCapture capture;
    Device device;
    device.decode(sentence(StatusBody));
    const qint64 statusTime = device.state.getLastStatPacketTimestamp();
    // The spies are created after the first status, so the signals that one emitted are not
    // counted.
    QSignalSpy uptime(&device.state, &VR7InternalState::uptimeChanged);
    QSignalSpy firmware(&device.state, &VR7InternalState::firmwareChanged);
    QSignalSpy mode(&device.state, &VR7InternalState::modeChanged);
    QSignalSpy magnet(&device.state, &VR7InternalState::magnetStateChanged);

    device.decode(sentence("PVR7STAT,DUMPMODE"));

    QCOMPARE(device.state.mode(), VR7InternalState::DUMP_MODE);
    QCOMPARE(device.state.getLastStatPacketTimestamp(), statusTime);
    QCOMPARE(device.state.firmware(), QStringLiteral("2.14"));
    QCOMPARE(device.frameManager.getLogChannelInfo().healthStateStr.voltage, 12345);
    QCOMPARE(uptime.count() + firmware.count() + magnet.count(), 0);
    QCOMPARE(mode.count(), 1);
    QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("Le VR7 fonctionne en mode DUMP")));
}

// The parser returns true when it refuses the answer, hence the negated checks for the ones it
// reads. Sequence numbers stay text, which keeps the zeros and letters of "00012A".
void TestVR7Answers::flashAnswer()
{
    VR7FlashStr flash;
    QVERIFY(!processFlashPacket({"5", "00012A", "17", "3", "4", "1", "2", "9", "000007", "42"}, &flash));
    QCOMPARE(flash.SeedNumber, true);
    QCOMPARE(flash.SLSeqNumber, QStringLiteral("00012A"));
    QCOMPARE(flash.currBlockNumber, 17);
    QCOMPARE(flash.currPageNumber, 3);
    QCOMPARE(flash.erasingErrorNumber, 4);
    QCOMPARE(flash.progErrorNumber, 1);
    QCOMPARE(flash.readErrorNumber, 2);
    QCOMPARE(flash.currReadingPage, 9);
    QCOMPARE(flash.seqNumberRequired, QStringLiteral("000007"));
    QCOMPARE(flash.counter, QStringLiteral("42"));

    QVERIFY(!processFlashPacket({"0", "", "x", "", "", "", "", "", "", ""}, &flash));
    QCOMPARE(flash.SeedNumber, false);
    QCOMPARE(flash.currBlockNumber, 0); // not a number reads as 0

    // Nine fields are one too few. The counter is still the empty one left by the previous answer.
    QVERIFY(processFlashPacket({"1", "2", "3", "4", "5", "6", "7", "8", "9"}, &flash));
    QCOMPARE(flash.counter, QString());
}

// As with the flash parser, true means refused. The same structure goes through three answers in
// turn, so what each one leaves untouched can be seen.
void TestVR7Answers::timeReferenceAnswer()
{
    VR7PPSStr pps;
    QVERIFY(!processPPSPacket({"12", "102030", "7", "3", "2014", "f6", "f7", "448", "f9", "f10", "9", "f12", "f13",
                               "f14", "3", "1e-9"},
                              &pps));
    QCOMPARE(pps.ppsInfo, QStringLiteral("INFO"));
    QCOMPARE(pps.firmVersion, QStringLiteral("12"));
    // The time is stored as one number, hhmmss: 102030 is 10:20:30.
    QCOMPARE(pps.hour, 102030u);
    QCOMPARE(pps.day, 7u);
    QCOMPARE(pps.month, 3u);
    QCOMPARE(pps.year, 2014u);
    QCOMPARE(pps.dUTCandTrimble, QStringLiteral("448"));
    QCOMPARE(pps.satellites, 9u);
    QCOMPARE(pps.dephasage1, QStringLiteral("3"));
    QCOMPARE(pps.dephasage2, QStringLiteral("1e-9"));

    // A state alone replaces only ppsInfo: the 9 satellites of the full answer remain. The
    // two-field answer after it is refused and leaves even ppsInfo as it was.
    QVERIFY(!processPPSPacket({"NOPPS"}, &pps));
    QCOMPARE(pps.ppsInfo, QStringLiteral("NOPPS"));
    QCOMPARE(pps.satellites, 9u);

    QVERIFY(processPPSPacket({"A", "B"}, &pps));
    QCOMPARE(pps.ppsInfo, QStringLiteral("NOPPS"));
}

void TestVR7Answers::timeReferenceAnswerReadsOnlyARealTime_data()
{
    // The last status's time (hhmmss), day, month, year and the satellites in use.
    QTest::addColumn<QList<QByteArray>>("fields");
    // Whether the parser accepts the answer; the sixteen-field answer is otherwise the same in all
    // rows.
    QTest::addColumn<bool>("reads");
    QTest::newRow("a time") << QList<QByteArray>{"102030", "7", "3", "2014", "9"} << true;
    QTest::newRow("the day's last second, a leap day")
        << QList<QByteArray>{"235959", "29", "2", "2024", "0"} << true;
    // The time is read as a number, so midnight may come as "0" without its leading zeros.
    QTest::newRow("midnight") << QList<QByteArray>{"0", "1", "1", "2027", "4"} << true;
    // All digits, yet 99:99:99 is no time of day: being numeric is not enough. The next row does
    // the same for the date, 31 February.
    QTest::newRow("impossible time") << QList<QByteArray>{"999999", "16", "12", "2026", "9"} << false;
    QTest::newRow("impossible date") << QList<QByteArray>{"120000", "31", "2", "2026", "9"} << false;
    QTest::newRow("hour 24") << QList<QByteArray>{"240000", "16", "12", "2026", "9"} << false;
    QTest::newRow("day 0") << QList<QByteArray>{"120000", "0", "12", "2026", "9"} << false;
    QTest::newRow("empty time") << QList<QByteArray>{"", "16", "12", "2026", "9"} << false;
    QTest::newRow("empty year") << QList<QByteArray>{"120000", "16", "12", "", "9"} << false;
    QTest::newRow("letters in the time") << QList<QByteArray>{"1O2O3O", "16", "12", "2026", "9"} << false;
    QTest::newRow("negative month") << QList<QByteArray>{"120000", "16", "-12", "2026", "9"} << false;
    // Time and date are good here; a satellite count that is not a number is enough to refuse the
    // whole answer.
    QTest::newRow("letters in the satellites") << QList<QByteArray>{"120000", "16", "12", "2026", "n/a"} << false;
}

// Puts the row's five fields at their places in a complete answer, the date and time from the
// second field on and the satellites in the eleventh.
void TestVR7Answers::timeReferenceAnswerReadsOnlyARealTime()
{
    QFETCH(QList<QByteArray>, fields);
    QFETCH(bool, reads);
    VR7PPSStr pps;
    // Gives ppsInfo a known text first, so that a refused answer can be seen to keep it.
    QVERIFY(!processPPSPacket({"NOPPS"}, &pps));
    const QList<QByteArray> answer = {"12", fields.at(0), fields.at(1), fields.at(2), fields.at(3), "0", "0", "448",
                                      "0",  "0",          fields.at(4), "0",          "0",          "0", "3", "0.0"};
    // The parser returns true on refusal, so the expected result is the opposite of the row's
    // flag.
    QCOMPARE(processPPSPacket(answer, &pps), !reads);
    // An answer that does not read leaves what was told before as it was.
    QCOMPARE(pps.ppsInfo, reads ? QStringLiteral("INFO") : QStringLiteral("NOPPS"));
    // A refused answer must not be stored in part: with "120000" and an empty year, the hour stays
    // 0 although it could be read.
    QCOMPARE(pps.hour, reads ? fields.at(0).toUInt() : 0u);
    QCOMPARE(pps.year, reads ? fields.at(3).toUInt() : 0u);
}

// The first three fields are the periodicity, the first execution in seconds since 1970
// (1401616800 is 1 June 2014, 10:00 UTC) and the calibration type. The last three are kept as
// text, in order.
void TestVR7Answers::scheduleAnswerUpdatesTheSchedule()
{
    Device device;
    QSignalSpy changed(&device.schedule, &VR7PeriodicCalibrationParameters::changed);
    QCOMPARE(device.decode(sentence("PVR7PERCAL,604800,1401616800,1,12,100,2")).type, PERCAL_FRAME);
    // One answer emits the signal four times, so a listener must be ready for several calls per
    // answer.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(device.schedule.periodicity(), 604800);
    QCOMPARE(device.schedule.firstExecutionDateTime(), QDateTime(QDate(2014, 6, 1), QTime(10, 0), Qt::UTC));
    QCOMPARE(device.schedule.calibrationType(), MLSCalibrationIdentifier);
    QCOMPARE(device.schedule.additionalParameters(), QList<QByteArray>({"12", "100", "2"}));
    QCOMPARE(device.frameManager.getLogChannelInfo().perCalStr.field2, 1401616800);

    // A periodicity of -1 is kept as it is. Type 1 was read as MLS above; 2 is not known and gives
    // the unknown identifier, while 0 gives the sinus one.
    device.decode(sentence("PVR7PERCAL,-1,0,2,1,2,3"));
    QCOMPARE(device.schedule.periodicity(), -1);
    QCOMPARE(device.schedule.calibrationType(), UnknownCalibratonIdentifier);
    device.decode(sentence("PVR7PERCAL,0,0,0,1,2,3"));
    QCOMPARE(device.schedule.calibrationType(), SinusCalibrationIdentifier);
}

void TestVR7Answers::identifierAnswerSetsTheSerialNumber()
{
    Device device;
    device.decode(sentence("PVR7ID,VR7A123,1"));
    QCOMPARE(device.frameManager.getLogChannelInfo().serialId, QStringLiteral("VR7A123"));
    QVERIFY(!device.configuration->isDefaultSerialNumber());
    // This serial number counts as the default one, so a device answering it has an identifier but
    // is still reported as having no number of its own.
    device.decode(sentence("PVR7ID,0123456789AB,1"));
    QVERIFY(device.configuration->isDefaultSerialNumber());
}

void TestVR7Answers::environmentAnswerAddsItsChannels()
{
    Device device;
    // The configuration comes first because it creates the station node under which the
    // environment channels are placed. The spy below is created after it and so leaves out its
    // change of the tree.
    device.decode(sentence(ConfigurationBody));
    QSignalSpy nodesChanged(&device.frameManager.nodes(), &VR7DeviceNodeTree::deviceNodesListChanged);

    device.decode(sentence("PVR7ADCENV,1,2,3,4,5,6,0.5,-12.25,TMP,ATM"));
    const VR7ADCEnvStr environment = device.frameManager.getLogChannelInfo().adcEnvStr;
    QCOMPARE(environment.internTempA, 0.5f);
    QCOMPARE(environment.internTempB, -12.25f);
    QCOMPARE(environment.LKOName, QStringLiteral("TMP"));
    QCOMPARE(environment.LDOName, QStringLiteral("ATM"));
    // One signal for each of the two channels added.
    QCOMPARE(nodesChanged.count(), 2);
    const DataSourceNode station = device.frameManager.nodes().getStationNodeByName("NY", "ST9_L2");
    QVERIFY(station);
    QStringList names;
    for (const DataSourceNode& channel : station->getNodes())
        names << channel->getName();
    QCOMPARE(names, QStringList({"BDX", "ATM", "TMP"})); // the atmospheric channel first

    // The same answer again must neither duplicate the channels nor emit a change: the count stays
    // at 2 and the station keeps its three channels.
    device.decode(sentence("PVR7ADCENV,1,2,3,4,5,6,0.5,-12.25,TMP,ATM"));
    QCOMPARE(nodesChanged.count(), 2);
    QCOMPARE(station->getNodes().size(), 3);
}

// The value is read as bits. 64 and 128 decide the first text, 256 and 512 the second; with both
// bits of a pair set, the text is "####". So 448, which is 256 + 128 + 64, gives "####" for the
// first and the receiver of bit 256 for the second. A value that is not a number reads like 0.
void TestVR7Answers::timeReferenceTexts_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("delta");
    QTest::addColumn<QString>("receiver");
    QTest::newRow("0") << "0" << "Inconnu" << "Inconnu";
    QTest::newRow("not a number") << "abc" << "Inconnu" << "Inconnu";
    QTest::newRow("64") << "64" << "Invalide" << "Inconnu";
    QTest::newRow("128") << "128" << "Valide" << "Inconnu";
    QTest::newRow("192") << "192" << "####" << "Inconnu";
    QTest::newRow("320") << "320" << "Invalide" << "Lassen-iQ";
    QTest::newRow("512") << "512" << "Inconnu" << "C2626";
    QTest::newRow("768") << "768" << "Inconnu" << "####";
    QTest::newRow("448") << "448" << "####" << "Lassen-iQ";
}

void TestVR7Answers::timeReferenceTexts()
{
    QFETCH(QString, value);
    QFETCH(QString, delta);
    QFETCH(QString, receiver);
    QCOMPARE(getDeltaUTCGPS(value), delta);
    QCOMPARE(getTrimbleSyntax(value), receiver);
    // These three do not depend on the row. The second argument is scaled by 10^12: 1e-9 gives
    // 1000 and 2e-3 gives 2e+09, in exponent form because the number is written with few
    // significant digits.
    QCOMPARE(getDephasageSyntax(3, 0.0), QStringLiteral("20 ns"));
    QCOMPARE(getDephasageSyntax(0, 1e-9), QStringLiteral("1000 ns"));
    QCOMPARE(getDephasageSyntax(0, 2e-3), QStringLiteral("2e+09 ns"));
}

void TestVR7Answers::sampleRateAsNumber_data()
{
    QTest::addColumn<QByteArray>("sampleRate");
    QTest::addColumn<int>("fe");
    QTest::newRow("100") << QByteArray("100") << 100;
    QTest::newRow("40") << QByteArray("40") << 40;
    // The middle character is the letter O. The rate then reads as 0, so code that divides by
    // getFe() has to allow for it.
    QTest::newRow("not a number") << QByteArray("1O0") << 0;
}

void TestVR7Answers::sampleRateAsNumber()
{
    QFETCH(QByteArray, sampleRate);
    QFETCH(int, fe);
    Device device;
    // Sets the rate in the shared configuration without any answer: getFe() follows the record
    // itself, not the last configuration sentence decoded.
    device.configuration->setSampleRate(sampleRate);
    QCOMPARE(device.frameManager.getFe(), fe);
}

// The test class is declared in this source file, so the moc output for its Q_OBJECT has to be
// included below it; without that include its meta-object would be undefined at link time.
HALVOREN_TEST_MAIN(TestVR7Answers)
#include "tst_vr7answers.moc"
