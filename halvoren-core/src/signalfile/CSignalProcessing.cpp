// Statistics, arithmetic, test signals and frequency-domain processing of the samples a
// signal holds in memory.
#include "signalfile/CSignal.h"

#include "CFft.h"
#include "CFirFilter.h"
#include "MemoryHelpers.h"
#include "SampleConversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Halvoren::Core::SignalFile {

namespace {

// Kept in single precision so that the phase in GenSin is computed in float throughout.
constexpr float TwoPiFloat = 6.2831855f;

// The power-of-two factor between two frequencies (from > to), or 0 when there is none.
int powerOfTwoFactor(float from, float to)
{
    // Doubles the lower frequency until it reaches the higher one, then demands an exact match.
    // From 100 to 25 the steps 25, 50, 100 give factor 4; from 100 to 30 they end at 120, so the
    // answer is 0. The cap keeps factor within int and also ends the loop when the lower frequency
    // is zero.
    int factor = 1;
    for (float f = to; f < from && factor < (1 << 30); f *= 2.0f)
        factor *= 2;
    return to * static_cast<float>(factor) == from ? factor : 0;
}

} // namespace

double CSignal::Avg() const
{
    const int n = heldSamples();
    // An empty signal averages to zero and so avoids the division by n.
    if (n == 0)
        return 0.0;
    double sum = 0.0;
    if (m_sampleType == Float) {
        const auto* samples = reinterpret_cast<const float*>(m_samples);
        for (int i = 0; i < n; ++i)
            sum += samples[i];
    } else {
        for (int i = 0; i < n; ++i)
            sum += Sample(i);
    }
    return sum / n;
}

// The strict comparison keeps the first of several equal maxima. An empty signal gives 0.0 with
// index 0, which the caller cannot tell from a real result; Min behaves likewise.
double CSignal::Max(int* index) const
{
    const int n = heldSamples();
    int at = 0;
    double best = n > 0 ? Sample(0) : 0.0;
    for (int i = 1; i < n; ++i) {
        const double value = Sample(i);
        if (value > best) {
            best = value;
            at = i;
        }
    }
    if (index)
        *index = at;
    return best;
}

double CSignal::Min(int* index) const
{
    const int n = heldSamples();
    int at = 0;
    double best = n > 0 ? Sample(0) : 0.0;
    for (int i = 1; i < n; ++i) {
        const double value = Sample(i);
        if (value < best) {
            best = value;
            at = i;
        }
    }
    if (index)
        *index = at;
    return best;
}

double CSignal::AbsMax() const
{
    const int n = heldSamples();
    double best = 0.0;
    for (int i = 0; i < n; ++i)
        best = std::max(best, std::fabs(Sample(i)));
    return best;
}

void CSignal::NoOffset()
{
    const double mean = Avg();
    if (mean != 0.0)
        *this += -mean;
}

CSignal& CSignal::operator+=(double value)
{
    const int n = heldSamples();
    for (int i = 0; i < n; ++i)
        SetSample(i, Sample(i) + value);
    return *this;
}

CSignal& CSignal::operator*=(double value)
{
    const int n = heldSamples();
    for (int i = 0; i < n; ++i)
        SetSample(i, Sample(i) * value);
    return *this;
}

int CSignal::Add(const CSignal& other, int sign)
{
    // Only duration and frequency must agree: begin times and sample types may differ, and samples
    // are paired by index.
    if (LengthMs() != other.LengthMs() || m_frequency != other.m_frequency)
        return ErrParam;
    const int n = std::min(heldSamples(), other.heldSamples());
    // Any sign below 1, zero included, subtracts.
    const double factor = sign >= 1 ? 1.0 : -1.0;
    for (int i = 0; i < n; ++i)
        SetSample(i, Sample(i) + factor * other.Sample(i));
    return 0;
}

