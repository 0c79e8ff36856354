// A signal's attributes, its sample and time arithmetic, and the samples it holds in memory.
// Its reading and writing (CSignalReadWrite.cpp), the block codec (CSignalCodec.cpp) and the
// processing of its samples (CSignalProcessing.cpp) each have a file of their own.
#include "signalfile/CSignal.h"

#include "CFileName.h"
#include "MemoryHelpers.h"
#include "SampleConversion.h"
#include "SignalFileLog.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace Halvoren::Core::SignalFile {

namespace {

// Longest texts without their NUL; copyField writes up to one byte more, so each destination array
// needs that extra room.
constexpr int ChannelLength = 8;
constexpr int StationLength = 6;
constexpr int UnitLength = 11;

// Copies at most `length` characters, stopping at the end of the text and, when asked, at
// the first blank.
void copyField(char* destination, const char* source, int length, bool stopAtBlank)
{
    // A null source leaves i at 0 and gives an empty text. With stopAtBlank, "AB CD" is cut to
    // "AB".
    int i = 0;
    if (source) {
        for (; i < length && source[i] != '\0'; ++i) {
            if (stopAtBlank && source[i] == ' ')
                break;
            destination[i] = source[i];
        }
    }
    destination[i] = '\0';
}

} // namespace

// m_samples is set here because resetAttributes neither frees nor clears it.
CSignal::CSignal()
    : m_samples(nullptr)
{
    resetAttributes();
}

CSignal::CSignal(const char* name)
    : CSignal()
{
    if (name)
        Read(name);
}

CSignal::CSignal(const CSignal& other)
    : CSignal()
{
    Copy(other);
}

CSignal& CSignal::operator=(const CSignal& other)
{
    // Copy fails when the other signal holds no samples or memory runs out. This object then gives
    // up its own samples and still takes over the attributes.
    if (this != &other && Copy(other) != 0) {
        Discard();
        copyAttributes(other);
    }
    return *this;
}

CSignal::~CSignal()
{
    Discard();
}

void CSignal::resetAttributes()
{
    m_headerLength = 0;
    m_version = 0;
    m_byteOrder = BigEndianMark;
    m_sampleType = Short;
    m_samplesPerBlock = 0;
    m_frequency = 1.0f;
    m_fileBegin.SetEmpty();
    m_fileEnd.SetEmpty();
    m_channel[0] = '\0';
    m_station[0] = '\0';
    m_unit[0] = '\0';
    m_sensitivity = 1.0f;
    m_comment.Empty();
    m_state = Empty;
    m_fileName.Empty();
    m_begin.SetEmpty();
    m_end.SetEmpty();
    m_nbSamples = 0;
}

// Times, state, file name and samples are left out, so callers set those themselves. memmove
// tolerates other being this same object.
void CSignal::copyAttributes(const CSignal& other)
{
    m_byteOrder = other.m_byteOrder;
    m_sampleType = other.m_sampleType;
    m_frequency = other.m_frequency;
    m_sensitivity = other.m_sensitivity;
    std::memmove(m_channel, other.m_channel, sizeof m_channel);
    std::memmove(m_station, other.m_station, sizeof m_station);
    std::memmove(m_unit, other.m_unit, sizeof m_unit);
    m_comment = other.m_comment;
}

// Frees the samples but keeps type, frequency, names and times. Create relies on this to preserve
// a station, channel or unit set beforehand.
void CSignal::Discard()
{
    MemFree(m_samples);
    m_samples = nullptr;
    m_nbSamples = 0;
    m_unheld.clear();
    m_state = Empty;
    m_fileName.Empty();
}

void CSignal::SetSta(const char* station)
{
    copyField(m_station, station, StationLength, true);
}

void CSignal::SetChan(const char* channel)
{
    copyField(m_channel, channel, ChannelLength, true);
}

void CSignal::SetUnit(const char* unit)
{
    copyField(m_unit, unit, UnitLength, false);
}

short CSignal::SampleSize() const
{
    // Indexed by sample type; "long" samples take 4 bytes whatever the platform's long is. An
    // unknown type has size 0, which is why divisors and allocations elsewhere use at least 1.
    static const short sizes[] = {1, 2, 4, 4, 8};
    return m_sampleType >= Char && m_sampleType <= Double ? sizes[m_sampleType] : 0;
}

const char* CSignal::SampleName() const
{
    static const char* const names[] = {"char", "short", "long", "float", "double"};
    return m_sampleType >= Char && m_sampleType <= Double ? names[m_sampleType] : "?";
}

void CSignal::setNumberOfSamples(int count)
{
    // The count can only shrink, since the buffer does not grow here: with 100 samples held,
    // asking for 150 leaves 100. Without a buffer it becomes 0.
    m_nbSamples = std::clamp(count, 0, m_samples ? m_nbSamples : 0);
}

