#include "visualization/ComputeSubDisplayJob.h"

#include "visualization/ColumnMap.h"

#include "visualization/LazyUpscaler.h"
#include "visualization/Upscaler.h"

#include "data/ContinuousDataPacket.h"
#include "log/LoggerFactory.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace Halvoren::Core::Log;

namespace {

// Adds one value to a column as it is shown (narrowed to float) and summed, unless it is not
// finite as shown.
void addValue(DisplayPixel& pixel, float shown, double summed)
{
    if (!std::isfinite(shown))
        return;
    if (pixel.n == 0) {
        pixel.left = shown;
        pixel.min = shown;
        pixel.max = shown;
    } else {
        pixel.min = std::min(pixel.min, shown);
        pixel.max = std::max(pixel.max, shown);
    }
    pixel.right = shown;
    ++pixel.n;
    pixel.sum += summed;
}

// Adds `count` values to a column. The common case runs as one tight pass; a run holding
// a non-finite value (its sum is then not finite) is taken again value by value, leaving
// those out. Its own pass rather than RunStatistics::ofRun (a block's samples): upsampled
// values come as floats, at most eight a call, and four float lanes in one register beat
// widening them to that pass's pairs of doubles (the upsampled display took 8 to 17% longer).
void accumulate(DisplayPixel& pixel, const float* v, int count)
{
    if (count <= 0)
        return;
    float low[4] = {v[0], v[0], v[0], v[0]};
    float high[4] = {v[0], v[0], v[0], v[0]};
    double sums[4] = {0.0, 0.0, 0.0, 0.0};
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        for (int lane = 0; lane < 4; ++lane) {
            const float value = v[k + lane];
            low[lane] = value < low[lane] ? value : low[lane];
            high[lane] = value > high[lane] ? value : high[lane];
            sums[lane] += value;
        }
    }
    for (; k < count; ++k) {
        low[0] = v[k] < low[0] ? v[k] : low[0];
        high[0] = v[k] > high[0] ? v[k] : high[0];
        sums[0] += v[k];
    }
    const double sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    if (std::isfinite(sum)) {
        if (pixel.n == 0)
            pixel.left = v[0];
        pixel.min = std::min({pixel.min, low[0], low[1], low[2], low[3]});
        pixel.max = std::max({pixel.max, high[0], high[1], high[2], high[3]});
        pixel.right = v[count - 1];
        pixel.n += count;
        pixel.sum += sum;
        return;
    }
    for (k = 0; k < count; ++k)
        addValue(pixel, v[k], v[k]);
}

// The finite values of y[first] to y[last], for the sample dots.
Array<float> finiteSamples(const float* y, int first, int last)
{
    int finite = 0;
    for (int i = first; i <= last; ++i)
        finite += std::isfinite(y[i]) ? 1 : 0;
    Array<float> samples(finite);
    int k = 0;
    for (int i = first; i <= last; ++i) {
        if (std::isfinite(y[i]))
            samples[k++] = y[i];
    }
    return samples;
}

Array<float> finiteSamples(const ChainSamples& chain, int first, int last)
{
    std::vector<float> values;
    values.reserve(static_cast<size_t>(last - first + 1));
    chain.forEachPart(first, last, [&values](const ChainSamples::Segment& segment, int from, int to) {
        for (int j = from; j <= to; ++j)
            values.push_back(static_cast<float>(segment.value(j)));
    });
    return finiteSamples(values.data(), 0, static_cast<int>(values.size()) - 1);
}

