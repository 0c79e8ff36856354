#ifndef HALVOREN_CHAINSAMPLES_H
#define HALVOREN_CHAINSAMPLES_H

#include "visualization/ColumnMap.h"

#include "RunStatistics.h"
#include "data/Data.h"

#include <QList>
#include <QVector>

#include <algorithm>
#include <cstddef>

class ContinuousDataPacket;

// A run of one chain's samples taken under the container's lock and read after it: each block
// the run touches gives a segment holding a share of the block's served samples, so the run
// costs no copy of the samples, and nothing of the container's own (its block list, its
// blocks), which the data thread changes in place after the unlock (see Data).
//
// Given the screen columns, a block lying whole in one column, with values all finite as
// drawn, is taken as a summary instead: its statistics and, where its column's first or last
// value may come from it, that value. A history of the device's records then costs one read
// of a few fields per block; its samples are read only where columns begin and end.
// Sample k of the run is its k-th sample; values are narrowed to float as drawn.
class ChainSamples
{
public:
    // The part of one block the run covers: local indexes first to last, the first being
    // sample `offset` of the run.
    class Segment
    {
    public:
        int first = 0;
        int last = -1;
        int offset = 0;

        double time(int j) const { return m_tStart + j * m_dt; }
        double period() const { return m_dt; }
        bool isSummary() const { return m_summary; }
        // Served value j; a summary holds no values but its kept end values.
        double value(int j) const
        {
            Q_ASSERT_X(j >= 0 && j < m_samples.size(), "ChainSamples::Segment::value",
                       m_summary ? "a summary holds no samples" : "no such sample in the block");
            return m_samples.constData()[j] * m_scale;
        }
        // Statistics of served values from to to: from the samples, or, for a summary (its
        // whole block), those the block keeps since filing (the same bits).
        Data::Statistics statistics(int from, int to) const
        {
            return m_summary ? m_blockStatistics
                             : RunStatistics::ofServed(m_samples.constData() + from, to - from + 1, m_scale);
        }
        // A summary's first and last value, kept where its column may need them (see the
        // constructor); NaN where not kept.
        double firstValue() const { return m_firstValue; }
        double lastValue() const { return m_lastValue; }
        // Starts fetching the samples first to last into the cache, ahead of their reading: a
        // record whole; of a longer block, the start of the stream the processor then follows.
        void prefetch(int from, int to) const
        {
            constexpr std::ptrdiff_t MostBytes = 1024;
            const char* const start = reinterpret_cast<const char*>(m_samples.constData() + from);
            const char* const end = reinterpret_cast<const char*>(m_samples.constData() + to + 1);
            for (const char* line = start; line < end && line - start < MostBytes; line += 64)
                __builtin_prefetch(line);
        }

    private:
        friend class ChainSamples;

        QVector<double> m_samples;
        double m_scale = 1.0;
        double m_tStart = 0.0;
        double m_dt = 0.0;
        Data::Statistics m_blockStatistics;
        double m_firstValue = 0.0;
        double m_lastValue = 0.0;
        bool m_summary = false;
    };

    // Reads the samples in order from one of them, without a search per sample; the run
    // holds no summary.
    class Cursor
    {
    public:
        Cursor(const ChainSamples& samples, int k)
            : m_samples(samples), m_segment(samples.segmentIndexOf(k))
        {
            const Segment& segment = m_samples.m_segments.at(m_segment);
            Q_ASSERT_X(!segment.isSummary(), "ChainSamples::Cursor", "a summary holds no samples to read");
            m_local = segment.first + k - segment.offset;
        }
        double time() const { return segment().time(m_local); }
        float value() const { return static_cast<float>(segment().value(m_local)); }
        void next()
        {
            if (++m_local > segment().last && m_segment + 1 < m_samples.m_segments.size()) {
                m_local = m_samples.m_segments.at(++m_segment).first;
                Q_ASSERT_X(!segment().isSummary(), "ChainSamples::Cursor::next", "a summary holds no samples to read");
            }
        }

    private:
        const Segment& segment() const { return m_samples.m_segments.at(m_segment); }

        const ChainSamples& m_samples;
        int m_segment;
        int m_local = 0;
    };

    ChainSamples() = default;
    // Samples first to last (chain indexes, inclusive) of the chain, with the container's
    // read lock held. With `columns`, blocks lying whole in one of them are summaries: a
    // summary keeps its first value unless the segment before it is a summary in the same
    // column, and its last value unless the segment after it is one, so that a column's first
    // and last values are always at hand, whatever values a run of samples between them leaves
    // out.
    ChainSamples(const ContinuousDataPacket& chain, int first, int last, const ColumnMap* columns = nullptr);

    int count() const { return m_count; }
    double time(int k) const;
    // Sample k's value; k must not lie in a summary.
    float value(int k) const;
    // The first sample from `from` whose time is not below t; count() when none.
    int lowerBound(int from, double t) const;
    bool hasSummaries() const { return m_hasSummaries; }

    const QVector<Segment>& segments() const { return m_segments; }

    // Sampling frequencies and sensitivities of the blocks the run touches, in block order; a
    // value equal to the one before is not repeated, so a history of records costs one entry
    // per change, not one per record.
    const QList<double>& frequencies() const { return m_frequencies; }
    const QList<double>& sensitivities() const { return m_sensitivities; }

    // Calls part(segment, localFirst, localLast) for samples first to last, segment by
    // segment; none of them may lie in a summary.
    template<typename Part>
    void forEachPart(int first, int last, Part part) const
    {
        for (int s = segmentIndexOf(first); s < m_segments.size() && first <= last; ++s) {
            const Segment& segment = m_segments.at(s);
            const int local = segment.first + first - segment.offset;
            const int localLast = std::min(segment.last, local + last - first);
            part(segment, local, localLast);
            first += localLast - local + 1;
        }
    }

private:
    int segmentIndexOf(int k) const;
    void noteBlock(const Data& block);

    QVector<Segment> m_segments;
    QList<double> m_frequencies;
    QList<double> m_sensitivities;
    int m_count = 0;
    bool m_hasSummaries = false;
};

#endif // HALVOREN_CHAINSAMPLES_H
