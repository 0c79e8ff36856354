#include "LogCapture.h"
#include "TestSetup.h"
#include "VR7SourceFixture.h"

#include "records/VR7InternalConfiguration.h"

#include <QSignalSpy>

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
// the samples the simulated device took and the unit, factor and rate they must carry.
QString checkLiveRecords(VR7SourceFixture& fixture, const QString& channel, const QString& unit, double sensitivity,
                         double rate)
{
    const DataSourceNode node = fixture.channelNode(channel);
    if (!node)
        return QStringLiteral("no channel %1 in the tree").arg(channel);
    QList<DataPacket> packets;
    const QMetaObject::Connection collecting =
        QObject::connect(fixture.source.data(), &VR7DataSource::dataAvailable, fixture.source.data(),
                         [&packets](const DataPacket& packet) { packets.append(packet); });
    ParamAcquisitionData parameters;
    parameters.mode = REAL_TIME_ACQ_MODE;
    fixture.source->startAcquisition(parameters, {{1, node}});
    const bool came = QTest::qWaitFor([&packets] { return packets.size() >= 3; }, 10000);
    QObject::disconnect(collecting);
    fixture.source->stopAcquisition();
    if (!QTest::qWaitFor([&fixture] { return fixture.source->getAcquisitionState() == ACQUISITION_OFF; }, 5000))
        return QStringLiteral("the stream did not stop");
    if (!came)
        return QStringLiteral("%1 records of %2, not 3").arg(packets.size()).arg(channel);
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

HALVOREN_TEST_MAIN(TestVR7WorkingConfiguration)
#include "tst_vr7workingconfiguration.moc"
