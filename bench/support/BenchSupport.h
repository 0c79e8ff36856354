#ifndef HALVOREN_BENCHSUPPORT_H
#define HALVOREN_BENCHSUPPORT_H

#include <chrono>
#include <vector>

// What every benchmark program needs around its measures: clocks and a quiet log.
namespace BenchSupport {

typedef std::chrono::steady_clock Clock;

double seconds(Clock::time_point from, Clock::time_point to);
double milliseconds(Clock::time_point from, Clock::time_point to);
// CPU time the calling thread has used.
double threadCpuSeconds();

// CPU seconds of one packed min/max pass over the values in the calling thread: four
// independent pairs of accumulators, so that no comparison waits for the one before and the
// compiler may use packed instructions. The natural limit of any reduction of the values.
double packedMinMaxPassCpuSeconds(const std::vector<double>& values);

// Logging stays at WARN, as in the field: the trace lines of the measured paths are not built.
void quietLogging();

// Runs the benchmarks the command line selects; 1 when it holds arguments they do not know.
int runBenchmarks(int& argc, char** argv);
// The same inside an offscreen QApplication with the log quiet, for benchmarks of widgets.
int runWidgetBenchmarks(int& argc, char** argv);

} // namespace BenchSupport

#endif // HALVOREN_BENCHSUPPORT_H
