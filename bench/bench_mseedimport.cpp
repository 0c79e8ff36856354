// Import of a miniSEED file of 5,000,000 Steim-2 samples in 4096-byte records, from the file
// to the node's container, beside a plain libmseed ms_readtraces of the same file.
#include "data/DataContainer.h"
#include "io/mseed/ImportMSeedData.h"
#include "log/LoggerFactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include <libmseed.h>

namespace {
constexpr int SampleCount = 5000000;
const QString FileName = QStringLiteral("bench.mseed");

void writeRecord(char* record, int length, void* handlerData)
{
    std::fwrite(record, size_t(length), 1, static_cast<FILE*>(handlerData));
}

// A slow random walk, as a seismic channel compresses.
bool writeFile(const QString& path)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    MSTrace* trace = mst_init(nullptr);
    std::strcpy(trace->network, "XX");
    std::strcpy(trace->station, "BENCH");
    std::strcpy(trace->channel, "HHZ");
    trace->starttime = hptime_t(1714627815250000LL);
    trace->samprate = 100.0;
    trace->sampletype = 'i';
    trace->numsamples = trace->samplecnt = SampleCount;
    auto* samples = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * SampleCount));
    int32_t value = 0;
    std::srand(7);
    for (int i = 0; i < SampleCount; ++i) {
        value += (std::rand() % 2001) - 1000;
        samples[i] = value;
    }
    trace->datasamples = samples;
    const int records = mst_pack(trace, &writeRecord, file, 4096, DE_STEIM2, 1, nullptr, 1, 0, nullptr);
    mst_free(&trace);
    std::fclose(file);
    return records > 0;
}

double readTracesSeconds(const QByteArray& path)
{
    QElapsedTimer timer;
    timer.start();
    MSTraceGroup* group = nullptr;
    ms_readtraces(&group, path.constData(), 0, -1.0, -1.0, 0, 1, 1, 0);
    const double seconds = timer.nsecsElapsed() * 1e-9;
    benchmark::DoNotOptimize(group->traces->numsamples);
    mst_freegroup(&group);
    return seconds;
}

double importSeconds(const QString& path, int* points)
{
    QElapsedTimer timer;
    timer.start();
    DataContainer container;
    ImportMSeedData reader;
    QObject::connect(&reader, &ImportData::dataProduced, &container,
                     [&container](const DataPacket& packet) { container.addPacket(packet); });
    reader.setCompleteName(FileName + QStringLiteral("/XX/BENCH//HHZ"));
    reader.setNodeIdentifier(1);
    reader.initialize(QFileInfo(path));
    reader.read();
    const double seconds = timer.nsecsElapsed() * 1e-9;
    *points = container.pointsCount();
    return seconds;
}

void BM_ImportBesideReadTraces(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(FileName);
    if (!writeFile(path)) {
        state.SkipWithError("cannot write the miniSEED file");
        return;
    }
    const QByteArray encoded = QFile::encodeName(path);
    double readTraces = 0.0;
    double import = 0.0;
    int points = 0;
    for (auto _ : state) {
        readTraces += readTracesSeconds(encoded);
        const double seconds = importSeconds(path, &points);
        import += seconds;
        state.SetIterationTime(seconds);
    }
    if (points != SampleCount)
        state.SkipWithError("the container does not hold every sample");
    state.SetItemsProcessed(state.iterations() * SampleCount);
    // 1 means as fast as the library's own trace reading; the target is at least 0.5.
    state.counters["speed_vs_ms_readtraces"] = readTraces / import;
    state.counters["ms_readtraces_ms"] = 1000.0 * readTraces / state.iterations();
}
BENCHMARK(BM_ImportBesideReadTraces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryFile logConfig;
    if (logConfig.open()) {
        logConfig.write("log4cplus.rootLogger=ERROR, console\n"
                        "log4cplus.appender.console=log4cplus::ConsoleAppender\n");
        logConfig.close();
        Halvoren::Core::Log::LoggerFactory::instance().initialize(logConfig.fileName());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
