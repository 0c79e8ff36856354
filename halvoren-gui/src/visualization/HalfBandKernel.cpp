#include "visualization/HalfBandKernel.h"

namespace HalfBandKernel {

const float wcoeffs[TapCount] = {
    -0.0002616f, 0.0009302f, -0.0023258f, 0.0049142f, -0.0092537f, 0.0161355f,
    -0.026615f,  0.0424554f, -0.0670612f, 0.1091686f, -0.2008408f, 0.6327541f,
    0.6327542f,  -0.2008408f, 0.1091686f, -0.0670612f, 0.0424554f, -0.026615f,
    0.0161355f,  -0.0092537f, 0.0049142f, -0.0023258f, 0.0009302f, -0.0002616f};

namespace {

// The first half mirrored onto the second: the symmetric form weights v[i] and v[23 - i]
// alike, which lets the sum run as one straight dot product the compiler vectorises.
struct MirroredTaps
{
    float w[TapCount];
    MirroredTaps()
    {
        for (int i = 0; i < HalfTapCount; ++i)
            w[i] = w[TapCount - 1 - i] = wcoeffs[i];
    }
};

const MirroredTaps mirrored;

} // namespace

} // namespace HalfBandKernel

float upscaleValue(const float* v)
{
    const float* w = HalfBandKernel::mirrored.w;
    float lanes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < HalfBandKernel::TapCount; i += 4) {
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] += w[i + lane] * v[i + lane];
    }
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}
