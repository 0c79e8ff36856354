/*
 * Supplies benchmark programs with clock helpers, a reference min/max pass, a quiet log and two
 * entry points. The pass is timed on the calling thread's CPU clock, so time spent waiting or in
 * other threads does not count. The widget entry point prepares the application and the log, then
 * joins the plain one.
 */
#include "BenchSupport.h"

#include "log/LoggerFactory.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace BenchSupport {

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double packedMinMaxPassCpuSeconds(const std::vector<double>& values)
{
    const double from = threadCpuSeconds();
    const double* v = values.data();
    const size_t n = values.size();
    // Every lane starts from the first value, so the vector must not be empty. With ten values the
    // main loop takes indexes 0 to 7 and the tail loop folds 8 and 9 into lane 0.
    double low[4] = {v[0], v[0], v[0], v[0]};
    double high[4] = {v[0], v[0], v[0], v[0]};
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        for (int lane = 0; lane < 4; ++lane) {
            low[lane] = v[k + lane] < low[lane] ? v[k + lane] : low[lane];
            high[lane] = v[k + lane] > high[lane] ? v[k + lane] : high[lane];
        }
    }
    for (; k < n; ++k) {
        low[0] = v[k] < low[0] ? v[k] : low[0];
        high[0] = v[k] > high[0] ? v[k] : high[0];
    }
    double lowest = std::min(std::min(low[0], low[1]), std::min(low[2], low[3]));
    double highest = std::max(std::max(high[0], high[1]), std::max(high[2], high[3]));
    // Keeps the compiler from dropping the otherwise unused results and the loops with them.
    benchmark::DoNotOptimize(lowest);
    benchmark::DoNotOptimize(highest);
    return threadCpuSeconds() - from;
}

void quietLogging()
{
    // Static, so the folder outlives this call and is removed at program exit.
    static QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/log4cplus.properties");
    QFile properties(file);
    if (properties.open(QIODevice::WriteOnly)) {
        QTextStream(&properties) << "log4cplus.rootLogger=WARN, null\n"
                                 << "log4cplus.appender.null=log4cplus::NullAppender\n";
        properties.close();
    }
    Halvoren::Core::Log::LoggerFactory::instance().initialize(file);
}

int runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

int runWidgetBenchmarks(int& argc, char** argv)
{
    // Qt chooses its platform plug-in while QApplication is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quietLogging();
    return runBenchmarks(argc, argv);
}

} // namespace BenchSupport
