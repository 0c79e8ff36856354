// The sample store's hot paths, each beside a plain copy of the same doubles measured in
// the same run (the memory-bandwidth limit): filing 10,000,000 samples in 500-sample
// blocks and refiltering a full 5,000,000-point node, both in this thread's CPU time, and
// time-range queries.
//
// Run an optimised build: bench_datacontainer --benchmark_counters_tabular=true
#include "BenchSupport.h"

#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "processing/filter/CButterworthFilter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;
using BenchSupport::threadCpuSeconds;
using BenchSupport::quietLogging;

constexpr int BlockSize = 500;
constexpr int FiledSamples = 10000000;
constexpr int NodeCap = 5000000;
constexpr double Frequency = 100.0; // Hz
constexpr double Period = 1000.0 / Frequency; // ms
constexpr double Start = 1.7e12; // ms since the epoch

// Back-to-back blocks of one node, built once: the packets' samples are shared, not copied,
// by the blocks filed from them.
const QList<DataPacket>& packets(int samples)
{
    static QList<DataPacket> all;
    const int wanted = samples / BlockSize;
    if (all.size() < wanted) {
        std::mt19937 random(7);
        std::normal_distribution<double> noise(0.0, 1000.0);
        for (int k = all.size(); k < wanted; ++k) {
            DataPacket packet;
            packet.nodeId = 1;
            packet.frequency = Frequency;
            packet.timestamp = Start + double(k) * BlockSize * Period;
            packet.unit = QStringLiteral("Pa");
            packet.sensibility = 2.5e-6;
            packet.values.resize(BlockSize);
            for (double& v : packet.values)
                v = std::round(noise(random));
            all.append(packet);
        }
    }
    return all;
}