int CSignal::Concat(const CSignal& other)
{
    // The begin time of the other signal is not compared; its samples are placed directly after
    // the held ones.
    if (m_frequency != other.m_frequency || m_sampleType != other.m_sampleType)
        return ErrParam;
    // The other's samples are copied out first: it may be this very signal.
    const int theirs = other.heldSamples();
    std::vector<char> appended(other.m_samples, other.m_samples + other.SampleToSize(theirs));
    const int ours = heldSamples();
    const int result = SetEndTime(m_end + other.LengthMs());
    if (result != 0)
        return result;
    // The new length was derived from a duration, so it need not equal the sum of both sample
    // counts. The copy is limited to the slots available, and DataPtr is asked only after
    // SetEndTime has settled the buffer.
    const int room = std::max(m_nbSamples - ours, 0);
    MemCpy(DataPtr(ours), appended.data(), static_cast<std::size_t>(SampleToSize(std::min(theirs, room))));
    return 0;
}

int CSignal::GenType(int type, CSignal* out) const
{
    if (!out)
        return ErrParam;
    const int n = heldSamples();
    out->SetSta(m_station);
    out->SetChan(m_channel);
    out->SetUnit(m_unit);
    // When Create fails, the station, channel and unit of out have already been replaced.
    const int result = out->Create(type, m_frequency, m_begin, n);
    if (result != 0)
        return result;
    for (int i = 0; i < n; ++i)
        out->SetSample(i, Sample(i));
    return 0;
}

int CSignal::GenSin(float frequency, const CTime& begin, int ms, float sineFrequency, float amplitude)
{
    // Set before Create because MsToSample(ms) is given no rate and has to find it in the signal.
    m_frequency = frequency > 0.0f ? frequency : m_frequency;
    const int result = Create(Float, frequency, begin, MsToSample(ms));
    if (result != 0)
        return result;
    auto* samples = reinterpret_cast<float*>(m_samples);
    // Each phase is computed from the index, not accumulated, so rounding does not build up. At
    // 100 samples per second a 5 Hz sine has 20 samples per period and reaches the amplitude at i
    // = 5.
    for (int i = 0; i < m_nbSamples; ++i)
        samples[i] = amplitude * std::sin(TwoPiFloat * sineFrequency * static_cast<float>(i) / frequency);
    return 0;
}

int CSignal::CompleteTo2Power()
{
    return SetNbSample(CFft::Next2Power(heldSamples()));
}

// Transforms in place, with -1 used by callers for the way into the spectrum and 1 for the way
// back. The signal may grow to a power of two and keeps that length, so a caller needing the old
// one must save it first.
int CSignal::Fft(int direction)
{
    if (m_sampleType != Float)
        return ErrNotFloat;
    const int result = CompleteTo2Power();
    if (result != 0)
        return result;
    CFft::RealFft(reinterpret_cast<float*>(m_samples), m_nbSamples, direction);
    return 0;
}

int CSignal::HanningWindow(int percent)
{
    if (m_sampleType != Float)
        return ErrNotFloat;
    if (percent < 0 || percent > 50)
        return ErrParam;
    const int n = heldSamples();
    // The percentage applies to each end, and its limit of 50 keeps the two tapers from
    // overlapping. With 200 samples and 10 percent, k is 20: the weight is 0 at i = 0 and 0.5 at i
    // = 10. A k of 0 skips the loop and its division.
    const int k = static_cast<int>(static_cast<long long>(n) * percent / 100);
    auto* samples = reinterpret_cast<float*>(m_samples);
    for (int i = 0; i < k; ++i) {
        const float weight = static_cast<float>((1.0 - std::cos(i * M_PI / k)) / 2.0);
        samples[i] *= weight;
        samples[n - 1 - i] *= weight;
    }
    return 0;
}

