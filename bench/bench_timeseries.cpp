// The time-series display pipeline, each figure beside its limit measured in the same run:
// one display's reduction of 312,500 to 5,000,000 samples to 1,920 columns against one packed
// min/max pass over the same doubles (one read of them in four lanes; target within 2x), with the
// history filed as the device files it (records of 112 samples) and in 10,000-sample
// blocks; filing a record while a prepared display holds its samples, against filing it
// alone (target within 2x); the upsampled reduction per output column; the GUI thread's time
// per 25 ms tick while 8 curves of 5,000,000 samples replot (target under 5 ms, the
// reduction running on pool workers); a day file's plot drawn on screens scaled by 1.5 and 2
// against the same at scale 1; and the memory a curve's display holds beyond the container
// (target: proportional to the columns, not the samples).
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
#include <QPixmap>
#include <QPolygonF>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;
using BenchSupport::threadCpuSeconds;

constexpr int NodeSamples = 5000000;
constexpr int Columns = 1920;
constexpr int BlockSize = 10000;
constexpr int RecordSize = 112; // samples in one of the device's records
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

PDataContainer container(int samples, unsigned seed = 3, int blockSize = BlockSize)
{
    PDataContainer node(new DataContainer);
    const std::vector<double>& values = signal(samples, seed);
    QList<DataPacket> packets;
    for (int first = 0; first < samples; first += blockSize) {
        DataPacket packet;
        packet.nodeId = 1;
        packet.frequency = Frequency;
        packet.timestamp = Start + first * Period;
        packet.unit = QStringLiteral("Pa");
        packet.sensibility = 1.0;
        const int count = std::min(blockSize, samples - first);
        packet.values = QVector<double>(values.begin() + first, values.begin() + first + count);
        packets.append(packet);
    }
    node->addPackets(packets);
    return node;
}

// A reduction job that has taken the chain for the range [tstart, tend] in columns of
// timePerPixel as a display does, under the container's read lock.
ComputeSubDisplayJob preparedJob(const PDataContainer& node, double tstart, double tend, double timePerPixel,
                                 bool upscale)
{
    ComputeSubDisplayJob job;
    job.doUpscale = upscale;
    node->lockForRead();
    job.prepareSubDisplay(node->packetsForRange(tstart, tend).first(), tstart, tend, timePerPixel);
    node->unlock();
    return job;
}

// Extremes of a run of samples, as drawn.
struct Extremes
{
    float low;
    float high;
};

Extremes extremesOf(const std::vector<double>& values, int count)
{
    const auto extremes = std::minmax_element(values.begin(), values.begin() + count);
    return {static_cast<float>(*extremes.first), static_cast<float>(*extremes.second)};
}

// What is wrong with the plain columns of the first `samples` values, or null: every column
// holds samples, together they hold every sample in view (and the one at the view's end
// when rounding puts it in the last column), and their extremes are those of those samples
// (`expected`: of `samples` values, then of one more), found once before the timing, so that
// the check reads nothing of what the timed pass reads.
const char* plainColumnsFault(const ComputeSubDisplayJob& job, const Extremes (&expected)[2], int samples)
{
    if (job.pixels.count() != Columns)
        return "wrong column count";
    qint64 reduced = 0;
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    for (int p = 0; p < Columns; ++p) {
        const DisplayPixel& pixel = job.pixels[p];
        if (pixel.n <= 0)
            return "a column is empty";
        reduced += pixel.n;
        low = std::min(low, pixel.min);
        high = std::max(high, pixel.max);
    }
    if (reduced != samples && reduced != samples + 1)
        return "the columns do not hold every sample in view";
    const Extremes& extremes = expected[reduced - samples];
    if (low != extremes.low || high != extremes.high)
        return "the columns' extremes are not those of the samples";
    return nullptr;
}

