/*
 * Tests Data, a block of samples built from one DataPacket. The block serves raw samples
 * multiplied by a sensitivity, unless filtered values have been put in their place. The tests
 * build blocks through packet(), change sensitivity or filtered values, and compare the served
 * values, statistics and sample times with worked figures. A last data-driven test checks that the
 * statistics of a whole block agree exactly with those asked for over its full index range.
 */
#include "TestSetup.h"

#include "data/Data.h"

#include <algorithm>
#include <cmath>

namespace {

// t0 is the time of the first sample in milliseconds and fe the sampling frequency in hertz, so fe
// = 100 puts the samples 10 ms apart.
DataPacket packet(double t0, double fe, const QVector<double>& values, double sensitivity)
{
    DataPacket p;
    p.nodeId = 1;
    p.frequency = fe;
    p.timestamp = t0;
    p.unit = QStringLiteral("Pa");
    p.sensibility = sensitivity;
    p.values = values;
    return p;
}

} // namespace

class TestData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void physicalStatistics_data();
    void physicalStatistics();
    void timesFollowTheSampleGrid();
    void filteredValuesReplaceAndRestore();
    void sensitivityChangeDropsFilteredValues();
    void wholeBlockStatisticsAreThoseOfItsSamples_data();
    void wholeBlockStatisticsAreThoseOfItsSamples();
};

void TestData::physicalStatistics_data()
{
    QTest::addColumn<QVector<double>>("raw");
    QTest::addColumn<double>("sensitivity");
    QTest::addColumn<QVector<double>>("served");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("mean");
    // The mean is that of the served values: (0.5 + 1.5 - 1) / 3 = 1/3.
    QTest::newRow("positive") << QVector<double>{1, 3, -2} << 0.5 << QVector<double>{0.5, 1.5, -1} << -1.0 << 1.5
                              << 1.0 / 3.0;
    // A negative factor reverses the order: the largest raw sample, 3, becomes the smallest served
    // one, -6. Scaling the raw minimum and maximum without swapping them would fail here.
    QTest::newRow("negative keeps min below max") << QVector<double>{1, 3} << -2.0 << QVector<double>{-2, -6} << -6.0
                                                  << -2.0 << -4.0;
    QTest::newRow("zero") << QVector<double>{1, 3} << 0.0 << QVector<double>{0, 0} << 0.0 << 0.0 << 0.0;
}

void TestData::physicalStatistics()
{
    QFETCH(QVector<double>, raw);
    QFETCH(double, sensitivity);
    QFETCH(QVector<double>, served);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, mean);
    const Data block(packet(0, 100, raw, sensitivity));
    QCOMPARE(block.count(), raw.size());
    for (int i = 0; i < block.count(); ++i)
        QCOMPARE(block.value(i), served[i]);
    QCOMPARE(block.minValue(), min);
    QCOMPARE(block.maxValue(), max);
    QCOMPARE(block.meanValue(), mean);
    // Scaling applies to what is served; the raw samples stay as the packet brought them.
    QCOMPARE(block.getRawValues(), raw);
}

void TestData::timesFollowTheSampleGrid()
{
    Data block(packet(1000, 100, {1, 2, 3, 4}, 1));
    // The precision is a fraction of a sample period. At 100 Hz the tolerance is 10 * (1 + 0.4) =
    // 14 ms after the last sample. That sample lies at 1000 + 3 * 10 = 1030, which gives 1044 as
    // the latest start for a following block.
    block.setPrecision(0.4);
    QCOMPARE(block.dt(), 10.0);
    QCOMPARE(block.tEnd(), 1030.0);
    QCOMPARE(block.tEndRange(), 14.0);
    QCOMPARE(block.tNextMaxStart(), block.tEnd() + 14.0);

    // With one sample the first and the last coincide, so the block has no duration.
    const Data single(packet(500, 100, {7}, 1));
    QCOMPARE(single.tEnd(), single.tStart());

    // At 50 Hz the period is 20 ms: sample 5 lies at 1000 + 5 * 20 = 1100 and is served as 2 * 3 =
    // 6.
    const Data fifty(packet(1000, 50, QVector<double>(10, 2.0), 3));
    QCOMPARE(fifty.point(5), QPointF(1100, 6));
}

