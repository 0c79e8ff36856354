/*
 * Checks the time and point queries of DataContainer against small chains whose samples lie 100 ms
 * apart, so that expected answers can be worked out by hand. packet() builds the input,
 * fillThreeChains() loads the layout shared by the table-driven tests, and starts() reduces
 * returned chains to their start times for comparison. Queries that hand out chain pointers run
 * between lockForRead() and unlock(), while queries that return a QPointF are called without a
 * lock held by the test.
 */
#include "TestSetup.h"

#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"

namespace {

// Sample i lies at t0 + 100 * i ms: t0 = 1000 with {5, 4} gives (1000,5) and (1100,4). The
// sensitivity of 1.0 lets expected points use the raw values.
DataPacket packet(double t0, const QVector<double>& values)
{
    DataPacket p;
    p.nodeId = 7;
    p.frequency = 10; // a sample every 100 ms
    p.timestamp = t0;
    p.unit = QStringLiteral("Pa");
    p.sensibility = 1.0;
    p.values = values;
    return p;
}

// Reads through the chain pointers, so call it while the container is still locked. The order of
// the list is kept, which lets a test check the order too.
QVector<double> starts(const QList<ContinuousDataPacket*>& chains)
{
    QVector<double> values;
    for (const ContinuousDataPacket* chain : chains)
        values << chain->tStart();
    return values;
}

// Chain A: (0,1) (100,2) (200,3); chain B: (1000,5) (1100,4); chain C, a single sample (1500,9).
void fillThreeChains(DataContainer& container)
{
    // The gaps, 200 to 1000 and 1100 to 1500, are far longer than the 100 ms sample period, so the
    // packets stay three separate chains.
    container.addPacket(packet(0, {1, 2, 3}));
    container.addPacket(packet(1000, {5, 4}));
    container.addPacket(packet(1500, {9}));
}

} // namespace

class TestDataContainerQueries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chainsForRange_data();
    void chainsForRange();
    void chainsForTimeAndPoint();
    void neighbourChainsOnTies();
    void closestPoint_data();
    void closestPoint();
    void nextPoint_data();
    void nextPoint();
    void previousPoint_data();
    void previousPoint();
    void overlappingChainsAnswerFromTheOtherChain();
    void emptyContainerAnswers();
    void realSampleAtTheOriginIsAPoint();
};

void TestDataContainerQueries::chainsForRange_data()
{
    QTest::addColumn<double>("t1");
    QTest::addColumn<double>("t2");
    QTest::addColumn<QVector<double>>("expected");
    // A range of zero length is valid: t1 = t2 = 1500 meets the chain whose start and end are the
    // same instant.
    QTest::newRow("instant on a single-sample chain") << 1500.0 << 1500.0 << QVector<double>{1500};
    // Bounds are inclusive. The first chain ends at 200 = t1 and is found; t2 = 600 stops short of
    // the next start at 1000.
    QTest::newRow("touching an end") << 200.0 << 600.0 << QVector<double>{0};
    QTest::newRow("touching a start") << 600.0 << 1000.0 << QVector<double>{1000};
    QTest::newRow("in a gap") << 300.0 << 900.0 << QVector<double>{};
    QTest::newRow("everything") << -100.0 << 2000.0 << QVector<double>{0, 1000, 1500};
    // No sample lies between 50 and 60; the chain matches by its span, 0 to 200.
    QTest::newRow("inside one chain") << 50.0 << 60.0 << QVector<double>{0};
}

void TestDataContainerQueries::chainsForRange()
{
    QFETCH(double, t1);
    QFETCH(double, t2);
    QFETCH(QVector<double>, expected);
    DataContainer container;
    fillThreeChains(container);
    container.lockForRead();
    QVector<double> found = starts(container.packetsForRange(t1, t2));
    container.unlock();
    // The expected lists are ascending, so this test fixes which chains are found and not their
    // order.
    std::sort(found.begin(), found.end());
    QCOMPARE(found, expected);
}

