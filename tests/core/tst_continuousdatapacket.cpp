/*
 * Checks a chain of sample blocks that is read as one continuous series: global indexes, lookups
 * by time or by point, range statistics, iteration and filtering. Helpers build blocks whose times
 * and values are easy to work out by hand, often with the value equal to the global index, so a
 * wrong block or offset shows at once. Lookup and statistics tests mostly take their cases from
 * data tables. The filter tests instead compare the chain with a second computation over the same
 * signal, because what matters there is that block boundaries leave no trace.
 */
#include "TestSetup.h"

#include "data/ContinuousDataPacket.h"
#include "processing/filter/CButterworthFilter.h"
#include "processing/filter/IFilterInstance.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Builds a block starting at t0 milliseconds with fe samples per second, so sample i lies at t0 +
// i × 1000 / fe. With the default sensitivity of 1.0 the chain serves the values unchanged.
Data block(double t0, double fe, const QVector<double>& values, double sensitivity = 1.0)
{
    DataPacket p;
    p.nodeId = 1;
    p.frequency = fe;
    p.timestamp = t0;
    p.unit = QStringLiteral("Pa");
    p.sensibility = sensitivity;
    p.values = values;
    Data data(p);
    data.setPrecision(0.4);
    return data;
}

// Blocks of 3, 2 and 4 samples at 10 Hz, back to back from 0 ms; sample i has value i.
void fillThreeBlocks(ContinuousDataPacket& chain)
{
    // Each start is the previous start plus 100 ms per sample: 0 + 3 × 100 = 300, then 300 + 2 ×
    // 100 = 500. Sample i therefore lies at 100 × i across the whole chain.
    chain.addData(block(0, 10, {0, 1, 2}));
    chain.addData(block(300, 10, {3, 4}));
    chain.addData(block(500, 10, {5, 6, 7, 8}));
}

// One block of 5 samples at 10 Hz from 0 ms: samples at 0, 100, 200, 300 and 400.
void fillOneBlock(ContinuousDataPacket& chain, const QVector<double>& values = {0, 2, 1, 5, 3})
{
    chain.addData(block(0, 10, values));
}

// Goes through value(), so the result reflects the filter and the sensitivity in force at the time
// of the call.
QVector<double> servedValues(const ContinuousDataPacket& chain)
{
    QVector<double> values;
    for (int i = 0; i < chain.count(); ++i)
        values << chain.value(i);
    return values;
}

// A constant plus a slow and a fast oscillation; at the 100 Hz of the filter tests these are about
// 1.1 Hz and 20.7 Hz. The offset continues the sequence: signal(100) followed by signal(100, 100)
// holds the same values as signal(200), which lets a split signal be compared with an unsplit one.
QVector<double> signal(int n, int offset = 0)
{
    QVector<double> values;
    for (int i = offset; i < offset + n; ++i)
        values << 2.0 + std::sin(i * 0.07) + 0.3 * std::cos(i * 1.3);
    return values;
}

} // namespace

// Qt Test runs a test once for each row supplied by the slot of the same name ending in _data.
// Columns are looked up by name, so the names in QFETCH and QTEST must match those in addColumn().
class TestContinuousDataPacket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void globalIndexRunsAcrossBlocks();
    void droppingTheOldestBlockRenumbers();
    void mergeAppendsTheOtherChain();
    void indexesForRange_data();
    void indexesForRange();
    void indexesForRangeAcrossBlocks_data();
    void indexesForRangeAcrossBlocks();
    void closestPoint_data();
    void closestPoint();
    void containsMatchesWithinEpsilon_data();
    void containsMatchesWithinEpsilon();
    void previousAndNextPoints();
    void samplesOnAnIrregularGridAreFound();
    void rangeStatistics_data();
    void rangeStatistics();
    void rangeStatisticsLeaveNonFiniteValuesOut_data();
    void rangeStatisticsLeaveNonFiniteValuesOut();
    void iteratorWalksEverySample();
    void filterAppliesToEveryBlockAndIsRemoved();
    void filterRunsOnAcrossAppendedBlocks();
    void sensitivityChangeRefiltersFromTheFirstBlock();
};

