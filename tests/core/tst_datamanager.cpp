/*
 * Exercises DataManager with its controllers, a fake driver plugin and a small import format.
 * Before each test a new manager is wired to new controllers and a data source is created;
 * afterwards they are torn down in a fixed order. Tests select channels through tree items, then
 * feed packets either directly with processDataPackets(), whose effects are checked at once, or
 * through the fake source or an imported file, whose effects are waited for. Identifiers start
 * again at 1 with each new manager, which is why tests can write them as plain numbers.
 */
#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"
#include "LogCapture.h"
#include "TestFileNode.h"
#include "TestSetup.h"

#include "DataManager.h"
#include "DataSourceController.h"
#include "DataSourceDriverManager.h"
#include "HealthStateContainer.h"
#include "IDataSourceDriver.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "io/ImportData.h"
#include "io/ImportDataController.h"
#include "io/ReaderFactory.h"
#include "io/RecordDataController.h"
#include "io/SaveDataController.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

using namespace Halvoren::Core::Log;

// Reads the test's node files: a first line "TESTNODES", then one "station/channel" per line.
// Each channel's data is three continuous blocks of ten samples at 10 Hz.
class TestNodesReader : public ImportData
{
    Q_OBJECT
public:
    // trimmed() drops the line ending before the comparison. A file that cannot be opened gives
    // false without being read.
    static bool fileMatch(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readLine().trimmed() == "TESTNODES";
    }

    // Must run before readInfo(), which opens m_path and adds stations under m_root.
    void initialize(const QFileInfo& fileInfo) override
    {
        m_path = fileInfo.canonicalFilePath();
        m_root = TestFileNode::create(fileInfo.fileName(), 0, m_path);
    }
    void setCompleteName(QString completeName) override { m_completeName = completeName; }
    void setNodeIdentifier(unsigned int nodeId) override { m_nodeId = nodeId; }
    DataSourceNode getNode() override { return m_root; }
    QList<QSharedPointer<IDataSourceNode> > getAcquirableNodes() override { return m_acquirable; }

public Q_SLOTS:
    // Builds the tree under the root: "STA/BDF" and "STA/BDA" give one station STA with two
    // channels. Both signals are emitted even when the file could not be opened, in which case the
    // root simply has no children.
    void readInfo() override
    {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            file.readLine();
            while (!file.atEnd()) {
                const QStringList names = QString::fromUtf8(file.readLine().trimmed()).split(QLatin1Char('/'));
                // Lines that do not split into exactly two names are skipped; an empty line yields
                // a single empty name.
                if (names.size() != 2)
                    continue;
                // Starts null for every line, so a station is created only when the search among
                // the root's children finds none of that name.
                QSharedPointer<TestFileNode> station;
                for (const DataSourceNode& node : m_root->getNodes()) {
                    if (node->getName() == names[0])
                        station = node.staticCast<TestFileNode>();
                }
                if (!station)
                    station = m_root->addChild(names[0]);
                // Channels alone are listed as acquirable; the stations just group them.
                m_acquirable.append(station->addChild(names[1], IDataSourceNode::DATA));
            }
        }
        Q_EMIT newNodeDetected();
        Q_EMIT fileAtEnd();
    }

    void read() override
    {
        // Block n covers 1000n to 1000n + 900 ms, so the next sample is due exactly where block n
        // + 1 starts. The container can therefore join the blocks into one chain of 30 points, a
        // number several tests wait for.
        for (int block = 0; block < 3; ++block) {
            DataPacket packet;
            packet.nodeId = m_nodeId;
            packet.frequency = 10.0;
            packet.timestamp = 1000.0 * block;
            packet.unit = QStringLiteral("Pa");
            packet.sensibility = 1.0;
            // Values run on across the blocks: 0 to 9, 10 to 19, 20 to 29.
            for (int i = 0; i < 10; ++i)
                packet.values.append(block * 10 + i);
            Q_EMIT dataProduced(packet);
        }
        Q_EMIT fileAtEnd();
    }

private:
    QString m_path;
    QString m_completeName;
    unsigned int m_nodeId = 0;
    QSharedPointer<TestFileNode> m_root;
    QList<QSharedPointer<IDataSourceNode> > m_acquirable;
};

// A controller of the test's own, so each test starts with a fresh one.
class ScopedController : public DataSourceController
{
public:
    // The public destructor is what lets the QScopedPointer in TestDataManager delete the
    // controller.
    ScopedController() = default;
    ~ScopedController() override = default;
};

// The import controller with the test's file format registered.
class TestImportDataController : public ImportDataController
{
public:
    // Registration happens in the constructor, so the format is known before a test can call
    // loadNodes().
    TestImportDataController() { readerFactory().registerReader<TestNodesReader>(); }
};

class TestDataManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void checkingAStationSelectsItsFirstEightChannels();
    void identifiersAreNeverReused();
    void aBatchAnnouncesEachNodeOnce();
    void packetsOfUnknownNodesAreDropped();
    void liveAndImportedPacketsReachTheirContainers();
    void unitOverrideActsAtOnceAndOnLaterSelections();
    void overridesOfUnselectedIdentifiersAreDefaults();
    void settingsMadeBeforeSelectionApplyToTheNewContainer();
    void checkBoxesAreDerivedFromTheDataManager_data();
    void checkBoxesAreDerivedFromTheDataManager();
    void aRequestEqualToTheShownStateChangesNothing();
    void disconnectionEmptiesTheDeviceTreeAndKeepsImports();
    void preparingAnAcquisitionReleasesFormerContainers();
    void queuedImportedPacketsSurviveADisconnection();
    void importingWhileSixAreSelectedAcquiresTwo();
    void aFileNoReaderRecognisesAddsNoTree();
    void removingAnImportedIdentifierUnchecksItsItem();
    void healthStatesAreKeptPerPacket();
    void aRefreshKeepsItemsAndSelections();

private:
    // A device tree offered by the fake source: device, then one station carrying health
    // states with `channels` sample channels (or the channels right under the device).
    void offerDeviceTree(int channels, bool withStation = true);
    SelectionTreeWidgetItem* deviceItem(int row) const;
    QString writeNodeFile(const QStringList& lines);
    void importFile(const QStringList& lines);
    static DataPacket packet(NodeIdentifier id, double timestamp, int samples = 10);
    // The first served value of the node's data.
    double firstValue(NodeIdentifier id) const;

    // The driver, the temporary directory and the file counter last for the whole run; init()
    // replaces the manager, the controllers and the fake source.
    IFakeDriverControl* m_driver = nullptr;
    IFakeDataSourceControl* m_fake = nullptr;
    QScopedPointer<ScopedController> m_controller;
    // A QPointer, so it turns null by itself when cleanup() deletes the manager.
    QPointer<DataManager> m_manager;
    TestImportDataController* m_import = nullptr;
    SaveDataController* m_save = nullptr;
    RecordDataController* m_record = nullptr;
    QSharedPointer<TestFileNode> m_device;
    // The same node as m_device when the tree has no station level; deviceItem() compares the two
    // to know how deep the channels are.
    QSharedPointer<TestFileNode> m_station;
    QTemporaryDir m_files;
    // Not reset between tests, so file names never repeat within a run.
    int m_fileCount = 0;
};

void TestDataManager::initTestCase()
{
    DataSourceDriverManager drivers;
    drivers.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    // One root object per process: the controllers' loads give this same driver.
    m_driver = qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load(QStringLiteral("FakeDriver"))));
    // The cast gives null when the loaded object does not offer the fake's control interface. A
    // failure here makes Qt Test skip the test functions, which all depend on m_driver.
    QVERIFY(m_driver);
}

// Wires both directions, the manager into each controller and each controller into the manager,
// before the data source is created, so that anything the source reports finds its way to the
// manager.
void TestDataManager::init()
{
    m_manager = new DataManager;
    m_import = new TestImportDataController;
    m_save = new SaveDataController;
    m_record = new RecordDataController;
    m_controller.reset(new ScopedController);
    m_controller->setDataManager(m_manager);
    m_controller->initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    m_manager->setDataSourceController(m_controller.data());
    m_import->setDataManager(m_manager);
    m_manager->setImportDataController(m_import);
    m_save->setDataManager(m_manager);
    m_manager->setSaveDataController(m_save);
    m_record->setDataManager(m_manager);
    m_manager->setRecordDataController(m_record);

    m_controller->createDataSource(QStringLiteral("FakeDriver"), false, Configuration());
    QVERIFY(m_controller->isDataSourceActive());
    // Read again for each test, because cleanup() waited until the former source was gone. It has
    // to follow createDataSource(), as the driver hands out the source it created last.
    m_fake = qobject_cast<IFakeDataSourceControl*>(m_driver->lastDataSource());
    QVERIFY(m_fake);
}

// The order matters: first the live source, then the import readers, then the manager they feed,
// and last the save and record controllers. Each wait lets work in other threads end before the
// next object goes.
void TestDataManager::cleanup()
{
    m_controller.reset();
    // The source may outlive its controller for a moment, so its end is waited for, up to 5 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_driver->liveDataSources(), 0, 5000);
    delete m_import; // waits for its reader threads
    m_import = nullptr;
    delete m_manager;
    // The manager's data worker is deleted in this thread once its loop has ended.
    QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 5000);
    // Events still posted to this thread are delivered now and not in the middle of the next test.
    QCoreApplication::sendPostedEvents();
    delete m_save;
    delete m_record;
    // Drops the test's own references to the nodes. Both may name the same node, which shared
    // ownership allows.
    m_device.reset();
    m_station.reset();
}

// Builds VR7 / XX.STA_00 / C0, C1 and so on, or hangs the channels straight under VR7. Without a
// station, selecting channels uses up no identifier for health states, so the first channel
// checked gets 1, the second 2. The tree items can be used as soon as this returns.
void TestDataManager::offerDeviceTree(int channels, bool withStation)
{
    m_device = TestFileNode::create(QStringLiteral("VR7"));
    // Without a station m_station is an alias of the device, so the loop below serves both shapes.
    m_station = withStation ? m_device->addChild(QStringLiteral("XX.STA_00"), IDataSourceNode::HEALTHSTATE) : m_device;
    for (int i = 0; i < channels; ++i)
        m_station->addChild(QStringLiteral("C%1").arg(i), IDataSourceNode::DATA);
    // The fake only holds the tree; updateDataSourceNodes() makes the manager fetch it and build
    // the items.
    m_fake->setAvailableNodes({m_device});
    m_manager->updateDataSourceNodes();
}

