/*
 * Runs a VR7 data source against a simulated device and checks both ends: what the simulator
 * received and sent, and what the data manager filed or the controller reported. A test creates
 * the source, connects it, ticks items in the selection tree, starts an acquisition and compares
 * the filed blocks or health states with the simulator's own records. That order matters, because
 * tree items appear after the connection and a node identifier can be looked up once its item is
 * ticked. Results arrive asynchronously, so the tests poll with the QTRY macros, which keep the
 * event loop running. The controller's connection states are collected in one list that the
 * helpers and tests share.
 */
#include "LogCapture.h"
#include "SimulatedVr7Acquisition.h"
#include "TestCore.h"
#include "TestSetup.h"

#include "Vr7Simulator.h"

#include "DataManager.h"
#include "ICalibrationConfigurationWidget.h"
#include "IDataSourceConnectionConfigurationWidget.h"
#include "IDataSourceInternalWidget.h"
#include "DataSourceController.h"
#include "HealthStateContainer.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using namespace Halvoren::Core::Log;

// The whole road through the core: the controller loads the staged VR7 plug-in, which
// talks to the simulated VR7 over TCP or a pseudo-terminal, and the data manager files
// what comes back.

namespace {

// Serves as the column type of the data-driven tests, so one test body covers both transports.
enum Link
{
    Tcp,
    Pty
};

const QString PressureUnit = QStringLiteral("Pa/s");
// 2.356 µV per count / (status gain 1 × 2.0 V/(Pa/s) × ADC gain 4) × 0.001
const double PressureSensitivity = 0.0002945;

} // namespace

// Has to stand at global scope, outside the unnamed namespace, and before the first
// addColumn<Link>() or QFETCH: it specialises a global Qt template through which QVariant stores
// the value.
Q_DECLARE_METATYPE(Link)

class TestVR7EndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each test function and each of its data
    // rows, so a row starts with a fresh core, simulator and state list.
    void init();
    void cleanup();

    void connectAcquireAndStop_data();
    void connectAcquireAndStop();
    void timeWindowStartsAtItsStart();
    void healthStatesFromTheLogChannel();
    void linkLossDuringAcquisition_data();
    void linkLossDuringAcquisition();
    void linkLossDuringHandshake();
    void pluginPagesThroughTheCore();

private:
    // Returns void because a failing QVERIFY leaves by a bare return. pointPortAtThePty() returns
    // a bool instead, and its callers do the verifying.
    void createSource(Link link, int timeoutMs = 5000);
    // The serial port is a fixed name leading to the simulator's pseudo-terminal, whose own
    // name changes when it is opened again.
    bool pointPortAtThePty();
    void connectSource();
    SelectionTreeWidgetItem* item(const QStringList& path) const { return m_vr7->item(path); }
    NodeIdentifier selectedId(const QStringList& path) const;
    QList<Data> blocks(NodeIdentifier id) const;
    QList<Vr7SimulatorRecord> sentRecords(const QByteArray& channel) const;
    // The sentences the simulator received from the first `first` on.
    QList<QByteArray> dialogue(const QByteArray& first) const;
    static ParamAcquisitionData realTime() { return SimulatedVr7Acquisition::realTime(); }

    QScopedPointer<TestCore> m_core;
    // Built on the controller of m_core, so it must go first. Declared after m_core, it is also
    // destroyed before it when the test object dies.
    QScopedPointer<SimulatedVr7Acquisition> m_vr7;
    // Views of the two above.
    Vr7Simulator* m_simulator = nullptr;
    DataManager* m_dataManager = nullptr;
    DataSourceController* m_controller = nullptr;
    // Lives as long as the test object, not just one test, so a link made by an earlier row can
    // still be there when the next one is created.
    QTemporaryDir m_portLink;
    // Connection states in the order they were signalled, each read back from the controller when
    // the signal arrives. Tests clear the list to look at one connection attempt alone.
    QList<int> m_connectionStates;
};

