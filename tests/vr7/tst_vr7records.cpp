/*
 * Checks the VR7 records as plain values: what their getters answer when nothing is stored, how
 * stored values are converted, when signals fire, and how elapsed time is put into words. The
 * tests build their own records, so they share no state and may run in any order. For tests driven
 * by data, QtTest first calls the slot with the _data suffix to fill the rows, then runs the test
 * once per row. The last test differs in using a second thread that writes while the test reads.
 */
#include "FunctionThread.h"
#include "LogCapture.h"
#include "TestSetup.h"

#include "log/LoggerFactory.h"
#include "records/VR7InternalConfiguration.h"
#include "records/VR7InternalState.h"
#include "records/VR7PeriodicCalibrationParameters.h"
#include "Utils/VR7Utils.h"
#include "VR7Configuration.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

using namespace Halvoren::Core::Log;

// QtTest runs the private slots as tests, apart from the _data ones, which it calls to prepare
// rows. A new test therefore has to be declared under Q_SLOTS to run at all.
class TestVR7Records : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newConnectionSettingsDescribeASerialLink();
    void protocolText_data();
    void protocolText();
    void portName_data();
    void portName();
    void connectionSettingsKeepUnknownKeys();
    void descriptions_data();
    void descriptions();
    void internalConfigurationDefaults();
    void changesAreAnnouncedOncePerBatch();
    void storedValuesConvertOnRead();
    void internalConfigurationRoundTripsThroughAFile();
    void internalStateSignalsEverySet();
    void scheduleDefaultsAndCopies();
    void uptimeText_data();
    void uptimeText();
    void recordsCanBeReadWhileWritten();
};

void TestVR7Records::newConnectionSettingsDescribeASerialLink()
{
    // Const, so the values below come from reading alone.
    const VR7Configuration configuration;
    QCOMPARE(configuration.getProtocole(), VR7Configuration::RS232);
    QCOMPARE(configuration.getPortCom(), QStringLiteral("-"));
    QCOMPARE(configuration.getBaudRate(), 9600);
    QCOMPARE(configuration.getTimeout(), 5000);
    QCOMPARE(configuration.getIPAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(configuration.getTcpPort(), 2101);
    QVERIFY(!configuration.isAutoConnect());
    // The defaults are supplied by the getters and not written into the map: after all these reads
    // the map is still empty.
    QVERIFY(configuration.getConfiguration().isEmpty());
}

void TestVR7Records::protocolText_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("protocol");
    QTest::newRow("TCP/IP") << QVariant("TCP/IP") << int(VR7Configuration::TCPIP);
    QTest::newRow("USB") << QVariant("USB") << int(VR7Configuration::USB);
    QTest::newRow("RS232") << QVariant("RS232") << int(VR7Configuration::RS232);
    // The match is case-sensitive: "tcp/ip" is not "TCP/IP", so it falls back to RS232 like an
    // unknown word.
    QTest::newRow("other case") << QVariant("tcp/ip") << int(VR7Configuration::RS232);
    QTest::newRow("anything else") << QVariant("Bluetooth") << int(VR7Configuration::RS232);
}

void TestVR7Records::protocolText()
{
    QFETCH(QVariant, stored);
    QFETCH(int, protocol);
    VR7Configuration configuration;
    configuration.setConfiguration({{"Protocol", stored}});
    QCOMPARE(int(configuration.getProtocole()), protocol);

    // The other direction, on a fresh record: a protocol set through the enum must read back as
    // the same enum value.
    VR7Configuration written;
    written.setProtocole(VR7Configuration::PROTOCOLE(protocol));
    QCOMPARE(written.getProtocole(), VR7Configuration::PROTOCOLE(protocol));
}

void TestVR7Records::portName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("port");
    // The description has parentheses of its own. Cutting at the last one would leave
    // "/dev/ttyACM0 (VR7 capteur", so the cut belongs at the first, with the space before it
    // dropped too.
    QTest::newRow("with description") << "/dev/ttyACM0 (VR7 capteur (USB))" << "/dev/ttyACM0";
    QTest::newRow("bare") << "ttyS1" << "ttyS1";
    // The dash is also what a new configuration answers, so it must pass through unchanged.
    QTest::newRow("unset") << "-" << "-";
}

void TestVR7Records::portName()
{
    QFETCH(QString, stored);
    QFETCH(QString, port);
    VR7Configuration configuration;
    configuration.setPortCom(stored);
    QCOMPARE(configuration.getPortCom(), port);
}

