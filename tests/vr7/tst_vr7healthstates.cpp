/*
 * Feeds simulated device answers to a real frame manager and checks the health state packets built
 * from what it decoded. A fixture joins the frame manager to the configuration, state and
 * calibration schedule it fills; the packet builder then reads those same records, so the answers
 * have to be decoded before a packet is built. Periodic log records take another way in and make
 * the frame manager emit the packet itself. Other tests follow which configuration record an
 * answer fills, the working one or the one set, by the order of the questions sent. The last ones
 * compare the text shown in a language with the French source text kept beside it.
 */
#include "LogCapture.h"
#include "ShownLanguageCases.h"
#include "TestSetup.h"

#include "Vr7Simulator.h"

#include "frames/VR7FrameManager.h"
#include "frames/VR7HealthStatePacketBuilder.h"
#include "log/LoggerFactory.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "utils/qt/OperatorLocale.h"

#include <QSignalSpy>
#include <QTranslator>

using namespace Halvoren::Core::Log;

namespace {

// The frame manager logs under its own name here, and periodicLogRecords looks for its error
// message through LogCapture.
HalvorenLogger logger()
{
    return LoggerFactory::instance().getLogger(QStringLiteral("VR7FrameManager"));
}

// The packet shows these fields scaled: 12345 reads 12,345 V, 2150 reads 21,5 °C, 101325 reads
// 1013,25 hPa and 3125 reads 31,25 °C. 2.14 is the firmware version and 3600 the uptime in
// seconds. H reads as no contact between coil and magnet, and G as synchronised.
const QByteArray Status = "PVR7STAT,12345,2.14,3600,1,C,H,G,2150,101325,3125";

// A periodic log line: the answer without "$PVR7", with its checksum.
QByteArray logLine(const QByteArray& body)
{
    // The checksum is taken over the whole body, "PVR7" included, although the line leaves those
    // four characters out: "PVR7STAT,..." becomes "STAT,...*" and the checksum of the full text.
    // The body must therefore begin with a prefix of exactly four characters.
    return body.mid(4) + '*' + Vr7Simulator::checksumText(body);
}

// Dates are built in UTC explicitly, so the expected texts do not depend on the time zone of the
// machine that runs the tests.
QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// A frame manager that heard the device's answers.
class Fixture
{
public:
    // The frame manager is given the addresses of state and schedule, not copies: what it decodes
    // is what build() reads afterwards.
    Fixture()
        : configuration(new VR7InternalConfiguration)
    {
        frameManager.setLogger(logger());
        frameManager.initialize(configuration, &state, &schedule);
    }

    // Wraps the body as a full control sentence, checksum included, so the answer goes through the
    // same decoding as one from the device.
    void answer(const QByteArray& body) { frameManager.decodeNMEAFrame(Vr7Simulator::controlSentence(body), -1); }

    // Every answer a packet is built from, the time board's as given; the last status
    // came at lastStatus.
    void answerAll(const QByteArray& timeBoard, qint64 lastStatus)
    {
        // Sample rate 100 Hz, ADC gain 4, LED on (the 1 before the baud rate), 9600 bds, and the
        // pressure channel BDF.
        answer("PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0");
        answer(Status);
        answer("PVR7ID,VR7SIM000042,1");
        // The counters differ from one another so that two swapped fields would show: block 17,
        // page 3, then 0 erase, 1 programming and 2 read errors, page 5 being read, and 42 events.
        answer("PVR7FLASH,1,00012A,17,3,0,1,2,5,000000,42");
        answer(timeBoard);
        // A calibration every 3600 s, the first on 1 June 2014 at 10:00 UTC.
        answer("PVR7PERCAL,3600," + QByteArray::number(utc(2014, 6, 1, 10, 0).toSecsSinceEpoch()) + ",1,1000,100,1");
        // Set after the answers, so that nothing recorded while they are decoded can replace the
        // instant the uptime is counted from.
        state.setLastStatPacketTimestamp(lastStatus);
    }

    // Two instants go in: packetTime stamps the packet and is where the search for the next
    // calibration starts, while now serves the uptime. Tests give them different values so that
    // one taken for the other shows.
    HealthStatePacket build(qint64 packetTime, qint64 now)
    {
        return VR7HealthStatePacketBuilder::build(7, packetTime, now, frameManager.getLogChannelInfo(), *configuration,
                                                  &state, &schedule);
    }

