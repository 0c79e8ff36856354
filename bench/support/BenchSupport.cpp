#include "BenchSupport.h"

#include "log/LoggerFactory.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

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

double minMaxPassCpuSeconds(const std::vector<double>& values)
{
    const double from = threadCpuSeconds();
    double low = values.front();
    double high = values.front();
    for (const double v : values) {
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    benchmark::DoNotOptimize(low);
    benchmark::DoNotOptimize(high);
    return threadCpuSeconds() - from;
}

void quietLogging()
{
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quietLogging();
    return runBenchmarks(argc, argv);
}

} // namespace BenchSupport
