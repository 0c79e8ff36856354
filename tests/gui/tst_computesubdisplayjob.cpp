/*
 * Checks the reduction of a sampled signal to display columns by comparing ComputeSubDisplayJob
 * with a plain model that reads one value at a time. A test fills a DataContainer with synthetic
 * packets, prepares a job from a chain while holding the container's read lock, releases the lock,
 * and only then computes. The model takes the samples the job holds, upsamples them through
 * HalfBandReference where the job should, and sorts them into columns with the same truncating
 * rule. Larger comparisons run from data tables, while the smaller tests pin exact margins,
 * neighbour points and degenerate input. Times are in milliseconds, frequencies in hertz.
 */
#include "HalfBandReference.h"
#include "TestSetup.h"

#include "visualization/ComputeSubDisplayJob.h"

#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"

#include <cmath>
#include <limits>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Samples of a chain: v(i) = a slow sine plus a faster one, with chosen values replaced.
struct ChainSpec
{
    double t0 = 0.0;
    double frequency = 10.0;
    int count = 0;
    // Keyed by sample index. Keys must lie within 0 to count - 1, because chainValues writes
    // straight through them.
    QMap<int, double> replaced;
};

// The two sines repeat about every 483 and every 7 samples, so wide columns see a trend and narrow
// ones still see distinct values. Without replacements the magnitude stays within 50 + 10 = 60,
// the figure the tolerance of columnsFollowTheScalarModel is built on.
QVector<double> chainValues(const ChainSpec& spec)
{
    QVector<double> values(spec.count);
    for (int i = 0; i < spec.count; ++i)
        values[i] = 50.0 * std::sin(0.013 * i) + 10.0 * std::sin(0.9 * i + 1.0);
    for (auto it = spec.replaced.cbegin(); it != spec.replaced.cend(); ++it)
        values[it.key()] = it.value();
    return values;
}

// Files the whole chain as a single packet. At the default 10 Hz, sample i lies at t0 + 100 * i
// ms.
void fill(DataContainer& container, const ChainSpec& spec)
{
    DataPacket packet;
    packet.nodeId = 3;
    packet.frequency = spec.frequency;
    packet.timestamp = spec.t0;
    packet.unit = QStringLiteral("Pa");
    packet.sensibility = 1.0;
    packet.values = chainValues(spec);
    container.addPacket(packet);
}

// One view to reduce. With upscale set, the reference still expects plain columns when fewer than
// 24 samples were copied.
struct Run
{
    double tstart;
    double tend;
    double timePerPixel;
    bool upscale;
};

// Runs a job the way the tests need it: prepare under the read lock, compute after it. The
// container must give exactly one chain for the range; with none or several, nothing is prepared
// and compute runs on an empty job.
ComputeSubDisplayJob reduce(DataContainer& container, const Run& run, bool keepSamples = true)
{
    ComputeSubDisplayJob job;
    job.doUpscale = run.upscale;
    job.keepSampleValues = keepSamples;
    container.lockForRead();
    const QList<ContinuousDataPacket*> chains = container.packetsForRange(run.tstart, run.tend);
    if (chains.size() == 1)
        job.prepareSubDisplay(chains.first(), run.tstart, run.tend, run.timePerPixel);
    // From here on the job may rely only on what prepareSubDisplay took, since the chain pointers
    // are no longer protected by the lock.
    container.unlock();
    job.compute(run.tstart, run.tend, run.timePerPixel);
    return job;
}

// One column as the plain scalar model sees it.
struct Column
{
    // Counts finite values only. While it is 0 the other numbers are placeholders, so callers test
    // n before comparing them.
    int n = 0;
    double sum = 0.0;
    double left = 0.0;
    double min = 0.0;
    double max = 0.0;
    double right = 0.0;
    QVector<float> samples;

    void add(double value)
    {
        if (!std::isfinite(value))
            return;
        // The first finite value seeds left and both extremes; starting from the 0.0 defaults
        // would give a column of purely positive values a minimum of 0. Values must arrive in time
        // order for left and right to be the column's ends.
        if (n == 0)
            left = min = max = value;
        min = std::min(min, value);
        max = std::max(max, value);
        right = value;
        sum += value;
        ++n;
    }
};