void TestContinuousDataPacket::globalIndexRunsAcrossBlocks()
{
    ContinuousDataPacket chain;
    fillThreeBlocks(chain);
    QCOMPARE(chain.count(), 9);
    QCOMPARE(chain.datasCount(), 3);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(chain.value(i), double(i));
        QCOMPARE(chain.time(i), 100.0 * i);
    }
    // Indexes 4 and 5 sit on either side of a boundary: the last sample of the second block and
    // the first of the third.
    QCOMPARE(chain.at(4).dataBlocIt()->tStart(), 300.0);
    QCOMPARE(chain.at(4).value(), 4.0);
    QCOMPARE(chain.at(5).dataBlocIt()->tStart(), 500.0);
    QCOMPARE(chain.at(5).point(), QPointF(500, 5));
    QCOMPARE(chain.tStart(), 0.0);
    QCOMPARE(chain.tEnd(), 800.0);
    // 940 is the last sample at 800 plus one period of 100 ms plus 40 ms, which is 0.4 of a
    // period, the precision set in block().
    QCOMPARE(chain.tNextMaxStart(), 940.0);
}

void TestContinuousDataPacket::droppingTheOldestBlockRenumbers()
{
    ContinuousDataPacket chain;
    fillThreeBlocks(chain);
    chain.popFirstData();
    QCOMPARE(chain.count(), 6);
    QCOMPARE(chain.datasCount(), 2);
    // Dropping the first three samples shifts the indexes by three, while times and block starts
    // stay as they were.
    QCOMPARE(chain.value(0), 3.0);
    QCOMPARE(chain.at(1).dataBlocIt()->tStart(), 300.0);
    QCOMPARE(chain.at(2).dataBlocIt()->tStart(), 500.0);
    QCOMPARE(chain.value(5), 8.0);
    // The sample at 500 ms had index 5 and now has index 2; lookups by time must follow the new
    // numbering too.
    QCOMPARE(chain.getIndexesForRange(300, 500).idx2, 2);

    chain.popFirstData();
    // The new block starts one period after the last sample at 800. Four samples were left, so it
    // gets index 4.
    chain.addData(block(900, 10, {9}));
    QCOMPARE(chain.count(), 5);
    QCOMPARE(chain.value(4), 9.0);
    QCOMPARE(chain.getFirstPoint(), QPointF(500, 5));

    chain.popFirstData();
    chain.popFirstData();
    QCOMPARE(chain.count(), 0);
    // The chain is already empty here, and a further call must leave it so.
    chain.popFirstData();
    QCOMPARE(chain.datasCount(), 0);
}

void TestContinuousDataPacket::mergeAppendsTheOtherChain()
{
    ContinuousDataPacket first;
    first.addData(block(0, 10, {0, 1, 2}));
    ContinuousDataPacket second;
    second.addData(block(300, 10, {3, 4}));
    second.addData(block(500, 10, {5}));
    first.merge(&second);
    QCOMPARE(first.count(), 6);
    QCOMPARE(first.datasCount(), 3);
    QCOMPARE(first.getLastPoint(), QPointF(500, 5));
    // The chain passed to merge() keeps its own blocks.
    QCOMPARE(second.count(), 3);
}