    // Looks a category up by its shown name, so the French names used by the tests work only while
    // the program speaks French. A missing category gives an empty map, which then fails the
    // comparison with the expected values.
    QMap<QString, QVariant> category(const HealthStatePacket& packet, const QString& name) const
    {
        for (const Category& category : packet.categories) {
            if (category.name == name)
                return category.healthStates;
        }
        return QMap<QString, QVariant>();
    }

    // Declared before the frame manager, as are the state and the schedule: members are destroyed
    // in reverse order, so the records outlive the object that points to them.
    QSharedPointer<VR7InternalConfiguration> configuration;
    VR7InternalState state;
    VR7PeriodicCalibrationParameters schedule;
    VR7FrameManager frameManager;
};

} // namespace

class TestVR7HealthStates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void packetFromTheAnswers();
    void nextScheduledCalibration_data();
    void nextScheduledCalibration();
    void lastStatusDateIsUtc();
    void datationWithoutTimeBoardDetails_data();
    void datationWithoutTimeBoardDetails();
    void periodicLogRecords_data();
    void periodicLogRecords();
    void refreshPacketOnlyForAListenedStation();
    void healthStatesTellTheWorkingConfiguration();
    void configurationAnswerFiledByWhatItTells_data();
    void configurationAnswerFiledByWhatItTells();
    void valuesJudgedInFrenchWhateverTheLanguage_data();
    void valuesJudgedInFrenchWhateverTheLanguage();
    void measuresShowTheInterfaceMark_data();
    void measuresShowTheInterfaceMark();
};

// The health states speak French, as the program does without another language.
void TestVR7HealthStates::initTestCase()
{
    // Runs once before the other tests. The expected texts, the decimal commas and the lookups by
    // category name all rest on it; a test that changes the language has to put it back.
    OperatorLocale::speak(QStringLiteral("fr"));
}

void TestVR7HealthStates::packetFromTheAnswers()
{
    Fixture fixture;
    // The uptime counts from the boot that the last status implies: 3600 s before it.
    const qint64 lastStatus = utc(2014, 6, 1, 12, 0).toMSecsSinceEpoch();
    // 102030 with 7,3,2014 is the date 07/03/2014 10:20:30, 9 is the number of satellites, and the
    // 3 before the last field gives a phase shift of 20 ns.
    fixture.answerAll("PVR7PPS,12,102030,7,3,2014,0,0,448,0,0,9,0,0,0,3,0.0", lastStatus);
    // 65 s after the last status makes an uptime of 3600 + 65 = 3665 s, shown as 1 hour, 1 min, 5
    // sec.
    const qint64 now = lastStatus + 65000;
    const qint64 packetTime = utc(2014, 6, 1, 12, 30).toMSecsSinceEpoch();

    const HealthStatePacket packet = fixture.build(packetTime, now);
    QCOMPARE(packet.nodeId, NodeIdentifier(7));
    QCOMPARE(packet.timeStamp, double(packetTime));
    QStringList names;
    for (const Category& category : packet.categories)
        names << category.name;
    // The list is compared whole, so the order of the categories counts as well as their names.
    QCOMPARE(names, QStringList({"Système", "Contrôle", "Configuration", "Datation", "Mémoire"}));

    // The packet's time is 12:30 and the runs fall on every full hour from 10:00, hence 13:00 for
    // the next calibration.
    const QMap<QString, QVariant> system{
        {"Prochaine calibration programmée", "01/06/2014 13:00:00"},
        {"LED", "Active"},
        {"Débit RS232", "9600 bds"},
        {"Uptime", "1 heure, 1 min, 5 sec"},
        {"Numéro de série", "VR7SIM000042"},
        {"Version Firmware", "2.14"}};
    QCOMPARE(fixture.category(packet, "Système"), system);
    const QMap<QString, QVariant> control{
        {"Contact bobine-aimant", "Non"},
        {"Ouverture capot", "Fermé"},
        {"Tension d'alimentation", "12,345 V"},
        {"Température", "21,5 °C"},
        {"Pression atmosphérique", "1013,25 hPa"},
        {"Température interne", "31,25 °C"}};
    QCOMPARE(fixture.category(packet, "Contrôle"), control);
    const QMap<QString, QVariant> configuration{
        {"Entrée", "Dérivée de pression"},
        {"Gain ADC", "4"},
        {"Gain électrique", 1u},
        {"Fréquence d'échantillonage", "100 Hz"}};
    QCOMPARE(fixture.category(packet, "Configuration"), configuration);
    const QMap<QString, QVariant> datation{
        {"Delta UTC/GPS", "####"},
        {"Trimble", "Lassen-iQ"},
        {"Déphasage", "20 ns"},
        {"Date dernier statut", "07/03/2014 10:20:30"},
        {"Nombre de satellites", 9u},
        {"GPS synchronisé", "Oui"},
        {"Version Firmware", "1.2"}};
    QCOMPARE(fixture.category(packet, "Datation"), datation);
    const QMap<QString, QVariant> memory{
        {"Compteur de détection d’évènements", "42"},
        {"Page en cours de lecture", 5},
        {"Nombre d’erreurs de lecture de page", 2},
        {"Nombre d’erreurs de programmation de page", 1},
        {"Nombre d’erreurs d’effacement de bloc", 0},
        {"Numéro de page en cours", 3},
        {"Numéro de bloc en cours", 17},
        {"Numéro de séquence SEEDlink", "00012A"}};
    QCOMPARE(fixture.category(packet, "Mémoire"), memory);
}

