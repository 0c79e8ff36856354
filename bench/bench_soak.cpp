// Soak run of the whole program: live acquisition of the simulated VR7's three channels at the
// device's top rate (500 Hz), shown as time series and as spectra beside a noise model,
// recorded to a miniSEED file, for an hour (or the minutes given). It reports the resident memory growth after a warm-up (the first
// five minutes, a sixth of shorter runs; target under 5 %, beside the growth the held samples
// account for), the samples missing from the recording (target: none) and the event loop's
// latency at the 95th percentile (target under 50 ms) beside the same idle window's, measured
// first in the same run. The simulator runs as a process of its own, so its memory and its
// work stay out of the figures.
//
// Run an optimised build: bench_soak [--soak-minutes=60]   (or HALVOREN_SOAK_MINUTES=1)
#include "application/HalvorenApplication.h"
#include "application/ProgramStart.h"
#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/WindowsSettings.h"
#include "widgets/docks/CustomDockWidget.h"

#include "DataSourceController.h"
#include "IDataManager.h"
#include "Recording/RecordingController.h"
#include "data/ContinuousDataPacket.h"
#include "data/Data.h"
#include "data/DataContainer.h"
#include "settings/GlobalSettings.h"
#include "tree/SelectionTreeWidgetItem.h"

#include "Vr7Simulator.h"

#include <benchmark/benchmark.h>
#include <libmseed.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QString Driver = QStringLiteral("VR7 Driver");
constexpr int TopRateHz = 500;
constexpr int ProbePeriodMs = 20;
constexpr double FullWarmUpMinutes = 5.0;

double soakMinutes = 60.0;

struct Channel
{
    const char* code;
    Vr7Simulator::ChannelRole role;
};
const Channel Channels[] = {{"BDF", Vr7Simulator::Pressure},
                            {"LDO", Vr7Simulator::AtmosphericPressure},
                            {"LKO", Vr7Simulator::Temperature}};

typedef std::chrono::steady_clock Clock;

// Runs the event loop until done() or the time-out.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void runEventLoopFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000.0), &loop, &QEventLoop::quit);
    loop.exec();
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

// Latency of the GUI thread's event loop: a probe thread posts a stamped call every 20 ms,
// the GUI thread notes how long it waited.
class EventLoopProbe
{
public:
    explicit EventLoopProbe(QObject* guiObject)
        : m_guiObject(guiObject)
    {
    }
    ~EventLoopProbe() { stop(); }

    void start()
    {
        m_latenciesMs.clear();
        m_running = true;
        m_thread = std::thread([this] {
            while (m_running) {
                const Clock::time_point posted = Clock::now();
                QMetaObject::invokeMethod(
                    m_guiObject,
                    [this, posted] {
                        m_latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
                    },
                    Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(ProbePeriodMs));
            }
        });
    }
    void stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
        QCoreApplication::sendPostedEvents(m_guiObject);
    }
    // Read in the GUI thread once stopped.
    double percentile(double fraction) const
    {
        if (m_latenciesMs.empty())
            return 0.0;
        std::vector<double> sorted = m_latenciesMs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<size_t>(fraction * double(sorted.size() - 1))];
    }
    size_t count() const { return m_latenciesMs.size(); }

private:
    QObject* m_guiObject;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::vector<double> m_latenciesMs; // GUI thread only
};

SelectionTreeWidgetItem* deviceItem(const IDataManager* manager, const QString& code)
{
    QTreeWidgetItem* current = nullptr;
    for (SelectionTreeWidgetItem* root : manager->getDataSourceAvailableNodesItemsRoot())
        if (root->text(0) == QStringLiteral("VR7"))
            current = root;
    for (const QString& name : {QStringLiteral("NX"), QStringLiteral("SX_LX"), code}) {
        QTreeWidgetItem* child = nullptr;
        for (int row = 0; current && row < current->childCount(); ++row)
            if (current->child(row)->text(0) == name)
                child = current->child(row);
        current = child;
    }
    return dynamic_cast<SelectionTreeWidgetItem*>(current);
}