// The range brackets the times outward: idx1 is the last sample at or before t1, idx2 the first at
// or after t2. For 150 to 250 that gives 1 (100 ms) and 3 (300 ms). A time beyond one end of the
// chain is clamped to the end sample.
void TestContinuousDataPacket::indexesForRange_data()
{
    QTest::addColumn<double>("t1");
    QTest::addColumn<double>("t2");
    QTest::addColumn<int>("idx1");
    QTest::addColumn<int>("idx2");
    QTest::newRow("between samples") << 150.0 << 250.0 << 1 << 3;
    QTest::newRow("on one sample") << 100.0 << 100.0 << 1 << 1;
    QTest::newRow("starting before") << -50.0 << 120.0 << 0 << 2;
    QTest::newRow("ending after") << 350.0 << 900.0 << 3 << 4;
    // With no overlap at all nothing is clamped; both indexes are -1.
    QTest::newRow("wholly after") << 450.0 << 900.0 << -1 << -1;
    QTest::newRow("wholly before") << -90.0 << -10.0 << -1 << -1;
    QTest::newRow("covering") << -90.0 << 900.0 << 0 << 4;
}

void TestContinuousDataPacket::indexesForRange()
{
    QFETCH(double, t1);
    QFETCH(double, t2);
    QFETCH(int, idx1);
    QFETCH(int, idx2);
    ContinuousDataPacket chain;
    fillOneBlock(chain);
    const Range range = chain.getIndexesForRange(t1, t2);
    QCOMPARE(range.idx1, idx1);
    QCOMPARE(range.idx2, idx2);
}

// Across the gap between two blocks the range still brackets the times outward.
void TestContinuousDataPacket::indexesForRangeAcrossBlocks_data()
{
    QTest::addColumn<double>("t1");
    QTest::addColumn<double>("t2");
    QTest::addColumn<int>("idx1");
    QTest::addColumn<int>("idx2");
    // Samples at 0, 100, 200, then 330 and 430.
    QTest::newRow("into the gap") << 110.0 << 250.0 << 1 << 3;
    QTest::newRow("within the gap") << 250.0 << 310.0 << 2 << 3;
    // At the first block's rate, 310 ms would be position 3.1 in a block whose last index is 2.
    // The search must not run past that block, but return its last sample and the first of the
    // next.
    QTest::newRow("more than a period after the last sample") << 310.0 << 310.0 << 2 << 3;
    QTest::newRow("from the gap") << 310.0 << 430.0 << 2 << 4;
    // A time exactly on the first sample of a block gives that sample, without stepping back over
    // the gap.
    QTest::newRow("on the second block") << 330.0 << 430.0 << 3 << 4;
}

void TestContinuousDataPacket::indexesForRangeAcrossBlocks()
{
    QFETCH(double, t1);
    QFETCH(double, t2);
    QFETCH(int, idx1);
    QFETCH(int, idx2);
    ContinuousDataPacket chain;
    chain.addData(block(0, 10, {0, 1, 2}));
    // At 10 Hz the next sample was due at 300, so this block starts 30 ms late and leaves a gap of
    // 130 ms between samples.
    chain.addData(block(330, 10, {3, 4}));
    const Range range = chain.getIndexesForRange(t1, t2);
    QCOMPARE(range.idx1, idx1);
    QCOMPARE(range.idx2, idx2);
    // A time in the gap designates no sample, whichever neighbour's value it comes with.
    QVERIFY(!chain.contains(QPointF(310, 2)));
    QVERIFY(!chain.contains(QPointF(310, 3)));
}

void TestContinuousDataPacket::closestPoint_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("closest");
    // Samples (0,0) (100,2) (200,5) (300,5) (400,3).
    QTest::newRow("nearer in time") << QPointF(130, 9) << QPointF(100, 2);
    // Both neighbours are 50 ms away, so the value decides: 4 is 1 away from 5 but 2 away from 2.
    QTest::newRow("halfway, nearer in value") << QPointF(150, 4) << QPointF(200, 5);
    // 3.5 is 1.5 away from both 2 and 5, so nothing separates the two samples.
    QTest::newRow("halfway, full tie keeps the earlier") << QPointF(150, 3.5) << QPointF(100, 2);
    // Time comes first: the value is 12 off, yet no other sample is considered.
    QTest::newRow("on a sample") << QPointF(300, -7) << QPointF(300, 5);
}