void TestVR7HealthStates::nextScheduledCalibration_data()
{
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<int>("periodicity");
    QTest::addColumn<QDateTime>("packetTime");
    QTest::addColumn<QString>("expected");
    const QDateTime ten = utc(2014, 6, 1, 10, 0);
    // Three periods after 10:00 is the first run past 12:30: 10:00 + 3 x 3600 s = 13:00.
    QTest::newRow("between two runs") << ten << 3600 << utc(2014, 6, 1, 12, 30) << "01/06/2014 13:00:00";
    // The next run is strictly later than the packet: at 12:00, itself a run, the answer is 13:00.
    QTest::newRow("exactly on a run") << ten << 3600 << utc(2014, 6, 1, 12, 0) << "01/06/2014 13:00:00";
    QTest::newRow("first run ahead") << ten << 3600 << utc(2014, 6, 1, 9, 0) << "01/06/2014 10:00:00";
    // A periodicity of 0 is a single run: it is told while it lies ahead, and once past there is
    // no next one. A negative periodicity gives the same "Aucune" after the first run.
    QTest::newRow("single run in the past") << ten << 0 << utc(2014, 6, 1, 12, 0) << "Aucune";
    QTest::newRow("single run ahead") << ten << 0 << utc(2014, 6, 1, 9, 0) << "01/06/2014 10:00:00";
    QTest::newRow("never, first run in the past") << ten << -1 << utc(2014, 6, 1, 12, 0) << "Aucune";
    // An invalid date stands for a schedule the device never told; the periodicity alone must not
    // produce a date.
    QTest::newRow("no schedule known") << QDateTime() << 3600 << utc(2014, 6, 1, 12, 0) << "Aucune";
}

void TestVR7HealthStates::nextScheduledCalibration()
{
    QFETCH(QDateTime, first);
    QFETCH(int, periodicity);
    QFETCH(QDateTime, packetTime);
    QFETCH(QString, expected);
    QCOMPARE(VR7HealthStatePacketBuilder::nextScheduledCalibration(first, periodicity, packetTime.toMSecsSinceEpoch()),
             expected);
}

void TestVR7HealthStates::lastStatusDateIsUtc()
{
    // 02:30 on the night the clocks go forward does not exist in local time in Paris.
    const QByteArray zone = qgetenv("TZ");
    // Puts the process in a zone where that local time is skipped: a date built as local time
    // would be moved or invalid, one built in UTC keeps 02:30.
    qputenv("TZ", "Europe/Paris");
    VR7PPSStr pps;
    // The time is a number read as hhmmss, so its leading zero is lost: 23000 is 02:30:00, not
    // 23:00:00.
    pps.hour = 23000;
    pps.day = 30;
    pps.month = 3;
    pps.year = 2014;
    const QString text = VR7HealthStatePacketBuilder::lastStatusDate(pps);
    // The zone goes back before the comparison, because a failing QCOMPARE returns at once and
    // would leave the tests that follow in the Paris zone.
    qputenv("TZ", zone);
    QCOMPARE(text, QStringLiteral("30/03/2014 02:30:00"));
}

