#include "visualization/ChainSamples.h"

#include "data/ContinuousDataPacket.h"

ChainSamples::ChainSamples(const ContinuousDataPacket& chain, int first, int last)
{
    if (first < 0 || last < first || last >= chain.count())
        return;
    const ContinuousDataPacketIterator from = chain.at(first);
    QList<Data>::const_iterator block = from.dataBlocIt();
    const QList<Data>::const_iterator lastBlock = chain.at(last).dataBlocIt();
    const int blocks = static_cast<int>(lastBlock - block) + 1;
    m_blocks.reserve(blocks);
    m_segments.reserve(blocks);
    // The first sample's place in its block, from its time on the block's sample grid.
    int local = qRound((from.point().x() - block->tStart()) / block->dt());
    for (int remaining = last - first + 1; remaining > 0; ++block) {
        Segment segment;
        segment.block = m_blocks.size();
        segment.first = local;
        segment.last = std::min(block->count() - 1, local + remaining - 1);
        segment.offset = m_count;
        m_blocks.append(*block);
        m_segments.append(segment);
        const int taken = segment.last - segment.first + 1;
        m_count += taken;
        remaining -= taken;
        local = 0;
    }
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
    return m_blocks.at(segment.block).time(segment.first + k - segment.offset);
}

float ChainSamples::value(int k) const
{
    const Segment& segment = m_segments.at(segmentIndexOf(k));
    return static_cast<float>(m_blocks.at(segment.block).value(segment.first + k - segment.offset));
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
