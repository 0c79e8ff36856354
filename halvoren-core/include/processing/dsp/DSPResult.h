#ifndef HALVOREN_DSPRESULT_H
#define HALVOREN_DSPRESULT_H

#include "HalvorenCoreExport.h"
#include <QVector>

// Outcome of one power spectral density computation: levels in dB per frequency bin
// k = 0 … N/2, truncated (bin k at k × fe / N Hz), valid only with NO_ERROR, and the
// unbroken runs of samples the levels cover and those they leave out.
struct HALVOREN_CORE_EXPORT DSPResult
{
    enum DSPResultCode {
        NO_ERROR = 0,
        NO_DATA = 1,
        NOT_ENOUGH_DATA = 3,
        UNKNOWN_ERROR = 4,
        // Time range, window or overlap fraction outside their ranges.
        INVALID_PARAMETERS = 5,
        // Every window holds a sample that is not a finite number.
        NON_FINITE_DATA = 6,
        // Every analysed sample is 0: no level to draw on a decibel scale.
        ZERO_SIGNAL = 7
    };

    // The samples of one unbroken run that the range holds: first and last sample times
    // (ms since the epoch) and their rate (Hz).
    struct Run
    {
        double tStart = 0.0;
        double tEnd = 0.0;
        double fe = 0.0;
    };

    DSPResultCode resultCode = UNKNOWN_ERROR;
    QVector<double> data;
    double fe = 0.0;
    // N, the samples per FFT window. The number of bins cannot tell it: N = 2m and
    // N = 2m + 1 both give m + 1 bins, with bin k at k × fe / N.
    unsigned int fftLength = 0;
    // Windows left out of the average because they hold a non-finite sample.
    unsigned int excludedWindowCount = 0;
    // Runs whose windows are averaged, in time order.
    QVector<Run> analysedRuns;
    // Runs at the chosen rate too short to hold one window.
    QVector<Run> shortRuns;
    // Runs at another rate than the one that covers the longest time of the range.
    QVector<Run> otherRateRuns;
    // The analysed values went through the node's display filter.
    bool displayFiltered = false;
};

#endif // HALVOREN_DSPRESULT_H