// A channel item of the offered tree, by row.
SelectionTreeWidgetItem* TestDataManager::deviceItem(int row) const
{
    // value(0) gives null on an empty list, and child() gives null for a row that does not exist,
    // so a missing item comes back as null.
    QTreeWidgetItem* parent = m_manager->getDataSourceAvailableNodesItemsRoot().value(0);
    // One more level to go down when the channels sit below a station.
    if (parent && m_station != m_device)
        parent = parent->child(0);
    return parent ? dynamic_cast<SelectionTreeWidgetItem*>(parent->child(row)) : nullptr;
}

// Returns the path of a new file, or an empty string if it could not be opened for writing. The
// local QFile closes on return, so the content is written out before an importer opens the path.
QString TestDataManager::writeNodeFile(const QStringList& lines)
{
    const QString path = m_files.filePath(QStringLiteral("file%1.nodes").arg(++m_fileCount));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    file.write("TESTNODES\n");
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    return path;
}

// Waits until the file's tree has appeared, not until its samples are read. Tests that need the
// data wait for pointsCount() afterwards.
void TestDataManager::importFile(const QStringList& lines)
{
    // Taken before loading, so the wait works whatever was imported earlier in the same test.
    const int roots = m_manager->getImportAvailableNodesItemsRoot().size();
    m_import->loadNodes(writeNodeFile(lines));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->getImportAvailableNodesItemsRoot().size(), roots + 1, 5000);
}

DataPacket TestDataManager::packet(NodeIdentifier id, double timestamp, int samples)
{
    DataPacket packet;
    packet.nodeId = id;
    packet.frequency = 10.0;
    packet.timestamp = timestamp;
    packet.unit = QStringLiteral("Pa");
    packet.sensibility = 2.0;
    packet.values = QVector<double>(samples, 1.0);
    return packet;
}

// Call it once a packet has been stored, since first() needs a chain to exist. The value is copied
// out before the lock is released.
double TestDataManager::firstValue(NodeIdentifier id) const
{
    const PDataContainer container = m_manager->getData(id);
    container->lockForRead();
    const double value = container->packets().first()->datas().first().value(0);
    container->unlock();
    return value;
}

void TestDataManager::checkingAStationSelectsItsFirstEightChannels()
{
    offerDeviceTree(10);
    // Created after the tree was offered, so it counts just the effects of the clicks below.
    QSignalSpy selectionChanged(m_manager.data(), &IDataManager::selectedNodesChanged);
    SelectionTreeWidgetItem* stationItem = deviceItem(0)->parent() ? static_cast<SelectionTreeWidgetItem*>(deviceItem(0)->parent()) : nullptr;
    QVERIFY(stationItem);
    LogCapture log;
    const QString limitToast = QStringLiteral("8 voies au plus sont sélectionnées à la fois. Décochez une voie pour "
                                              "libérer une place.");

    stationItem->setCheckState(0, Qt::Checked);
    // The two channels left out are told once, for the one click.
    QCOMPARE(log.count(LogLevels::WarnToast, limitToast), 1);

    // The station is acquired too but does not count against the limit of eight, which is for
    // sample channels.
    QCOMPARE(m_manager->getNumberOfAcquirabletNodesSelected(), 8);
    QCOMPARE(m_manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).size(), 8);
    for (int row = 0; row < 10; ++row)
        QCOMPARE(deviceItem(row)->checkState(0), row < 8 ? Qt::Checked : Qt::Unchecked);
    QCOMPARE(stationItem->checkState(0), Qt::PartiallyChecked);
    // The station carries the health states: it is acquired with its channels.
    const AcquisitionNodes healthStates = m_manager->getDataSourceAcquiredNodes(IDataSourceNode::HEALTHSTATE);
    QCOMPARE(healthStates.size(), 1);
    // The conversion gives both sides the same pointer type, as QCOMPARE requires.
    QCOMPARE(healthStates.first(), DataSourceNode(m_station));
    // One signal per node acquired: eight channels and one station.
    QCOMPARE(selectionChanged.count(), 9);
    // The controller passed the selection on to the source.
    QTRY_VERIFY_WITH_TIMEOUT(m_fake->receivedCommands().contains(
                                 QStringLiteral("setListenedHealthStateNodes %1").arg(healthStates.firstKey())),
                             5000);

    // The limit holds for a later click too.
    deviceItem(9)->setCheckState(0, Qt::Checked);
    // A refused item goes back to unchecked, so the box keeps showing what is really acquired.
    QCOMPARE(deviceItem(9)->checkState(0), Qt::Unchecked);
    QCOMPARE(m_manager->getNumberOfAcquirabletNodesSelected(), 8);
    QCOMPARE(log.count(LogLevels::WarnToast, limitToast), 2);
    // Checking a channel already selected refuses nothing.
    deviceItem(3)->setCheckState(0, Qt::Checked);
    // Counted over the whole level this time: still the two messages from before.
    QCOMPARE(log.count(LogLevels::WarnToast), 2);

    // Unchecking the parent releases everything, the station included.
    stationItem->setCheckState(0, Qt::Unchecked);
    QCOMPARE(m_manager->getNumberOfAcquirabletNodesSelected(), 0);
    QVERIFY(m_manager->getNodesToVisualizes(IDataSourceNode::NodeFeatures(0xFF)).isEmpty());
}