void TestVR7HealthStates::datationWithoutTimeBoardDetails_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("synchronised");
    // Without details from the time board, the status answer's source letter alone decides: G and
    // Z read as synchronised, X as not synchronised, and a letter outside these as an error.
    QTest::newRow("GPS") << QByteArray("G") << "Oui";
    QTest::newRow("other satellites") << QByteArray("Z") << "Oui";
    QTest::newRow("not synchronised") << QByteArray("X") << "Non";
    QTest::newRow("anything else") << QByteArray("Q") << "Erreur";
}

void TestVR7HealthStates::datationWithoutTimeBoardDetails()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, synchronised);
    Fixture fixture;
    // The status differs from the usual one in two fields: the source under test, and L in place
    // of H, which turns the coil and magnet contact to "Oui".
    fixture.answer("PVR7STAT,12345,2.14,3600,1,C,L," + source + ",2150,101325,3125");
    fixture.answer("PVR7PPS,NOPPS");
    const HealthStatePacket packet = VR7HealthStatePacketBuilder::build(
        1, 0, 0, fixture.frameManager.getLogChannelInfo(), *fixture.configuration, &fixture.state, &fixture.schedule);
    // The whole category is compared: with NOPPS only these two entries remain, the firmware
    // version being empty, and no date, satellite count or phase shift from a time board is shown.
    const QMap<QString, QVariant> datation{{"GPS synchronisé", synchronised}, {"Version Firmware", QString()}};
    QCOMPARE(fixture.category(packet, "Datation"), datation);
    QCOMPARE(fixture.category(packet, "Contrôle").value("Contact bobine-aimant").toString(), QStringLiteral("Oui"));
}

void TestVR7HealthStates::periodicLogRecords_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("packets");
    QTest::addColumn<QStringList>("firmware");
    QTest::addColumn<bool>("emptyLogError");
    const QByteArray status = logLine(Status);
    const QByteArray marker = "#VR7#LOGPERIODIC";
    QTest::newRow("one status line") << marker + "\n" + status + "\n" << 1 << QStringList("2.14") << false;
    // The marker is searched for in the text, not required at its start.
    QTest::newRow("noise before the marker") << "xx" + marker + "\n" + status + "\n" << 1 << QStringList("2.14") << false;
    QTest::newRow("empty lines skipped") << marker + "\n\n" + status + "\n\n" << 1 << QStringList("2.14") << false;
    // A line counts only once its line feed has come. Here the status is the sole line, so nothing
    // is decoded, the firmware version stays empty and the log is told to hold no data.
    QTest::newRow("no final line feed") << marker + "\n" + status << 0 << QStringList("") << true;
    // A lone sentence without the marker is still decoded, as the firmware version shows, but does
    // not cause a health state packet.
    QTest::newRow("one answer sentence") << Vr7Simulator::controlSentence(Status) << 0 << QStringList("2.14") << false;
}

void TestVR7HealthStates::periodicLogRecords()
{
    QFETCH(QByteArray, text);
    QFETCH(int, packets);
    QFETCH(QStringList, firmware);
    QFETCH(bool, emptyLogError);
    Fixture fixture;
    LogCapture capture;
    // The spies are connected before the record is processed, since a QSignalSpy holds only the
    // signals emitted after it was made.
    QSignalSpy healthStates(&fixture.frameManager, &VR7FrameManager::newHealthStateAvailable);
    QSignalSpy frames(&fixture.frameManager, &VR7FrameManager::frameReceived);
    fixture.frameManager.processLogPacket(text, 3, 1401616800000);
    QCOMPARE(healthStates.count(), packets);
    QCOMPARE(fixture.frameManager.getFirmwareVersion(), firmware.first());
    QCOMPARE(capture.contains(LogLevels::Error, QStringLiteral("Aucune données dans la trame de log periodique")),
             emptyLogError);
    // The lines of a periodic log are reports, a lone sentence is an answer.
    const bool periodic = text.contains("#VR7#LOGPERIODIC");
    // Every frame carries the record's time, 1 June 2014 at 10:00 UTC, and not the moment it was
    // decoded.
    for (const QList<QVariant>& frame : frames) {
        QCOMPARE(frame.first().value<VR7Frame>().timestamp, qint64(1401616800000));
        QCOMPARE(frame.first().value<VR7Frame>().periodicLog, periodic);
    }
}

