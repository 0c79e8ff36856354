/*
 * Provides tests with data sources, fake or VR7, driven through the application's own
 * DataSourceController, and with the nodes, samples and calibration states that come from them. A
 * test first installs drivers, then connects a source, offers devices, and feeds the channels
 * acquired from them or completes a calibration run. Each step waits in a running event loop until
 * the controller or manager shows the result, and reports failure by false or null. The steps
 * taking a fake source accept null and return false, so a failed connection can be passed straight
 * on.
 */
#include "TestSources.h"

#include "TestFileNode.h"
#include "SelectionTreePath.h"
#include "TestInstallation.h"

#include "DataSourceController.h"
#include "DataSourceDriverManager.h"
#include "IDataManager.h"
#include "IDataSourceDriver.h"
#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"
#include "calibration/CalibrationManager.h"
#include "data/DataContainer.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "visualization/VisualizationController.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

const int TimeoutMs = 5000;
// Both the number of samples sent to each channel and the count waited for afterwards.
const int SamplesPerChannel = 40;

DataSourceController* controller()
{
    return DataSourceController::instance();
}

// Makes a source; one active before lets its device go first, and the new one is made once
// it is gone (bounded by the command's time-out and the controller's own bound).
bool createSource(const QString& driverName, bool autoConnect, const Configuration& settings)
{
    // The spy exists before the call, so that it is already connected when the old source begins
    // to unload. If nothing is unloading after the call, there is no wait and only the active
    // state decides.
    QSignalSpy unloaded(controller(), &DataSourceController::dataSourceUnloaded);
    controller()->createDataSource(driverName, autoConnect, settings);
    if (controller()->isDataSourceUnloading() && !unloaded.wait(30000))
        return false;
    return controller()->isDataSourceActive();
}

} // namespace

void TestSources::installDrivers(const TestInstallation& installation, Drivers drivers)
{
    const QString plugins = installation.path(QStringLiteral("plugins"));
    // The installation links the whole test plug-in folder; each driver is linked alone here.
    QFile::remove(plugins);
    // Now a real folder, private to this installation, so the links below do not touch the test
    // build. The drivers are flags and may be combined; with none set the folder stays empty.
    QDir().mkpath(plugins);
    if (drivers.testFlag(FakeDriver)) {
        const QDir built(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
        for (const QString& library : built.entryList({QStringLiteral("*fake-driver*")}))
            QFile::link(built.filePath(library), plugins + QLatin1Char('/') + library);
    }
    if (drivers.testFlag(Vr7Driver))
        QFile::link(QStringLiteral(HALVOREN_STAGE_DIR "/plugins/libHalvoren-VR7.so"),
                    plugins + QStringLiteral("/libHalvoren-VR7.so"));
}

IFakeDataSourceControl* TestSources::connectFakeSource()
{
    // Auto-connect is on, so unlike in connectVr7() no separate connect command follows, only the
    // wait for the state.
    if (!createSource(QStringLiteral("FakeDriver"), true, Configuration{{"port", "A"}}))
        return nullptr;
    if (!QTest::qWaitFor([] { return controller()->getDataSourceConnectedState() == CONNECTED; }, TimeoutMs))
        return nullptr;
    // The plug-in's root object is one per process: a second loader finds the source it made.
    DataSourceDriverManager drivers;
    drivers.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    // The loaded driver is first cast to QObject, which qobject_cast needs to reach the control
    // interface. A driver that is not loaded or has no such interface ends as null.
    auto* driver = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load(QStringLiteral("FakeDriver"))));
    return driver ? qobject_cast<IFakeDataSourceControl*>(driver->lastDataSource()) : nullptr;
}

bool TestSources::connectVr7(quint16 tcpPort)
{
    const Configuration settings{{QStringLiteral("Protocol"), QStringLiteral("TCP/IP")},
                                 {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")},
                                 {QStringLiteral("TCPPort"), int(tcpPort)},
                                 {QStringLiteral("Timeout"), 5000}};
    if (!createSource(QStringLiteral("VR7 Driver"), false, settings))
        return false;
    // The source was made without auto-connect, so the connection is requested here, once the
    // source is known to be active.
    controller()->connectDataSource();
    return QTest::qWaitFor([] { return controller()->getDataSourceConnectedState() == CONNECTED; }, TimeoutMs);
}

// Builds the tree name / network / station / 00 / channel, marking each level below the root with
// its node type. With no channels the location is left out too and the station is a leaf. The
// channels carry the DATA feature, by which feedAcquiredChannels() later finds its nodes.
DataSourceNode TestSources::device(const QString& name, const QString& network, const QString& station,
                                   int stationFeatures, const QStringList& channels)
{
    auto root = TestFileNode::create(name);
    auto networkNode = root->addChild(network);
    networkNode->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::NETWORK);
    auto stationNode = networkNode->addChild(station, stationFeatures);
    stationNode->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::STATION);
    if (!channels.isEmpty()) {
        auto location = stationNode->addChild(QStringLiteral("00"));
        location->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::LOCALISATION);
        for (const QString& channel : channels)
            location->addChild(channel, IDataSourceNode::DATA)
                ->setProperty(IDataSourceNode::NodeTypeProperty, IDataSourceNode::CHANNEL);
    }
    return root;
}