// Every selection takes a new number, even for a node that was selected before. Late packets of an
// earlier selection can thus not end up in the container of a later one.
void TestDataManager::identifiersAreNeverReused()
{
    offerDeviceTree(2);
    deviceItem(0)->setCheckState(0, Qt::Checked);
    // The channel first, then its station.
    QCOMPARE(m_manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).keys(), QList<NodeIdentifier>{1});
    QCOMPARE(m_manager->getDataSourceAcquiredNodes(IDataSourceNode::HEALTHSTATE).keys(), QList<NodeIdentifier>{2});
    QVERIFY(m_manager->getData(1));
    QVERIFY(!m_manager->getData(2)); // health states only: no data container
    // The complete name joins the node names from the device down to the channel with slashes.
    QCOMPARE(m_manager->getCompleteName(1), QStringLiteral("VR7/XX.STA_00/C0"));

    deviceItem(0)->setCheckState(0, Qt::Unchecked);
    // The station was acquired along with its channel and is released with the last one.
    QVERIFY(m_manager->getNodesToVisualizes(IDataSourceNode::NodeFeatures(0xFF)).isEmpty());
    deviceItem(0)->setCheckState(0, Qt::Checked);
    // Numbers 1 and 2 are spent, so the same channel now gets 3, and the old number no longer
    // leads to a container.
    QCOMPARE(m_manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).keys(), QList<NodeIdentifier>{3});
    QVERIFY(!m_manager->getData(1));
    QVERIFY(m_manager->getData(3));
}

void TestDataManager::aBatchAnnouncesEachNodeOnce()
{
    // No station, so the five channels get exactly the numbers 1 to 5.
    offerDeviceTree(5, false);
    for (int row = 0; row < 5; ++row)
        deviceItem(row)->setCheckState(0, Qt::Checked);
    QCOMPARE(m_manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).keys(), (QList<NodeIdentifier>{1, 2, 3, 4, 5}));

    QSignalSpy changed(m_manager.data(), &IDataManager::dataChanged);
    // Node 5 appears twice in the batch, on both sides of node 2, to separate grouping by node
    // from the order of arrival.
    m_manager->processDataPackets({packet(5, 0.0), packet(2, 0.0), packet(5, 1000.0)});

    QCOMPARE(changed.count(), 2);
    // Signals come in ascending identifier order, 2 before 5, although a packet of node 5 was
    // first in the batch.
    QCOMPARE(changed.at(0).at(0).value<NodeIdentifier>(), NodeIdentifier(2));
    QCOMPARE(changed.at(1).at(0).value<NodeIdentifier>(), NodeIdentifier(5));
    QCOMPARE(m_manager->getData(2)->pointsCount(), 10);
    // Both blocks of node 5 in their order form one gap-free chain.
    QCOMPARE(m_manager->getData(5)->pointsCount(), 20);
    QCOMPARE(m_manager->getData(5)->count(), 1);
}

void TestDataManager::packetsOfUnknownNodesAreDropped()
{
    offerDeviceTree(2, false);
    deviceItem(0)->setCheckState(0, Qt::Checked);
    deviceItem(1)->setCheckState(0, Qt::Checked);
    // Number 2 was given and then released, whereas 42 below was never given. Both have to be
    // treated alike.
    deviceItem(1)->setCheckState(0, Qt::Unchecked);

    LogCapture log;
    QSignalSpy changed(m_manager.data(), &IDataManager::dataChanged);
    m_manager->processDataPackets({packet(2, 0.0), packet(42, 0.0)});

    // A batch without a known node announces nothing.
    QCOMPARE(changed.count(), 0);
    QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("Données associées au noeud 2, noeud inexistant pour l'acquisition")));
    QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("Données associées au noeud 42, noeud inexistant pour l'acquisition")));
    // The channel still selected must not receive the samples of the dropped packets.
    QCOMPARE(m_manager->getData(1)->pointsCount(), 0);
}

void TestDataManager::liveAndImportedPacketsReachTheirContainers()
{
    offerDeviceTree(1, false);
    deviceItem(0)->setCheckState(0, Qt::Checked);
    // Takes the full path from the source through the controller to the manager, so the result is
    // waited for and not read at once.
    m_fake->sendPacket(packet(1, 0.0, 25));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->getData(1)->pointsCount(), 25, 5000);
    QCOMPARE(m_manager->getData(1)->unit(), QStringLiteral("Pa"));

    // An imported file's channel checks itself and its data is read in a reader thread.
    importFile({QStringLiteral("STA/BDF")});
    const AcquisitionNodes imported = m_manager->getImportAcquiredNodes(IDataSourceNode::DATA);
    QCOMPARE(imported.size(), 1);
    // The name file1.nodes holds because no test slot declared earlier writes a node file. An
    // importing test placed before this one would raise the number.
    QCOMPARE(m_manager->getCompleteName(imported.firstKey()), QStringLiteral("file1.nodes/STA/BDF"));
    // 30 points are the reader's three blocks of ten; the next check shows that they were joined
    // into one chain.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->getData(imported.firstKey())->pointsCount(), 30, 5000);
    QCOMPARE(m_manager->getData(imported.firstKey())->count(), 1);
}

