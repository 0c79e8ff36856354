/*
 * Stores the samples received for one node as chains of adjoining blocks, and answers searches on
 * them by time and by point. addPackets() drops unfit packets, addPacket() splits one at a leap
 * second, and fileSamples() builds the block, then files it, applies the cap and publishes the new
 * range under one write lock. The packet searches take no lock, since filing itself calls two of
 * them under the write lock; their callers hold it. getClosestPoint(), getNextPoint() and
 * getPreviousPoint() take the read lock themselves. Where both locks are needed, m_locker comes
 * before m_unitsLocker.
 */
#include "data/DataContainer.h"

#include "data/ContinuousDataPacket.h"
#include "data/Data.h"
#include "data/DataContainerPrivate.h"
#include "io/mseed/LeapSecondDating.h"
#include "log/LoggerFactory.h"
#include "processing/filter/IFilter.h"
#include "utils/timeConversion/UtcText.h"

#include <QMutexLocker>

#include <cmath>
#include <functional>
#include <optional>

using Halvoren::Core::Log::LogLevels::Debug;
using Halvoren::Core::Log::LogLevels::Trace;
using Halvoren::Core::Log::LogLevels::Warn;

namespace {

// Strict bounds for range searches on the time indices.
struct LowerLimitPredicate
{
    double t;
    bool operator()(double x) const { return x > t; }
};

struct UpperLimitPredicate
{
    double t;
    bool operator()(double x) const { return x < t; }
};

// The point of the chains nearest to p in time, then in value; the earlier chain wins a
// full tie.
std::optional<QPointF> closestPointInPackets(const QPointF& p, const QList<ContinuousDataPacket*>& chains)
{
    std::optional<QPointF> best;
    for (const ContinuousDataPacket* chain : chains) {
        const std::optional<QPointF> candidate = chain->getClosestPoint(p);
        if (!candidate)
            continue;
        if (!best) {
            best = candidate;
            continue;
        }
        // For p = (100, 5), candidates (90, 9) and (110, 6) are both 10 away in time; the values
        // differ by 4 and 1, so the second wins.
        const double dx = std::abs(candidate->x() - p.x());
        const double bestDx = std::abs(best->x() - p.x());
        if (dx < bestDx || (dx == bestDx && std::abs(candidate->y() - p.y()) < std::abs(best->y() - p.y())))
            best = candidate;
    }
    return best;
}

QList<ContinuousDataPacket*> without(QList<ContinuousDataPacket*> chains, const QList<ContinuousDataPacket*>& removed)
{
    for (ContinuousDataPacket* chain : removed)
        chains.removeAll(chain);
    return chains;
}

} // namespace

using DataContainerIndex::EndRange;
using DataContainerIndex::TEnd;
using DataContainerIndex::TStart;
using DataContainerIndex::Unicity;

DataContainer::DataContainer(QObject* parent)
    : QObject(parent)
    , d(new DataContainerPrivate(this))
{
}

DataContainer::~DataContainer()
{
    // The chains were handed the filter's pointer, so they are deleted before the filter.
    clear();
    delete d->m_filter;
}

void DataContainer::setNodeIdentifier(NodeIdentifier nodeId)
{
    d->m_nodeId = nodeId;
}

NodeIdentifier DataContainer::getNodeIdentifier() const
{
    return d->m_nodeId;
}

void DataContainer::setPrecision(const double& precision)
{
    d->m_precision = precision;
}

double DataContainer::getPrecision() const
{
    return d->m_precision;
}

// Start of the earliest chain; updateRange() stores -1 when there is none. It can be read without
// a lock, but tStart() and tEnd() are two separate loads: a block filed between them may show in
// the second only.
double DataContainer::tStart() const
{
    return d->m_tstart.load(std::memory_order_acquire);
}

double DataContainer::tEnd() const
{
    return d->m_tend.load(std::memory_order_acquire);
}

double DataContainer::latestBlockStart() const
{
    return d->m_latestBlockStart.load(std::memory_order_acquire);
}

double DataContainer::latestBlockEnd() const
{
    return d->m_latestBlockEnd.load(std::memory_order_acquire);
}