// The first index from `from` to `last` where the condition, false and then true along the
// indexes, holds; last + 1 when it never does. Gallops first: runs are mostly short.
template<typename Condition>
int firstIndexWhere(int from, int last, Condition holds)
{
    int known = from - 1; // the condition is false up to here
    int step = 1;
    while (known + step <= last && !holds(known + step)) {
        known += step;
        step *= 2;
    }
    int low = known + 1;
    int high = std::min(known + step, last + 1);
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (holds(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Fetches into the cache the samples of the next few segments holding samples, ahead of
// their reduction: the blocks of a history of small records lie apart in memory, summaries
// between them, and each block read cold would wait for its misses one after the other.
class SampleFetchAhead
{
public:
    explicit SampleFetchAhead(const QVector<ChainSamples::Segment>& segments) : m_segments(segments) {}

    // Segment s is about to be reduced.
    void at(int s)
    {
        if (s < m_next && !m_segments.at(s).isSummary())
            --m_fetched;
        m_next = std::max(m_next, s + 1);
        for (; m_next < m_segments.size() && m_fetched < Distance; ++m_next) {
            const ChainSamples::Segment& segment = m_segments.at(m_next);
            if (!segment.isSummary()) {
                segment.prefetch(segment.first, segment.last);
                ++m_fetched;
            }
        }
    }

private:
    static constexpr int Distance = 2;

    const QVector<ChainSamples::Segment>& m_segments;
    int m_next = 0;
    int m_fetched = 0; // segments holding samples fetched beyond the current one
};

// The end of the run of samples from j (in column p) that stay in column p: the first index
// after j, up to last + 1, in another column. Estimated from the column's end time on the
// segment's sample grid (samplesPerMs samples a millisecond), then settled by the column map
// itself, so that rounding in the estimate never moves a sample to another column.
template<typename ColumnOf>
int endOfColumnRun(const ChainSamples::Segment& segment, int j, int last, int p, const ColumnMap& column,
                   double timePerPixel, double samplesPerMs, ColumnOf columnOf)
{
    const double estimate = (column.tstart + (p + 1) * timePerPixel - segment.time(0)) * samplesPerMs;
    int end = last + 1;
    if (estimate < last + 1) { // false for NaN
        end = estimate > j + 1 ? static_cast<int>(estimate) : j + 1;
        end += end < estimate ? 1 : 0;
    }
    while (end > j + 1 && columnOf(end - 1) != p)
        --end;
    while (end <= last && columnOf(end) == p)
        ++end;
    return end;
}

// Adds to a column the statistics of `count` values all finite as drawn; their first value,
// read only when they are the column's first, comes from firstValue().
template<typename FirstValue>
void addFinite(DisplayPixel& pixel, const Data::Statistics& statistics, int count, FirstValue firstValue)
{
    if (pixel.n == 0)
        pixel.left = static_cast<float>(firstValue());
    pixel.min = std::min(pixel.min, static_cast<float>(statistics.min));
    pixel.max = std::max(pixel.max, static_cast<float>(statistics.max));
    pixel.n += count;
    pixel.sum += statistics.sum;
}

// Adds the served values first to last of a segment holding samples to a column. A run
// with a value that is not finite as a float is taken value by value, leaving those out,
// and sets the column's last value; otherwise the run's last sample is the column's last
// value so far, which the caller reads once the column is complete (a read of the samples per
// column, not per block). Returns whether the run was taken whole.
bool addRun(DisplayPixel& pixel, const ChainSamples::Segment& segment, int first, int last)
{
    const Data::Statistics statistics = segment.statistics(first, last);
    if (std::isfinite(static_cast<float>(statistics.min)) && std::isfinite(static_cast<float>(statistics.max))
        && std::isfinite(statistics.sum)) {
        addFinite(pixel, statistics, last - first + 1, [&segment, first] { return segment.value(first); });
        return true;
    }
    for (int j = first; j <= last; ++j) {
        const double value = segment.value(j);
        addValue(pixel, static_cast<float>(value), value);
    }
    return false;
}

// Adds a summary, a whole block lying in the column with values all finite as drawn.
void addSummary(DisplayPixel& pixel, const ChainSamples::Segment& summary)
{
    addFinite(pixel, summary.statistics(summary.first, summary.last), summary.last - summary.first + 1,
              [&summary] { return summary.firstValue(); });
}

// Reads the upsampled signal forward through the streaming upsampler, in the blocks its
// zones give, and reduces index ranges of it into columns.
class UpsampledReader
{
public:
    explicit UpsampledReader(Upscaler& upscaler) : m_upscaler(upscaler), m_endZoneStart(upscaler.endZoneStart())
    {
        m_upscaler.initialize();
    }

    // Indexes a to b, never before those of an earlier call.
    void reduce(int a, int b, DisplayPixel& pixel)
    {
        while (a <= b) {
            while (a >= m_blockStart + m_blockCount)
                pull();
            const int from = a - m_blockStart;
            const int to = std::min(b - m_blockStart + 1, m_blockCount);
            accumulate(pixel, m_block + from, to - from);
            a = m_blockStart + to;
        }
    }

private:
    void pull()
    {
        m_blockStart = m_next;
        if (m_next < Upscaler::StartZoneEnd) {
            m_upscaler.startValue(m_next, m_block[0]);
            m_blockCount = 1;
        } else if (m_next < m_endZoneStart) {
            m_upscaler.values(m_next, m_block);
            m_blockCount = 8;
        } else {
            m_upscaler.endValue(m_next, m_block[0]);
            m_blockCount = 1;
        }
        m_next += m_blockCount;
    }

    Upscaler& m_upscaler;
    const int m_endZoneStart;
    int m_next = 0;
    int m_blockStart = 0;
    int m_blockCount = 0;
    float m_block[8];
};

} // namespace

ComputeSubDisplayJob::ComputeSubDisplayJob() = default;

ComputeSubDisplayJob::~ComputeSubDisplayJob() = default;

const HalvorenLogger& ComputeSubDisplayJob::logger()
{
    static const HalvorenLogger shared = LoggerFactory::instance().getLogger(QStringLiteral("ComputeDisplayJob"));
    return shared;
}

Range ComputeSubDisplayJob::takenRange(const ContinuousDataPacket& packet, const Range& bracketing)
{
    Range taken;
    if (bracketing.idx1 < 0 || bracketing.idx2 < 0)
        return taken;
    taken.idx1 = std::max(bracketing.idx1 - Margin, 0);
    taken.idx2 = std::min(bracketing.idx2 + Margin, packet.count() - 1);
    return taken;
}

void ComputeSubDisplayJob::prepareSubDisplay(ContinuousDataPacket* packet, const double& tstart, const double& tend,
                                             const double& timePerPixel)
{
    const int count = packet->count();
    if (count == 0)
        return;
    const Range range = packet->getIndexesForRange(tstart, tend);
    const Range taken = takenRange(*packet, range);
    if (taken.idx1 < 0)
        return;
    const ColumnMap columns{tstart, 1.0 / timePerPixel, columnCount(tstart, tend, timePerPixel)};
    const bool summarize = !doUpscale && !keepSampleValues && !comparedWithOtherChains;
    samples = ChainSamples(*packet, taken.idx1, taken.idx2, summarize ? &columns : nullptr);

    // The block holding the position after the samples, whose point is the right neighbour,
    // counts with theirs.
    fe = samples.frequencies();
    sensitivity = samples.sensitivities();
    if (taken.idx2 + 1 < count) {
        const QList<Data>::const_iterator after = packet->at(taken.idx2 + 1).dataBlocIt();
        if (after != packet->at(taken.idx2).dataBlocIt()) {
            if (!(fe.last() == after->fe()))
                fe.append(after->fe());
            if (!(sensitivity.last() == after->sensitivity()))
                sensitivity.append(after->sensitivity());
        }
    }

    if (range.idx1 > 0)
        leftPoint = packet->point(range.idx1 - 1);
    if (range.idx2 < count - 1)
        rightPoint = packet->point(range.idx2 + 1);
}

void ComputeSubDisplayJob::copySamples()
{
    const int n = samples.count();
    xData = Array<double>(n);
    yData = Array<float>(n);
    int k = 0;
    samples.forEachPart(0, n - 1, [this, &k](const ChainSamples::Segment& segment, int first, int last) {
        for (int j = first; j <= last; ++j, ++k) {
            xData[k] = segment.time(j);
            yData[k] = static_cast<float>(segment.value(j));
        }
    });
}

int ComputeSubDisplayJob::columnCount(const double& tstart, const double& tend, const double& timePerPixel)
{
    const double quotient = (tend - tstart) * (1.0 / timePerPixel);
    // The ends carry the rounding of times far from zero (milliseconds since the epoch): a few
    // units in their last place, and in the quotient's own.
    const double epsilon = std::numeric_limits<double>::epsilon();
    const double rounding =
        16.0 * epsilon * (std::max(std::abs(tstart), std::abs(tend)) / std::abs(timePerPixel) + std::abs(quotient));
    const double columns = std::trunc(quotient + rounding);
    // A degenerate time axis (zero or non-finite scale) gives no column rather than an
    // undefined count.
    if (!std::isfinite(columns) || columns <= 0.0 || columns > double(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(columns);
}

void ComputeSubDisplayJob::compute(const double& tstart, const double& tend, const double& timePerPixel)
{
    QElapsedTimer timer;
    timer.start();
    const int n = samples.count();
    HALVOREN_LOG(logger(), LogLevels::Debug, QStringLiteral(" nb datas = %1").arg(n));
    if (n < 2)
        return;

    const int columns = columnCount(tstart, tend, timePerPixel);
    const double timeFactor = 1.0 / timePerPixel;
    pixels = Array<DisplayPixel>(columns);
    // Timed while the columns just made are still in the cache: after the reduction, whose
    // samples pass through it, they would be fetched again, a cost per display whatever its
    // samples.
    for (int p = 0; p < columns; ++p) {
        DisplayPixel& pixel = pixels[p];
        pixel.t2 = tstart + p * timePerPixel;
        pixel.t1 = pixel.t2 - timePerPixel;
        pixel.t3 = pixel.t2 + timePerPixel;
    }
    if (columns > 0) {
        // The streaming upsampler needs 24 samples; a shorter chain is reduced as it is.
        if (doUpscale && n >= Upscaler::MinimumInputCount) {
            copySamples();
            reduceUpsampled(tstart, tend, timeFactor);
        } else {
            reducePlain(tstart, timeFactor);
        }
    }
    HALVOREN_LOG(logger(), LogLevels::Debug,
                 QStringLiteral(" préparation des données pour l'affichage effectué en %1 ms")
                     .arg(timer.elapsed()));
}

void ComputeSubDisplayJob::reducePlain(const double& tstart, const double& timeFactor)
{
    const int columns = pixels.count();
    const ColumnMap column{tstart, timeFactor, columns};
    const double timePerPixel = 1.0 / timeFactor;
    // First and last sample of each column, for the sample dots.
    std::vector<PxRange> runs(keepSampleValues ? static_cast<size_t>(columns) : 0);

    // The sample giving the last value of the column being filled, when a run taken whole
    // or a summary ended it.
    const ChainSamples::Segment* lastSegment = nullptr;
    int lastIndex = 0;
    int lastPixel = -1;
    auto setLastValue = [this, &lastSegment, &lastIndex, &lastPixel] {
        if (lastSegment) {
            const double value =
                lastSegment->isSummary() ? lastSegment->lastValue() : lastSegment->value(lastIndex);
            pixels[lastPixel].right = static_cast<float>(value);
        }
        lastSegment = nullptr;
    };

    // Times increase and the column map is monotonic, so each column's samples in a segment
    // form one run.
    const QVector<ChainSamples::Segment>& segments = samples.segments();
    SampleFetchAhead fetchAhead(segments);
    double period = 0.0;
    double samplesPerMs = std::numeric_limits<double>::infinity();
    for (int s = 0; s < segments.size(); ++s) {
        const ChainSamples::Segment& segment = segments.at(s);
        fetchAhead.at(s);
        auto columnOf = [&segment, &column](int j) { return column(segment.time(j)); };
        const int lastColumn = columnOf(segment.last);
        if (lastColumn < 0)
            continue;
        if (segment.isSummary()) {
            if (lastColumn >= columns)
                break;
            if (lastColumn != lastPixel)
                setLastValue();
            lastPixel = lastColumn;
            addSummary(pixels[lastColumn], segment);
            lastSegment = &segment;
            continue;
        }
        // Blocks of one chain mostly share their period: one division for all of them.
        if (segment.period() != period) {
            period = segment.period();
            samplesPerMs = 1.0 / period;
        }
        int j = segment.first;
        if (columnOf(j) < 0)
            j = firstIndexWhere(j, segment.last, [&columnOf](int k) { return columnOf(k) >= 0; });
        bool pastTheColumns = false;
        while (j <= segment.last) {
            const int p = columnOf(j);
            pastTheColumns = p >= columns;
            if (pastTheColumns)
                break;
            // Most blocks of a zoomed-out view end in the column they start in.
            const int end = p == lastColumn ? segment.last + 1
                                            : endOfColumnRun(segment, j, segment.last, p, column, timePerPixel,
                                                             samplesPerMs, columnOf);
            if (p != lastPixel)
                setLastValue();
            lastPixel = p;
            const int counted = pixels[p].n;
            if (addRun(pixels[p], segment, j, end - 1)) {
                lastSegment = &segment;
                lastIndex = end - 1;
            } else if (pixels[p].n != counted) {
                lastSegment = nullptr; // the run's last finite value is the column's
            }
            if (keepSampleValues) {
                PxRange& run = runs[static_cast<size_t>(p)];
                if (run.idx1 < 0)
                    run.idx1 = segment.offset + j - segment.first;
                run.idx2 = segment.offset + end - 1 - segment.first;
            }
            j = end;
        }
        if (pastTheColumns)
            break;
    }
    setLastValue();
    fillSampleValues(runs);
}

void ComputeSubDisplayJob::fillSampleValues(const std::vector<PxRange>& runs)
{
    for (size_t p = 0; p < runs.size(); ++p) {
        if (runs[p].idx1 >= 0)
            pixels[static_cast<int>(p)].values = finiteSamples(samples, runs[p].idx1, runs[p].idx2);
    }
}

void ComputeSubDisplayJob::computePixelRange(const double& t1, const double& t2, const double& timeFactor,
                                             const Array<double>& xData, Array<PxRange>& pxRanges,
                                             int& leftDataIdx, int& rightDataIdx)
{
    const int n = xData.count();
    if (n == 0)
        return;
    const int columns = pxRanges.count();
    const double* x = xData.data();
    const ColumnMap column{t1, timeFactor, columns};
    auto store = [&pxRanges, columns](int px, int first, int last) {
        if (px >= 0 && px < columns) {
            pxRanges[px].idx1 = first;
            pxRanges[px].idx2 = last;
        }
    };

    // Upsampled index 8 (i - 1) + j lies at x[i - 1] + j (x[i] - x[i - 1]) / 8.
    int px = column(x[0]);
    int start = 0;
    int run = 1;
    for (int i = 1; i < n; ++i) {
        const int sampleColumn = column(x[i]);
        if (sampleColumn == px) {
            run += 8;
            continue;
        }
        const double d = (x[i] - x[i - 1]) * 0.125;
        for (int j = 1; j <= 8; ++j) {
            const int stepColumn = j == 8 ? sampleColumn : column(x[i - 1] + j * d);
            if (stepColumn != px) {
                store(px, start, start + run - 1);
                start += run;
                run = 1;
                px = stepColumn;
            } else {
                ++run;
            }
        }
    }
    store(px, start, start + run - 1);

    if (t1 > x[0]) {
        const int i = static_cast<int>(std::lower_bound(x + 1, x + n, t1) - x);
        if (i < n) {
            const double d = (x[i] - x[i - 1]) * 0.125;
            int before = 0;
            while (before < 7 && x[i - 1] + (before + 1) * d < t1)
                ++before;
            leftDataIdx = 8 * (i - 1) + before;
        }
    }
    if (x[n - 1] > t2) {
        const int i = static_cast<int>(std::upper_bound(x, x + n - 1, t2) - x) - 1;
        if (i >= 0) {
            const double d = (x[i + 1] - x[i]) * 0.125;
            int after = 0;
            while (after < 7 && x[i + 1] - (after + 1) * d > t2)
                ++after;
            rightDataIdx = 8 * (i + 1) - after;
        }
    }
}

void ComputeSubDisplayJob::reduceUpsampled(const double& tstart, const double& tend, const double& timeFactor)
{
    const int columns = pixels.count();
    Array<PxRange> ranges(columns);
    int leftDataIdx = -1;
    int rightDataIdx = -1;
    computePixelRange(tstart, tend, timeFactor, xData, ranges, leftDataIdx, rightDataIdx);

    QElapsedTimer timer;
    timer.start();
    HALVOREN_LOG(logger(), LogLevels::Debug, QStringLiteral(" start middle upscale : %1 ms").arg(timer.elapsed()));
    Upscaler upscaler(yData);
    UpsampledReader reader(upscaler);
    const float* y = yData.data();
    for (int p = 0; p < columns; ++p) {
        const PxRange& range = ranges[p];
        if (range.idx1 < 0)
            continue;
        reader.reduce(range.idx1, range.idx2, pixels[p]);
        // The chain's own samples whose upsampled index falls in the column.
        const int first = (range.idx1 + 7) / 8;
        const int last = range.idx2 / 8;
        if (keepSampleValues && first <= last)
            pixels[p].values = finiteSamples(y, first, last);
    }
    HALVOREN_LOG(logger(), LogLevels::Debug, QStringLiteral(" end middle upscale : %1 ms").arg(timer.elapsed()));

    setNeighbourPointsFromUpsampled(leftDataIdx, rightDataIdx);
}

void ComputeSubDisplayJob::setNeighbourPointsFromUpsampled(int leftDataIdx, int rightDataIdx)
{
    const int n = xData.count();
    LazyUpscaler lazy(yData);
    auto pointAt = [this, &lazy](int idx) {
        const int i = idx / 8;
        const int r = idx % 8;
        return QPointF(((8 - r) * xData[i] + r * xData[i + 1]) / 8.0, lazy.getValue(idx));
    };
    QElapsedTimer timer;
    if (leftDataIdx != -1) {
        timer.start();
        leftPoint = pointAt(leftDataIdx);
        HALVOREN_LOG(logger(), LogLevels::Debug, QStringLiteral(" left point computed in : %1 ms").arg(timer.elapsed()));
    }
    if (rightDataIdx != -1 && rightDataIdx < 8 * n - 8) {
        timer.start();
        rightPoint = pointAt(rightDataIdx);
        HALVOREN_LOG(logger(), LogLevels::Debug,
                     QStringLiteral(" right point computed in : %1 ms").arg(timer.elapsed()));
    }
}
