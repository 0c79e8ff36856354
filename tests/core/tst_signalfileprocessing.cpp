/*
 * Checks CSignal's operations in memory, the transforms of CFft and the filters of CFirFilter,
 * without any file. Small signals with known values are built by the helpers below, changed by one
 * or more operations and compared with results worked out by hand. Many tests keep working on the
 * same signal, so a later expectation depends on the calls before it and their order matters.
 * Integer results are compared exactly; transforms and filters are held to a tolerance, with the
 * disturbed edges left out for filters and frequency changes.
 */
#include "TestSetup.h"

#include "signalfile/CFft.h"
#include "signalfile/CFirFilter.h"
#include "signalfile/CSignal.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace Halvoren::Core::SignalFile;

namespace {

// Values go through SetSample, so for integer types they are rounded and limited on the way in;
// what the signal holds can differ from what was passed.
CSignal signalOf(int type, const std::vector<double>& values, float frequency = 100.0f)
{
    CSignal signal;
    signal.Create(type, frequency, CTime(740000, 0), static_cast<int>(values.size()));
    for (int i = 0; i < static_cast<int>(values.size()); ++i)
        signal.SetSample(i, values[static_cast<std::size_t>(i)]);
    return signal;
}

// A float signal holding a sine of the given frequency and amplitude.
CSignal sine(int count, float frequency, float sineFrequency, float amplitude)
{
    CSignal signal;
    // GenSin takes a length in milliseconds, so the count is converted: 1024 samples at 100 Hz are
    // 10240 ms.
    signal.GenSin(frequency, CTime(740000, 0), static_cast<int>(count * 1000 / frequency), sineFrequency, amplitude);
    return signal;
}

// Takes the samples from `from` up to but not including `to`. The range must not be empty, since
// the sum is divided by its length.
double rms(const CSignal& signal, int from, int to)
{
    double sum = 0;
    for (int i = from; i < to; ++i)
        sum += signal.Sample(i) * signal.Sample(i);
    return std::sqrt(sum / (to - from));
}

} // namespace

