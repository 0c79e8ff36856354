/*
 * Serves a chain of sample blocks as one series that can be read by index or by time, with an
 * optional filter run over the blocks in order. addData() records each block's cumulative end in
 * m_indexationList, and popFirstData() moves m_indexBase instead of rewriting the entries that
 * remain. locate() turns a packet index into a block and a local index, getIndexesForRange() turns
 * times into packet indices, and the point queries and getInfo() build on both. Blocks have to be
 * added in time order, because the time searches are binary.
 */
#include "data/ContinuousDataPacket.h"

#include "processing/filter/IFilter.h"
#include "processing/filter/IFilterInstance.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// Sample times are extrapolated from a block's start, so a time that lies on a sample can
// land a rounding error away from its whole position; within this fraction of a period it
// counts as on the sample.
constexpr double PositionTolerance = 1e-3;

// Position of t on a block's sample grid, in samples from its first sample.
double positionInBlock(const Data& block, double t)
{
    // Times are in milliseconds, hence the division: with fe() at 100, a time 25 ms into the block
    // is position 2.5. A result of 2.9996 becomes 3; left as it is, trunc would give 2 and ceil 3,
    // and the sample would pass for a time between two samples.
    const double position = (t - block.tStart()) * block.fe() / 1000.0;
    const double nearest = std::round(position);
    return std::abs(position - nearest) < PositionTolerance ? nearest : position;
}

// Folds the finite served values from..to of one block into the range statistics.
void getDataBlocInfo(const Data& block, int from, int to, ContinuousDataPacketInfo& info)
{
    int n = to - from + 1;
    if (n <= 0)
        return;
    double blockMin;
    double blockMax;
    if (n == block.count()) {
        blockMin = block.minValue();
        blockMax = block.maxValue();
    } else {
        blockMin = blockMax = block.value(from);
        for (int i = from + 1; i <= to; ++i) {
            const double v = block.value(i);
            blockMin = v < blockMin ? v : blockMin;
            blockMax = v > blockMax ? v : blockMax;
        }
    }
    // A value that is not finite (NaN, an overflow) has no place on a scale: the block is
    // walked again for its finite values alone.
    if (!std::isfinite(blockMin) || !std::isfinite(blockMax)) {
        // The count restarts so that the values skipped here stay out of nbPoints, and n == 0 lets
        // the first finite value replace the unusable extremes: a part holding NaN, 3, 1 gives min
        // 1, max 3 and two points.
        n = 0;
        for (int i = from; i <= to; ++i) {
            const double v = block.value(i);
            if (!std::isfinite(v))
                continue;
            blockMin = n == 0 || v < blockMin ? v : blockMin;
            blockMax = n == 0 || v > blockMax ? v : blockMax;
            ++n;
        }
        if (n == 0)
            return;
    }
    // With nbPoints at 0 no block has contributed yet, so the extremes are taken over rather than
    // compared with whatever info held.
    if (info.nbPoints == 0) {
        info.min = blockMin;
        info.max = blockMax;
    } else {
        info.min = std::min(info.min, blockMin);
        info.max = std::max(info.max, blockMax);
    }
    info.nbPoints += n;
}

} // namespace

ContinuousDataPacket::ContinuousDataPacket() = default;

ContinuousDataPacket::~ContinuousDataPacket() = default;

double ContinuousDataPacket::tStart() const
{
    // Callers have to check for an empty packet themselves: Q_ASSERT does nothing in an ordinary
    // release build.
    Q_ASSERT(!m_datas.isEmpty());
    return m_datas.first().tStart();
}

double ContinuousDataPacket::tEnd() const
{
    Q_ASSERT(!m_datas.isEmpty());
    return m_datas.last().tEnd();
}

double ContinuousDataPacket::tEndRange() const
{
    Q_ASSERT(!m_datas.isEmpty());
    return m_datas.last().tEndRange();
}

double ContinuousDataPacket::tNextMaxStart() const
{
    Q_ASSERT(!m_datas.isEmpty());
    return m_datas.last().tNextMaxStart();
}

void ContinuousDataPacket::addData(const Data& data)
{
    // A packet emptied by popFirstData() still carries its old m_indexBase; a new chain counts
    // from zero again.
    if (m_datas.isEmpty()) {
        m_indexationList.clear();
        m_indexBase = 0;
        m_count = 0;
    }
    m_datas.append(data);
    m_count += data.count();
    m_indexationList.push_back(m_indexBase + m_count);

    if (m_filter) {
        if (!m_filterInstance)
            m_filterInstance.reset(m_filter->createInstance());
        m_filterInstance->filter(m_datas.last());
    }
}

