// Cost of the live log for the GUI thread: four threads log 10,000 messages a second in all
// (information lines, device frames, warnings) for ten seconds through log4cplus, while the
// connection dock's table is shown in a window. Reported: the GUI thread's busy share (its
// processor time per second of wall time; target under 10 %), beside the same window left
// idle for the same time in the same run (the natural floor), the messages a second actually
// logged, and the rows the table ends with (its bound is 100).

#include "BenchSupport.h"

#include "connection/ConnectionWidget.h"

#include "ILogger.h"
#include "log/LoggerFactory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QTableView>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace Halvoren::Core::Log;

namespace {

using BenchSupport::threadCpuSeconds;

const int LoggingThreads = 4;
const int MessagesPerSecond = 10000;
const int RunSeconds = 10;

// Runs the GUI thread's event loop for `seconds`; returns its busy share (processor time
// over wall time).
double guiBusyShareWhileRunning(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    const double cpuStart = threadCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    loop.exec();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return (threadCpuSeconds() - cpuStart) / wall;
}

// One logging thread's share of the load, paced in 10 ms slices.
void logAtRate(int thread, std::atomic<long>& logged, std::chrono::steady_clock::time_point end)
{
    HalvorenLogger logger = LoggerFactory::instance().getLogger(QStringLiteral("BenchLogView%1").arg(thread));
    const QByteArray frame(520, 'S');
    const int perSlice = MessagesPerSecond / LoggingThreads / 100;
    auto next = std::chrono::steady_clock::now();
    long count = 0;
    while (next < end) {
        for (int i = 0; i < perSlice; ++i, ++count) {
            switch (count % 10) {
            case 0:
                HALVOREN_LOG_FRAME(logger, LogLevels::Incoming, QStringLiteral("VR7 << SL%1").arg(count), frame);
                break;
            case 1:
                HALVOREN_LOG(logger, LogLevels::Warn, QStringLiteral("Avertissement %1").arg(count));
                break;
            default:
                HALVOREN_LOG(logger, LogLevels::Info, QStringLiteral("Message %1 du fil %2\r\n").arg(count).arg(thread));
            }
        }
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
    }
    logged += count;
}

void BM_LogViewUnderLoad(benchmark::State& state)
{
    QMainWindow window;
    auto* connection = new ConnectionWidget(&window);
    window.setCentralWidget(connection);
    window.resize(800, 400);
    window.show();
    QTableView* table = connection->findChild<QTableView*>(QStringLiteral("tableViewLog"));

    for (auto _ : state) {
        const double idleShare = guiBusyShareWhileRunning(RunSeconds);

        std::atomic<long> logged{0};
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::seconds(RunSeconds);
        std::vector<std::thread> threads;
        for (int t = 0; t < LoggingThreads; ++t)
            threads.emplace_back(logAtRate, t, std::ref(logged), end);
        const double loadedShare = guiBusyShareWhileRunning(RunSeconds);
        for (std::thread& thread : threads)
            thread.join();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Whatever is still queued reaches the table.
        QCoreApplication::processEvents();

        state.counters["gui_busy_percent"] = loadedShare * 100.0;
        state.counters["idle_gui_busy_percent"] = idleShare * 100.0;
        state.counters["ratio_to_10_percent_target"] = loadedShare / 0.10;
        state.counters["messages_per_s"] = logged / wall;
        state.counters["table_rows"] = table->model()->rowCount();
    }
}

} // namespace

BENCHMARK(BM_LogViewUnderLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
