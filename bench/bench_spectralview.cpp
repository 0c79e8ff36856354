// The spectral view's pipeline for a visible range of 1,000,000 samples, beside its limit
// measured in the same run: the core's power spectral density of the same range alone.
// Figures: the time from the view's request to the redrawn plot against the PSD alone
// (target: display overhead under 20 %), the GUI thread's busy time per delivered spectrum,
// and the redraws per delivered spectrum with three cursors on the curve (target: one).
//
// Run an optimised build: bench_spectralview --benchmark_counters_tabular=true
#include "BenchSupport.h"

#include "dsp/DSPCurve.h"
#include "dsp/DSPWidget.h"
#include "dsp/HalvorenDspMarkerManager.h"

#include "../tests/core/VisualizationTestDataManager.h"

#include "data/DataContainer.h"
#include "processing/dsp/DSPComputer.h"
#include "visualization/VisualizationController.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_item.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;
using BenchSupport::threadCpuSeconds;

constexpr int VisibleSamples = 1000000;
constexpr double Frequency = 100.0; // Hz
constexpr double Start = 1.7e12;    // ms since the epoch
constexpr double Window = 0.05;     // the view's defaults
constexpr double Overlap = 0.5;
constexpr NodeIdentifier Node = 1;

// Counts the redraws of the plot: Qwt draws every attached item once per replot.
class DrawProbe : public QwtPlotItem
{
public:
    void draw(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override { ++count; }
    mutable int count = 0;
};

// One visualized pressure node of 1,000,000 samples (noise over a slow sine) in the view.
struct Scene
{
    Scene()
    {
        std::mt19937 random(7);
        std::normal_distribution<double> noise(0.0, 0.5);
        QVector<double> values(VisibleSamples);
        for (int i = 0; i < VisibleSamples; ++i)
            values[i] = std::sin(2.0 * M_PI * 0.4 * i / Frequency) + noise(random);
        manager.addNode(Node, VisualizationTestDataManager::File);
        manager.addSamples(Node, Start, Frequency, values, QStringLiteral("Pa"));
        controller.setDataManager(&manager);
        view.setDataManager(&manager);
        view.setVisualizationController(&controller);
        view.resize(1200, 600);
        view.show();
        manager.select();
        // The samples are in: the controller sets the plot's view, as at the intake.
        emit manager.dataChanged(Node);
        // Each redraw asked for paints at once (a deferred paint would merge several), so
        // the probe counts the redraws and the request-to-replot time includes the drawing.
        qobject_cast<QwtPlotCanvas*>(view.plot()->canvas())->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
        probe = new DrawProbe;
        probe->attach(view.plot());
    }

    PDataContainer data() const { return manager.getData(Node); }

    // Lets the view's own first request (a new curve is stale) come and go.
    void settle(QSharedPointer<DSPCurve> curve)
    {
        while (curve->needRecompute() || curve->isComputingDSP()) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Asks the curve for the spectrum of the whole range, as the view's tick does, and
    // returns once the plot is redrawn.
    void requestAndWait(QSharedPointer<DSPCurve> curve)
    {
        QEventLoop loop;
        // Connected after the view: it runs once the view has redrawn.
        const QMetaObject::Connection done =
            QObject::connect(curve.data(), &DSPCurve::curveChanged, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        curve->computeDSP(data()->tStart(), data()->tEnd(), Window, Overlap, false);
        loop.exec();
        QObject::disconnect(done);
    }

    VisualizationTestDataManager manager;
    VisualizationController controller;
    DSPWidget view;
    DrawProbe* probe = nullptr;
};

void BM_SpectrumRequestToReplot(benchmark::State& state)
{
    Scene scene;
    QSharedPointer<DSPCurve> curve = scene.view.curve(Node);
    if (!curve) {
        state.SkipWithError("no spectrum curve");
        return;
    }
    // A first spectrum, then three cursors on it.
    scene.settle(curve);
    scene.requestAndWait(curve);
    QwtPlotCurve* plotCurve = curve->getPlotCurve();
    for (size_t i : {size_t(40), size_t(400), size_t(2000)}) {
        const QPointF point = plotCurve->sample(i);
        scene.view.markerManager()->addMarker(QPointF(scene.view.plot()->transform(QwtPlot::xBottom, point.x()),
                                                      scene.view.plot()->transform(QwtPlot::yLeft, point.y()))
                                                  .toPoint());
    }

    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    double coreTotal = 0.0;
    double viewTotal = 0.0;
    double guiCpuTotal = 0.0;
    int spectra = 0;
    const int drawsBefore = scene.probe->count;
    for (auto _ : state) {
        // The limit: the core's computer alone on the same range.
        DSPComputer computer;
        computer.setDataContainer(scene.data());
        Clock::time_point from = Clock::now();
        computer.computeDSP(scene.data()->tStart(), scene.data()->tEnd(), Window, Overlap, false);
        coreTotal += seconds(from, Clock::now());
        benchmark::DoNotOptimize(computer.result().data.size());

        from = Clock::now();
        const double cpuFrom = threadCpuSeconds();
        scene.requestAndWait(curve);
        const double viewSeconds = seconds(from, Clock::now());
        guiCpuTotal += threadCpuSeconds() - cpuFrom;
        viewTotal += viewSeconds;
        ++spectra;
        state.SetIterationTime(viewSeconds);
    }
    state.counters["points"] = double(plotCurve->dataSize());
    state.counters["core_ms"] = 1e3 * coreTotal / spectra;
    state.counters["view_ms"] = 1e3 * viewTotal / spectra;
    state.counters["overhead_pct"] = 100.0 * (viewTotal / coreTotal - 1.0);
    state.counters["gui_busy_ms"] = 1e3 * guiCpuTotal / spectra;
    state.counters["replots_per_spectrum"] = double(scene.probe->count - drawsBefore) / spectra;
}
BENCHMARK(BM_SpectrumRequestToReplot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runWidgetBenchmarks(argc, argv);
}