bool CSignal::allocateSamples(int count)
{
    // The product is formed in 64 bits, as a large count times 8 bytes would overflow an int. The
    // type must be set before this call, because it fixes the sample size.
    const long long bytes = static_cast<long long>(std::max(count, 0)) * std::max<short>(SampleSize(), 1);
    char* samples = MemAlloc(bytes);
    if (!samples)
        return false;
    MemSet(samples, 0, static_cast<std::size_t>(bytes));
    adoptSamples(samples, std::max(count, 0));
    return true;
}

// Takes ownership of a buffer that MemFree can release and frees the previous one. Callers must
// finish reading the old samples first, and count must match the new buffer under the type in
// force afterwards.
void CSignal::adoptSamples(char* samples, int count)
{
    MemFree(m_samples);
    m_samples = samples;
    m_nbSamples = count;
}

int CSignal::heldSamples() const
{
    // The count derived from the time span and the buffer's own count can differ; the smaller one
    // keeps loops inside the buffer.
    return m_samples ? std::clamp(NbSample(), 0, m_nbSamples) : 0;
}

// Conversions

double CSignal::MsPerSample() const
{
    return 1000.0 / m_frequency;
}

double CSignal::SampleToMs(int index) const
{
    return index * MsPerSample();
}

int CSignal::MsToSample(double ms) const
{
    // A fraction above 0.001 counts as a further sample, and a smaller one is taken as rounding
    // noise. At 256 Hz, 7 ms is 1.792 samples and gives 2, while 3.91 ms is 1.00096 and gives 1.
    // This recovers the index after AdjustMs has dropped part of a millisecond. Negative values
    // just lose their fraction: -2.5 gives -2.
    const double samples = static_cast<double>(m_frequency) * ms / 1000.0;
    const double whole = std::trunc(samples);
    return truncToInt(samples - whole > 0.001 ? whole + 1.0 : whole);
}

long long CSignal::SampleToSize(int index) const
{
    return static_cast<long long>(index) * SampleSize();
}

long long CSignal::MsToSize(double ms) const
{
    return SampleToSize(MsToSample(ms));
}

double CSignal::SizeToMs(long long bytes) const
{
    return bytes * 1000.0 / (SampleSize() * static_cast<double>(m_frequency));
}

CTime CSignal::SampleToTime(int index) const
{
    // Times have whole milliseconds, so the fraction is lost: at 256 Hz, sample 1 lies at 3.90625
    // ms and is given as 3 ms.
    return m_begin + truncToInt(SampleToMs(index));
}

int CSignal::LengthMs() const
{
    return m_end - m_begin;
}

int CSignal::LengthMsFile() const
{
    // Without a header read the file span is 0, and with it NbSampleFile, DataSizeFile and
    // CompRatio.
    return m_state == HeaderRead ? m_fileEnd - m_fileBegin : 0;
}

int CSignal::NbSampleFile() const
{
    return MsToSample(LengthMsFile());
}

int CSignal::NbSample() const
{
    const float length = static_cast<float>(LengthMs());
    // Drops the fraction where MsToSample would round up: a span of 11 ms at 256 Hz is 2.816
    // samples and gives 2 here but 3 there.
    return truncToInt(static_cast<double>(m_frequency) * static_cast<double>(length) / 1000.0);
}

long long CSignal::DataSize() const
{
    return SampleToSize(NbSample());
}

long long CSignal::DataSizeFile() const
{
    return SampleToSize(NbSampleFile());
}

void CSignal::AdjustMs(int& ms) const
{
    // Goes back to the start of a sample period, then to a whole millisecond: at 256 Hz, 10 ms
    // holds 2 periods, or 7.8125 ms, and becomes 7. Adjust a value only once, since 7 would in
    // turn become 3.
    const double period = MsPerSample();
    ms = truncToInt(std::trunc(ms / period) * period);
}

void CSignal::AdjustTime(CTime& time) const
{
    // The sample grid is anchored at m_begin, so the offset from it is adjusted, not the time
    // itself. An earlier time also moves toward m_begin.
    int ms = time - m_begin;
    AdjustMs(ms);
    time = m_begin + ms;
}

char* CSignal::DataPtr(int index) const
{
    // The index is not checked: the caller must hold samples and stay within m_nbSamples.
    return m_samples + SampleToSize(index);
}

char* CSignal::DataPtr(const CTime& time) const
{
    int ms = time - m_begin;
    AdjustMs(ms);
    // MsToSize rounds up what AdjustMs cut: at 256 Hz, an offset of 10 ms becomes 7 and then
    // sample 2, the one that covers it.
    return m_samples + MsToSize(ms);
}