// Earliest start among the blocks dropped by the cap, or -1 when clear() has run and nothing was
// dropped since.
double DataContainer::leftOutStart() const
{
    return d->m_leftOutStart.load(std::memory_order_acquire);
}

QString DataContainer::leftOutDescription() const
{
    const double leftOut = leftOutStart();
    const double start = tStart();
    if (leftOut < 0.0 || start < 0.0)
        return QString();
    // %1 serves twice, as the start of what is shown and the end of what is not: with data kept
    // from 12:00 to 13:00 and the earliest dropped block at 11:00, the text gives 12:00 to 13:00,
    // then 11:00 to 12:00.
    return tr("seules les données du %1 au %2 (UTC) sont affichées, celles du %3 au %1 sont laissées de côté")
        .arg(UtcText::toMillisecond(start), UtcText::toMillisecond(tEnd()), UtcText::toMillisecond(leftOut));
}

int DataContainer::count() const
{
    return d->m_chainsCount.load(std::memory_order_acquire);
}

int DataContainer::pointsCount() const
{
    return d->m_pointsCount.load(std::memory_order_acquire);
}

// Chains in order of start time. The list is a copy but the chains still belong to the container:
// a later block may join two of them, which deletes one, so hold the lock while using the
// pointers.
QList<ContinuousDataPacket*> DataContainer::packets() const
{
    const auto& byStart = d->m_datas.get<TStart>();
    return QList<ContinuousDataPacket*>(byStart.begin(), byStart.end());
}

void DataContainer::setMaxNumberOfDrawablePointerReached(bool reached)
{
    const bool firstTime = !d->m_isMaxNumberOfDrawablePointsReached && reached;
    d->m_isMaxNumberOfDrawablePointsReached = reached;
    if (firstTime)
        Q_EMIT maxNumberOfDrawablePointsReached(static_cast<int>(d->m_nodeId));
}

bool DataContainer::isMaxNumberOfDrawablePointsReached() const
{
    return d->m_isMaxNumberOfDrawablePointsReached;
}

void DataContainer::addPackets(QList<DataPacket>& packets)
{
    lockForRead();
    QString expectedUnit = defaultUnit();
    // addPacket() below asks for the write lock, so the read lock must be gone by then or this
    // thread would wait for itself.
    unlock();

    // Read through const access so that a batch shared with the caller is not copied
    // unless a packet has to be taken out of it.
    for (int i = 0; i < packets.size();) {
        const DataPacket& packet = packets.at(i);
        QString reason = d->rejectionReason(packet);
        if (reason.isEmpty() && expectedUnit.isEmpty()) {
            HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("Unité du conteneur vide pour le noeud %1 (unité de paquet : %2")
                                                 .arg(packet.nodeId)
                                                 .arg(packet.unit));
            // With no unit known yet, the first valid packet sets the one for the rest of the
            // batch: units A, B, A lose the second packet.
            expectedUnit = packet.unit;
        } else if (reason.isEmpty()) {
            reason = d->unitRejectionReason(packet, expectedUnit);
        }
        if (reason.isEmpty()) {
            ++i;
        } else {
            HALVOREN_LOG(d->m_logger, Warn, reason);
            // i stays where it is, because the next packet has moved into this place. The caller's
            // own list is the one that shrinks.
            packets.removeAt(i);
        }
    }

    for (const DataPacket& packet : qAsConst(packets))
        addPacket(packet);
}

void DataContainer::addPacket(DataPacket packet)
{
    // The times count no leap second: its samples lie over the next second's. They go into a
    // block of their own that says so, the samples before and after it into blocks of theirs.
    if (packet.leapSecond) {
        const DataPacket after = LeapSecondDating::takeSamplesAfterLeapSecond(packet);
        // Runs on what the first call left, so that packet ends up with the samples before the
        // leap second.
        const DataPacket leap = LeapSecondDating::takeSamplesOfLeapSecond(packet);
        bool filed = false;
        for (const DataPacket* part : {static_cast<const DataPacket*>(&packet), &leap, &after}) {
            if (!part->values.isEmpty()) {
                fileSamples(*part);
                filed = true;
            }
        }
        // When all three parts are empty, the call below still runs, and its check logs the empty
        // packet.
        if (filed)
            return;
    }
    fileSamples(packet);
}