void TestVR7EndToEnd::init()
{
    m_core.reset(new TestCore);
    m_vr7.reset(new SimulatedVr7Acquisition(m_core->controller()));
    m_simulator = &m_vr7->simulator();
    m_dataManager = m_core->dataManager();
    m_controller = m_core->controller();
    m_connectionStates.clear();
    // Passing this as the context object is what lets cleanup() drop the connection with
    // disconnect(this), as a lambda has no slot to name.
    connect(m_controller, &DataSourceController::dataSourceConnectionStateChanged, this,
            [this] { m_connectionStates << m_controller->getDataSourceConnectedState(); });
}

void TestVR7EndToEnd::cleanup()
{
    // Comes first so that state changes during the shutdown no longer reach m_connectionStates.
    // The core is then shut down while the simulator still exists, and the simulator goes before
    // the core whose controller it was given.
    m_controller->disconnect(this);
    QVERIFY(m_core->shutDown());
    m_vr7.reset();
    m_core.reset();
}

void TestVR7EndToEnd::createSource(Link link, int timeoutMs)
{
    Configuration settings;
    if (link == Tcp) {
        settings = m_vr7->tcpSettings(timeoutMs);
        QVERIFY(!settings.isEmpty());
    } else {
        // The pseudo-terminal must be open before the link is made, since ptyPath() supplies the
        // link's target.
        QVERIFY(m_simulator->openPty());
        QVERIFY(pointPortAtThePty());
        settings.insert(QStringLiteral("Timeout"), timeoutMs);
        settings.insert(QStringLiteral("Protocol"), QStringLiteral("RS232"));
        // Names the link and not the pseudo-terminal itself, so the same settings still hold after
        // the simulator has opened a new one.
        settings.insert(QStringLiteral("PortCom"), m_portLink.filePath(QStringLiteral("vr7")));
        settings.insert(QStringLiteral("BaudRate"), 115200);
    }
    QVERIFY(m_vr7->createSource(settings));
}

bool TestVR7EndToEnd::pointPortAtThePty()
{
    const QString port = m_portLink.filePath(QStringLiteral("vr7"));
    // QFile::link() does not replace an existing name, so an older link has to go first. The
    // result is ignored because on the first call there is nothing to remove.
    QFile::remove(port);
    return QFile::link(m_simulator->ptyPath(), port);
}

// Waits for the last recorded state to be CONNECTED, so a CONNECTED left by an earlier connection
// would end the wait at once. Before reconnecting, a test must clear the list or see DISCONNECTED
// at its end.
void TestVR7EndToEnd::connectSource()
{
    m_controller->connectDataSource();
    QTRY_VERIFY_WITH_TIMEOUT(!m_connectionStates.isEmpty() && m_connectionStates.last() == CONNECTED, 5000);
    // The tests use tree items right after this call, so being connected is not enough: the tree
    // must have been filled as well.
    QVERIFY(m_vr7->waitForItem({"VR7", "NX", "SX_LX", "LKO"}));
}

// Finds the identifier by rebuilding each acquired node's path from the node up to the root. For
// BDF the loop prepends BDF, SX_LX, NX and VR7, then stops at the unnamed root. The whole path
// must match, so the three-name station path does not match a channel below it. Yields
// UnknownNodeIdentifier when the path is not among the acquired nodes.
NodeIdentifier TestVR7EndToEnd::selectedId(const QStringList& path) const
{
    // Health states are asked for along with data, because a station is looked up through this
    // function too, not just channels.
    const AcquisitionNodes selected =
        m_dataManager->getDataSourceAcquiredNodes(IDataSourceNode::NodeFeatures(IDataSourceNode::DATA | IDataSourceNode::HEALTHSTATE));
    for (auto it = selected.cbegin(); it != selected.cend(); ++it) {
        QStringList names;
        // The device's unnamed root stays out of the path.
        for (DataSourceNode node = it.value(); node && !node->getName().isEmpty(); node = node->getParent())
            names.prepend(node->getName());
        if (names == path)
            return it.key();
    }
    return UnknownNodeIdentifier;
}

