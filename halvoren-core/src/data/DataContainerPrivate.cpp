/*
 * Does the filing work of the container: it joins a new block to the chains it adjoins, drops the
 * oldest blocks above the cap and publishes the range. fileBlock(), then enforceCap(), then
 * updateRange() run in that order under the write lock. The chains are owned through plain
 * pointers in one set with several indices, keyed on times that move as chains grow or shrink, so
 * such a change is made through reindex() or while the chain is out of the set.
 */
#include "data/DataContainerPrivate.h"

#include "data/Data.h"

#include <cmath>

using Halvoren::Core::Log::LogLevels::Trace;
using Halvoren::Core::Log::LogLevels::Warn;
using DataContainerIndex::EndRange;
using DataContainerIndex::TEnd;
using DataContainerIndex::TStart;
using DataContainerIndex::Unicity;

QString DataContainerPrivate::number(double value)
{
    // Keeps six significant digits: 1234567 becomes 1.23457e+06, so times close to each other can
    // read the same in the logs.
    return QString::number(value, 'g', 6);
}

// An empty result means that the packet is accepted. isfinite() is needed beside the <= 0.0 test,
// because NaN compares false there and would get through.
QString DataContainerPrivate::rejectionReason(const DataPacket& packet) const
{
    if (packet.values.isEmpty())
        return DataContainer::tr("Le paquet de données reçu pour le noeud %1 contient 0 point, il ne sera pas traité")
            .arg(packet.nodeId);
    // Such a packet would have no sample period, or an unordered time span, and would
    // corrupt the time indices.
    if (!std::isfinite(packet.frequency) || packet.frequency <= 0.0)
        return DataContainer::tr("Fréquence d'échantillonnage invalide (%1 Hz) du paquet de données pour le noeud %2, "
                                 "le paquet ne sera pas traité")
            .arg(packet.frequency)
            .arg(packet.nodeId);
    if (!std::isfinite(packet.timestamp))
        return DataContainer::tr("Date invalide (%1) du paquet de données pour le noeud %2, le paquet ne sera pas traité")
            .arg(packet.timestamp)
            .arg(packet.nodeId);
    return QString();
}

ContinuousDataPacket* DataContainerPrivate::createContinuousDataPacket() const
{
    auto* chain = new ContinuousDataPacket;
    if (m_filter)
        chain->setFilter(m_filter);
    return chain;
}

void DataContainerPrivate::setUnits(const QString& defaultUnit)
{
    QMutexLocker locker(&m_unitsLocker);
    m_defaultUnit = defaultUnit;
    if (!m_isOverriddenUnit)
        m_unit = defaultUnit;
}

QString DataContainerPrivate::unitRejectionReason(const DataPacket& packet, const QString& expectedUnit) const
{
    // An empty expected unit accepts any packet: this is the state before the first block and
    // after clear().
    if (expectedUnit.isEmpty() || packet.unit == expectedUnit)
        return QString();
    return DataContainer::tr("Unité du paquet de données différentes du conteneur pour le noeud %1 (unité attendue : "
                             "%2, unité reçu : %3")
        .arg(packet.nodeId)
        .arg(expectedUnit, packet.unit);
}

// A block from 1000 to 1990, filed between a chain ending at 990 and one starting at 2000 that are
// both within reach, joins the two into one. With only one neighbour it extends that chain, with
// none it starts its own.
void DataContainerPrivate::fileBlock(const Data& block)
{
    HALVOREN_LOG(m_logger, Trace, QStringLiteral(" recherche du paquet précédent avec t=%1").arg(number(block.tStart())));
    const QList<ContinuousDataPacket*> previous = q->packetForEndRange(block.tStart());
    // Two or more candidates leave no clear neighbour and count as none, so the block is not
    // joined on that side.
    ContinuousDataPacket* p = previous.size() == 1 ? previous.first() : nullptr;
    if (p)
        HALVOREN_LOG(m_logger, Trace, QStringLiteral("  paquet précédent trouvé, tend = %1, tnext = %2")
                                          .arg(number(p->tEnd()), number(p->tNextMaxStart())));
    else if (previous.isEmpty())
        HALVOREN_LOG(m_logger, Trace, QStringLiteral("  paquet précédent non trouvé"));
    else
        HALVOREN_LOG(m_logger, Trace, QStringLiteral("  plusieurs paquets trouvés pour le paquet précédent"));
    HALVOREN_LOG(m_logger, Trace, QStringLiteral(" recherche du paquet suivant avec tend=%1 et tnext=%2")
                                      .arg(number(block.tEnd()), number(block.tNextMaxStart())));
    const QList<ContinuousDataPacket*> next = q->packetForStartRange(block.tEnd(), block.tNextMaxStart());
    ContinuousDataPacket* n = next.size() == 1 ? next.first() : nullptr;
    if (n)
        HALVOREN_LOG(m_logger, Trace, QStringLiteral("  paquet suivant trouvé, tstart = %1").arg(number(n->tStart())));
    else if (next.isEmpty())
        HALVOREN_LOG(m_logger, Trace, QStringLiteral("  paquet suivant non trouvé"));
    else
        HALVOREN_LOG(m_logger, Trace, QStringLiteral("  plusieurs paquets trouvés pour le paquet suivant"));

    auto& byPointer = m_datas.get<Unicity>();
    if (!p && !n) {
        HALVOREN_LOG(m_logger, Trace, QStringLiteral(" création d'un nouveau paquet continu"));
        ContinuousDataPacket* chain = createContinuousDataPacket();
        chain->addData(block);
        m_datas.insert(chain);
    } else if (p && !n) {
        HALVOREN_LOG(m_logger, Trace, QStringLiteral(" verification de la continuite du nouveau paquet avec le paquet précédent"));
        HALVOREN_LOG(m_logger, Trace, QStringLiteral("  t max attendu  : %1").arg(number(p->tNextMaxStart())));
        HALVOREN_LOG(m_logger, Trace, QStringLiteral("  t debut paquet : %1").arg(number(block.tStart())));
        HALVOREN_LOG(m_logger, Trace, QStringLiteral(" ajout de la donnée au précédent paquet continu"));
        reindex(p, [&] { p->addData(block); });
    } else if (!p && n) {
        HALVOREN_LOG(m_logger, Trace, QStringLiteral(" verification de la continuite du nouveau paquet avec le paquet suivant"));
        HALVOREN_LOG(m_logger, Trace, QStringLiteral("  t max attendu  : %1").arg(number(block.tNextMaxStart())));
        HALVOREN_LOG(m_logger, Trace, QStringLiteral("  t debut paquet : %1").arg(number(n->tStart())));
        HALVOREN_LOG(m_logger, Trace, QStringLiteral(" ajout de la donnée au suivant paquet continu"));
        // A fresh chain takes the block first and n's data after it, in time order. n leaves the
        // set before merge() and before it is deleted, so no index keeps a dead pointer.
        ContinuousDataPacket* chain = createContinuousDataPacket();
        chain->addData(block);
        byPointer.erase(n);
        chain->merge(n);
        delete n;
        m_datas.insert(chain);
    } else if (p != n) {
        HALVOREN_LOG(m_logger, Trace, QStringLiteral(" paquet précédent différent du paquet suivant"));
        // n leaves the set first here too; p stays in it, and one reindex() covers both changes,
        // as its end moves past the block and then past n.
        byPointer.erase(n);
        reindex(p, [&] {
            p->addData(block);
            p->merge(n);
        });
        delete n;
    } else {
        // One chain would have to end before the block and start after it.
        HALVOREN_LOG(m_logger, Warn,
                     DataContainer::tr(" paquet précédent identique au paquet suivant, le paquet ne sera pas traité..."));
    }
}