void DataContainer::fileSamples(const DataPacket& packet)
{
    const QString reason = d->rejectionReason(packet);
    if (!reason.isEmpty()) {
        HALVOREN_LOG(d->m_logger, Warn, reason);
        return;
    }

    // The block makes its pass over the samples here, before the write lock, so readers do not
    // wait for it.
    Data block(packet);
    block.setPrecision(d->m_precision);

    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("DataContainer > addPacket"));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" - tstart = %1").arg(DataContainerPrivate::number(block.tStart())));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" - tend = %1").arg(DataContainerPrivate::number(block.tEnd())));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" - fe = %1").arg(DataContainerPrivate::number(block.fe())));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" - nb points = %1").arg(block.count()));
    HALVOREN_LOG(d->m_logger, Debug,
                 QStringLiteral("DataPacket reçu, timestamp = %1")
                     .arg(UtcText::toMillisecond(packet.timestamp)));

    bool capReached = false;
    {
        QWriteLocker locker(&d->m_locker);
        // Another thread may have set the unit since addPackets() read it; only this check, made
        // under the lock, decides.
        const QString unitReason = d->unitRejectionReason(packet, defaultUnit());
        if (!unitReason.isEmpty()) {
            HALVOREN_LOG(d->m_logger, Warn, unitReason);
            return;
        }
        d->setUnits(packet.unit);
        if (d->m_isOverriddenSensibility)
            block.setOverriddenSensitivity(d->m_overriddenSensibility);
        d->fileBlock(block);
        d->m_latestBlockStart.store(block.tStart(), std::memory_order_release);
        d->m_latestBlockEnd.store(block.tEnd(), std::memory_order_release);
        // Comes before updateRange(), since dropping old blocks can move the start and remove
        // whole chains.
        capReached = d->enforceCap();
        d->updateRange();
    }
    if (capReached)
        Q_EMIT maxNumberOfDrawablePointsReached(static_cast<int>(d->m_nodeId));
}

// The override is also kept for blocks still to come: fileSamples() applies it to each. A block's
// times do not depend on its sensitivity, so the indices stay valid. No lock is taken here, and
// the loop needs the set of chains to stay unchanged while it runs.
void DataContainer::setOverriddenSensitivity(double sensitivity)
{
    d->m_isOverriddenSensibility = true;
    d->m_overriddenSensibility = sensitivity;
    for (ContinuousDataPacket* chain : d->m_datas)
        chain->setOverriddenSensitivity(sensitivity);
}

void DataContainer::resetSensitivity()
{
    d->m_isOverriddenSensibility = false;
    d->m_overriddenSensibility = 1.0;
    for (ContinuousDataPacket* chain : d->m_datas)
        chain->resetSensitivity();
}

void DataContainer::setOverriddenUnit(QString unit)
{
    QMutexLocker locker(&d->m_unitsLocker);
    d->m_isOverriddenUnit = true;
    d->m_unit = unit;
}

void DataContainer::resetUnit()
{
    QMutexLocker locker(&d->m_unitsLocker);
    d->m_isOverriddenUnit = false;
    // setUnits() kept the default up to date during the override, so the unit of the packets comes
    // back.
    d->m_unit = d->m_defaultUnit;
}

QString DataContainer::unit() const
{
    QMutexLocker locker(&d->m_unitsLocker);
    return d->m_unit;
}

QString DataContainer::defaultUnit() const
{
    QMutexLocker locker(&d->m_unitsLocker);
    return d->m_defaultUnit;
}

OverridingParameters DataContainer::overridingParameters() const
{
    OverridingParameters parameters;
    parameters.isOverriddenSensitivity = d->m_isOverriddenSensibility;
    parameters.sensitivity = d->m_overriddenSensibility;
    QMutexLocker locker(&d->m_unitsLocker);
    parameters.isOverriddenUnit = d->m_isOverriddenUnit;
    parameters.unit = d->m_isOverriddenUnit ? d->m_unit : QString();
    return parameters;
}

