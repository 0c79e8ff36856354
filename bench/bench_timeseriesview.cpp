// The time-series view in a live acquisition: eight plots of 5,000,000 samples each (the
// most a node holds), every channel receiving the simulated VR7's records at its top rate
// (500 Hz, 100 samples a record), through the program's real view, controller, curves and
// display workers. The history is filed as the device files it (records of 100 samples) or
// in 10,000-sample blocks (state.range(1)). Blocks are appended on a thread of their own and announced to the GUI
// thread, as the data worker does. Reported:
// - the time from a block's arrival to the end of the first paint of its plot that shows
//   it (median, 95th percentile and worst; target: p95 under 100 ms), beside the natural
//   limit measured in the same run: one 25 ms tick plus one display computation of the
//   plot's view for a canvas of the same width;
// - that display computation beside one packed min/max pass over the samples in view, both
//   in CPU time, alternating (target: at most 2x);
// - the GUI thread's busy share (its processor time per second of wall time; target under
//   25 %), beside the same view left without new data for the same time (the floor).
//
// Run an optimised build: bench_timeseriesview --benchmark_counters_tabular=true
#include "BenchSupport.h"

#include "../tests/core/VisualizationTestDataManager.h"

#include "visualization/ComputeDisplayJob.h"
#include "visualization/HalvorenCurve.h"
#include "visualization/VisualizationPlotWidget.h"
#include "visualization/VisualizationWidget.h"

#include "CoreSetup.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "visualization/VisualizationController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QThreadPool>
#include <QTimer>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using BenchSupport::Clock;
using BenchSupport::milliseconds;
using BenchSupport::threadCpuSeconds;
using BenchSupport::quietLogging;

constexpr int PlotCount = 8;
constexpr int NodeSamples = 5000000;
constexpr double Frequency = 500.0;      // Hz, the VR7's top rate
constexpr int RecordSamples = 100;       // samples in one of its records
constexpr double Period = 1000.0 / Frequency; // ms
constexpr double TickMs = 25.0;
constexpr double LatencyTargetMs = 100.0;
constexpr double BusyTarget = 0.25;
constexpr int RunSeconds = 20;
// Each record carries one spike above the signal, one higher than the last, so that the
// maximum a plot shows tells the newest record in its pixels.
constexpr double MarkBase = 5000.0;

// A pressure channel: a slow swing with noise, well below the marks.
QVector<double> signalValues(std::mt19937& random, qint64 firstIndex, int count)
{
    std::normal_distribution<double> noise(0.0, 50.0);
    QVector<double> values(count);
    for (int i = 0; i < count; ++i)
        values[i] = 1000.0 * std::sin(double(firstIndex + i) * 2e-5) + noise(random);
    return values;
}

DataPacket packet(NodeIdentifier id, double timestamp, const QVector<double>& values)
{
    DataPacket block;
    block.nodeId = id;
    block.frequency = Frequency;
    block.timestamp = timestamp;
    block.unit = QStringLiteral("Pa");
    block.sensibility = 1.0;
    block.values = values;
    return block;
}

// Arrival and display of the records of one plot.
struct PlotRecords
{
    std::mutex lock;
    std::vector<Clock::time_point> arrivals; // index: the record's mark
    int shown = -1;                          // newest record drawn so far
    std::vector<double> latencies;           // ms
};