void TestData::filteredValuesReplaceAndRestore()
{
    Data block(packet(0, 100, {1, 2, 3}, 2));
    // Filtered values are served as given, without the sensitivity: index 1 reads -4, not -8. The
    // statistics follow them, with a mean of (10 - 4 + 0) / 3 = 2.
    block.setFilterValues({10, -4, 0});
    QCOMPARE(block.value(1), -4.0);
    QCOMPARE(block.minValue(), -4.0);
    QCOMPARE(block.maxValue(), 10.0);
    QCOMPARE(block.meanValue(), 2.0);

    // Dropping the filtered values brings back raw times sensitivity, here 2, 4 and 6, and the
    // statistics must return with them.
    block.resetFilterValues();
    QCOMPARE(block.value(1), 4.0);
    QCOMPARE(block.minValue(), 2.0);
    QCOMPARE(block.maxValue(), 6.0);
    QCOMPARE(block.meanValue(), 4.0);
}

void TestData::sensitivityChangeDropsFilteredValues()
{
    Data block(packet(0, 100, {1, 2, 3}, 5));
    block.setFilterValues({10, 20, 30});
    // Filtered values computed under the old sensitivity no longer apply, so the block falls back
    // to its raw samples: 3 * 2 = 6 instead of 30.
    block.setOverriddenSensitivity(2);
    QCOMPARE(block.value(2), 6.0);
    QCOMPARE(block.sensitivity(), 2.0);
    QCOMPARE(block.maxValue(), 6.0);

    block.setFilterValues({10, 20, 30});
    // Going back to the packet's own sensitivity drops the filtered values as well: 3 * 5 = 15,
    // and the mean of 5, 10 and 15 is 10.
    block.resetSensitivity();
    QCOMPARE(block.value(2), 15.0);
    QCOMPARE(block.defaultSensitivity(), 5.0);
    QCOMPARE(block.meanValue(), 10.0);
}

void TestData::wholeBlockStatisticsAreThoseOfItsSamples_data()
{
    QTest::addColumn<double>("sensitivity");
    QTest::addColumn<double>("overridden"); // 0: none
    QTest::addColumn<bool>("filtered");
    QTest::newRow("as filed") << 0.37 << 0.0 << false;
    QTest::newRow("negative sensitivity") << -1.3 << 0.0 << false;
    QTest::newRow("overridden sensitivity") << 0.37 << 2.9 << false;
    QTest::newRow("filtered") << 0.37 << 0.0 << true;
}

// Readers may take a whole block's statistics, kept since filing, in place of its samples'.
void TestData::wholeBlockStatisticsAreThoseOfItsSamples()
{
    QFETCH(double, sensitivity);
    QFETCH(double, overridden);
    QFETCH(bool, filtered);
    // Large samples of both signs plus a slow drift make the rounding of a sum depend on how it is
    // added up, which the exact comparison below can reveal.
    QVector<double> raw;
    for (int i = 0; i < 1003; ++i)
        raw.append(1e4 * std::sin(0.1 * i) + 0.1 * i);
    Data block(packet(0, 100, raw, sensitivity));
    if (overridden != 0.0)
        block.setOverriddenSensitivity(overridden);
    if (filtered) {
        QVector<double> values;
        for (int i = 0; i < raw.size(); ++i)
            values.append(raw.at(i) / 3.0 - 7.0);
        block.setFilterValues(values);
    }
    const Data::Statistics whole = block.statistics();
    // Both bounds are inclusive, hence count() - 1 for the last sample.
    const Data::Statistics fromSamples = block.statistics(0, block.count() - 1);
    // Bit for bit, not within a tolerance.
    QVERIFY(whole.min == fromSamples.min);
    QVERIFY(whole.max == fromSamples.max);
    QVERIFY(whole.sum == fromSamples.sum);
    // The extremes are found once more through value(), so that two statistics agreeing on a wrong
    // figure would still be caught.
    double low = block.value(0);
    double high = block.value(0);
    for (int i = 0; i < block.count(); ++i) {
        low = std::min(low, block.value(i));
        high = std::max(high, block.value(i));
    }
    QVERIFY(whole.min == low);
    QVERIFY(whole.max == high);
    // QCOMPARE allows doubles a small relative difference, so the mean need not be formed by this
    // very division.
    QCOMPARE(whole.sum / block.count(), block.meanValue());
    // A part: its own samples.
    const Data::Statistics part = block.statistics(10, 12);
    QCOMPARE(part.min, std::min({block.value(10), block.value(11), block.value(12)}));
    QCOMPARE(part.max, std::max({block.value(10), block.value(11), block.value(12)}));
    QCOMPARE(part.sum, block.value(10) + block.value(11) + block.value(12));
}

HALVOREN_TEST_MAIN(TestData)
#include "tst_data.moc"
