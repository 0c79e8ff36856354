#include "LogCapture.h"
#include "SimulatedVr7Memory.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include "records/VR7InternalConfiguration.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

// The stream read by the configuration the device works with: a configuration it took but
// puts in service only at its restart changes what the configuration page shows, not what
// the records it streams meant until then.

using namespace Halvoren::Core::Log;

namespace {

const QString AwaitingRestart = QStringLiteral("Une configuration attend le redémarrage du VR7");

// 2.356 µV per count over (status gain 1 × the sensor's sensitivity × the ADC gain), in
// units per count: 2.0 for the pressure derivative (Pa/s), 20.0 for the pressure (Pa).
double pressureSensitivity(bool derivative, double adcGain)
{
    return 2.356 / ((derivative ? 2.0 : 20.0) * adcGain) * 0.001;
}

// The records of one channel of a short live stream, as the source delivered them, against
// the samples the simulated device took and the unit, factor and rate they must carry. With
// `logRecordsFirst`, three of them come after that many of the device's periodic log records.
QString checkLiveRecords(VR7SourceFixture& fixture, const QString& channel, const QString& unit, double sensitivity,
                         double rate, int logRecordsFirst = 0)
{
    const DataSourceNode node = fixture.channelNode(channel);
    if (!node)
        return QStringLiteral("no channel %1 in the tree").arg(channel);
    QList<DataPacket> packets;
    const QMetaObject::Connection collecting =
        QObject::connect(fixture.source.data(), &VR7DataSource::dataAvailable, fixture.source.data(),
                         [&packets](const DataPacket& packet) { packets.append(packet); });
    fixture.simulator->clearHistory();
    // The stream sends its records in time order: a record starting after a log record's
    // time came after it.
    const auto packetsAfterLogRecords = [&] {
        QList<double> logTimes;
        for (const Vr7SimulatorRecord& record : fixture.simulator->sentRecords()) {
            if (record.channel == "LOG")
                logTimes << record.startTimeMs;
        }
        if (logTimes.size() < logRecordsFirst)
            return 0;
        const double after = logRecordsFirst > 0 ? logTimes.at(logRecordsFirst - 1) : 0.0;
        return static_cast<int>(std::count_if(packets.cbegin(), packets.cend(),
                                              [after](const DataPacket& packet) { return packet.timestamp >= after; }));
    };
    ParamAcquisitionData parameters;
    parameters.mode = REAL_TIME_ACQ_MODE;
    fixture.source->startAcquisition(parameters, {{1, node}});
    const bool came = QTest::qWaitFor([&] { return packetsAfterLogRecords() >= 3; }, 10000);
    QObject::disconnect(collecting);
    fixture.source->stopAcquisition();
    if (!QTest::qWaitFor([&fixture] { return fixture.source->getAcquisitionState() == ACQUISITION_OFF; }, 5000))
        return QStringLiteral("the stream did not stop");
    if (!came)
        return QStringLiteral("%1 records of %2, not 3 after %3 log records")
            .arg(packets.size())
            .arg(channel)
            .arg(logRecordsFirst);
    for (const DataPacket& packet : qAsConst(packets)) {
        if (packet.unit != unit || std::abs(packet.sensibility - sensitivity) > 1e-12 * sensitivity)
            return QStringLiteral("%1 in %2 × %3, not in %4 × %5")
                .arg(channel, packet.unit)
                .arg(packet.sensibility, 0, 'g', 17)
                .arg(unit)
                .arg(sensitivity, 0, 'g', 17);
        if (packet.frequency != rate)
            return QStringLiteral("%1 at %2 Hz, not %3 Hz").arg(channel).arg(packet.frequency).arg(rate);
        const qint64 first = std::llround(packet.timestamp * rate / 1000.0);
        for (int i = 0; i < packet.values.size(); ++i) {
            if (packet.values.at(i) != Vr7Simulator::sampleValue(Vr7Simulator::Pressure, first + i))
                return QStringLiteral("%1: sample %2 differs").arg(channel).arg(first + i);
        }
    }
    return QString();
}

// A health refresh of the station, outside the stream: the "Configuration" category of the
// packet it brings, empty when none came.
QMap<QString, QVariant> refreshedConfiguration(VR7SourceFixture& fixture)
{
    QSignalSpy packets(fixture.source.data(), &VR7DataSource::healthStateAvailable);
    const DataSourceNode network = fixture.source->getAvailableNodes().value(0);
    const DataSourceNode code = network ? network->getNodes().value(0) : DataSourceNode();
    const DataSourceNode station = code ? code->getNodes().value(0) : DataSourceNode();
    if (!station)
        return QMap<QString, QVariant>();
    // Listened to for the first time on a connection, the station has its states refreshed.
    fixture.source->setListenedHealthStateNodes({{11, station}});
    if (packets.isEmpty())
        fixture.source->updateHealthStates();
    if (packets.isEmpty() && !packets.wait(5000))
        return QMap<QString, QVariant>();
    for (const Category& category : packets.last().at(0).value<HealthStatePacket>().categories) {
        if (category.name == QLatin1String("Configuration"))
            return category.healthStates;
    }
    return QMap<QString, QVariant>();
}

// The configuration page's record against the configuration sentence's fields, then the
// health packet of a refresh against the configuration the device streams with.
QString checkAfterRefresh(VR7SourceFixture& fixture, const QByteArray& setFields, const QByteArray& streamedFields)
{
    const QMap<QString, QVariant> health = refreshedConfiguration(fixture);
    const QList<QByteArray> set = setFields.split(',');
    const QSharedPointer<VR7InternalConfiguration> shown = fixture.source->getInternalConfiguration();
    const QStringList page{shown->getSampleRate(), shown->getADCGain(), shown->getADCEntry(), shown->getBDFChannel()};
    const QStringList expectedPage{QString::fromLatin1(set.at(0)), QString::fromLatin1(set.at(1)),
                                   QString::fromLatin1(set.at(7)), QString::fromLatin1(set.at(8))};
    if (page != expectedPage)
        return QStringLiteral("the page shows %1, not %2").arg(page.join(','), expectedPage.join(','));
    const QList<QByteArray> streamed = streamedFields.split(',');
    const QStringList told{health.value(QStringLiteral("Fréquence d'échantillonage")).toString(),
                           health.value(QStringLiteral("Gain ADC")).toString(),
                           health.value(QStringLiteral("Entrée")).toString()};
    const QStringList expectedTold{QString::fromLatin1(streamed.at(0)) + QStringLiteral(" Hz"),
                                   QString::fromLatin1(streamed.at(1)),
                                   streamed.at(7) == "1" ? QStringLiteral("Pression")
                                                         : QStringLiteral("Dérivée de pression")};
    if (told != expectedTold)
        return QStringLiteral("the health states tell %1, not %2").arg(told.join(','), expectedTold.join(','));
    return QString();
}

// The device told to restart (PVR7BOOT taken), then the link closed: the next connection
// finds the configuration set in service.
bool restartAndDisconnect(VR7SourceFixture& fixture)
{
    const int before = fixture.simulator->receivedSentences().size();
    fixture.source->sendManualCommand(Vr7Simulator::controlSentence("PVR7BOOT"));
    if (!QTest::qWaitFor([&] { return fixture.sentencesSince(before).contains("PVR7BOOT"); }, 5000))
        return false;
    fixture.source->disconnectDataSource();
    return QTest::qWaitFor([&] { return fixture.source->getConnectionState() == DISCONNECTED; }, 5000);
}

// The device takes a configuration through the configuration sequence, whose SCONF it
// answers after the time-out: the sequence fails without WCONF nor restart, and the change
// waits for the restart. The source then connects again and finds it waiting.
bool reconnectAfterALateChange(VR7SourceFixture& fixture, const QByteArray& configurationFields)
{
    const QList<QByteArray> fields = configurationFields.split(',');
    QSharedPointer<VR7InternalConfiguration> change(new VR7InternalConfiguration);
    change->setConfiguration(fixture.source->getInternalConfiguration()->getConfiguration());
    change->setSampleRate(fields.at(0));
    change->setADCGain(fields.at(1));
    change->setADCEntry(fields.at(7));
    change->setBDFChannel(fields.at(8));
    // Past the fixture's 2 s time-out.
    fixture.simulator->state().answerDelaysMs.insert("PVR7SCONF", 3000);
    QSignalSpy failed(fixture.source.data(), &VR7DataSource::configureSequenceFailed);
    fixture.source->applyNewConfiguration(change, false);
    // The late answer tells the change taken.
    const QSharedPointer<VR7InternalConfiguration> set = fixture.source->getInternalConfiguration();
    const auto taken = [&] {
        return set->getSampleRate().toLatin1() == fields.at(0) && set->getADCGain().toLatin1() == fields.at(1)
               && set->getADCEntry().toLatin1() == fields.at(7) && set->getBDFChannel().toLatin1() == fields.at(8);
    };
    if (!QTest::qWaitFor([&] { return !failed.isEmpty(); }, 5000) || !QTest::qWaitFor(taken, 5000))
        return false;
    fixture.simulator->state().answerDelaysMs.clear();
    fixture.source->disconnectDataSource();
    if (!QTest::qWaitFor([&] { return fixture.source->getConnectionState() == DISCONNECTED; }, 5000))
        return false;
    return fixture.connectSource();
}

} // namespace