// Flattens the blocks of all packets into one list ordered by start time, so that index i can be
// compared with the i-th record sent. A node with no container yet gives an empty list, which lets
// callers poll before the first data arrives.
QList<Data> TestVR7EndToEnd::blocks(NodeIdentifier id) const
{
    QList<Data> blocks;
    const PDataContainer container = m_dataManager->getData(id);
    if (!container)
        return blocks;
    // Callers poll while an acquisition may be adding packets, so the packet list is read under
    // the container's lock. The blocks are collected first and sorted after the unlock, which
    // keeps the lock short.
    container->lockForRead();
    for (ContinuousDataPacket* packet : container->packets())
        blocks << packet->datas();
    container->unlock();
    std::sort(blocks.begin(), blocks.end(), [](const Data& a, const Data& b) { return a.tStart() < b.tStart(); });
    return blocks;
}

QList<Vr7SimulatorRecord> TestVR7EndToEnd::sentRecords(const QByteArray& channel) const
{
    QList<Vr7SimulatorRecord> records;
    for (const Vr7SimulatorRecord& record : m_simulator->sentRecords()) {
        if (record.channel == channel)
            records << record;
    }
    return records;
}

// Cuts off what came before the acquisition dialogue, such as health state requests. If the first
// sentence was not received the result is empty, so a comparison with the expected dialogue fails
// cleanly.
QList<QByteArray> TestVR7EndToEnd::dialogue(const QByteArray& first) const
{
    const QList<QByteArray> sentences = m_simulator->receivedSentences();
    const int start = sentences.indexOf(first);
    return start < 0 ? QList<QByteArray>() : sentences.mid(start);
}

void TestVR7EndToEnd::connectAcquireAndStop_data()
{
    QTest::addColumn<Link>("link");
    QTest::newRow("tcp") << Tcp;
    QTest::newRow("pty") << Pty;
}

void TestVR7EndToEnd::connectAcquireAndStop()
{
    QFETCH(Link, link);
    createSource(link);
    connectSource();
    // The list holds plain ints and QCOMPARE wants both sides of one type, hence the casts.
    QCOMPARE(m_connectionStates.first(), int(INITIALISING_CONNECTION));
    QCOMPARE(m_connectionStates.last(), int(CONNECTED));
    // The handshake: leave any SeedLink transaction, then identify the device.
    QCOMPARE(m_simulator->receivedSentences(),
             QList<QByteArray>({"BYE", "PVR7QCONF", "PVR7QRUN", "PVR7QSTAT", "PVR7QADCENV", "PVR7QID"}));

    item({"VR7", "NX", "SX_LX", "BDF"})->setCheckState(0, Qt::Checked);
    const NodeIdentifier pressure = selectedId({"VR7", "NX", "SX_LX", "BDF"});
    QVERIFY(pressure != UnknownNodeIdentifier);
    // The handshake has already sent a BYE. Without clearing it, the wait for BYE after the stop
    // would succeed immediately and prove nothing.
    m_simulator->clearHistory();
    m_controller->startAcquisition(realTime());
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(blocks(pressure).size() >= 5, 10000);
    m_controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceAcquisitionState(), ACQUISITION_OFF, 5000);
    // The controller's state and the simulator's history are separate, so ACQUISITION_OFF alone
    // does not show that the device has received the closing BYE.
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedSentences().contains("BYE"), 5000);
    // Selecting the channel also listens to its station, whose health states are asked for
    // first: the acquisition waits for that dialogue to end.
    QCOMPARE(dialogue(QByteArray("HELLO")), QList<QByteArray>({"HELLO", "SELECT ???", "DATA", "BYE"}));

    // Every block filed is the simulator's record, in its order, from the first one on.
    const QList<Data> filed = blocks(pressure);
    const QList<Vr7SimulatorRecord> sent = sentRecords("BDF");
    // The device may have sent records that were not filed by the time of the stop, so fewer
    // blocks than records is accepted, but not more.
    QVERIFY(filed.size() <= sent.size());
    for (int i = 0; i < filed.size(); ++i) {
        // A block is expected to start on a whole millisecond, rounded down: a record starting at
        // 1234.5 ms is filed at 1234.
        QCOMPARE(filed.at(i).tStart(), std::floor(sent.at(i).startTimeMs));
        QCOMPARE(filed.at(i).fe(), 100.0);
        QCOMPARE(filed.at(i).sensitivity(), PressureSensitivity);
        const QVector<double> raw = filed.at(i).getRawValues();
        QCOMPARE(raw.size(), sent.at(i).samples.size());
        for (int s = 0; s < raw.size(); ++s)
            QCOMPARE(raw.at(s), double(sent.at(i).samples.at(s)));
    }
    const PDataContainer container = m_dataManager->getData(pressure);
    QCOMPARE(container->unit(), PressureUnit);

    m_controller->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceConnectedState(), DISCONNECTED, 5000);
}