// The samples the acquired nodes hold, and the least heap they take by design: each block's
// values, its own record and its slot in its chain.
struct Held
{
    long samples = 0;
    double megabytes = 0.0;
};

Held held(const IDataManager* manager)
{
    Held held;
    double bytes = 0.0;
    const AcquisitionNodes nodes = manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA);
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
        const PDataContainer container = manager->getData(it.key());
        if (!container)
            continue;
        DataContainer::ReadLocker lock(*container);
        for (const ContinuousDataPacket* chain : container->packets()) {
            for (const Data& block : chain->datas()) {
                held.samples += block.count();
                bytes += double(sizeof(Data) + sizeof(void*) + sizeof(QArrayData)) + block.count() * double(sizeof(double));
            }
        }
    }
    held.megabytes = bytes / (1024.0 * 1024.0);
    return held;
}

struct RecordingCheck
{
    long recorded = 0;
    long missing = 0; // holes between the recording's first and last sample, per channel
    long wrong = 0;   // samples unlike the simulator's signal at their time
    int channels = 0;
};

// Reads the recorded file back with libmseed itself.
RecordingCheck checkRecording(const QString& path)
{
    RecordingCheck check;
    MSTraceGroup* group = nullptr;
    if (ms_readtraces(&group, path.toLocal8Bit().constData(), 0, -1.0, -1.0, 0, 1, 1, 0) != MS_NOERROR || !group)
        return check;
    for (const Channel& channel : Channels) {
        hptime_t first = 0;
        hptime_t last = 0;
        double rate = 0.0;
        long samples = 0;
        for (MSTrace* trace = group->traces; trace; trace = trace->next) {
            if (std::strcmp(trace->channel, channel.code) != 0)
                continue;
            if (samples == 0 || trace->starttime < first)
                first = trace->starttime;
            last = std::max(last, trace->endtime);
            rate = trace->samprate;
            samples += trace->numsamples;
            const auto* values = static_cast<const int32_t*>(trace->datasamples);
            const qint64 firstIndex = std::llround(double(trace->starttime) / HPTMODULUS * trace->samprate);
            for (int64_t i = 0; trace->sampletype == 'i' && i < trace->numsamples; ++i)
                check.wrong += values[i] != Vr7Simulator::sampleValue(channel.role, firstIndex + i) ? 1 : 0;
        }
        if (samples == 0)
            continue;
        ++check.channels;
        check.recorded += samples;
        check.missing += std::llround(double(last - first) / HPTMODULUS * rate) + 1 - samples;
    }
    mst_freegroup(&group);
    return check;
}