// Gives the column of a time, or -1 when it is outside the view.
int columnOf(double t, const Run& run, int columns)
{
    // Truncation goes towards zero, so a time less than one column before the start still lands in
    // column 0. With tstart 1050 and 100 ms per column, 1000 gives -0.5 and column 0, while 900
    // gives -1.5 and no column. Multiplying by the reciprocal can round differently from a
    // division, which matters for times right on a column limit.
    const double column = std::trunc((t - run.tstart) * (1.0 / run.timePerPixel));
    return column <= -1.0 || column >= columns ? -1 : static_cast<int>(column);
}

// Columns of the copied samples, or of their upsampled signal, value by value.
QVector<Column> referenceColumns(const ComputeSubDisplayJob& job, const Run& run, int columns)
{
    QVector<Column> result(columns);
    const int n = job.samples.count();
    // Below 24 samples the model falls back to the plain samples even when upsampling was asked
    // for; the rows with chains of 24, 10 and 2 samples sit on both sides of this limit.
    const bool upsampled = run.upscale && n >= 24;
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < n; ++i) {
        x.push_back(job.samples.time(i));
        y.push_back(job.samples.value(i));
    }
    const std::vector<double> u = upsampled ? HalfBandReference::upsampled8(y) : y;
    const int step = upsampled ? 8 : 1;
    // Index k splits into sample i and eighth r. At 100 ms spacing the values are 12.5 ms apart,
    // so k = 803 is i = 100, r = 3, 37.5 ms after sample 100. For r > 0 the next sample's time is
    // read, so the upsampled signal must not run past the last sample.
    for (int k = 0; k < int(u.size()); ++k) {
        const int i = k / step;
        const int r = k % step;
        const double t = r == 0 ? x[size_t(i)] : x[size_t(i)] + r * ((x[size_t(i) + 1] - x[size_t(i)]) / step);
        const int column = columnOf(t, run, columns);
        if (column < 0)
            continue;
        result[column].add(u[static_cast<size_t>(k)]);
        // Only real samples become dots, never the values interpolated between them, and they are
        // taken from y rather than from the upsampled signal.
        if (r == 0 && std::isfinite(y[static_cast<size_t>(i)]))
            result[column].samples.append(static_cast<float>(y[static_cast<size_t>(i)]));
    }
    return result;
}

// Blocks filed one after the other at 10 Hz; a gap of ten periods after the blocks listed
// in gapsAfter starts a new chain there.
struct BlockLayout
{
    // Number of samples per block, in filing order.
    QVector<int> sizes;
    // Indices into sizes. Each one listed here adds a chain, which the block test relies on when
    // it expects gapsAfter.size() + 1 chains, so the last block must not be listed.
    QVector<int> gapsAfter;
    double sensitivity = 1.0;
    QMap<int, double> replaced; // sample number over all blocks -> value
};

void fill(DataContainer& container, const BlockLayout& layout)
{
    double t = 0.0;
    int sample = 0;
    for (int b = 0; b < layout.sizes.size(); ++b) {
        DataPacket packet;
        packet.nodeId = 3;
        packet.frequency = 10.0;
        packet.timestamp = t;
        packet.unit = QStringLiteral("Pa");
        packet.sensibility = layout.sensitivity;
        // The sample number runs on over all blocks and ignores gaps, so a key in replaced means
        // the same sample whether or not the layout has gaps.
        for (int j = 0; j < layout.sizes.at(b); ++j, ++sample)
            packet.values.append(layout.replaced.value(sample, 40.0 * std::sin(0.37 * sample) + 3.0 * (sample % 7)));
        container.addPacket(packet);
        // The next block starts one period after this one's last sample. A five-sample block at
        // 1500 ms is followed at 2000 ms, or at 3000 ms when a gap comes after it.
        t += (layout.sizes.at(b) + (layout.gapsAfter.contains(b) ? 10 : 0)) * 100.0;
    }
}

} // namespace

// QFETCH and addColumn need these types registered with the meta-type system. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ChainSpec)
Q_DECLARE_METATYPE(BlockLayout)
Q_DECLARE_METATYPE(Run)