int CSignal::CompRatio() const
{
    const long long dataSize = DataSizeFile();
    // Guards the division below. The result is the file's size as a percentage of its unpacked
    // samples, so 500 bytes for 1000 give 50.
    if (dataSize <= 0)
        return 0;
    CFileName file(m_fileName.Buf());
    return static_cast<int>(std::max(file.Size(), 0LL) * 100 / dataSize);
}

// Samples

double CSignal::Sample(int index) const
{
    // The bound is the number of samples in the buffer, not the count derived from the time span.
    // Indexes outside it read as 0.0.
    if (!m_samples || index < 0 || index >= m_nbSamples)
        return 0.0;
    const char* p = m_samples + SampleToSize(index);
    switch (m_sampleType) {
    case Char:
        return static_cast<signed char>(*p);
    case Short:
        return loadSample<std::int16_t>(p);
    case Long:
        return loadSample<std::int32_t>(p);
    case Float:
        return loadSample<float>(p);
    case Double:
        return loadSample<double>(p);
    default:
        return 0.0;
    }
}

void CSignal::SetSample(int index, double value)
{
    // Writes outside the buffer are ignored, matching Sample's bounds.
    if (!m_samples || index < 0 || index >= m_nbSamples)
        return;
    char* p = m_samples + SampleToSize(index);
    switch (m_sampleType) {
    case Char:
        storeSample(p, roundToInteger<std::int8_t>(value));
        break;
    case Short:
        storeSample(p, roundToInteger<std::int16_t>(value));
        break;
    case Long:
        storeSample(p, roundToInteger<std::int32_t>(value));
        break;
    case Float:
        storeSample(p, toFloat(value));
        break;
    case Double:
        storeSample(p, value);
        break;
    default:
        break;
    }
}

// Create and copy

int CSignal::Create(int type, float frequency, const CTime& begin, int count)
{
    // The negated comparison also refuses a NaN frequency, which a test for <= 0 would let
    // through.
    if (count < 0 || !(frequency > 0.0f) || type < Char || type > Double) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::Create - param error\n");
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::Create - nb of samples = %d\n", count);
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::Create - frequency = %f\n", static_cast<double>(frequency));
        return ErrParam;
    }
    Discard();
    m_sampleType = static_cast<std::int16_t>(type);
    m_frequency = frequency;
    m_sensitivity = 1.0f;
    m_byteOrder = LittleEndianMark;
    m_version = CurrentVersion;
    m_samplesPerBlock = WrittenSamplesPerBlock;
    // Discard has kept these texts, so "?" fills in only for those never set.
    if (m_station[0] == '\0')
        SetSta("?");
    if (m_channel[0] == '\0')
        SetChan("?");
    if (m_unit[0] == '\0')
        SetUnit("?");
    m_fileBegin.SetEmpty();
    m_fileEnd.SetEmpty();
    m_begin = begin;
    m_end = begin + spanOfSamples(count, frequency);
    // On failure the new attributes stay but the state remains Empty, as Discard left it.
    if (!allocateSamples(count))
        return ErrMemory;
    m_state = InMemory;
    return 0;
}

int CSignal::Copy(const CSignal& other)
{
    if (!other.m_samples)
        return ErrParam;
    if (this == &other)
        return 0;
    // Every sample the buffer holds: the count derived from the span can be one short.
    const long long bytes = other.SampleToSize(other.m_nbSamples);
    // The new buffer is filled before Discard, so running out of memory leaves this signal as it
    // was.
    char* samples = MemAlloc(std::max(bytes, 0LL));
    if (!samples)
        return ErrMemory;
    MemCpy(samples, other.m_samples, static_cast<std::size_t>(std::max(bytes, 0LL)));
    Discard();
    copyAttributes(other);
    m_begin = other.m_begin;
    m_end = other.m_end;
    adoptSamples(samples, static_cast<int>(bytes / std::max<short>(other.SampleSize(), 1)));
    m_state = InMemory;
    return 0;
}

