#include "data/Data.h"

#include <algorithm>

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
    const double* raw = m_rawValues.constData();
    double rawMin = raw[0];
    double rawMax = raw[0];
    double sum = 0.0;
    for (int i = 0; i < m_count; ++i) {
        const double v = raw[i];
        rawMin = v < rawMin ? v : rawMin;
        rawMax = v > rawMax ? v : rawMax;
        sum += v;
    }
    m_rawMinValue = rawMin;
    m_rawMaxValue = rawMax;
    m_rawMeanValue = sum / m_count;
    updatePhysicalStatistics();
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
    const auto [minIt, maxIt] = std::minmax_element(values.cbegin(), values.cend());
    m_minValue = *minIt;
    m_maxValue = *maxIt;
    double sum = 0.0;
    for (const double v : values)
        sum += v;
    m_meanValue = sum / values.size();
}

// Derives the served statistics from the raw ones; a negative sensitivity swaps the
// extremes so that the minimum stays below the maximum.
void Data::updatePhysicalStatistics()
{
    const double s = m_sensitivity;
    if (s > 0) {
        m_minValue = m_rawMinValue * s;
        m_maxValue = m_rawMaxValue * s;
    } else {
        m_minValue = m_rawMaxValue * s;
        m_maxValue = m_rawMinValue * s;
    }
    m_meanValue = m_rawMeanValue * s;
}