void TestVR7EndToEnd::timeWindowStartsAtItsStart()
{
    createSource(Tcp);
    connectSource();
    item({"VR7", "NX", "SX_LX", "BDF"})->setCheckState(0, Qt::Checked);
    const NodeIdentifier pressure = selectedId({"VR7", "NX", "SX_LX", "BDF"});
    m_simulator->clearHistory();

    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    // Not on a record boundary: the device sends from a quarter of an hour before.
    window.startDateTime = QDateTime(QDate(2014, 6, 1), QTime(10, 0, 0, 500), Qt::UTC);
    window.durationTime = 30999; // the window ends on a whole second: 30 s
    m_controller->startAcquisition(window);
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
    // The device ends the window by itself.
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceAcquisitionState(), ACQUISITION_OFF, 20000);
    // The request starts at 9:45:00, fifteen minutes before 10:00:00. Its end, 10:00:30, is the
    // start and the duration each cut to whole seconds and then added: 10:00:00 plus 30 s. Adding
    // them uncut would give 10:00:31.499 and so a different second.
    QTRY_COMPARE_WITH_TIMEOUT(dialogue(QByteArray("HELLO")),
                              QList<QByteArray>({"HELLO", "SELECT ???", "TIME 2014,6,1,9,45,0 2014,6,1,10,0,30", "BYE"}),
                              5000);

    const double start = window.startDateTime.toMSecsSinceEpoch();
    QList<Vr7SimulatorRecord> expected;
    // The record that holds the window's first instant comes first.
    for (const Vr7SimulatorRecord& record : sentRecords("BDF")) {
        // The left side is the time of the record's last sample. At 100 Hz, 100 samples from
        // 10:00:00.000 end at 10:00:00.990, past the 10:00:00.500 start, so the record is kept.
        // The same record from 9:59:59.500 ends at 10:00:00.490 and is dropped.
        if (record.startTimeMs + (record.samples.size() - 1) * 1000.0 / record.sampleRate >= start)
            expected << record;
    }
    // These two checks keep the test meaningful: the first expected record must straddle the
    // window's start, and the device must have sent some records that should not be filed.
    QVERIFY(expected.first().startTimeMs < start);
    QVERIFY(expected.size() < sentRecords("BDF").size());
    // Waits for the number of blocks because the last ones may be filed after the acquisition
    // state has changed. Equal sizes also make the indexing below valid.
    QTRY_COMPARE_WITH_TIMEOUT(blocks(pressure).size(), expected.size(), 5000);
    const QList<Data> filed = blocks(pressure);
    for (int i = 0; i < filed.size(); ++i) {
        QCOMPARE(filed.at(i).tStart(), std::floor(expected.at(i).startTimeMs));
        QCOMPARE(filed.at(i).getRawValues().first(), double(expected.at(i).samples.first()));
    }
}