class TestComputeSubDisplayJob : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnsFollowTheScalarModel_data();
    void columnsFollowTheScalarModel();
    void plainColumnsFromBlockSummariesEqualTheSamples_data();
    void plainColumnsFromBlockSummariesEqualTheSamples();
    void computingAgainReducesTheSameSamples();
    void copyKeepsFortySamplesOfMargin();
    void sampleHalfAColumnBeforeTheStartLandsInColumnZero();
    void viewBetweenTwoSamples_data();
    void viewBetweenTwoSamples();
    void chainStartingAndEndingInViewHasNoNeighbours();
    void sampleValuesAreKeptOnlyWhenAsked();
    void degenerateTimeAxisGivesNoColumn();
    void singleSampleChainHasNoColumns();
};

void TestComputeSubDisplayJob::columnsFollowTheScalarModel_data()
{
    QTest::addColumn<ChainSpec>("chain");
    QTest::addColumn<Run>("run");
    auto chain = [](double t0, int count, QMap<int, double> replaced = {}) {
        ChainSpec spec;
        spec.t0 = t0;
        spec.count = count;
        spec.replaced = replaced;
        return spec;
    };
    // Samples every 100 ms.
    QTest::newRow("plain, one sample every four columns") << chain(0, 100) << Run{1000, 2000, 25, false};
    QTest::newRow("plain, three samples per column") << chain(0, 1000) << Run{5000, 20000, 300, false};
    QTest::newRow("plain, thousands of samples per column") << chain(0, 200000) << Run{100, 19000000, 25000, false};
    // Samples at 1000 and 1100 ms fall in columns 20 and 22; the other columns must come out
    // empty.
    QTest::newRow("plain, chain of two samples") << chain(1000, 2) << Run{0, 3000, 50, false};
    QTest::newRow("plain, non-finite samples left out")
        << chain(0, 600, {{50, NaN}, {120, Inf}, {121, -Inf}, {300, NaN}}) << Run{0, 60000, 700, false};
    // Upsampled values lie 12.5 ms apart, so 100 ms hold 8 of them, 112.5 ms hold 9 and 1000 ms
    // hold 80.
    QTest::newRow("upsampled, eight values per column") << chain(0, 500) << Run{10000, 20000, 100, true};
    QTest::newRow("upsampled, nine values per column") << chain(0, 500) << Run{10000, 20000, 112.5, true};
    QTest::newRow("upsampled, eighty values per column") << chain(0, 3000) << Run{20000, 200000, 1000, true};
    // Columns of 3 ms are narrower than the 12.5 ms between upsampled values, so most of them stay
    // empty.
    QTest::newRow("upsampled, zoomed in") << chain(0, 300) << Run{15000, 16000, 3, true};
    QTest::newRow("upsampled, chain inside the view") << chain(10000, 300) << Run{5000, 45000, 200, true};
    QTest::newRow("upsampled, shortest chain inside the view") << chain(10000, 24) << Run{9000, 13000, 20, true};
    QTest::newRow("upsampled, chain shorter than the kernel") << chain(10000, 10) << Run{9000, 12000, 20, true};
    QTest::newRow("upsampled, chain of two samples") << chain(1000, 2) << Run{0, 3000, 5, true};
}

void TestComputeSubDisplayJob::columnsFollowTheScalarModel()
{
    QFETCH(ChainSpec, chain);
    QFETCH(Run, run);
    DataContainer container;
    fill(container, chain);
    const ComputeSubDisplayJob job = reduce(container, run);

    const int columns = static_cast<int>(std::trunc((run.tend - run.tstart) * (1.0 / run.timePerPixel)));
    QCOMPARE(job.pixels.count(), columns);
    // The model starts from the samples the job copied, so this test covers the reduction only.
    // Which samples are copied is checked by copyKeepsFortySamplesOfMargin.
    const QVector<Column> expected = referenceColumns(job, run, columns);
    // Relative error of 1e-5 on the signal's largest magnitude, 60, that is 0.0006 per value. The
    // sum may be off by that much for each value in it, hence the factor model.n further down.
    const double tolerance = 1e-5 * 60.0;
    int filled = 0;
    for (int p = 0; p < columns; ++p) {
        const DisplayPixel& pixel = job.pixels[p];
        const Column& model = expected.at(p);
        const QString where = QStringLiteral("column %1").arg(p);
        QCOMPARE(pixel.t2, run.tstart + p * run.timePerPixel);
        QCOMPARE(pixel.t1, pixel.t2 - run.timePerPixel);
        QCOMPARE(pixel.t3, pixel.t2 + run.timePerPixel);
        QVERIFY2(pixel.n == model.n, qPrintable(where + QStringLiteral(": n %1, model %2").arg(pixel.n).arg(model.n)));
        if (model.n == 0)
            continue;
        ++filled;
        QVERIFY2(std::abs(pixel.left - model.left) <= tolerance, qPrintable(where));
        QVERIFY2(std::abs(pixel.right - model.right) <= tolerance, qPrintable(where));
        QVERIFY2(std::abs(pixel.min - model.min) <= tolerance, qPrintable(where));
        QVERIFY2(std::abs(pixel.max - model.max) <= tolerance, qPrintable(where));
        QVERIFY2(std::abs(pixel.sum - model.sum) <= tolerance * model.n, qPrintable(where));
        QCOMPARE(QVector<float>(pixel.values.data(), pixel.values.data() + pixel.values.count()), model.samples);
    }
    // Empty columns skip the value checks, so without this a row whose view missed the chain would
    // pass without comparing a single value.
    QVERIFY(filled > 0);
}