void TestVR7HealthStates::refreshPacketOnlyForAListenedStation()
{
    Fixture fixture;
    // The configuration goes first: its NX, LX and SX fields give the station found below as
    // "SX_LX" of the network "NX".
    fixture.answer("PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0");
    QSignalSpy healthStates(&fixture.frameManager, &VR7FrameManager::newHealthStateAvailable);
    fixture.frameManager.sendHealthStatePacket(1000);
    QCOMPARE(healthStates.count(), 0);
    // The key of the map, 5, is the identifier the listener gave the station, and the packet must
    // carry it back as its nodeId.
    fixture.frameManager.nodes().setHealthStateNodesMap({{5, fixture.frameManager.nodes().getStationNodeByName("NX", "SX_LX")}});
    fixture.frameManager.sendHealthStatePacket(1000);
    QCOMPARE(healthStates.count(), 1);
    QCOMPARE(healthStates.first().first().value<HealthStatePacket>().nodeId, NodeIdentifier(5));
    QCOMPARE(healthStates.first().first().value<HealthStatePacket>().timeStamp, 1000.0);
}

// With a change awaiting the device's restart (gain 8, pressure channel HDF), a log record's
// configuration line naming the stream in service tells nothing new: the health states tell
// the working configuration and the configuration as set stays. The LED's switch is in
// service as soon as it is answered.
void TestVR7HealthStates::healthStatesTellTheWorkingConfiguration()
{
    Fixture fixture;
    QSharedPointer<VR7InternalConfiguration> working(new VR7InternalConfiguration);
    fixture.frameManager.setWorkingConfiguration(working);
    // The questions are announced in the order their answers come: the first answer, gain 4 and
    // BDF, fills the working record, and the second, gain 8 and HDF, the one set. Swapping two of
    // these lines would swap the records.
    fixture.frameManager.onSentenceSent(fixture.frameManager.sentences().getRequestWorkConfCommand());
    fixture.frameManager.onSentenceSent(fixture.frameManager.sentences().getRequestOperationnalConfigCommand());
    fixture.answer("PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0");
    fixture.answer("PVR7CONF,1,100,8,1,9600,NX,LX,SX,0,HDF,0");
    fixture.frameManager.nodes().setHealthStateNodesMap({{5, fixture.frameManager.nodes().getStationNodeByName("NX", "SX_LX")}});
    QSignalSpy healthStates(&fixture.frameManager, &VR7FrameManager::newHealthStateAvailable);

    // The line repeats the working configuration. Filing it as the one set would wipe out the
    // pending gain of 8 and channel HDF, which the checks below look for.
    fixture.frameManager.processLogPacket(
        "#VR7#LOGPERIODIC\n" + logLine("PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0") + "\n", 3, 1401616800000);
    QCOMPARE(healthStates.count(), 1);
    QCOMPARE(fixture.configuration->getBDFChannel(), QStringLiteral("HDF"));
    QCOMPARE(fixture.configuration->getADCGain(), QStringLiteral("8"));
    QCOMPARE(working->getBDFChannel(), QStringLiteral("BDF"));
    const HealthStatePacket logged = healthStates.last().first().value<HealthStatePacket>();
    QCOMPARE(fixture.category(logged, "Configuration").value("Gain ADC").toString(), QStringLiteral("4"));

    // The LED switched off, as set: in service at once.
    fixture.answer("PVR7CONF,1,100,8,0,9600,NX,LX,SX,0,HDF,0");
    // The packet now mixes both records: the LED comes from the configuration set, already off,
    // while the gain stays at the working value of 4 until the restart.
    fixture.frameManager.sendHealthStatePacket(1000);
    QCOMPARE(healthStates.count(), 2);
    const HealthStatePacket refreshed = healthStates.last().first().value<HealthStatePacket>();
    QCOMPARE(fixture.category(refreshed, "Système").value("LED").toString(), QStringLiteral("Inactive"));
    QCOMPARE(fixture.category(refreshed, "Configuration").value("Gain ADC").toString(), QStringLiteral("4"));
    QCOMPARE(working->getBDFChannel(), QStringLiteral("BDF"));
}

