#include "visualization/X2Upscaler.h"

#include "visualization/HalfBandKernel.h"

int X2Upscaler::count() const
{
    const int n = m_provider->count();
    return n > 0 ? 2 * n - 1 : 0;
}

float X2Upscaler::value(int i)
{
    if (i % 2 == 0)
        return m_provider->value(i / 2);
    // Bounded like the streaming upsampler's ends, so both give the same values there.
    return HalfBandKernel::boundedInterpolation(i >> 1, m_provider->count(),
                                                [this](int j) { return m_provider->value(j); });
}
