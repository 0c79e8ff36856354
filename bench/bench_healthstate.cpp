// Cost of the health-state view for the GUI thread: four listened devices each send their
// periodic log as a packet of 20 categories of 30 values, of which a tenth changed since the
// last one (counters, voltages, temperatures), and once in a while every value at once.
// Packets travel the program's road: the fake driver's source thread, the data-source
// thread, the data manager, then the view, which is shown and painted. Reported: the GUI
// thread's processor time per packet (target under 2 ms), beside the natural limit measured in
// the same run: a plain tree of the same shape whose changed cells are written and painted,
// without lookups or validation. The log comes every 10 s per device, so the busy share at
// that rate is the time per packet times 0.4 packets a second.

#include "BenchSupport.h"

#include "healthState/HealthStateWidget.h"

#include "CoreSetup.h"
#include "DataManager.h"
#include "DataSourceController.h"
#include "DataSourceDriverManager.h"
#include "IDataSourceDriver.h"
#include "IFakeDataSourceControl.h"
#include "IFakeDriverControl.h"
#include "TestFileNode.h"
#include "healthState/HealthStateValidatorManager.h"
#include "tree/SelectionTreeWidgetItem.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {

using BenchSupport::threadCpuSeconds;

const int Devices = 4;
const int Categories = 20;
const int ValuesPerCategory = 30;
// One value in ten changes between two periodic logs.
const int ChangedOneIn = 10;
const double LogPeriodSeconds = 10.0;
// How long the source may take to connect and offer its nodes on a busy machine.
const int WaitMs = 20000;

QString categoryName(int category)
{
    return QStringLiteral("Catégorie %1").arg(category, 2, 10, QLatin1Char('0'));
}

QString valueName(int value)
{
    return QStringLiteral("Valeur %1").arg(value, 2, 10, QLatin1Char('0'));
}

// The value of one cell in the n-th log: a tenth of them move at each log (all of them when
// everything changes), the others keep their text.
QString valueText(int category, int value, int log, bool everythingChanges)
{
    const int generation = everythingChanges || (category * ValuesPerCategory + value) % ChangedOneIn == log % ChangedOneIn
        ? log
        : 0;
    return QStringLiteral("%1.%2 V").arg(11 + (value + generation) % 5).arg((category * 7 + generation) % 1000, 3, 10,
                                                                            QLatin1Char('0'));
}

HealthStatePacket logPacket(NodeIdentifier id, int log, bool everythingChanges)
{
    HealthStatePacket packet;
    packet.nodeId = id;
    for (int category = 0; category < Categories; ++category) {
        Category group;
        group.name = categoryName(category);
        for (int value = 0; value < ValuesPerCategory; ++value)
            group.healthStates.insert(valueName(value), valueText(category, value, log, everythingChanges));
        packet.categories << group;
    }
    return packet;
}

// The shipped supply-voltage rule and one range rule per category, as a site that watches
// every category would write them.
QByteArray rules()
{
    QByteArray text = "tension.property=Tension\n"
                      "tension.validator.type=string\n"
                      "tension.validator.regexp=(11\\.[5-9][0-9]*|1[2-4](\\.[0-9]+)?|15(\\.0+)?) V\n";
    for (int category = 0; category < Categories; ++category) {
        const QByteArray id = "c" + QByteArray::number(category);
        text += id + ".property=" + categoryName(category).toUtf8() + "\\.Valeur 0[0-9]\n";
        text += id + ".validator.type=string\n";
        text += id + ".validator.regexp=1[1-4]\\.[0-9]+ V\n";
    }
    return text;
}

// The GUI thread's processor time for one packet: until the view has taken it, then for the
// repaint that follows.
struct GuiSeconds
{
    double update = 0.0;
    double paint = 0.0;
};

