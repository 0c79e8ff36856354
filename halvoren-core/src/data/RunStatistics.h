#ifndef HALVOREN_RUNSTATISTICS_H
#define HALVOREN_RUNSTATISTICS_H

#include "data/Data.h"

#include <algorithm>
#include <cstring>

// The statistics of runs of samples, shared by the blocks (filed by the core) and the display
// that reduces their runs to columns: both must give the same bits, and the display needs the
// pass inline. Not an installed header: it relies on a vector extension of GCC and Clang.
namespace RunStatistics {

// Two doubles side by side, so that the pass below runs on packed instructions instead of
// waiting for each comparison and addition in turn.
typedef double DoublePair __attribute__((vector_size(16)));

// One pass over n >= 1 values in four lanes: values k, k + 4, k + 8 ... fall in lane k % 4.
// Every statistic of a block, whole or in part, goes through this one function: a run and
// the whole block then agree to the last bit.
inline Data::Statistics ofRun(const double* v, int n)
{
    DoublePair lowA = {v[0], v[0]};
    DoublePair lowB = lowA;
    DoublePair highA = lowA;
    DoublePair highB = lowA;
    DoublePair sumA = {0.0, 0.0};
    DoublePair sumB = sumA;
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        DoublePair a;
        DoublePair b;
        std::memcpy(&a, v + k, sizeof a);
        std::memcpy(&b, v + k + 2, sizeof b);
        lowA = a < lowA ? a : lowA;
        lowB = b < lowB ? b : lowB;
        highA = a > highA ? a : highA;
        highB = b > highB ? b : highB;
        sumA += a;
        sumB += b;
    }
    double low = std::min(std::min(lowA[0], lowA[1]), std::min(lowB[0], lowB[1]));
    double high = std::max(std::max(highA[0], highA[1]), std::max(highB[0], highB[1]));
    double tail = 0.0;
    for (; k < n; ++k) {
        low = v[k] < low ? v[k] : low;
        high = v[k] > high ? v[k] : high;
        tail += v[k];
    }
    Data::Statistics statistics;
    statistics.min = low;
    statistics.max = high;
    statistics.sum = ((sumA[0] + sumA[1]) + (sumB[0] + sumB[1])) + tail;
    return statistics;
}

// Raw statistics brought to physical values; a negative sensitivity swaps the extremes so
// that the minimum stays below the maximum.
inline Data::Statistics scaled(const Data::Statistics& raw, double sensitivity)
{
    Data::Statistics physical;
    physical.min = (sensitivity > 0 ? raw.min : raw.max) * sensitivity;
    physical.max = (sensitivity > 0 ? raw.max : raw.min) * sensitivity;
    physical.sum = raw.sum * sensitivity;
    return physical;
}

// Statistics of count >= 1 served values, samples[k] * scale: the computation behind every
// statistic of a block, so that a reader holding its served samples gets the same bits.
inline Data::Statistics ofServed(const double* samples, int count, double scale)
{
    return scaled(ofRun(samples, count), scale);
}

} // namespace RunStatistics

#endif // HALVOREN_RUNSTATISTICS_H
