// Intake of the VR7 plug-in from the simulated VR7 over TCP, the data source running in its
// own thread as the core runs it, with a consumer that only counts. Beside it, in the same
// run, a raw msr_parse loop over the same records: the natural limit of the decoding.
//
// BM_SustainedIntake: 16384 full Steim-2 records (about 8 MB) in a row, so that the 20 ms
// poll's first wait weighs little; samples per second and CPU time of the data-source
// thread per sample, against msr_parse.
// BM_BacklogDrain/<MB>: the time to drain a backlog sent at once; with a linear intake the
// time per MB stays the same whatever the size.

#include "SeedLinkRecords.h"
#include "Vr7Simulator.h"

#include "Utils/SilentLogger.h"
#include "VR7Configuration.h"
#include "Utils/VR7OwedCalibrationStops.h"
#include "VR7DataSource.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <libmseed.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <pthread.h>

namespace {

using SeedLinkRecords::PacketLength;
using SeedLinkRecords::RecordLength;

const int RecordsPerBurst = 2048;

// Full Steim-2 records of the simulated device's pressure channel, as it streams them.
QList<QByteArray> makeRecords(int count)
{
    return SeedLinkRecords::pressureRecords(
        count, [](int i) { return Vr7Simulator::sampleValue(Vr7Simulator::Pressure, i); });
}

int sampleCount(const QByteArray& record)
{
    return (static_cast<unsigned char>(record.at(30)) << 8) | static_cast<unsigned char>(record.at(31));
}

double threadCpuSeconds(pthread_t thread)
{
    clockid_t clock;
    timespec now{};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &now) != 0)
        return 0.0;
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// A simulated VR7 on TCP and a VR7 data source in its own thread, acquiring its pressure
// channel in real time; the stream is then whatever the bench sends as raw bytes.
class IntakeRig
{
public:
    bool start()
    {
        if (!m_simulator.listenTcp())
            return false;
        m_simulator.state().environmentSampleRate = 0.0;
        m_simulator.state().logPeriodMs = 0;
        m_thread.setObjectName(QStringLiteral("Data Source Thread"));
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_anchor, [this] { createSource(); }, Qt::BlockingQueuedConnection);
        QMetaObject::invokeMethod(&m_anchor, [this] { m_source->connectDataSource(); }, Qt::QueuedConnection);
        if (!waitFor([this] { return m_source->getConnectionState() == CONNECTED; }))
            return false;
        QMetaObject::invokeMethod(&m_anchor, [this] { startAcquisition(); }, Qt::QueuedConnection);
        if (!waitFor([this] { return m_source->getAcquisitionState() == ACQUISITION_ON; }))
            return false;
        // Its own stream stops before its first record: the bench sends the records itself.
        m_simulator.state().frozen = true;
        return true;
    }

    void stop()
    {
        if (m_source)
            QMetaObject::invokeMethod(&m_anchor, [this] { delete m_source; }, Qt::BlockingQueuedConnection);
        m_source = nullptr;
        m_thread.quit();
        m_thread.wait();
    }

    // Sends the bytes at once and waits until the plug-in has delivered every packet;
    // the wall time and the data-source thread's CPU time it took.
    bool deliver(const QByteArray& stream, qint64 packets, double* wallSeconds, double* cpuSeconds)
    {
        const qint64 target = m_delivered.load() + packets;
        const double cpuBefore = threadCpuSeconds(m_threadHandle);
        QElapsedTimer timer;
        timer.start();
        m_simulator.sendRaw(stream);
        const bool done = waitFor([this, target] { return m_delivered.load() >= target; });
        *wallSeconds = timer.nsecsElapsed() * 1e-9;
        *cpuSeconds = threadCpuSeconds(m_threadHandle) - cpuBefore;
        return done;
    }