class TestSignalFileProcessing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversionsAndGrid()
    {
        CSignal signal;
        signal.Create(CSignal::Float, 3.0f, CTime(740000, 0), 1);
        // EndTime gives a reference, so the end can be moved without touching the samples. 333 ms
        // at 3 Hz is 0.999 of a sample: NbSample cuts it to 0, MsToSample rounds it to 1.
        signal.EndTime() = CTime(740000, 333);
        QCOMPARE(signal.NbSample(), 0);
        QCOMPARE(signal.MsToSample(signal.LengthMs()), 1);
        CSignal tenHz;
        tenHz.Create(CSignal::Long, 10.0f, CTime(740000, 0), 10);
        int ms = 1049;
        tenHz.AdjustMs(ms);
        QCOMPARE(ms, 1000); // whole sample periods, rounded down
        // Negative spans are cut toward zero as well: -1049 gives -1000, not -1100.
        ms = -1049;
        tenHz.AdjustMs(ms);
        QCOMPARE(ms, -1000);
        CTime t(740000, 440);
        tenHz.AdjustTime(t);
        QCOMPARE(t, CTime(740000, 400));
        QCOMPARE(tenHz.SampleToTime(3), CTime(740000, 300));
        QCOMPARE(QByteArray(tenHz.SampleName()), QByteArray("long"));
    }

    void samplesRoundAndSaturate()
    {
        // Halves round away from zero, values out of range stop at the limits and NaN becomes 0. A
        // plain cast of the last three would be undefined in C++.
        CSignal shorts = signalOf(CSignal::Short, {2.5, -2.5, 1e9, -1e9, std::nan("")});
        QCOMPARE(shorts.Sample(0), 3.0);
        QCOMPARE(shorts.Sample(1), -3.0);
        QCOMPARE(shorts.Sample(2), 32767.0);
        QCOMPARE(shorts.Sample(3), -32768.0);
        QCOMPARE(shorts.Sample(4), 0.0);
        QCOMPARE(shorts.Sample(99), 0.0); // outside the buffer
    }

    void statistics()
    {
        CSignal values = signalOf(CSignal::Long, {3, 7, 7, -5, 1});
        int index = -1;
        QCOMPARE(values.Max(&index), 7.0);
        // Of equal maxima the first is reported: 7 stands at 1 and 2, and the index is 1.
        QCOMPARE(index, 1);
        QCOMPARE(values.Min(&index), -5.0);
        QCOMPARE(index, 3);
        QCOMPARE(values.AbsMax(), 7.0);
        CSignal pair = signalOf(CSignal::Float, {-5, 1});
        // The largest magnitude comes from the negative sample, so the maximum alone would give 1.
        QCOMPARE(pair.AbsMax(), 5.0);
        QCOMPARE(pair.Avg(), -2.0);
        // Removing the average of -2 turns {-5, 1} into {-3, 3}. The second sample then goes 3 * 2
        // + 1 = 7.
        pair.NoOffset();
        QCOMPARE(pair.Sample(0), -3.0);
        pair *= 2.0;
        pair += 1.0;
        QCOMPARE(pair.Sample(1), 7.0);
        // An empty signal has an average of 0, not the NaN that 0 / 0 would give.
        QCOMPARE(CSignal().Avg(), 0.0);
    }

    void addAndConcat()
    {
        CSignal a = signalOf(CSignal::Long, {1, 2, 3, 4});
        const CSignal b = signalOf(CSignal::Long, {10, 20, 30, 40});
        QCOMPARE(a.Add(b, 1), 0);
        QCOMPARE(a.Sample(3), 44.0);
        // A second argument of 0 subtracts where 1 adds, so this undoes the call above: 44 - 40 =
        // 4.
        QCOMPARE(a.Add(b, 0), 0);
        QCOMPARE(a.Sample(3), 4.0);
        QCOMPARE(a.Add(signalOf(CSignal::Long, {1, 2}), 1), ErrParam);

        QCOMPARE(a.Concat(b), 0);
        QCOMPARE(a.numberOfSamples(), 8);
        QCOMPARE(a.Sample(4), 10.0);
        QCOMPARE(a.Sample(7), 40.0);
        // Eight samples of 10 ms end at 80 ms: appending moves the end and keeps the start.
        QCOMPARE(a.EndTime(), CTime(740000, 80));
        QCOMPARE(a.Concat(signalOf(CSignal::Float, {1})), ErrParam);
    }

    void copyWindowAndMoves()
    {
        CSignal source = signalOf(CSignal::Short, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10.0f);
        CSignal window;
        // Start and length both fall to the 100 ms grid, 250 to 200 and 420 to 400, so samples 2
        // to 5 are copied.
        QCOMPARE(window.Copy(source, CTime(740000, 250), 420), 0);
        QCOMPARE(window.BegTime(), CTime(740000, 200));
        QCOMPARE(window.numberOfSamples(), 4);
        QCOMPARE(window.Sample(0), 2.0);
        QCOMPARE(window.Copy(source, CTime(740000, 800), 5000), 0); // kept inside the source
        QCOMPARE(window.numberOfSamples(), 2);
        QCOMPARE(window.Sample(1), 9.0);

        CSignal moved(source);
        // A later start drops samples: three are removed and seven stay. The earlier start below
        // does not bring them back but puts two zeros in front, so the old first sample is now at
        // index 2.
        QCOMPARE(moved.SetBegTime(CTime(740000, 300)), 0);
        QCOMPARE(moved.numberOfSamples(), 7);
        QCOMPARE(moved.Sample(0), 3.0);
        QCOMPARE(moved.SetBegTime(CTime(740000, 100)), 0); // earlier: zeros in front
        QCOMPARE(moved.numberOfSamples(), 9);
        QCOMPARE(moved.Sample(1), 0.0);
        QCOMPARE(moved.Sample(2), 3.0);
        QCOMPARE(moved.SetBegTime(CTime(740001, 0)), ErrParam);

        QCOMPARE(moved.SetNbSample(12), 0);
        // Twelve samples of 100 ms from the start at 100 ms end at 1300 ms.
        QCOMPARE(moved.EndTime(), CTime(740000, 1300));
        // Shifts the signal in time as a whole: start and end both move by 100 ms, unlike
        // SetBegTime, which cuts or pads the samples.
        moved.NewBegTime(CTime(740000, 0));
        QCOMPARE(moved.EndTime(), CTime(740000, 1200));
        QCOMPARE(moved.SetNbSample(-1), ErrParam);
    }

    void typeConversions()
    {
        const CSignal longs = signalOf(CSignal::Long, {100000, -3});
        CSignal chars;
        QCOMPARE(longs.GenType(CSignal::Char, &chars), 0);
        // Narrowing limits the value to 127; keeping just the low byte of 100000 would give -96.
        QCOMPARE(chars.Sample(0), 127.0);
        QCOMPARE(chars.Sample(1), -3.0);
        CSignal copy(longs);
        QCOMPARE(copy.ConvertToFloat(), 0);
        QCOMPARE(copy.SampleType(), short(CSignal::Float));
        QCOMPARE(copy.Sample(0), 100000.0);
        QCOMPARE(copy.Spectrum(), 0);
        // Spectrum works on float samples and does not convert by itself, so the caller has to
        // call ConvertToFloat first.
        QCOMPARE(CSignal(longs).Spectrum(), ErrNotFloat);
    }

    void windowing()
    {
        CSignal flat = signalOf(CSignal::Float, std::vector<double>(100, 1.0));
        // A taper of 0 samples is allowed and changes nothing.
        QCOMPARE(flat.HanningWindow(0), 0);
        QCOMPARE(flat.Sample(0), 1.0);
        // The taper is applied at both ends, so it can be at most half the signal: two of 51 would
        // overlap within 100 samples.
        QCOMPARE(flat.HanningWindow(51), ErrParam);
        QCOMPARE(flat.HanningWindow(10), 0);
        QCOMPARE(flat.Sample(0), 0.0);
        QCOMPARE(flat.Sample(99), 0.0);
        QCOMPARE(flat.Sample(50), 1.0);
        // Results do not go below 256 here: 10 gives 256 although 16 would hold it.
        QCOMPARE(CFft::Next2Power(10), 256);
        QCOMPARE(CFft::Next2Power(300), 512);
    }

    void realTransformRoundTrip()
    {
        std::vector<float> data(512);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<float>(std::sin(i * 0.3) + 0.25 * std::cos(i * 1.7));
        const std::vector<float> original = data;
        // -1 transforms to frequencies and 1 back. The pair returns the original without a factor
        // applied by the caller, so the scaling is inside RealFft.
        CFft::RealFft(data.data(), 512, -1);
        // A unit-amplitude sine at bin 10 shows as one packed value of magnitude 1.
        std::vector<float> tone(512);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<float>(std::cos(2 * M_PI * 10 * i / 512.0));
        CFft::RealFft(tone.data(), 512, -1);
        // Bin k has its real part at index 2k, so bin 10 is at 20 and bin 11 at 22. A cosine puts
        // its amplitude in the real part; the plain sum would be 512 / 2 = 256, so the result is
        // scaled by 2 / 512.
        QVERIFY(std::fabs(tone[20] - 1.0f) < 1e-4f);
        QVERIFY(std::fabs(tone[22]) < 1e-4f);
        CFft::RealFft(data.data(), 512, 1);
        for (std::size_t i = 0; i < data.size(); ++i)
            QVERIFY(std::fabs(data[i] - original[i]) < 1e-4f);
    }

    void complexTransformMatchesDefinition()
    {
        const int n = 16;
        // The transform counts from 1: element 0 is unused, and value i has its real part at 1 +
        // 2i and its imaginary part at 2 + 2i. Hence the one extra element.
        std::vector<float> data(2 * n + 1, 0.0f);
        for (int i = 0; i < n; ++i)
            data[1 + 2 * i] = static_cast<float>(i % 5);
        std::vector<float> single = data;
        CFft::CplxFft(data.data(), n, -1);
        CFft::CplxFft2(single.data(), n, -1);
        for (int k = 0; k < n; ++k) {
            double re = 0, im = 0;
            for (int i = 0; i < n; ++i) {
                // The expected sum has no factor, so unlike RealFft the forward complex transform
                // is not scaled.
                re += (i % 5) * std::cos(2 * M_PI * i * k / n);
                im -= (i % 5) * std::sin(2 * M_PI * i * k / n);
            }
            QVERIFY(std::fabs(data[1 + 2 * k] - re) < 1e-3);
            QVERIFY(std::fabs(data[2 + 2 * k] - im) < 1e-3);
            QVERIFY(std::fabs(single[1 + 2 * k] - re) < 1e-3);
        }
    }

    void bandFilters_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("complex transform") << 0;
        QTest::newRow("real transform") << 1;
        QTest::newRow("Butterworth, two passes") << 2;
    }

    void bandFilters()
    {
        QFETCH(int, method);
        // 2 Hz kept, 40 Hz removed, by a low-pass at 10 Hz.
        CSignal mixed = sine(1024, 100.0f, 2.0f, 1.0f);
        const CSignal high = sine(1024, 100.0f, 40.0f, 1.0f);
        QCOMPARE(mixed.Add(high, 1), 0);
        int result = 0;
        if (method == 0)
            result = mixed.FftFilter(0.0f, 10.0f, 0);
        else if (method == 1)
            result = mixed.RealFftFilter(0.0f, 10.0f, 0);
        else
            result = mixed.FirFilter(0.0f, 10.0f, 4, 1);
        QCOMPARE(result, 0);
        QCOMPARE(mixed.numberOfSamples(), 1024);
        const CSignal low = sine(1024, 100.0f, 2.0f, 1.0f);
        double error = 0;
        // The filters disturb the ends, so 200 samples on each side are left out. The comparison
        // is sample by sample and therefore sensitive to delay: a shift of one sample at 2 Hz
        // would cause an error of up to about 2 * pi * 2 / 100 = 0.126, over the limit.
        for (int i = 200; i < 800; ++i)
            error = std::max(error, std::fabs(mixed.Sample(i) - low.Sample(i)));
        QVERIFY2(error < 0.05, qPrintable(QString::number(error)));
        // 60 Hz lies above half the sampling frequency, 50 Hz, and cannot be a band edge.
        QCOMPARE(mixed.FftFilter(0.0f, 60.0f, 0), ErrParam);
    }

    void butterworthLimits()
    {
        CFirFilter filter;
        QCOMPARE(filter.SetButterworthLowPass(100, 10, 11), ErrParam);
        // The refused setup leaves the filter unset, and an unset filter hands its input through
        // unchanged.
        QCOMPARE(filter.Filter(2.5), 2.5); // no filter set
        QCOMPARE(filter.SetButterworthHighPass(100, 1, 2), 0);
        double last = 0;
        // The filter keeps its state between calls, so the loop lets the start-up response die
        // away; 2000 samples at 100 Hz are 20 s.
        for (int i = 0; i < 2000; ++i)
            last = filter.Filter(1.0);
        QVERIFY(std::fabs(last) < 1e-3); // a high-pass removes a constant
        int data[3] = {0, 0, 0};
        QCOMPARE(filter.Filter(7, data, 3, 1), ErrParam);
    }

    void changeFrequency()
    {
        CSignal signal = sine(1024, 100.0f, 2.0f, 1.0f);
        const CTime end = signal.EndTime();
        // The two frequencies must have a whole ratio: 100 / 30 is refused, while 100 / 25 = 4 and
        // then 50 / 25 = 2 are accepted.
        QCOMPARE(signal.ChangeFreq(30.0f), ErrParam);
        QCOMPARE(signal.ChangeFreq(25.0f), 0);
        QCOMPARE(signal.Freq(), 25.0f);
        QCOMPARE(signal.numberOfSamples(), 256);
        // The duration is kept: 256 samples of 40 ms last 10240 ms, as 1024 samples of 10 ms did.
        QCOMPARE(signal.EndTime(), end);
        // A sine of amplitude 1 has an RMS of sqrt(0.5), about 0.707. The range covers 6 s, twelve
        // whole periods, and leaves out the ends; the range after the second change covers 6 s
        // too. RMS checks the level and does not react to a shift in time.
        QVERIFY(std::fabs(rms(signal, 50, 200) - std::sqrt(0.5)) < 0.05);
        QCOMPARE(signal.ChangeFreq(50.0f), 0);
        QCOMPARE(signal.numberOfSamples(), 512);
        QVERIFY(std::fabs(rms(signal, 100, 400) - std::sqrt(0.5)) < 0.05);
    }
};

HALVOREN_TEST_MAIN(TestSignalFileProcessing)
#include "tst_signalfileprocessing.moc"
