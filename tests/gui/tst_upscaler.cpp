/*
 * Checks eightfold upsampling of a float signal against a reference cascade, both through the
 * streaming Upscaler and through the random-access LazyUpscaler. For n samples there are 8n - 7
 * values, input sample i standing at index 8i. The helpers build signals in double, narrow them
 * for the code under test, and stream() makes the streaming calls zone by zone. Further tests
 * cover the warnings logged for calls out of order, which LogCapture collects, and the counts of
 * chained doubling stages.
 */
#include "HalfBandReference.h"
#include "LogCapture.h"
#include "TestSetup.h"

#include "visualization/LazyUpscaler.h"
#include "visualization/Upscaler.h"
#include "visualization/X2Upscaler.h"
#include "visualization/InputDataProvider.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

typedef std::vector<double> Signal;

// Narrows to float, the type the upsamplers take; the reference must then be given asFloats() of
// the same signal.
Array<float> toArray(const Signal& signal)
{
    Array<float> values(static_cast<int>(signal.size()));
    for (int i = 0; i < values.count(); ++i)
        values[i] = static_cast<float>(signal[static_cast<size_t>(i)]);
    return values;
}

// The float values the upsamplers actually see, widened back for the reference.
Signal asFloats(const Signal& signal)
{
    // Without this the rounding of the input would count as an upsampling error: 0.1, for
    // instance, reaches the upsamplers as about 0.10000000149.
    Signal rounded;
    for (double v : signal)
        rounded.push_back(static_cast<float>(v));
    return rounded;
}

// The 0.3 phase keeps the first sample off the offset: sine(24, 0.02, 5.0, 1.0) starts at 1 + 5
// sin(0.3), about 2.48. Frequencies are in cycles per sample, so 0.5 is the limit.
Signal sine(int n, double cyclesPerSample, double amplitude, double offset)
{
    Signal signal(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        signal[static_cast<size_t>(i)] = offset + amplitude * std::sin(2.0 * M_PI * cyclesPerSample * i + 0.3);
    return signal;
}

Signal noise(int n)
{
    // The fixed seed gives the same samples at each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(5);
    std::normal_distribution<double> gauss(0.0, 100.0);
    Signal signal(static_cast<size_t>(n));
    for (double& v : signal)
        v = gauss(random);
    return signal;
}

Signal step(int n)
{
    // The jump comes at n / 2: with 300 samples, 0 to 149 hold -3 and 150 to 299 hold 7.
    Signal signal(static_cast<size_t>(n), -3.0);
    for (int i = n / 2; i < n; ++i)
        signal[static_cast<size_t>(i)] = 7.0;
    return signal;
}

// Every value of u through the streaming calls, in the order they are meant for.
std::vector<float> stream(Upscaler& upscaler)
{
    // lastIndex() is inclusive, hence the + 1: 24 samples give a last index of 184 and 185 values.
    std::vector<float> u(static_cast<size_t>(upscaler.lastIndex() + 1));
    upscaler.initialize();
    int idx = 0;
    for (; idx < Upscaler::StartZoneEnd; ++idx)
        upscaler.startValue(idx, u[static_cast<size_t>(idx)]);
    // Each call writes eight values from idx on, so the loop may stop beyond endZoneStart(). The
    // end loop carries on from wherever it stopped, so no index is skipped or asked twice.
    for (; idx < upscaler.endZoneStart(); idx += 8)
        upscaler.values(idx, u.data() + idx);
    for (; idx <= upscaler.lastIndex(); ++idx)
        upscaler.endValue(idx, u[static_cast<size_t>(idx)]);
    return u;
}

// The largest absolute value, offset included, used to scale the tolerance; an empty signal gives
// 0.
double amplitudeOf(const Signal& signal)
{
    double largest = 0.0;
    for (double v : signal)
        largest = std::max(largest, std::abs(v));
    return largest;
}

} // namespace

// Needed for Signal to serve as a test data column, and has to stand outside any namespace.
Q_DECLARE_METATYPE(Signal)

class TestUpscaler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheReferenceCascade_data();
    void followsTheReferenceCascade();
    void constantInputStaysConstantUpToTheEnds_data();
    void constantInputStaysConstantUpToTheEnds();
    void indexCheckWarnsAndProceeds_data();
    void indexCheckWarnsAndProceeds();
    void doublingCounts();
};