void TestComputeSubDisplayJob::plainColumnsFromBlockSummariesEqualTheSamples_data()
{
    QTest::addColumn<BlockLayout>("layout");
    QTest::addColumn<Run>("run");
    // Stated by hand per row and checked against the blocks counted in the test, so a changed
    // layout cannot quietly stop exercising the case it was written for.
    QTest::addColumn<bool>("wholeBlocksInAColumn");
    QTest::addColumn<bool>("dots");
    auto layout = [](QVector<int> sizes, QVector<int> gapsAfter = {}, double sensitivity = 1.0,
                     QMap<int, double> replaced = {}) {
        BlockLayout result;
        result.sizes = sizes;
        result.gapsAfter = gapsAfter;
        result.sensitivity = sensitivity;
        result.replaced = replaced;
        return result;
    };
    // Each case with the sample dots (every sample taken) and without (summaries taken).
    auto addRow = [](const char* name, const BlockLayout& blocks, const Run& run, bool wholeBlocksInAColumn) {
        for (const bool dots : {true, false}) {
            QTest::addRow("%s, %s", name, dots ? "dots" : "summaries")
                << blocks << run << wholeBlocksInAColumn << dots;
        }
    };
    const QVector<int> fives(60, 5);
    // Samples every 100 ms; the runs start off the block grid so that blocks also straddle
    // column limits.
    addRow("blocks inside one column", layout(fives), Run{1230, 29000, 2300, false}, true);
    // A block of 50 samples spans several 700 ms columns, so none fits whole into one.
    addRow("blocks across columns", layout(QVector<int>(6, 50)), Run{1230, 29000, 700, false}, false);
    addRow("one-sample blocks", layout(QVector<int>(200, 1)), Run{0, 20000, 450, false}, true);
    addRow("mixed sizes", layout({1, 3, 50, 7, 1, 1, 200, 2, 13, 40}), Run{-500, 32000, 950, false}, true);
    // Gaps after blocks 3 and 4 leave block 4 as a chain of its own with just five samples. The
    // view reaches over all five chains.
    addRow("gaps between chains", layout(fives, {3, 4, 20, 41}), Run{700, 36000, 1600, false}, true);
    // The middle block covers 2000 to 41900 ms and so encloses the whole view.
    addRow("view inside one block", layout({20, 400, 20}), Run{5050, 30000, 350, false}, false);
    addRow("negative sensitivity", layout(fives, {}, -2.5), Run{1230, 29000, 2300, false}, true);
    // The value 1e300 is finite as a double but beyond the range of a float, so the model leaves
    // it out like the infinities.
    addRow("non-finite values inside whole blocks",
           layout(fives, {}, 1.0, {{12, NaN}, {31, Inf}, {77, -Inf}, {140, 1e300}}), Run{1230, 29000, 2300, false},
           true);
    // Columns of 23 samples: blocks 20 and 21 end column 3 and start column 4, block 27 lies
    // inside column 5; none gives a value, so the blocks beside them give the columns' ends.
    QMap<int, double> blocksLeftOut;
    // Column 3 runs from 1230 + 3 * 2300 = 8130 to 10430 ms, which is samples 82 to 104, and
    // column 4 starts at sample 105. Samples 100 to 104 and 105 to 109 are therefore the two
    // blocks that meet at that limit.
    for (int sample = 100; sample < 110; ++sample)
        blocksLeftOut.insert(sample, NaN);
    for (int sample = 135; sample < 140; ++sample)
        blocksLeftOut.insert(sample, Inf);
    addRow("blocks of non-finite values at a column's ends and inside", layout(fives, {}, 1.0, blocksLeftOut),
           Run{1230, 29000, 2300, false}, true);
}

