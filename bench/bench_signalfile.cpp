// Throughput of the signal-file block codec (samples per second), beside a plain copy of
// the same 32-bit samples and libmseed's Steim-2 packing of them, in the same run.
#include "signalfile/CSignal.h"

#include <benchmark/benchmark.h>
#include <libmseed.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using Halvoren::Core::SignalFile::CSignal;
using Halvoren::Core::SignalFile::CTime;

namespace {

constexpr int SampleCount = 1 << 20;
constexpr int BlockLength = CSignal::WrittenSamplesPerBlock;

// A pressure-like trace: a slow random walk with noise, mostly small differences and the
// occasional large jump, as the recorder stores.
const std::vector<std::int32_t>& samples()
{
    // Built once, on the first call, and then shared, so the copy, the codec and the Steim-2
    // packing all work on identical samples.
    static const std::vector<std::int32_t> values = [] {
        std::mt19937 random(7);
        std::normal_distribution<double> noise(0.0, 40.0);
        std::vector<std::int32_t> v(SampleCount);
        double level = 0.0;
        for (int i = 0; i < SampleCount; ++i) {
            level += noise(random) * 0.1;
            // The level drifts by steps of deviation 4 under noise of deviation 40. Every 5000th
            // sample, starting with the first, is raised by 100000 for that sample only, so a
            // spike inside the trace costs two large differences, up and back down. There are 210
            // spikes in the 1048576 samples.
            v[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(level + noise(random) + (i % 5000 == 0 ? 100000 : 0));
        }
        return v;
    }();
    return values;
}

CSignal signalWithSamples()
{
    CSignal signal;
    signal.Create(CSignal::Long, 100.0f, CTime(740000, 0), SampleCount);
    // Create has to come first: the copy writes 4194304 bytes straight into the signal's own
    // buffer.
    std::memcpy(signal.DataPtr(), samples().data(), samples().size() * sizeof(std::int32_t));
    return signal;
}

// Every block of the trace, encoded back to back, with each block's size.
struct Encoded
{
    std::vector<char> bytes;
    std::vector<int> sizes;
};

Encoded encodeAll(const CSignal& signal)
{
    Encoded encoded;
    // Sized for the largest block the codec can report and reused for each one; only the bytes
    // actually produced are kept.
    std::vector<char> block(static_cast<std::size_t>(signal.MaxBlocSize(BlockLength)));
    char* source = signal.DataPtr();
    for (int done = 0; done < SampleCount; done += BlockLength) {
        // Nothing in this loop moves source, so it counts on CompressBloc to advance it past the
        // samples it has read.
        const int size = signal.CompressBloc(source, block.data(), BlockLength);
        encoded.bytes.insert(encoded.bytes.end(), block.begin(), block.begin() + size);
        // Block sizes vary with the data, and the decoder needs them to find where the next block
        // begins.
        encoded.sizes.push_back(size);
    }
    return encoded;
}

void BM_PlainCopy(benchmark::State& state)
{
    const std::vector<std::int32_t>& in = samples();
    std::vector<std::int32_t> out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size() * sizeof(std::int32_t));
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler treat the copied memory as observed, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * SampleCount);
}

void BM_ZelvoEncode(benchmark::State& state)
{
    const CSignal signal = signalWithSamples();
    std::vector<char> block(static_cast<std::size_t>(signal.MaxBlocSize(BlockLength)));
    std::int64_t bytes = 0;
    for (auto _ : state) {
        char* source = signal.DataPtr();
        // Restarted on each pass, so the counter below describes one encoding of the trace. Raw
        // samples take 4 bytes each; a total of 2097152 bytes would give 2.
        bytes = 0;
        for (int done = 0; done < SampleCount; done += BlockLength)
            bytes += signal.CompressBloc(source, block.data(), BlockLength);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * SampleCount);
    state.counters["bytes_per_sample"] = static_cast<double>(bytes) / SampleCount;
}

void BM_ZelvoDecode(benchmark::State& state)
{
    const CSignal signal = signalWithSamples();
    // Encoded before the loop, so only the decoding is timed.
    Encoded encoded = encodeAll(signal);
    std::vector<std::int32_t> out(SampleCount);
    for (auto _ : state) {
        char* source = encoded.bytes.data();
        char* destination = reinterpret_cast<char*>(out.data());
        for (const int size : encoded.sizes) {
            // Here the loop advances source by the stored size, while destination is left for
            // ExpandBloc to move on.
            signal.ExpandBloc(source, destination, size, 0, BlockLength);
            source += size;
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Compares the output of the last pass with the whole original trace, outside the timing.
    if (out != samples())
        state.SkipWithError("decoded samples differ from the original");
    state.SetItemsProcessed(state.iterations() * SampleCount);
}

void discardRecord(char*, int, void* handlerData)
{
    // handlerData is the caller's record counter; the packed bytes are dropped.
    ++*static_cast<std::int64_t*>(handlerData);
}

void BM_MseedSteim2Pack(benchmark::State& state)
{
    // A copy, because the record takes a non-const pointer and samples() returns a const vector.
    std::vector<std::int32_t> data = samples();
    std::int64_t records = 0;
    for (auto _ : state) {
        MSRecord* record = msr_init(nullptr);
        std::strcpy(record->network, "XX");
        std::strcpy(record->station, "STA01");
        std::strcpy(record->channel, "HHZ");
        record->samprate = 100.0;
        record->reclen = 4096;
        record->encoding = DE_STEIM2;
        record->byteorder = 1;
        record->sampletype = 'i';
        record->datasamples = data.data();
        record->numsamples = SampleCount;
        std::int64_t packed = 0;
        records = 0;
        // The flush flag of 1 also packs the last, partly filled record, so no samples are left
        // over.
        msr_pack(record, &discardRecord, &records, &packed, 1, 0);
        // msr_free would otherwise call free on the vector's memory.
        record->datasamples = nullptr; // owned by the vector
        msr_free(&record);
        benchmark::DoNotOptimize(packed);
    }
    state.SetItemsProcessed(state.iterations() * SampleCount);
    // Counts whole records, headers and padding included: 512 records would give 512 * 4096 /
    // 1048576 = 2 bytes per sample.
    state.counters["bytes_per_sample"] = static_cast<double>(records) * 4096 / SampleCount;
}

} // namespace

BENCHMARK(BM_PlainCopy);
BENCHMARK(BM_ZelvoEncode);
BENCHMARK(BM_ZelvoDecode);
BENCHMARK(BM_MseedSteim2Pack);

BENCHMARK_MAIN();