int CSignal::FftFilter(float low, float high, int percent)
{
    if (low < 0.0f || high > m_frequency / 2.0f)
        return ErrParam;
    if (m_sampleType != Float)
        return ErrNotFloat;
    const int n = heldSamples();
    const int size = CFft::Next2Power(n);
    // Complex values from index 1, one spare value at the end.
    std::vector<float> data(2 * static_cast<std::size_t>(size) + 3, 0.0f);
    // The mean is taken out and not added back, so the result is centred on zero.
    const double mean = Avg();
    auto* samples = reinterpret_cast<float*>(m_samples);
    for (int i = 0; i < n; ++i)
        data[1 + 2 * static_cast<std::size_t>(i)] = static_cast<float>(samples[i] - mean);
    // Here the percentage covers both ends together, unlike in HanningWindow: 1000 samples and 10
    // percent taper 50 samples at each end, not 100.
    const int k = static_cast<int>(static_cast<long long>(n) * percent / 100);
    for (int i = 0; i < k / 2; ++i) {
        const float weight = static_cast<float>((1.0 - std::cos(2.0 * M_PI * i / k)) / 2.0);
        data[1 + 2 * static_cast<std::size_t>(i)] *= weight;
        data[1 + 2 * static_cast<std::size_t>(n - 1 - i)] *= weight;
    }
    CFft::CplxFft(data.data(), size, -1);
    auto clear = [&](int index) {
        if (index >= 0 && index < size) {
            data[1 + 2 * static_cast<std::size_t>(index)] = 0.0f;
            data[2 + 2 * static_cast<std::size_t>(index)] = 0.0f;
        }
    };
    // Bin i stands for i * m_frequency / size. Size 1024, frequency 100 and low 5 give index 51,
    // so bins 0 to 50 go. Each bin but 0 has its mirror at size - i, which must go too or the
    // result would no longer be real.
    const int lowIndex = truncToInt(static_cast<double>(size) * low / m_frequency);
    for (int i = 0; i < lowIndex; ++i) {
        clear(i);
        if (i > 0)
            clear(size - i);
    }
    // The added 1 keeps the bin at the upper limit: high 20 in the same example gives 205,
    // clearing 205 to 819, a range symmetric about size / 2. The cap means the middle bin is
    // cleared even when high is half the sampling frequency.
    const int highIndex = std::min(truncToInt(static_cast<double>(size) * high / m_frequency) + 1, size / 2);
    for (int i = highIndex; i <= size - highIndex; ++i)
        clear(i);
    CFft::CplxFft(data.data(), size, 1);
    // The transform pair leaves values multiplied by size, hence the division; the padding beyond
    // n is dropped.
    for (int i = 0; i < n; ++i)
        samples[i] = data[1 + 2 * static_cast<std::size_t>(i)] / static_cast<float>(size);
    return 0;
}

int CSignal::RealFftFilter(float low, float high, int percent)
{
    if (low < 0.0f || high > m_frequency / 2.0f)
        return ErrParam;
    if (m_sampleType != Float)
        return ErrNotFloat;
    const int count = heldSamples();
    // The offset goes first so that the taper draws the ends towards the signal's own mean level.
    // The count saved above is restored at the end, since Fft may lengthen the signal.
    NoOffset();
    int result = HanningWindow(percent);
    if (result == 0)
        result = Fft(-1);
    if (result != 0)
        return result;
    const int n = m_nbSamples;
    auto* spectrum = reinterpret_cast<float*>(m_samples);
    const int lowIndex = std::min(truncToInt(static_cast<double>(n) * low / m_frequency), n / 2);
    // Bin highIndex itself is cleared here, whereas FftFilter keeps it: with 1024 samples,
    // frequency 100 and high 20, bin 204 goes.
    const int highIndex = std::clamp(truncToInt(static_cast<double>(n) * high / m_frequency), 0, n / 2);
    for (int i = 0; i < lowIndex; ++i)
        spectrum[2 * i] = spectrum[2 * i + 1] = 0.0f;
    for (int i = highIndex; i < n / 2; ++i)
        spectrum[2 * i] = spectrum[2 * i + 1] = 0.0f;
    result = Fft(1);
    if (result != 0)
        return result;
    return SetNbSample(count);
}