void TestVR7EndToEnd::healthStatesFromTheLogChannel()
{
    createSource(Tcp);
    connectSource();
    // Listening to the station asks the device for its health states at once.
    QSignalSpy healthStates(m_dataManager, &IDataManager::healthStateChanged);
    // The spy is already in place here, so a health state that follows the selection quickly is
    // still counted.
    item({"VR7", "NX", "SX_LX"})->setCheckState(0, Qt::Checked);
    const NodeIdentifier station = selectedId({"VR7", "NX", "SX_LX"});
    QVERIFY(station != UnknownNodeIdentifier);
    QTRY_VERIFY_WITH_TIMEOUT(!healthStates.isEmpty(), 5000);
    // Lets the dialogue started by the selection get as far as this request before the spy is
    // cleared and counting starts again for the acquisition.
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->receivedSentences().contains("PVR7QPERCAL"), 5000);

    // During an acquisition they come from the periodic log records.
    healthStates.clear();
    m_controller->startAcquisition(realTime());
    // Asks for two signals because a single one would not show that the states keep coming.
    QTRY_VERIFY_WITH_TIMEOUT(healthStates.size() >= 2, 10000);
    m_controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceAcquisitionState(), ACQUISITION_OFF, 5000);

    const HealthStatePacket packet = m_dataManager->getHealthState(station)->getPacket();
    QCOMPARE(packet.nodeId, station);
    QStringList names;
    for (const Category& category : packet.categories)
        names << category.name;
    // Compares names and order together. The lookups by index below rely on it: a missing category
    // stops the test here, before at() could run past the end.
    QCOMPARE(names, QStringList({"Système", "Contrôle", "Configuration", "Datation", "Mémoire"}));
    // Entries are found by their exact text, accents included. A key that differs in one letter
    // gives an empty value, and the comparison fails.
    QCOMPARE(packet.categories.at(0).healthStates.value("Numéro de série").toString(), QStringLiteral("VR7SIM000042"));
    QCOMPARE(packet.categories.at(1).healthStates.value("Tension d'alimentation").toString(), QStringLiteral("12.345 V"));
    QCOMPARE(packet.categories.at(2).healthStates.value("Fréquence d'échantillonage").toString(), QStringLiteral("100 Hz"));
    QCOMPARE(packet.categories.at(3).healthStates.value("Trimble").toString(), QStringLiteral("Lassen-iQ"));
    QCOMPARE(packet.categories.at(4).healthStates.value("Numéro de bloc en cours").toInt(), 17);
}

void TestVR7EndToEnd::linkLossDuringAcquisition_data()
{
    connectAcquireAndStop_data();
}

void TestVR7EndToEnd::linkLossDuringAcquisition()
{
    QFETCH(Link, link);
    createSource(link);
    connectSource();
    item({"VR7", "NX", "SX_LX", "BDF"})->setCheckState(0, Qt::Checked);
    const NodeIdentifier pressure = selectedId({"VR7", "NX", "SX_LX", "BDF"});
    m_controller->startAcquisition(realTime());
    // The first filed block shows that data is flowing, so the link is cut in the middle of an
    // acquisition and not while it is starting.
    QTRY_VERIFY_WITH_TIMEOUT(!blocks(pressure).isEmpty(), 10000);

    m_simulator->closeConnection();
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceConnectedState(), DISCONNECTED, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceAcquisitionState(), ACQUISITION_OFF, 5000);

    // Nothing is left behind: the next connection and acquisition work.
    if (link == Pty) {
        // The reopened pseudo-terminal may have another name, so the link is pointed at it again.
        // The source keeps its settings and needs no new configuration.
        QVERIFY(m_simulator->openPty());
        QVERIFY(pointPortAtThePty());
    }
    m_simulator->clearHistory();
    m_connectionStates.clear();
    connectSource();
    // The history was cleared before reconnecting, so the first entry belongs to the new
    // handshake. value(0) gives an empty array if nothing was received, where at(0) would be out
    // of range.
    QCOMPARE(m_simulator->receivedSentences().value(0), QByteArray("BYE"));
    item({"VR7", "NX", "SX_LX", "BDF"})->setCheckState(0, Qt::Checked);
    m_controller->startAcquisition(realTime());
    QTRY_COMPARE_WITH_TIMEOUT(m_controller->getDataSourceAcquisitionState(), ACQUISITION_ON, 5000);
}

