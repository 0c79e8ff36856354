// Power spectral density of 1,000,000 samples for three window/overlap pairs, and a display
// filter run over 5,000,000 samples: the figures that bench_dsp_scipy.py sets beside
// scipy.signal.welch and scipy.signal.sosfilt on the same samples.
//
// The samples come from the raw little-endian float64 file named by HALVOREN_BENCH_DSP_INPUT
// (written by the script); without it, from a deterministic signal of the same length.

#include "data/Data.h"
#include "data/DataContainer.h"
#include "log/LoggerFactory.h"
#include "processing/dsp/DSPComputer.h"
#include "processing/filter/CButterworthFilterInstance.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryFile>

#include <cmath>

namespace {
const int sampleCount = 1000000;
const int filteredSampleCount = 5000000;
const double frequency = 100.0;
const int blockSize = 4096;

QVector<double> loadSamples(int count)
{
    const QString path = qEnvironmentVariable("HALVOREN_BENCH_DSP_INPUT");
    QVector<double> samples(count);
    if (!path.isEmpty()) {
        QFile file(path);
        const qint64 bytes = qint64(sizeof(double)) * count;
        if (file.open(QIODevice::ReadOnly) && file.read(reinterpret_cast<char*>(samples.data()), bytes) == bytes)
            return samples;
        qFatal("cannot read %d samples from %s", count, qPrintable(path));
    }
    for (int i = 0; i < count; ++i)
        samples[i] = std::sin(2.0 * M_PI * 1.7 * i / frequency) + 0.01 * std::cos(0.731 * i * i);
    return samples;
}

QSharedPointer<DataContainer> containerOf(const QVector<double>& samples)
{
    QSharedPointer<DataContainer> container(new DataContainer);
    container->setNodeIdentifier(1);
    QList<DataPacket> packets;
    for (int first = 0; first < samples.size(); first += blockSize) {
        DataPacket packet;
        packet.nodeId = 1;
        packet.frequency = frequency;
        packet.timestamp = 1.6e12 + first * 1000.0 / frequency;
        packet.unit = QStringLiteral("Pa");
        packet.sensibility = 1.0;
        packet.values = samples.mid(first, blockSize);
        packets.append(packet);
    }
    container->addPackets(packets);
    return container;
}

// Arguments: window and overlap fractions in thousandths.
void BM_PowerSpectralDensity(benchmark::State& state)
{
    const double window = state.range(0) / 1000.0;
    const double overlap = state.range(1) / 1000.0;
    const QSharedPointer<DataContainer> container = containerOf(loadSamples(sampleCount));
    DSPComputer computer;
    computer.setDataContainer(container);
    for (auto _ : state) {
        computer.computeDSP(container->tStart(), container->tEnd(), window, overlap, false);
        benchmark::DoNotOptimize(computer.result().data.constData());
    }
    if (computer.result().resultCode != DSPResult::NO_ERROR
        || computer.result().data.size() != int(sampleCount * window) / 2 + 1)
        state.SkipWithError("the spectrum was not computed");
    state.SetItemsProcessed(state.iterations() * sampleCount);
}
BENCHMARK(BM_PowerSpectralDensity)->Args({10, 900})->Args({100, 500})->Args({1000, 0})->Unit(benchmark::kMillisecond);

// A node's blocks refiltered in turn, as after a change of its filter. Arguments: type
// (0 low-pass, 2 band-pass) and order.
void BM_DisplayFilter(benchmark::State& state)
{
    const QVector<double> samples = loadSamples(filteredSampleCount);
    QList<Data> blocks;
    for (int first = 0; first < samples.size(); first += blockSize) {
        DataPacket packet;
        packet.frequency = frequency;
        packet.sensibility = 1.0;
        packet.values = samples.mid(first, blockSize);
        blocks.append(Data(packet));
    }
    const auto type = static_cast<FilterType>(state.range(0));
    for (auto _ : state) {
        CButterworthFilterInstance filter;
        filter.setFilterParameter(type, 1.0, 5.0, int(state.range(1)));
        for (Data& block : blocks)
            filter.filter(block);
        benchmark::DoNotOptimize(blocks.last().value(0));
    }
    // Filtered values replace the physical ones in every block.
    for (const Data& block : blocks) {
        const int middle = block.count() / 2;
        if (block.value(middle) == block.getRawValues().at(middle) * block.sensitivity()) {
            state.SkipWithError("a block was not filtered");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * filteredSampleCount);
}
BENCHMARK(BM_DisplayFilter)->Args({0, 8})->Args({2, 4})->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Errors only: the computer's per-window trace is not what is measured.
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