void TestContinuousDataPacket::closestPoint()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, closest);
    ContinuousDataPacket chain;
    fillOneBlock(chain, {0, 2, 5, 5, 3});
    QCOMPARE(chain.getClosestPoint(point), std::optional<QPointF>(closest));
    // 500 ms lies past the last sample at 400, and the result is empty rather than that last
    // sample.
    QVERIFY(!chain.getClosestPoint(QPointF(500, 3)));
}

void TestContinuousDataPacket::containsMatchesWithinEpsilon_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("contained");
    // The sample at 200 ms has value 1. A difference of 0.00000005 is accepted and one of
    // 0.0000002 is not, so the tolerance lies between them.
    QTest::newRow("within epsilon") << QPointF(200, 1.00000005) << true;
    QTest::newRow("beyond epsilon") << QPointF(200, 1.0000002) << false;
    QTest::newRow("between samples") << QPointF(150, 1.0) << false;
    QTest::newRow("outside the chain") << QPointF(600, 1.0) << false;
}

void TestContinuousDataPacket::containsMatchesWithinEpsilon()
{
    QFETCH(QPointF, point);
    QFETCH(bool, contained);
    ContinuousDataPacket chain;
    fillOneBlock(chain, {0, 2, 1, 5, 3});
    QCOMPARE(chain.contains(point), contained);
}

void TestContinuousDataPacket::previousAndNextPoints()
{
    ContinuousDataPacket chain;
    fillThreeBlocks(chain);
    // The samples at 200 and 300 belong to different blocks, so both directions have to cross the
    // boundary.
    QCOMPARE(chain.getNextPoint(QPointF(200, 2)), std::optional<QPointF>(QPointF(300, 3)));
    QCOMPARE(chain.getPreviousPoint(QPointF(300, 3)), std::optional<QPointF>(QPointF(200, 2)));
    // At either end of the chain there is no neighbour, which an empty optional expresses.
    QVERIFY(!chain.getPreviousPoint(QPointF(0, 0)));
    QVERIFY(!chain.getNextPoint(QPointF(800, 8)));
    // A point that designates no sample has neither.
    QVERIFY(!chain.getNextPoint(QPointF(200, 2.5)));
    QVERIFY(!chain.getPreviousPoint(QPointF(250, 2)));
    // A real sample at (0, 0) is a point like any other.
    QCOMPARE(chain.getPreviousPoint(QPointF(100, 1)), std::optional<QPointF>(QPointF(0, 0)));
}

// Sample times computed from a block's start are rounded; a lookup at such a time must
// still land on the sample.
void TestContinuousDataPacket::samplesOnAnIrregularGridAreFound()
{
    ContinuousDataPacket chain;
    // At this magnitude neighbouring doubles are about 0.00024 ms apart, and the 3 Hz period of
    // 333.33... ms has no exact representation, so computed times are rounded.
    const double t0 = 1717171717123.456;
    chain.addData(block(t0, 3, signal(50)));
    chain.addData(block(t0 + 50 * 1000.0 / 3, 3, signal(50, 50)));
    for (int i = 0; i < chain.count(); ++i) {
        const QPointF p = chain.point(i);
        QVERIFY2(chain.contains(p), qPrintable(QString::number(i)));
        QCOMPARE(chain.getClosestPoint(p), std::optional<QPointF>(p));
        // A range of zero width on a sample must give that sample twice. If rounding placed the
        // time slightly off, the outward bracketing would take in a neighbour as well.
        const Range range = chain.getIndexesForRange(p.x(), p.x());
        QCOMPARE(range.idx1, i);
        QCOMPARE(range.idx2, i);
    }
}

