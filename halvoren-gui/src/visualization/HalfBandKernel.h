#ifndef HALVOREN_HALFBANDKERNEL_H
#define HALVOREN_HALFBANDKERNEL_H

// The 24-tap symmetric half-band interpolator that doubles a sequence: the doubled
// sequence keeps every value at the even positions and puts between v[p] and v[p + 1]
//   I(v, p) = sum over k = 0..11 of w[11 - k] * v[p - k] + w[12 + k] * v[p + 1 + k].
namespace HalfBandKernel {

constexpr int TapCount = 24;
// Taps on each side of the interpolated pair.
constexpr int HalfTapCount = 12;

// w[0] to w[23]; symmetric but for the centre pair, two units in the last place apart.
extern const float wcoeffs[TapCount];

// Whether the whole window of the pair (p, p + 1) lies inside a sequence of `length` values.
inline bool isInside(int p, int length)
{
    return p >= HalfTapCount - 1 && p + HalfTapCount < length;
}

// I at the pair (v[p], v[p + 1]) of a sequence of `length` values read through `value`, at
// a true end of the sequence: taps past either end are left out and the sum is divided
// by the weights used (a full window is not rescaled), so that a constant stays constant
// up to the last value instead of overshooting by the missing negative taps.
template<typename ValueAt>
float boundedInterpolation(int p, int length, ValueAt value)
{
    double sum = 0.0;
    double weights = 0.0;
    int used = 0;
    for (int k = 0; k < HalfTapCount; ++k) {
        if (p - k >= 0 && p - k < length) {
            sum += double(wcoeffs[HalfTapCount - 1 - k]) * value(p - k);
            weights += wcoeffs[HalfTapCount - 1 - k];
            ++used;
        }
        if (p + 1 + k >= 0 && p + 1 + k < length) {
            sum += double(wcoeffs[HalfTapCount + k]) * value(p + 1 + k);
            weights += wcoeffs[HalfTapCount + k];
            ++used;
        }
    }
    if (used == TapCount || weights == 0.0)
        return static_cast<float>(sum);
    return static_cast<float>(sum / weights);
}

} // namespace HalfBandKernel

// I over 24 consecutive values v[0] to v[23], interpolating between v[11] and v[12], in
// single precision with the mirrored first half of the kernel (the hot path).
float upscaleValue(const float* v);

#endif // HALVOREN_HALFBANDKERNEL_H