class TestVR7WorkingConfiguration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pendingConfigurationLeavesTheRecordsAsStreamed_data();
    void pendingConfigurationLeavesTheRecordsAsStreamed();
    void healthRefreshKeepsThePendingConfiguration_data();
    void healthRefreshKeepsThePendingConfiguration();
    void anotherDeviceIsReadByItsOwnConfiguration();
    void deviceLogRecordsLeaveTheWorkingConfiguration_data();
    void deviceLogRecordsLeaveTheWorkingConfiguration();
    void lateWorkingAnswerLeavesTheConfigurationSet();
    void memoryLogRecordsLeaveTheConfigurations_data();
    void memoryLogRecordsLeaveTheConfigurations();
};

void TestVR7WorkingConfiguration::pendingConfigurationLeavesTheRecordsAsStreamed_data()
{
    // The configuration sentence's fields: rate, ADC gain, LED, baud rate, network,
    // location, station, ADC input ("0" the pressure derivative, "1" the pressure),
    // pressure channel, automatic naming.
    QTest::addColumn<QByteArray>("configuration");
    // What the stream is once the device restarted.
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("sensitivity");
    QTest::addColumn<double>("rate");

    QTest::newRow("pressure channel renamed") << QByteArray("100,4,1,9600,NX,LX,SX,0,HDF,0") << "HDF" << "Pa/s"
                                              << pressureSensitivity(true, 4) << 100.0;
    QTest::newRow("pressure instead of its derivative") << QByteArray("100,4,1,9600,NX,LX,SX,1,BDF,0") << "BDF"
                                                        << "Pa" << pressureSensitivity(false, 4) << 100.0;
    QTest::newRow("ADC gain 8") << QByteArray("100,8,1,9600,NX,LX,SX,0,BDF,0") << "BDF" << "Pa/s"
                                << pressureSensitivity(true, 8) << 100.0;
    QTest::newRow("all at once, at 20 Hz") << QByteArray("20,8,1,9600,NX,LX,SX,1,HDF,0") << "HDF" << "Pa"
                                           << pressureSensitivity(false, 8) << 20.0;
}

