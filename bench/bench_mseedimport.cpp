// Import of miniSEED files from the file to the nodes' containers, the way the program does it
// (import controller, reader thread, data manager and its worker), beside a plain libmseed
// ms_readtraces of the same file in the same run:
//   (a) 5,000,000 Steim-2 samples of one channel in 4096-byte records,
//   (b) the same in 512-byte records,
//   (c) six channels of 833,333 samples in 512-byte records, interleaved record by record.
#include "CoreSetup.h"
#include "DataManager.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "io/ImportDataController.h"
#include "log/LoggerFactory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <libmseed.h>

namespace {
constexpr int TotalSamples = 5000000;

struct Channel
{
    std::vector<QByteArray> records;
};

void keepRecord(char* record, int length, void* handlerData)
{
    static_cast<Channel*>(handlerData)->records.emplace_back(record, length);
}

// A slow random walk, as a seismic channel compresses.
Channel packChannel(const char* code, int samples, int recordLength, unsigned seed)
{
    Channel channel;
    MSTrace* trace = mst_init(nullptr);
    std::strcpy(trace->network, "XX");
    std::strcpy(trace->station, "BENCH");
    std::strcpy(trace->channel, code);
    trace->starttime = hptime_t(1714627815250000LL);
    trace->samprate = 100.0;
    trace->sampletype = 'i';
    trace->numsamples = trace->samplecnt = samples;
    auto* values = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * size_t(samples)));
    int32_t value = 0;
    std::srand(seed);
    for (int i = 0; i < samples; ++i) {
        value += (std::rand() % 2001) - 1000;
        values[i] = value;
    }
    trace->datasamples = values;
    mst_pack(trace, &keepRecord, &channel, recordLength, DE_STEIM2, 1, nullptr, 1, 0, nullptr);
    mst_free(&trace);
    return channel;
}

// The channels' records one after the other, taking one record of each channel in turn.
qint64 writeFile(const QString& path, int channels, int recordLength)
{
    static const char* const codes[] = {"HHZ", "HHN", "HHE", "BDF", "LKO", "VM1"};
    std::vector<Channel> packed;
    for (int c = 0; c < channels; ++c)
        packed.push_back(packChannel(codes[c], TotalSamples / channels, recordLength, 7u + unsigned(c)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    qint64 records = 0;
    for (size_t r = 0;; ++r) {
        bool wrote = false;
        for (const Channel& channel : packed) {
            if (r < channel.records.size()) {
                file.write(channel.records[r]);
                wrote = true;
                ++records;
            }
        }
        if (!wrote)
            break;
    }
    return records;
}

// Processor time of the whole process: on a busy machine it tells the work done apart from
// the time spent waiting for a processor.
double processSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

struct Timing
{
    double seconds = -1.0;
    double processorSeconds = -1.0;
};

Timing readTraces(const QByteArray& path)
{
    Timing timing;
    const double processor = processSeconds();
    QElapsedTimer timer;
    timer.start();
    MSTraceGroup* group = nullptr;
    ms_readtraces(&group, path.constData(), 0, -1.0, -1.0, 0, 1, 1, 0);
    timing.seconds = timer.nsecsElapsed() * 1e-9;
    timing.processorSeconds = processSeconds() - processor;
    benchmark::DoNotOptimize(group->traces->numsamples);
    mst_freegroup(&group);
    return timing;
}

struct ImportResult
{
    Timing timing;
    int points = 0;
    int blocks = 0;
};

int importedPoints(const DataManager& manager)
{
    int points = 0;
    for (NodeIdentifier id : manager.getImportAcquiredNodes(IDataSourceNode::DATA).keys()) {
        if (const PDataContainer container = manager.getData(id))
            points += container->pointsCount();
    }
    return points;
}

// Opens the file as the operator does; its channels select themselves and are read into
// their containers. Timed until every sample is filed.
ImportResult importSeconds(const QString& path, int expectedPoints)
{
    ImportResult result;
    auto* manager = new DataManager;
    auto* controller = new ImportDataController;
    controller->setDataManager(manager);
    manager->setImportDataController(controller);

    QEventLoop loop;
    QObject::connect(manager, &DataManager::dataChanged, &loop, [&]() {
        if (importedPoints(*manager) >= expectedPoints)
            loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);

    const double processor = processSeconds();
    QElapsedTimer timer;
    timer.start();
    controller->loadNodes(path);
    loop.exec();
    const double seconds = timer.nsecsElapsed() * 1e-9;
    const double processorSeconds = processSeconds() - processor;

    result.points = importedPoints(*manager);
    if (result.points == expectedPoints)
        result.timing = {seconds, processorSeconds};
    for (NodeIdentifier id : manager->getImportAcquiredNodes(IDataSourceNode::DATA).keys()) {
        const PDataContainer container = manager->getData(id);
        container->lockForRead();
        for (const ContinuousDataPacket* chain : container->packets())
            result.blocks += chain->datasCount();
        container->unlock();
    }
    delete controller; // waits for its reader threads
    delete manager;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

void BM_ImportBesideReadTraces(benchmark::State& state)
{
    const int channels = int(state.range(0));
    const int recordLength = int(state.range(1));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mseed"));
    const qint64 records = writeFile(path, channels, recordLength);
    if (records == 0) {
        state.SkipWithError("cannot write the miniSEED file");
        return;
    }
    const int expectedPoints = channels * (TotalSamples / channels);
    const QByteArray encoded = QFile::encodeName(path);
    // The best of the runs: on a busy machine the others measure the other programs too.
    Timing bestReadTraces{1e9, 1e9};
    Timing bestImport{1e9, 1e9};
    ImportResult last;
    for (auto _ : state) {
        const Timing library = readTraces(encoded);
        last = importSeconds(path, expectedPoints);
        if (last.timing.seconds < 0) {
            state.SkipWithError("the containers do not hold every sample");
            return;
        }
        bestReadTraces = {std::min(bestReadTraces.seconds, library.seconds),
                          std::min(bestReadTraces.processorSeconds, library.processorSeconds)};
        bestImport = {std::min(bestImport.seconds, last.timing.seconds),
                      std::min(bestImport.processorSeconds, last.timing.processorSeconds)};
        state.SetIterationTime(last.timing.seconds);
    }
    state.SetItemsProcessed(state.iterations() * expectedPoints);
    // 1 means as fast as the library's own trace reading into memory.
    state.counters["speed_vs_ms_readtraces"] = bestReadTraces.seconds / bestImport.seconds;
    state.counters["processor_vs_ms_readtraces"] = bestReadTraces.processorSeconds / bestImport.processorSeconds;
    state.counters["ms_readtraces_ms"] = 1000.0 * bestReadTraces.seconds;
    state.counters["import_ms"] = 1000.0 * bestImport.seconds;
    state.counters["records"] = double(records);
    // Blocks the containers keep: the memory held beside the samples grows with them.
    state.counters["container_blocks"] = last.blocks;
}
BENCHMARK(BM_ImportBesideReadTraces)
    ->ArgNames({"channels", "record_bytes"})
    ->Args({1, 4096})
    ->Args({1, 512})
    ->Args({6, 512})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The data manager builds its selection items: widgets need the application object.
    QApplication application(argc, argv);
    QTemporaryFile logConfig;
    if (logConfig.open()) {
        logConfig.write("log4cplus.rootLogger=ERROR, console\n"
                        "log4cplus.appender.console=log4cplus::ConsoleAppender\n");
        logConfig.close();
        Halvoren::Core::Log::LoggerFactory::instance().initialize(logConfig.fileName());
    }
    CoreSetup::registerMetaTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