int CSignal::ChangeFreq(float newFrequency)
{
    if (newFrequency == m_frequency)
        return 0;
    // Written as a negation so that NaN is refused as well.
    if (!(newFrequency > 0.0f))
        return ErrParam;
    const bool lower = newFrequency < m_frequency;
    const int factor = lower ? powerOfTwoFactor(m_frequency, newFrequency) : powerOfTwoFactor(newFrequency, m_frequency);
    if (factor == 0)
        return ErrParam;
    // Saved because padding in Fft can change the length; the end time is put back once the new
    // samples are in place.
    const CTime end = m_end;
    int result = Fft(-1);
    if (result != 0)
        return result;
    const int n = m_nbSamples;
    // The spectrum is cut or extended by the factor. From 100 to 25, 1024 values become 256; from
    // 100 to 200 they become 2048, the upper half zero, which interpolates between the old
    // samples.
    const int kept = lower ? n / factor : static_cast<int>(std::min<long long>(static_cast<long long>(n) * factor, 1 << 30));
    std::vector<float> spectrum(static_cast<std::size_t>(kept), 0.0f);
    std::copy_n(reinterpret_cast<float*>(m_samples), std::min(n, kept), spectrum.begin());
    if (lower) {
        // Quarter-cosine taper from 1 at the first value to 0 at the last, softening the cut. The
        // test for more than one value guards the division by kept - 1.
        for (int i = 0; i < kept && kept > 1; ++i)
            spectrum[static_cast<std::size_t>(i)] *= static_cast<float>(std::cos(i * M_PI / (2.0 * (kept - 1))));
    }
    CFft::RealFft(spectrum.data(), kept, 1);
    // The new buffer is handed to adoptSamples and is not freed here.
    char* samples = MemAlloc(static_cast<long long>(kept) * sizeof(float));
    if (!samples)
        return ErrMemory;
    MemCpy(samples, spectrum.data(), spectrum.size() * sizeof(float));
    adoptSamples(samples, kept);
    m_frequency = lower ? m_frequency / static_cast<float>(factor) : m_frequency * static_cast<float>(factor);
    m_end = end;
    return result;
}

int CSignal::Spectrum()
{
    if (m_sampleType != Float)
        return ErrNotFloat;
    const int n = heldSamples();
    const int size = CFft::Next2Power(n);
    std::vector<float> data(2 * static_cast<std::size_t>(size) + 1, 0.0f);
    const auto* samples = reinterpret_cast<const float*>(m_samples);
    for (int i = 0; i < n; ++i)
        data[1 + 2 * static_cast<std::size_t>(i)] = samples[i];
    CFft::CplxFft(data.data(), size, -1);
    // Resizing can come this early because the transform lives in its own buffer; the samples are
    // then overwritten with squared magnitudes, bin i standing for i * m_frequency / size.
    const int result = SetNbSample(size / 2);
    if (result != 0)
        return result;
    auto* power = reinterpret_cast<float*>(m_samples);
    for (int i = 0; i < size / 2 && i < m_nbSamples; ++i) {
        const float re = data[1 + 2 * static_cast<std::size_t>(i)];
        const float im = data[2 + 2 * static_cast<std::size_t>(i)];
        power[i] = re * re + im * im;
    }
    SetUnit("E/Hz");
    return 0;
}

int CSignal::FirFilter(float low, float high, int order, int twoPass)
{
    const int n = heldSamples();
    auto run = [&](CFirFilter& filter) {
        filter.Filter(m_sampleType, m_samples, n, 1);
        if (twoPass) {
            filter.Init();
            filter.Filter(m_sampleType, m_samples, n, 0);
        }
    };
    CFirFilter filter;
    // A zero limit switches its side off: 0 and 20 run only the low pass, 5 and 0 only the high
    // pass, 5 and 20 the high pass and then the low pass, which together form a band pass.
    if (low == 0.0f)
        filter.SetButterworthLowPass(m_frequency, high, order);
    else
        filter.SetButterworthHighPass(m_frequency, low, order);
    run(filter);
    if (low != 0.0f && high != 0.0f) {
        CFirFilter lowPass;
        lowPass.SetButterworthLowPass(m_frequency, high, order);
        run(lowPass);
    }
    return 0;
}

} // namespace Halvoren::Core::SignalFile