void TestVR7HealthStates::configurationAnswerFiledByWhatItTells_data()
{
    // What the device is sent and sends, in order: "sent:" a sentence, "answer:" an answer,
    // "damaged:" an answer whose checksum fails, "live:" and "memory:" a log record's
    // configuration line from the live stream or from the device's memory.
    QTest::addColumn<QByteArrayList>("exchange");
    // Gain and pressure channel of the working configuration, then of the one set.
    QTest::addColumn<QString>("working");
    // Each row starts from 4,BDF working and 8,HDF set, as the test's handshake leaves them. The
    // working record is expected unchanged in all the rows; an answer that brings news shows in
    // the one set.
    QTest::addColumn<QString>("set");

    const QByteArray working = "PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0";
    const QByteArray set = "PVR7CONF,1,100,8,1,9600,NX,LX,SX,0,HDF,0";
    // Differs from the working configuration by its gain alone, the channel being BDF in both:
    // comparing the channels would not be enough to tell the two streams apart.
    const QByteArray other = "PVR7CONF,1,100,2,1,9600,NX,LX,SX,0,BDF,0";
    QTest::newRow("asked by a refresh") << QByteArrayList{"sent:PVR7QCONF", "answer:" + working} << "4,BDF"
                                        << "8,HDF";
    QTest::newRow("asked as set") << QByteArrayList{"sent:PVR7QRUN", "answer:" + set} << "4,BDF" << "8,HDF";
    // The flash and time board questions sent in between must not hide that a configuration answer
    // is still owed to the first question.
    QTest::newRow("late, after other questions")
        << QByteArrayList{"sent:PVR7QCONF", "sent:PVR7QFLASH", "sent:PVR7QPPS", "answer:" + working} << "4,BDF"
        << "8,HDF";
    // Two configuration answers are awaited at once and are matched first in, first out: the first
    // goes to the refresh, the second to the change.
    QTest::newRow("a refresh's, then a change's")
        << QByteArrayList{"sent:PVR7QCONF", "sent:PVR7SCONF,100,2,1,9600,NX,LX,SX,0,BDF,0", "answer:" + working,
                          "answer:" + other}
        << "4,BDF" << "2,BDF";
    // The content alone would mislead here: the answer equals the working configuration, yet it
    // answers a change, so the one set must go from 8,HDF to 4,BDF. The same answer unasked,
    // further down, changes nothing.
    QTest::newRow("a change back to the working one")
        << QByteArrayList{"sent:PVR7SCONF,100,4,1,9600,NX,LX,SX,0,BDF,0", "answer:" + working} << "4,BDF"
        << "4,BDF";
    // The damaged answer must fill neither record, and the good one that follows must still end in
    // the configuration set.
    QTest::newRow("a refresh's refused, then a change's")
        << QByteArrayList{"sent:PVR7QCONF", "sent:PVR7SCONF,100,2,1,9600,NX,LX,SX,0,BDF,0", "damaged:" + working,
                          "answer:" + other}
        << "4,BDF" << "2,BDF";
    // The question alone does not decide either: an answer naming another stream than the working
    // one is filed as the configuration set, even after the working question.
    QTest::newRow("another stream answered to the working question")
        << QByteArrayList{"sent:PVR7QCONF", "answer:" + other} << "4,BDF" << "2,BDF";
    QTest::newRow("unasked, naming another stream") << QByteArrayList{"answer:" + other} << "4,BDF" << "2,BDF";
    QTest::newRow("unasked, naming the working stream") << QByteArrayList{"answer:" + working} << "4,BDF"
                                                        << "8,HDF";
    QTest::newRow("live log telling the configuration set") << QByteArrayList{"live:" + other} << "4,BDF"
                                                            << "2,BDF";
    QTest::newRow("live log telling the working one") << QByteArrayList{"live:" + working} << "4,BDF" << "8,HDF";
    // A record from memory tells what the device was set to when it was written, which says
    // nothing of its present configuration, so both records stay.
    QTest::newRow("log from memory") << QByteArrayList{"memory:" + other} << "4,BDF" << "8,HDF";
    // The line from memory must not pass for the awaited answer: its gain of 2 appears in neither
    // record.
    QTest::newRow("log from memory while a question waits")
        << QByteArrayList{"sent:PVR7QCONF", "memory:" + other, "answer:" + working} << "4,BDF" << "8,HDF";
}

