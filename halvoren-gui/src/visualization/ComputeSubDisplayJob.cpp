#include "visualization/ComputeSubDisplayJob.h"

#include "visualization/LazyUpscaler.h"
#include "visualization/Upscaler.h"

#include "data/ContinuousDataPacket.h"
#include "log/LoggerFactory.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Halvoren::Core::Log;

namespace {

// Column of a time: (t - tstart) / time per pixel truncated toward zero, so a time less
// than one column before tstart still falls in column 0. Clamped to -1 before the columns
// and to the column count after them, which keeps it monotonic and free of overflow.
struct ColumnMap
{
    double tstart;
    double timeFactor;
    int count;

    int operator()(double t) const
    {
        const double column = std::trunc((t - tstart) * timeFactor);
        if (!(column > -1.0))
            return -1;
        if (column >= count)
            return count;
        return static_cast<int>(column);
    }
};

// Adds `count` values to a column. The common case runs as one tight pass; a run holding
// a non-finite value (its sum is then not finite) is taken again value by value, leaving
// those out.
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
    for (k = 0; k < count; ++k) {
        const float value = v[k];
        if (!std::isfinite(value))
            continue;
        if (pixel.n == 0) {
            pixel.left = value;
            pixel.min = value;
            pixel.max = value;
        } else {
            pixel.min = std::min(pixel.min, value);
            pixel.max = std::max(pixel.max, value);
        }
        pixel.right = value;
        ++pixel.n;
        pixel.sum += value;
    }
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

ComputeSubDisplayJob::ComputeSubDisplayJob()
    : m_logger(LoggerFactory::instance().getLogger(QStringLiteral("ComputeDisplayJob")))
{
}

ComputeSubDisplayJob::~ComputeSubDisplayJob() = default;

void ComputeSubDisplayJob::prepareSubDisplay(ContinuousDataPacket* packet, const double& tstart, const double& tend)
{
    const int count = packet->count();
    if (count == 0)
        return;
    const Range range = packet->getIndexesForRange(tstart, tend);
    if (range.idx1 < 0 || range.idx2 < 0)
        return;
    // Only the blocks are taken here, whose samples are shared, not copied: the data worker
    // waits for the lock no longer than a look-up, however many samples are in view. The
    // blocks it changes afterwards are its own copies.
    m_blocks = packet->datas();
    m_copyStart = std::max(range.idx1 - Margin, 0);
    m_copyEnd = std::min(range.idx2 + Margin, count - 1);
    m_leftIndex = range.idx1 > 0 ? range.idx1 - 1 : -1;
    m_rightIndex = range.idx2 < count - 1 ? range.idx2 + 1 : -1;
}

ComputeSubDisplayJob::Location ComputeSubDisplayJob::locate(int index) const
{
    Location location{0, index};
    while (location.block < m_blocks.size() && location.local >= m_blocks.at(location.block).count()) {
        location.local -= m_blocks.at(location.block).count();
        ++location.block;
    }
    return location;
}

void ComputeSubDisplayJob::copySamples()
{
    if (m_copyStart < 0)
        return;
    const int n = m_copyEnd - m_copyStart + 1;
    xData = Array<double>(n);
    yData = Array<float>(n);
    Location at = locate(m_copyStart);
    const int firstBlock = at.block;
    for (int k = 0; k < n && at.block < m_blocks.size(); ++at.block, at.local = 0) {
        const Data& block = m_blocks.at(at.block);
        const int take = std::min(block.count() - at.local, n - k);
        for (int j = at.local; j < at.local + take; ++j, ++k) {
            xData[k] = block.time(j);
            yData[k] = static_cast<float>(block.value(j));
        }
        if (k == n) {
            at.local += take;
            break;
        }
    }
    // Every block the copy touches, up to the one holding the position after it.
    const int lastBlock = at.block < m_blocks.size() && at.local >= m_blocks.at(at.block).count() ? at.block + 1
                                                                                                   : at.block;
    for (int block = firstBlock; block < m_blocks.size() && block <= lastBlock; ++block) {
        fe.append(m_blocks.at(block).fe());
        sensitivity.append(m_blocks.at(block).sensitivity());
    }

    if (m_leftIndex >= 0) {
        const Location left = locate(m_leftIndex);
        leftPoint = m_blocks.at(left.block).point(left.local);
    }
    if (m_rightIndex >= 0) {
        const Location right = locate(m_rightIndex);
        rightPoint = m_blocks.at(right.block).point(right.local);
    }
    // The blocks are not needed any longer; dropping them here lets their samples go as soon
    // as the container drops them.
    m_blocks.clear();
}

int ComputeSubDisplayJob::columnCount(const double& tstart, const double& tend, const double& timePerPixel)
{
    const double columns = std::trunc((tend - tstart) * (1.0 / timePerPixel));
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
    copySamples();
    const int n = xData.count();
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral(" nb datas = %1").arg(n));
    if (n < 2)
        return;

    const int columns = columnCount(tstart, tend, timePerPixel);
    const double timeFactor = 1.0 / timePerPixel;
    pixels = Array<DisplayPixel>(columns);
    if (columns > 0) {
        // The streaming upsampler needs 24 samples; a shorter chain is reduced as it is.
        if (doUpscale && n >= Upscaler::MinimumInputCount)
            reduceUpsampled(tstart, tend, timeFactor);
        else
            reducePlain(tstart, timeFactor);
    }
    for (int p = 0; p < columns; ++p) {
        DisplayPixel& pixel = pixels[p];
        pixel.t2 = tstart + p * timePerPixel;
        pixel.t1 = pixel.t2 - timePerPixel;
        pixel.t3 = pixel.t2 + timePerPixel;
    }
    HALVOREN_LOG(m_logger, LogLevels::Debug,
                 QStringLiteral(" préparation des données pour l'affichage effectué en %1 ms")
                     .arg(timer.elapsed()));
}

void ComputeSubDisplayJob::reducePlain(const double& tstart, const double& timeFactor)
{
    const int n = xData.count();
    const int columns = pixels.count();
    const double* x = xData.data();
    const float* y = yData.data();
    const ColumnMap column{tstart, timeFactor, columns};

    // Times increase and the column map is monotonic, so each column's samples form one
    // run, found by a galloping search; the run is then reduced in one tight pass.
    int i = static_cast<int>(std::partition_point(x, x + n, [&column](double t) { return column(t) < 0; }) - x);
    while (i < n) {
        const int p = column(x[i]);
        if (p >= columns)
            break;
        int known = i;
        int step = 1;
        while (known + step < n && column(x[known + step]) == p) {
            known += step;
            step *= 2;
        }
        const int limit = std::min(known + step, n);
        const int end = static_cast<int>(
            std::partition_point(x + known + 1, x + limit, [&column, p](double t) { return column(t) == p; }) - x);
        accumulate(pixels[p], y + i, end - i);
        if (keepSampleValues)
            pixels[p].values = finiteSamples(y, i, end - 1);
        i = end;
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
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral(" start middle upscale : %1 ms").arg(timer.elapsed()));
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
    HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral(" end middle upscale : %1 ms").arg(timer.elapsed()));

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
        HALVOREN_LOG(m_logger, LogLevels::Debug, QStringLiteral(" left point computed in : %1 ms").arg(timer.elapsed()));
    }
    if (rightDataIdx != -1 && rightDataIdx < 8 * n - 8) {
        timer.start();
        rightPoint = pointAt(rightDataIdx);
        HALVOREN_LOG(m_logger, LogLevels::Debug,
                     QStringLiteral(" right point computed in : %1 ms").arg(timer.elapsed()));
    }
}