// Takes ownership: the filter is deleted here when another replaces it, or by the destructor. A
// null filter means no filtering. m_filter is kept so that chains created later receive it too.
void DataContainer::setFilter(IFilter* filter)
{
    // Without this test, setting the current filter again would delete it and then hand it to the
    // chains.
    if (filter == d->m_filter)
        return;
    delete d->m_filter;
    d->m_filter = filter;
    for (ContinuousDataPacket* chain : d->m_datas)
        chain->setFilter(filter);
}

void DataContainer::removeFilter()
{
    setFilter(nullptr);
}

bool DataContainer::isFiltered() const
{
    return d->m_filter != nullptr;
}

// Lets a caller hold the chains still over several searches and while it reads the results. Pair
// it with unlock(), and do not call addPacket() or clear() in between, as both wait for the write
// lock.
void DataContainer::lockForRead()
{
    d->m_locker.lockForRead();
}

void DataContainer::lockForWrite()
{
    d->m_locker.lockForWrite();
}

void DataContainer::unlock()
{
    d->m_locker.unlock();
}

// Empties the container but keeps the filter and any overrides of unit or sensitivity, which then
// apply to new blocks.
void DataContainer::clear()
{
    QWriteLocker locker(&d->m_locker);
    {
        QMutexLocker unitsLocker(&d->m_unitsLocker);
        // With no default unit, the next packet may come in any unit and sets it.
        d->m_defaultUnit.clear();
    }
    for (ContinuousDataPacket* chain : d->m_datas)
        delete chain;
    d->m_datas.clear();
    d->m_isMaxNumberOfDrawablePointsReached = false;
    d->m_leftOutStart.store(-1.0, std::memory_order_release);
    d->m_latestBlockStart.store(-1.0, std::memory_order_release);
    d->m_latestBlockEnd.store(-1.0, std::memory_order_release);
    d->m_pointsCount.store(0, std::memory_order_release);
    d->updateRange();
}

void DataContainer::dump() const
{
    if (!d->m_logger->isLevelEnabled(Trace))
        return;
    const auto listChains = [this](const auto& index, const std::function<double(const ContinuousDataPacket*)>& key) {
        for (const ContinuousDataPacket* chain : index)
            HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" %1").arg(DataContainerPrivate::number(key(chain))));
    };
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("START DUMP OF DATA CONTAINER"));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("Start indexer"));
    listChains(d->m_datas.get<TStart>(), &ContinuousDataPacket::tStart);
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("End indexer"));
    listChains(d->m_datas.get<TEnd>(), &ContinuousDataPacket::tEnd);
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("End range indexer"));
    listChains(d->m_datas.get<EndRange>(), &ContinuousDataPacket::tEndRange);
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("END DUMP OF DATA CONTAINER"));
}

// Chains that a block starting at t can continue: they end before t, and their tNextMaxStart()
// lies after it. Both bounds are strict, so a chain ending exactly at t is not one of them.
QList<ContinuousDataPacket*> DataContainer::packetForEndRange(const double& t) const
{
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("DataContainer > packetForEndRange"));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" recherche des paquets pour t = %1").arg(DataContainerPrivate::number(t)));
    QList<ContinuousDataPacket*> chains;
    if (!d->m_datas.empty()) {
        // The index must put the largest allowance first, since it sets how far back to look; a
        // smaller one would miss chains that accept a longer gap.
        const double maxAllowance = (*d->m_datas.get<EndRange>().begin())->tEndRange();
        HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" plage max : %1").arg(DataContainerPrivate::number(maxAllowance)));
        HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" recherche des paquets dont le tend est dans la plage : ]%1 - %2[")
                                             .arg(DataContainerPrivate::number(t - maxAllowance), DataContainerPrivate::number(t)));
        // With t = 1000 and an allowance of 15, ends between 985 and 1000 are candidates.
        const auto candidates =
            d->m_datas.get<TEnd>().range(LowerLimitPredicate{t - maxAllowance}, UpperLimitPredicate{t});
        for (auto it = candidates.first; it != candidates.second; ++it) {
            ContinuousDataPacket* chain = *it;
            // The width came from one chain only, so each candidate is tested on its own: an end
            // at 990 passes with a next start up to 1005, but not with 995.
            if (chain->tEnd() < t && chain->tNextMaxStart() > t)
                chains.append(chain);
            else
                HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" le paquet ]%1 - %2[ ne contient pas t")
                                                     .arg(DataContainerPrivate::number(chain->tEnd()), DataContainerPrivate::number(chain->tNextMaxStart())));
        }
    }
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("DataContainer > packetForEndRange : %1 paquets trouvés").arg(chains.size()));
    return chains;
}