void TestUpscaler::followsTheReferenceCascade_data()
{
    QTest::addColumn<Signal>("signal");
    // 24 samples make 185 values and 25 make 193, so the two rows place the end zone differently.
    QTest::newRow("slow sine, shortest input") << sine(24, 0.02, 5.0, 1.0);
    QTest::newRow("slow sine, one more sample") << sine(25, 0.02, 5.0, 1.0);
    // 0.43 cycles per sample lies close to the 0.5 limit, where errors in the filters' cut-off
    // would show most.
    QTest::newRow("sine near the band edge") << sine(400, 0.43, 2.0, 0.0);
    QTest::newRow("mid-band sine with offset") << sine(1000, 0.11, 1000.0, 20000.0);
    QTest::newRow("white noise") << noise(777);
    QTest::newRow("step") << step(300);
    // Longer than one window of the intermediate stages, so they slide.
    QTest::newRow("long sine") << sine(5000, 0.07, 3.0, -1.0);
}

// The streaming upsampler in all three zones, and the random-access one at its ends and
// at sampled middle indexes, against the scalar cascade.
void TestUpscaler::followsTheReferenceCascade()
{
    QFETCH(Signal, signal);
    const Signal reference = HalfBandReference::upsampled8(asFloats(signal));
    // Relative to the signal's size, because float rounding grows with the values: near 21000 for
    // the row with the large offset, this allows about 0.021.
    const double tolerance = 1e-6 * amplitudeOf(signal);

    Upscaler upscaler(toArray(signal));
    const std::vector<float> u = stream(upscaler);
    // The sizes must agree before the loop, which indexes the reference by positions in u.
    QCOMPARE(u.size(), reference.size());
    QCOMPARE(int(u.size()), 8 * int(signal.size()) - 7);
    for (size_t k = 0; k < u.size(); ++k) {
        if (std::abs(u[k] - reference[k]) > tolerance)
            QFAIL(qPrintable(QStringLiteral("u[%1] = %2, reference %3").arg(k).arg(u[k]).arg(reference[k])));
        // Input samples must come through unchanged. QCOMPARE on floats is relative to the value
        // itself, so for samples near zero this is stricter than the tolerance above.
        if (k % 8 == 0)
            QCOMPARE(u[k], static_cast<float>(signal[k / 8]));
    }

    LazyUpscaler lazy(toArray(signal));
    const int last = upscaler.lastIndex();
    // Checks each index below 200 and, once a stride lands there, each of the last 200; between
    // them it moves by 97. As 97 is 1 modulo 8, successive strides go through all eight positions
    // between input samples, which a multiple of 8 would not do.
    for (int k = 0; k <= last; k += (k < 200 || k > last - 200) ? 1 : 97) {
        if (std::abs(lazy.getValue(k) - reference[static_cast<size_t>(k)]) > tolerance)
            QFAIL(qPrintable(QStringLiteral("lazy u[%1] = %2, reference %3")
                                 .arg(k).arg(lazy.getValue(k)).arg(reference[static_cast<size_t>(k)])));
    }
}

void TestUpscaler::constantInputStaysConstantUpToTheEnds_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("value");
    // The shortest length used here and a longer one; the negative value also shows that the bound
    // does not depend on sign.
    QTest::newRow("24 samples") << 24 << 3.5;
    QTest::newRow("200 samples") << 200 << -1250.0;
}

// The cascade must not overshoot where the chain really starts or ends.
void TestUpscaler::constantInputStaysConstantUpToTheEnds()
{
    QFETCH(int, count);
    QFETCH(double, value);
    const Signal signal(static_cast<size_t>(count), value);
    Upscaler upscaler(toArray(signal));
    const std::vector<float> u = stream(upscaler);
    LazyUpscaler lazy(toArray(signal));
    for (size_t k = 0; k < u.size(); ++k) {
        if (k % 8 == 0)
            QCOMPARE(u[k], static_cast<float>(value));
        // The absolute value keeps the bound positive for -1250, where it is 0.00125.
        QVERIFY2(std::abs(u[k] - value) <= 1e-6 * std::abs(value), qPrintable(QString::number(k)));
        QVERIFY(std::abs(lazy.getValue(static_cast<int>(k)) - value) <= 1e-6 * std::abs(value));
    }
}

