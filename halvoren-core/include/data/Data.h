#ifndef HALVOREN_DATA_H
#define HALVOREN_DATA_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"

#include <QPointF>
#include <QVector>

#include <algorithm>
#include <cstring>

// One received block of one node's samples: the raw samples as the device sent them and
// the values every reader is served (physical, or filtered while a display filter is set).
// A value type; both sample vectors are implicitly shared. Physical values are derived from
// the raw samples when read, so an unfiltered block costs no second copy of its samples.
//
// A filed block is changed in place (sensitivity, filtered values) by the thread holding its
// container's write lock, so no other thread may keep a reference to it, nor a share of the
// list it sits in, past the container's lock. A reader that works after the unlock takes
// under the lock a copy of the block, or a share of its served samples with their scale
// (servedSamples(), servedScale()): those stay valid and unchanged, because a sample vector,
// once in a filed block, is never written in place (a sensitivity change or a filter gives
// the block new vectors).
class HALVOREN_CORE_EXPORT Data
{
public:
    // Extremes and sum of a run of served values.
    struct Statistics
    {
        double min = 0.0;
        double max = 0.0;
        double sum = 0.0;
    };

    Data();
    explicit Data(const DataPacket& packet);

    QVector<double> getRawValues() const;

    const double& tStart() const { return m_tStart; }
    const double& tEnd() const { return m_tEnd; }
    const double& tEndRange() const { return m_tEndRange; }
    const double& fe() const { return m_frequency; }
    const double& dt() const { return m_dt; }
    const double& defaultSensitivity() const { return m_defaultSensitivity; }
    const double& sensitivity() const { return m_sensitivity; }
    const double& minValue() const { return m_minValue; }
    const double& maxValue() const { return m_maxValue; }
    const double& meanValue() const { return m_meanValue; }
    const int& count() const { return m_count; }

    // Exclusive bound on the start time of a block that continues this one.
    double tNextMaxStart() const { return m_tEnd + m_tEndRange; }
    void setPrecision(const double& precision);

    void resetSensitivity();
    void setOverriddenSensitivity(double sensitivity);

    double value(const int& i) const { return m_isFiltered ? m_values[i] : m_rawValues[i] * m_sensitivity; }
    // The samples the served values come from and their factor: value(i) is bit for bit
    // servedSamples()[i] * servedScale() (a filtered value is served as it is, times 1).
    const QVector<double>& servedSamples() const { return m_isFiltered ? m_values : m_rawValues; }
    double servedScale() const { return m_isFiltered ? 1.0 : m_sensitivity; }
    // The whole block's statistics, kept from filing: bit for bit those that statistics(0,
    // count() - 1) computes from the samples, so a reader may take either.
    Statistics statistics() const;
    // Statistics of the served values first to last (1 <= last - first + 1 <= count()).
    Statistics statistics(int first, int last) const;
    // Statistics of count >= 1 served values, samples[k] * scale: the one computation behind
    // every statistic above, so that a reader holding servedSamples() gets the same bits.
    // Inline: a display calls it for thousands of short runs.
    static Statistics statistics(const double* samples, int count, double scale);
    double time(const int& i) const { return m_tStart + i * m_dt; }
    QPointF point(const int& i) const { return QPointF(time(i), value(i)); }

    void resetFilterValues();
    void setFilterValues(const QVector<double>& values);

private:
    void updatePhysicalStatistics();

    // What a display reads of every block it walks comes first, within 64 bytes, so that a
    // history of thousands of small records costs one or two cache lines per record.
    double m_tStart = 0.0;
    double m_dt = 0.0;
    double m_sensitivity = 1.0;
    double m_frequency = 0.0;
    Statistics m_rawStatistics;
    int m_count = 0;
    bool m_isFiltered = false;

    QVector<double> m_rawValues;
    // The filtered values; empty while the physical values are served.
    QVector<double> m_values;
    Statistics m_filteredStatistics;
    double m_defaultSensitivity = 1.0;
    double m_tEnd = 0.0;
    double m_tEndRange = 0.0;
    double m_minValue = 0.0;
    double m_maxValue = 0.0;
    double m_meanValue = 0.0;
};

// The statistics of runs of samples, shared by the blocks and their readers.
namespace RunStatistics {

// Two doubles side by side (GCC and Clang vector extension), so that the pass below runs
// on packed instructions instead of waiting for each comparison and addition in turn.
typedef double DoublePair __attribute__((vector_size(16)));

// One pass over n >= 1 values in four lanes: values k, k + 4, k + 8 ... fall in lane k % 4.
// Every statistic of a block, whole or in part, goes through this one function: a run and
// the whole block then agree to the last bit.
inline Data::Statistics ofRun(const double* v, int n)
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
inline Data::Statistics scaled(const Data::Statistics& raw, double sensitivity)
{
    Data::Statistics physical;
    physical.min = (sensitivity > 0 ? raw.min : raw.max) * sensitivity;
    physical.max = (sensitivity > 0 ? raw.max : raw.min) * sensitivity;
    physical.sum = raw.sum * sensitivity;
    return physical;
}

} // namespace RunStatistics

inline Data::Statistics Data::statistics(const double* samples, int count, double scale)
{
    return RunStatistics::scaled(RunStatistics::ofRun(samples, count), scale);
}

#endif // HALVOREN_DATA_H
