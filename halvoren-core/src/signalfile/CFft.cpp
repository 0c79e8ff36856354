/*
 * Transforms sample arrays in place with one radix-2 routine. The complex entry points shift their
 * data, which starts at index 1, to the routine's zero base. The real transform packs n samples
 * into n / 2 complex values, transforms those, and untangles the two interleaved spectra with a
 * separation step; its inverse runs the same steps backwards. Lengths must be powers of two, which
 * Next2Power supplies and the transforms do not check.
 */
#include "CFft.h"

#include <cmath>
#include <utility>

namespace Halvoren::Core::SignalFile {

namespace {

constexpr double TwoPi = 6.28318530717959;
constexpr int SmallestTransform = 256;

// n complex values from index 0. The butterflies follow the classic radix-2 scheme; the
// twiddle factor is advanced by a recurrence (double) or by a rotation (single precision).
template <bool DoubleRecurrence>
void complexTransform(float* d, int n, int sign)
{
    const int size = 2 * n;
    int j = 0;
    // Puts the values into bit-reversed order, with j as the reversed counter: for n = 4 the order
    // becomes 0, 2, 1, 3. The j > i test swaps each pair once; a second swap would undo the first.
    for (int i = 0; i < size; i += 2) {
        if (j > i) {
            std::swap(d[j], d[i]);
            std::swap(d[j + 1], d[i + 1]);
        }
        int m = n;
        while (m >= 2 && j >= m) {
            j -= m;
            m >>= 1;
        }
        j += m;
    }
    // Each pass joins blocks of span floats into blocks twice as long. If n were not a power of
    // two, the partner index k would run past the data.
    for (int span = 2; span < size; span <<= 1) {
        const int step = span << 1;
        // The sign also divides the angle, so it has to be exactly 1 or -1.
        const double theta = TwoPi / (sign * span);
        if constexpr (DoubleRecurrence) {
            const double half = std::sin(0.5 * theta);
            // This equals cos(theta) - 1, but the half-angle form keeps the digits that
            // subtracting 1 from a cosine near 1 would lose.
            const double wpr = -2.0 * half * half;
            const double wpi = std::sin(theta);
            double wr = 1.0;
            double wi = 0.0;
            for (int m = 0; m < span; m += 2) {
                for (int i = m; i < size; i += step) {
                    const int k = i + span;
                    const double tr = wr * d[k] - wi * d[k + 1];
                    const double ti = wr * d[k + 1] + wi * d[k];
                    d[k] = static_cast<float>(d[i] - tr);
                    d[k + 1] = static_cast<float>(d[i + 1] - ti);
                    d[i] = static_cast<float>(d[i] + tr);
                    d[i + 1] = static_cast<float>(d[i + 1] + ti);
                }
                // The update of wi needs the old wr, which the next line overwrites.
                const double previous = wr;
                wr = wr * wpr - wi * wpi + wr;
                wi = wi * wpr + previous * wpi + wi;
            }
        } else {
            const float c = static_cast<float>(std::cos(theta));
            const float s = static_cast<float>(std::sin(theta));
            float wr = 1.0f;
            float wi = 0.0f;
            for (int m = 0; m < span; m += 2) {
                for (int i = m; i < size; i += step) {
                    const int k = i + span;
                    const float tr = wr * d[k] - wi * d[k + 1];
                    const float ti = wr * d[k + 1] + wi * d[k];
                    d[k] = d[i] - tr;
                    d[k + 1] = d[i + 1] - ti;
                    d[i] += tr;
                    d[i + 1] += ti;
                }
                const float previous = wr;
                wr = wr * c - wi * s;
                wi = wi * c + previous * s;
            }
        }
    }
}

// The separation of two interleaved half-length transforms (positive exponent), and its
// inverse, on n real values from index 0.
void separate(float* d, int n, bool forward)
{
    const double c1 = 0.5;
    const double c2 = forward ? -0.5 : 0.5;
    double theta = 3.141592653589793 / (n >> 1);
    if (!forward)
        theta = -theta;
    const double half = std::sin(0.5 * theta);
    const double wpr = -2.0 * half * half;
    const double wpi = std::sin(theta);
    // Pair 0 is left to RealFft, so the factor starts at the angle of pair 1.
    double wr = 1.0 + wpr;
    double wi = wpi;
    // Pair i and its mirror n / 2 - i depend on each other, so both are read before either is
    // stored. The loop can stop before n / 4 because the middle pair maps to itself.
    for (int i = 1; i < (n >> 2); ++i) {
        const int i1 = 2 * i;
        const int i2 = i1 + 1;
        const int i3 = n - i1;
        const int i4 = i3 + 1;
        const double h1r = c1 * (d[i1] + d[i3]);
        const double h1i = c1 * (d[i2] - d[i4]);
        const double h2r = -c2 * (d[i2] + d[i4]);
        const double h2i = c2 * (d[i1] - d[i3]);
        d[i1] = static_cast<float>(h1r + wr * h2r - wi * h2i);
        d[i2] = static_cast<float>(h1i + wr * h2i + wi * h2r);
        d[i3] = static_cast<float>(h1r - wr * h2r + wi * h2i);
        d[i4] = static_cast<float>(-h1i + wr * h2i + wi * h2r);
        const double previous = wr;
        wr = wr * wpr - wi * wpi + wr;
        wi = wi * wpr + previous * wpi + wi;
    }
}

} // namespace

int CFft::Next2Power(int n)
{
    // Doubling stops at 1 << 30, as one more step would overflow an int. 300 gives 512.
    int power = SmallestTransform;
    while (power < n && power < (1 << 30))
        power <<= 1;
    return power;
}

void CFft::CplxFft(float* data, int n, int sign)
{
    if (data && n >= 2)
        complexTransform<true>(data + 1, n, sign);
}

void CFft::CplxFft2(float* data, int n, int sign)
{
    if (data && n >= 2)
        complexTransform<false>(data + 1, n, sign);
}

void CFft::RealFft(float* data, int n, int sign)
{
    if (!data || n < 4)
        return;
    const int half = n >> 1;
    if (sign < 0) {
        // Forward with a negative exponent: the positive-exponent transform, conjugated.
        complexTransform<false>(data, half, 1);
        separate(data, n, true);
        // The mean and Nyquist terms have no imaginary part, so they share the first pair.
        const float mean = data[0];
        data[0] = mean + data[1];
        data[1] = mean - data[1];
        for (int i = 3; i < n; i += 2)
            data[i] = -data[i];
        // Four samples of 1 give 4 in data[0], scaled by 1 / 2 to 2, twice their mean. The inverse
        // turns that 2 back into four ones without further scaling.
        const float scale = 1.0f / static_cast<float>(half);
        for (int i = 0; i < n; ++i)
            data[i] *= scale;
    } else {
        // Undoes the forward steps in reverse order. Index 1 is left out of the negation because
        // it holds the Nyquist term, not an imaginary part.
        for (int i = 3; i < n; i += 2)
            data[i] = -data[i];
        const float mean = data[0];
        data[0] = 0.5f * (mean + data[1]);
        data[1] = 0.5f * (mean - data[1]);
        separate(data, n, false);
        complexTransform<false>(data, half, -1);
    }
}

void CFft::Symetrise(float* data, int n)
{
    if (!data || n < 2)
        return;
    float* d = data + 1;
    // For n = 8 the values 1, 2 and 3 are mirrored to 7, 6 and 5; values 0 and 4 are their own
    // mirrors and stay.
    for (int k = 1; k < n / 2; ++k) {
        d[2 * (n - k)] = d[2 * k];
        d[2 * (n - k) + 1] = -d[2 * k + 1];
    }
    d[2 * n] = 0.0f;
    d[2 * n + 1] = 0.0f;
}

} // namespace Halvoren::Core::SignalFile