QList<ContinuousDataPacket*> DataContainer::packetForStartRange(const double& t1, const double& t2) const
{
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("DataContainer > packetForStartRange"));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" t1 = %1").arg(DataContainerPrivate::number(t1)));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" t2 = %1").arg(DataContainerPrivate::number(t2)));
    // Both limits are left out. For a block ending at 990 with a next start up to 1005, a chain
    // starting at 1000 is found, one starting at 990 is not.
    const auto found = d->m_datas.get<TStart>().range(LowerLimitPredicate{t1}, UpperLimitPredicate{t2});
    const QList<ContinuousDataPacket*> chains(found.first, found.second);
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("> %1 paquets trouvés").arg(chains.size()));
    return chains;
}

QList<ContinuousDataPacket*> DataContainer::packetsForRange(const double& t1, const double& t2) const
{
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("DataContainer > packetsForRange"));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" tStart = %1").arg(DataContainerPrivate::number(t1)));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" tEnd = %1").arg(DataContainerPrivate::number(t2)));
    return d->chainsMeeting(t1, t2);
}

QList<ContinuousDataPacket*> DataContainer::packetsForTime(const double& t) const
{
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("DataContainer > packetsForTime"));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" t = %1").arg(DataContainerPrivate::number(t)));
    return d->chainsMeeting(t, t);
}

QList<ContinuousDataPacket*> DataContainer::packetsForPoint(const QPointF& point) const
{
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("DataContainer > packetsForPoint"));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" point = (%1,%2)").arg(DataContainerPrivate::number(point.x()), DataContainerPrivate::number(point.y())));
    QList<ContinuousDataPacket*> chains = d->chainsMeeting(point.x(), point.x());
    chains.erase(std::remove_if(chains.begin(), chains.end(),
                                [&point](const ContinuousDataPacket* chain) { return !chain->contains(point); }),
                 chains.end());
    return chains;
}

// The chains with the greatest end at or before t, several if they tie: ends 50, 80, 80 and 120
// with t = 100 give the two at 80. Chains that end after t are skipped.
QList<ContinuousDataPacket*> DataContainer::packetsLeftForTime(const double& t) const
{
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("DataContainer > packetsLeftForTime"));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" t = %1").arg(DataContainerPrivate::number(t)));
    QList<ContinuousDataPacket*> chains;
    double greatestEnd = 0.0;
    for (ContinuousDataPacket* chain : d->m_datas.get<TStart>()) {
        const double end = chain->tEnd();
        if (end > t)
            continue;
        // The isEmpty() test lets the first chain in whatever its end, so the starting 0.0 is
        // never compared.
        if (chains.isEmpty() || end > greatestEnd) {
            chains = {chain};
            greatestEnd = end;
        } else if (end == greatestEnd) {
            chains.append(chain);
        }
    }
    return chains;
}

QList<ContinuousDataPacket*> DataContainer::packetsRightForTime(const double& t) const
{
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral("DataContainer > packetsRightForTime"));
    HALVOREN_LOG(d->m_logger, Trace, QStringLiteral(" t = %1").arg(DataContainerPrivate::number(t)));
    QList<ContinuousDataPacket*> chains;
    const auto& byStart = d->m_datas.get<TStart>();
    // Starts at the first chain beginning at or after t and stops when the start changes: starts
    // 100, 120, 120 and 150 with t = 110 give the two at 120.
    for (auto it = byStart.lower_bound(t); it != byStart.end(); ++it) {
        if (!chains.isEmpty() && (*it)->tStart() != chains.first()->tStart())
            break;
        chains.append(*it);
    }
    return chains;
}

