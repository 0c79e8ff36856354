#ifndef HALVOREN_CHAINSAMPLES_H
#define HALVOREN_CHAINSAMPLES_H

#include "data/Data.h"

#include <QVector>

#include <algorithm>

class ContinuousDataPacket;

// A run of one chain's samples read in place from copies of the chain's blocks, taken under
// the container's lock: the copies share their samples with the filed blocks, so the view
// costs no copy of the samples, and it keeps nothing of the container's own (its block list,
// its blocks), which the data thread changes in place after the unlock (see Data).
// Sample k of the view is the run's k-th sample; values are narrowed to float as drawn.
class ChainSamples
{
public:
    // The part of one block the run covers: local indexes first to last, the first being
    // sample `offset` of the view.
    struct Segment
    {
        int block = 0;
        int first = 0;
        int last = -1;
        int offset = 0;
    };

    // Reads the samples in order from one of them, without a search per sample.
    class Cursor
    {
    public:
        Cursor(const ChainSamples& samples, int k)
            : m_samples(samples), m_segment(samples.segmentIndexOf(k))
        {
            const Segment& segment = m_samples.m_segments.at(m_segment);
            m_local = segment.first + k - segment.offset;
        }
        double time() const { return block().time(m_local); }
        float value() const { return static_cast<float>(block().value(m_local)); }
        void next()
        {
            if (++m_local > m_samples.m_segments.at(m_segment).last && m_segment + 1 < m_samples.m_segments.size())
                m_local = m_samples.m_segments.at(++m_segment).first;
        }

    private:
        const Data& block() const { return m_samples.m_blocks.at(m_samples.m_segments.at(m_segment).block); }

        const ChainSamples& m_samples;
        int m_segment;
        int m_local = 0;
    };

    ChainSamples() = default;
    // Samples first to last (chain indexes, inclusive) of the chain; with the container's read
    // lock held.
    ChainSamples(const ContinuousDataPacket& chain, int first, int last);

    int count() const { return m_count; }
    double time(int k) const;
    float value(int k) const;
    // The first sample from `from` whose time is not below t; count() when none.
    int lowerBound(int from, double t) const;

    const QVector<Segment>& segments() const { return m_segments; }
    const Data& block(const Segment& segment) const { return m_blocks.at(segment.block); }

    // Calls part(block, localFirst, localLast) for samples first to last, block by block.
    template<typename Part>
    void forEachPart(int first, int last, Part part) const
    {
        for (int s = segmentIndexOf(first); s < m_segments.size() && first <= last; ++s) {
            const Segment& segment = m_segments.at(s);
            const int local = segment.first + first - segment.offset;
            const int localLast = std::min(segment.last, local + last - first);
            part(m_blocks.at(segment.block), local, localLast);
            first += localLast - local + 1;
        }
    }

private:
    int segmentIndexOf(int k) const;

    // Copies of the blocks the run touches, in a vector so that taking them costs no
    // allocation per block.
    QVector<Data> m_blocks;
    QVector<Segment> m_segments;
    int m_count = 0;
};

#endif // HALVOREN_CHAINSAMPLES_H