// On the plain path a block lying whole in one column is reduced from the statistics it keeps
// since filing, and, without sample dots, taken as a summary that reads only the values at
// its column's ends: every column must be bit for bit the one its samples give, those being
// read one by one for the count, the ends, the extremes and the dots, and each block's part
// of the column summed from its samples.
void TestComputeSubDisplayJob::plainColumnsFromBlockSummariesEqualTheSamples()
{
    QFETCH(BlockLayout, layout);
    QFETCH(Run, run);
    QFETCH(bool, wholeBlocksInAColumn);
    QFETCH(bool, dots);
    DataContainer container;
    fill(container, layout);
    const int columns = ComputeSubDisplayJob::columnCount(run.tstart, run.tend, run.timePerPixel);

    container.lockForRead();
    const QList<ContinuousDataPacket*> chains = container.packetsForRange(run.tstart, run.tend);
    QVector<ComputeSubDisplayJob> jobs(chains.size());
    QVector<QList<Data>> blocksOfChains;
    for (int c = 0; c < chains.size(); ++c) {
        jobs[c].keepSampleValues = dots;
        jobs[c].prepareSubDisplay(chains.at(c), run.tstart, run.tend, run.timePerPixel);
        // The block list is fetched while the lock is held, because the model reads it after the
        // unlock.
        blocksOfChains.append(chains.at(c)->datas());
    }
    container.unlock();
    // Checked only after the unlock: a failing QCOMPARE returns from the test at once and would
    // leave the container locked.
    QCOMPARE(chains.size(), layout.gapsAfter.size() + 1);

    int wholeBlocks = 0;
    bool summaries = false;
    for (int c = 0; c < jobs.size(); ++c) {
        ComputeSubDisplayJob& job = jobs[c];
        job.compute(run.tstart, run.tend, run.timePerPixel);
        QCOMPARE(job.pixels.count(), columns);
        summaries = summaries || job.samples.hasSummaries();

        // Samples the job took: one sample by one, per block.
        QVector<Column> model(columns);
        QVector<double> sums(columns, 0.0);
        // Columns holding a value left out: their sum is not that of the block parts.
        QVector<bool> leftOut(columns, false);
        // Splits each block into runs, a run being consecutive samples in the same column. In the
        // 2300 ms rows block 7 holds samples 35 to 39; sample 35 at 3500 ms is in column 0, which
        // ends at 3530 ms, and the rest are in column 1, so it gives the runs 0 to 0 and 1 to 4.
        for (const Data& block : blocksOfChains.at(c)) {
            const double firstTime = job.samples.time(0);
            const double lastTime = job.samples.time(job.samples.count() - 1);
            int runStart = -1;
            int runColumn = -1;
            // Ends the open run at the given index, inclusive, and adds its sum as one part.
            // Floating-point addition depends on grouping, so adding sample by sample over the
            // column could differ in the last bits from a sum built out of block parts.
            auto closeRun = [&](int last) {
                if (runStart < 0)
                    return;
                const Data::Statistics part = block.statistics(runStart, last);
                sums[runColumn] += part.sum;
                wholeBlocks += runStart == 0 && last == block.count() - 1 ? 1 : 0;
                runStart = -1;
            };
            for (int j = 0; j < block.count(); ++j) {
                const double t = block.time(j);
                // The block list covers the whole chain, so samples outside the stretch the job
                // copied must be kept out of the model.
                const int column = t < firstTime || t > lastTime ? -1 : columnOf(t, run, columns);
                if (column != runColumn)
                    closeRun(j - 1);
                if (column < 0)
                    continue;
                if (runStart < 0) {
                    runStart = j;
                    runColumn = column;
                }
                // Narrowed before the finite check, since the comparison with the pixels is made
                // in float.
                const float value = static_cast<float>(block.value(j));
                leftOut[column] = leftOut.at(column) || !std::isfinite(value);
                if (std::isfinite(value)) {
                    model[column].samples.append(value);
                    Column& pixel = model[column];
                    if (pixel.n == 0)
                        pixel.left = pixel.min = pixel.max = value;
                    pixel.min = std::min<double>(pixel.min, value);
                    pixel.max = std::max<double>(pixel.max, value);
                    pixel.right = value;
                    ++pixel.n;
                }
            }
            // The last run reaches the block's end without a change of column to close it.
            closeRun(block.count() - 1);
        }

        for (int p = 0; p < columns; ++p) {
            const DisplayPixel& pixel = job.pixels[p];
            const Column& expected = model.at(p);
            const QString where = QStringLiteral("chain %1, column %2").arg(c).arg(p);
            QVERIFY2(pixel.n == expected.n, qPrintable(where));
            if (expected.n == 0)
                continue;
            // Compared with == because QCOMPARE on floats allows a small relative difference, and
            // these columns must match exactly.
            QVERIFY2(pixel.left == float(expected.left), qPrintable(where));
            QVERIFY2(pixel.right == float(expected.right), qPrintable(where));
            QVERIFY2(pixel.min == float(expected.min), qPrintable(where));
            QVERIFY2(pixel.max == float(expected.max), qPrintable(where));
            if (dots)
                QCOMPARE(QVector<float>(pixel.values.data(), pixel.values.data() + pixel.values.count()),
                         expected.samples);
            else
                QVERIFY2(pixel.values.count() == 0, qPrintable(where));
            if (!leftOut.at(p))
                QVERIFY2(pixel.sum == sums.at(p), qPrintable(where));
        }
    }
    QCOMPARE(wholeBlocks > 0, wholeBlocksInAColumn);
    // The dots need every sample; without them the blocks whole in a column are summaries.
    QVERIFY(!(dots && summaries));
    // Summaries are demanded only where the row promises a whole block in a column; for other rows
    // without dots either outcome is accepted.
    QVERIFY(dots || summaries || !wholeBlocksInAColumn);
}

