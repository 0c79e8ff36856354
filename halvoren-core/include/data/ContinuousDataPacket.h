#ifndef HALVOREN_CONTINUOUSDATAPACKET_H
#define HALVOREN_CONTINUOUSDATAPACKET_H

#include "HalvorenCoreExport.h"
#include "data/ContinuousDataPacketIterator.h"
#include "data/Data.h"

#include <QList>
#include <QPointF>
#include <QScopedPointer>

#include <deque>
#include <optional>

class IFilter;
class IFilterInstance;

// Global indexes of the samples that bracket a time range; -1 when none.
struct HALVOREN_CORE_EXPORT Range
{
    int idx1 = -1;
    int idx2 = -1;
};

// Number, minimum and maximum of the finite served values of a time range.
struct HALVOREN_CORE_EXPORT ContinuousDataPacketInfo
{
    int nbPoints = 0;
    double min = 0.0;
    double max = 0.0;
};

// One gap-free run of a node's blocks. Its samples are numbered by one global index
// across the blocks, and it runs its own instance of the display filter so that the
// filter restarts at every gap. Read and changed only under the data container's lock.
class HALVOREN_CORE_EXPORT ContinuousDataPacket
{
public:
    ContinuousDataPacket();
    virtual ~ContinuousDataPacket();

    // A share of the chain's own list: for use under the container's lock only (see Data).
    QList<Data> datas() const { return m_datas; }
    int datasCount() const { return m_datas.size(); }

    // These need at least one block.
    double tStart() const;
    double tEnd() const;
    double tEndRange() const;
    double tNextMaxStart() const;

    void addData(const Data& data);
    void popFirstData();
    void merge(const ContinuousDataPacket* other);

    int count() const { return m_count; }

    void resetSensitivity();
    void setOverriddenSensitivity(double sensitivity);

    // 0 <= i < count()
    double value(int i) const;
    double time(int i) const;
    QPointF point(int i) const;

    // Point lookups; no value when the chain holds no such point (a sample may well lie
    // at (0, 0), so the null point cannot stand for "none").
    std::optional<QPointF> getClosestPoint(const QPointF& point) const;
    std::optional<QPointF> getPreviousPoint(const QPointF& point) const;
    std::optional<QPointF> getNextPoint(const QPointF& point) const;
    QPointF getFirstPoint() const { return point(0); }
    QPointF getLastPoint() const { return point(m_count - 1); }
    bool contains(const QPointF& point) const;

    // The samples at or just before tStart and at or just after tEnd.
    Range getIndexesForRange(const double& tStart, const double& tEnd) const;
    ContinuousDataPacketInfo getInfo(const double& tStart, const double& tEnd) const;

    ContinuousDataPacketIterator begin() const;
    ContinuousDataPacketIterator at(int i) const;
    ContinuousDataPacketIterator end() const;

    // The filter stays owned by the caller (the data container); null removes it.
    void setFilter(IFilter* filter);
    void removeFilter();
    void recomputeFilterValues();

private:
    Q_DISABLE_COPY(ContinuousDataPacket)

    struct Location
    {
        int block;
        int local;
    };
    Location locate(int i) const;
    int samplesBefore(int block) const;
    // Index of the sample that the point designates, or -1.
    int designatedIndex(const QPointF& point) const;
    void afterSensitivityChange();

    int m_count = 0;
    const double m_epsilon = 1e-7;
    QList<Data> m_datas;
    // Cumulative sample counts, each offset by m_indexBase, so that dropping the oldest
    // block costs the same however long the chain is.
    std::deque<qint64> m_indexationList;
    qint64 m_indexBase = 0;
    IFilter* m_filter = nullptr;
    QScopedPointer<IFilterInstance> m_filterInstance;
};

#endif // HALVOREN_CONTINUOUSDATAPACKET_H
