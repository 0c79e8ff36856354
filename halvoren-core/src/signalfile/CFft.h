#pragma once

#include "HalvorenCoreExport.h"

namespace Halvoren::Core::SignalFile {

// In-place radix-2 fast Fourier transforms. Sign -1 is the forward transform (negative
// exponent), 1 the inverse.
class HALVOREN_CORE_EXPORT CFft
{
public:
    // The smallest power of two that is at least n and at least 256.
    static int Next2Power(int n);

    // n complex values as real, imaginary pairs, the first value at index 1 (data holds
    // 2n + 1 floats); not normalised. CplxFft advances its twiddle in double precision,
    // CplxFft2 in single precision.
    static void CplxFft(float* data, int n, int sign);
    static void CplxFft2(float* data, int n, int sign);

    // n real values from index 0 (n a power of two, at least 4). Forward (-1): the packed
    // spectrum (index 0 the mean term, 1 the Nyquist term, then real, imaginary pairs),
    // divided by n / 2; inverse (1) takes that spectrum back to the samples.
    static void RealFft(float* data, int n, int sign);

    // Completes the second half of n complex values (first value at index 1) from the first:
    // mirrored, imaginary parts negated; value n (data holds 2n + 3 floats) is set to 0.
    static void Symetrise(float* data, int n);
};

} // namespace Halvoren::Core::SignalFile