// The limit: the same doubles copied, block by block, into memory already mapped; in this
// thread's CPU time.
double copySeconds(int samples, std::vector<double>& destination)
{
    const QList<DataPacket>& source = packets(samples);
    destination.resize(samples);
    const double from = threadCpuSeconds();
    double* out = destination.data();
    for (int k = 0; k < samples / BlockSize; ++k) {
        std::memcpy(out, source.at(k).values.constData(), BlockSize * sizeof(double));
        out += BlockSize;
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
    return threadCpuSeconds() - from;
}

std::unique_ptr<DataContainer> fullNode()
{
    auto container = std::make_unique<DataContainer>();
    QList<DataPacket> batch = packets(NodeCap);
    batch = batch.mid(0, NodeCap / BlockSize);
    container->addPackets(batch);
    return container;
}

// One served value of every block of the node, in order.
std::vector<double> blockMiddles(const DataContainer& container)
{
    std::vector<double> middles;
    for (const ContinuousDataPacket* chain : container.packetsForRange(container.tStart(), container.tEnd())) {
        for (const Data& block : chain->datas())
            middles.push_back(block.value(block.count() / 2));
    }
    return middles;
}

void setRatio(benchmark::State& state, double measured, double copy)
{
    state.counters["copy_ms"] = benchmark::Counter(copy * 1e3 / state.iterations());
    state.counters["ratio_to_copy"] = benchmark::Counter(measured / copy);
}

void BM_FileTenMillionSamples(benchmark::State& state)
{
    // Both sides run on memory already mapped: the copy's destination, and the heap that a
    // first, untimed filing leaves to the allocator. Fresh pages cost far more than the
    // filing itself on some machines, and are the allocator's cost, not the store's.
    std::vector<double> destination;
    copySeconds(FiledSamples, destination);
    {
        DataContainer warmUp;
        QList<DataPacket> batch = packets(FiledSamples);
        warmUp.addPackets(batch);
    }
    double filing = 0.0;
    double copy = 0.0;
    for (auto _ : state) {
        copy += copySeconds(FiledSamples, destination);
        DataContainer container;
        QList<DataPacket> batch = packets(FiledSamples);
        const double from = threadCpuSeconds();
        container.addPackets(batch);
        const double elapsed = threadCpuSeconds() - from;
        filing += elapsed;
        state.SetIterationTime(elapsed);
        if (container.pointsCount() != NodeCap)
            state.SkipWithError("the node is not at its cap");
    }
    setRatio(state, filing, copy);
    state.SetItemsProcessed(state.iterations() * FiledSamples);
}
BENCHMARK(BM_FileTenMillionSamples)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Each iteration sets a band-pass with other corners than the last, so that every block
// must be filtered again: the check fails when a block serves the values it served before.
void BM_RefilterFullNode(benchmark::State& state)
{
    std::unique_ptr<DataContainer> container = fullNode();
    std::vector<double> destination;
    copySeconds(NodeCap, destination);
    // A first, untimed refiltering maps the memory of the filtered values, as for filing.
    container->setFilter(new CButterworthFilter(BandPass, 0.1, 5.0, 2));
    std::vector<double> before = blockMiddles(*container);
    double refilter = 0.0;
    double copy = 0.0;
    int iteration = 0;
    for (auto _ : state) {
        copy += copySeconds(NodeCap, destination);
        const double highCut = ++iteration % 2 == 0 ? 5.0 : 4.0;
        const double from = threadCpuSeconds();
        container->lockForWrite();
        container->setFilter(new CButterworthFilter(BandPass, 0.1, highCut, 2));
        container->unlock();
        const double elapsed = threadCpuSeconds() - from;
        refilter += elapsed;
        state.SetIterationTime(elapsed);
        const std::vector<double> after = blockMiddles(*container);
        bool everyBlockChanged = after.size() == before.size();
        for (size_t k = 0; everyBlockChanged && k < after.size(); ++k)
            everyBlockChanged = after[k] != before[k];
        if (!everyBlockChanged) {
            state.SkipWithError("a block was not refiltered");
            break;
        }
        before = after;
    }
    setRatio(state, refilter, copy);
    state.SetItemsProcessed(state.iterations() * NodeCap);
}
BENCHMARK(BM_RefilterFullNode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Ranges of state.range(0) seconds at random places of a full node: the chains that meet
// the range, their bracketing indexes and statistics, and every sample walked with the
// iterator, as the display computation does.
void BM_RangeQueries(benchmark::State& state)
{
    std::unique_ptr<DataContainer> container = fullNode();
    const double width = state.range(0) * 1000.0;
    const double span = container->tEnd() - container->tStart() - width;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> offset(0.0, span);
    std::vector<double> destination(NodeCap);

    double queries = 0.0;
    double copy = 0.0;
    int64_t samples = 0;
    for (auto _ : state) {
        const double t1 = container->tStart() + offset(random);
        const double t2 = t1 + width;
        const Clock::time_point from = Clock::now();
        container->lockForRead();
        double sum = 0.0;
        int walked = 0;
        for (const ContinuousDataPacket* chain : container->packetsForRange(t1, t2)) {
            const Range range = chain->getIndexesForRange(t1, t2);
            const ContinuousDataPacketInfo info = chain->getInfo(t1, t2);
            sum += info.min + info.max;
            const ContinuousDataPacketIterator end = chain->at(range.idx2 + 1);
            for (ContinuousDataPacketIterator it = chain->at(range.idx1); it != end; ++it) {
                sum += it.value();
                ++walked;
            }
        }
        container->unlock();
        benchmark::DoNotOptimize(sum);
        const Clock::time_point queried = Clock::now();
        queries += seconds(from, queried);
        state.SetIterationTime(seconds(from, queried));

        // The same number of doubles, copied from the block they come from.
        const Clock::time_point copyFrom = Clock::now();
        container->lockForRead();
        const ContinuousDataPacket* chain = container->packets().first();
        const Range range = chain->getIndexesForRange(t1, t2);
        int copied = 0;
        for (auto block = chain->at(range.idx1).dataBlocIt(); copied < walked; ++block) {
            const int n = std::min(block->count(), walked - copied);
            const QVector<double> raw = block->getRawValues();
            std::memcpy(destination.data() + copied, raw.constData(), n * sizeof(double));
            copied += n;
        }
        container->unlock();
        benchmark::ClobberMemory();
        copy += seconds(copyFrom, Clock::now());
        samples += walked;
    }
    setRatio(state, queries, copy);
    state.SetItemsProcessed(samples);
}
BENCHMARK(BM_RangeQueries)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(1)->Arg(60)->Arg(3600);

// Cursor lookups at random times of a full node.
void BM_CursorLookups(benchmark::State& state)
{
    std::unique_ptr<DataContainer> container = fullNode();
    std::mt19937 random(13);
    std::uniform_real_distribution<double> time(container->tStart(), container->tEnd());
    for (auto _ : state) {
        const QPointF closest = container->getClosestPoint(QPointF(time(random), 0.0));
        benchmark::DoNotOptimize(container->getNextPoint(closest));
        benchmark::DoNotOptimize(container->getPreviousPoint(closest));
    }
}
BENCHMARK(BM_CursorLookups);

} // namespace

int main(int argc, char** argv)
{
    quietLogging();
    return BenchSupport::runBenchmarks(argc, argv);
}