// Each configuration answer fills the record of the question it answers, in the order the
// questions went, whenever it comes; a log record's line the configuration set when it
// names another stream than the working one, nothing when it comes from memory.
void TestVR7HealthStates::configurationAnswerFiledByWhatItTells()
{
    // The steps are replayed in order on one frame manager, because the meaning of an answer
    // depends on the questions sent before it.
    QFETCH(QByteArrayList, exchange);
    QFETCH(QString, working);
    QFETCH(QString, set);
    Fixture fixture;
    QSharedPointer<VR7InternalConfiguration> workingRecord(new VR7InternalConfiguration);
    VR7FrameManager& frameManager = fixture.frameManager;
    frameManager.setWorkingConfiguration(workingRecord);
    // The handshake: the working configuration, then the one set, awaiting the restart.
    frameManager.onSentenceSent(frameManager.sentences().getRequestWorkConfCommand());
    frameManager.onSentenceSent(frameManager.sentences().getRequestOperationnalConfigCommand());
    fixture.answer("PVR7CONF,1,100,4,1,9600,NX,LX,SX,0,BDF,0");
    fixture.answer("PVR7CONF,1,100,8,1,9600,NX,LX,SX,0,HDF,0");
    // Makes sure the two records really differ before the exchange; if they were equal, the rows
    // could not tell which one was filled.
    QVERIFY(frameManager.configurationAwaitsRestart());

    const qint64 recordTime = 1401616800000;
    for (const QByteArray& step : exchange) {
        // Only the first colon separates the kind from the body, and the 1 added to the kind's
        // length skips it.
        const QByteArray kind = step.left(step.indexOf(':'));
        const QByteArray body = step.mid(kind.size() + 1);
        if (kind == "sent") {
            // Nothing is sent: the frame manager is only told of the sentence, which is how it
            // learns that an answer is due.
            frameManager.onSentenceSent(frameManager.sentences().buildNMEACommand(body));
        } else if (kind == "answer") {
            fixture.answer(body);
        } else if (kind == "damaged") {
            QByteArray sentence = Vr7Simulator::controlSentence(body);
            // Changes the first checksum digit to one that is sure to differ: 0 becomes 1, and any
            // other digit becomes 0.
            sentence[sentence.indexOf('*') + 1] = sentence.at(sentence.indexOf('*') + 1) == '0' ? '1' : '0';
            frameManager.decodeNMEAFrame(sentence, -1);
        } else {
            // A live stream has no window's start; a stream of the memory has one.
            frameManager.setAcquisitionStartTime(kind == "memory" ? recordTime - 60000 : 0);
            // The window's start has to be set beforehand, since the line is judged live or from
            // memory while it is processed. For memory the start is 60 s before the record.
            frameManager.processLogPacket("#VR7#LOGPERIODIC\n" + logLine(body) + "\n", 3, recordTime);
        }
    }
    QCOMPARE(workingRecord->getADCGain() + ',' + workingRecord->getBDFChannel(), working);
    QCOMPARE(fixture.configuration->getADCGain() + ',' + fixture.configuration->getBDFChannel(), set);
}

// The validation rules are written in the French interface's words, their numbers with a
// point: the English program hands them, for every value, the very text the French one does.
void TestVR7HealthStates::valuesJudgedInFrenchWhateverTheLanguage_data()
{
    QTest::addColumn<QByteArray>("timeBoard");
    QTest::newRow("time board known") << QByteArray("PVR7PPS,12,102030,7,3,2014,0,0,448,0,0,9,0,0,0,3,0.0");
    // Only 448 becomes 0 compared with the row above, which is enough for the board to be shown as
    // unknown.
    QTest::newRow("time board unknown") << QByteArray("PVR7PPS,12,102030,7,3,2014,0,0,0,0,0,9,0,0,0,3,0.0");
    QTest::newRow("time board without details") << QByteArray("PVR7PPS,NOPPS");
}

