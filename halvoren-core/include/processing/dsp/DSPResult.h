#ifndef HALVOREN_DSPRESULT_H
#define HALVOREN_DSPRESULT_H

#include "HalvorenCoreExport.h"
#include <QVector>

// Outcome of one power spectral density computation: levels in dB per frequency bin
// k = 0 … N/2, truncated (bin k at k × fe / N Hz), valid only with NO_ERROR.
struct HALVOREN_CORE_EXPORT DSPResult
{
    enum DSPResultCode {
        NO_ERROR = 0,
        NO_DATA = 1,
        DIFFERENT_FE = 2,
        NOT_ENOUGH_DATA = 3,
        UNKNOWN_ERROR = 4,
        // Time range, window or overlap fraction outside their ranges.
        INVALID_PARAMETERS = 5,
        // Every window holds a sample that is not a finite number.
        NON_FINITE_DATA = 6
    };

    DSPResultCode resultCode = UNKNOWN_ERROR;
    QVector<double> data;
    double fe = 0.0;
    // N, the samples per FFT window. The number of bins cannot tell it: N = 2m and
    // N = 2m + 1 both give m + 1 bins, with bin k at k × fe / N.
    unsigned int fftLength = 0;
    // Windows left out of the average because they hold a non-finite sample.
    unsigned int excludedWindowCount = 0;
};

#endif // HALVOREN_DSPRESULT_H
