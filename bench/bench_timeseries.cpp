// The time-series display pipeline, each figure beside its limit measured in the same run:
// reducing 5,000,000 samples to 1,920 columns against one plain min/max pass over the same
// doubles (the memory-bound limit, target within 2x); the upsampled reduction per output
// column; the GUI thread's time per 25 ms tick while 8 curves of 5,000,000 samples replot
// (target under 5 ms, the reduction running on pool workers); and the memory a curve's
// display holds beyond the container (target: proportional to the columns, not the samples).
//
// Run an optimised build: bench_timeseries --benchmark_counters_tabular=true
#include "BenchSupport.h"

#include "visualization/ComputeDisplayWorker.h"
#include "visualization/ComputeSubDisplayJob.h"
#include "visualization/HalvorenCurve.h"

#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "utils/qt/RunnableObjectManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;
using BenchSupport::threadCpuSeconds;

constexpr int NodeSamples = 5000000;
constexpr int Columns = 1920;
constexpr int BlockSize = 10000;
constexpr double Frequency = 100.0; // Hz
constexpr double Period = 1000.0 / Frequency; // ms
constexpr double Start = 1.7e12; // ms since the epoch
constexpr double TickMs = 25.0;
constexpr double TickTargetMs = 5.0;

// Noise with a slow drift, as a pressure channel, the same for every call with one seed.
const std::vector<double>& signal(int samples, unsigned seed = 3)
{
    static std::vector<std::vector<double>> byseed(16);
    std::vector<double>& values = byseed[seed % byseed.size()];
    if (int(values.size()) < samples) {
        std::mt19937 random(seed);
        std::normal_distribution<double> noise(0.0, 50.0);
        values.resize(static_cast<size_t>(samples));
        for (int i = 0; i < samples; ++i)
            values[static_cast<size_t>(i)] = 1000.0 * std::sin(i * 1e-5) + noise(random);
    }
    return values;
}

PDataContainer container(int samples, unsigned seed = 3)
{
    PDataContainer node(new DataContainer);
    const std::vector<double>& values = signal(samples, seed);
    QList<DataPacket> packets;
    for (int first = 0; first < samples; first += BlockSize) {
        DataPacket packet;
        packet.nodeId = 1;
        packet.frequency = Frequency;
        packet.timestamp = Start + first * Period;
        packet.unit = QStringLiteral("Pa");
        packet.sensibility = 1.0;
        const int count = std::min(BlockSize, samples - first);
        packet.values = QVector<double>(values.begin() + first, values.begin() + first + count);
        packets.append(packet);
    }
    node->addPackets(packets);
    return node;
}