void TestDataManager::unitOverrideActsAtOnceAndOnLaterSelections()
{
    offerDeviceTree(1, false);
    SelectionTreeWidgetItem* item = deviceItem(0);
    item->setCheckState(0, Qt::Checked);
    m_manager->processDataPackets({packet(1, 0.0)});
    // Held for the next steps: the override has to show in this very container, without fetching
    // it again.
    const PDataContainer first = m_manager->getData(1);
    QCOMPARE(first->unit(), QStringLiteral("Pa"));

    QSignalSpy changed(m_manager.data(), &IDataManager::dataChanged);
    OverridingParameters overriding;
    overriding.isOverriddenUnit = true;
    overriding.unit = QStringLiteral("hPa");
    item->setOverridingParameters(overriding);
    QCOMPARE(first->unit(), QStringLiteral("hPa"));
    // A change of setting is announced as a change of data, exactly once.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<NodeIdentifier>(), NodeIdentifier(1));
    QCOMPARE(m_manager->getOverridingParameters(NodeIdentifier(1)).unit, QStringLiteral("hPa"));

    // A later selection gets a fresh container carrying the setting.
    item->setCheckState(0, Qt::Unchecked);
    item->setCheckState(0, Qt::Checked);
    // The second selection of the same channel has number 2, with an empty container, as samples
    // are not carried over.
    const NodeIdentifier id = m_manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).firstKey();
    QCOMPARE(id, NodeIdentifier(2));
    QCOMPARE(m_manager->getData(id)->unit(), QStringLiteral("hPa"));
    QCOMPARE(m_manager->getData(id)->pointsCount(), 0);

    // Clearing the override gives back the packets' own unit.
    m_manager->processDataPackets({packet(id, 0.0)});
    // The flag decides, not the text: the unit field still says hPa but no longer applies. The
    // packet processed just before supplies the Pa to return to.
    overriding.isOverriddenUnit = false;
    item->setOverridingParameters(overriding);
    QCOMPARE(m_manager->getData(id)->unit(), QStringLiteral("Pa"));
}

void TestDataManager::overridesOfUnselectedIdentifiersAreDefaults()
{
    offerDeviceTree(1, false);
    SelectionTreeWidgetItem* item = deviceItem(0);
    OverridingParameters overriding;
    overriding.isOverriddenSensitivity = true;
    overriding.sensitivity = 0.5;
    // Set while the channel is not selected, so there is no identifier yet; the setting is kept
    // with the node.
    item->setOverridingParameters(overriding);
    item->setCheckState(0, Qt::Checked);
    // While the channel is selected, the same setting can be read through its identifier.
    QCOMPARE(m_manager->getOverridingParameters(NodeIdentifier(1)).sensitivity, 0.5);
    item->setCheckState(0, Qt::Unchecked);

    LogCapture log;
    // Once the channel is released, number 1 leads to no node: the answer is a set of default
    // parameters and an error in the log.
    const OverridingParameters afterwards = m_manager->getOverridingParameters(NodeIdentifier(1));
    QVERIFY(!afterwards.isOverriddenSensitivity);
    QVERIFY(log.contains(LogLevels::Error, QStringLiteral("noeud d'identifiant 1 car il n'a pas été trouvé")));
    QVERIFY(item->getOverridingParameters().isOverriddenSensitivity); // kept for the node
}

void TestDataManager::settingsMadeBeforeSelectionApplyToTheNewContainer()
{
    offerDeviceTree(1, false);
    SelectionTreeWidgetItem* item = deviceItem(0);
    OverridingParameters overriding;
    overriding.isOverriddenUnit = true;
    overriding.unit = QStringLiteral("mbar");
    overriding.isOverriddenSensitivity = true;
    overriding.sensitivity = 0.5;
    // Neither this call nor the filter setting below has a container to act on yet. Both must be
    // applied when the selection creates one.
    item->setOverridingParameters(overriding);
    FilteringParameters filtering;
    filtering.isFilteringEnabled = true;
    filtering.filterType = HighPass;
    filtering.fmin = 0.1;
    item->setFilteringParameter(filtering);

    item->setCheckState(0, Qt::Checked);
    // No packet has arrived, so the unit can only come from the override.
    QCOMPARE(m_manager->getData(1)->unit(), QStringLiteral("mbar"));
    // The high-pass filter moves a constant signal away from its physical value.
    m_manager->processDataPackets({packet(1, 0.0)});
    // Unfiltered, the first value would be 1 x 0.5 = 0.5, so a clear distance from 0.5 shows that
    // the filter was set up before the packet came in.
    QVERIFY(qAbs(firstValue(1) - 0.5) > 1e-3);

    QSignalSpy changed(m_manager.data(), &IDataManager::dataChanged);
    // No new packet follows: switching the filter off must give the unfiltered value back from the
    // samples already stored.
    filtering.isFilteringEnabled = false;
    item->setFilteringParameter(filtering);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(firstValue(1), 0.5); // raw 1 x overridden sensitivity
    QCOMPARE(item->childCount(), 2); // unit and sensitivity lines, no filter line
}