void TestVR7HealthStates::valuesJudgedInFrenchWhateverTheLanguage()
{
    QFETCH(QByteArray, timeBoard);
    Fixture fixture;
    const qint64 lastStatus = utc(2014, 6, 1, 12, 0).toMSecsSinceEpoch();
    fixture.answerAll(timeBoard, lastStatus);
    const qint64 packetTime = utc(2014, 6, 1, 12, 30).toMSecsSinceEpoch();
    // Both packets are built from the same fixture with the same instants, so the language is the
    // only thing that can make them differ.
    const HealthStatePacket french = fixture.build(packetTime, lastStatus + 65000);

    QTranslator english;
    QVERIFY(english.load(QStringLiteral(HALVOREN_STAGE_DIR "/i18n/halvoren-gui_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&english));
    const HealthStatePacket translated = fixture.build(packetTime, lastStatus + 65000);
    // Removed before the comparisons, so that a failing one, which returns at once, does not leave
    // the program in English for the next tests.
    QCoreApplication::removeTranslator(&english);

    QMap<QString, QString> frenchValues;
    // A value has a source text where the shown one is not what the rules read, such as "12.345 V"
    // behind "12,345 V"; otherwise the shown text serves for both.
    for (const Category& category : french.categories) {
        for (auto it = category.healthStates.cbegin(); it != category.healthStates.cend(); ++it)
            frenchValues.insert(category.name + QLatin1Char('.') + it.key(),
                                category.sourceValues.value(it.key(), it.value().toString()));
    }
    QVERIFY(frenchValues.values().contains(QStringLiteral("12.345 V")));
    QMap<QString, QString> judged;
    QStringList shownInEnglish;
    for (const Category& category : translated.categories) {
        for (auto it = category.healthStates.cbegin(); it != category.healthStates.cend(); ++it) {
            // The English names are traced back to the French ones through sourceName and
            // sourceKeys. Note that sourceValues is looked up by the shown key, not by the source
            // key.
            judged.insert(category.sourceName + QLatin1Char('.') + category.sourceKeys.value(it.key()),
                          category.sourceValues.value(it.key(), it.value().toString()));
            shownInEnglish << it.value().toString();
        }
    }
    // Whole maps are compared, so a value lost, added or left in English under a French key fails
    // as surely as a changed number.
    QCOMPARE(judged, frenchValues);
    // The English values are really shown in English.
    QVERIFY(shownInEnglish.contains(QStringLiteral("9600 baud")));
    QVERIFY(shownInEnglish.contains(QStringLiteral("1 hour, 1 min, 5 s")));
    // This run of zeros is found only in the row of the unknown time board, where 448 was
    // replaced.
    if (timeBoard.contains(",0,0,0,0,0,9,"))
        QVERIFY(shownInEnglish.contains(QStringLiteral("Unknown")));
}

void TestVR7HealthStates::measuresShowTheInterfaceMark_data()
{
    ShownLanguageCases::addColumns();
    // The first text has the decimal comma and the second the point. The measures stand in the
    // order of their source keys: Déphasage, Température, Tension d'alimentation.
    ShownLanguageCases::addRows(QStringLiteral("measures"), QStringLiteral("6,66667 ns; 21,5 °C; 12,345 V"),
                                QStringLiteral("6.66667 ns; 21.5 °C; 12.345 V"));
}

void TestVR7HealthStates::measuresShowTheInterfaceMark()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    // Made before the packet, whose texts are fixed when it is built, and given a name so that it
    // lives until the end of the row.
    const ShownLanguageCases::RowLanguage shown(locale, language);
    Fixture fixture;
    const qint64 lastStatus = utc(2014, 6, 1, 12, 0).toMSecsSinceEpoch();
    // The phase field is 1 here instead of 3: a third of 20 ns is 6.66667 ns, a value with
    // decimals that shows which mark is used.
    fixture.answerAll("PVR7PPS,12,102030,7,3,2014,0,0,448,0,0,9,0,0,0,1,0.0", lastStatus);
    const HealthStatePacket packet = fixture.build(utc(2014, 6, 1, 12, 30).toMSecsSinceEpoch(), lastStatus + 65000);

    // By the source key, in its order, whatever the language.
    QMap<QString, QString> measures;
    QStringList judged;
    for (const Category& category : packet.categories) {
        for (auto it = category.healthStates.cbegin(); it != category.healthStates.cend(); ++it) {
            const QString key = category.sourceKeys.value(it.key());
            // The keys are compared whole, so "Température interne" is left out.
            if (key == QStringLiteral("Déphasage") || key == QStringLiteral("Température")
                || key == QLatin1String("Tension d'alimentation")) {
                measures.insert(key, it.value().toString());
                // No fallback to the shown text here: a measure without a source value would give
                // an empty string and fail the last comparison.
                judged << category.sourceValues.value(it.key());
            }
        }
    }
    QCOMPARE(measures.values().join(QStringLiteral("; ")), expected);
    // The rules read the numbers with a point in every language.
    judged.sort();
    // The order is that of the texts, not of the sizes: after the sort, "12.345 V" comes before
    // "6.66667 ns" because 1 sorts before 6.
    QCOMPARE(judged, QStringList({"12.345 V", "21.5 °C", "6.66667 ns"}));
}

// The class with Q_OBJECT is defined in this source file, so its moc output is included at the
// end, after the class.
HALVOREN_TEST_MAIN(TestVR7HealthStates)
#include "tst_vr7healthstates.moc"