void BM_Soak(benchmark::State& state)
{
    QTemporaryDir records;
    const double warmUpMinutes = std::min(FullWarmUpMinutes, soakMinutes / 6.0);
    for (auto _ : state) {
        // The simulated VR7 at its top rate, in a process of its own.
        QProcess simulator;
        simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        simulator.start(QStringLiteral(HALVOREN_VR7_SIMULATOR),
                        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--rate"), QString::number(TopRateHz)});
        quint16 port = 0;
        if (!simulator.waitForStarted(5000)
            || !waitFor([&] {
                   const QRegularExpressionMatch match =
                       QRegularExpression(QStringLiteral(":(\\d+)\\n")).match(QString::fromUtf8(simulator.peek(4096)));
                   port = match.hasMatch() ? match.captured(1).toUShort() : 0;
                   return port != 0;
               }, 5000)) {
            state.SkipWithError("the simulated VR7 did not start");
            return;
        }
        // It reports every command it receives: keep its pipe empty.
        QObject::connect(&simulator, &QProcess::readyReadStandardOutput, &simulator, [&simulator] { simulator.readAll(); });

        long spectraDelivered = 0;
        MainWindow window;
        ProgramStart::showMainWindow(window);
        DataSourceController* controller = DataSourceController::instance();
        const IDataManager* manager = controller->getDataManager();
        EventLoopProbe probe(&window);
        // The spectra shown from the start, as the operator opens their dock.
        auto* spectraDock = window.findChild<CustomDockWidget*>(WindowsSettings::DspDockWidget);
        auto* spectra = spectraDock ? qobject_cast<DSPWidget*>(spectraDock->widget()) : nullptr;
        if (!spectra) {
            state.SkipWithError("the window has no spectral view");
            return;
        }
        spectraDock->toggleShowAction()->trigger();

        // The idle window first: the event loop's own latency on this machine.
        probe.start();
        runEventLoopFor(std::min(10.0, soakMinutes * 60.0 / 20.0));
        probe.stop();
        const double idleP95 = probe.percentile(0.95);

        controller->createDataSource(Driver, true,
                                     {{QStringLiteral("Timeout"), 5000},
                                      {QStringLiteral("AutoConnect"), true},
                                      {QStringLiteral("Protocol"), QStringLiteral("TCP/IP")},
                                      {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")},
                                      {QStringLiteral("TCPPort"), int(port)}});
        if (!waitFor([&] { return controller->getDataSourceConnectedState() == CONNECTED && deviceItem(manager, "LKO"); },
                     10000)) {
            state.SkipWithError("no connection to the simulated VR7");
            return;
        }
        for (const Channel& channel : Channels)
            deviceItem(manager, QString::fromLatin1(channel.code))->setCheckState(0, Qt::Checked);
        RecordingController* recording = HalvorenApplication::instance()->getRecordingController();
        recording->setFormat(MSEED_SINGLE_FILE);
        recording->setFolder(records.path());

        ParamAcquisitionData live;
        live.mode = REAL_TIME_ACQ_MODE;
        live.startDateTime = QDateTime::currentDateTimeUtc();
        controller->startAcquisition(live);
        if (!waitFor([&] { return controller->getDataSourceAcquisitionState() == ACQUISITION_ON; }, 10000)) {
            state.SkipWithError("the acquisition did not start");
            return;
        }
        recording->startRecording();

        // The pressure's unit shown, beside its noise model; every spectrum delivered is counted.
        QSharedPointer<DSPCurve> pressure;
        const AcquisitionNodes acquired = manager->getDataSourceAcquiredNodes(IDataSourceNode::DATA);
        for (auto it = acquired.cbegin(); it != acquired.cend(); ++it) {
            const QSharedPointer<DSPCurve> curve = spectra->curve(it.key());
            if (!curve)
                continue;
            QObject::connect(curve.data(), &DSPCurve::curveChanged, &window, [&spectraDelivered] { ++spectraDelivered; });
            if (manager->getCompleteName(it.key()).endsWith(QStringLiteral("/BDF")))
                pressure = curve;
        }
        // A node's unit is known once its first samples have come.
        auto* units = spectra->findChild<QComboBox*>(QStringLiteral("comboBoxAvailableUnits"));
        auto* models = spectra->findChild<QComboBox*>(QStringLiteral("comboBoxAvailablePatterns"));
        if (pressure && units && models && waitFor([&pressure] { return !pressure->unit().isEmpty(); }, 10000)) {
            units->setCurrentIndex(units->findText(pressure->unit()));
            if (models->count() > 1)
                models->setCurrentIndex(1);
        }
        const int modelCurves = spectra->patternCurves().size();

        const Clock::time_point start = Clock::now();
        probe.start();
        runEventLoopFor(warmUpMinutes * 60.0);
        const double warmRss = residentMegabytes();
        const Held warmHeld = held(manager);
        runEventLoopFor((soakMinutes - warmUpMinutes) * 60.0);
        const double endRss = residentMegabytes();
        const Held endHeld = held(manager);
        probe.stop();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

        recording->stopRecording();
        controller->stopAcquisition(IDataSourceController::RequestOrigin::operatorCommand());
        waitFor([&] { return controller->getDataSourceAcquisitionState() == ACQUISITION_OFF; }, 10000);
        QStringList files;
        QDirIterator it(records.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // The record workers close the files once they have written their last blocks.
        qint64 size = -1;
        waitFor([&] {
            qint64 now = 0;
            for (const QString& file : files)
                now += QFileInfo(file).size();
            const bool settled = now == size;
            size = now;
            return settled;
        }, 10000);
        // One file per node, named after the second of its first packet.
        RecordingCheck check;
        for (const QString& file : files) {
            const RecordingCheck part = checkRecording(file);
            check.recorded += part.recorded;
            check.missing += part.missing;
            check.wrong += part.wrong;
            check.channels += part.channels;
        }
        controller->destroyActiveDataSource();
        simulator.terminate();
        simulator.waitForFinished(5000);

        state.SetIterationTime(elapsed);
        const double growth = warmRss > 0.0 ? (endRss - warmRss) / warmRss * 100.0 : 0.0;
        state.counters["minutes"] = soakMinutes;
        state.counters["rss_after_warmup_mb"] = warmRss;
        state.counters["rss_end_mb"] = endRss;
        state.counters["rss_growth_pct"] = growth;
        state.counters["rss_growth_target_ratio"] = growth / 5.0;
        // What the windows rightly hold more at the end: the samples received meanwhile, up
        // to each node's cap; the growth beyond them is what the target is about.
        const long heldGrowth = endHeld.samples - warmHeld.samples;
        const double heldGrowthMb = endHeld.megabytes - warmHeld.megabytes;
        state.counters["held_samples_growth"] = double(heldGrowth);
        state.counters["held_samples_growth_mb"] = heldGrowthMb;
        state.counters["rss_growth_bytes_per_held_sample"] =
            heldGrowth > 0 ? (endRss - warmRss) * 1024.0 * 1024.0 / double(heldGrowth) : 0.0;
        const double beyondHeld = warmRss > 0.0 ? (endRss - warmRss - heldGrowthMb) / warmRss * 100.0 : 0.0;
        state.counters["rss_growth_beyond_held_pct"] = beyondHeld;
        state.counters["rss_growth_beyond_held_target_ratio"] = beyondHeld / 5.0;
        state.counters["recording_files"] = files.size();
        state.counters["recording_channels"] = check.channels;
        state.counters["samples_recorded"] = double(check.recorded);
        state.counters["samples_lost"] = double(check.missing);
        state.counters["samples_wrong"] = double(check.wrong);
        state.counters["spectra_delivered"] = double(spectraDelivered);
        state.counters["noise_model_curves"] = modelCurves;
        state.counters["latency_probes"] = double(probe.count());
        state.counters["latency_p95_ms"] = probe.percentile(0.95);
        state.counters["latency_p99_ms"] = probe.percentile(0.99);
        state.counters["latency_max_ms"] = probe.percentile(1.0);
        state.counters["idle_latency_p95_ms"] = idleP95;
        state.counters["latency_p95_target_ratio"] = probe.percentile(0.95) / 50.0;
    }
}
BENCHMARK(BM_Soak)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (const char* minutes = std::getenv("HALVOREN_SOAK_MINUTES"))
        soakMinutes = std::max(1.0, std::atof(minutes));
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--soak-minutes=", 15) == 0)
            soakMinutes = std::max(1.0, std::atof(argv[i] + 15));
        else
            arguments.push_back(argv[i]);
    }
    int count = int(arguments.size());

    // A private home, so the run touches neither the user's settings nor their logs.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    HalvorenApplication application(count, arguments.data());
    // The staged tree's defaults, plug-ins and models; the operator's settings file in the
    // private home rather than beside the staged program.
    const QString userFolder = home.path() + QStringLiteral("/user");
    QDir().mkpath(userFolder);
    GlobalSettings().setUserSettingsPath(userFolder);
    application.initialize(QStringLiteral(HALVOREN_STAGE_DIR "/bin"));

    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    application.exec();
    return 0;
}
