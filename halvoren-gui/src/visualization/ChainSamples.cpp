#include "visualization/ChainSamples.h"

ChainSamples::ChainSamples(const QList<Data>& blocks, int first, int last)
{
    int blockStart = 0;
    for (const Data& block : blocks) {
        const int blockEnd = blockStart + block.count() - 1;
        if (blockEnd >= first && blockStart <= last && block.count() > 0) {
            Segment segment;
            segment.block = m_blocks.size();
            segment.first = std::max(first, blockStart) - blockStart;
            segment.last = std::min(last, blockEnd) - blockStart;
            segment.offset = m_count;
            m_blocks.append(block);
            m_segments.append(segment);
            m_count += segment.last - segment.first + 1;
        }
        if (blockEnd >= last)
            break;
        blockStart = blockEnd + 1;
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