GuiSeconds guiSecondsFor(IFakeDataSourceControl* source, const HealthStatePacket& packet, const IDataManager* manager)
{
    QEventLoop loop;
    GuiSeconds spent;
    const double start = threadCpuSeconds();
    // Connected after the view, so it runs once the view is done with the packet.
    const QMetaObject::Connection done =
        QObject::connect(manager, &IDataManager::healthStateChanged, &loop, [&loop, &spent, start] {
            spent.update = threadCpuSeconds() - start;
            loop.quit();
        });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    source->sendHealthState(packet);
    loop.exec();
    const double painting = threadCpuSeconds();
    QCoreApplication::sendPostedEvents();
    spent.paint = threadCpuSeconds() - painting;
    QObject::disconnect(done);
    return spent;
}

class Program
{
public:
    Program()
    {
        QFile file(m_rulesFolder.filePath(QStringLiteral("rules.properties")));
        file.open(QIODevice::WriteOnly);
        file.write(rules());
        file.close();
        m_validators.initialize(file.fileName());

        m_controller = DataSourceController::instance();
        m_controller->setDataManager(&m_dataManager);
        m_dataManager.setDataSourceController(m_controller);
        m_controller->initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    }

    ~Program()
    {
        if (m_controller->isDataSourceActive())
            m_controller->destroyActiveDataSource();
        m_controller->setDataManager(nullptr);
    }

    // Connects the fake source with its listened stations, once; null on failure.
    IFakeDataSourceControl* listenToDevices(QList<NodeIdentifier>& stations)
    {
        if (m_source) {
            stations = m_stations;
            return m_source;
        }
        m_controller->createDataSource(QStringLiteral("FakeDriver"), true, Configuration{{"port", "A"}});
        if (!QTest::qWaitFor([this] { return m_controller->getDataSourceConnectedState() == CONNECTED; }, WaitMs))
            return nullptr;
        DataSourceDriverManager drivers;
        drivers.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
        auto* driver =
            qobject_cast<IFakeDriverControl*>(dynamic_cast<QObject*>(drivers.load(QStringLiteral("FakeDriver"))));
        auto* source = driver ? qobject_cast<IFakeDataSourceControl*>(driver->lastDataSource()) : nullptr;
        if (!source)
            return nullptr;
        QList<DataSourceNode> devices;
        for (int device = 0; device < Devices; ++device) {
            auto root = TestFileNode::create(QStringLiteral("VR7-%1").arg(device));
            root->addChild(QStringLiteral("NX"))->addChild(QStringLiteral("SX%1").arg(device), IDataSourceNode::HEALTHSTATE);
            devices << root;
        }
        m_devices = devices;
        source->setAvailableNodes(devices);
        source->announceAvailableNodesChanged();
        if (!QTest::qWaitFor([this] { return m_dataManager.getDataSourceAvailableNodesItemsRoot().size() == Devices; },
                             WaitMs))
            return nullptr;
        for (SelectionTreeWidgetItem* root : m_dataManager.getDataSourceAvailableNodesItemsRoot())
            root->child(0)->child(0)->setCheckState(0, Qt::Checked);
        m_stations = m_dataManager.getNodesToVisualizes(IDataSourceNode::HEALTHSTATE).keys();
        stations = m_stations;
        m_source = m_stations.size() == Devices ? source : nullptr;
        return m_source;
    }

    const IDataManager* dataManager() const { return &m_dataManager; }
    HealthStateValidatorManager* validators() { return &m_validators; }

private:
    QTemporaryDir m_rulesFolder;
    HealthStateValidatorManager m_validators;
    DataManager m_dataManager;
    DataSourceController* m_controller = nullptr;
    QList<DataSourceNode> m_devices;
    IFakeDataSourceControl* m_source = nullptr;
    QList<NodeIdentifier> m_stations;
};

// One program for every run: the controller scans its plug-ins once.
Program* s_program = nullptr;

