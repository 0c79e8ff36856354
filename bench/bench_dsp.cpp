// Power spectral density of 1,000,000 samples (window 0.1, overlap 0.5), the figure that
// bench_dsp_scipy.py sets beside scipy.signal.welch on the same samples.
//
// The samples come from the raw little-endian float64 file named by HALVOREN_BENCH_DSP_INPUT
// (written by the script); without it, from a deterministic signal of the same length.

#include "data/DataContainer.h"
#include "log/LoggerFactory.h"
#include "processing/dsp/DSPComputer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryFile>

#include <cmath>

namespace {
const int sampleCount = 1000000;
const double frequency = 100.0;
const int blockSize = 4096;

QVector<double> loadSamples()
{
    const QString path = qEnvironmentVariable("HALVOREN_BENCH_DSP_INPUT");
    QVector<double> samples(sampleCount);
    if (!path.isEmpty()) {
        QFile file(path);
        const qint64 bytes = qint64(sizeof(double)) * sampleCount;
        if (file.open(QIODevice::ReadOnly) && file.read(reinterpret_cast<char*>(samples.data()), bytes) == bytes)
            return samples;
        qFatal("cannot read %d samples from %s", sampleCount, qPrintable(path));
    }
    for (int i = 0; i < sampleCount; ++i)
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

void BM_PowerSpectralDensity(benchmark::State& state)
{
    const QSharedPointer<DataContainer> container = containerOf(loadSamples());
    DSPComputer computer;
    computer.setDataContainer(container);
    for (auto _ : state) {
        computer.computeDSP(container->tStart(), container->tEnd(), 0.1, 0.5, false);
        benchmark::DoNotOptimize(computer.result().data.constData());
    }
    if (computer.result().resultCode != DSPResult::NO_ERROR || computer.result().data.size() != 50001)
        state.SkipWithError("the spectrum was not computed");
    state.SetItemsProcessed(state.iterations() * sampleCount);
}
BENCHMARK(BM_PowerSpectralDensity)->Unit(benchmark::kMillisecond);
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