// Total count of values reduced into the columns; -1 when a column is empty.
qint64 valuesInColumns(const ComputeSubDisplayJob& job)
{
    qint64 total = 0;
    for (int p = 0; p < job.pixels.count(); ++p) {
        if (job.pixels[p].n <= 0)
            return -1;
        total += job.pixels[p].n;
    }
    return total;
}

// One display's plain reduction of the first state.range(0) samples of a 5,000,000-sample
// node filed in blocks of state.range(1) samples to 1,920 columns, a fresh job every
// iteration: taking the chain under the container's lock, then reducing it. Beside it,
// alternating, one packed min/max pass over the same samples; both in this thread's CPU time.
// Target: at most 2x the pass (ratio_to_packed_minmax, and worst_ratio_to_packed_minmax for
// the worst iteration).
void BM_ReduceToColumns(benchmark::State& state)
{
    const int samples = static_cast<int>(state.range(0));
    const int blockSize = static_cast<int>(state.range(1));
    const PDataContainer node = container(NodeSamples, 3, blockSize);
    const std::vector<double>& all = signal(NodeSamples);
    // One more than the view: the sample at its end may land in its last column.
    const std::vector<double> values(all.begin(), all.begin() + std::min(samples + 1, NodeSamples));
    const double tstart = Start;
    const double tend = Start + samples * Period;
    const double timePerPixel = (tend - tstart) / Columns;
    const Extremes expected[2] = {extremesOf(values, std::min(samples, int(values.size()))),
                                  extremesOf(values, int(values.size()))};
    // Both sides start warm, as a display computed every tick finds its history.
    BenchSupport::packedMinMaxPassCpuSeconds(values);
    preparedJob(node, tstart, tend, timePerPixel, false).compute(tstart, tend, timePerPixel);

    double display = 0.0;
    double limit = 0.0;
    double worst = 0.0;
    for (auto _ : state) {
        const double pass = BenchSupport::packedMinMaxPassCpuSeconds(values);
        const double from = threadCpuSeconds();
        ComputeSubDisplayJob job = preparedJob(node, tstart, tend, timePerPixel, false);
        job.compute(tstart, tend, timePerPixel);
        const double elapsed = threadCpuSeconds() - from;
        if (const char* fault = plainColumnsFault(job, expected, samples)) {
            state.SkipWithError(fault);
            break;
        }
        display += elapsed;
        limit += pass;
        worst = std::max(worst, elapsed / pass);
        state.SetIterationTime(elapsed);
    }
    const double iterations = double(state.iterations());
    state.counters["display_ms"] = benchmark::Counter(display * 1e3 / iterations);
    state.counters["packed_minmax_ms"] = benchmark::Counter(limit * 1e3 / iterations);
    state.counters["ratio_to_packed_minmax"] = benchmark::Counter(display / limit);
    state.counters["worst_ratio_to_packed_minmax"] = benchmark::Counter(worst);
    state.counters["ns_per_sample"] = benchmark::Counter(display * 1e9 / (iterations * samples));
    state.SetItemsProcessed(state.iterations() * samples);
}
BENCHMARK(BM_ReduceToColumns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->ArgsProduct({{NodeSamples / 16, NodeSamples / 4, NodeSamples / 2, NodeSamples}, {RecordSize, BlockSize}});

// Filing one record into a full node of records (50,000 blocks), alone and while a display
// prepared over the whole node holds its samples, alternating, in this thread's CPU time.
// Target: filing beside the display at most 2x filing alone (ratio_to_filing_alone).
void BM_FileBesideDisplay(benchmark::State& state)
{
    const PDataContainer node = container(NodeSamples, 3, RecordSize);
    const std::vector<double>& values = signal(NodeSamples);
    double nextStart = Start + NodeSamples * Period;
    auto fileOneRecord = [&] {
        DataPacket packet;
        packet.nodeId = 1;
        packet.frequency = Frequency;
        packet.timestamp = nextStart;
        packet.unit = QStringLiteral("Pa");
        packet.sensibility = 1.0;
        packet.values = QVector<double>(values.begin(), values.begin() + RecordSize);
        nextStart += RecordSize * Period;
        QList<DataPacket> batch{packet};
        const double from = threadCpuSeconds();
        node->addPackets(batch);
        return threadCpuSeconds() - from;
    };
    double alone = 0.0;
    double beside = 0.0;
    for (auto _ : state) {
        alone += fileOneRecord();
        const double tend = nextStart;
        const double tstart = tend - NodeSamples * Period;
        const double timePerPixel = (tend - tstart) / Columns;
        ComputeSubDisplayJob job = preparedJob(node, tstart, tend, timePerPixel, false);
        const double elapsed = fileOneRecord();
        beside += elapsed;
        state.SetIterationTime(elapsed);
        job.compute(tstart, tend, timePerPixel);
        if (valuesInColumns(job) < NodeSamples - 2 * RecordSize || node->pointsCount() > NodeSamples) {
            state.SkipWithError("the display does not hold the node, or the node passed its cap");
            break;
        }
    }
    const double iterations = double(state.iterations());
    state.counters["filing_alone_us"] = benchmark::Counter(alone * 1e6 / iterations);
    state.counters["filing_beside_display_us"] = benchmark::Counter(beside * 1e6 / iterations);
    state.counters["ratio_to_filing_alone"] = benchmark::Counter(beside / alone);
}
BENCHMARK(BM_FileBesideDisplay)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// Upsampled reduction at state.range(0) samples per column, beside the plain reduction of
// the same samples, each a fresh job every iteration, in this thread's CPU time.
void BM_UpsampledPerColumn(benchmark::State& state)
{
    const int perColumn = static_cast<int>(state.range(0));
    const int samples = Columns * perColumn + 2 * ComputeSubDisplayJob::Margin + 2;
    const PDataContainer node = container(std::max(samples, 100));
    const double tstart = Start + ComputeSubDisplayJob::Margin * Period;
    const double timePerPixel = perColumn * Period;
    const double tend = tstart + Columns * timePerPixel;
    // Samples in view; besides them, column 0 takes those less than one column before the
    // view (at most the margin), and rounding may move one sample at each end.
    const qint64 inView = qint64(Columns) * perColumn;
    const qint64 mostInColumns = inView + std::min(perColumn, int(ComputeSubDisplayJob::Margin)) + 1;
    auto holdsTheView = [inView, mostInColumns](qint64 values, int perSample) {
        return values >= perSample * (inView - 1) && values <= perSample * mostInColumns;
    };

    double upsampledSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        double from = threadCpuSeconds();
        ComputeSubDisplayJob plain = preparedJob(node, tstart, tend, timePerPixel, false);
        plain.compute(tstart, tend, timePerPixel);
        plainSeconds += threadCpuSeconds() - from;
        from = threadCpuSeconds();
        ComputeSubDisplayJob upsampled = preparedJob(node, tstart, tend, timePerPixel, true);
        upsampled.compute(tstart, tend, timePerPixel);
        const double elapsed = threadCpuSeconds() - from;
        upsampledSeconds += elapsed;
        state.SetIterationTime(elapsed);
        if (!holdsTheView(valuesInColumns(plain), 1) || !holdsTheView(valuesInColumns(upsampled), 8)) {
            const std::string fault = "the columns do not hold the samples in view: plain "
                                      + std::to_string(valuesInColumns(plain)) + ", upsampled "
                                      + std::to_string(valuesInColumns(upsampled)) + " of "
                                      + std::to_string(inView);
            state.SkipWithError(fault.c_str());
            break;
        }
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

// Eight plots of 5,000,000 samples (filed in blocks of state.range(1) samples) redrawn on a
// 25 ms timer for two seconds, each tick drawing every curve into its band of a
// 1920-pixel-wide image. state.range(0) = 1: every tick brings new data to every curve (each
// redraw asks for a new display); 0: nothing changes. The figure is the GUI thread's CPU time per tick: drawing, taking displays over
// and event handling; the reductions run on the curves' pool workers. Beside it, the same
// envelopes drawn as bare polylines: the cost of the drawing itself.
void BM_ReplotEightCurves(benchmark::State& state)
{
    const bool live = state.range(0) != 0;
    const int blockSize = static_cast<int>(state.range(1));
    constexpr int CurveCount = 8;
    constexpr int BandHeight = 120;
    std::vector<PDataContainer> nodes;
    std::vector<std::unique_ptr<HalvorenCurve>> curves;
    for (int c = 0; c < CurveCount; ++c) {
        nodes.push_back(container(NodeSamples, 3 + c, blockSize));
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
    // The plot canvas clips its items to its contents (HalvorenPlotCanvas), and with a
    // rectangular clip the raster engine writes a one-pixel pen's pixels directly instead of
    // blending them as spans: the bands are clipped likewise. The unclipped polyline is
    // timed beside it to show what the clip is worth.
    auto band = [](int c) { return QRect(0, c * BandHeight, Columns, BandHeight); };
    double limitSeconds = 0.0;
    double unclippedLimitSeconds = 0.0;
    // All the limit's work, taken out of the GUI time of the ticks.
    double limitTotalSeconds = 0.0;
    auto drawLimit = [&] {
        const double start = threadCpuSeconds();
        image.fill(Qt::gray);
        double from = threadCpuSeconds();
        QPainter painter(&image);
        for (int c = 0; c < CurveCount; ++c) {
            painter.setClipRect(band(c));
            painter.drawPolyline(envelopes[static_cast<size_t>(c)]);
        }
        painter.end();
        double to = threadCpuSeconds();
        limitSeconds += to - from;
        image.fill(Qt::gray);
        from = threadCpuSeconds();
        painter.begin(&image);
        for (const QPolygonF& envelope : envelopes)
            painter.drawPolyline(envelope);
        painter.end();
        to = threadCpuSeconds();
        unclippedLimitSeconds += to - from;
        limitTotalSeconds += to - start;
    };

    double drawSeconds = 0.0;
    auto replot = [&] {
        image.fill(Qt::gray);
        const double from = threadCpuSeconds();
        QPainter painter(&image);
        for (int c = 0; c < CurveCount; ++c) {
            const QRectF canvas(band(c));
            QwtScaleMap yMap;
            yMap.setPaintInterval(canvas.bottom(), canvas.top());
            yMap.setScaleInterval(-1500, 1500);
            if (live)
                curves[static_cast<size_t>(c)]->dataHasChanged();
            painter.setClipRect(band(c));
            curves[static_cast<size_t>(c)]->draw(&painter, xMap, yMap, canvas);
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
    unclippedLimitSeconds = 0.0;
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
    for (const auto& curve : curves) {
        if (curve->displayInfo().m_count <= 0)
            state.SkipWithError("a curve shows no samples");
    }
    if (live && displays < CurveCount)
        state.SkipWithError("the curves got no new displays");
    const double perTickMs = guiSeconds * 1e3 / ticks;
    state.counters["gui_ms_per_tick"] = benchmark::Counter(perTickMs);
    state.counters["worst_replot_ms"] = benchmark::Counter(worstTick * 1e3);
    state.counters["curves_draw_ms_per_tick"] = benchmark::Counter(drawSeconds * 1e3 / ticks);
    state.counters["bare_polyline_ms_per_tick"] = benchmark::Counter(limitSeconds * 1e3 / ticks);
    state.counters["unclipped_polyline_ms_per_tick"] = benchmark::Counter(unclippedLimitSeconds * 1e3 / ticks);
    state.counters["ratio_to_bare_polyline"] = benchmark::Counter(drawSeconds / limitSeconds);
    state.counters["ratio_to_5ms_target"] = benchmark::Counter(perTickMs / TickTargetMs);
    state.counters["displays_per_tick"] = benchmark::Counter(double(displays) / ticks);
    curves.clear();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_ReplotEightCurves)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->ArgsProduct({{0, 1}, {RecordSize, BlockSize}});

// Whether every column of a picture but its edges holds the curve's black.
bool showsTheEnvelope(const QImage& picture)
{
    int inked = 0;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (picture.pixel(x, y) == qRgb(0, 0, 0)) {
                ++inked;
                break;
            }
        }
    }
    return picture.width() > 4 && inked >= picture.width() - 4;
}

// One plot of a ten-minute 100 Hz day file drawn into the canvas's picture at the screen's
// device pixel ratio state.range(0) / 10, alternating with the same draw at ratio 1, in this
// thread's CPU time: a scaled screen must not leave the one-pixel path of the raster engine.
// Target: within the growth of the pixels to write (ratio_to_scale_1 at most ratio squared);
// the run fails past half as much again, a margin for a loaded machine, or when either
// picture does not show the curve.
void BM_DrawDayFileAtScale(benchmark::State& state)
{
    const double ratio = state.range(0) / 10.0;
    constexpr int Samples = 60000;
    constexpr int Height = 250;
    const PDataContainer node = container(Samples, 5, RecordSize);
    HalvorenCurve curve;
    curve.setContainer(node);
    const QRectF canvas(0, 0, Columns, Height);
    QwtScaleMap xMap;
    xMap.setPaintInterval(0, Columns);
    xMap.setScaleInterval(Start, Start + Samples * Period);
    QwtScaleMap yMap;
    yMap.setPaintInterval(Height, 0);
    yMap.setScaleInterval(-1000, 1000);
    curve.computeDisplayNow(xMap, yMap, canvas);
    // As the canvas draws its picture: a pixmap at the screen's ratio, clipped, default pen.
    auto draw = [&](double scale, QImage* picture) {
        QPixmap pixmap((canvas.size() * scale).toSize());
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::white);
        QPainter painter(&pixmap);
        painter.setClipRect(canvas);
        const double from = threadCpuSeconds();
        curve.draw(&painter, xMap, yMap, canvas);
        const double elapsed = threadCpuSeconds() - from;
        painter.end();
        if (picture)
            *picture = pixmap.toImage();
        return elapsed;
    };
    double scaled = 0.0;
    double plain = 0.0;
    QImage plainPicture;
    QImage scaledPicture;
    for (auto _ : state) {
        plain += draw(1.0, &plainPicture);
        const double elapsed = draw(ratio, &scaledPicture);
        scaled += elapsed;
        state.SetIterationTime(elapsed);
    }
    const double iterations = double(state.iterations());
    state.counters["draw_ms"] = benchmark::Counter(scaled * 1e3 / iterations);
    state.counters["draw_scale_1_ms"] = benchmark::Counter(plain * 1e3 / iterations);
    state.counters["ratio_to_scale_1"] = benchmark::Counter(scaled / plain);
    if (!showsTheEnvelope(plainPicture))
        state.SkipWithError("the picture at scale 1 does not show the curve's envelope");
    else if (!showsTheEnvelope(scaledPicture))
        state.SkipWithError("the scaled picture does not show the curve's envelope");
    else if (scaled / plain > 1.5 * ratio * ratio)
        state.SkipWithError(("the scaled draw costs " + std::to_string(scaled / plain)
                             + " times the draw at scale 1, past the growth of its pixels")
                                .c_str());
}
BENCHMARK(BM_DrawDayFileAtScale)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(10)->Arg(15)->Arg(20);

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
        const Display display = worker.getDisplay();
        held = displayBytes(display);
        worker.stopWork();
        // Every sample in view, and the one at the view's end when rounding puts it in the
        // last column.
        const int count = display.m_displayInfo.m_count;
        if (count > samples + 1 || count < samples) {
            const std::string fault = "the display does not hold the samples in view: "
                                      + std::to_string(count) + " of "
                                      + std::to_string(samples);
            state.SkipWithError(fault.c_str());
            break;
        }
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