void TestDataManager::checkBoxesAreDerivedFromTheDataManager_data()
{
    QTest::addColumn<QList<int> >("checkedRows");
    QTest::addColumn<int>("parentState");
    // A parent is unchecked, partially checked or checked depending on whether none, some or all
    // of its channels are acquired.
    QTest::newRow("none") << QList<int>{} << int(Qt::Unchecked);
    QTest::newRow("one of three") << QList<int>{1} << int(Qt::PartiallyChecked);
    QTest::newRow("all three") << QList<int>{0, 1, 2} << int(Qt::Checked);
}

void TestDataManager::checkBoxesAreDerivedFromTheDataManager()
{
    QFETCH(QList<int>, checkedRows);
    QFETCH(int, parentState);

    offerDeviceTree(3);
    auto* stationItem = static_cast<SelectionTreeWidgetItem*>(deviceItem(0)->parent());
    // Children are in the same order as the item rows, so channels[row] belongs to
    // deviceItem(row).
    const QList<DataSourceNode> channels = m_station->getNodes();
    for (int row : checkedRows)
        deviceItem(row)->setCheckState(0, Qt::Checked);

    for (int row = 0; row < 3; ++row) {
        // The manager's list of acquired nodes is the reference; the check boxes are compared with
        // it and not with the clicks.
        const bool acquired = m_manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).values().contains(channels[row]);
        QCOMPARE(acquired, checkedRows.contains(row));
        QCOMPARE(deviceItem(row)->checkState(0), acquired ? Qt::Checked : Qt::Unchecked);
    }
    QCOMPARE(int(stationItem->checkState(0)), parentState);
    // The device shows the aggregate of its station.
    QCOMPARE(int(m_manager->getDataSourceAvailableNodesItemsRoot().first()->checkState(0)), parentState);

    // A click, as the view sends it: a partially checked or checked parent unselects
    // everything below it, an unchecked one selects everything.
    stationItem->setCheckState(0, parentState == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // In the partial case the request is Checked, yet the result is Unchecked: with one of three
    // channels selected, the click releases that one and leaves 0.
    const Qt::CheckState afterClick = parentState == Qt::Unchecked ? Qt::Checked : Qt::Unchecked;
    QCOMPARE(stationItem->checkState(0), afterClick);
    QCOMPARE(m_manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).size(), afterClick == Qt::Checked ? 3 : 0);
}

void TestDataManager::aRequestEqualToTheShownStateChangesNothing()
{
    offerDeviceTree(1, false);
    deviceItem(0)->setCheckState(0, Qt::Checked);
    // Created after the first selection, so any signal it sees comes from the repeated request.
    QSignalSpy selectionChanged(m_manager.data(), &IDataManager::selectedNodesChanged);
    deviceItem(0)->setCheckState(0, Qt::Checked);
    QCOMPARE(selectionChanged.count(), 0);
    // The number is still 1. Releasing the channel and selecting it again would have given 2.
    QCOMPARE(m_manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).keys(), QList<NodeIdentifier>{1});
}

void TestDataManager::disconnectionEmptiesTheDeviceTreeAndKeepsImports()
{
    // The source has to be connected first, so that the later DISCONNECTED is a real change of
    // state. The wait is needed because the state does not reach the controller at once.
    m_fake->changeConnectionState(CONNECTED);
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceConnectedState(), CONNECTED, 5000);
    offerDeviceTree(2);
    deviceItem(0)->setCheckState(0, Qt::Checked);
    importFile({QStringLiteral("STA/BDF"), QStringLiteral("STA/BDA")});
    // One live channel and two imported ones share the same count.
    QCOMPARE(m_manager->getNumberOfAcquirabletNodesSelected(), 3);
    // Remembered now, as the list of live nodes is empty after the disconnection.
    const NodeIdentifier liveId = m_manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).firstKey();
    const AcquisitionNodes imported = m_manager->getImportAcquiredNodes(IDataSourceNode::DATA);

    QSignalSpy available(m_manager.data(), &IDataManager::availableNodesChanged);
    m_fake->changeConnectionState(DISCONNECTED);

    QTRY_VERIFY_WITH_TIMEOUT(m_manager->getDataSourceAvailableNodesItemsRoot().isEmpty(), 5000);
    // The number of announcements is left open; at least one has to tell the views that the tree
    // is gone.
    QVERIFY(available.count() >= 1);
    QVERIFY(m_manager->getNodes().isEmpty());
    QVERIFY(m_manager->getDataSourceAcquiredNodes(IDataSourceNode::NodeFeatures(0xFF)).isEmpty());
    // The imported nodes keep their identifiers as well, since the whole map is compared.
    QCOMPARE(m_manager->getImportAcquiredNodes(IDataSourceNode::DATA), imported);
    QCOMPARE(m_manager->getImportAvailableNodesItemsRoot().size(), 1);
    // The place of the live channel is free again; the two imports still hold theirs.
    QCOMPARE(m_manager->getNumberOfAcquirabletNodesSelected(), 2);
    // The former node's data stays readable until the next acquisition.
    QVERIFY(m_manager->getData(liveId));
}

