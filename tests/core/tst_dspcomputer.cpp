/*
 * Checks the Welch spectrum that DSPComputer makes from a DataContainer against reference tables,
 * closed-form levels and its own results on simpler input. Helpers cut a plain vector of physical
 * values into packets, file them in a container and run a fresh computer on it, leaving the tests
 * to compare the DSPResult. The table-driven Welch tests read their rows from text files whose
 * records are consumed strictly in order. Window counts and plan creation are checked by counting
 * log messages, so the wording of those messages matters. FFT plans outlive a single computer, so
 * lengths used by one test can affect another.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "data/DataContainer.h"
#include "processing/dsp/DSPComputer.h"

#include <QFile>
#include <QRunnable>
#include <QThreadPool>

#include <cmath>
#include <limits>

using namespace Halvoren::Core::Log;

// Lets the enum travel through a QVariant, which addColumn() and QFETCH use for the expected
// codes; it has to stand at global scope, ahead of their use.
Q_DECLARE_METATYPE(DSPResult::DSPResultCode)

namespace {
const double startTime = 1.6e12; // ms since the epoch
// Shape factor handed to gausswin(); it puts the end weights at exp(-alpha * alpha / 2), which is
// 0.0625.
const double alpha = 2.3548200450309493;

// Files `values` (physical) into the container as a run at `fe`, delivered in blocks of 100
// samples whose raw values are twice the physical ones (sensitivity 0.5).
void addRun(DataContainer& container, const QVector<double>& values, double fe, double start)
{
    QList<DataPacket> packets;
    // Timestamps come from the sample index, so the blocks follow on without a gap: at 20 Hz the
    // second starts 100 * 1000 / 20 = 5000 ms after the first. The last block may be shorter.
    for (int first = 0; first < values.size(); first += 100) {
        DataPacket packet;
        packet.nodeId = 1;
        packet.frequency = fe;
        packet.timestamp = start + first * 1000.0 / fe;
        packet.unit = QStringLiteral("Pa");
        packet.sensibility = 0.5;
        // Doubling here and the sensitivity of 0.5 cancel out, so a computer that ignored the
        // sensitivity would be off by 10 * log10(4), about 6 dB.
        for (double value : values.mid(first, 100))
            packet.values.append(value * 2.0);
        packets.append(packet);
    }
    container.addPackets(packets);
}

// A container holding `values` as one chain.
QSharedPointer<DataContainer> chainOf(const QVector<double>& values, double fe, double start = startTime)
{
    QSharedPointer<DataContainer> container(new DataContainer);
    container->setNodeIdentifier(1);
    addRun(*container, values, fe, start);
    return container;
}

// Uses a new DSPComputer per call, so nothing kept in the object carries over to the next result;
// the cached FFT plans still do.
DSPResult compute(const QSharedPointer<DataContainer>& container, double tstart, double tend, double window,
                  double overlap, bool smoothing)
{
    DSPComputer computer;
    computer.setDataContainer(container);
    computer.computeDSP(tstart, tend, window, overlap, smoothing);
    return computer.result();
}

DSPResult computeWhole(const QSharedPointer<DataContainer>& container, double window, double overlap, bool smoothing)
{
    return compute(container, container->tStart(), container->tEnd(), window, overlap, smoothing);
}

QVector<double> readValues(QFile& file, int count)
{
    QVector<double> values;
    while (values.size() < count && !file.atEnd())
        values.append(file.readLine().trimmed().toDouble());
    return values;
}

// The fields of the next "case" line of a reference table; empty at its end.
QStringList nextCase(QFile& file)
{
    // Skips lines that do not open a case and leaves the file just after the header. A matching
    // line gives at least one field, so an empty list can only mean the end.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String("case ")))
            return line.mid(5).split(QLatin1Char('|'));
    }
    return QStringList();
}

// The first bin whose level differs from the reference's, told; empty when none does.
QString firstDifference(const QVector<double>& levels, const QVector<double>& reference)
{
    if (levels.size() != reference.size())
        return QStringLiteral("%1 levels instead of %2").arg(levels.size()).arg(reference.size());
    for (int k = 0; k < reference.size(); ++k) {
        if (std::abs(levels.at(k) - reference.at(k)) > 1e-6)
            return QStringLiteral("bin %1: %2 dB instead of %3 dB")
                .arg(k)
                .arg(levels.at(k), 0, 'g', 17)
                .arg(reference.at(k), 0, 'g', 17);
    }
    return QString();
}

// A fixed-length run of a deterministic sine plus wobble, for tests that only need data.
QVector<double> someSignal(int count)
{
    QVector<double> values(count);
    // The products run in double from left to right, 1.91 * i first, so i * i is never formed as
    // an int and long signals do not overflow.
    for (int i = 0; i < count; ++i)
        values[i] = std::sin(0.37 * i) + 0.1 * std::cos(1.91 * i * i);
    return values;
}
}

// Qt Test runs the private slots in this order and pairs each _data slot with the test of the same
// name. There is no init(), so tests build their own containers.
class TestDSPComputer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesScipyWelch_data();
    void matchesScipyWelch();
    void matchesScipyWelchOverUnbrokenRuns_data();
    void matchesScipyWelchOverUnbrokenRuns();
    void resultCodes_data();
    void resultCodes();
    void eachRateIsARunOfItsOwn();
    void windowPlanning_data();
    void windowPlanning();
    void lastPointEntersTheWindow();
    void constantSignalPutsItsPowerAtZeroHertz();
    void silenceIsToldNotDrawn();
    void windowsWithNonFiniteSamplesAreLeftOut_data();
    void windowsWithNonFiniteSamplesAreLeftOut();
    void rangeInsideTheChain();
    void smoothingHelpers();
    void plansAreCachedPerLength();
    void computersRunConcurrently();
};

void TestDSPComputer::matchesScipyWelch_data()
{
    QTest::addColumn<double>("window");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<bool>("smoothing");
    QTest::addColumn<QVector<double>>("levels");

    QFile file(TestSetup::testData("dsp/welch-levels.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Fields 0 to 4 of a header are the row name, window share, overlap, smoothing flag and FFT
    // length; field 6 is the number of levels that follow.
    for (QStringList fields = nextCase(file); !fields.isEmpty(); fields = nextCase(file)) {
        QCOMPARE(fields.size(), 7);
        const QVector<double> levels = readValues(file, fields.at(6).toInt());
        QCOMPARE(levels.size(), fields.at(6).toInt());
        // A real signal of N points has N / 2 + 1 distinct bins, so a 400-point window gives 201
        // levels; a table that breaks this fails before it becomes a row.
        QCOMPARE(levels.size(), fields.at(4).toInt() / 2 + 1);
        QTest::newRow(qPrintable(fields.at(0)))
            << fields.at(1).toDouble() << fields.at(2).toDouble() << (fields.at(3) == QLatin1String("1")) << levels;
    }
}

void TestDSPComputer::matchesScipyWelch()
{
    QFETCH(double, window);
    QFETCH(double, overlap);
    QFETCH(bool, smoothing);
    QFETCH(QVector<double>, levels);

    QFile file(TestSetup::testData("dsp/welch-signal.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QVector<double> signal = readValues(file, 400);
    QCOMPARE(signal.size(), 400);
    const QSharedPointer<DataContainer> container = chainOf(signal, 20.0);

    // The chain's own bounds, and a view wider than the chain, analyse the same points.
    const QList<QPair<double, double>> ranges = {{container->tStart(), container->tEnd()},
                                                 {container->tStart() - 5000.0, container->tEnd() + 5000.0}};
    for (const auto& range : ranges) {
        const DSPResult result = compute(container, range.first, range.second, window, overlap, smoothing);
        QCOMPARE(result.resultCode, DSPResult::NO_ERROR);
        QCOMPARE(result.fe, 20.0);
        const QString difference = firstDifference(result.data, levels);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
}

void TestDSPComputer::matchesScipyWelchOverUnbrokenRuns_data()
{
    QTest::addColumn<double>("window");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<double>("viewStart"); // ms after the first run's origin
    QTest::addColumn<double>("viewEnd");
    QTest::addColumn<QList<QVector<double>>>("runs"); // each: fe, start (ms), samples...
    QTest::addColumn<double>("fe");
    QTest::addColumn<int>("windowLength");
    QTest::addColumn<QVector<int>>("counts"); // analysed, short, other rate, windows
    QTest::addColumn<QVector<double>>("levels");

    QFile file(TestSetup::testData("dsp/welch-runs.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    for (QStringList fields = nextCase(file); !fields.isEmpty(); fields = nextCase(file)) {
        QCOMPARE(fields.size(), 14);
        // The samples of the runs come before the levels in the file, so the runs must be read
        // first.
        QList<QVector<double>> runs;
        for (int r = 0; r < fields.at(9).toInt(); ++r) {
            // Drops the four characters that open a run line, leaving rate, start in ms and sample
            // count.
            const QStringList run = QString::fromUtf8(file.readLine()).trimmed().mid(4).split(QLatin1Char('|'));
            QCOMPARE(run.size(), 3);
            QVector<double> samples = readValues(file, run.at(2).toInt());
            QCOMPARE(samples.size(), run.at(2).toInt());
            // Prepending the start and then the rate yields rate, start, samples, the layout the
            // test takes apart with at(0), at(1) and mid(2).
            samples.prepend(run.at(1).toDouble());
            samples.prepend(run.at(0).toDouble());
            runs.append(samples);
        }
        const QVector<double> levels = readValues(file, fields.at(8).toInt());
        QCOMPARE(levels.size(), fields.at(8).toInt());
        // The streaming order follows the addColumn() calls, not the order of the header: the rate
        // is field 7 and the window length field 5.
        QTest::newRow(qPrintable(fields.at(0)))
            << fields.at(1).toDouble() << fields.at(2).toDouble() << fields.at(3).toDouble() << fields.at(4).toDouble()
            << runs << fields.at(7).toDouble() << fields.at(5).toInt()
            << QVector<int>{fields.at(10).toInt(), fields.at(11).toInt(), fields.at(12).toInt(), fields.at(13).toInt()}
            << levels;
    }
}

// Views with gaps and with a change of rate: every unbroken run of the rate that covers most
// of the view counts, each with its own windows, none across a gap; an independent Welch on
// the same runs gives the same levels.
void TestDSPComputer::matchesScipyWelchOverUnbrokenRuns()
{
    QFETCH(double, window);
    QFETCH(double, overlap);
    QFETCH(double, viewStart);
    QFETCH(double, viewEnd);
    QFETCH(QList<QVector<double>>, runs);
    QFETCH(double, fe);
    QFETCH(QVector<int>, counts);
    QFETCH(QVector<double>, levels);

    QSharedPointer<DataContainer> container(new DataContainer);
    container->setNodeIdentifier(1);
    for (const QVector<double>& run : runs)
        addRun(*container, run.mid(2), run.at(0), startTime + run.at(1));

    LogCapture log;
    const DSPResult result = compute(container, startTime + viewStart, startTime + viewEnd, window, overlap, false);
    QCOMPARE(result.resultCode, DSPResult::NO_ERROR);
    QCOMPARE(result.fe, fe);
    QTEST(int(result.fftLength), "windowLength");
    // The number of windows is checked through the trace message, so rewording that message breaks
    // this test and windowPlanning().
    QCOMPARE(log.count(LogLevels::Trace, QStringLiteral(" -> FFT count : %1").arg(counts.at(3))), 1);
    QCOMPARE(result.analysedRuns.size(), counts.at(0));
    QCOMPARE(result.shortRuns.size(), counts.at(1));
    QCOMPARE(result.otherRateRuns.size(), counts.at(2));
    // What the levels cover lies in the view, in time order.
    QVector<DSPResult::Run> covered = result.analysedRuns;
    covered << result.shortRuns << result.otherRateRuns;
    for (const DSPResult::Run& run : qAsConst(covered)) {
        QVERIFY(run.tStart >= startTime + viewStart && run.tEnd <= startTime + viewEnd);
        QVERIFY(run.tStart <= run.tEnd);
    }
    for (int r = 1; r < result.analysedRuns.size(); ++r)
        QVERIFY(result.analysedRuns.at(r - 1).tEnd < result.analysedRuns.at(r).tStart);
    const QString difference = firstDifference(result.data, levels);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestDSPComputer::resultCodes_data()
{
    QTest::addColumn<QVector<double>>("values"); // empty: no container at all
    QTest::addColumn<double>("fromStart");       // ms after the chain's start
    QTest::addColumn<double>("toStart");
    QTest::addColumn<double>("window");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<DSPResult::DSPResultCode>("code");

    const QVector<double> second = someSignal(100); // 1 s at 100 Hz
    QTest::newRow("no container") << QVector<double>() << 0.0 << 990.0 << 0.5 << 0.5 << DSPResult::NO_DATA;
    QTest::newRow("range before the chain") << second << -5000.0 << -10.0 << 0.5 << 0.5 << DSPResult::NO_DATA;
    QTest::newRow("range after the chain") << second << 1000.0 << 2000.0 << 0.5 << 0.5 << DSPResult::NO_DATA;
    // The window would hold about 0.9 of a point, less than one sample.
    QTest::newRow("window below one point") << second << 0.0 << 990.0 << 0.009 << 0.0 << DSPResult::NOT_ENOUGH_DATA;
    // 5 ms is half the 10 ms between samples, so the view is too narrow for a window of even one
    // point.
    QTest::newRow("range within one sample") << second << 100.0 << 105.0 << 1.0 << 0.0 << DSPResult::NOT_ENOUGH_DATA;
    // An overlap of 1 would start the next window where the last one began, so the windows would
    // never advance.
    QTest::newRow("overlap of 1") << second << 0.0 << 990.0 << 0.5 << 1.0 << DSPResult::INVALID_PARAMETERS;
    QTest::newRow("overlap above 1") << second << 0.0 << 990.0 << 0.5 << 1.5 << DSPResult::INVALID_PARAMETERS;
    QTest::newRow("negative overlap") << second << 0.0 << 990.0 << 0.5 << -0.1 << DSPResult::INVALID_PARAMETERS;
    QTest::newRow("window of 0") << second << 0.0 << 990.0 << 0.0 << 0.0 << DSPResult::INVALID_PARAMETERS;
    QTest::newRow("window above 1") << second << 0.0 << 990.0 << 1.5 << 0.0 << DSPResult::INVALID_PARAMETERS;
    QTest::newRow("reversed range") << second << 990.0 << 0.0 << 0.5 << 0.0 << DSPResult::INVALID_PARAMETERS;
    // NaN fails every ordered comparison, so a check for values below 0 or above 1 would not catch
    // it; it has to be rejected all the same.
    QTest::newRow("not a number") << second << 0.0 << 990.0 << std::nan("") << 0.0 << DSPResult::INVALID_PARAMETERS;
}

void TestDSPComputer::resultCodes()
{
    QFETCH(QVector<double>, values);
    QFETCH(double, fromStart);
    QFETCH(double, toStart);
    QFETCH(double, window);
    QFETCH(double, overlap);

    DSPComputer computer;
    if (!values.isEmpty())
        computer.setDataContainer(chainOf(values, 100.0));
    // A result of an earlier computation never survives a failed one.
    if (!values.isEmpty()) {
        computer.computeDSP(startTime, startTime + 990.0, 1.0, 0.0, false);
        QCOMPARE(computer.result().resultCode, DSPResult::NO_ERROR);
    }
    computer.computeDSP(startTime + fromStart, startTime + toStart, window, overlap, false);
    QTEST(computer.result().resultCode, "code");
    QVERIFY(computer.result().data.isEmpty());
}

void TestDSPComputer::eachRateIsARunOfItsOwn()
{
    // One chain whose second block runs at another rate (it starts within the first
    // block's continuity allowance), and a clean chain 10 s later at 50 Hz.
    QSharedPointer<DataContainer> container(new DataContainer);
    container->setNodeIdentifier(1);
    QList<DataPacket> packets;
    DataPacket first{1, 100.0, startTime, "Pa", 1.0, someSignal(100)};
    // Starts exactly where the next 100 Hz sample would fall after the one at 990 ms, so both
    // blocks join one chain. Its samples are 12.5 ms apart and last 1.25 s, the final one lying at
    // 1000 + 99 * 12.5 = 2237.5 ms.
    DataPacket second{1, 80.0, startTime + 1000.0, "Pa", 1.0, someSignal(100)};
    DataPacket clean{1, 50.0, startTime + 10000.0, "Pa", 1.0, someSignal(64)};
    packets << first << second << clean;
    container->addPackets(packets);
    // Two chains, not three: a change of rate alone does not split a chain when filing, so the
    // computer has to find the boundary inside it.
    QCOMPARE(container->count(), 2);

    // The 50-Hz run covers the longest time (1.28 s against 1.25 s and 1 s).
    LogCapture log;
    DSPResult result = compute(container, startTime, startTime + 20000.0, 1.0, 0.0, false);
    QCOMPARE(result.resultCode, DSPResult::NO_ERROR);
    QCOMPARE(result.fe, 50.0);
    QCOMPARE(result.data.size(), 33);
    QCOMPARE(result.analysedRuns.size(), 1);
    QCOMPARE(result.otherRateRuns.size(), 2);
    QCOMPARE(result.otherRateRuns.at(0).fe, 100.0);
    QCOMPARE(result.otherRateRuns.at(0).tStart, startTime);
    QCOMPARE(result.otherRateRuns.at(0).tEnd, startTime + 990.0);
    QCOMPARE(result.otherRateRuns.at(1).fe, 80.0);
    QCOMPARE(result.otherRateRuns.at(1).tEnd, startTime + 1000.0 + 99 * 12.5);
    QCOMPARE(log.count(LogLevels::Debug, "Changement de fréquence d'échantillonnage de 100 Hz à 80 Hz"), 1);

    // A view holding 1 s at 100 Hz and half a second at 80 Hz: the spectrum of the 100-Hz
    // block, as if it were alone.
    result = compute(container, startTime, startTime + 1500.0, 1.0, 0.0, false);
    QCOMPARE(result.resultCode, DSPResult::NO_ERROR);
    QCOMPARE(result.fe, 100.0);
    QCOMPARE(result.data, computeWhole(chainOf(someSignal(100), 100.0), 1.0, 0.0, false).data);
    QCOMPARE(result.otherRateRuns.size(), 1);

    // A view within the 80-Hz block holds no 100-Hz sample: none is named as left out.
    result = compute(container, startTime + 1100.0, startTime + 2200.0, 1.0, 0.0, false);
    QCOMPARE(result.resultCode, DSPResult::NO_ERROR);
    QCOMPARE(result.fe, 80.0);
    QCOMPARE(result.otherRateRuns.size(), 0);
    QCOMPARE(result.analysedRuns.size(), 1);
    QVERIFY(result.analysedRuns.at(0).tStart >= startTime + 1100.0);
}

void TestDSPComputer::windowPlanning_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("window");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<int>("windowLength");
    QTest::addColumn<int>("windowCount");

    QTest::newRow("one window") << 1000 << 1.0 << 0.0 << 1000 << 1;
    // 0.1 of 10000 points is 1000, and half overlap moves on by 500: (10000 - 1000) / 500 + 1 = 19
    // windows.
    QTest::newRow("tenth, half overlap") << 10000 << 0.1 << 0.5 << 1000 << 19;
    // The length is cut down, not rounded up; ten windows of 99 use 990 points, and the 9 left
    // over are too few for another.
    QTest::newRow("99.9 points give 99") << 999 << 0.1 << 0.0 << 99 << 10;
    QTest::newRow("one-point windows") << 100 << 0.01 << 0.0 << 1 << 100;
}

void TestDSPComputer::windowPlanning()
{
    QFETCH(int, points);
    QFETCH(double, window);
    QFETCH(double, overlap);
    QFETCH(int, windowLength);
    QFETCH(int, windowCount);

    LogCapture log;
    const DSPResult result = computeWhole(chainOf(someSignal(points), 100.0), window, overlap, false);
    QCOMPARE(result.resultCode, DSPResult::NO_ERROR);
    QCOMPARE(result.fe, 100.0);
    QCOMPARE(result.data.size(), windowLength / 2 + 1);
    QCOMPARE(result.fftLength, unsigned(windowLength));
    QCOMPARE(log.count(LogLevels::Trace, QStringLiteral(" -> FFT count : %1").arg(windowCount)), 1);
    QCOMPARE(log.count(LogLevels::Trace, QStringLiteral(" -> FFT Data size : %1").arg(windowLength)), 1);
}

void TestDSPComputer::lastPointEntersTheWindow()
{
    // Only the chain's last point carries power: it must show in the spectrum.
    QVector<double> values(1000, 0.0);
    values.last() = 1.0;
    const DSPResult result = computeWhole(chainOf(values, 100.0), 1.0, 0.0, false);

    QCOMPARE(result.resultCode, DSPResult::NO_ERROR);
    QCOMPARE(result.data.size(), 501);
    // The weights are 0.5 * (1 - cos(2 * pi * i / 1001)) for i from 1 to 1000, so neither end is
    // zero. The last is only about 1e-5, but with everything else silent it sets the whole
    // spectrum; a window ending in zero, or one point short, would leave no power at all.
    const double lastWeight = 0.5 * (1.0 - std::cos(2.0 * M_PI * 1000.0 / 1001.0));
    double norm = 0.0;
    for (int i = 1; i <= 1000; ++i)
        norm += std::pow(0.5 * (1.0 - std::cos(2.0 * M_PI * i / 1001.0)), 2);
    // A single weighted impulse has a flat spectrum.
    QVERIFY(std::abs(result.data.at(0) - 10.0 * std::log10(lastWeight * lastWeight / (norm * 100.0))) < 1e-9);
    // Bin 250 lies between zero and the top bin, so its negative-frequency twin is folded onto it:
    // the factor 2 lifts it about 3 dB above bin 0. Dividing by norm times the 100 Hz rate makes
    // the level a power density.
    QVERIFY(std::abs(result.data.at(250) - 10.0 * std::log10(2.0 * lastWeight * lastWeight / (norm * 100.0))) < 1e-9);
}

void TestDSPComputer::constantSignalPutsItsPowerAtZeroHertz()
{
    const double c = 3.0;
    const DSPResult result = computeWhole(chainOf(QVector<double>(1000, c), 100.0), 1.0, 0.0, false);
    QCOMPARE(result.resultCode, DSPResult::NO_ERROR);

    // With all samples equal to c, bin 0 is c times the sum of the weights, squared, over norm
    // times the rate. The weights sum to 500.5 and their squares to 375.375, which gives 9 * 500.5
    // * 500.5 / 37537.5 = 60.06, or about 17.8 dB.
    double sum = 0.0;
    double norm = 0.0;
    for (int i = 1; i <= 1000; ++i) {
        const double w = 0.5 * (1.0 - std::cos(2.0 * M_PI * i / 1001.0));
        sum += w;
        norm += w * w;
    }
    QVERIFY(std::abs(result.data.at(0) - 10.0 * std::log10(c * c * sum * sum / (norm * 100.0))) < 1e-9);
    // Bins 1 and 2 are skipped because the window spreads part of the constant into the bins next
    // to zero.
    for (int k = 3; k < result.data.size(); ++k)
        QVERIFY(result.data.at(k) < result.data.at(0) - 60.0);
}

void TestDSPComputer::silenceIsToldNotDrawn()
{
    // A dead input has no level to draw on a decibel scale: a code says so.
    for (bool smoothing : {false, true}) {
        const DSPResult result = computeWhole(chainOf(QVector<double>(500, 0.0), 100.0), 0.5, 0.5, smoothing);
        QCOMPARE(result.resultCode, DSPResult::ZERO_SIGNAL);
        QVERIFY(result.data.isEmpty());
    }
    // A single non-zero sample is a spectrum, its empty bins at the floor.
    QVector<double> impulse(500, 0.0);
    impulse[250] = 1e-3;
    const DSPResult result = computeWhole(chainOf(impulse, 100.0), 1.0, 0.0, false);
    QCOMPARE(result.resultCode, DSPResult::NO_ERROR);
    // A lone impulse has a flat spectrum, here between about -103 and -100 dB, so each bin must
    // lie strictly above the floor.
    for (double level : result.data)
        QVERIFY(level > DSPComputer::minimumLevel);
}

void TestDSPComputer::rangeInsideTheChain()
{
    // 1000 points at 100 Hz; a view from before the chain to 5 s in analyses the points
    // from the chain's start to the view's right edge.
    const QVector<double> values = someSignal(1000);
    const QSharedPointer<DataContainer> container = chainOf(values, 100.0);
    const DSPResult partial = compute(container, startTime - 3000.0, startTime + 5000.0, 1.0, 0.0, false);
    // 5 s at 100 Hz are 500 points, samples 0 to 499; the sample at exactly 5000 ms is not among
    // them.
    const DSPResult head = computeWhole(chainOf(values.mid(0, 500), 100.0), 1.0, 0.0, false);
    QCOMPARE(partial.resultCode, DSPResult::NO_ERROR);
    QCOMPARE(partial.data, head.data);

    // A view inside the chain starts at the sample at or before its left edge.
    const DSPResult inner = compute(container, startTime + 2005.0, startTime + 7000.0, 1.0, 0.0, false);
    // 2005 ms falls between samples 200 and 201, so the run opens at 200. The view lasts 4995 ms,
    // or 499.5 sample periods, which makes 499 points, samples 200 to 698.
    const DSPResult middle = computeWhole(chainOf(values.mid(200, 499), 100.0), 1.0, 0.0, false);
    QCOMPARE(inner.data, middle.data);
}

void TestDSPComputer::smoothingHelpers()
{
    const QVector<double> window = DSPComputer::gausswin(5, alpha);
    QCOMPARE(window.size(), 5);
    QCOMPARE(window.at(0), std::exp(-alpha * alpha / 2.0));
    QCOMPARE(window.at(4), window.at(0));
    QCOMPARE(window.at(3), window.at(1));
    QCOMPARE(window.at(2), 1.0);
    QCOMPARE(DSPComputer::gausswin(1, alpha), QVector<double>({std::exp(-alpha * alpha / 2.0)}));

    QVector<double> levels;
    for (int i = 0; i < 40; ++i)
        levels.append(1.0 + (i % 3));
    const QVector<double> original = levels;
    // A width of zero or less yields an empty vector, not an unsmoothed copy.
    QVERIFY(DSPComputer::smooth<double>(levels, 0.0).isEmpty());
    QVERIFY(DSPComputer::smooth<double>(levels, -1.0).isEmpty());
    const QVector<double> smoothed = DSPComputer::smooth<double>(levels, 0.1);
    QCOMPARE(levels, original);
    QCOMPARE(smoothed.size(), 40);
    // The lowest three bins pass through unsmoothed; averaging begins at index 3.
    QCOMPARE(smoothed.mid(0, 3), original.mid(0, 3));
    // Bin 4 (counted from 1) averages bins 3 to 5 with Gaussian weights.
    const QVector<double> g = DSPComputer::gausswin(3, alpha);
    // Indices 2, 3 and 4 hold 3, 1 and 2. With weights 0.0625, 1 and 0.0625 the average is (0.1875
    // + 1 + 0.125) / 1.125, about 1.167; dividing by the sum of the weights keeps the scale of the
    // levels.
    QCOMPARE(smoothed.at(3), (original.at(2) * g.at(0) + original.at(3) * g.at(1) + original.at(4) * g.at(2))
                                 / (g.at(0) + g.at(1) + g.at(2)));
    // Wide smoothing stays inside the data.
    QCOMPARE(DSPComputer::smooth<double>(levels, 3.0).size(), 40);
}

void TestDSPComputer::plansAreCachedPerLength()
{
    // Half of 674 points is the 337 named in the message. No earlier test in the process may leave
    // a plan of that length cached, or the first count would be 0.
    const QSharedPointer<DataContainer> container = chainOf(someSignal(674), 100.0);
    const QString created = QStringLiteral("Création du plan FFT de taille 337");
    LogCapture log;
    const DSPResult first = computeWhole(container, 0.5, 0.5, false);
    // A second computer finds the plan made for the first, so the cache is shared between objects.
    const DSPResult second = computeWhole(container, 0.5, 0.5, false);
    QCOMPARE(second.data, first.data);
    QCOMPARE(log.count(LogLevels::Debug, created), 1);

    // The cache is bounded: enough other lengths push the plan out, and it is made again.
    for (int points = 401; points < 401 + 20; ++points)
        computeWhole(chainOf(someSignal(points), 100.0), 1.0, 0.0, false);
    // Has to run before the count, since this call is what makes the plan again; the levels must
    // not depend on it.
    QCOMPARE(computeWhole(container, 0.5, 0.5, false).data, first.data);
    QCOMPARE(log.count(LogLevels::Debug, created), 2);
}

void TestDSPComputer::computersRunConcurrently()
{
    QList<QSharedPointer<DataContainer>> containers;
    QVector<DSPResult> expected;
    // Lengths run from 900 to 1061 points and window shares from 0.2 to 0.39, so the threads ask
    // for different FFT lengths at once.
    for (int i = 0; i < 24; ++i) {
        containers.append(chainOf(someSignal(900 + 7 * i), 100.0));
        expected.append(computeWhole(containers.last(), 0.2 + 0.01 * (i % 20), 0.5, true));
    }

    // Never resized, so the pointers handed to the tasks stay valid, and each task writes an
    // element of its own. Being declared before the pool, it is destroyed after it; the pool's
    // destructor waits for its tasks, so an early return below leaves none writing to freed
    // memory.
    QVector<DSPResult> results(containers.size());
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    for (int i = 0; i < containers.size(); ++i) {
        DSPResult* result = &results[i];
        pool.start([container = containers.at(i), window = 0.2 + 0.01 * (i % 20), result] {
            *result = computeWhole(container, window, 0.5, true);
        });
    }
    QVERIFY(pool.waitForDone(30000));
    for (int i = 0; i < containers.size(); ++i) {
        QCOMPARE(results.at(i).resultCode, DSPResult::NO_ERROR);
        QCOMPARE(results.at(i).data, expected.at(i).data);
    }
}

void TestDSPComputer::windowsWithNonFiniteSamplesAreLeftOut_data()
{
    QTest::addColumn<QList<int>>("badSamples");
    QTest::addColumn<double>("badValue");
    QTest::addColumn<DSPResult::DSPResultCode>("code");
    QTest::addColumn<int>("cleanHalf"); // -1: none
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("one NaN in the first window") << QList<int>{0} << nan << DSPResult::NO_ERROR << 1;
    QTest::newRow("+inf in the second window") << QList<int>{7000} << inf << DSPResult::NO_ERROR << 0;
    QTest::newRow("-inf at the last sample") << QList<int>{9999} << -inf << DSPResult::NO_ERROR << 0;
    // Sample 5000 is the first of the second window, so both windows are hit.
    QTest::newRow("NaN in both windows") << QList<int>{10, 5000} << nan << DSPResult::NON_FINITE_DATA << -1;
}

// Two windows of 5000 samples: a window holding a non-finite sample is left out and said
// so, the spectrum being that of the clean window alone; with no clean window, a code.
void TestDSPComputer::windowsWithNonFiniteSamplesAreLeftOut()
{
    QFETCH(QList<int>, badSamples);
    QFETCH(double, badValue);
    QFETCH(DSPResult::DSPResultCode, code);
    QFETCH(int, cleanHalf);
    const double fe = 100.0;
    const QVector<double> clean = someSignal(10000);
    QVector<double> signal = clean;
    for (const int index : badSamples)
        signal[index] = badValue;

    const DSPResult result = computeWhole(chainOf(signal, fe), 0.5, 0.0, false);
    QCOMPARE(result.resultCode, code);
    // Each bad sample of a row sits in a window of its own, so the two counts are equal; a row
    // with two bad samples in one window would break this.
    QCOMPARE(result.excludedWindowCount, unsigned(badSamples.size()));
    if (cleanHalf < 0) {
        QVERIFY(result.data.isEmpty());
        return;
    }
    // The clean half is one window of 5000 points, filed at its original time: the second half
    // starts 5000 * 1000 / 100 = 50000 ms later. The levels agree only if the average is taken
    // over the windows kept, since dividing by both would lower them by about 3 dB.
    const DSPResult alone =
        computeWhole(chainOf(clean.mid(cleanHalf * 5000, 5000), fe, startTime + cleanHalf * 5000 * 1000.0 / fe), 1.0,
                     0.0, false);
    QCOMPARE(alone.resultCode, DSPResult::NO_ERROR);
    QCOMPARE(result.data.size(), alone.data.size());
    for (int k = 0; k < result.data.size(); ++k) {
        QVERIFY2(std::isfinite(result.data[k]), qPrintable(QString::number(k)));
        QVERIFY2(std::abs(result.data[k] - alone.data[k]) < 1e-9, qPrintable(QString::number(k)));
    }
}

HALVOREN_TEST_MAIN(TestDSPComputer)
#include "tst_dspcomputer.moc"