// Watches the paints of one canvas: once a paint that redraws the curve is over, every
// record up to the one the curve's display reaches is on screen.
class PaintWatcher : public QObject
{
public:
    PaintWatcher(VisualizationPlotWidget* plot, PlotRecords* records) : m_plot(plot), m_records(records)
    {
        plot->plot()->canvas()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* canvas = m_plot->plot()->canvas();
        if (watched != canvas || event->type() != QEvent::Paint
            || !static_cast<QPaintEvent*>(event)->region().contains(canvas->rect().center()))
            return false;
        // The display this paint draws is the curve's current one.
        const int newest = int(std::lround(m_plot->curve()->displayInfo().m_maxValue - MarkBase));
        // Taken after the paint and its flush to the window, at the next turn of the loop.
        QMetaObject::invokeMethod(
            this,
            [this, newest] {
                const Clock::time_point now = Clock::now();
                std::lock_guard<std::mutex> guard(m_records->lock);
                const int last = std::min(newest, int(m_records->arrivals.size()) - 1);
                for (int mark = m_records->shown + 1; mark <= last; ++mark)
                    m_records->latencies.push_back(milliseconds(m_records->arrivals[size_t(mark)], now));
                m_records->shown = std::max(m_records->shown, last);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    VisualizationPlotWidget* m_plot;
    PlotRecords* m_records;
};

// Runs the GUI thread's event loop for `seconds`; returns its busy share.
double guiBusyShareWhileRunning(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    const double cpuStart = threadCpuSeconds();
    const Clock::time_point wallStart = Clock::now();
    loop.exec();
    return (threadCpuSeconds() - cpuStart) / (milliseconds(wallStart, Clock::now()) / 1000.0);
}

// The node's values whose times lie in the view, in one array.
std::vector<double> valuesInView(const PDataContainer& container, const QRectF& view)
{
    std::vector<double> values;
    container->lockForRead();
    for (const ContinuousDataPacket* chain : container->packetsForRange(view.left(), view.right())) {
        for (const Data& block : chain->datas()) {
            for (int j = 0; j < block.count(); ++j) {
                if (block.time(j) >= view.left() && block.time(j) <= view.right())
                    values.push_back(block.value(j));
            }
        }
    }
    container->unlock();
    return values;
}

struct DisplayCost
{
    double displayMs = 0.0; // median
    double packedMinMaxMs = 0.0; // median
    double worstRatio = 0.0;
    int reducedSamples = 0;
};

// The natural limit's computation: one display of a node's view for a canvas `width` wide,
// computed as a curve's worker computes it, beside one packed min/max pass over the samples
// in view, alternating, both in this thread's CPU time.
DisplayCost oneDisplayCost(const PDataContainer& container, const QRectF& view, int width)
{
    const std::vector<double> values = valuesInView(container, view);
    QwtScaleMap xMap;
    xMap.setPaintInterval(0, width);
    xMap.setScaleInterval(view.left(), view.right());
    std::vector<double> displays;
    std::vector<double> passes;
    DisplayCost cost;
    for (int i = 0; i < 5; ++i) {
        const double pass = BenchSupport::packedMinMaxPassCpuSeconds(values) * 1e3;
        ComputeDisplayJob job;
        job.m_xMap = xMap;
        job.m_canvasRect = QRectF(0, 0, width, 120);
        job.m_tstart = xMap.invTransform(0);
        job.m_tend = xMap.invTransform(width);
        job.m_timePerPixel = xMap.sDist() / xMap.pDist();
        const double from = threadCpuSeconds();
        job.compute(container);
        const double display = (threadCpuSeconds() - from) * 1e3;
        displays.push_back(display);
        passes.push_back(pass);
        cost.worstRatio = std::max(cost.worstRatio, display / pass);
        cost.reducedSamples = job.m_result.m_displayInfo.m_count;
    }
    std::sort(displays.begin(), displays.end());
    std::sort(passes.begin(), passes.end());
    cost.displayMs = displays[displays.size() / 2];
    cost.packedMinMaxMs = passes[passes.size() / 2];
    return cost;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return -1.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(std::ceil(share * double(values.size()))) - 1);
    return values[index];
}

// state.range(0) = 0: the live view, which follows the last seconds received; 1: every
// plot zoomed out over its whole history, so that each new block asks for a reduction of
// 5,000,000 samples. state.range(1): samples per block of the history.
void BM_LiveTimeSeriesView(benchmark::State& state)
{
    const bool wholeHistory = state.range(0) != 0;
    const int historyBlock = static_cast<int>(state.range(1));
    VisualizationTestDataManager manager;
    VisualizationController controller;
    controller.setDataManager(&manager);
    VisualizationWidget view;
    view.setDataManager(&manager);
    view.setVisualizationController(&controller);
    controller.setVisualization(&view);
    view.resize(1920, 1080);
    view.show();

    // The history: every node full, its last sample just now.
    std::mt19937 random(7);
    const double now = double(QDateTime::currentMSecsSinceEpoch());
    const double historyStart = now - NodeSamples * Period;
    for (NodeIdentifier id = 1; id <= PlotCount; ++id) {
        manager.addNode(id, VisualizationTestDataManager::Live);
        QList<DataPacket> history;
        for (int first = 0; first < NodeSamples; first += historyBlock)
            history.append(packet(id, historyStart + first * Period, signalValues(random, first, historyBlock)));
        manager.getData(id)->addPackets(history);
    }
    manager.select();
    for (NodeIdentifier id = 1; id <= PlotCount; ++id)
        Q_EMIT manager.dataChanged(id);
    // Every plot shows its history before the timing.
    QElapsedTimer settling;
    settling.start();
    auto settled = [&view] {
        for (VisualizationPlotWidget* plot : view.plotWidgets()) {
            if (plot->curve()->displayInfo().m_count == 0 || plot->curve()->isDirtyDisplay() || plot->needReplot())
                return false;
        }
        return true;
    };
    while (!settled() && settling.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (wholeHistory) {
        // The operator zooms out over the whole history and the minutes to come.
        const double end = now + 3.0 * RunSeconds * 1000.0;
        for (NodeIdentifier id = 1; id <= PlotCount; ++id) {
            const QRectF view = controller.getCurrentView(id);
            controller.addZoom(id, QRectF(historyStart, view.top(), end - historyStart, view.height()));
        }
        settling.restart();
        while (!settled() && settling.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const int canvasWidth = view.plotWidgets().first()->plot()->canvas()->width();
    const DisplayCost display = oneDisplayCost(manager.getData(1), controller.getCurrentView(1), canvasWidth);
    if (display.reducedSamples <= 0) {
        state.SkipWithError("the display reduced no sample");
        return;
    }
    const double displayMs = display.displayMs;

    std::vector<PlotRecords> records(PlotCount);
    std::vector<std::unique_ptr<PaintWatcher>> watchers;
    const QList<VisualizationPlotWidget*> plots = view.plotWidgets();
    for (int p = 0; p < PlotCount; ++p)
        watchers.emplace_back(new PaintWatcher(plots.at(p), &records[size_t(p)]));

    for (auto _ : state) {
        const double idleShare = guiBusyShareWhileRunning(RunSeconds);

        // Each channel gets a record every 200 ms, the channels staggered over that time.
        std::atomic<bool> running{true};
        std::thread device([&] {
            std::mt19937 noise(11);
            const double recordMs = RecordSamples * Period;
            const Clock::time_point start = Clock::now();
            std::vector<double> nextTimestamp(PlotCount, now);
            for (qint64 step = 0; running; ++step) {
                const int p = int(step % PlotCount);
                const qint64 round = step / PlotCount;
                std::this_thread::sleep_until(
                    start + std::chrono::microseconds(qint64((round * recordMs + p * recordMs / PlotCount) * 1000.0)));
                if (!running)
                    break;
                const NodeIdentifier id = NodeIdentifier(p + 1);
                QVector<double> values = signalValues(noise, NodeSamples + round * RecordSamples, RecordSamples);
                values[RecordSamples / 2] = MarkBase + double(round);
                const DataPacket block = packet(id, nextTimestamp[size_t(p)], values);
                nextTimestamp[size_t(p)] += recordMs;
                {
                    std::lock_guard<std::mutex> guard(records[size_t(p)].lock);
                    records[size_t(p)].arrivals.push_back(Clock::now());
                }
                QList<DataPacket> batch{block};
                manager.getData(id)->addPackets(batch);
                Q_EMIT manager.dataChanged(id);
            }
        });
        const double loadedShare = guiBusyShareWhileRunning(RunSeconds);
        running = false;
        device.join();
        // The last records reach the screen.
        QElapsedTimer draining;
        draining.start();
        while (draining.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

        std::vector<double> latencies;
        size_t arrived = 0;
        for (PlotRecords& plot : records) {
            std::lock_guard<std::mutex> guard(plot.lock);
            latencies.insert(latencies.end(), plot.latencies.begin(), plot.latencies.end());
            arrived += plot.arrivals.size();
        }
        if (latencies.empty()) {
            state.SkipWithError("no record reached the screen");
            break;
        }
        const double p95 = percentile(latencies, 0.95);
        const double floorMs = TickMs + displayMs;
        state.counters["records"] = double(arrived);
        state.counters["records_seen_on_screen"] = double(latencies.size());
        state.counters["latency_p50_ms"] = percentile(latencies, 0.50);
        state.counters["latency_p95_ms"] = p95;
        state.counters["latency_max_ms"] = percentile(latencies, 1.0);
        state.counters["view_seconds"] = controller.getCurrentView(1).width() / 1000.0;
        state.counters["one_display_ms"] = displayMs;
        state.counters["display_samples"] = double(display.reducedSamples);
        state.counters["packed_minmax_ms"] = display.packedMinMaxMs;
        state.counters["display_ratio_to_packed_minmax"] = displayMs / display.packedMinMaxMs;
        state.counters["display_worst_ratio_to_packed_minmax"] = display.worstRatio;
        state.counters["floor_ms"] = floorMs;
        state.counters["p95_ratio_to_floor"] = p95 / floorMs;
        state.counters["p95_ratio_to_100ms_target"] = p95 / LatencyTargetMs;
        state.counters["gui_busy_percent"] = loadedShare * 100.0;
        state.counters["idle_gui_busy_percent"] = idleShare * 100.0;
        state.counters["busy_ratio_to_25_percent_target"] = loadedShare / BusyTarget;
    }
    watchers.clear();
}

} // namespace

BENCHMARK(BM_LiveTimeSeriesView)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->ArgsProduct({{0, 1}, {RecordSamples, 10000}});

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    quietLogging();
    // As the program does: the blocks' announcements cross from the device's thread.
    CoreSetup::registerMetaTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The curves' workers end with the view; the pool lets them go before the exit.
    QThreadPool::globalInstance()->waitForDone(10000);
    return 0;
}