int CSignal::Copy(const CSignal& other, const CTime& time, int ms)
{
    if (!other.m_samples)
        return ErrParam;
    // Start and length are cut to whole sample periods, then to the other's span. At 200 Hz, a
    // start 12 ms in and a length of 23 ms become 10 and 20 ms, so first is 2 and count is 4.
    CTime begin = time;
    other.AdjustTime(begin);
    other.AdjustMs(ms);
    // std::clamp needs its lower bound not above its upper one; the inner max ensures this even if
    // m_end precedes m_begin.
    begin = std::clamp(begin, other.m_begin, std::max(other.m_begin, other.m_end));
    ms = std::clamp(ms, 0, std::max(other.m_end - begin, 0));
    const int first = std::clamp(other.MsToSample(begin - other.m_begin), 0, other.m_nbSamples);
    const int count = std::clamp(other.MsToSample(ms), 0, other.m_nbSamples - first);
    const long long bytes = other.SampleToSize(count);
    char* samples = MemAlloc(bytes);
    if (!samples)
        return ErrMemory;
    // Must come before Discard, which frees the source's buffer when a signal is cut down from
    // itself.
    MemCpy(samples, other.DataPtr(first), static_cast<std::size_t>(bytes));
    const CSignal* source = &other;
    CSignal keep;
    if (this == &other) {
        // Attributes are copied from a snapshot: this object is about to change.
        keep.copyAttributes(other);
        keep.m_frequency = other.m_frequency;
        source = &keep;
    }
    Discard();
    copyAttributes(*source);
    m_begin = begin;
    m_end = begin + ms;
    adoptSamples(samples, count);
    m_state = InMemory;
    return 0;
}

int CSignal::SetBegTime(const CTime& time)
{
    CTime begin = time;
    AdjustTime(begin);
    // The end stays fixed in this method, so a start beyond it has no meaning.
    if (begin > m_end)
        return ErrParam;
    const int offset = begin - m_begin;
    // A positive shift drops leading samples and a negative one adds zeros in front. With 1000
    // samples at 200 Hz, 50 ms later leaves 990 and 50 ms earlier gives 1010. Negating around
    // MsToSample makes an earlier start round outward too, as it rounds up only positive values.
    const int shift = offset >= 0 ? MsToSample(offset) : -MsToSample(-static_cast<double>(offset));
    const long long newCount = std::clamp<long long>(static_cast<long long>(m_nbSamples) - shift, 0, INT_MAX);
    const long long bytes = SampleToSize(static_cast<int>(newCount));
    char* samples = MemAlloc(bytes);
    if (!samples)
        return ErrMemory;
    MemSet(samples, 0, static_cast<std::size_t>(bytes));
    if (m_samples) {
        if (shift >= 0) {
            const long long kept = std::max<long long>(m_nbSamples - static_cast<long long>(shift), 0);
            MemCpy(samples, DataPtr(std::min(shift, m_nbSamples)), static_cast<std::size_t>(SampleToSize(static_cast<int>(kept))));
        } else {
            // newCount + shift is the room left behind the leading zeros; it is the smaller value
            // when newCount was capped at INT_MAX.
            const long long moved = std::min<long long>(m_nbSamples, newCount + shift);
            MemCpy(samples + SampleToSize(-shift), m_samples, static_cast<std::size_t>(SampleToSize(static_cast<int>(moved))));
        }
    }
    adoptSamples(samples, static_cast<int>(newCount));
    m_begin = begin;
    return 0;
}

int CSignal::SetNbSample(int count)
{
    if (NbSample() == count)
        return 0;
    if (count < 0)
        return ErrParam;
    const long long bytes = SampleToSize(count);
    char* samples = MemAlloc(bytes);
    if (!samples)
        return ErrMemory;
    // Zeros fill the samples beyond the old count when the signal grows.
    MemSet(samples, 0, static_cast<std::size_t>(bytes));
    if (m_samples)
        MemCpy(samples, m_samples, static_cast<std::size_t>(SampleToSize(std::min(count, m_nbSamples))));
    adoptSamples(samples, count);
    // The end follows from m_begin and the new count, cut to a whole millisecond.
    m_end = SampleToTime(count);
    return 0;
}

int CSignal::SetEndTime(const CTime& time)
{
    // A part of a sample counts as a whole one: at 200 Hz, an end 12 ms after the start gives 3
    // samples and moves m_end to 15 ms.
    return SetNbSample(MsToSample(time - m_begin));
}

void CSignal::NewBegTime(const CTime& time)
{
    // The length must be taken before m_begin changes. The samples stay as they are and only their
    // times move.
    const int length = LengthMs();
    m_begin = time;
    m_end = time + length;
}

int CSignal::ConvertToFloat()
{
    if (m_sampleType == Float)
        return 0;
    const long long bytes = static_cast<long long>(m_nbSamples) * sizeof(float);
    char* samples = MemAlloc(bytes);
    if (!samples)
        return ErrMemory;
    // Sample() decodes the old buffer by m_sampleType, so buffer and type are switched only after
    // the loop. 32-bit integers beyond 16777216 may be rounded, as a float holds 24 significant
    // bits.
    for (int i = 0; i < m_nbSamples; ++i)
        storeSample(samples + static_cast<long long>(i) * sizeof(float), toFloat(Sample(i)));
    const int count = m_nbSamples;
    adoptSamples(samples, count);
    m_sampleType = Float;
    return 0;
}

} // namespace Halvoren::Core::SignalFile
