#include "data/Data.h"

#include <algorithm>

namespace {

// One pass over n >= 1 values, in four lanes so that the loop is not held up by the latency
// of each addition. Every statistic of a block, whole or in part, goes through this one
// function: a run and the whole block then agree to the last bit.
Data::Statistics runStatistics(const double* v, int n)
{
    double low[4] = {v[0], v[0], v[0], v[0]};
    double high[4] = {v[0], v[0], v[0], v[0]};
    double sums[4] = {0.0, 0.0, 0.0, 0.0};
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        for (int lane = 0; lane < 4; ++lane) {
            const double value = v[k + lane];
            low[lane] = value < low[lane] ? value : low[lane];
            high[lane] = value > high[lane] ? value : high[lane];
            sums[lane] += value;
        }
    }
    for (; k < n; ++k) {
        low[0] = v[k] < low[0] ? v[k] : low[0];
        high[0] = v[k] > high[0] ? v[k] : high[0];
        sums[0] += v[k];
    }
    Data::Statistics statistics;
    statistics.min = std::min(std::min(low[0], low[1]), std::min(low[2], low[3]));
    statistics.max = std::max(std::max(high[0], high[1]), std::max(high[2], high[3]));
    statistics.sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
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
    const int n = last - first + 1;
    if (m_isFiltered)
        return runStatistics(m_values.constData() + first, n);
    return scaled(runStatistics(m_rawValues.constData() + first, n), m_sensitivity);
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
