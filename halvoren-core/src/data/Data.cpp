#include "data/Data.h"

#include <algorithm>
#include <cstring>

namespace {

// Two doubles side by side (GCC and Clang vector extension), so that the pass below runs
// on packed instructions instead of waiting for each comparison and addition in turn.
typedef double DoublePair __attribute__((vector_size(16)));

// One pass over n >= 1 values in four lanes: values k, k + 4, k + 8 ... fall in lane k % 4.
// Every statistic of a block, whole or in part, goes through this one function: a run and
// the whole block then agree to the last bit.
Data::Statistics runStatistics(const double* v, int n)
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
Data::Statistics scaled(const Data::Statistics& raw, double sensitivity)
{
    Data::Statistics physical;
    physical.min = (sensitivity > 0 ? raw.min : raw.max) * sensitivity;
    physical.max = (sensitivity > 0 ? raw.max : raw.min) * sensitivity;
    physical.sum = raw.sum * sensitivity;
    return physical;
}

} // namespace

Data::Data() = default;

Data::Data(const DataPacket& packet)
    : m_tStart(packet.timestamp)
    , m_frequency(packet.frequency)
    , m_rawValues(packet.values)
    , m_defaultSensitivity(packet.sensibility)
    , m_sensitivity(packet.sensibility)
    , m_count(packet.values.size())
    , m_dt(1000.0 / packet.frequency)
{
    m_tEnd = m_tStart + (m_count - 1) * m_dt;
    if (m_count == 0)
        return;

    // One pass over the raw samples: this runs for every received block.
    m_rawStatistics = runStatistics(m_rawValues.constData(), m_count);
    updatePhysicalStatistics();
}

Data::Statistics Data::statistics() const
{
    return m_isFiltered ? m_filteredStatistics : scaled(m_rawStatistics, m_sensitivity);
}

Data::Statistics Data::statistics(int first, int last) const
{
    return statistics(servedSamples().constData() + first, last - first + 1, servedScale());
}

Data::Statistics Data::statistics(const double* samples, int count, double scale)
{
    return scaled(runStatistics(samples, count), scale);
}

QVector<double> Data::getRawValues() const
{
    return m_rawValues;
}

void Data::setPrecision(const double& precision)
{
    m_tEndRange = m_dt * (precision + 1);
}

void Data::resetSensitivity()
{
    m_sensitivity = m_defaultSensitivity;
    resetFilterValues();
}

void Data::setOverriddenSensitivity(double sensitivity)
{
    m_sensitivity = sensitivity;
    resetFilterValues();
}

void Data::resetFilterValues()
{
    m_values = QVector<double>(); // clear() would keep the memory
    m_isFiltered = false;
    updatePhysicalStatistics();
}

void Data::setFilterValues(const QVector<double>& values)
{
    m_values = values;
    m_isFiltered = true;
    if (values.isEmpty())
        return;
    m_filteredStatistics = runStatistics(values.constData(), values.size());
    m_minValue = m_filteredStatistics.min;
    m_maxValue = m_filteredStatistics.max;
    m_meanValue = m_filteredStatistics.sum / values.size();
}

// Derives the served statistics from the raw ones.
void Data::updatePhysicalStatistics()
{
    if (m_count == 0)
        return;
    const Statistics physical = scaled(m_rawStatistics, m_sensitivity);
    m_minValue = physical.min;
    m_maxValue = physical.max;
    m_meanValue = physical.sum / m_count;
}