void TestUpscaler::indexCheckWarnsAndProceeds_data()
{
    // Calls as (kind, index): s start value, v block of eight, e end value.
    QTest::addColumn<QString>("calls");
    // In the order they are logged; the first number is the index expected, the second the one
    // given.
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("in order") << "s0 s1 s2" << QStringList();
    QTest::newRow("start value skipped") << "s0 s2" << QStringList{"Upscaler::startValue, unexpected idx 1 vs 2"};
    // A fresh upscaler expects index 0, so even orderly blocks warn at the first one. After 24 it
    // expects 24 + 8 = 32, and v32 passes silently.
    QTest::newRow("blocks in order") << "v24 v32" << QStringList{"Upscaler::values, unexpected idx 0 vs 24"};
    QTest::newRow("block skipped") << "v24 v40"
                                   << QStringList{"Upscaler::values, unexpected idx 0 vs 24",
                                                  "Upscaler::values, unexpected idx 32 vs 40"};
    QTest::newRow("block at an odd index") << "v24 v33"
                                           << QStringList{"Upscaler::values, unexpected idx 0 vs 24",
                                                          "Upscaler::values, unexpected idx 32 vs 33"};
    // After a warning the count resumes from the index given: 400 was answered, so 401 is expected
    // next.
    QTest::newRow("end value going back") << "e400 e300"
                                          << QStringList{"Upscaler::endValue, unexpected idx 0 vs 400",
                                                         "Upscaler::endValue, unexpected idx 401 vs 300"};
    QTest::newRow("block going back") << "v64 v24"
                                      << QStringList{"Upscaler::values, unexpected idx 0 vs 64",
                                                     "Upscaler::values, unexpected idx 72 vs 24"};
}

// A call out of order is logged at warning level and still answers the index it was given.
void TestUpscaler::indexCheckWarnsAndProceeds()
{
    QFETCH(QString, calls);
    QFETCH(QStringList, warnings);
    // 60 samples give indexes 0 to 472, enough for every call in the rows, up to e400.
    const Signal signal = sine(60, 0.05, 10.0, 2.0);
    const Signal reference = HalfBandReference::upsampled8(asFloats(signal));
    LogCapture log;
    Upscaler upscaler(toArray(signal));
    upscaler.initialize();
    for (const QString& call : calls.split(QLatin1Char(' '))) {
        const int idx = call.mid(1).toInt();
        float out[8];
        // Start and end values fill out[0] only; the comparison below must not read the seven
        // unset entries.
        int produced = 1;
        if (call.startsWith(QLatin1Char('s'))) {
            upscaler.startValue(idx, out[0]);
        } else if (call.startsWith(QLatin1Char('v'))) {
            upscaler.values(idx, out);
            produced = 8;
        } else {
            upscaler.endValue(idx, out[0]);
        }
        // An absolute bound, suited to this signal, whose values stay between -8 and 12.
        for (int k = 0; k < produced; ++k)
            QVERIFY(std::abs(out[k] - reference[static_cast<size_t>(idx + k)]) <= 1e-5);
    }
    QStringList logged;
    for (const LogCapture::Entry& entry : log.entries()) {
        // Matched letter for letter, so that messages of other loggers do not count.
        if (entry.loggerName == QLatin1String("UspcaleCache")) {
            QCOMPARE(entry.level, 30000);
            logged << entry.message;
        }
    }
    // Comparing whole lists also fails on an extra warning or a wrong order, and requires silence
    // for the row in order.
    QCOMPARE(logged, warnings);
}

void TestUpscaler::doublingCounts()
{
    // Parentheses matter in Signal(30, 1.0): braces would make two samples, not thirty. Each stage
    // is given a pointer to the one before, so the declaration order also keeps every source alive
    // longer than its reader.
    InputDataProvider input(toArray(Signal(30, 1.0)));
    X2Upscaler x2(&input);
    X2Upscaler x4(&x2);
    X2Upscaler x8(&x4);
    // A stage turns n values into 2n - 1, adding one between each pair: 30, 59, 117, then 233,
    // which is 8 * 30 - 7.
    QCOMPARE(x2.count(), 59);
    QCOMPARE(x8.count(), 8 * 30 - 7);
}

HALVOREN_TEST_MAIN(TestUpscaler)
#include "tst_upscaler.moc"