// The limit: one plain min/max pass over the same doubles.
double minMaxSeconds(const std::vector<double>& values)
{
    const Clock::time_point from = Clock::now();
    double low = values.front();
    double high = values.front();
    for (const double v : values) {
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    benchmark::DoNotOptimize(low);
    benchmark::DoNotOptimize(high);
    return seconds(from, Clock::now());
}

// A reduction job with its chain copied for the range [tstart, tend].
ComputeSubDisplayJob preparedJob(const PDataContainer& node, double tstart, double tend, bool upscale,
                                 double* copySeconds = nullptr)
{
    ComputeSubDisplayJob job;
    job.doUpscale = upscale;
    const Clock::time_point from = Clock::now();
    node->lockForRead();
    job.prepareSubDisplay(node->packetsForRange(tstart, tend).first(), tstart, tend);
    node->unlock();
    if (copySeconds)
        *copySeconds = seconds(from, Clock::now());
    return job;
}

void BM_ReduceToColumns(benchmark::State& state)
{
    const PDataContainer node = container(NodeSamples);
    const std::vector<double>& values = signal(NodeSamples);
    const double tstart = Start;
    const double tend = Start + NodeSamples * Period;
    const double timePerPixel = (tend - tstart) / Columns;
    double copy = 0.0;
    ComputeSubDisplayJob job = preparedJob(node, tstart, tend, false, &copy);
    minMaxSeconds(values);

    double reduce = 0.0;
    double limit = 0.0;
    for (auto _ : state) {
        limit += minMaxSeconds(values);
        const Clock::time_point from = Clock::now();
        job.compute(tstart, tend, timePerPixel);
        const double elapsed = seconds(from, Clock::now());
        reduce += elapsed;
        state.SetIterationTime(elapsed);
        if (job.pixels.count() != Columns)
            state.SkipWithError("wrong column count");
    }
    const double iterations = double(state.iterations());
    state.counters["minmax_ms"] = benchmark::Counter(limit * 1e3 / iterations);
    state.counters["copy_ms"] = benchmark::Counter(copy * 1e3);
    state.counters["ratio_to_minmax"] = benchmark::Counter(reduce / limit);
    state.counters["copy_and_reduce_ratio"] = benchmark::Counter((copy * iterations + reduce) / limit);
    state.SetItemsProcessed(state.iterations() * NodeSamples);
}
BENCHMARK(BM_ReduceToColumns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Upsampled reduction at state.range(0) samples per column, beside the plain reduction of
// the same copy.
void BM_UpsampledPerColumn(benchmark::State& state)
{
    const int perColumn = static_cast<int>(state.range(0));
    const int samples = Columns * perColumn + 2 * ComputeSubDisplayJob::Margin + 2;
    const PDataContainer node = container(std::max(samples, 100));
    const double tstart = Start + ComputeSubDisplayJob::Margin * Period;
    const double timePerPixel = perColumn * Period;
    const double tend = tstart + Columns * timePerPixel;
    ComputeSubDisplayJob upsampled = preparedJob(node, tstart, tend, true);
    ComputeSubDisplayJob plain = preparedJob(node, tstart, tend, false);

    double upsampledSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        Clock::time_point from = Clock::now();
        plain.compute(tstart, tend, timePerPixel);
        plainSeconds += seconds(from, Clock::now());
        from = Clock::now();
        upsampled.compute(tstart, tend, timePerPixel);
        const double elapsed = seconds(from, Clock::now());
        upsampledSeconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    const double iterations = double(state.iterations());
    state.counters["ns_per_column"] = benchmark::Counter(upsampledSeconds * 1e9 / (iterations * Columns));
    state.counters["ns_per_x8_value"] = benchmark::Counter(upsampledSeconds * 1e9 / (iterations * Columns * perColumn * 8.0));
    state.counters["ratio_to_plain"] = benchmark::Counter(upsampledSeconds / plainSeconds);
}
BENCHMARK(BM_UpsampledPerColumn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(2604);

// Eight plots of 5,000,000 samples redrawn on a 25 ms timer for two seconds, each tick
// drawing every curve into its band of a 1920-pixel-wide image. state.range(0) = 1: every
// tick brings new data to every curve (each redraw asks for a new display); 0: nothing
// changes. The figure is the GUI thread's CPU time per tick: drawing, taking displays over
// and event handling; the reductions run on the curves' pool workers. Beside it, the same
// envelopes drawn as bare polylines: the cost of the drawing itself.
void BM_ReplotEightCurves(benchmark::State& state)
{
    const bool live = state.range(0) != 0;
    constexpr int CurveCount = 8;
    constexpr int BandHeight = 120;
    std::vector<PDataContainer> nodes;
    std::vector<std::unique_ptr<HalvorenCurve>> curves;
    for (int c = 0; c < CurveCount; ++c) {
        nodes.push_back(container(NodeSamples, 3 + c));
        curves.emplace_back(new HalvorenCurve);
        curves.back()->setContainer(nodes.back());
    }
    QImage image(Columns, CurveCount * BandHeight, QImage::Format_RGB32);
    QwtScaleMap xMap;
    xMap.setPaintInterval(0, Columns);
    xMap.setScaleInterval(Start, Start + NodeSamples * Period);
    // The limit: the same envelopes, four points per column, drawn by a bare QPainter.
    std::vector<QPolygonF> envelopes;
    for (int c = 0; c < CurveCount; ++c) {
        const std::vector<double>& values = signal(NodeSamples, 3 + c);
        const double bottom = (c + 1) * BandHeight;
        auto y = [bottom](double v) { return bottom - (v + 1500.0) * BandHeight / 3000.0; };
        QPolygonF envelope;
        const int perColumn = NodeSamples / Columns;
        for (int x = 0; x < Columns; ++x) {
            const auto first = values.begin() + x * perColumn;
            const auto extremes = std::minmax_element(first, first + perColumn);
            envelope << QPointF(x - 1, y(*first)) << QPointF(x, y(*extremes.first)) << QPointF(x, y(*extremes.second))
                     << QPointF(x + 1, y(*(first + perColumn - 1)));
        }
        envelopes.push_back(envelope);
    }
    double limitSeconds = 0.0;
    // All the limit's work, taken out of the GUI time of the ticks.
    double limitTotalSeconds = 0.0;
    auto drawLimit = [&] {
        const double start = threadCpuSeconds();
        image.fill(Qt::gray);
        const double from = threadCpuSeconds();
        QPainter painter(&image);
        for (const QPolygonF& envelope : envelopes)
            painter.drawPolyline(envelope);
        painter.end();
        const double to = threadCpuSeconds();
        limitSeconds += to - from;
        limitTotalSeconds += to - start;
    };

    double drawSeconds = 0.0;
    auto replot = [&] {
        image.fill(Qt::gray);
        const double from = threadCpuSeconds();
        QPainter painter(&image);
        for (int c = 0; c < CurveCount; ++c) {
            const QRectF band(0, c * BandHeight, Columns, BandHeight);
            QwtScaleMap yMap;
            yMap.setPaintInterval(band.bottom(), band.top());
            yMap.setScaleInterval(-1500, 1500);
            if (live)
                curves[static_cast<size_t>(c)]->dataHasChanged();
            curves[static_cast<size_t>(c)]->draw(&painter, xMap, yMap, band);
        }
        painter.end();
        drawSeconds += threadCpuSeconds() - from;
    };

    // The first displays, before the timing.
    {
        int arrived = 0;
        std::vector<QMetaObject::Connection> connections;
        for (auto& curve : curves)
            connections.push_back(QObject::connect(curve.get(), &HalvorenCurve::displayUpdated, [&arrived] { ++arrived; }));
        replot();
        QElapsedTimer waited;
        waited.start();
        while (arrived < CurveCount && waited.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        for (const auto& connection : connections)
            QObject::disconnect(connection);
        replot();
    }

    int displays = 0;
    for (auto& curve : curves)
        QObject::connect(curve.get(), &HalvorenCurve::displayUpdated, [&displays] { ++displays; });
    double guiSeconds = 0.0;
    double worstTick = 0.0;
    drawSeconds = 0.0;
    limitSeconds = 0.0;
    limitTotalSeconds = 0.0;
    int ticks = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const double from = threadCpuSeconds();
            replot();
            worstTick = std::max(worstTick, threadCpuSeconds() - from);
            drawLimit();
            ++ticks;
            if (ticks % 80 == 0)
                loop.quit();
        });
        const double from = threadCpuSeconds();
        timer.start(static_cast<int>(TickMs));
        loop.exec();
        timer.stop();
        const double elapsed = threadCpuSeconds() - from - limitTotalSeconds;
        guiSeconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    const double perTickMs = guiSeconds * 1e3 / ticks;
    state.counters["gui_ms_per_tick"] = benchmark::Counter(perTickMs);
    state.counters["worst_replot_ms"] = benchmark::Counter(worstTick * 1e3);
    state.counters["curves_draw_ms_per_tick"] = benchmark::Counter(drawSeconds * 1e3 / ticks);
    state.counters["bare_polyline_ms_per_tick"] = benchmark::Counter(limitSeconds * 1e3 / ticks);
    state.counters["ratio_to_bare_polyline"] = benchmark::Counter(drawSeconds / limitSeconds);
    state.counters["ratio_to_5ms_target"] = benchmark::Counter(perTickMs / TickTargetMs);
    state.counters["displays_per_tick"] = benchmark::Counter(double(displays) / ticks);
    curves.clear();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_ReplotEightCurves)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);

qint64 displayBytes(const Display& display)
{
    qint64 bytes = sizeof(Display) + display.m_regions.size() * qint64(sizeof(Region));
    for (const SubDisplay& subDisplay : display.m_subDisplays) {
        bytes += sizeof(SubDisplay) + subDisplay.pixels.count() * qint64(sizeof(DisplayPixel));
        for (int p = 0; p < subDisplay.pixels.count(); ++p)
            bytes += subDisplay.pixels[p].values.count() * qint64(sizeof(float));
    }
    return bytes;
}

// What one curve's display holds once computed, for state.range(0) samples in view: the
// copies the reduction works on are released with its job.
void BM_MemoryPerCurve(benchmark::State& state)
{
    const int samples = static_cast<int>(state.range(0));
    const PDataContainer node = container(samples);
    qint64 held = 0;
    for (auto _ : state) {
        ComputeDisplayWorker worker;
        worker.start();
        worker.setDataContainer(node);
        QEventLoop computed;
        QObject::connect(&worker, &ComputeDisplayWorker::displayComputed, &computed, &QEventLoop::quit,
                         Qt::QueuedConnection);
        QwtScaleMap xMap;
        xMap.setPaintInterval(0, Columns);
        xMap.setScaleInterval(Start, Start + samples * Period);
        const Clock::time_point from = Clock::now();
        worker.computeDisplay(1, xMap, QwtScaleMap(), QRectF(0, 0, Columns, 100), false, false);
        computed.exec();
        state.SetIterationTime(seconds(from, Clock::now()));
        held = displayBytes(worker.getDisplay());
        worker.stopWork();
    }
    state.counters["display_bytes"] = benchmark::Counter(double(held));
    state.counters["bytes_per_column"] = benchmark::Counter(double(held) / Columns);
    state.counters["bytes_per_sample"] = benchmark::Counter(double(held) / samples);
    state.counters["container_sample_bytes"] = benchmark::Counter(double(samples) * sizeof(double));
}
BENCHMARK(BM_MemoryPerCurve)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(50000)->Arg(500000)->Arg(5000000);

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runWidgetBenchmarks(argc, argv);
}
