/*
 * Tests DataContainer, which files the packets of one node into chains of blocks that follow one
 * another in time. Packets enter through addPacket or addPackets; the tests then read back the
 * chains, time range, point count, unit and served values. They cover how blocks join, the cap on
 * held points and its signal, the unit rule, refused packets, and overrides and filters. Once data
 * is held, filter and sensitivity changes are made between lockForWrite and unlock, while the last
 * test reads the range and unit without a lock as another thread files.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "processing/filter/CButterworthFilter.h"
#include "processing/filter/IFilterInstance.h"

#include <QSignalSpy>

#include <cmath>
#include <ctime>
#include <limits>
#include <memory>

using namespace Halvoren::Core::Log;

namespace {

// The warning expected in unitOfTheFirstBatchIsKept spells this number out, so the two must change
// together.
constexpr NodeIdentifier Node = 42;

DataPacket packet(double t0, double fe, const QVector<double>& values, const QString& unit = QStringLiteral("Pa"),
                  double sensitivity = 1.0)
{
    DataPacket p;
    p.nodeId = Node;
    p.frequency = fe;
    p.timestamp = t0;
    p.unit = unit;
    p.sensibility = sensitivity;
    p.values = values;
    return p;
}

// The value depends only on the sample's index, so signal(10, 10) continues signal(10) and the two
// joined must equal signal(20).
QVector<double> signal(int n, int offset = 0)
{
    QVector<double> values;
    for (int i = offset; i < offset + n; ++i)
        values << 1.5 + std::sin(i * 0.11) + 0.4 * std::cos(i * 2.1);
    return values;
}

// Indexes run across the whole chain, so values from several blocks come out as one series, with
// any filter or sensitivity applied.
QVector<double> servedValues(const ContinuousDataPacket* chain)
{
    QVector<double> values;
    for (int i = 0; i < chain->count(); ++i)
        values << chain->value(i);
    return values;
}

// Starts are listed in the container's own order, so comparing them also checks how the chains are
// sorted.
QVector<double> chainStarts(DataContainer& container)
{
    QVector<double> starts;
    for (const ContinuousDataPacket* chain : container.packets())
        starts << chain->tStart();
    return starts;
}

// Served values of one block filtered from rest by a fresh instance.
QVector<double> filteredFromStart(const IFilter& filter, const DataPacket& whole)
{
    // The instance carries the filter's running state and writes its results into the block, which
    // is why the values are read only after filter() returns. A new instance per call keeps
    // earlier samples from influencing the result.
    Data block(whole);
    std::unique_ptr<IFilterInstance> instance(filter.createInstance());
    instance->filter(block);
    QVector<double> values;
    for (int i = 0; i < block.count(); ++i)
        values << block.value(i);
    return values;
}

} // namespace

class TestDataContainer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyContainer();
    void continuityBoundaries_data();
    void continuityBoundaries();
    void lateBlockJoinsTwoChainsAndFiltersAcrossTheJoins();
    void earlyBlockIsContinuedByTheNextChain();
    void ambiguousContinuationStartsAChainOfItsOwn();
    void capDropsOldestBlocksAndSignalsOnce();
    void capKeepsTheNodeBoundedWhenBlocksGrow();
    void capDestroysEmptiedChains();
    void capKeepsASingleOversizedBlock();
    void unitOfTheFirstBatchIsKept();
    void singlePacketsFollowTheSameUnitRule();
    void packetTimesAreLoggedInUtc();
    void capSignalLetsADirectSlotReadTheContainer();
    void unitOverrideSurvivesNewPackets();
    void unusablePacketsAreRefused_data();
    void unusablePacketsAreRefused();
    void sensitivityOverrideReachesOldAndNewBlocks();
    void filterReachesExistingAndLaterChains();
    void rangeIsReadableWhileFiling();
};

void TestDataContainer::emptyContainer()
{
    DataContainer container;
    QCOMPARE(container.getNodeIdentifier(), UnknownNodeIdentifier);
    QCOMPARE(container.getPrecision(), 0.4);
    // -1 stands for "no time" while nothing is held; 0 would not do, since it is a valid
    // timestamp.
    QCOMPARE(container.tStart(), -1.0);
    QCOMPARE(container.tEnd(), -1.0);
    QCOMPARE(container.count(), 0);
    QCOMPARE(container.pointsCount(), 0);
    QVERIFY(container.packets().isEmpty());
    QVERIFY(container.packetForEndRange(10).isEmpty());
}

void TestDataContainer::continuityBoundaries_data()
{
    QTest::addColumn<double>("periodsAfterLastSample");
    QTest::addColumn<int>("chains");
    // A block continues a chain when it starts after the last sample and less than 1.4 periods
    // later, that is, one period plus the default precision of 0.4. Both limits are excluded.
    QTest::newRow("one period") << 1.0 << 1;
    QTest::newRow("1.39 periods") << 1.39 << 1;
    QTest::newRow("exactly 1.4 periods") << 1.4 << 2;
    QTest::newRow("2 periods") << 2.0 << 2;
    QTest::newRow("on the last sample") << 0.0 << 2;
    QTest::newRow("before the last sample") << -0.5 << 2;
}

void TestDataContainer::continuityBoundaries()
{
    QFETCH(double, periodsAfterLastSample);
    QFETCH(int, chains);
    DataContainer container;
    // 100 Hz: a period is 10 ms and the first block's last sample lies at 1090.
    container.addPacket(packet(1000, 100, signal(10)));
    // For example, 1.39 periods gives a start of 1103.9, just inside the limit of 1104, while 1.4
    // periods falls on it and opens a second chain.
    container.addPacket(packet(1090 + 10 * periodsAfterLastSample, 100, signal(10)));
    QCOMPARE(container.count(), chains);
    // Overlapping blocks are kept whole: no sample is dropped or merged in the rows that start on
    // or before the last one.
    QCOMPARE(container.pointsCount(), 20);
    QCOMPARE(container.tStart(), 1000.0);
    // Ten samples span nine periods, so the second block ends 90 ms after its start.
    QCOMPARE(container.tEnd(), 1090 + 10 * periodsAfterLastSample + 90);
}

void TestDataContainer::lateBlockJoinsTwoChainsAndFiltersAcrossTheJoins()
{
    // The expected values come from a separate filter with the same settings, so nothing is shared
    // with the one given to the container.
    CButterworthFilter reference(LowPass, 0.0, 5.0, 2);
    DataContainer container;
    container.setFilter(new CButterworthFilter(LowPass, 0.0, 5.0, 2));
    const QVector<double> samples = signal(300);
    container.addPacket(packet(0, 100, samples.mid(0, 100)));
    // The first block ends at 990 and this one starts at 2000, so it forms its own chain and is
    // first filtered from rest.
    container.addPacket(packet(2000, 100, samples.mid(200, 100)));
    QCOMPARE(container.count(), 2);

    // This block runs from 1000 to 1990, one period away from its neighbour on either side, and so
    // closes the gap.
    container.addPacket(packet(1000, 100, samples.mid(100, 100)));
    QCOMPARE(container.count(), 1);
    const ContinuousDataPacket* chain = container.packets().first();
    QCOMPARE(chain->datasCount(), 3);
    QCOMPARE(chain->count(), 300);
    QCOMPARE(chain->tStart(), 0.0);
    QCOMPARE(chain->tEnd(), 2990.0);
    // Filtering must match a single pass over all 300 samples. The filter state therefore has to
    // carry across the joins, and the block at 2000, filtered from rest earlier, has to be
    // filtered again.
    QCOMPARE(servedValues(chain), filteredFromStart(reference, packet(0, 100, samples)));
    QCOMPARE(container.tEnd(), 2990.0);
}

void TestDataContainer::earlyBlockIsContinuedByTheNextChain()
{
    DataContainer container;
    container.addPacket(packet(1000, 100, signal(10, 10)));
    container.addPacket(packet(1100, 100, signal(10, 20)));
    // The last sample lies at 990, one period before the existing chain starts at 1000, so the new
    // block goes in front of it.
    container.addPacket(packet(900, 100, signal(10)));
    QCOMPARE(container.count(), 1);
    const ContinuousDataPacket* chain = container.packets().first();
    QCOMPARE(chain->datasCount(), 3);
    QCOMPARE(servedValues(chain), signal(30));
    QCOMPARE(container.tStart(), 900.0);
}

// Two chains ending together are both candidates: neither is continued.
void TestDataContainer::ambiguousContinuationStartsAChainOfItsOwn()
{
    DataContainer container;
    container.addPacket(packet(0, 100, signal(10)));
    // Five samples from 50 end at 90, the same time as ten samples from 0.
    container.addPacket(packet(50, 100, signal(5)));
    QCOMPARE(container.count(), 2);
    QCOMPARE(container.packetForEndRange(100).size(), 2);

    // A start at 100 is one period after both ends. Choosing either chain would be arbitrary, so
    // the block stands alone.
    container.addPacket(packet(100, 100, signal(10)));
    QCOMPARE(container.count(), 3);
    QCOMPARE(chainStarts(container), (QVector<double>{0, 50, 100}));
}

void TestDataContainer::capDropsOldestBlocksAndSignalsOnce()
{
    DataContainer container;
    container.setNodeIdentifier(Node);
    QSignalSpy reached(&container, &DataContainer::maxNumberOfDrawablePointsReached);
    const QVector<double> million(1000000, 1.0);
    // 1 Hz blocks of a million samples, back to back.
    const auto fill = [&](int first, int blocks) {
        // A million samples at 1 Hz last 1e9 ms, so block k starts one period after block k - 1
        // ends and they all join one chain.
        for (int k = first; k < first + blocks; ++k)
            container.addPacket(packet(k * 1e9, 1, million));
    };

    // Five million points are still within the cap: nothing is dropped and no signal is sent until
    // it is exceeded.
    fill(0, 5);
    QCOMPARE(container.pointsCount(), 5000000);
    QCOMPARE(reached.count(), 0);
    QVERIFY(!container.isMaxNumberOfDrawablePointsReached());
    QCOMPARE(container.leftOutStart(), -1.0);
    QVERIFY(container.leftOutDescription().isEmpty());

    // The sixth block brings the total to six million, so the oldest one goes and the range now
    // starts at 1e9.
    fill(5, 1);
    QCOMPARE(container.pointsCount(), 5000000);
    QCOMPARE(container.tStart(), 1e9);
    QCOMPARE(reached.count(), 1);
    QCOMPARE(reached.first().first().toInt(), int(Node));
    QVERIFY(container.isMaxNumberOfDrawablePointsReached());
    QCOMPARE(container.leftOutStart(), 0.0);

    // Another block is dropped, but the cap was already reported, so the signal is not repeated.
    fill(6, 1);
    QCOMPARE(container.pointsCount(), 5000000);
    QCOMPARE(container.tStart(), 2e9);
    QCOMPARE(reached.count(), 1);
    // What is left out runs from the first sample ever filed to the first one kept.
    QCOMPARE(container.leftOutStart(), 0.0);
    // The kept data starts at 2e9 ms, 23 days and 12,800 s after the epoch, hence 24/01 at
    // 03:33:20. Its last sample is at 6,999,999 s, 81 days and 1,599 s, hence 23/03 at 00:26:39.
    QCOMPARE(container.leftOutDescription(),
             QStringLiteral("seules les données du 24/01/1970 03:33:20.000 au 23/03/1970 00:26:39.000 (UTC) sont "
                            "affichées, celles du 01/01/1970 00:00:00.000 au 24/01/1970 03:33:20.000 sont laissées de "
                            "côté"));

    // Clearing re-arms the signal without sending it, so filling past the cap again raises the
    // count to two.
    container.clear();
    QVERIFY(!container.isMaxNumberOfDrawablePointsReached());
    QCOMPARE(container.leftOutStart(), -1.0);
    QCOMPARE(reached.count(), 1);
    fill(0, 6);
    QCOMPARE(reached.count(), 2);
}

// Blocks larger than the ones they follow still leave the node within its cap.
void TestDataContainer::capKeepsTheNodeBoundedWhenBlocksGrow()
{
    DataContainer container;
    const QVector<double> million(1000000, 1.0);
    for (int k = 0; k < 5; ++k)
        container.addPacket(packet(k * 1e9, 1, million));
    // The total would be eight million. Dropping one block per new block would not be enough:
    // three must go, leaving 1 + 1 + 3 million in three blocks that start at 3e9.
    container.addPacket(packet(5e9, 1, QVector<double>(3000000, 2.0)));
    QCOMPARE(container.pointsCount(), 5000000);
    QCOMPARE(container.tStart(), 3e9);
    QCOMPARE(container.packets().first()->datasCount(), 3);
}

void TestDataContainer::capDestroysEmptiedChains()
{
    DataContainer container;
    container.addPacket(packet(0, 1, QVector<double>(2000000, 1.0)));
    // The gap after the first block makes this a second chain, which the next block continues. At
    // six million points the first chain loses its only block and must disappear, not remain
    // empty.
    container.addPacket(packet(1e10, 1, QVector<double>(2000000, 1.0)));
    container.addPacket(packet(1e10 + 2e9, 1, QVector<double>(2000000, 1.0)));
    QCOMPARE(container.count(), 1);
    QCOMPARE(container.pointsCount(), 4000000);
    QCOMPARE(container.tStart(), 1e10);
}

void TestDataContainer::capKeepsASingleOversizedBlock()
{
    DataContainer container;
    // The only block is kept even though it exceeds the cap on its own, so trimming never empties
    // the container.
    container.addPacket(packet(0, 1, QVector<double>(6000000, 1.0)));
    QCOMPARE(container.pointsCount(), 6000000);
    QCOMPARE(container.count(), 1);
}

void TestDataContainer::singlePacketsFollowTheSameUnitRule()
{
    LogCapture capture;
    DataContainer container;
    container.addPacket(packet(0, 100, {1, 2}));
    // In time this packet would continue the chain, since 20 is one period after 10. Only its unit
    // causes the refusal.
    container.addPacket(packet(20, 100, {3}, QStringLiteral("V")));
    QCOMPARE(container.pointsCount(), 2);
    QCOMPARE(container.unit(), QStringLiteral("Pa"));
    QCOMPARE(container.defaultUnit(), QStringLiteral("Pa"));
    QCOMPARE(capture.count(LogLevels::Warn, QStringLiteral("unité attendue : Pa, unité reçu : V")), 1);
}

// The log tells a packet's time as every other text does, in UTC, whatever zone the machine
// keeps its clock in.
void TestDataContainer::packetTimesAreLoggedInUtc()
{
    const QByteArray zone = qgetenv("TZ");
    // In POSIX notation a negative offset lies east of UTC, so local time is 5 h 30 min ahead and
    // a local rendering would read 16:00 instead of 10:30. tzset makes the C library take up the
    // new value.
    qputenv("TZ", "XST-05:30");
    tzset();
    LogCapture capture;
    DataContainer container;
    container.addPacket(packet(1394620200250.0, 100, {1, 2}));
    // The zone is restored before the check, because a failing QVERIFY2 returns at once and would
    // leave later tests in the changed zone. A null value means the variable was not set, so it is
    // removed, not set to empty.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    QVERIFY2(capture.contains(LogLevels::Debug, QStringLiteral("DataPacket reçu, timestamp = 12/03/2014 10:30:00.250")),
             qPrintable(capture.linesFrom(LogLevels::Debug)));
}

// A slot connected directly may read the container: the signal comes once its lock is free
// (under the lock, this test would deadlock).
void TestDataContainer::capSignalLetsADirectSlotReadTheContainer()
{
    DataContainer container;
    container.setNodeIdentifier(Node);
    // -1 remains if the slot never runs, which the final comparison would show.
    int pointsSeen = -1;
    connect(&container, &DataContainer::maxNumberOfDrawablePointsReached, &container,
            [&container, &pointsSeen] {
                DataContainer::ReadLocker locker(container);
                // The slot sees five million points, so the oldest block is already gone when the
                // signal is sent.
                pointsSeen = container.packets().first()->count();
            },
            Qt::DirectConnection);
    const QVector<double> million(1000000, 1.0);
    for (int k = 0; k < 6; ++k)
        container.addPacket(packet(k * 1e9, 1, million));
    QCOMPARE(pointsSeen, 5000000);
}

void TestDataContainer::unitOfTheFirstBatchIsKept()
{
    LogCapture capture;
    DataContainer container;
    QList<DataPacket> batch{packet(0, 100, {1, 2}), packet(20, 100, {3}, QStringLiteral("V")),
                            packet(30, 100, {4}, QString())};
    // The first packet sets the unit. The list is changed in place: refused packets are removed,
    // so the caller is left with the accepted ones, one out of three here.
    container.addPackets(batch);
    QCOMPARE(batch.size(), 1);
    QCOMPARE(container.pointsCount(), 2);
    QCOMPARE(container.unit(), QStringLiteral("Pa"));
    QCOMPARE(container.defaultUnit(), QStringLiteral("Pa"));
    QCOMPARE(capture.count(LogLevels::Warn, QStringLiteral("Unité du paquet de données différentes du conteneur pour le noeud 42 (unité attendue : Pa, unité reçu : V")), 1);
    // This text stops before the received unit, so it matches both warnings: the one for V and the
    // one for the packet without a unit.
    QCOMPARE(capture.count(LogLevels::Warn, QStringLiteral("unité attendue : Pa, unité reçu : ")), 2);

    // The unit set by the first batch still rules later ones, so this whole list is refused.
    QList<DataPacket> later{packet(100, 100, {5}, QStringLiteral("V"))};
    container.addPackets(later);
    QVERIFY(later.isEmpty());

    // Clearing also forgets the unit, so the next packet may set another one.
    container.clear();
    QVERIFY(container.defaultUnit().isEmpty());
    QList<DataPacket> afterClear{packet(0, 100, {5}, QStringLiteral("V"))};
    container.addPackets(afterClear);
    QCOMPARE(afterClear.size(), 1);
    QCOMPARE(container.unit(), QStringLiteral("V"));
}

void TestDataContainer::unitOverrideSurvivesNewPackets()
{
    DataContainer container;
    // The override changes only the unit reported. The packet's Pa is still accepted and recorded
    // as the default, which resetUnit brings back.
    container.setOverriddenUnit(QStringLiteral("hPa"));
    container.addPacket(packet(0, 100, {1}));
    QCOMPARE(container.unit(), QStringLiteral("hPa"));
    QCOMPARE(container.defaultUnit(), QStringLiteral("Pa"));
    container.resetUnit();
    QCOMPARE(container.unit(), QStringLiteral("Pa"));
}

void TestDataContainer::unusablePacketsAreRefused_data()
{
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("timestamp");
    QTest::addColumn<QVector<double>>("values");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each row spoils one field and leaves the others usable, so a refusal can be traced to that
    // field.
    QTest::newRow("no values") << 100.0 << 5000.0 << QVector<double>();
    QTest::newRow("zero frequency") << 0.0 << 5000.0 << QVector<double>{1, 2};
    QTest::newRow("negative frequency") << -100.0 << 5000.0 << QVector<double>{1, 2};
    QTest::newRow("NaN frequency") << nan << 5000.0 << QVector<double>{1, 2};
    QTest::newRow("infinite frequency") << inf << 5000.0 << QVector<double>{1, 2};
    QTest::newRow("NaN time") << 100.0 << nan << QVector<double>{1, 2};
    QTest::newRow("infinite time") << 100.0 << -inf << QVector<double>{1, 2};
}

// Refused with a warning, in a batch and one by one, without touching what is held.
void TestDataContainer::unusablePacketsAreRefused()
{
    QFETCH(double, frequency);
    QFETCH(double, timestamp);
    QFETCH(QVector<double>, values);
    LogCapture capture;
    DataContainer container;
    container.addPacket(packet(0, 100, signal(10)));

    // The unusable packet comes first, which shows that the rest of the batch is still filed after
    // a refusal.
    QList<DataPacket> batch{packet(timestamp, frequency, values), packet(100, 100, signal(10, 10))};
    container.addPackets(batch);
    QCOMPARE(batch.size(), 1);
    container.addPacket(packet(timestamp, frequency, values));
    // One warning comes from the batch and one from the single call.
    QCOMPARE(capture.count(LogLevels::Warn), 2);

    QCOMPARE(container.count(), 1);
    QCOMPARE(container.pointsCount(), 20);
    QCOMPARE(servedValues(container.packets().first()), signal(20));
    // The good block starts at 100 and ends 90 ms later; a refused packet's time of 5000 must not
    // have moved the end.
    QCOMPARE(container.tEnd(), 190.0);
}

void TestDataContainer::sensitivityOverrideReachesOldAndNewBlocks()
{
    DataContainer container;
    container.addPacket(packet(0, 100, {1, 2}, QStringLiteral("Pa"), 3.0));
    container.lockForWrite();
    // The override must rescale the block already held and also apply to the one added later,
    // whose own sensitivity is 3: 1, 2 and 3 become 10, 20 and 30.
    container.setOverriddenSensitivity(10.0);
    container.unlock();
    container.addPacket(packet(20, 100, {3}, QStringLiteral("Pa"), 3.0));
    QCOMPARE(servedValues(container.packets().first()), (QVector<double>{10, 20, 30}));

    container.lockForWrite();
    // Each block returns to the sensitivity of its packet, including the block filed while the
    // override was in force.
    container.resetSensitivity();
    container.unlock();
    QCOMPARE(servedValues(container.packets().first()), (QVector<double>{3, 6, 9}));
}

void TestDataContainer::filterReachesExistingAndLaterChains()
{
    const CButterworthFilter reference(HighPass, 1.0, 1.0, 2);
    DataContainer container;
    container.addPacket(packet(0, 100, signal(100)));
    container.lockForWrite();
    // Setting a filter must also process the chain already held, from its first sample.
    container.setFilter(new CButterworthFilter(HighPass, 1.0, 1.0, 2));
    container.unlock();
    // After a gap the filter starts afresh.
    container.addPacket(packet(5000, 100, signal(100, 100)));
    QCOMPARE(container.count(), 2);
    QCOMPARE(servedValues(container.packets().at(0)), filteredFromStart(reference, packet(0, 100, signal(100))));
    QCOMPARE(servedValues(container.packets().at(1)),
             filteredFromStart(reference, packet(5000, 100, signal(100, 100))));

    container.lockForWrite();
    // Without the filter the chain serves its original samples again, so filtering must not have
    // overwritten them.
    container.removeFilter();
    container.unlock();
    QCOMPARE(servedValues(container.packets().at(1)), signal(100, 100));
}

// The range, counts and units are read by other threads without the container's lock.
void TestDataContainer::rangeIsReadableWhileFiling()
{
    DataContainer container;
    QThread filer;
    QObject worker;
    // The worker object lives in the filing thread, so the functor invoked on it runs there while
    // this thread goes on reading.
    worker.moveToThread(&filer);
    filer.start();
    QMetaObject::invokeMethod(&worker, [&container] {
        // Blocks start 100 ms apart and hold ten samples at 10 ms, so they form one chain: 2000 *
        // 10 = 20000 points, ending at 1999 * 100 + 90 = 199990.
        for (int k = 0; k < 2000; ++k)
            container.addPacket(packet(k * 100.0, 100, signal(10)));
    });
    // Violations are recorded and checked afterwards: inside the retried condition a false
    // would only make QTRY try again.
    double lastEnd = -1;
    bool wentBackwards = false;
    bool foreignUnit = false;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // Blocks are filed in time order, so the end may only grow. lastEnd starts at -1, the
            // value an empty container reports, so an early read is not counted as going
            // backwards.
            const double end = container.tEnd();
            wentBackwards = wentBackwards || end < lastEnd;
            lastEnd = end;
            // The unit is empty until the first packet is filed and Pa from then on; anything else
            // would be a torn or foreign value.
            const QString unit = container.unit();
            foreignUnit = foreignUnit || !(unit.isEmpty() || unit == QLatin1String("Pa"));
            return container.pointsCount() == 20000;
        }(),
        10000);
    QVERIFY(!wentBackwards);
    QVERIFY(!foreignUnit);
    // The thread has to finish before its QThread is destroyed, and after wait() the last figures
    // are read with no filing under way.
    filer.quit();
    filer.wait();
    QCOMPARE(container.count(), 1);
    QCOMPARE(container.tEnd(), 199990.0);
}

HALVOREN_TEST_MAIN(TestDataContainer)
#include "tst_datacontainer.moc"