void TestDataManager::preparingAnAcquisitionReleasesFormerContainers()
{
    offerDeviceTree(2, false);
    deviceItem(0)->setCheckState(0, Qt::Checked);
    deviceItem(1)->setCheckState(0, Qt::Checked);
    importFile({QStringLiteral("STA/BDF")});
    const NodeIdentifier importedId = m_manager->getImportAcquiredNodes(IDataSourceNode::DATA).firstKey();
    // The reader's 30 points must be in before the acquisition is prepared, or the later
    // comparison would depend on timing.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->getData(importedId)->pointsCount(), 30, 5000);
    m_manager->processDataPackets({packet(1, 0.0), packet(2, 0.0)});
    const PDataContainer shown = m_manager->getData(1); // as a view keeps it

    // Releases the source's selection and leaves the import alone. Numbers 1 and 2 are now former
    // nodes whose containers remain until prepareAcquisition().
    m_manager->cleanSelection();
    offerDeviceTree(1, false);
    deviceItem(0)->setCheckState(0, Qt::Checked);
    const NodeIdentifier newId = m_manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA).firstKey();
    // Gives the new selection ten points, so that emptying its container can be seen.
    m_manager->processDataPackets({packet(newId, 0.0)});

    QSignalSpy changed(m_manager.data(), &IDataManager::dataChanged);
    m_manager->prepareAcquisition();

    // The manager lets go of the containers of nodes no longer selected.
    QVERIFY(!m_manager->getData(1));
    QVERIFY(!m_manager->getData(2));
    // The shared pointer keeps the container alive with its data, so a view still showing it is
    // not cut off.
    QCOMPARE(shown->pointsCount(), 10);
    // A live node still selected keeps its container but loses its samples, while imported data
    // stays untouched.
    QCOMPARE(m_manager->getData(newId)->pointsCount(), 0);
    QCOMPARE(m_manager->getData(importedId)->pointsCount(), 30);
    // Two containers were dropped and one emptied, yet a single data change is announced.
    QCOMPARE(changed.count(), 1);
}

void TestDataManager::queuedImportedPacketsSurviveADisconnection()
{
    offerDeviceTree(1, false);
    deviceItem(0)->setCheckState(0, Qt::Checked);
    importFile({QStringLiteral("STA/BDF")});
    const NodeIdentifier importedId = m_manager->getImportAcquiredNodes(IDataSourceNode::DATA).firstKey();
    // Waiting for the file's own 30 points gives a known base for the count. They end at 2900 ms,
    // so the packets sent next, from block 3 at 3000 ms, carry on from there.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->getData(importedId)->pointsCount(), 30, 5000);

    // Packets still queued for the worker when the source's selection is dropped.
    for (int block = 3; block < 203; ++block)
        QMetaObject::invokeMethod(m_manager.data(), "onDataAvailable", Q_ARG(DataPacket, packet(importedId, 1000.0 * block)));
    // Comes while packets may still be waiting for the worker. Dropping the source's nodes must
    // not discard what is queued for imported ones.
    m_manager->cleanSelection();

    // 200 packets of ten samples on top of 30 make 2030 points; one lost packet would keep the
    // count below that.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->getData(importedId)->pointsCount(), 30 + 200 * 10, 5000);
}