void TestVR7Records::connectionSettingsKeepUnknownKeys()
{
    // One known key, one the record has no getter for here, and one whose text cannot become a
    // number.
    const Configuration map = {{"Protocol", "USB"}, {"Future", 42}, {"Timeout", "abc"}};
    VR7Configuration configuration;
    configuration.setConfiguration(map);
    // The map comes back whole: "Future" is kept, and "abc" stays as it was given although
    // getTimeout() cannot use it.
    QCOMPARE(configuration.getConfiguration(), map);
    // The default of 5000 stands in for a missing key, not for an unreadable value, which converts
    // to 0.
    QCOMPARE(configuration.getTimeout(), 0); // stored but not a number
    configuration.setAutoConnect(true);
    QVERIFY(configuration.isAutoConnect());
}

void TestVR7Records::descriptions_data()
{
    QTest::addColumn<Configuration>("map");
    QTest::addColumn<QString>("description");
    QTest::newRow("new") << Configuration() << "RS232, -, 9600 bauds";
    // The protocol alone is stored, so the address and the port in the text come from the getters'
    // defaults.
    QTest::newRow("TCP defaults") << Configuration{{"Protocol", "TCP/IP"}} << "TCP/IP, 127.0.0.1:2101";
    // The port loses its description here as it does in getPortCom(), and a USB link shows no baud
    // rate.
    QTest::newRow("USB") << Configuration{{"Protocol", "USB"}, {"PortCom", "ttyACM0 (VR7)"}} << "USB, ttyACM0";
    QTest::newRow("RS232") << Configuration{{"PortCom", "ttyS0"}, {"BaudRate", 115200}} << "RS232, ttyS0, 115200 bauds";
}

void TestVR7Records::descriptions()
{
    QFETCH(Configuration, map);
    QFETCH(QString, description);
    VR7Configuration configuration;
    configuration.setConfiguration(map);
    QCOMPARE(configuration.getDescription(), description);
}

void TestVR7Records::internalConfigurationDefaults()
{
    const VR7InternalConfiguration c;
    QCOMPARE(c.getNetwork(), QStringLiteral("NX"));
    QCOMPARE(c.getStation(), QStringLiteral("SX"));
    QCOMPARE(c.getLocation(), QStringLiteral("LX"));
    // Rates and gains are read as text, while the sensitivities further down are read as doubles.
    QCOMPARE(c.getSampleRate(), QStringLiteral("100"));
    QCOMPARE(c.getRS232BaudRate(), QStringLiteral("9600"));
    QCOMPARE(c.getADCGain(), QStringLiteral("4"));
    QVERIFY(c.isLEDEnable());
    QCOMPARE(c.getADCEntry(), QStringLiteral("0"));
    QCOMPARE(c.getAutoname(), QStringLiteral("0"));
    QCOMPARE(c.getBDFChannel(), QStringLiteral("BDF"));
    QCOMPARE(c.getLDOChannel(), QStringLiteral("LDO"));
    QCOMPARE(c.getLKOChannel(), QStringLiteral("LKO"));
    QCOMPARE(c.getNumerisorGainNominal(), 2.356);
    QCOMPARE(c.getPressure(), 20.0);
    QCOMPARE(c.getDerivPressure(), 2.0);
    QCOMPARE(c.getTemperature(), 0.01);
    QCOMPARE(c.getAtmospPressure(), 0.01);
    QCOMPARE(c.getSerialNumber(), QStringLiteral("0123456789AB"));
    // The serial number just compared is the placeholder of an unset record, and the record can
    // tell it from a real one.
    QVERIFY(c.isDefaultSerialNumber());
    QVERIFY(c.getConfiguration().isEmpty());
}