bool TestSources::offer(IFakeDataSourceControl* source, const QList<DataSourceNode>& devices)
{
    if (!source)
        return false;
    // The nodes are set before the announcement, so that whoever reacts to it finds the new list.
    source->setAvailableNodes(devices);
    source->announceAvailableNodesChanged();
    const IDataManager* manager = controller()->getDataManager();
    return QTest::qWaitFor(
        [&] { return manager->getDataSourceAvailableNodesItemsRoot().size() == devices.size(); }, TimeoutMs);
}

SelectionTreeWidgetItem* TestSources::sourceItem(const QStringList& path)
{
    const IDataManager* manager = controller()->getDataManager();
    if (!manager)
        return nullptr;
    return SelectionTreePath::find(manager->getDataSourceAvailableNodesItemsRoot(), path);
}

bool TestSources::feedAcquiredChannels(IFakeDataSourceControl* source, double t0,
                                       VisualizationController* visualization)
{
    const IDataManager* manager = controller()->getDataManager();
    if (!source || !manager)
        return false;
    const QList<NodeIdentifier> ids = manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).keys();
    // All packets are sent before the first wait. Each channel gets the ramp 0 to 39, starting at
    // t0 in milliseconds.
    for (NodeIdentifier id : ids) {
        DataPacket packet;
        packet.nodeId = id;
        packet.frequency = 10.0;
        packet.timestamp = t0;
        packet.unit = QStringLiteral("Pa");
        packet.sensibility = 2.5e-06;
        for (int i = 0; i < SamplesPerChannel; ++i)
            packet.values.append(i);
        source->sendPacket(packet);
    }
    for (NodeIdentifier id : ids) {
        const bool stored = QTest::qWaitFor(
            [&] {
                // Fetched again at each poll, as there may be no container until the packet is
                // handled. The count must be exactly 40, so the channels are expected to hold no
                // samples beforehand.
                const PDataContainer data = manager->getData(id);
                return data && data->pointsCount() == SamplesPerChannel;
            },
            TimeoutMs);
        if (!stored)
            return false;
    }
    // At 10 Hz the samples are 100 ms apart, so the last of the 40 lies 39 * 100 = 3900 ms after
    // t0 and the view spans exactly the samples.
    if (visualization)
        visualization->setView(QDateTime::fromMSecsSinceEpoch(qint64(t0)),
                               QDateTime::fromMSecsSinceEpoch(qint64(t0) + 3900));
    // Without an acquired channel the loops do nothing, and this makes the call fail instead of
    // passing on no data.
    return !ids.isEmpty();
}

bool TestSources::completeCalibrationRun(IFakeDataSourceControl* source, CalibrationManager* calibrations,
                                         double start, double end, const CalibrationConfiguration& parameters)
{
    if (!source || !calibrations)
        return false;
    // Both spies are made before the command, so that an answer given during the call itself is
    // also recorded.
    QSignalSpy completed(calibrations, &CalibrationManager::calibrationCompleted);
    QSignalSpy answered(controller(), &DataSourceController::dataSourceCalibrationStateChanged);
    // The fake source answers the command with a start of its own: the run's start follows it.
    if (!calibrations->executeCalibration(QStringLiteral("Sinus"), parameters)
        || !QTest::qWaitFor([&] { return calibrations->isCalibrationRunning() && !answered.isEmpty(); }, TimeoutMs))
        return false;
    // These two changes set the bounds of the run. Sent before the source's own answer, the given
    // start could be replaced by the one in that answer, hence the wait for both conditions above.
    source->changeCalibrationState(CALIBRATION_ON, start);
    source->changeCalibrationState(CALIBRATION_OFF, end);
    return QTest::qWaitFor([&completed] { return !completed.isEmpty(); }, TimeoutMs);
}
