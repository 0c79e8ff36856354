/*
 * Runs samples through a chain of recursive second-order sections. A setter computes the
 * coefficients from the sampling rate, cutoff and section count and clears the history; the array
 * overloads then pass their elements one by one through Filter(double). The history lives in the
 * object, so successive calls continue one signal and Init must separate unrelated ones. Until a
 * setter succeeds, samples pass unchanged.
 */
#include "CFirFilter.h"

#include "SampleConversion.h"
#include "signalfile/SignalFileErrors.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Halvoren::Core::SignalFile {

CFirFilter::CFirFilter()
    : m_kind(None)
    , m_sections(0)
{
    std::memset(m_feedForward, 0, sizeof m_feedForward);
    std::memset(m_feedBack, 0, sizeof m_feedBack);
    Init();
}

int CFirFilter::SetButterworthLowPass(double sampling, double cutoff, int order)
{
    return setButterworth(LowPass, sampling, cutoff, order);
}

int CFirFilter::SetButterworthHighPass(double sampling, double cutoff, int order)
{
    return setButterworth(HighPass, sampling, cutoff, order);
}

int CFirFilter::setButterworth(Kind kind, double sampling, double cutoff, int order)
{
    // A refused order leaves the earlier coefficients and history in force.
    if (order < 0 || order > MaximumSections)
        return ErrParam;
    // With sampling 200 and cutoff 50, k = tan(pi/4) = 1. The cutoff must lie between 0 and half
    // the sampling rate, where the tangent is positive and finite.
    const double k = std::tan(M_PI * cutoff / sampling);
    for (int i = 0; i < order; ++i) {
        // For a single section c = cos(pi/4) = 0.7071; with k = 1, d is 3.4142 and the low-pass
        // weights are 0.2929, 0.5858 and 0.2929.
        const double c = std::cos(M_PI * (2 * i + 1) / (4.0 * order));
        const double d = 1.0 + 2.0 * c * k + k * k;
        if (kind == LowPass) {
            m_feedForward[i][0] = k * k / d;
            m_feedForward[i][1] = 2.0 * k * k / d;
            m_feedForward[i][2] = k * k / d;
        } else {
            // These three weights sum to zero, so a constant input is removed.
            m_feedForward[i][0] = 1.0 / d;
            m_feedForward[i][1] = -2.0 / d;
            m_feedForward[i][2] = 1.0 / d;
        }
        m_feedBack[i][0] = (1.0 - 2.0 * c * k + k * k) / d; // applied to y[n-2]
        m_feedBack[i][1] = (2.0 * k * k - 2.0) / d;         // applied to y[n-1]
    }
    m_kind = kind;
    m_sections = order;
    Init();
    return 0;
}

void CFirFilter::Init()
{
    std::memset(m_history, 0, sizeof m_history);
}

double CFirFilter::Filter(double x)
{
    if (m_kind == None)
        return x;
    double* input = m_history[0];
    input[0] = input[1];
    input[1] = input[2];
    input[2] = x;
    double y = x;
    for (int i = 0; i < m_sections; ++i) {
        // Row i is this section's input and row i + 1 its output, which is also the next section's
        // input. The output row is not shifted yet, so out[1] is y[n-2] and out[2] is y[n-1].
        const double* in = m_history[i];
        double* out = m_history[i + 1];
        y = m_feedForward[i][0] * in[0] + m_feedForward[i][1] * in[1] + m_feedForward[i][2] * in[2]
            - m_feedBack[i][0] * out[1] - m_feedBack[i][1] * out[2];
        out[0] = out[1];
        out[1] = out[2];
        out[2] = y;
    }
    return y;
}

template <typename T>
void CFirFilter::filterArray(T* data, int n, int direction)
{
    if (!data || n <= 0)
        return;
    for (int step = 0; step < n; ++step) {
        const int i = direction == 1 ? step : n - 1 - step;
        const double y = Filter(static_cast<double>(data[i]));
        if constexpr (std::is_integral_v<T>)
            data[i] = saturatingCast<T>(std::trunc(y));
        else if constexpr (std::is_same_v<T, float>)
            data[i] = toFloat(y);
        else
            data[i] = y;
    }
}

void CFirFilter::Filter(char* data, int n, int direction)
{
    // Plain char is unsigned on some platforms; int8_t makes the samples signed on all of them.
    filterArray(reinterpret_cast<std::int8_t*>(data), n, direction);
}

void CFirFilter::Filter(short* data, int n, int direction)
{
    filterArray(data, n, direction);
}

void CFirFilter::Filter(int* data, int n, int direction)
{
    filterArray(data, n, direction);
}

void CFirFilter::Filter(float* data, int n, int direction)
{
    filterArray(data, n, direction);
}

void CFirFilter::Filter(double* data, int n, int direction)
{
    filterArray(data, n, direction);
}

int CFirFilter::Filter(int type, void* data, int n, int direction)
{
    switch (type) {
    case 0:
        Filter(static_cast<char*>(data), n, direction);
        return 0;
    case 1:
        Filter(static_cast<short*>(data), n, direction);
        return 0;
    case 2:
        Filter(static_cast<int*>(data), n, direction);
        return 0;
    case 3:
        Filter(static_cast<float*>(data), n, direction);
        return 0;
    case 4:
        Filter(static_cast<double*>(data), n, direction);
        return 0;
    default:
        return ErrParam;
    }
}

} // namespace Halvoren::Core::SignalFile
