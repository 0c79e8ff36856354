/*
 * Runs the Butterworth filter instance on small synthetic blocks and compares what the blocks then
 * serve with stored scipy references, with other instances or with hand-worked values. A test
 * builds an instance, wraps raw samples in a packet and a Data block, lets the filter work on that
 * block in place, and reads the samples back. The instance keeps its state between blocks, so a
 * test either reuses one on purpose or makes a new one. Coefficients and warm-up details are
 * checked through the debug log, so the log capture has to exist before the block that triggers
 * the message.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "data/Data.h"
#include "processing/filter/CButterworthFilterInstance.h"
#include "processing/filter/CFilterFactory.h"
#include "processing/filter/IFilter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <memory>

using namespace Halvoren::Core::Log;

// Lets the enum travel through the test tables, whose columns and QFETCH store values by their Qt
// metatype.
Q_DECLARE_METATYPE(FilterType)

namespace {

// The sensitivity is the factor from raw to physical values: raw 4 at 0.5 is served as 2. Here the
// values stay raw; nothing is scaled before the block is read or filtered.
DataPacket packet(double fe, const QVector<double>& values, double sensitivity = 1.0, double t0 = 0.0)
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

// Reads sample by sample through the block's own accessor, so tests see what a consumer of the
// block would see and not an internal buffer of the filter.
QVector<double> served(const Data& block)
{
    QVector<double> values;
    for (int i = 0; i < block.count(); ++i)
        values << block.value(i);
    return values;
}

// Qt's JSON conversions fall back instead of failing: a value that is not an array gives an empty
// vector, and an element that is not a number gives 0.0.
QVector<double> toVector(const QJsonValue& array)
{
    QVector<double> values;
    for (const QJsonValue& v : array.toArray())
        values << v.toDouble();
    return values;
}

// Any name other than the two tested ones falls back to low-pass, so a new type in the reference
// files needs its own branch here or it would be run as a low-pass.
FilterType filterType(const QString& name)
{
    if (name == QLatin1String("HighPass"))
        return HighPass;
    if (name == QLatin1String("BandPass"))
        return BandPass;
    return LowPass;
}

// The sampling rate is not given here. It comes with the packet of the first block, which is why
// tests have to push samples through before they can look at a design.
std::unique_ptr<CButterworthFilterInstance> instance(FilterType type, double fmin, double fmax, int order = 2)
{
    auto filter = std::make_unique<CButterworthFilterInstance>();
    filter->setFilterParameter(type, fmin, fmax, order);
    return filter;
}

// The filter is taken by reference and keeps its state from call to call, so successive calls act
// as consecutive blocks of one signal. The block itself is new for each call and its timestamp
// stays at 0, so continuity comes from the filter's state alone.
QVector<double> filtered(IFilterInstance& filter, double fe, const QVector<double>& values, double sensitivity = 1.0)
{
    Data block(packet(fe, values, sensitivity));
    filter.filter(block);
    return served(block);
}

// A signal with content at several frequencies, so every filter type changes it.
QVector<double> testSignal(int n)
{
    // At 100 Hz the two sines lie near 0.8 Hz (0.05 rad per sample) and 14.3 Hz (0.9 rad per
    // sample). The offset of 3 gives a constant part and i % 7 a small sawtooth that repeats after
    // 7 samples.
    QVector<double> values;
    for (int i = 0; i < n; ++i)
        values << 3.0 + std::sin(i * 0.05) + 0.5 * std::sin(i * 0.9) + (i % 7) * 0.1;
    return values;
}

// The bound is absolute near zero and relative for large values: with a tolerance of 1e-9, an
// expected 0 allows 1e-9 and an expected 999 allows 1e-6. A failure here returns from this helper
// only, so the calling test goes on to its next statement.
void compareClose(const QVector<double>& actual, const QVector<double>& expected, double tolerance)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance * (1.0 + std::abs(expected[i])))
            QFAIL(qPrintable(QStringLiteral("sample %1: %2 instead of %3")
                                 .arg(i)
                                 .arg(actual[i], 0, 'g', 17)
                                 .arg(expected[i], 0, 'g', 17)));
    }
}

// Both lists stay empty when no design was logged, so the size comparisons in the tests fail
// instead of passing over nothing.
struct Design
{
    QVector<double> an;
    QVector<double> bn;
};

// The last design the filter logged, with its 6 significant digits.
Design loggedDesign(const LogCapture& capture)
{
    // The literal text between the two groups stops the greedy first one, so each capture holds
    // one comma-separated list.
    const QRegularExpression pattern(QStringLiteral("computeCoefficients, an = \\((.*)\\), bn = \\((.*)\\)"));
    const auto parse = [](const QString& list) {
        QVector<double> values;
        for (const QString& v : list.split(QLatin1Char(',')))
            values << v.toDouble();
        return values;
    };
    Design design;
    for (const LogCapture::Entry& entry : capture.entries()) {
        // Later matches overwrite earlier ones, so after a change of sampling rate the result is
        // the newest design. Only debug entries count.
        const QRegularExpressionMatch match = pattern.match(entry.message);
        if (entry.level == LogLevels::Debug && match.hasMatch())
            design = {parse(match.captured(1)), parse(match.captured(2))};
    }
    return design;
}

} // namespace

// Qt Test runs initTestCase first, and for a test slot it calls the slot of the same name ending
// in _data beforehand to fill the rows. That naming is the only link between the two, so they have
// to be renamed together.
class TestButterworthFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    // A shared table with no test of its own name. The two scipy tests below forward their _data
    // slots to it and so run over the same designs.
    void matchesScipy_data();
    void coefficientsMatchScipy();
    void coefficientsMatchScipy_data() { matchesScipy_data(); }
    void impulseAndStepResponsesMatchScipy();
    void impulseAndStepResponsesMatchScipy_data() { matchesScipy_data(); }

    void everyOrderAndCutOffStaysOnScipysCascade_data();
    void everyOrderAndCutOffStaysOnScipysCascade();
    void highPassFromRestDecaysAsDesigned();
    void warmUpStartsInTheSteadyStateOfTheFirstSample();
    void twoBlocksInTurnEqualTheirConcatenation_data();
    void twoBlocksInTurnEqualTheirConcatenation();
    void resetStartsAFreshWarmUp();
    void samplingFrequencyChangeKeepsTheState();
    void filtersPhysicalValues();
    void warmUpSteps_data();
    void warmUpSteps();
    void startValue_data();
    void startValue();
    void unusableDesignsAreRefused_data();
    void unusableDesignsAreRefused();
    void factoryMakesSecondOrderFilters_data();
    void factoryMakesSecondOrderFilters();

private:
    // One entry for each reference design, with its parameters, coefficients, inputs and
    // responses.
    QJsonArray m_cases;
    // The whole root object is kept and not only its list of cases, because the sampling rate and
    // the number of samples stand beside that list and hold for all of its cases.
    QJsonObject m_cascades;
};

// Reads both reference files once for the whole run. Malformed JSON parses to an empty object and
// so to zero cases, which would leave tests without rows; the minimum counts turn that into a
// failure here, and Qt Test then skips the tests.
void TestButterworthFilter::initTestCase()
{
    QFile file(TestSetup::testData(QStringLiteral("butterworth/butterworth_reference.json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_cases = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("cases")).toArray();
    QVERIFY(m_cases.size() >= 6);

    QFile cascades(TestSetup::testData(QStringLiteral("butterworth/sos_reference.json")));
    QVERIFY(cascades.open(QIODevice::ReadOnly));
    m_cascades = QJsonDocument::fromJson(cascades.readAll()).object();
    QVERIFY(m_cascades.value(QStringLiteral("cases")).toArray().size() >= 90);
}

// The row carries the complete JSON object, so tests pick the fields they need and a new field
// needs no new column.
void TestButterworthFilter::matchesScipy_data()
{
    QTest::addColumn<QJsonObject>("reference");
    for (const QJsonValue& c : m_cases)
        QTest::newRow(qPrintable(c.toObject().value(QStringLiteral("name")).toString())) << c.toObject();
}

// The designed coefficients, as the filter logs them (6 significant digits).
void TestButterworthFilter::coefficientsMatchScipy()
{
    QFETCH(QJsonObject, reference);
    LogCapture capture;
    auto filter = instance(filterType(reference.value(QStringLiteral("type")).toString()),
                           reference.value(QStringLiteral("fmin")).toDouble(),
                           reference.value(QStringLiteral("fmax")).toDouble(),
                           reference.value(QStringLiteral("order")).toInt());
    // The output is ignored: two samples are enough to bring the sampling rate to the filter and
    // make it compute and log its design.
    filtered(*filter, reference.value(QStringLiteral("fe")).toDouble(), {0.0, 1.0});

    // scipy's b is our numerator (an), its a our denominator (bn).
    const Design design = loggedDesign(capture);
    const QVector<double>& an = design.an;
    const QVector<double>& bn = design.bn;
    const QVector<double> numerator = toVector(reference.value(QStringLiteral("numerator")));
    const QVector<double> denominator = toVector(reference.value(QStringLiteral("denominator")));
    QCOMPARE(an.size(), numerator.size());
    QCOMPARE(bn.size(), denominator.size());
    for (int k = 0; k < an.size(); ++k) {
        // Six significant digits can be off by up to 5e-6 of the value, so 1e-5 leaves room for
        // the rounding. The absolute 1e-12 is for coefficients that are zero, such as every second
        // one in a band-pass numerator, where a relative bound would allow nothing.
        QVERIFY2(std::abs(an[k] - numerator[k]) <= 1e-5 * std::abs(numerator[k]) + 1e-12, qPrintable(QString::number(k)));
        QVERIFY2(std::abs(bn[k] - denominator[k]) <= 1e-5 * std::abs(denominator[k]) + 1e-12,
                 qPrintable(QString::number(k)));
    }
}

// Both responses from rest pin every coefficient to full precision.
void TestButterworthFilter::impulseAndStepResponsesMatchScipy()
{
    QFETCH(QJsonObject, reference);
    const FilterType type = filterType(reference.value(QStringLiteral("type")).toString());
    const double fmin = reference.value(QStringLiteral("fmin")).toDouble();
    const double fmax = reference.value(QStringLiteral("fmax")).toDouble();
    const int order = reference.value(QStringLiteral("order")).toInt();
    const double fe = reference.value(QStringLiteral("fe")).toDouble();

    // Each response gets its own instance, since the state left by the impulse would otherwise run
    // on into the step.
    auto impulseFilter = instance(type, fmin, fmax, order);
    compareClose(filtered(*impulseFilter, fe, toVector(reference.value(QStringLiteral("impulseInput")))),
                 toVector(reference.value(QStringLiteral("impulseResponse"))), 1e-9);
    auto stepFilter = instance(type, fmin, fmax, order);
    compareClose(filtered(*stepFilter, fe, toVector(reference.value(QStringLiteral("stepInput")))),
                 toVector(reference.value(QStringLiteral("stepResponse"))), 1e-9);
}

void TestButterworthFilter::everyOrderAndCutOffStaysOnScipysCascade_data()
{
    QTest::addColumn<QJsonObject>("reference");
    for (const QJsonValue& c : m_cascades.value(QStringLiteral("cases")).toArray()) {
        const QJsonObject reference = c.toObject();
        // The label is built from the design itself, in the form "BandPass order 2, 1-5 Hz", so a
        // failing row names its parameters.
        QTest::addRow("%s order %d, %g-%g Hz", qPrintable(reference.value(QStringLiteral("type")).toString()),
                      reference.value(QStringLiteral("order")).toInt(),
                      reference.value(QStringLiteral("fmin")).toDouble(),
                      reference.value(QStringLiteral("fmax")).toDouble())
            << reference;
    }
}

// Orders 1 to 8 down to cut-offs of 1e-6 of the rate, where one high-order recursion
// overflows, fed in blocks of uneven sizes; scipy's cascade of sections is the reference, within
// 1e-9 of the largest output or, for the narrowest low designs, within what one unit in the
// last place of scipy's own coefficients changes.
void TestButterworthFilter::everyOrderAndCutOffStaysOnScipysCascade()
{
    QFETCH(QJsonObject, reference);
    const int samples = m_cascades.value(QStringLiteral("samples")).toInt();
    // The stored values belong to exactly this signal, so changing a term makes the reference
    // useless. The last term is repeatable noise: i = 1 gives 7919 % 101 = 41, hence 0.2 * 41 /
    // 101. The 64-bit product is needed because 7919 * i leaves the 32-bit range beyond i =
    // 271181.
    QVector<double> signal(samples);
    for (int i = 0; i < samples; ++i)
        signal[i] = std::sin(2 * M_PI * 0.013 * i) + 0.5 * std::sin(2 * M_PI * 0.0003 * i)
                    + 0.2 * double((qint64(i) * 7919) % 101) / 101.0;

    auto filter = instance(filterType(reference.value(QStringLiteral("type")).toString()),
                           reference.value(QStringLiteral("fmin")).toDouble(),
                           reference.value(QStringLiteral("fmax")).toDouble(),
                           reference.value(QStringLiteral("order")).toInt());
    const double fe = m_cascades.value(QStringLiteral("fe")).toDouble();
    QVector<double> output;
    // The sizes repeat as a cycle of 4649 samples, and qMin trims the last block to what remains.
    // A single-sample block comes first, so the state has to carry over from the very start.
    const int blockSizes[] = {1, 7, 512, 4096, 33};
    for (int first = 0, b = 0; first < samples; ++b) {
        const int size = qMin(blockSizes[b % 5], samples - first);
        output += filtered(*filter, fe, signal.mid(first, size));
        first += size;
    }

    const QJsonArray indexes = reference.value(QStringLiteral("indexes")).toArray();
    const QVector<double> expected = toVector(reference.value(QStringLiteral("values")));
    const double tolerance = reference.value(QStringLiteral("tolerance")).toDouble();
    // The tolerance comes from the reference file, so its range is checked too: a regenerated file
    // cannot quietly loosen the test to 1e-6 or more.
    QVERIFY(tolerance >= 1e-9 && tolerance < 1e-6);
    // Errors are measured against the largest expected value and not sample by sample, because
    // near a zero crossing a relative bound would shrink to nothing. With an amplitude of 0.5 and
    // a tolerance of 1e-9 the allowed error is 5e-10.
    double amplitude = 0.0;
    for (const double v : expected)
        amplitude = qMax(amplitude, std::abs(v));
    // Only chosen samples are stored: indexes and values are parallel lists, and an index counts
    // from the start of the joined output, not within a block.
    for (int k = 0; k < indexes.size(); ++k) {
        const int index = indexes.at(k).toInt();
        QVERIFY2(std::abs(output[index] - expected[k]) <= tolerance * amplitude,
                 qPrintable(QStringLiteral("sample %1: %2 instead of %3")
                                .arg(index)
                                .arg(output[index], 0, 'g', 17)
                                .arg(expected[k], 0, 'g', 17)));
    }
}

// With fmin above 0 Hz the filter starts from zero, so a constant 3 looks like a step. At 0.5 Hz
// and 100 Hz sampling the leading coefficient is about 0.978, which gives 3 * 0.978 = 2.934 first;
// the output then decays and is close to zero after 2 seconds.
void TestButterworthFilter::highPassFromRestDecaysAsDesigned()
{
    auto filter = instance(HighPass, 0.5, 1.0);
    const QVector<double> out = filtered(*filter, 100.0, QVector<double>(200, 3.0));
    QVERIFY(std::abs(out[0] - 2.934) < 1e-3);
    QVERIFY(std::abs(out[1] - 2.804) < 1e-3);
    QVERIFY(std::abs(out[2] - 2.676) < 1e-3);
    QVERIFY(std::abs(out.last()) < 0.2);
}

// A low-pass started from zero would climb slowly towards 5. Getting 5 from the first output on
// shows that the warm-up has already settled on the first sample.
void TestButterworthFilter::warmUpStartsInTheSteadyStateOfTheFirstSample()
{
    auto filter = instance(LowPass, 0.0, 1.0);
    for (const double v : filtered(*filter, 100.0, QVector<double>(50, 5.0)))
        QVERIFY2(std::abs(v - 5.0) < 1e-9, qPrintable(QString::number(v, 'g', 17)));
}

void TestButterworthFilter::twoBlocksInTurnEqualTheirConcatenation_data()
{
    QTest::addColumn<FilterType>("type");
    QTest::addColumn<double>("fmin");
    QTest::addColumn<double>("fmax");
    QTest::newRow("low-pass") << LowPass << 0.0 << 2.0;
    QTest::newRow("high-pass") << HighPass << 0.5 << 1.0;
    QTest::newRow("band-pass") << BandPass << 1.0 << 5.0;
}

void TestButterworthFilter::twoBlocksInTurnEqualTheirConcatenation()
{
    QFETCH(FilterType, type);
    QFETCH(double, fmin);
    QFETCH(double, fmax);
    const QVector<double> signal = testSignal(1000);

    auto whole = instance(type, fmin, fmax);
    const QVector<double> expected = filtered(*whole, 100.0, signal, 2.5);

    // The cut after 337 samples leaves 663 for the second call. Equality is exact, without a
    // tolerance, so the state handed from block to block has to be the very numbers the uncut run
    // holds.
    auto inTurn = instance(type, fmin, fmax);
    QVector<double> actual = filtered(*inTurn, 100.0, signal.mid(0, 337), 2.5);
    actual += filtered(*inTurn, 100.0, signal.mid(337), 2.5);
    QCOMPARE(actual, expected);
}

void TestButterworthFilter::resetStartsAFreshWarmUp()
{
    const QVector<double> signal = testSignal(300);
    auto filter = instance(BandPass, 1.0, 5.0);
    filtered(*filter, 100.0, signal.mid(0, 150));
    filter->reset();
    // Set up after the first block, so its warm-up is not counted and the single match belongs to
    // the block after the reset.
    LogCapture capture;
    const QVector<double> afterReset = filtered(*filter, 100.0, signal.mid(150));
    QCOMPARE(capture.count(LogLevels::Debug, QStringLiteral("initialize, nInit = 10000")), 1);

    auto fresh = instance(BandPass, 1.0, 5.0);
    QCOMPARE(afterReset, filtered(*fresh, 100.0, signal.mid(150)));
}

void TestButterworthFilter::samplingFrequencyChangeKeepsTheState()
{
    auto filter = instance(LowPass, 0.0, 1.0);
    filtered(*filter, 100.0, QVector<double>(100, 4.0));
    // Set up after the 100 Hz block, so the design and the missing warm-up both concern the switch
    // to 50 Hz. A new rate calls for new coefficients but must not restart the filter, which would
    // put a jump into a running signal.
    LogCapture capture;
    const QVector<double> out = filtered(*filter, 50.0, QVector<double>(10, 4.0));
    QVERIFY(capture.contains(LogLevels::Debug, QStringLiteral("computeCoefficients, an = ")));
    QVERIFY(!capture.contains(LogLevels::Debug, QStringLiteral("initialize")));
    // A constant input stays constant through the new coefficients.
    for (const double v : out)
        QVERIFY(std::abs(v - 4.0) < 1e-9);
}

// Scaling by the sensitivity has to come before filtering and only once. The negative factor makes
// a forgotten scaling show as a flipped sign, and the exact comparison also rejects filtering
// first and scaling afterwards if the rounding differs.
void TestButterworthFilter::filtersPhysicalValues()
{
    const QVector<double> signal = testSignal(100);
    QVector<double> physical;
    for (const double v : signal)
        physical << v * -3.0;
    auto scaled = instance(HighPass, 0.5, 1.0);
    auto direct = instance(HighPass, 0.5, 1.0);
    QCOMPARE(filtered(*scaled, 100.0, signal, -3.0), filtered(*direct, 100.0, physical));
}

// From 0.1 Hz upwards 10000 steps are expected. Below it the rows follow 1 / fe: 1 / 0.05 = 20,
// while 1 / 1e-9 would be a billion steps and is held to 10000.
void TestButterworthFilter::warmUpSteps_data()
{
    QTest::addColumn<double>("fe");
    QTest::addColumn<int>("steps");
    QTest::newRow("100 Hz") << 100.0 << 10000;
    QTest::newRow("exactly 0.1 Hz") << 0.1 << 10000;
    QTest::newRow("0.05 Hz") << 0.05 << 20;
    QTest::newRow("far below, bounded") << 1e-9 << 10000;
}

void TestButterworthFilter::warmUpSteps()
{
    QFETCH(double, fe);
    QFETCH(int, steps);
    LogCapture capture;
    // A cut-off of a tenth of the rate is a fifth of the Nyquist frequency at any rate, so the
    // design stays usable in all rows and only the number of steps varies.
    auto filter = instance(LowPass, 0.0, fe / 10.0);
    filtered(*filter, fe, {1.0, 2.0});
    QVERIFY(capture.contains(LogLevels::Debug, QStringLiteral("CAnBnFilterInstance::initialize, nInit = %1").arg(steps)));
}

void TestButterworthFilter::startValue_data()
{
    QTest::addColumn<FilterType>("type");
    QTest::addColumn<double>("fmin");
    QTest::addColumn<double>("expected");
    // First raw sample 4 at sensitivity 0.5.
    QTest::newRow("low-pass") << LowPass << 0.5 << 2.0;
    // A filter that begins at 0 Hz keeps the constant part, so it starts from the first physical
    // value, 4 * 0.5 = 2. With fmin above 0 Hz a constant is filtered out and the settled output
    // is 0. The low-pass ignores fmin, as its row with 0.5 shows.
    QTest::newRow("high-pass from 0 Hz") << HighPass << 0.0 << 2.0;
    QTest::newRow("band-pass from 0 Hz") << BandPass << 0.0 << 2.0;
    QTest::newRow("high-pass above 0 Hz") << HighPass << 0.5 << 0.0;
    QTest::newRow("band-pass above 0 Hz") << BandPass << 1.0 << 0.0;
}

void TestButterworthFilter::startValue()
{
    QFETCH(FilterType, type);
    QFETCH(double, fmin);
    QFETCH(double, expected);
    LogCapture capture;
    auto filter = instance(type, fmin, 5.0);
    filtered(*filter, 100.0, {4.0, 4.0}, 0.5);
    QVERIFY(capture.contains(LogLevels::Debug,
                             QStringLiteral("CAnBnFilterInstance::initialize, initValue = %1").arg(expected)));
}

void TestButterworthFilter::unusableDesignsAreRefused_data()
{
    QTest::addColumn<FilterType>("type");
    QTest::addColumn<double>("fmin");
    QTest::addColumn<double>("fmax");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // At 100 Hz the Nyquist frequency is 50 Hz.
    QTest::newRow("low-pass at Nyquist") << LowPass << 0.0 << 50.0;
    QTest::newRow("low-pass above Nyquist") << LowPass << 0.0 << 80.0;
    QTest::newRow("low-pass at 0 Hz") << LowPass << 0.0 << 0.0;
    QTest::newRow("low-pass NaN") << LowPass << 0.0 << nan;
    // A high-pass is judged by fmin alone, so its rows keep fmax at a harmless 1.0.
    QTest::newRow("high-pass at Nyquist") << HighPass << 50.0 << 1.0;
    QTest::newRow("high-pass negative") << HighPass << -1.0 << 1.0;
    QTest::newRow("band-pass fmin = fmax") << BandPass << 5.0 << 5.0;
    QTest::newRow("band-pass fmin > fmax") << BandPass << 6.0 << 5.0;
    QTest::newRow("band-pass above Nyquist") << BandPass << 1.0 << 60.0;
    // The cast makes a value outside the three types used in this table, to reach the filter's
    // handling of a type it has no design for.
    QTest::newRow("unknown type") << static_cast<FilterType>(3) << 1.0 << 5.0;
}

void TestButterworthFilter::unusableDesignsAreRefused()
{
    QFETCH(FilterType, type);
    QFETCH(double, fmin);
    QFETCH(double, fmax);
    LogCapture capture;
    auto filter = instance(type, fmin, fmax);
    const QVector<double> signal = testSignal(20);
    Data block(packet(100.0, signal, 2.0));
    block.setFilterValues(QVector<double>(20, 99.0)); // stale values must not survive
    // The same block goes through twice with an unchanged design, which is what separates one
    // warning per design from one per block.
    filter->filter(block);
    filter->filter(block);

    QVector<double> physical;
    for (const double v : signal)
        physical << v * 2.0;
    QCOMPARE(served(block), physical);
    // The block's maximum has to follow the served values as well. The physical samples stay below
    // about 10.2, so a maximum still taken from the stale values would show up as 99.
    QCOMPARE(block.maxValue(), *std::max_element(physical.cbegin(), physical.cend()));
    // Refused once per design, not once per block.
    QCOMPARE(capture.count(LogLevels::Warn), 1);
}

// An order n design has n + 1 coefficients, so second order gives 3. A band-pass doubles the order
// to 4 and has 5.
void TestButterworthFilter::factoryMakesSecondOrderFilters_data()
{
    QTest::addColumn<FilterType>("type");
    QTest::addColumn<int>("coefficients");
    QTest::newRow("low-pass") << LowPass << 3;
    QTest::newRow("high-pass") << HighPass << 3;
    QTest::newRow("band-pass") << BandPass << 5;
}

void TestButterworthFilter::factoryMakesSecondOrderFilters()
{
    QFETCH(FilterType, type);
    QFETCH(int, coefficients);
    // The defaults are pinned as well: filtering is off, and the preset is a low-pass from 0 to 1
    // Hz.
    const FilteringParameters defaults;
    QVERIFY(!defaults.isFilteringEnabled);
    QCOMPARE(defaults.filterType, LowPass);
    QCOMPARE(defaults.fmin, 0.0);
    QCOMPARE(defaults.fmax, 1.0);

    FilteringParameters parameters;
    parameters.filterType = type;
    parameters.fmin = 1.0;
    parameters.fmax = 5.0;
    // The caller owns both the filter and the instance it creates. The instance is declared second
    // and is therefore destroyed first.
    std::unique_ptr<IFilter> filter(CFilterFactory().createFilter(parameters));
    std::unique_ptr<IFilterInstance> running(filter->createInstance());
    LogCapture capture;
    filtered(*running, 100.0, {1.0, 2.0});
    QCOMPARE(loggedDesign(capture).an.size(), coefficients);
    QCOMPARE(loggedDesign(capture).bn.size(), coefficients);
}

// The Q_OBJECT class is defined in this source file and not in a header, so the moc output has to
// be included below it.
HALVOREN_TEST_MAIN(TestButterworthFilter)
#include "tst_butterworthfilter.moc"