// A benchmark computes one prepared job more than once: every time over the same samples.
void TestComputeSubDisplayJob::computingAgainReducesTheSameSamples()
{
    DataContainer container;
    BlockLayout layout;
    layout.sizes = QVector<int>(40, 25);
    fill(container, layout);
    for (bool upscale : {false, true}) {
        const Run run{500, 95000, 150, upscale};
        ComputeSubDisplayJob job;
        job.doUpscale = upscale;
        container.lockForRead();
        // The layout has no gaps, so the range gives one chain and first() has something to
        // return.
        job.prepareSubDisplay(container.packetsForRange(run.tstart, run.tend).first(), run.tstart, run.tend,
                              run.timePerPixel);
        container.unlock();
        job.compute(run.tstart, run.tend, run.timePerPixel);
        const Array<DisplayPixel> first = job.pixels;
        // Kept to show that a second compute does not add to or alter the list of frequencies.
        const QList<double> frequencies = job.fe;
        job.compute(run.tstart, run.tend, run.timePerPixel);
        QCOMPARE(job.pixels.count(), first.count());
        for (int p = 0; p < first.count(); ++p) {
            QCOMPARE(job.pixels[p].n, first[p].n);
            QVERIFY(job.pixels[p].min == first[p].min);
            QVERIFY(job.pixels[p].max == first[p].max);
            QVERIFY(job.pixels[p].sum == first[p].sum);
        }
        QCOMPARE(job.fe, frequencies);
    }
}