void TestVR7Records::changesAreAnnouncedOncePerBatch()
{
    VR7InternalConfiguration c;
    QSignalSpy changed(&c, &VR7InternalConfiguration::configChanged);
    // Outside a batch a setter announces its change at once.
    c.setNetwork("NY");
    QCOMPARE(changed.count(), 1);

    c.beginUpdate();
    // The second call does not deepen the batch, so the first endUpdate() closes it. Signal count:
    // 1 before, still 1 after the two setters, 2 after the first endUpdate(), and still 2 after
    // the second, which finds no batch to close.
    c.beginUpdate(); // batches do not nest
    c.setSampleRate("40");
    c.setStation("ST");
    QCOMPARE(changed.count(), 1);
    c.endUpdate();
    QCOMPARE(changed.count(), 2);
    c.endUpdate();
    QCOMPARE(changed.count(), 2);

    // A batch in which nothing was set announces nothing.
    c.beginUpdate();
    c.endUpdate();
    QCOMPARE(changed.count(), 2);

    c.setConfiguration({{"LEDMode", false}});
    QCOMPARE(changed.count(), 3);
    QVERIFY(!c.isLEDEnable());
    // The new map replaces the old one rather than being merged into it: LEDMode is gone, so the
    // getter is back to its default, true.
    c.setConfiguration({});
    QVERIFY(c.isLEDEnable());
}

void TestVR7Records::storedValuesConvertOnRead()
{
    VR7InternalConfiguration c;
    // Setters keep whatever type they are given and the getter converts: the int 40 reads as "40",
    // and the byte array below reads as "250".
    c.setSampleRate(40);
    QCOMPARE(c.getSampleRate(), QStringLiteral("40"));
    c.setPressure("not a number");
    // Unreadable text gives 0.0 and not the default of 20.0, the same rule as for the connection
    // timeout.
    QCOMPARE(c.getPressure(), 0.0);
    c.setSampleRate(QByteArray("250"));
    QCOMPARE(c.getSampleRate(), QStringLiteral("250"));
}

void TestVR7Records::internalConfigurationRoundTripsThroughAFile()
{
    VR7InternalConfiguration c;
    c.beginUpdate();
    c.setSampleRate("200");
    c.setADCGain("8");
    c.setLEDEnable(false);
    c.setRS232BaudRate("115200");
    c.setNetwork("NY");
    c.setLocation("L2");
    c.setStation("ST9");
    c.setADCEntry("1");
    c.setBDFChannel("BDX");
    c.setAutoname("1");
    c.endUpdate();

    // Declared before the QSettings that use it, so it is destroyed after them and the folder is
    // still there when they close.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("vr7.ini"));
    {
        // The inner scope destroys this QSettings, which writes its pending values to disk before
        // the file is opened again below.
        QSettings file(path, QSettings::IniFormat);
        const Configuration map = c.getConfiguration();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            file.setValue(it.key(), it.value());
    }
    QSettings file(path, QSettings::IniFormat);
    // Ten setters were called, so ten keys are expected. Values left at their default must not
    // reach the file.
    QCOMPARE(file.allKeys().size(), 10);
    Configuration loaded;
    for (const QString& key : file.allKeys())
        loaded.insert(key, file.value(key));
    VR7InternalConfiguration restored;
    restored.setConfiguration(loaded);
    QCOMPARE(restored.getStation(), QStringLiteral("ST9"));
    QVERIFY(!restored.isLEDEnable());
    QCOMPARE(restored.getSampleRate(), QStringLiteral("200"));
    // The pressure was not set, so it is not in the file and the restored record answers its own
    // default.
    QCOMPARE(restored.getPressure(), 20.0);
}

void TestVR7Records::internalStateSignalsEverySet()
{
    // Created first, so that the message logged by setFirmware() falls within the capture.
    LogCapture capture;
    VR7InternalState state;
    QCOMPARE(state.mode(), VR7InternalState::NORMAL_MODE);
    QCOMPARE(state.getLastStatPacketTimestamp(), qint64(0));
    state.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7InternalState")));
    QSignalSpy firmware(&state, &VR7InternalState::firmwareChanged);
    QSignalSpy uptime(&state, &VR7InternalState::uptimeChanged);
    state.setFirmware(QStringLiteral("2.14"));
    // The same text again still signals: the setter does not compare with the former value, hence
    // the count of 2 below.
    state.setFirmware(QStringLiteral("2.14"));
    state.setUptime(12.5);
    QCOMPARE(firmware.count(), 2);
    QCOMPARE(uptime.count(), 1);
    QCOMPARE(state.uptime(), 12.5);
    QVERIFY(capture.contains(LogLevels::Debug, QStringLiteral("Nouvelle valeur de firmware : 2.14")));
}

