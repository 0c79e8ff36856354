#include "TestSetup.h"

#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "visualization/ChainSamples.h"

#include <QDateTime>
#include <QTest>

#include <algorithm>

// The samples of a leap second (23:59:60 UTC) are timed, as the miniSEED library times them, in
// the first second after the midnight that follows it, where that second's own samples lie:
// the view draws them within the last half sample period before that midnight, in order, and
// every other sample at its time.

namespace {

constexpr double Rate = 100.0;
constexpr double Period = 1000.0 / Rate;
constexpr int SamplesPerPacket = 100;

const double Midnight = double(QDateTime(QDate(2017, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());

struct DrawnSample
{
    double time;
    double value;
};

// Every sample the view draws, chain by chain, in each chain's order.
QVector<DrawnSample> drawnSamples(DataContainer& container)
{
    QVector<DrawnSample> drawn;
    container.lockForRead();
    for (const ContinuousDataPacket* chain : container.packets()) {
        const ChainSamples samples(*chain, 0, chain->count() - 1, nullptr);
        for (int k = 0; k < samples.count(); ++k)
            drawn.append({samples.time(k), samples.value(k)});
    }
    container.unlock();
    return drawn;
}

} // namespace

class TestLeapSecondDrawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leapSecondIsDrawnBeforeTheNextSecond_data();
    void leapSecondIsDrawnBeforeTheNextSecond();
};

void TestLeapSecondDrawing::leapSecondIsDrawnBeforeTheNextSecond_data()
{
    // Packets of one second each, their first sample's time from the midnight (the library's,
    // counting no leap second) and whether they hold the leap second.
    QTest::addColumn<QList<double> >("startsFromMidnightMs");
    QTest::addColumn<QList<bool> >("leapSecond");
    QTest::newRow("records at whole seconds")
        << QList<double>({-1000.0, 0.0, 0.0, 1000.0}) << QList<bool>({false, true, false, false});
    QTest::newRow("records across the leap second")
        << QList<double>({-1500.0, -500.0, 500.0, 500.0}) << QList<bool>({false, true, true, false});
    QTest::newRow("a packet holding seconds 59, 60 and 0")
        << QList<double>({-1000.0, 1000.0}) << QList<bool>({true, false});
}

void TestLeapSecondDrawing::leapSecondIsDrawnBeforeTheNextSecond()
{
    QFETCH(QList<double>, startsFromMidnightMs);
    QFETCH(QList<bool>, leapSecond);
    DataContainer container;
    // The time each sample is drawn at, by value; NaN for those of the leap second.
    QMap<double, double> expected;
    QList<double> leapValues;
    for (int p = 0; p < startsFromMidnightMs.size(); ++p) {
        DataPacket packet;
        packet.nodeId = 1;
        packet.frequency = Rate;
        packet.unit = QStringLiteral("Pa");
        packet.sensibility = 1.0;
        packet.timestamp = Midnight + startsFromMidnightMs.at(p);
        packet.leapSecond = leapSecond.at(p);
        // The last row's first packet holds three seconds.
        const int count = startsFromMidnightMs.size() == 2 && p == 0 ? 3 * SamplesPerPacket : SamplesPerPacket;
        for (int i = 0; i < count; ++i) {
            const double value = p * 1000 + i;
            packet.values << value;
            const double libraryTime = packet.timestamp + i * Period;
            if (!packet.leapSecond || libraryTime < Midnight) {
                expected.insert(value, libraryTime);
            } else if (libraryTime < Midnight + 1000.0) {
                expected.insert(value, qQNaN());
                leapValues << value;
            } else {
                expected.insert(value, libraryTime - 1000.0);
            }
        }
        container.addPacket(packet);
    }

    const QVector<DrawnSample> drawn = drawnSamples(container);
    QCOMPARE(drawn.size(), expected.size());
    QList<double> drawnLeapValues;
    double lastLeapTime = -qInf();
    for (const DrawnSample& sample : drawn) {
        QVERIFY2(expected.contains(sample.value), qPrintable(QString::number(sample.value)));
        const double time = expected.value(sample.value);
        if (!qIsNaN(time)) {
            QVERIFY2(qAbs(sample.time - time) < 1e-6, qPrintable(QString::number(sample.value)));
            continue;
        }
        const QString where = QStringLiteral("%1 drawn %2 ms from the midnight").arg(sample.value).arg(sample.time - Midnight);
        QVERIFY2(sample.time >= Midnight - Period / 2 && sample.time < Midnight, qPrintable(where));
        QVERIFY2(sample.time > lastLeapTime, qPrintable(where));
        lastLeapTime = sample.time;
        drawnLeapValues << sample.value;
    }
    std::sort(drawnLeapValues.begin(), drawnLeapValues.end());
    QCOMPARE(drawnLeapValues, leapValues);
}

HALVOREN_TEST_MAIN(TestLeapSecondDrawing)
#include "tst_leapseconddrawing.moc"