void ContinuousDataPacket::popFirstData()
{
    if (m_datas.isEmpty())
        return;
    const int c = m_datas.first().count();
    m_count -= c;
    m_datas.removeFirst();
    m_indexationList.pop_front();
    // With blocks of 100 and 50 samples the ends are 100 and 150; popping the first leaves 150 and
    // a base of 100, so the second block's first sample becomes index 0. The remaining blocks are
    // not filtered again.
    m_indexBase += c;
}

void ContinuousDataPacket::merge(const ContinuousDataPacket* other)
{
    // Going through addData() keeps the index, the count and the filter in step; the other
    // packet's blocks must follow this one's in time.
    for (const Data& data : other->m_datas)
        addData(data);
}

void ContinuousDataPacket::resetSensitivity()
{
    for (Data& data : m_datas)
        data.resetSensitivity();
    afterSensitivityChange();
}

void ContinuousDataPacket::setOverriddenSensitivity(double sensitivity)
{
    for (Data& data : m_datas)
        data.setOverriddenSensitivity(sensitivity);
    afterSensitivityChange();
}

// The blocks now serve physical values again; a running filter starts over on them.
void ContinuousDataPacket::afterSensitivityChange()
{
    if (!m_filterInstance)
        return;
    m_filterInstance->reset();
    recomputeFilterValues();
}

int ContinuousDataPacket::samplesBefore(int block) const
{
    return static_cast<int>(m_indexationList[block] - m_indexBase) - m_datas.at(block).count();
}

ContinuousDataPacket::Location ContinuousDataPacket::locate(int i) const
{
    // An entry is the first index past its block, which calls for upper_bound: with ends 100 and
    // 150, index 100 belongs to the second block, at local 0. An index equal to the count runs off
    // the list and gives the same position as end().
    const auto it = std::upper_bound(m_indexationList.cbegin(), m_indexationList.cend(), m_indexBase + i);
    const int block = static_cast<int>(it - m_indexationList.cbegin());
    if (block >= m_datas.size())
        return {block, 0};
    return {block, i - samplesBefore(block)};
}

double ContinuousDataPacket::value(int i) const
{
    Q_ASSERT(i >= 0 && i < m_count);
    const Location location = locate(i);
    return m_datas.at(location.block).value(location.local);
}

double ContinuousDataPacket::time(int i) const
{
    Q_ASSERT(i >= 0 && i < m_count);
    const Location location = locate(i);
    return m_datas.at(location.block).time(location.local);
}

QPointF ContinuousDataPacket::point(int i) const
{
    Q_ASSERT(i >= 0 && i < m_count);
    const Location location = locate(i);
    return m_datas.at(location.block).point(location.local);
}

Range ContinuousDataPacket::getIndexesForRange(const double& tStart, const double& tEnd) const
{
    Range range;
    // The negated form also catches a NaN bound, for which the comparisons are false. Callers read
    // a negative idx1 as no overlap.
    if (m_datas.isEmpty() || !(this->tEnd() >= tStart && tEnd >= this->tStart()))
        return range;

    // Block starts and ends both increase strictly along a chain, so both searches are
    // binary: the last block starting at or before tStart, the first ending at or after tEnd.
    // A time in the gap between two blocks keeps to its side of the gap, so that the range
    // still brackets [tStart, tEnd] and a point there designates no sample.
    const auto afterStart = std::upper_bound(m_datas.cbegin(), m_datas.cend(), tStart,
                                             [](double t, const Data& block) { return t < block.tStart(); });
    if (afterStart != m_datas.cbegin()) {
        const int block = static_cast<int>(afterStart - m_datas.cbegin()) - 1;
        const Data& data = m_datas.at(block);
        // Rounds down, and the cap keeps a time in the gap after this block on its last sample.
        // With ten samples 10 ms apart from time 0, a range of 25 to 42 ms starts at index 2 (20
        // ms).
        const double position = std::min(std::trunc(positionInBlock(data, tStart)), data.count() - 1.0);
        range.idx1 = samplesBefore(block) + static_cast<int>(position);
    } else {
        range.idx1 = 0;
    }

    const auto endingAfter = std::lower_bound(m_datas.cbegin(), m_datas.cend(), tEnd,
                                              [](const Data& block, double t) { return block.tEnd() < t; });
    if (endingAfter != m_datas.cend()) {
        const int block = static_cast<int>(endingAfter - m_datas.cbegin());
        // Rounds up, so 42 ms in that example gives index 5 (50 ms); the floor of 0 keeps a time
        // in the gap before this block on its first sample.
        const double position = std::max(std::ceil(positionInBlock(m_datas.at(block), tEnd)), 0.0);
        range.idx2 = samplesBefore(block) + static_cast<int>(position);
    } else {
        range.idx2 = m_count - 1;
    }
    return range;
}