private:
    // Runs the main thread's event loop (the simulator's side) until the condition holds,
    // looking again every millisecond, without spinning.
    template <typename Condition>
    bool waitFor(Condition condition)
    {
        QElapsedTimer timer;
        timer.start();
        QEventLoop loop;
        QTimer look;
        look.setTimerType(Qt::PreciseTimer);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (condition() || timer.elapsed() > 600000)
                loop.quit();
        });
        look.start(1);
        if (!condition())
            loop.exec();
        return condition();
    }

    void createSource()
    {
        m_threadHandle = pthread_self();
        m_source = new VR7DataSource(QSharedPointer<VR7OwedCalibrationStops>::create());
        m_source->initialize(SilentLogger::instance());
        QSharedPointer<VR7Configuration> configuration(new VR7Configuration);
        configuration->setProtocole(VR7Configuration::TCPIP);
        configuration->setIPAddress(QStringLiteral("127.0.0.1"));
        configuration->setTcpPort(m_simulator.tcpPort());
        m_source->setConfiguration(configuration);
        // The consumer only counts, in the data-source thread: no delay of its own.
        QObject::connect(m_source, &VR7DataSource::dataAvailable, &m_anchor,
                         [this](const DataPacket&) { m_delivered.fetch_add(1); }, Qt::DirectConnection);
    }

    void startAcquisition()
    {
        DataSourceNode pressure;
        for (const DataSourceNode& device : m_source->getAvailableNodes()) {
            for (const DataSourceNode& network : device->getNodes()) {
                for (const DataSourceNode& station : network->getNodes()) {
                    for (const DataSourceNode& channel : station->getNodes()) {
                        if (channel->getName() == QLatin1String("BDF"))
                            pressure = channel;
                    }
                }
            }
        }
        ParamAcquisitionData parameters;
        parameters.mode = REAL_TIME_ACQ_MODE;
        m_source->startAcquisition(parameters, {{1, pressure}});
    }

    Vr7Simulator m_simulator;
    QThread m_thread;
    QObject m_anchor;
    VR7DataSource* m_source = nullptr;
    pthread_t m_threadHandle{};
    std::atomic<qint64> m_delivered{0};
};

struct Seconds
{
    double wall = 0.0;
    double cpu = 0.0;
};

// Wall and CPU seconds of msr_parse over the records, unpacking their samples, in the calling
// thread; 0 samples unpacked is reported as a failure.
bool msrParse(const QList<QByteArray>& records, qint64 expectedSamples, Seconds* seconds)
{
    MSRecord* msr = nullptr;
    qint64 unpacked = 0;
    QElapsedTimer timer;
    const double cpuBefore = threadCpuSeconds(pthread_self());
    timer.start();
    for (const QByteArray& record : records) {
        if (msr_parse(const_cast<char*>(record.constData()), RecordLength, &msr, RecordLength, 1, 0) != MS_NOERROR)
            break;
        benchmark::DoNotOptimize(msr->datasamples);
        unpacked += msr->numsamples;
    }
    seconds->wall = timer.nsecsElapsed() * 1e-9;
    seconds->cpu = threadCpuSeconds(pthread_self()) - cpuBefore;
    msr_free(&msr);
    return unpacked == expectedSamples;
}

void runIntake(benchmark::State& state, int records)
{
    const QList<QByteArray> unique = makeRecords(RecordsPerBurst);
    if (unique.size() != RecordsPerBurst) {
        state.SkipWithError("the records could not be packed");
        return;
    }
    QList<QByteArray> all;
    while (all.size() < records)
        all += unique.mid(0, records - all.size());
    qint64 samplesPerPass = 0;
    for (const QByteArray& record : all)
        samplesPerPass += sampleCount(record);
    const QByteArray stream = SeedLinkRecords::stream(all);

    IntakeRig rig;
    if (!rig.start()) {
        state.SkipWithError("the simulated VR7 could not be reached");
        rig.stop();
        return;
    }
    double wallTotal = 0.0;
    double cpuTotal = 0.0;
    double parseWallTotal = 0.0;
    double parseCpuTotal = 0.0;
    for (auto _ : state) {
        double wall = 0.0;
        double cpu = 0.0;
        if (!rig.deliver(stream, all.size(), &wall, &cpu)) {
            state.SkipWithError("not every packet was delivered");
            break;
        }
        state.SetIterationTime(wall);
        wallTotal += wall;
        cpuTotal += cpu;
        Seconds parse;
        if (!msrParse(all, samplesPerPass, &parse)) {
            state.SkipWithError("msr_parse did not unpack every sample");
            break;
        }
        parseWallTotal += parse.wall;
        parseCpuTotal += parse.cpu;
    }
    rig.stop();
    const double samples = double(samplesPerPass) * state.iterations();
    state.SetItemsProcessed(state.iterations() * all.size());
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.counters["samples_per_s"] = samples / wallTotal;
    state.counters["cpu_ns_per_sample"] = cpuTotal * 1e9 / samples;
    state.counters["msr_parse_samples_per_s"] = samples / parseWallTotal;
    state.counters["msr_parse_ns_per_sample"] = parseCpuTotal * 1e9 / samples;
    // Wall time beside wall time, CPU time beside CPU time.
    state.counters["ratio"] = parseWallTotal / wallTotal;
    state.counters["cpu_ratio"] = parseCpuTotal / cpuTotal;
    state.counters["s_per_MB"] = wallTotal / (double(stream.size()) * state.iterations() / 1e6);
}

void BM_SustainedIntake(benchmark::State& state)
{
    runIntake(state, 8 * RecordsPerBurst);
}
BENCHMARK(BM_SustainedIntake)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BacklogDrain(benchmark::State& state)
{
    runIntake(state, static_cast<int>(state.range(0) * 1000000 / PacketLength));
}
BENCHMARK(BM_BacklogDrain)->Arg(10)->Arg(20)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