void TestComputeSubDisplayJob::copyKeepsFortySamplesOfMargin()
{
    DataContainer container;
    ChainSpec spec;
    spec.count = 1000;
    fill(container, spec);
    // Samples 300 (30000 ms) to 500 (50000 ms) bracket the view.
    const ComputeSubDisplayJob job = reduce(container, Run{30000, 50000, 100, false});
    // The 201 samples from 300 to 500 plus 40 on each side make 281, numbered 260 to 540, hence
    // the first time of 26000 and the last of 54000.
    QCOMPARE(job.samples.count(), 201 + 2 * ComputeSubDisplayJob::Margin);
    QCOMPARE(job.samples.time(0), 26000.0);
    QCOMPARE(job.samples.time(job.samples.count() - 1), 54000.0);
    const QVector<double> values = chainValues(spec);
    QCOMPARE(job.samples.value(0), static_cast<float>(values.at(260)));
    // On the plain path the neighbour points lie one sample beyond those bracketing the view: 299
    // before sample 300 and 501 after sample 500.
    QCOMPARE(job.leftPoint, QPointF(29900, values.at(299)));
    QCOMPARE(job.rightPoint, QPointF(50100, values.at(501)));
    QCOMPARE(job.fe, QList<double>{10.0});
    QCOMPARE(job.sensitivity, QList<double>{1.0});

    // Near the chain's ends the margin is cut short.
    const ComputeSubDisplayJob start = reduce(container, Run{1000, 2000, 100, false});
    QCOMPARE(start.samples.time(0), 0.0);
    // Samples 10 to 20 bracket this view. Only the ten samples 0 to 9 exist before them, while the
    // full margin follows.
    QCOMPARE(start.samples.count(), 11 + 10 + ComputeSubDisplayJob::Margin);
    QCOMPARE(start.leftPoint, QPointF(900, values.at(9)));
}

void TestComputeSubDisplayJob::sampleHalfAColumnBeforeTheStartLandsInColumnZero()
{
    DataContainer container;
    ChainSpec spec;
    spec.count = 100;
    fill(container, spec);
    const QVector<double> values = chainValues(spec);
    // 1000 lies half a column before the start, 900 one and a half.
    const ComputeSubDisplayJob job = reduce(container, Run{1050, 2050, 100, false});
    // Samples 10 and 11, at -0.5 and 0.5 columns from the start, both truncate to column 0; sample
    // 12 at 1.5 is the first in column 1.
    QCOMPARE(job.pixels[0].n, 2);
    QCOMPARE(job.pixels[0].left, static_cast<float>(values.at(10)));
    QCOMPARE(job.pixels[0].right, static_cast<float>(values.at(11)));
    QCOMPARE(job.pixels[1].n, 1);
    QCOMPARE(job.pixels[1].min, static_cast<float>(values.at(12)));
}

void TestComputeSubDisplayJob::viewBetweenTwoSamples_data()
{
    QTest::addColumn<bool>("upscale");
    QTest::newRow("plain") << false;
    QTest::newRow("upsampled") << true;
}

// The view [10030, 10070] lies between samples 100 (10000 ms) and 101 (10100 ms).
void TestComputeSubDisplayJob::viewBetweenTwoSamples()
{
    QFETCH(bool, upscale);
    DataContainer container;
    ChainSpec spec;
    spec.count = 200;
    fill(container, spec);
    const QVector<double> values = chainValues(spec);
    const Run run{10030, 10070, 10, upscale};
    const ComputeSubDisplayJob job = reduce(container, run);
    QCOMPARE(job.pixels.count(), 4);
    if (!upscale) {
        // Sample 100 lies three columns before the start and sample 101 in what would be column 7
        // of 4, so neither is counted.
        for (int p = 0; p < 4; ++p)
            QCOMPARE(job.pixels[p].n, 0);
        QCOMPARE(job.leftPoint, QPointF(9900, values.at(99)));
        QCOMPARE(job.rightPoint, QPointF(10200, values.at(102)));
        return;
    }
    // The upsampled values at 10025 (half a column early) and 10037.5 fill column 0, those
    // at 10050 and 10062.5 columns 2 and 3; the neighbours are those at 10025 and 10075,
    // sample 100 being copy index 40.
    QCOMPARE(job.pixels[0].n, 2);
    QCOMPARE(job.pixels[1].n, 0);
    QCOMPARE(job.pixels[2].n, 1);
    QCOMPARE(job.pixels[3].n, 1);
    std::vector<double> y;
    for (int i = 0; i < job.yData.count(); ++i)
        y.push_back(job.yData[i]);
    const std::vector<double> u = HalfBandReference::upsampled8(y);
    QCOMPARE(job.leftPoint.x(), 10025.0);
    QVERIFY(std::abs(job.leftPoint.y() - u[8 * 40 + 2]) < 1e-4);
    QCOMPARE(job.rightPoint.x(), 10075.0);
    QVERIFY(std::abs(job.rightPoint.y() - u[8 * 40 + 6]) < 1e-4);
    QVERIFY(std::abs(job.pixels[2].min - u[8 * 40 + 4]) < 1e-4);

    int left = -1;
    int right = -1;
    Array<ComputeSubDisplayJob::PxRange> ranges(4);
    // Calls the index search directly, with 0.1 columns per ms, the reciprocal of 10. Indices
    // count eighths of a sample from the start of the copy: 322 = 8 * 40 + 2 is 10000 + 2 * 12.5 =
    // 10025 ms. That value is the left neighbour and also the first of column 0. Ranges include
    // both ends, and an empty column has idx1 = -1.
    ComputeSubDisplayJob::computePixelRange(run.tstart, run.tend, 0.1, job.xData, ranges, left, right);
    QCOMPARE(left, 322);
    QCOMPARE(right, 326);
    QCOMPARE(ranges[0].idx1, 322);
    QCOMPARE(ranges[0].idx2, 323);
    QCOMPARE(ranges[1].idx1, -1);
    QCOMPARE(ranges[3].idx1, 325);
}