void TestVR7EndToEnd::pluginPagesThroughTheCore()
{
    // Parent of the editor, which it deletes with itself. Being local, it is gone before cleanup()
    // takes the core down.
    QWidget window;
    IDataSourceConnectionConfigurationWidget* editor =
        m_controller->createDataSourceConnectionConfigurationWidget(QStringLiteral("VR7 Driver"), &window);
    QVERIFY(editor);
    QCOMPARE(editor->parent(), &window);
    // Valid once it names a port: the machine's first USB one, if any.
    auto* port = editor->findChild<QComboBox*>(QStringLiteral("serialPortComboBox"));
    QVERIFY(port);
    // Ties validity to the port box's text instead of a fixed answer, so the test holds on
    // machines with and without a USB serial port.
    QCOMPARE(editor->isValid(), !port->currentText().isEmpty());
    QCOMPARE(editor->createDisplayedConfiguration()->getConfiguration().value(QStringLiteral("Protocol")).toString(),
             QStringLiteral("USB"));

    createSource(Tcp);
    connectSource();
    // Created without a parent, so the test owns this page and the scoped pointer deletes it.
    QScopedPointer<ICalibrationConfigurationWidget> sine(m_controller->createCalibrationConfigurationWidget(SinusCalibrationIdentifier));
    QVERIFY(sine);
    QCOMPARE(sine->getConfiguration().value(QStringLiteral("Repeat")).toInt(), 10);

    // The maintenance panel, bound by the core to the plug-in's own data source.
    const QList<IDataSourceInternalWidget*> panels = m_controller->createDataSourceInternalWidgets(&window);
    QCOMPARE(panels.size(), 1);
    QCOMPARE(panels.first()->windowTitle(), QStringLiteral("Gestion VR7D"));
    QVERIFY(panels.first()->getDataSource());
    auto* version = panels.first()->findChild<QLineEdit*>(QStringLiteral("firmwareVersionLineEdit"));
    QVERIFY(version);
    // The next news of the source fills the pages.
    m_controller->disconnectDataSource();
    // Waiting for DISCONNECTED is needed before connectSource(): with the earlier CONNECTED still
    // last in the list, its wait would pass before the new connection.
    QTRY_VERIFY_WITH_TIMEOUT(!m_connectionStates.isEmpty() && m_connectionStates.last() == DISCONNECTED, 5000);
    connectSource();
    QTRY_COMPARE_WITH_TIMEOUT(version->text(), QStringLiteral("2.14"), 5000);
}

void TestVR7EndToEnd::linkLossDuringHandshake()
{
    createSource(Tcp);
    // The device closes the link when asked for its status.
    connect(m_simulator, &Vr7Simulator::sentenceReceived, this, [this](const QByteArray& body) {
        if (body == "PVR7QSTAT")
            m_simulator->closeConnection();
    });
    // Calls the controller directly because connectSource() waits for CONNECTED, which this
    // attempt must not reach. The link drops at the fourth handshake sentence, after BYE,
    // PVR7QCONF and PVR7QRUN.
    m_controller->connectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(m_connectionStates.size(), 2, 5000);
    QCOMPARE(m_connectionStates, QList<int>({INITIALISING_CONNECTION, DISCONNECTED}));

    // Removes the handler that closes the link. Left in place, it would cut the second handshake
    // at the same sentence.
    m_simulator->disconnect(this);
    m_connectionStates.clear();
    connectSource();
    QCOMPARE(m_connectionStates.last(), int(CONNECTED));
}

// The moc output is included below because the Q_OBJECT class is defined in a source file and not
// in a header.
HALVOREN_TEST_MAIN(TestVR7EndToEnd)
#include "tst_vr7endtoend.moc"