void TestVR7Records::scheduleDefaultsAndCopies()
{
    VR7PeriodicCalibrationParameters schedule;
    QCOMPARE(schedule.calibrationType(), UnknownCalibratonIdentifier);
    QCOMPARE(schedule.periodicity(), VR7PeriodicCalibrationParameters::NeverPeriodicity);
    QVERIFY(!schedule.firstExecutionDateTime().isValid());
    QVERIFY(schedule.additionalParameters().isEmpty());

    QSignalSpy changed(&schedule, &VR7PeriodicCalibrationParameters::changed);
    schedule.setPeriodicity(VR7PeriodicCalibrationParameters::WeekPeriodicity);
    // As in the internal state, setting an equal value signals again.
    schedule.setPeriodicity(VR7PeriodicCalibrationParameters::WeekPeriodicity);
    QCOMPARE(changed.count(), 2);

    schedule.setAdditionalsParameters({"1", "2", "3"});
    QList<QByteArray> copy = schedule.additionalParameters();
    // Writing to the copy detaches it from the shared list data, so the schedule must still hold
    // "1".
    copy[0] = "9";
    QCOMPARE(schedule.additionalParameters().first(), QByteArray("1"));
}

void TestVR7Records::uptimeText_data()
{
    QTest::addColumn<qint64>("elapsedSeconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("now") << qint64(0) << "0 sec";
    QTest::newRow("59 s") << qint64(59) << "59 sec";
    QTest::newRow("1 h") << qint64(3600) << "1 heure, 0 min, 0 sec";
    // 93784 = 86400 + 2 × 3600 + 3 × 60 + 4. Units above the largest non-zero one are left out,
    // those below it are shown even at zero, as in the next row.
    QTest::newRow("1 d 2 h 3 min 4 s") << qint64(93784) << "1 jour, 2 heures, 3 min, 4 sec";
    QTest::newRow("3 d 5 s") << qint64(3 * 86400 + 5) << "3 jours, 0 heures, 0 min, 5 sec";
    // A year counts as 365 days: 400 - 365 leaves 35. Zero takes the plural, "0 heures", and the
    // singular is for one.
    QTest::newRow("400 d") << qint64(400 * 86400) << "1 an, 35 jours, 0 heures, 0 min, 0 sec";
    QTest::newRow("2 years") << qint64(730 * 86400 + 61) << "2 ans, 0 jours, 0 heures, 1 min, 1 sec";
}

void TestVR7Records::uptimeText()
{
    QFETCH(qint64, elapsedSeconds);
    QFETCH(QString, text);
    // The function takes milliseconds. The extra 400 ms must be dropped, not rounded: 59400 ms
    // still reads "59 sec".
    QCOMPARE(VR7Utils::formatElapsedTime(elapsedSeconds * 1000 + 400), text);
    // From a boot date: the elapsed time keeps growing, so only whole minutes are stable.
    const QDateTime boot = QDateTime::currentDateTimeUtc().addSecs(-elapsedSeconds);
    QVERIFY(VR7Utils::formatUptime(boot).endsWith(QStringLiteral(" sec")));
}

// The device views read the records from the GUI thread while answers write them.
void TestVR7Records::recordsCanBeReadWhileWritten()
{
    VR7InternalState state;
    VR7PeriodicCalibrationParameters schedule;
    // The lambda holds both records by reference, so they have to outlive the thread.
    QThread* writer = new FunctionThread([&] {
        for (int i = 0; i < 5000; ++i) {
            state.setFirmware(QStringLiteral("firmware %1").arg(i));
            schedule.setAdditionalsParameters({QByteArray::number(i), "2", "3"});
        }
    });
    writer->start();
    int reads = 0;
    while (!writer->isFinished()) {
        const QString firmware = state.firmware(); // one read: the writer may change it between two
        // Empty is what the reader sees before the first write. Any other text must be a whole
        // value from the writer.
        QVERIFY(firmware.startsWith(QStringLiteral("firmware")) || firmware.isEmpty());
        // The list is either still empty or holds the three items of one write, so a size that is
        // not a multiple of 3 would be a half-written list.
        QVERIFY(schedule.additionalParameters().size() % 3 == 0);
        ++reads;
    }
    // The thread has to be over before it is deleted, and its last write, i = 4999, done before
    // the final comparison.
    writer->wait();
    delete writer;
    QCOMPARE(state.firmware(), QStringLiteral("firmware 4999"));
    // Without a single read during the writing the test would have shown nothing, so that counts
    // as a failure.
    QVERIFY(reads > 0);
}

// The Q_OBJECT class is declared in a .cpp, so the moc output has to be included after it.
HALVOREN_TEST_MAIN(TestVR7Records)
#include "tst_vr7records.moc"