void TestContinuousDataPacket::rangeStatistics_data()
{
    QTest::addColumn<double>("t1");
    QTest::addColumn<double>("t2");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    // Blocks 0..2, 3..4, 5..8 with sample i valued (i - 4)².
    QTest::newRow("inside one block") << 100.0 << 200.0 << 2 << 4.0 << 9.0;
    // The statistics cover the outward range, not just the samples between the two times: indexes
    // 1 to 7, at 100 to 700 ms, make 7 points, and the values at both ends are 9.
    QTest::newRow("across blocks") << 150.0 << 650.0 << 7 << 0.0 << 9.0;
    QTest::newRow("whole chain") << -100.0 << 900.0 << 9 << 0.0 << 16.0;
    // Without any point, min and max are 0, so nbPoints must be checked to tell this from real
    // zeros.
    QTest::newRow("outside") << 1000.0 << 2000.0 << 0 << 0.0 << 0.0;
}

void TestContinuousDataPacket::rangeStatistics()
{
    QFETCH(double, t1);
    QFETCH(double, t2);
    QFETCH(int, count);
    QFETCH(double, min);
    QFETCH(double, max);
    ContinuousDataPacket chain;
    chain.addData(block(0, 10, {16, 9, 4}));
    chain.addData(block(300, 10, {1, 0}));
    chain.addData(block(500, 10, {1, 4, 9, 16}));
    const ContinuousDataPacketInfo info = chain.getInfo(t1, t2);
    QCOMPARE(info.nbPoints, count);
    QCOMPARE(info.min, min);
    QCOMPARE(info.max, max);
}

void TestContinuousDataPacket::rangeStatisticsLeaveNonFiniteValuesOut_data()
{
    QTest::addColumn<QVector<double>>("first"); // a block at 0 ms, 10 Hz
    QTest::addColumn<QVector<double>>("second"); // the next block
    QTest::addColumn<double>("t1");
    QTest::addColumn<double>("t2");
    QTest::addColumn<int>("count"); // of finite values
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QVector<double> clean{1, 2, 3, 4};
    // Comparisons with NaN are false, so a minimum or maximum that started from this first sample
    // would stay NaN. Of eight samples seven count.
    QTest::newRow("NaN first in a whole block") << QVector<double>{nan, 5, -2, 1} << clean << -100.0 << 900.0 << 7
                                                << -2.0 << 5.0;
    QTest::newRow("infinities in a whole block") << QVector<double>{3, inf, -inf, 0} << clean << -100.0 << 900.0
                                                 << 6 << 0.0 << 4.0;
    // The range widens to indexes 1 to 3, which hold NaN, -3 and 1. The 7 at index 0 stays
    // outside, so the maximum is 1.
    QTest::newRow("NaN in part of a block") << QVector<double>{7, nan, -3, 1} << clean << 150.0 << 250.0 << 2 << -3.0
                                            << 1.0;
    // The first block adds neither points nor extremes; the result is that of the second block
    // alone.
    QTest::newRow("a block of NaN alone") << QVector<double>{nan, nan, nan, nan} << clean << -100.0 << 900.0 << 4
                                          << 1.0 << 4.0;
    QTest::newRow("nothing finite") << QVector<double>{nan, inf, nan, -inf} << QVector<double>{nan, nan, nan, nan}
                                    << -100.0 << 900.0 << 0 << 0.0 << 0.0;
}

// Samples that are not numbers (a damaged record, a sensor's overflow) have no place on an
// amplitude scale: the range's extremes are those of its finite values.
void TestContinuousDataPacket::rangeStatisticsLeaveNonFiniteValuesOut()
{
    QFETCH(QVector<double>, first);
    QFETCH(QVector<double>, second);
    QFETCH(double, t1);
    QFETCH(double, t2);
    ContinuousDataPacket chain;
    chain.addData(block(0, 10, first));
    chain.addData(block(400, 10, second));
    const ContinuousDataPacketInfo info = chain.getInfo(t1, t2);
    // QTEST compares with the current row's column of that name, so these three need no QFETCH.
    QTEST(info.nbPoints, "count");
    QTEST(info.min, "min");
    QTEST(info.max, "max");
}

