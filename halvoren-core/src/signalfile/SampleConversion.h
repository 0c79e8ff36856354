#pragma once

#include <cmath>
#include <cstring>
#include <limits>

namespace Halvoren::Core::SignalFile {

// Conversions that never leave the target's range: values beyond it stick to its ends and
// NaN becomes 0, so that no input (a corrupt header, an outsized sample) turns into
// undefined behaviour.

template <typename T>
T saturatingCast(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (value >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

inline int truncToInt(double value)
{
    return saturatingCast<int>(std::trunc(value));
}

// Nearest integer, halves away from zero.
template <typename T>
T roundToInteger(double value)
{
    return saturatingCast<T>(std::round(value));
}

// Milliseconds spanned by `count` samples, as every writer of the format computes them.
inline int spanOfSamples(int count, float frequency)
{
    constexpr int LargeCountThreshold = 1000000;
    const double f = frequency;
    const double span = count <= LargeCountThreshold ? (count * 1000.0) / f : count / f * 1000.0;
    return truncToInt(span);
}

inline float toFloat(double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest)
        return std::numeric_limits<float>::infinity();
    if (value < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

template <typename T>
T loadSample(const char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T>
void storeSample(char* p, T value)
{
    std::memcpy(p, &value, sizeof value);
}

} // namespace Halvoren::Core::SignalFile
