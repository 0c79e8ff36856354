#ifndef DATACONTAINERPRIVATE_H
#define DATACONTAINERPRIVATE_H

#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "ILogger.h"
#include "log/LoggerFactory.h"

#include <QMutex>
#include <QReadWriteLock>

#include <boost/multi_index/identity.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>

#include <atomic>

class Data;
class IFilter;

// The chains of a container, indexed by identity, start, end and how far each may still be
// continued.
namespace DataContainerIndex {

struct Unicity {};
struct TStart {};
struct TEnd {};
struct EndRange {};

struct ContinuousDataPacketTStartIndexer
{
    typedef double result_type;
    double operator()(const ContinuousDataPacket* packet) const { return packet->tStart(); }
};

struct ContinuousDataPacketTEndIndexer
{
    typedef double result_type;
    double operator()(const ContinuousDataPacket* packet) const { return packet->tEnd(); }
};

struct ContinuousDataPacketEndRangeIndexer
{
    typedef double result_type;
    double operator()(const ContinuousDataPacket* packet) const { return packet->tEndRange(); }
};

// Largest allowance first, so that the first entry bounds every continuation search.
struct ContinuousDataPacketEndRangeComparator
{
    bool operator()(double a, double b) const { return a > b; }
};

namespace bmi = boost::multi_index;

// Keys are read when a chain is inserted: a chain whose times change is taken out first
// and inserted again afterwards.
typedef bmi::multi_index_container<
    ContinuousDataPacket*,
    bmi::indexed_by<
        bmi::ordered_unique<bmi::tag<Unicity>, bmi::identity<ContinuousDataPacket*>>,
        bmi::ordered_non_unique<bmi::tag<TStart>, ContinuousDataPacketTStartIndexer>,
        bmi::ordered_non_unique<bmi::tag<TEnd>, ContinuousDataPacketTEndIndexer>,
        bmi::ordered_non_unique<bmi::tag<EndRange>, ContinuousDataPacketEndRangeIndexer,
                                ContinuousDataPacketEndRangeComparator>>>
    DataSet;

} // namespace DataContainerIndex

class DataContainerPrivate
{
public:
    // A node keeps at most this many samples; beyond it the oldest blocks go.
    static constexpr int MaxNumberOfDrawablePoints = 5000000;
    static constexpr double DefaultPrecision = 0.4;

    explicit DataContainerPrivate(DataContainer* q) : q(q) {}

    static QString number(double value);

    // Takes a chain out of the indices, changes its times, and files it again under its new
    // keys, after the chains that share them.
    template<typename Change>
    void reindex(ContinuousDataPacket* chain, Change change)
    {
        auto node = m_datas.get<DataContainerIndex::Unicity>().extract(chain);
        change();
        m_datas.insert(std::move(node));
    }
    // Why a packet cannot be filed, or an empty text.
    QString rejectionReason(const DataPacket& packet) const;
    void fileBlock(const Data& block);
    ContinuousDataPacket* createContinuousDataPacket() const;
    // Returns the number of samples removed.
    int removeFirstPacket();
    bool enforceCap();
    void updateRange();
    QList<ContinuousDataPacket*> chainsMeeting(double t1, double t2) const;
    void setUnits(const QString& defaultUnit);
    // One rule for single packets and batches: a container keeps the unit of its first
    // packet and refuses packets of another.
    QString unitRejectionReason(const DataPacket& packet, const QString& expectedUnit) const;

    DataContainer* const q;
    HalvorenLogger m_logger = Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("DataContainer"));
    mutable QReadWriteLock m_locker;
    NodeIdentifier m_nodeId = UnknownNodeIdentifier;
    bool m_isMaxNumberOfDrawablePointsReached = false;
    // Read without the container's lock by other threads.
    std::atomic<double> m_tstart{-1.0};
    std::atomic<double> m_tend{-1.0};
    std::atomic<double> m_latestBlockStart{-1.0};
    std::atomic<double> m_latestBlockEnd{-1.0};
    // Time of the earliest sample the cap dropped; -1 while nothing was dropped.
    std::atomic<double> m_leftOutStart{-1.0};
    std::atomic<int> m_chainsCount{0};
    std::atomic<int> m_pointsCount{0};
    double m_precision = DefaultPrecision;
    // The units are read without the container's lock too; this small lock guards only them.
    mutable QMutex m_unitsLocker;
    QString m_defaultUnit;
    QString m_unit;
    bool m_isOverriddenUnit = false;
    double m_overriddenSensibility = 1.0;
    bool m_isOverriddenSensibility = false;
    IFilter* m_filter = nullptr;
    DataContainerIndex::DataSet m_datas;
};

#endif // DATACONTAINERPRIVATE_H