// Chains covering the point's time go first. Only if they give nothing are the neighbours used:
// the last point of a chain on the left against the first point of one on the right.
QPointF DataContainer::getClosestPoint(const QPointF& point) const
{
    QReadLocker locker(&d->m_locker);
    std::optional<QPointF> closest = closestPointInPackets(point, packetsForTime(point.x()));
    if (closest)
        return *closest;

    const QList<ContinuousDataPacket*> left = packetsLeftForTime(point.x());
    const QList<ContinuousDataPacket*> right = packetsRightForTime(point.x());
    if (left.isEmpty() && right.isEmpty())
        return QPointF();
    if (left.isEmpty())
        return right.first()->getFirstPoint();
    if (right.isEmpty())
        return left.first()->getLastPoint();
    const QPointF before = left.first()->getLastPoint();
    const QPointF after = right.first()->getFirstPoint();
    const double beforeDx = std::abs(before.x() - point.x());
    const double afterDx = std::abs(after.x() - point.x());
    if (beforeDx < afterDx
        || (beforeDx == afterDx && std::abs(before.y() - point.y()) < std::abs(after.y() - point.y())))
        return before;
    return after;
}

// Tries the chains holding the point, then the other chains covering its time, then the first
// chain starting later. When all fail it returns the point itself, which tells the caller that
// there is no next one.
QPointF DataContainer::getNextPoint(const QPointF& point) const
{
    QReadLocker locker(&d->m_locker);
    const QList<ContinuousDataPacket*> holding = packetsForPoint(point);
    for (const ContinuousDataPacket* chain : holding) {
        if (const std::optional<QPointF> next = chain->getNextPoint(point))
            return *next;
    }
    // The holding chains are left out, as they could offer the point itself again.
    if (const std::optional<QPointF> closest =
            closestPointInPackets(point, without(packetsForTime(point.x()), holding)))
        return *closest;

    // The chains that start exactly at the point's time were looked at above: they either
    // hold the point or were among those covering its time.
    const auto& byStart = d->m_datas.get<TStart>();
    const auto later = byStart.upper_bound(point.x());
    if (later != byStart.end())
        return (*later)->getFirstPoint();
    return point;
}

// Mirror of getNextPoint(), with the same order of search and the same result when nothing is
// found.
QPointF DataContainer::getPreviousPoint(const QPointF& point) const
{
    QReadLocker locker(&d->m_locker);
    const QList<ContinuousDataPacket*> holding = packetsForPoint(point);
    HALVOREN_LOG(d->m_logger, Debug,
                 QStringLiteral("Il y a %1 paquets qui matchent le point (%2,%3)")
                     .arg(holding.size())
                     .arg(DataContainerPrivate::number(point.x()), DataContainerPrivate::number(point.y())));
    for (const ContinuousDataPacket* chain : holding) {
        if (const std::optional<QPointF> previous = chain->getPreviousPoint(point))
            return *previous;
    }

    const QList<ContinuousDataPacket*> covering = packetsForTime(point.x());
    HALVOREN_LOG(d->m_logger, Debug,
                 QStringLiteral("Il y a %1 paquets qui contiennent l'abscisse %2)")
                     .arg(covering.size())
                     .arg(DataContainerPrivate::number(point.x())));
    if (const std::optional<QPointF> closest = closestPointInPackets(point, without(covering, holding)))
        return *closest;

    HALVOREN_LOG(d->m_logger, Debug,
                 QStringLiteral("recherche du point précédent parmis les pacquets à gauche du point (%1,%2)")
                     .arg(DataContainerPrivate::number(point.x()), DataContainerPrivate::number(point.y())));
    // The chains that end exactly at the point's time were looked at above, as for the
    // next point.
    const auto& byEnd = d->m_datas.get<TEnd>();
    // lower_bound finds the first end at or after the point, so the chain before it ends strictly
    // earlier: with ends 50, 80 and 120 and a time of 80, the one at 50. The begin() test keeps
    // std::prev from stepping off the index.
    const auto earlier = byEnd.lower_bound(point.x());
    if (earlier != byEnd.begin())
        return (*std::prev(earlier))->getLastPoint();
    HALVOREN_LOG(d->m_logger, Debug,
                 QStringLiteral("Aucun point précédent trouvé pour le point (%1,%2)")
                     .arg(DataContainerPrivate::number(point.x()), DataContainerPrivate::number(point.y())));
    return point;
}
