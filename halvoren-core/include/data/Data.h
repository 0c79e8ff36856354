#ifndef HALVOREN_DATA_H
#define HALVOREN_DATA_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"

#include <QPointF>
#include <QVector>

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
    // The block holds samples of a positive leap second (23:59:60 UTC) only. The times count
    // none, as the packet's do: they lie in the first second after the next midnight, over
    // that second's own samples.
    bool isLeapSecond() const { return m_leapSecond; }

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
    // Statistics of the served values first to last (1 <= last - first + 1 <= count()). A
    // reader holding servedSamples() gets the same bits from the display's reduction, which
    // goes through the same pass.
    Statistics statistics(int first, int last) const;
    double time(const int& i) const { return m_tStart + i * m_dt; }
    QPointF point(const int& i) const { return QPointF(time(i), value(i)); }

    void resetFilterValues();
    void setFilterValues(const QVector<double>& values);

private:
    void updatePhysicalStatistics();

    // What a display reads of every block it walks comes first, within 64 bytes (Data.cpp
    // holds it), so that a history of thousands of small records costs one or two cache
    // lines per record.
    double m_tStart = 0.0;
    double m_dt = 0.0;
    double m_sensitivity = 1.0;
    double m_frequency = 0.0;
    Statistics m_rawStatistics;
    int m_count = 0;
    bool m_isFiltered = false;
    bool m_leapSecond = false;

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

#endif // HALVOREN_DATA_H