void TestVR7WorkingConfiguration::pendingConfigurationLeavesTheRecordsAsStreamed()
{
    QFETCH(QByteArray, configuration);
    QFETCH(QString, channel);
    QFETCH(QString, unit);
    QFETCH(double, sensitivity);
    QFETCH(double, rate);

    VR7SourceFixture fixture;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    LogCapture capture;
    QVERIFY(fixture.reconnectWithConfigurationAwaitingRestart(configuration));
    // The operator hears why the records do not follow the page.
    QCOMPARE(capture.count(LogLevels::WarnToast, AwaitingRestart), 1);

    // The page shows the configuration as set...
    const QList<QByteArray> set = configuration.split(',');
    const QSharedPointer<VR7InternalConfiguration> shown = fixture.source->getInternalConfiguration();
    QCOMPARE(shown->getSampleRate().toLatin1(), set.at(0));
    QCOMPARE(shown->getADCGain().toLatin1(), set.at(1));
    QCOMPARE(shown->getADCEntry().toLatin1(), set.at(7));
    QCOMPARE(shown->getBDFChannel().toLatin1(), set.at(8));
    // ...the records mean what the device streams them with.
    QString fault = checkLiveRecords(fixture, QStringLiteral("BDF"), QStringLiteral("Pa/s"),
                                     pressureSensitivity(true, 4), 100.0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // Restarted, the device streams with the configuration set.
    QVERIFY(restartAndDisconnect(fixture));
    capture.clear();
    QVERIFY(fixture.connectSource());
    QCOMPARE(capture.count(LogLevels::WarnToast, AwaitingRestart), 0);
    fault = checkLiveRecords(fixture, channel, unit, sensitivity, rate);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestVR7WorkingConfiguration::healthRefreshKeepsThePendingConfiguration_data()
{
    pendingConfigurationLeavesTheRecordsAsStreamed_data();
}

// The refresh asks the configuration the device works with: its answer tells the health
// states and leaves the configuration as set, on the page, as it was; and so do the
// configuration lines of the stream's log records.
void TestVR7WorkingConfiguration::healthRefreshKeepsThePendingConfiguration()
{
    QFETCH(QByteArray, configuration);
    QFETCH(QString, channel);
    QFETCH(QString, unit);
    QFETCH(double, sensitivity);
    QFETCH(double, rate);
    const QByteArray streamed("100,4,1,9600,NX,LX,SX,0,BDF,0");

    VR7SourceFixture fixture;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    QVERIFY(fixture.reconnectWithConfigurationAwaitingRestart(configuration));
    QString fault = checkAfterRefresh(fixture, configuration, streamed);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    fault = checkLiveRecords(fixture, QStringLiteral("BDF"), QStringLiteral("Pa/s"), pressureSensitivity(true, 4),
                             100.0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    fault = checkAfterRefresh(fixture, configuration, streamed);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // A new connection to the device not yet restarted finds both as they were.
    fixture.source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getConnectionState(), DISCONNECTED, 5000);
    QVERIFY(fixture.connectSource());
    fault = checkAfterRefresh(fixture, configuration, streamed);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // Restarted, the device works with the configuration set.
    QVERIFY(restartAndDisconnect(fixture));
    QVERIFY(fixture.connectSource());
    fault = checkAfterRefresh(fixture, configuration, configuration);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    fault = checkLiveRecords(fixture, channel, unit, sensitivity, rate);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// A device left with a configuration awaiting its restart, then another under the same
// codes with another gain and input: nothing of the first reads the second's records.
void TestVR7WorkingConfiguration::anotherDeviceIsReadByItsOwnConfiguration()
{
    VR7SourceFixture fixture;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    QVERIFY(fixture.reconnectWithConfigurationAwaitingRestart("20,8,1,9600,NX,LX,SX,1,HDF,0"));
    QString fault = checkLiveRecords(fixture, QStringLiteral("BDF"), QStringLiteral("Pa/s"),
                                     pressureSensitivity(true, 4), 100.0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    fixture.source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getConnectionState(), DISCONNECTED, 5000);

    Vr7Simulator other;
    other.state().speed = 20.0;
    other.state().streamTickMs = 20;
    other.state().adcGain = "2";
    other.state().adcEntry = "1";
    other.state().sampleRate = "50";
    other.state().serialNumber = "VR7SIM000077";
    QVERIFY(other.listenTcp());
    fixture.source->setConfiguration(tcpConfiguration(other.tcpPort()));
    LogCapture capture;
    QVERIFY(fixture.connectSource());
    QCOMPARE(capture.count(LogLevels::WarnToast, AwaitingRestart), 0);
    QCOMPARE(fixture.source->getInternalConfiguration()->getADCGain(), QStringLiteral("2"));
    fault = checkLiveRecords(fixture, QStringLiteral("BDF"), QStringLiteral("Pa"), pressureSensitivity(false, 2), 50.0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    fixture.source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getConnectionState(), DISCONNECTED, 5000);
}

void TestVR7WorkingConfiguration::deviceLogRecordsLeaveTheWorkingConfiguration_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<bool>("lateChange");
    // What the device's log records tell: the configuration set (waiting for the restart),
    // or the one in service.
    QTest::addColumn<bool>("logTellsSet");

    const QList<QPair<const char*, QByteArray>> changes = {
        {"pressure channel renamed", "100,4,1,9600,NX,LX,SX,0,HDF,0"},
        {"ADC gain 8", "100,8,1,9600,NX,LX,SX,0,BDF,0"},
        {"pressure instead of its derivative", "100,4,1,9600,NX,LX,SX,1,BDF,0"},
        {"all at once, at 200 Hz", "200,8,1,9600,NX,LX,SX,1,HDF,0"},
    };
    for (const auto& change : changes) {
        QTest::addRow("%s, SCONF without WCONF", change.first) << change.second << false << true;
        QTest::addRow("%s, SCONF answered late", change.first) << change.second << true << true;
    }
    QTest::newRow("log records telling the stream in service")
        << QByteArray("200,8,1,9600,NX,LX,SX,1,HDF,0") << false << false;
}

// A change waiting for the device's restart, then the live stream's periodic log records,
// whose configuration line tells the change: the records go on being read by the
// configuration the stream is in, and the page goes on showing the change.
void TestVR7WorkingConfiguration::deviceLogRecordsLeaveTheWorkingConfiguration()
{
    QFETCH(QByteArray, configuration);
    QFETCH(bool, lateChange);
    QFETCH(bool, logTellsSet);

    VR7SourceFixture fixture;
    // A log record every simulated second, many within a second of the test.
    fixture.simulator->state().logPeriodMs = 1000;
    fixture.simulator->state().logTellsConfigurationAsSet = logTellsSet;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    LogCapture capture;
    if (lateChange)
        QVERIFY(reconnectAfterALateChange(fixture, configuration));
    else
        QVERIFY(fixture.reconnectWithConfigurationAwaitingRestart(configuration));
    QCOMPARE(capture.count(LogLevels::WarnToast, AwaitingRestart), 1);

    QString fault = checkLiveRecords(fixture, QStringLiteral("BDF"), QStringLiteral("Pa/s"),
                                     pressureSensitivity(true, 4), 100.0, 2);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Nothing refused, nothing read as raw counts.
    QCOMPARE(capture.count(LogLevels::Warn), 0);
    fault = checkAfterRefresh(fixture, configuration, "100,4,1,9600,NX,LX,SX,0,BDF,0");
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    fault = checkLiveRecords(fixture, QStringLiteral("BDF"), QStringLiteral("Pa/s"), pressureSensitivity(true, 4),
                             100.0, 1);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// The working configuration asked by a health refresh and answered after its time-out is
// still the working one: the configuration set, on the page, stays the change.
void TestVR7WorkingConfiguration::lateWorkingAnswerLeavesTheConfigurationSet()
{
    const QByteArray configuration("100,8,1,9600,NX,LX,SX,0,HDF,0");
    VR7SourceFixture fixture;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    QVERIFY(fixture.reconnectWithConfigurationAwaitingRestart(configuration));
    // Past the fixture's 2 s time-out; the last query's answer is slow too, so that the
    // refresh is still waiting when the late answer comes.
    fixture.simulator->state().answerDelaysMs.insert("PVR7QCONF", 3000);
    fixture.simulator->state().answerDelaysMs.insert("PVR7QPERCAL", 1900);
    const int before = fixture.simulator->receivedSentences().size();
    fixture.source->updateHealthStates();
    QVERIFY(fixture.sentencesSince(before).contains("PVR7QPERCAL"));
    const QSharedPointer<VR7InternalConfiguration> shown = fixture.source->getInternalConfiguration();
    QCOMPARE(shown->getADCGain(), QStringLiteral("8"));
    QCOMPARE(shown->getBDFChannel(), QStringLiteral("HDF"));
    fixture.simulator->state().answerDelaysMs.clear();
    const QString fault = checkAfterRefresh(fixture, configuration, "100,4,1,9600,NX,LX,SX,0,BDF,0");
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QString live = checkLiveRecords(fixture, QStringLiteral("BDF"), QStringLiteral("Pa/s"),
                                          pressureSensitivity(true, 4), 100.0);
    QVERIFY2(live.isEmpty(), qPrintable(live));
}

void TestVR7WorkingConfiguration::memoryLogRecordsLeaveTheConfigurations_data()
{
    QTest::addColumn<bool>("download");
    QTest::newRow("download") << true;
    QTest::newRow("deferred window") << false;
}

// Ten minutes of the device's memory recorded under ADC gain 8, then the live stream under
// gain 4, whose first log record is minutes away: the memory's log records tell of their own
// moment, and the live records are read at the gain the device works with.
void TestVR7WorkingConfiguration::memoryLogRecordsLeaveTheConfigurations()
{
    QFETCH(bool, download);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    SimulatedVr7Memory::fill(state, SimulatedVr7Memory::utcMs(0, 0), SimulatedVr7Memory::utcMs(10, 0),
                             SimulatedVr7Memory::PressureEnvironmentAndLog);
    state.earlierConfigurationUntilMs = SimulatedVr7Memory::utcMs(10, 0);
    state.earlierConfiguration = "100,8,1,9600,NX,LX,SX,0,BDF,0";
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    QTemporaryDir folder;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(SimulatedVr7Memory::utcMs(1, 0), Qt::UTC);
    if (download) {
        fixture.source->downloadData({"BDF"}, start, 4000.0, folder.filePath(QStringLiteral("memory.mseed")));
    } else {
        ParamAcquisitionData window;
        window.mode = DIFFERED_TIME_ACQ_MODE;
        window.startDateTime = start;
        window.durationTime = 4000.0;
        fixture.source->startAcquisition(window, {{1, fixture.channelNode(QStringLiteral("BDF"))}});
    }
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              10000);
    int logRecords = 0;
    for (const Vr7SimulatorRecord& record : fixture.simulator->sentRecords())
        logRecords += record.channel == "LOG" ? 1 : 0;
    QVERIFY(logRecords >= 2);

    QCOMPARE(fixture.source->getInternalConfiguration()->getADCGain(), QStringLiteral("4"));
    // The live stream's first log record comes ten minutes in.
    state.logPeriodMs = 600000;
    const QString fault = checkLiveRecords(fixture, QStringLiteral("BDF"), QStringLiteral("Pa/s"),
                                           pressureSensitivity(true, 4), 100.0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

HALVOREN_TEST_MAIN(TestVR7WorkingConfiguration)
#include "tst_vr7workingconfiguration.moc"