void TestDataManager::importingWhileSixAreSelectedAcquiresTwo()
{
    // Six of eight places are taken, which leaves two for the three channels of the file.
    offerDeviceTree(6, false);
    for (int row = 0; row < 6; ++row)
        deviceItem(row)->setCheckState(0, Qt::Checked);
    LogCapture log;

    importFile({QStringLiteral("STA/A"), QStringLiteral("STA/B"), QStringLiteral("STA/C")});
    // The channel left out is told, once for the file.
    QCOMPARE(log.count(LogLevels::WarnToast, QStringLiteral("8 voies au plus")), 1);

    QCOMPARE(m_manager->getNumberOfAcquirabletNodesSelected(), 8);
    const AcquisitionNodes imported = m_manager->getImportAcquiredNodes(IDataSourceNode::DATA);
    QCOMPARE(imported.size(), 2);
    QStringList names;
    for (const DataSourceNode& node : imported)
        names.append(node->getName());
    // Places are given in the order of the file, so C is the one left out.
    QCOMPARE(names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QTreeWidgetItem* station = m_manager->getImportAvailableNodesItemsRoot().first()->child(0);
    // The imported station follows the same aggregate rule as the device tree: two of its three
    // channels are acquired.
    QCOMPARE(station->checkState(0), Qt::PartiallyChecked);
    QCOMPARE(station->child(2)->checkState(0), Qt::Unchecked);
}

void TestDataManager::aFileNoReaderRecognisesAddsNoTree()
{
    LogCapture log;
    const QString path = m_files.filePath(QStringLiteral("unknown.nodes"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first line is not the expected marker, so TestNodesReader::fileMatch() refuses the file.
    file.write("no format any reader knows\n");
    file.close();
    // Called directly because importFile() would wait for a tree that never comes. The message is
    // checked without waiting, so the refusal has to happen within this call.
    m_import->loadNodes(path);
    QVERIFY(log.contains(LogLevels::ErrorToast, QStringLiteral("Fichier %1 non importé : ce n'est ni un fichier miniSEED ni un fichier Zelvo lisible").arg(path)));
    // A refused file leaves nothing behind, neither a node in the controller nor an item in the
    // manager.
    QVERIFY(m_import->getImportDataNodes().isEmpty());
    QVERIFY(m_manager->getImportAvailableNodesItemsRoot().isEmpty());
}

void TestDataManager::removingAnImportedIdentifierUnchecksItsItem()
{
    importFile({QStringLiteral("STA/A"), QStringLiteral("STA/B")});
    const AcquisitionNodes imported = m_manager->getImportAcquiredNodes(IDataSourceNode::DATA);
    QCOMPARE(imported.size(), 2);
    QSignalSpy selectionChanged(m_manager.data(), &IDataManager::selectedNodesChanged);

    LogCapture log;
    // 99 was never given out. It is reported in the log and does not keep the valid identifier
    // next to it from being removed.
    m_manager->removeNodesFromAcquisition({imported.firstKey(), 99});

    QCOMPARE(m_manager->getImportAcquiredNodes(IDataSourceNode::DATA).keys(), QList<NodeIdentifier>{imported.lastKey()});
    QTreeWidgetItem* station = m_manager->getImportAvailableNodesItemsRoot().first()->child(0);
    // Row 0 is channel A, which got the lower identifier because it comes first in the file.
    QCOMPARE(station->child(0)->checkState(0), Qt::Unchecked);
    QCOMPARE(m_manager->getNumberOfAcquirabletNodesSelected(), 1);
    QCOMPARE(selectionChanged.count(), 2); // the unselection, then once more at the end
    QVERIFY(log.contains(LogLevels::Error, QStringLiteral("Noeud 99 nul")));
    // Unlike after a disconnection, the container of a removed import is gone at once.
    QVERIFY(!m_manager->getData(imported.firstKey()));
}

void TestDataManager::healthStatesAreKeptPerPacket()
{
    offerDeviceTree(1);
    deviceItem(0)->setCheckState(0, Qt::Checked);
    // The health states belong to the station, which was acquired together with its channel and
    // has an identifier of its own.
    const NodeIdentifier stationId = m_manager->getDataSourceAcquiredNodes(IDataSourceNode::HEALTHSTATE).firstKey();
    QSignalSpy changed(m_manager.data(), &IDataManager::healthStateChanged);

    HealthStatePacket first;
    first.nodeId = stationId;
    first.timeStamp = 1000.0;
    m_fake->sendHealthState(first);
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 5000);
    // Kept across the next packet to show that a later state does not alter a container already
    // handed out.
    const PHealthStatContainer kept = m_manager->getHealthState(stationId);
    QCOMPARE(kept->getIdentifier(), stationId);

    HealthStatePacket second = first;
    second.timeStamp = 2000.0;
    m_fake->sendHealthState(second);
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 5000);
    QCOMPARE(m_manager->getHealthState(stationId)->getPacket().timeStamp, 2000.0);
    // Each packet gets its own container: the manager now answers with 2000 while the one kept
    // still reads 1000.
    QCOMPARE(kept->getPacket().timeStamp, 1000.0);

    LogCapture log;
    HealthStatePacket stray = first;
    stray.nodeId = 77;
    m_fake->sendHealthState(stray);
    // A state of an unknown node emits no signal to wait for, so the log entry marks the moment it
    // was handled.
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::Debug, QStringLiteral("Le healthStatePacket d'Id 77")), 5000);
    QVERIFY(!m_manager->getHealthState(77));
    QCOMPARE(changed.count(), 2);
}

void TestDataManager::aRefreshKeepsItemsAndSelections()
{
    offerDeviceTree(2);
    // Both item pointers are kept to compare identity later: a refresh that rebuilt equal items
    // would leave a view holding deleted ones.
    SelectionTreeWidgetItem* root = m_manager->getDataSourceAvailableNodesItemsRoot().first();
    SelectionTreeWidgetItem* channel = deviceItem(1);
    channel->setCheckState(0, Qt::Checked);
    OverridingParameters overriding;
    overriding.isOverriddenUnit = true;
    overriding.unit = QStringLiteral("hPa");
    channel->setOverridingParameters(overriding);

    // Same nodes plus a new channel: existing items stay, the new one comes last.
    m_station->addChild(QStringLiteral("C9"), IDataSourceNode::DATA);
    // The fake still holds the same device node, which was extended in place, so it need not be
    // given the tree again.
    m_manager->updateDataSourceNodes();
    QCOMPARE(m_manager->getDataSourceAvailableNodesItemsRoot(), QList<SelectionTreeWidgetItem*>{root});
    QCOMPARE(deviceItem(1), channel);
    QCOMPARE(channel->checkState(0), Qt::Checked);
    // The override is shown as a child line of the channel item and has to survive the refresh
    // with it.
    QCOMPARE(channel->child(0)->text(0), QStringLiteral("Unité = hPa"));
    // The row follows C0 and C1, so rows known before the refresh still mean the same channels.
    QCOMPARE(deviceItem(2)->text(0), QStringLiteral("C9"));

    // A refresh without the former top node deletes its item.
    const QSharedPointer<TestFileNode> other = TestFileNode::create(QStringLiteral("VR7-2"));
    m_fake->setAvailableNodes({other});
    // From here on root and channel point to deleted items and must not be used again.
    m_manager->updateDataSourceNodes();
    QCOMPARE(m_manager->getDataSourceAvailableNodesItemsRoot().size(), 1);
    QCOMPARE(m_manager->getDataSourceAvailableNodesItemsRoot().first()->text(0), QStringLiteral("VR7-2"));
}

HALVOREN_TEST_MAIN(TestDataManager)
#include "tst_datamanager.moc"