void TestContinuousDataPacket::iteratorWalksEverySample()
{
    ContinuousDataPacket chain;
    fillThreeBlocks(chain);
    // at() accepts count() as the position past the last sample. The check negates != because that
    // is the operator the loop below depends on.
    QVERIFY(!(chain.at(chain.count()) != chain.end()));
    QVERIFY(chain.at(8) != chain.end());
    int visited = 0;
    for (ContinuousDataPacketIterator it = chain.begin(); it != chain.end(); ++it) {
        QCOMPARE(it.point(), QPointF(100.0 * visited, visited));
        ++visited;
    }
    QCOMPARE(visited, chain.count());
}

void TestContinuousDataPacket::filterAppliesToEveryBlockAndIsRemoved()
{
    // Declared before the chain, which is given its address, so that it is destroyed after it.
    const CButterworthFilter filter(LowPass, 0.0, 1.0, 2);
    ContinuousDataPacket chain;
    chain.addData(block(0, 100, signal(100), 2.0));
    chain.addData(block(1000, 100, signal(100, 100), 2.0));
    // Taken before the filter is set, to compare with what is served after its removal.
    const QVector<double> physical = servedValues(chain);

    chain.setFilter(const_cast<CButterworthFilter*>(&filter));
    // The reference is a separate instance with its own state, run over all 200 samples as a
    // single block. The chain holds the same samples in two blocks, so the results agree only if
    // the filter's state carries over at 1000 ms.
    std::unique_ptr<IFilterInstance> reference(filter.createInstance());
    Data whole = block(0, 100, signal(200), 2.0);
    reference->filter(whole);
    QVector<double> expected;
    for (int i = 0; i < whole.count(); ++i)
        expected << whole.value(i);
    QCOMPARE(servedValues(chain), expected);

    chain.removeFilter();
    QCOMPARE(servedValues(chain), physical);
}

// Filtering restarts only where a chain starts: appended blocks continue its state.
void TestContinuousDataPacket::filterRunsOnAcrossAppendedBlocks()
{
    CButterworthFilter filter(HighPass, 0.5, 1.0, 2);
    ContinuousDataPacket chain;
    chain.setFilter(&filter);
    chain.addData(block(0, 100, signal(100)));
    chain.addData(block(1000, 100, signal(100, 100)));
    const QVector<double> appended = servedValues(chain);
    // Until now each block was filtered as it was appended; this recomputes the whole chain. A
    // state reset at the second block during appending would make the two results differ.
    chain.recomputeFilterValues();
    QCOMPARE(servedValues(chain), appended);
}

void TestContinuousDataPacket::sensitivityChangeRefiltersFromTheFirstBlock()
{
    CButterworthFilter filter(BandPass, 1.0, 5.0, 2);
    ContinuousDataPacket chain;
    chain.setFilter(&filter);
    chain.addData(block(0, 100, signal(100), 1.0));
    chain.addData(block(1000, 100, signal(100, 100), 1.0));
    // The sensitivity alters the filter's input, and each output depends on earlier samples, so
    // refiltering has to begin at the first block. The chain must then match one whose blocks had
    // sensitivity 3.0 from the start.
    chain.setOverriddenSensitivity(3.0);

    ContinuousDataPacket fresh;
    fresh.setFilter(&filter);
    fresh.addData(block(0, 100, signal(100), 3.0));
    fresh.addData(block(1000, 100, signal(100, 100), 3.0));
    QCOMPARE(servedValues(chain), servedValues(fresh));

    chain.resetSensitivity();
    chain.removeFilter();
    // The blocks were built with sensitivity 1.0, so with override and filter both gone the
    // original sample comes back.
    QCOMPARE(chain.value(7), signal(100)[7]);
}

HALVOREN_TEST_MAIN(TestContinuousDataPacket)
#include "tst_continuousdatapacket.moc"