void TestComputeSubDisplayJob::chainStartingAndEndingInViewHasNoNeighbours()
{
    DataContainer container;
    ChainSpec spec;
    spec.t0 = 10000;
    spec.count = 300;
    fill(container, spec);
    for (bool upscale : {false, true}) {
        const ComputeSubDisplayJob job = reduce(container, Run{5000, 45000, 200, upscale});
        // The chain runs from 10000 to 39900 ms inside a view of 5000 to 45000. A null point, both
        // coordinates zero, is how the job reports that there is no neighbour.
        QVERIFY(job.leftPoint.isNull());
        QVERIFY(job.rightPoint.isNull());
    }
}

// The sample dots would otherwise hold a copy of every visible sample.
void TestComputeSubDisplayJob::sampleValuesAreKeptOnlyWhenAsked()
{
    DataContainer container;
    ChainSpec spec;
    spec.count = 5000;
    fill(container, spec);
    for (bool upscale : {false, true}) {
        const ComputeSubDisplayJob job = reduce(container, Run{0, 500000, 1000, upscale}, false);
        // Shows that columns were really filled; otherwise the absence of dots would prove
        // nothing.
        QCOMPARE(job.pixels[100].n > 0, true);
        for (int p = 0; p < job.pixels.count(); ++p)
            QCOMPARE(job.pixels[p].values.count(), 0);
    }
}

void TestComputeSubDisplayJob::degenerateTimeAxisGivesNoColumn()
{
    DataContainer container;
    ChainSpec spec;
    spec.count = 100;
    fill(container, spec);
    // Zero makes the reciprocal infinite and NaN spreads through the arithmetic, and neither
    // result can be converted to a column number, so these have to be turned down before any
    // conversion. A negative width would give a negative count.
    for (double timePerPixel : {0.0, -5.0, std::numeric_limits<double>::infinity(), NaN}) {
        const ComputeSubDisplayJob job = reduce(container, Run{1000, 2000, timePerPixel, true});
        QCOMPARE(job.pixels.count(), 0);
    }
    // A range that ends before it starts would work out to -100 columns and must give 0.
    QCOMPARE(ComputeSubDisplayJob::columnCount(2000, 1000, 10), 0);
}

void TestComputeSubDisplayJob::singleSampleChainHasNoColumns()
{
    DataContainer container;
    ChainSpec spec;
    spec.t0 = 1500;
    spec.count = 1;
    fill(container, spec);
    for (bool upscale : {false, true}) {
        const ComputeSubDisplayJob job = reduce(container, Run{1000, 2000, 10, upscale});
        // The sample at 1500 ms lies inside the view and is still copied, yet the 100 columns this
        // view would otherwise have are not created.
        QCOMPARE(job.samples.count(), 1);
        QCOMPARE(job.pixels.count(), 0);
        QVERIFY(job.leftPoint.isNull());
        QVERIFY(job.rightPoint.isNull());
    }
}

// The test class is declared in a source file, so the moc output has to be included after it for
// the Q_OBJECT code to be built.
HALVOREN_TEST_MAIN(TestComputeSubDisplayJob)
#include "tst_computesubdisplayjob.moc"