int ContinuousDataPacket::designatedIndex(const QPointF& point) const
{
    const Range range = getIndexesForRange(point.x(), point.x());
    // The two indices agree when x lies on a sample; between two samples or in a gap they are
    // neighbours, and no sample is designated.
    if (range.idx1 < 0 || range.idx1 != range.idx2)
        return -1;
    return std::abs(value(range.idx1) - point.y()) < m_epsilon ? range.idx1 : -1;
}

std::optional<QPointF> ContinuousDataPacket::getClosestPoint(const QPointF& point) const
{
    const Range range = getIndexesForRange(point.x(), point.x());
    if (range.idx1 < 0)
        return std::nullopt;
    QPointF closest = this->point(range.idx1);
    if (range.idx2 != range.idx1) {
        const QPointF other = this->point(range.idx2);
        const double dx = std::abs(closest.x() - point.x());
        const double otherDx = std::abs(other.x() - point.x());
        // Equal distances in time are settled by the value: for x = 25 between samples at 20 and
        // 30 with values 1 and 4, y = 3 picks the later one. A full tie keeps the earlier sample.
        if (otherDx < dx || (otherDx == dx && std::abs(other.y() - point.y()) < std::abs(closest.y() - point.y())))
            closest = other;
    }
    return closest;
}

std::optional<QPointF> ContinuousDataPacket::getPreviousPoint(const QPointF& point) const
{
    const int i = designatedIndex(point);
    if (i <= 0)
        return std::nullopt;
    return this->point(i - 1);
}

std::optional<QPointF> ContinuousDataPacket::getNextPoint(const QPointF& point) const
{
    const int i = designatedIndex(point);
    if (i < 0 || i >= m_count - 1)
        return std::nullopt;
    return this->point(i + 1);
}

bool ContinuousDataPacket::contains(const QPointF& point) const
{
    return designatedIndex(point) >= 0;
}

ContinuousDataPacketInfo ContinuousDataPacket::getInfo(const double& tStart, const double& tEnd) const
{
    ContinuousDataPacketInfo info;
    // The indices bracket the times, so the statistics can include one sample just outside each
    // bound.
    const Range range = getIndexesForRange(tStart, tEnd);
    if (range.idx1 < 0 || range.idx2 < 0)
        return info;
    const Location first = locate(range.idx1);
    const Location last = locate(range.idx2);
    // The split below would fold the samples between the two bounds twice if both lay in one
    // block.
    if (first.block == last.block) {
        getDataBlocInfo(m_datas.at(first.block), first.local, last.local, info);
        return info;
    }
    getDataBlocInfo(m_datas.at(first.block), first.local, m_datas.at(first.block).count() - 1, info);
    for (int block = first.block + 1; block < last.block; ++block)
        getDataBlocInfo(m_datas.at(block), 0, m_datas.at(block).count() - 1, info);
    getDataBlocInfo(m_datas.at(last.block), 0, last.local, info);
    return info;
}

ContinuousDataPacketIterator ContinuousDataPacket::begin() const
{
    return at(0);
}

ContinuousDataPacketIterator ContinuousDataPacket::at(int i) const
{
    const Location location = locate(i);
    return ContinuousDataPacketIterator(*this, location.local, m_datas.cbegin() + location.block);
}

ContinuousDataPacketIterator ContinuousDataPacket::end() const
{
    return ContinuousDataPacketIterator(*this, 0, m_datas.cend());
}

void ContinuousDataPacket::setFilter(IFilter* filter)
{
    if (!filter) {
        removeFilter();
        return;
    }
    m_filter = filter;
    // The old instance has to go first, or recomputeFilterValues() would reset and reuse it
    // instead of creating one from the new filter.
    m_filterInstance.reset();
    recomputeFilterValues();
}

void ContinuousDataPacket::removeFilter()
{
    m_filter = nullptr;
    m_filterInstance.reset();
    for (Data& data : m_datas)
        data.resetFilterValues();
}

void ContinuousDataPacket::recomputeFilterValues()
{
    // The run starts again from the oldest block, so an instance that has already reached the
    // newest one is reset before it is reused.
    if (m_filterInstance)
        m_filterInstance->reset();
    else if (m_filter)
        m_filterInstance.reset(m_filter->createInstance());
    else
        return;
    for (Data& data : m_datas)
        m_filterInstance->filter(data);
}