void TestDataContainerQueries::chainsForTimeAndPoint()
{
    DataContainer container;
    fillThreeChains(container);
    container.lockForRead();
    QCOMPARE(starts(container.packetsForTime(1100)), QVector<double>{1000});
    // The end sample at 1100 is covered, but 1200, one period later, already belongs to the gap.
    QCOMPARE(starts(container.packetsForTime(1200)), QVector<double>{});
    QCOMPARE(starts(container.packetsForPoint(QPointF(1100, 4))), QVector<double>{1000});
    // The value counts as well as the time: 4 is the sample at 1100, and 4.5 at the same time
    // matches no chain.
    QCOMPARE(starts(container.packetsForPoint(QPointF(1100, 4.5))), QVector<double>{});
    QCOMPARE(starts(container.packetsLeftForTime(1200)), QVector<double>{1000});
    // A chain ending exactly at the given time still counts as left of it; a time before the first
    // start gives an empty list.
    QCOMPARE(starts(container.packetsLeftForTime(1100)), QVector<double>{1000});
    QCOMPARE(starts(container.packetsLeftForTime(-5)), QVector<double>{});
    QCOMPARE(starts(container.packetsRightForTime(1200)), QVector<double>{1500});
    // The mirror rule: a chain starting exactly at the given time counts as right of it.
    QCOMPARE(starts(container.packetsRightForTime(1000)), QVector<double>{1000});
    QCOMPARE(starts(container.packetsRightForTime(1600)), QVector<double>{});
    container.unlock();
}

void TestDataContainerQueries::neighbourChainsOnTies()
{
    DataContainer container;
    // Two chains ending at 900, started apart; two chains starting at 2000.
    container.addPacket(packet(0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    container.addPacket(packet(500, {2, 2, 2, 2, 2}));
    container.addPacket(packet(2000, {3, 3}));
    container.addPacket(packet(2000, {4}));
    container.lockForRead();
    // Both ends, 900, are equally near 1500, so both chains come back, the earlier start first.
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    QCOMPARE(starts(container.packetsLeftForTime(1500)), (QVector<double>{0, 500}));
    QCOMPARE(container.packetsRightForTime(1500).size(), 2);
    // Both starts are 2000, so the sample count tells the chains apart: the one with two samples
    // comes first.
    QCOMPARE(container.packetsRightForTime(1500).first()->count(), 2);
    container.unlock();
}

void TestDataContainerQueries::closestPoint_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");
    // Time decides here: 130 is 30 from 100 and 70 from 200.
    QTest::newRow("within a chain") << QPointF(130, 0) << QPointF(100, 2);
    QTest::newRow("gap, nearer the earlier chain") << QPointF(500, 0) << QPointF(200, 3);
    QTest::newRow("gap, nearer the later chain") << QPointF(700, 0) << QPointF(1000, 5);
    // The gap from 200 to 1000 has its middle at 600, so value breaks the tie: 3.5 is 0.5 from 3
    // but 1.5 from 5.
    QTest::newRow("gap halfway, nearer in value to the earlier") << QPointF(600, 3.5) << QPointF(200, 3);
    QTest::newRow("gap halfway, nearer in value to the later") << QPointF(600, 4.5) << QPointF(1000, 5);
    // Value 4 is 1 away from both 3 and 5, which leaves a tie in time and value.
    QTest::newRow("gap halfway, full tie goes to the later") << QPointF(600, 4) << QPointF(1000, 5);
    QTest::newRow("before the first chain") << QPointF(-400, 0) << QPointF(0, 1);
    QTest::newRow("after the last chain") << QPointF(9000, 0) << QPointF(1500, 9);
}

void TestDataContainerQueries::closestPoint()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, expected);
    DataContainer container;
    fillThreeChains(container);
    QCOMPARE(container.getClosestPoint(point), expected);
}

void TestDataContainerQueries::nextPoint_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("within a chain") << QPointF(100, 2) << QPointF(200, 3);
    QTest::newRow("last sample, later chain") << QPointF(200, 3) << QPointF(1000, 5);
    QTest::newRow("in a gap") << QPointF(400, 7) << QPointF(1000, 5);
    QTest::newRow("single-sample chain steps on") << QPointF(1100, 4) << QPointF(1500, 9);
    // With nothing later to move to, the given point itself comes back.
    QTest::newRow("last sample of the last chain") << QPointF(1500, 9) << QPointF(1500, 9);
    // A point that is no sample moves onto one instead of past it: 1050 is midway between 1000 and
    // 1100, and its value 5 equals that of the first.
    QTest::newRow("off a sample inside a chain") << QPointF(1050, 5) << QPointF(1000, 5);
    QTest::newRow("after everything") << QPointF(1700, 1) << QPointF(1700, 1);
}

