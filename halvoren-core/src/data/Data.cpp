/*
 * Holds one received block of samples with its times, sensitivity and statistics. The constructor
 * measures the raw samples once, and a change of sensitivity only rescales that result. Filtered
 * values, once set, take over the statistics, minimum, maximum and mean until a reset or a new
 * sensitivity drops them.
 */
#include "data/Data.h"

#include "RunStatistics.h"

#include <cstddef>
#include <type_traits>

// What a display reads of every block it walks (ChainSamples, its prefetch of a block's first
// 64 bytes) must lie in those bytes.
#define HALVOREN_IN_FIRST_64_BYTES(member)                                                                  \
    static_assert(offsetof(Data, member) + sizeof(Data::member) <= 64, #member " lies in a block's first 64 bytes")

Data::Data()
{
    static_assert(std::is_standard_layout<Data>::value, "offsetof gives the members' places");
    HALVOREN_IN_FIRST_64_BYTES(m_tStart);
    HALVOREN_IN_FIRST_64_BYTES(m_dt);
    HALVOREN_IN_FIRST_64_BYTES(m_sensitivity);
    HALVOREN_IN_FIRST_64_BYTES(m_frequency);
    HALVOREN_IN_FIRST_64_BYTES(m_rawStatistics);
    HALVOREN_IN_FIRST_64_BYTES(m_count);
    HALVOREN_IN_FIRST_64_BYTES(m_isFiltered);
}

#undef HALVOREN_IN_FIRST_64_BYTES

Data::Data(const DataPacket& packet)
    : m_tStart(packet.timestamp)
    , m_dt(1000.0 / packet.frequency)
    , m_sensitivity(packet.sensibility)
    , m_frequency(packet.frequency)
    , m_count(packet.values.size())
    , m_leapSecond(packet.leapSecond)
    , m_rawValues(packet.values)
    , m_defaultSensitivity(packet.sensibility)
{
    // The last sample lies count - 1 periods after the first: 100 samples at 100 Hz from 0 have a
    // 10 ms period and end at 990, not 1000.
    m_tEnd = m_tStart + (m_count - 1) * m_dt;
    if (m_count == 0)
        return;

    // One pass over the raw samples: this runs for every received block.
    m_rawStatistics = RunStatistics::ofRun(m_rawValues.constData(), m_count);
    updatePhysicalStatistics();
}

Data::Statistics Data::statistics() const
{
    return m_isFiltered ? m_filteredStatistics : RunStatistics::scaled(m_rawStatistics, m_sensitivity);
}

Data::Statistics Data::statistics(int first, int last) const
{
    // Both bounds are included, so 3 to 7 covers 5 samples; the caller keeps them inside the
    // block.
    return RunStatistics::ofServed(servedSamples().constData() + first, last - first + 1, servedScale());
}

QVector<double> Data::getRawValues() const
{
    return m_rawValues;
}

void Data::setPrecision(const double& precision)
{
    // With a 10 ms period and a precision of 0.5, this gives 15 ms.
    m_tEndRange = m_dt * (precision + 1);
}

void Data::resetSensitivity()
{
    m_sensitivity = m_defaultSensitivity;
    // Runs after the sensitivity is set, because the minimum, maximum and mean are rescaled with
    // it.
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
    // An empty list has no extremes, and its mean would divide by zero.
    if (values.isEmpty())
        return;
    m_filteredStatistics = RunStatistics::ofRun(values.constData(), values.size());
    m_minValue = m_filteredStatistics.min;
    m_maxValue = m_filteredStatistics.max;
    m_meanValue = m_filteredStatistics.sum / values.size();
}

// Derives the served statistics from the raw ones.
void Data::updatePhysicalStatistics()
{
    if (m_count == 0)
        return;
    const Statistics physical = RunStatistics::scaled(m_rawStatistics, m_sensitivity);
    m_minValue = physical.min;
    m_maxValue = physical.max;
    m_meanValue = physical.sum / m_count;
}