int DataContainerPrivate::removeFirstPacket()
{
    auto& byStart = m_datas.get<TStart>();
    if (byStart.empty())
        return 0;
    ContinuousDataPacket* oldest = *byStart.begin();
    // Read first, since the chain is about to shrink or be deleted: three blocks of 100 give 300,
    // then 200, and 100 is returned.
    const int before = oldest->count();
    if (oldest->datasCount() >= 2) {
        reindex(oldest, [oldest] { oldest->popFirstData(); });
        return before - oldest->count();
    }
    m_datas.get<Unicity>().erase(oldest);
    delete oldest;
    return before;
}

// Drops oldest blocks until the node is back within its cap, however large the blocks
// that lifted it above; the block just filed stays even when it alone is larger. Returns
// whether the cap was reached for the first time: the caller announces it once the lock is
// released, so that a slot reading the container cannot deadlock.
bool DataContainerPrivate::enforceCap()
{
    int total = 0;
    for (const ContinuousDataPacket* chain : m_datas)
        total += chain->count();
    if (total <= MaxNumberOfDrawablePoints) {
        m_pointsCount.store(total, std::memory_order_release);
        return false;
    }
    const bool firstTime = !m_isMaxNumberOfDrawablePointsReached;
    m_isMaxNumberOfDrawablePointsReached = true;
    auto& byStart = m_datas.get<TStart>();
    while (total > MaxNumberOfDrawablePoints) {
        if (m_datas.size() == 1 && (*byStart.begin())->datasCount() == 1)
            break;
        // Read before the removal, which may delete the chain.
        const double dropped = (*byStart.begin())->tStart();
        const double earliest = m_leftOutStart.load(std::memory_order_relaxed);
        // A block dropped later may be older than those dropped before it, so the smallest start
        // is kept; a negative value means none yet.
        if (earliest < 0.0 || dropped < earliest)
            m_leftOutStart.store(dropped, std::memory_order_release);
        // With a cap of 1000 and blocks of 400, 400 and 400, one drop brings 1200 to 800 and the
        // loop ends.
        total -= removeFirstPacket();
    }
    m_pointsCount.store(total, std::memory_order_release);
    return firstTime;
}

void DataContainerPrivate::updateRange()
{
    m_chainsCount.store(static_cast<int>(m_datas.size()), std::memory_order_release);
    if (m_datas.empty()) {
        m_tstart.store(-1.0, std::memory_order_release);
        m_tend.store(-1.0, std::memory_order_release);
        return;
    }
    m_tstart.store((*m_datas.get<TStart>().begin())->tStart(), std::memory_order_release);
    // Taken from the end index, because the chain that starts last need not end last: 0 to 500 and
    // 100 to 300 give 500.
    m_tend.store((*m_datas.get<TEnd>().rbegin())->tEnd(), std::memory_order_release);
}

QList<ContinuousDataPacket*> DataContainerPrivate::chainsMeeting(double t1, double t2) const
{
    QList<ContinuousDataPacket*> chains;
    const auto& byStart = m_datas.get<TStart>();
    const auto last = byStart.upper_bound(t2);
    for (auto it = byStart.begin(); it != last; ++it) {
        // Starts are sorted here but ends are not, so each chain starting by t2 is tested. For 100
        // to 200, chains 50 to 100 and 200 to 300 are kept, 10 to 90 is not.
        if ((*it)->tEnd() >= t1)
            chains.append(*it);
    }
    return chains;
}
