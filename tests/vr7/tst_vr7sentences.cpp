/*
 * Checks the bytes VR7SentenceBuilder produces for each command, and that it returns an empty
 * array when a command must not be sent. Most rows carry a callable that takes a builder, so one
 * test function can run many different commands and compare or refuse their results alike. Control
 * commands are framed as "$", body, "*", two uppercase hex digits and CR LF; SeedLink commands
 * have the same form without the "$". The digits are the XOR of the body's bytes. The refusal
 * tests reach the builder through a VR7FrameManager with a logger, so that the error message can
 * be captured as well.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "frames/VR7FrameManager.h"
#include "frames/VR7SentenceBuilder.h"
#include "log/LoggerFactory.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7PeriodicCalibrationParameters.h"

#include <functional>

using namespace Halvoren::Core::Log;

typedef std::function<QByteArray(const VR7SentenceBuilder&)> Builder;
// Test columns store their values by metatype, so addColumn and QFETCH need Builder declared. The
// macro has to stand at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(Builder)

namespace {

// Passes its arguments on unchecked, so rows can also make schedules the builder must refuse.
// Callers hand over .data() of the returned temporary, which lives until the end of the full
// expression and so outlasts the builder's call.
QSharedPointer<VR7PeriodicCalibrationParameters> schedule(int periodicity, const QDateTime& firstRun,
                                                          CalibrationOperationIdentifier type,
                                                          const QList<QByteArray>& parameters)
{
    QSharedPointer<VR7PeriodicCalibrationParameters> result(new VR7PeriodicCalibrationParameters);
    result->setPeriodicity(periodicity);
    result->setFirstExecutionDateTime(firstRun);
    result->setCalibrationType(type);
    result->setAdditionalsParameters(parameters);
    return result;
}

// Fixed in UTC because the expected sentences contain its epoch seconds, 1401616800. In local time
// that number would change with the machine's time zone.
const QDateTime June1st = QDateTime(QDate(2014, 6, 1), QTime(10, 0), Qt::UTC);

} // namespace

class TestVR7Sentences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyBuilderFramesItsBodyByteForByte_data();
    void everyBuilderFramesItsBodyByteForByte();
    void framingOfRawBodies_data();
    void framingOfRawBodies();
    void fieldsHoldingProtocolSeparatorsAreRefused_data();
    void fieldsHoldingProtocolSeparatorsAreRefused();
    void scheduleOfAnotherCalibrationTypeIsRefused();
    void nullRecordsBuildNothing();
};

void TestVR7Sentences::everyBuilderFramesItsBodyByteForByte_data()
{
    QTest::addColumn<Builder>("builder");
    QTest::addColumn<QByteArray>("expected");

    // Taking a Builder parameter converts each lambda to the column's type before it is streamed.
    // A bare lambda has a type of its own and would not match the column.
    auto row = [](const char* name, Builder builder, const char* expected) {
        QTest::newRow(name) << builder << QByteArray(expected);
    };
    // A checksum by hand: the bytes of "PVR7" XOR to 63, then Q, R, U and N give 32, 60, 35 and
    // 7B. The "$" and the "*" are not included.
    row("QRUN", [](const VR7SentenceBuilder& f) { return f.getRequestOperationnalConfigCommand(); }, "$PVR7QRUN*7B\r\n");
    // The state is the third of ten fields and the others stay empty, commas included, since
    // position alone identifies a field. On and off differ in the lowest bit of one digit, hence
    // the checksums 05 and 04.
    row("LED on", [](const VR7SentenceBuilder& f) { return f.getChangeLEDStateCommand(true); }, "$PVR7SCONF,,,1,,,,,,,*05\r\n");
    row("LED off", [](const VR7SentenceBuilder& f) { return f.getChangeLEDStateCommand(false); }, "$PVR7SCONF,,,0,,,,,,,*04\r\n");
    // Also pins the defaults of a new VR7InternalConfiguration: changing one there changes this
    // sentence and its checksum.
    row("SCONF defaults", [](const VR7SentenceBuilder& f) {
        return f.getChangeOperationnalConfigCommand(QSharedPointer<VR7InternalConfiguration>(new VR7InternalConfiguration));
    }, "$PVR7SCONF,100,4,1,9600,NX,LX,SX,0,BDF,0*46\r\n");
    row("WCONF", [](const VR7SentenceBuilder& f) { return f.getWriteOperationnalConfigCommand(); }, "$PVR7WCONF*30\r\n");
    row("QSTAT", [](const VR7SentenceBuilder& f) { return f.getRequestStatCommand(); }, "$PVR7QSTAT*20\r\n");
    row("QADCENV", [](const VR7SentenceBuilder& f) { return f.getRequestADCEnvCommand(); }, "$PVR7QADCENV*29\r\n");
    row("QID", [](const VR7SentenceBuilder& f) { return f.getRequestCardIdCommand(); }, "$PVR7QID*3F\r\n");
    row("WSERIAL", [](const VR7SentenceBuilder& f) { return f.getChangeCardIdCommand("VR7A00000123"); },
        "$PVR7WSERIAL,VR7A00000123*6A\r\n");
    row("QFLASH", [](const VR7SentenceBuilder& f) { return f.getRequestFlashCommand(); }, "$PVR7QFLASH*62\r\n");
    row("QPPS", [](const VR7SentenceBuilder& f) { return f.getRequestPPSCommand(); }, "$PVR7QPPS*61\r\n");
    row("sine start", [](const VR7SentenceBuilder& f) { return f.getStartSinusCalibrationCommand(1500, 200, 3); },
        "$PVR7CALSINSTART,1500,200,3*10\r\n");
    row("MLS start", [](const VR7SentenceBuilder& f) { return f.getStartMLSCalibrationCommand(12, 100, 2); },
        "$PVR7CALMLSSTART,12,100,2*13\r\n");
    row("calibration stop", [](const VR7SentenceBuilder& f) { return f.getStopCalibCommand(); }, "$PVR7CALSTOP*35\r\n");
    row("QPERCAL", [](const VR7SentenceBuilder& f) { return f.getRequestPeriodicCalCommand(); }, "$PVR7QPERCAL*3B\r\n");
    // With a periodicity of -1 the first run is not sent although the schedule has one: period,
    // date and type are all 0. The three parameter fields stay as empty places.
    row("WPERCAL never, no parameters", [](const VR7SentenceBuilder& f) {
        return f.getApplyPeriodicCalCommand(schedule(-1, June1st, SinusCalibrationIdentifier, {}).data());
    }, "$PVR7WPERCAL,0,0,0,,,*0D\r\n");
    // 604800 is seven days of 86400 seconds. The added 999 ms must be cut off, not rounded up, so
    // the date remains 1401616800; the 1 behind it stands for MLS.
    row("WPERCAL weekly MLS", [](const VR7SentenceBuilder& f) {
        return f.getApplyPeriodicCalCommand(
            schedule(604800, June1st.addMSecs(999), MLSCalibrationIdentifier, {"12", "100", "2"}).data());
    }, "$PVR7WPERCAL,604800,1401616800,1,12,100,2*0B\r\n");
    // A periodicity of 0 keeps its date, unlike -1. Three parameters are sent, and a fourth in the
    // list is dropped.
    row("WPERCAL single sine", [](const VR7SentenceBuilder& f) {
        return f.getApplyPeriodicCalCommand(
            schedule(0, June1st, SinusCalibrationIdentifier, {"1000", "50", "1", "ignored"}).data());
    }, "$PVR7WPERCAL,0,1401616800,0,1000,50,1*05\r\n");
    row("QCONF", [](const VR7SentenceBuilder& f) { return f.getRequestWorkConfCommand(); }, "$PVR7QCONF*36\r\n");
    row("wipe data", [](const VR7SentenceBuilder& f) { return f.getWipeDataCommand(); }, "$PVR7WIPE,DATA*54\r\n");
    row("wipe all", [](const VR7SentenceBuilder& f) { return f.getWipeAllCommand(); }, "$PVR7WIPE,ALL*05\r\n");
    row("reboot", [](const VR7SentenceBuilder& f) { return f.getRebootCommand(); }, "$PVR7BOOT*75\r\n");
    row("reboot PPS", [](const VR7SentenceBuilder& f) { return f.getRebootPPSCardCommand(); }, "$PVR7BOOT,PPS*0A\r\n");
    row("reboot K4R", [](const VR7SentenceBuilder& f) { return f.getRebootK4RCardCommand(); }, "$PVR7BOOT,CAL*17\r\n");
    row("STOP", [](const VR7SentenceBuilder& f) { return f.getStopCommand(); }, "$PVR7STOP*7B\r\n");
    // Does not use row() because the expected bytes are computed, so the lambda is wrapped in
    // Builder by hand. "BC" repeated 66 times is 132 characters, and an even number of repeats
    // cancels out under XOR: 46 is the checksum of "PVR7WDFC,3," alone.
    QTest::newRow("WDFC") << Builder([](const VR7SentenceBuilder& f) {
        return f.getUploadPageBlockCommand(3, QByteArray("BC").repeated(66));
    }) << QByteArray("$PVR7WDFC,3," + QByteArray("BC").repeated(66) + "*46\r\n");
    row("PDFC", [](const VR7SentenceBuilder& f) { return f.getTransferPageCommand(239); }, "$PVR7PDFC,239*66\r\n");
    row("CKFW", [](const VR7SentenceBuilder& f) { return f.getComputeFirmwareChecksumCommand(); }, "$PVR7CKFW*7A\r\n");
    row("CFW", [](const VR7SentenceBuilder& f) { return f.getTransferFirmwareCommand(); }, "$PVR7CFW*31\r\n");
    // From here on the commands take the SeedLink form. The checksum still covers the whole body,
    // as in "HELLO", where the two L cancel and H, E and O leave 42.
    row("HELLO", [](const VR7SentenceBuilder& f) { return f.getEnterSEEDLinkCommand(); }, "HELLO*42\r\n");
    row("SELECT", [](const VR7SentenceBuilder& f) { return f.getSelectChannelCommand("???"); }, "SELECT ???*17\r\n");
    row("DATA", [](const VR7SentenceBuilder& f) { return f.getStartAcquisitionCommand(); }, "DATA*10\r\n");
    // Month, day, hour and minute are written without leading zeros, with commas inside an instant
    // and a space between the two. The 750 ms of the start are cut off.
    row("TIME drops milliseconds", [](const VR7SentenceBuilder& f) {
        return f.getStartAcquisitionCommand(QDateTime(QDate(2014, 3, 7), QTime(9, 5, 0, 750), Qt::UTC),
                                            QDateTime(QDate(2014, 3, 7), QTime(10, 0), Qt::UTC));
    }, "TIME 2014,3,7,9,5,0 2014,3,7,10,0,0*28\r\n");
    row("LOG", [](const VR7SentenceBuilder& f) { return f.getRequestLOGCommand(); }, "LOG*44\r\n");
    row("BYE", [](const VR7SentenceBuilder& f) { return f.getLeaveSEEDLinkCommand(); }, "BYE*5E\r\n");
}

void TestVR7Sentences::everyBuilderFramesItsBodyByteForByte()
{
    QFETCH(Builder, builder);
    QFETCH(QByteArray, expected);
    // A builder without a logger is enough to frame valid commands.
    const VR7SentenceBuilder sentences;
    QCOMPARE(builder(sentences), expected);
}

void TestVR7Sentences::framingOfRawBodies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("control");
    QTest::addColumn<QByteArray>("expected");
    // 41 XOR 42 is 03, so the row shows that the leading zero is kept; adding C (43) below gives
    // 40.
    QTest::newRow("AB") << QByteArray("AB") << true << QByteArray("$AB*03\r\n");
    QTest::newRow("ABC") << QByteArray("ABC") << true << QByteArray("$ABC*40\r\n");
    // An empty body is still framed, with 00 as the XOR of no bytes. An empty result is how the
    // command functions signal a refusal, not what framing nothing gives.
    QTest::newRow("empty") << QByteArray() << true << QByteArray("$*00\r\n");
    // E9 XOR 41 is A8: the digits must come from an unsigned byte and in upper case. The A is
    // written as \x41 because a plain A behind \xE9 would be read as another digit of the same
    // escape.
    QTest::newRow("XOR above 0x7F") << QByteArray("\xE9\x41") << true << QByteArray("$\xE9\x41*A8\r\n");
    QTest::newRow("SeedLink form") << QByteArray("HELLO") << false << QByteArray("HELLO*42\r\n");
}

void TestVR7Sentences::framingOfRawBodies()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, control);
    QFETCH(QByteArray, expected);
    const VR7SentenceBuilder codec;
    QCOMPARE(control ? codec.buildNMEACommand(body) : codec.buildSEEDLinkCommand(body), expected);
}

void TestVR7Sentences::fieldsHoldingProtocolSeparatorsAreRefused_data()
{
    QTest::addColumn<Builder>("builder");
    // Returns a Builder that starts from a default configuration, which is known to build, so the
    // one changed field is the sole cause of the refusal. The change is captured by copy because
    // the row runs after this function has returned.
    auto configurationWith = [](std::function<void(VR7InternalConfiguration&)> change) {
        return Builder([change](const VR7SentenceBuilder& f) {
            QSharedPointer<VR7InternalConfiguration> configuration(new VR7InternalConfiguration);
            change(*configuration);
            return f.getChangeOperationnalConfigCommand(configuration);
        });
    };
    QTest::newRow("comma in station") << configurationWith([](VR7InternalConfiguration& c) { c.setStation("S,1"); });
    QTest::newRow("star in network") << configurationWith([](VR7InternalConfiguration& c) { c.setNetwork("N*"); });
    QTest::newRow("dollar in channel") << configurationWith([](VR7InternalConfiguration& c) { c.setBDFChannel("$PVR7BOOT"); });
    // Let through, this value would end the line early and place a complete second command behind
    // it, with the same checksum as the "wipe all" row.
    QTest::newRow("line end in location")
        << configurationWith([](VR7InternalConfiguration& c) { c.setLocation("L\r\n$PVR7WIPE,ALL*05"); });
    QTest::newRow("line feed in sample rate") << configurationWith([](VR7InternalConfiguration& c) { c.setSampleRate("100\n"); });
    QTest::newRow("serial number") << Builder([](const VR7SentenceBuilder& f) { return f.getChangeCardIdCommand("AB,CD"); });
    QTest::newRow("channel filter") << Builder([](const VR7SentenceBuilder& f) { return f.getSelectChannelCommand("BDF\r\nBYE"); });
    // The space is reserved here because it separates SELECT from its filter in the SeedLink form.
    QTest::newRow("space in channel filter") << Builder([](const VR7SentenceBuilder& f) { return f.getSelectChannelCommand("B F"); });
    // The comma would turn three parameters into four fields, 12, 1, 2 and 3, and shift the last
    // one out of its place.
    QTest::newRow("schedule parameter") << Builder([](const VR7SentenceBuilder& f) {
        return f.getApplyPeriodicCalCommand(schedule(0, June1st, MLSCalibrationIdentifier, {"12", "1,2", "3"}).data());
    });
    // A "*" inside the block would look like the start of the checksum, with "CD" as its digits.
    QTest::newRow("firmware block") << Builder([](const VR7SentenceBuilder& f) { return f.getUploadPageBlockCommand(0, "AB*CD"); });
}

void TestVR7Sentences::fieldsHoldingProtocolSeparatorsAreRefused()
{
    QFETCH(Builder, builder);
    LogCapture capture;
    // The frame manager's logger is its builder's.
    VR7FrameManager frameManager;
    frameManager.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7FrameManager")));
    QVERIFY(builder(frameManager.sentences()).isEmpty());
    // Each row has one bad field and must log one error, so a silent refusal fails, and so does a
    // message logged twice. The text is matched in French as the builder writes it; rewording it
    // there means changing it here.
    QCOMPARE(capture.count(LogLevels::Error, QStringLiteral("contient un caractère réservé du protocole")), 1);
}

void TestVR7Sentences::scheduleOfAnotherCalibrationTypeIsRefused()
{
    LogCapture capture;
    VR7FrameManager frameManager;
    frameManager.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7FrameManager")));
    // Period, date and parameters are all usable, which leaves the calibration type as the reason
    // for the refusal. Sine and MLS are the two types the rows above send, as 0 and 1.
    const auto polarity = schedule(3600, June1st, PolarityCalibrationIdentifier, {"1", "2", "3"});
    QVERIFY(frameManager.sentences().getApplyPeriodicCalCommand(polarity.data()).isEmpty());
    QVERIFY(capture.contains(LogLevels::Error,
                             QStringLiteral("Type d'étalonnage inconnu ou non supporté pour l'étalonnage périodique : 4")));
}

// Covers both ways a record can be absent, an empty shared pointer and a null raw pointer. No
// logger is set, so the builder has to return an empty array without relying on one.
void TestVR7Sentences::nullRecordsBuildNothing()
{
    const VR7SentenceBuilder sentences;
    QVERIFY(sentences.getChangeOperationnalConfigCommand(QSharedPointer<VR7InternalConfiguration>()).isEmpty());
    QVERIFY(sentences.getApplyPeriodicCalCommand(nullptr).isEmpty());
}

HALVOREN_TEST_MAIN(TestVR7Sentences)
#include "tst_vr7sentences.moc"
