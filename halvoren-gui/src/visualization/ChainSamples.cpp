#include "visualization/ChainSamples.h"

#include "data/ContinuousDataPacket.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Whether every value a block's statistics stand for is finite as drawn (narrowed to float):
// then its extremes, sum and end values say all a column needs of it.
bool finiteAsDrawn(const Data::Statistics& statistics)
{
    return std::isfinite(static_cast<float>(statistics.min)) && std::isfinite(static_cast<float>(statistics.max))
           && std::isfinite(statistics.sum);
}

constexpr int PrefetchDistance = 8;

// No column: the column map gives -1 before the columns and their count after them.
constexpr int NoColumn = -2;

constexpr double DayMs = 24 * 3600 * 1000.0;

// Where the samples of a block of the leap second are drawn. Their times lie in the first
// second after the midnight that follows the leap second, over that second's own samples:
// the time axis has no second 60. They are drawn squeezed, in order, into the last half
// sample period before the midnight, after every sample of second 59.
void placeInLeapSecond(const Data& block, double* tStart, double* dt)
{
    const double midnight = std::floor(block.tStart() / DayMs) * DayMs;
    const double squeeze = block.dt() / 2.0 / 1000.0;
    *tStart = midnight - block.dt() / 2.0 + (block.tStart() - midnight) * squeeze;
    *dt = block.dt() * squeeze;
}

// The fields of a block the walk reads lie in its first 64 bytes: one or two cache lines.
void prefetch(const Data& block)
{
    const char* const start = reinterpret_cast<const char*>(&block);
    __builtin_prefetch(start);
    __builtin_prefetch(start + 63);
}

} // namespace

ChainSamples::ChainSamples(const ContinuousDataPacket& chain, int first, int last, const ColumnMap* columns)
{
    if (first < 0 || last < first || last >= chain.count())
        return;
    const ContinuousDataPacketIterator from = chain.at(first);
    QList<Data>::const_iterator block = from.dataBlocIt();
    const QList<Data>::const_iterator lastBlock = chain.at(last).dataBlocIt();
    m_segments.reserve(static_cast<int>(lastBlock - block) + 1);
    // The first sample's place in its block, from its time on the block's sample grid.
    int local = qRound((from.point().x() - block->tStart()) / block->dt());
    constexpr double NotKept = std::numeric_limits<double>::quiet_NaN();
    // Column of the summary before the current segment; none when that segment holds samples.
    int summaryColumn = NoColumn;
    for (int remaining = last - first + 1; remaining > 0; ++block) {
        // Each block sits apart in memory: fetching those a few steps ahead overlaps their
        // cache misses, which a history of small records otherwise pays one by one.
        if (lastBlock - block > PrefetchDistance)
            prefetch(*(block + PrefetchDistance));
        noteBlock(*block);
        Segment segment;
        segment.first = local;
        segment.last = std::min(block->count() - 1, local + remaining - 1);
        segment.offset = m_count;
        segment.m_tStart = block->tStart();
        segment.m_dt = block->dt();
        if (block->isLeapSecond())
            placeInLeapSecond(*block, &segment.m_tStart, &segment.m_dt);
        const int column = columns ? (*columns)(segment.time(segment.first)) : NoColumn;
        if (columns && segment.first == 0 && segment.last == block->count() - 1
            && (*columns)(segment.time(segment.last)) == column) {
            segment.m_blockStatistics = block->statistics();
            segment.m_summary = finiteAsDrawn(segment.m_blockStatistics);
        }
        const bool followsSummaryOfItsColumn = segment.m_summary && summaryColumn == column;
        if (summaryColumn != NoColumn && !followsSummaryOfItsColumn) {
            Segment& before = m_segments.last();
            const Data& blockBefore = *(block - 1);
            before.m_lastValue = blockBefore.value(before.last);
        }
        if (segment.m_summary) {
            m_hasSummaries = true;
            segment.m_firstValue = followsSummaryOfItsColumn ? NotKept : block->value(segment.first);
            segment.m_lastValue = NotKept;
            summaryColumn = column;
        } else {
            segment.m_samples = block->servedSamples();
            segment.m_scale = block->servedScale();
            summaryColumn = NoColumn;
        }
        const int taken = segment.last - segment.first + 1;
        m_segments.append(std::move(segment));
        m_count += taken;
        remaining -= taken;
        local = 0;
    }
    if (summaryColumn != NoColumn) {
        Segment& final = m_segments.last();
        final.m_lastValue = lastBlock->value(final.last);
    }
}

void ChainSamples::noteBlock(const Data& block)
{
    if (m_frequencies.isEmpty() || !(m_frequencies.last() == block.fe()))
        m_frequencies.append(block.fe());
    if (m_sensitivities.isEmpty() || !(m_sensitivities.last() == block.sensitivity()))
        m_sensitivities.append(block.sensitivity());
}

int ChainSamples::segmentIndexOf(int k) const
{
    const auto after = std::upper_bound(m_segments.cbegin(), m_segments.cend(), k,
                                        [](int index, const Segment& segment) { return index < segment.offset; });
    return static_cast<int>(after - m_segments.cbegin()) - 1;
}

double ChainSamples::time(int k) const
{
    const Segment& segment = m_segments.at(segmentIndexOf(k));
    return segment.time(segment.first + k - segment.offset);
}

float ChainSamples::value(int k) const
{
    const Segment& segment = m_segments.at(segmentIndexOf(k));
    Q_ASSERT_X(!segment.isSummary(), "ChainSamples::value", "sample k lies in a summary, which holds no samples");
    return static_cast<float>(segment.value(segment.first + k - segment.offset));
}

int ChainSamples::lowerBound(int from, double t) const
{
    int low = from;
    int high = m_count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (time(middle) < t)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