void TestDataContainerQueries::nextPoint()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, expected);
    DataContainer container;
    fillThreeChains(container);
    QCOMPARE(container.getNextPoint(point), expected);
}

void TestDataContainerQueries::previousPoint_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("within a chain") << QPointF(1100, 4) << QPointF(1000, 5);
    QTest::newRow("first sample, earlier chain") << QPointF(1000, 5) << QPointF(200, 3);
    QTest::newRow("single-sample chain steps back") << QPointF(1500, 9) << QPointF(1100, 4);
    QTest::newRow("in a gap") << QPointF(1300, 0) << QPointF(1100, 4);
    QTest::newRow("first sample of the first chain") << QPointF(0, 1) << QPointF(0, 1);
    // With no earlier sample the given point comes back, even though it is not a stored one.
    QTest::newRow("before everything") << QPointF(-50, 1) << QPointF(-50, 1);
}

void TestDataContainerQueries::previousPoint()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, expected);
    DataContainer container;
    fillThreeChains(container);
    QCOMPARE(container.getPreviousPoint(point), expected);
}

// Where two chains overlap, a point at the end of one moves to the nearest sample of the
// other chain covering its time.
void TestDataContainerQueries::overlappingChainsAnswerFromTheOtherChain()
{
    DataContainer container;
    container.addPacket(packet(0, {1, 1, 1, 1}));
    // Samples at 260 and 360 overlap the first chain, which runs from 0 to 300, and the two stay
    // separate.
    container.addPacket(packet(260, {8, 8}));
    QCOMPARE(container.count(), 2);
    // The second chain covers 300, and its sample at 260 is 40 away against 60 for 360, so the
    // next point can lie earlier in time.
    QCOMPARE(container.getNextPoint(QPointF(300, 1)), QPointF(260, 8));
    QCOMPARE(container.getPreviousPoint(QPointF(260, 8)), QPointF(300, 1));
    // 260 is not the end of its own chain, so the ordinary step within the chain applies.
    QCOMPARE(container.getNextPoint(QPointF(260, 8)), QPointF(360, 8));
}

void TestDataContainerQueries::emptyContainerAnswers()
{
    DataContainer container;
    // The closest point of nothing is a default QPointF, (0,0), whereas the stepping queries hand
    // the given point back.
    QCOMPARE(container.getClosestPoint(QPointF(5, 5)), QPointF());
    QCOMPARE(container.getNextPoint(QPointF(5, 5)), QPointF(5, 5));
    QCOMPARE(container.getPreviousPoint(QPointF(5, 5)), QPointF(5, 5));
    container.lockForRead();
    QVERIFY(container.packetsForRange(0, 10).isEmpty());
    QVERIFY(container.packetsLeftForTime(10).isEmpty());
    container.unlock();
}

// A sample at t = 0 with value 0 is a stored point, not "no point".
void TestDataContainerQueries::realSampleAtTheOriginIsAPoint()
{
    DataContainer container;
    // Samples lie at -200, -100, 0 and 100. Code that took a (0,0) answer for "nothing found"
    // would miss the third one.
    container.addPacket(packet(-200, {6, 7, 0, 3}));
    container.addPacket(packet(5000, {1}));
    QCOMPARE(container.getClosestPoint(QPointF(10, 0.5)), QPointF(0, 0));
    QCOMPARE(container.getNextPoint(QPointF(-100, 7)), QPointF(0, 0));
    QCOMPARE(container.getPreviousPoint(QPointF(100, 3)), QPointF(0, 0));
    QCOMPARE(container.getNextPoint(QPointF(0, 0)), QPointF(100, 3));
    QCOMPARE(container.getPreviousPoint(QPointF(0, 0)), QPointF(-100, 7));
}

HALVOREN_TEST_MAIN(TestDataContainerQueries)
#include "tst_datacontainerqueries.moc"