// The natural limit: the same tree filled once, then one device's column written cell by
// cell (the tree itself skips the unchanged texts) and painted, with no lookup and no
// validation.
double plainTreeSecondsPerPacket(QMainWindow& window, int logs, bool everythingChanges)
{
    auto* tree = new QTreeWidget;
    window.setCentralWidget(tree);
    tree->setColumnCount(Devices + 1);
    QVector<QVector<QTreeWidgetItem*>> rows(Categories);
    for (int category = 0; category < Categories; ++category) {
        auto* group = new QTreeWidgetItem(tree, QStringList(categoryName(category)));
        group->setExpanded(true);
        for (int value = 0; value < ValuesPerCategory; ++value)
            rows[category] << new QTreeWidgetItem(group, QStringList(valueName(value)));
    }
    QCoreApplication::sendPostedEvents();
    double spent = 0.0;
    for (int log = 1; log <= logs; ++log) {
        const int column = 1 + log % Devices;
        const HealthStatePacket packet = logPacket(0, log, everythingChanges);
        const double start = threadCpuSeconds();
        for (int category = 0; category < Categories; ++category) {
            const Category& group = packet.categories.at(category);
            int value = 0;
            for (auto it = group.healthStates.cbegin(); it != group.healthStates.cend(); ++it, ++value)
                rows[category][value]->setText(column, it.value().toString());
        }
        QCoreApplication::sendPostedEvents();
        spent += threadCpuSeconds() - start;
    }
    return spent / logs;
}

void BM_HealthStatePeriodicLog(benchmark::State& state)
{
    const bool everythingChanges = state.range(0) != 0;
    Program& program = *s_program;
    QList<NodeIdentifier> stations;
    IFakeDataSourceControl* source = program.listenToDevices(stations);
    if (!source) {
        state.SkipWithError("the fake driver's source could not be connected");
        return;
    }
    QMainWindow window;
    auto* view = new HealthStateWidget;
    view->setHealthStateValidatorManager(program.validators());
    window.setCentralWidget(view);
    window.resize(1000, 700);
    window.show();
    view->onHealthStateNodesChanged();
    // Every column holds a first log, and every category is open, as an operator reads them.
    for (NodeIdentifier id : stations)
        guiSecondsFor(source, logPacket(id, 0, true), program.dataManager());
    view->findChild<QTreeWidget*>()->expandAll();

    int log = 0;
    double updateSeconds = 0.0;
    double paintSeconds = 0.0;
    double worst = 0.0;
    for (auto _ : state) {
        ++log;
        const GuiSeconds spent = guiSecondsFor(
            source, logPacket(stations.at(log % Devices), log, everythingChanges), program.dataManager());
        updateSeconds += spent.update;
        paintSeconds += spent.paint;
        worst = qMax(worst, spent.update + spent.paint);
        state.SetIterationTime(spent.update + spent.paint);
    }
    const double perPacket = (updateSeconds + paintSeconds) / log;

    QMainWindow plainWindow;
    plainWindow.resize(1000, 700);
    plainWindow.show();
    const double limit = plainTreeSecondsPerPacket(plainWindow, log, everythingChanges);

    state.counters["gui_ms_per_packet"] = perPacket * 1e3;
    state.counters["update_ms"] = updateSeconds / log * 1e3;
    state.counters["paint_ms"] = paintSeconds / log * 1e3;
    state.counters["worst_gui_ms"] = worst * 1e3;
    state.counters["plain_tree_ms_per_packet"] = limit * 1e3;
    state.counters["ratio_to_plain_tree"] = perPacket / limit;
    state.counters["ratio_to_2ms_target"] = perPacket / 2e-3;
    state.counters["gui_busy_percent_at_log_rate"] = perPacket * Devices / LogPeriodSeconds * 100.0;
}

} // namespace

BENCHMARK(BM_HealthStatePeriodicLog)->Arg(0)->Arg(1)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    // The packets cross threads, as in the program.
    CoreSetup::registerMetaTypes();
    Program program;
    s_program = &program;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s_program = nullptr;
    return 0;
}
