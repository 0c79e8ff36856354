#include "signalfile/CSignal.h"

#include "ByteOrder.h"
#include "CFile.h"
#include "CFileTemp.h"
#include "CMemBuf.h"
#include "CScratch.h"
#include "MemoryHelpers.h"
#include "SampleConversion.h"
#include "SignalFileLog.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Halvoren::Core::SignalFile {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "signal-file headers are serialised in host byte order and must be little-endian");

namespace {

constexpr char Magic[4] = {'E', 'L', 'V', 'O'};
constexpr int PrefixSize = 12;
constexpr int MaximumHeaderLength = 32767;
constexpr int VersionWithoutSensitivity = 100;
constexpr int VersionWithoutComment = 101;
constexpr int WholeFileMarginMs = 2000;
constexpr int ChannelLength = 8;
constexpr int StationLength = 6;
constexpr int UnitLength = 11;
constexpr int LargeCountThreshold = 1000000;

// Copies at most `length` characters, stopping at the end of the text and, when asked, at
// the first blank.
void copyField(char* destination, const char* source, int length, bool stopAtBlank)
{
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

// Milliseconds spanned by `count` samples, as every writer of the format computes them.
int spanOfSamples(int count, float frequency)
{
    const double f = frequency;
    const double span = count <= LargeCountThreshold ? (count * 1000.0) / f : count / f * 1000.0;
    return truncToInt(span);
}

} // namespace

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

void CSignal::Discard()
{
    MemFree(m_samples);
    m_samples = nullptr;
    m_nbSamples = 0;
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
    m_nbSamples = std::clamp(count, 0, m_samples ? m_nbSamples : 0);
}

bool CSignal::allocateSamples(int count)
{
    const long long bytes = static_cast<long long>(std::max(count, 0)) * std::max<short>(SampleSize(), 1);
    char* samples = MemAlloc(bytes);
    if (!samples)
        return false;
    MemSet(samples, 0, static_cast<std::size_t>(bytes));
    adoptSamples(samples, std::max(count, 0));
    return true;
}

void CSignal::adoptSamples(char* samples, int count)
{
    MemFree(m_samples);
    m_samples = samples;
    m_nbSamples = count;
}

int CSignal::heldSamples() const
{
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
    return m_begin + truncToInt(SampleToMs(index));
}

int CSignal::LengthMs() const
{
    return m_end - m_begin;
}

int CSignal::LengthMsFile() const
{
    return m_state == HeaderRead ? m_fileEnd - m_fileBegin : 0;
}

int CSignal::NbSampleFile() const
{
    return MsToSample(LengthMsFile());
}

int CSignal::NbSample() const
{
    const float length = static_cast<float>(LengthMs());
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
    const double period = MsPerSample();
    ms = truncToInt(std::trunc(ms / period) * period);
}

void CSignal::AdjustTime(CTime& time) const
{
    int ms = time - m_begin;
    AdjustMs(ms);
    time = m_begin + ms;
}

char* CSignal::DataPtr(int index) const
{
    return m_samples + SampleToSize(index);
}

char* CSignal::DataPtr(const CTime& time) const
{
    int ms = time - m_begin;
    AdjustMs(ms);
    return m_samples + MsToSize(ms);
}

int CSignal::CompRatio() const
{
    const long long dataSize = DataSizeFile();
    if (dataSize <= 0)
        return 0;
    CFileName file(m_fileName.Buf());
    return static_cast<int>(std::max(file.Size(), 0LL) * 100 / dataSize);
}

// Samples

double CSignal::Sample(int index) const
{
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
    CTime begin = time;
    other.AdjustTime(begin);
    other.AdjustMs(ms);
    begin = std::clamp(begin, other.m_begin, std::max(other.m_begin, other.m_end));
    ms = std::clamp(ms, 0, std::max(other.m_end - begin, 0));
    const int first = std::clamp(other.MsToSample(begin - other.m_begin), 0, other.m_nbSamples);
    const int count = std::clamp(other.MsToSample(ms), 0, other.m_nbSamples - first);
    const long long bytes = other.SampleToSize(count);
    char* samples = MemAlloc(bytes);
    if (!samples)
        return ErrMemory;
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
    if (begin > m_end)
        return ErrParam;
    const int offset = begin - m_begin;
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
    MemSet(samples, 0, static_cast<std::size_t>(bytes));
    if (m_samples)
        MemCpy(samples, m_samples, static_cast<std::size_t>(SampleToSize(std::min(count, m_nbSamples))));
    adoptSamples(samples, count);
    m_end = SampleToTime(count);
    return 0;
}

int CSignal::SetEndTime(const CTime& time)
{
    return SetNbSample(MsToSample(time - m_begin));
}

void CSignal::NewBegTime(const CTime& time)
{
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
    for (int i = 0; i < m_nbSamples; ++i)
        storeSample(samples + static_cast<long long>(i) * sizeof(float), toFloat(Sample(i)));
    const int count = m_nbSamples;
    adoptSamples(samples, count);
    m_sampleType = Float;
    return 0;
}

// Files

int CSignal::ReadHeader(const char* name)
{
    const CString fileName = name ? CString(name) : m_fileName;
    Discard();
    m_fileName = fileName;

    CFile file(m_fileName.Buf());
    if (file.IsEmpty() || file.Open("r") != 0) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - open error\n");
        return ErrFile;
    }
    const long long fileSize = file.Size();

    char prefix[PrefixSize];
    if (file.ReadBloc(prefix, PrefixSize) != 0) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - read error\n");
        return ErrFile;
    }
    if (std::memcmp(prefix, Magic, sizeof Magic) != 0) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - bad format\n");
        return ErrFormat;
    }
    std::int16_t headerLength = 0;
    std::memcpy(&m_byteOrder, prefix + 4, 2);
    std::memcpy(&headerLength, prefix + 6, 2);
    std::memcpy(&m_version, prefix + 8, 4);
    if (ToInvert()) {
        InvertLong(&m_version);
        InvertShort(&headerLength);
    }
    if (m_version > CurrentVersion) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - format not known\n");
        return ErrFormat;
    }
    if (headerLength < PrefixSize) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - bad format\n");
        return ErrFormat;
    }
    m_headerLength = static_cast<std::uint16_t>(headerLength);

    CMemBuf body;
    body.SetLen(static_cast<unsigned int>(headerLength - PrefixSize));
    if (body.Len() != static_cast<unsigned int>(headerLength - PrefixSize)
        || file.ReadBloc(const_cast<char*>(body.Buf()), static_cast<int>(body.Len())) != 0) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - read error\n");
        return ErrFile;
    }

    std::int16_t type = 0;
    float frequency = 0.0f;
    body >> type >> m_samplesPerBlock >> frequency;
    if (ToInvert()) {
        InvertShort(&type);
        InvertLong(&m_samplesPerBlock);
        InvertFloat(&frequency);
    }
    m_sampleType = type;
    m_frequency = frequency;
    m_sensitivity = 1.0f;
    m_comment.Empty();
    if (m_version != VersionWithoutSensitivity) {
        body >> m_sensitivity;
        if (ToInvert())
            InvertFloat(&m_sensitivity);
        if (m_version != VersionWithoutComment)
            body >> m_comment;
    }
    int times[4] = {0, 0, 0, 0};
    for (int& value : times) {
        body >> value;
        if (ToInvert())
            InvertLong(&value);
    }
    m_fileBegin = CTime(times[0], times[1]);
    m_fileEnd = CTime(times[2], times[3]);
    CString channel;
    CString station;
    CString unit;
    body >> channel >> station >> unit;
    SetChan(channel.Buf());
    SetSta(station.Buf());
    SetUnit(unit.Buf());
    if (body.Error()) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - read error\n");
        return ErrFile;
    }

    // Fields the rest of the library divides by, allocates from or indexes with.
    const bool knownType = m_sampleType >= Char && m_sampleType <= Double;
    const bool usableFrequency = std::isfinite(m_frequency) && m_frequency > 0.0f;
    if (!knownType || m_samplesPerBlock <= 0 || !usableFrequency) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - bad format\n");
        return ErrFormat;
    }
    m_state = HeaderRead;
    // The span must run forward: out-of-day millisecond fields can reverse it even when
    // the day numbers do not.
    if (m_fileEnd < m_fileBegin || LengthMsFile() < 0) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - bad format\n");
        m_state = Empty;
        return ErrFormat;
    }
    // No coding stores more than two samples per byte: a larger count is not this file's.
    const long long dataBytes = std::max(fileSize - headerLength, 0LL);
    if (NbSampleFile() > 2 * dataBytes) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - bad format\n");
        m_state = Empty;
        return ErrFormat;
    }
    return 0;
}

int CSignal::Read(const char* name)
{
    if (name) {
        const int result = ReadHeader(name);
        if (result != 0)
            return result;
    }
    return Read(m_fileBegin, m_fileEnd + WholeFileMarginMs);
}

int CSignal::Read(const CTime& begin, int ms, const char* name)
{
    if (name) {
        const int result = ReadHeader(name);
        if (result != 0)
            return result;
    }
    return Read(begin, begin + ms);
}

int CSignal::Read(const CTime& begin, const CTime& end, const char* name)
{
    if (name) {
        const int result = ReadHeader(name);
        if (result != 0)
            return result;
    }
    if (m_state != HeaderRead)
        return ErrParam;
    // Both ends move down onto the file's sample grid.
    int beginOffset = begin - m_fileBegin;
    int endOffset = end - m_fileBegin;
    AdjustMs(beginOffset);
    AdjustMs(endOffset);
    const CTime b = m_fileBegin + beginOffset;
    const CTime e = m_fileBegin + endOffset;
    if (e < b || b < m_fileBegin)
        return ErrParam;

    const int first = MsToSample(b - m_fileBegin);
    const int count = MsToSample(e - b);
    // Only stored samples can be delivered: the buffer is sized for them, not for the
    // part of the window that lies past the file's end.
    const int stored = std::max(NbSampleFile() - first, 0);
    const int wanted = std::clamp(count, 0, stored);
    MemFree(m_samples);
    m_samples = nullptr;
    m_nbSamples = 0;
    if (!allocateSamples(wanted))
        return ErrMemory;
    m_begin = b;
    m_end = e;

    switch (m_sampleType) {
    case Float:
        return ReadFloat(first, wanted);
    case Double:
        return ReadDouble(first, wanted);
    default:
        return readBlocks(first, wanted);
    }
}

int CSignal::ReadFloat(int first, int count)
{
    return readRaw(first, count, sizeof(float));
}

int CSignal::ReadDouble(int first, int count)
{
    return readRaw(first, count, sizeof(double));
}

int CSignal::readRaw(int first, int count, int sampleSize)
{
    count = std::clamp(count, 0, m_nbSamples);
    if (first < 0 || !m_samples)
        return ErrParam;
    CFile file(m_fileName.Buf());
    if (file.Open("r") != 0)
        return ErrFile;
    if (file.SeekSet(m_headerLength + static_cast<long long>(first) * sampleSize) != 0)
        return ErrFile;
    const long long bytes = static_cast<long long>(count) * sampleSize;
    long long done = 0;
    while (done < bytes) {
        const int chunk = static_cast<int>(std::min<long long>(bytes - done, 1 << 30));
        const int got = file.Read(m_samples + done, chunk);
        if (got < 0)
            return ErrFile;
        done += got;
        if (got < chunk)
            break;
    }
    const int read = static_cast<int>(done / sampleSize);
    if (ToInvert()) {
        for (int i = 0; i < read; ++i) {
            char* p = m_samples + static_cast<long long>(i) * sampleSize;
            if (sampleSize == 4)
                InvertFloat(p);
            else
                InvertDouble(p);
        }
    }
    return read;
}

int CSignal::readBlocks(int first, int count)
{
    CFile file(m_fileName.Buf());
    if (file.Open("r") != 0)
        return ErrFile;
    const long long fileSize = file.Size();
    const long long n = std::max(NbSampleFile(), 0);
    const long long B = m_samplesPerBlock;
    const long long blocks = (n + B - 1) / B;
    const long long tableEnd = m_headerLength + 4 * (blocks + 1);
    if (tableEnd > fileSize) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::Read - offset table past the end of the file\n");
        return ErrFile;
    }
    if (4 * (blocks + 1) > INT_MAX)
        return ErrMemory;
    CScratch tableBuffer(static_cast<int>(4 * (blocks + 1)));
    const char* table = tableBuffer.Buf();
    if (!table)
        return ErrMemory;
    if (file.SeekSet(m_headerLength) != 0 || file.ReadBloc(tableBuffer.Buf(), tableBuffer.Size()) != 0)
        return ErrFile;
    auto entry = [&](long long k) {
        std::uint32_t value;
        std::memcpy(&value, table + 4 * k, 4);
        if (ToInvert())
            InvertLong(&value);
        return static_cast<long long>(value);
    };
    // The table must start after itself and never go backwards.
    if (entry(0) < tableEnd) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::Read - bad offset table\n");
        return ErrFormat;
    }
    for (long long k = 0; k < blocks; ++k) {
        if (entry(k + 1) < entry(k)) {
            logDiagnostic(Log::LogLevels::Warn, "- CSignal::Read - bad offset table\n");
            return ErrFormat;
        }
    }
    if (count <= 0)
        return 0;

    const long long firstBlock = first / B;
    const long long lastBlock = std::min((static_cast<long long>(first) + count - 1) / B, blocks - 1);
    const long long maxBlockSize = MaxBlocSize(B);
    long long bufferSize = 0;
    for (long long k = firstBlock; k <= lastBlock; ++k) {
        const long long size = entry(k + 1) - entry(k);
        if (size > maxBlockSize) {
            logDiagnostic(Log::LogLevels::Warn, "- CSignal::Read - block %lld larger than its samples allow\n", k);
            return ErrFormat;
        }
        bufferSize = std::max(bufferSize, std::min(entry(k + 1), fileSize) - entry(k));
    }
    CScratch blockBuffer(static_cast<int>(std::min<long long>(bufferSize, INT_MAX)));
    char* block = blockBuffer.Buf();
    if (!block)
        return ErrMemory;

    char* destination = m_samples;
    int position = 0;
    for (long long k = firstBlock; k <= lastBlock; ++k) {
        const long long available = std::min(entry(k + 1), fileSize) - entry(k);
        if (available <= 0 || file.SeekSet(entry(k)) != 0)
            break;
        const int got = file.Read(block, static_cast<int>(std::min<long long>(available, blockBuffer.Size())));
        if (got <= 0)
            break;
        const long long blockFirst = k * B;
        const int skip = static_cast<int>(std::max<long long>(first - blockFirst, 0));
        const long long inBlock = std::min(B, n - blockFirst);
        const int wanted = static_cast<int>(std::min<long long>(first + static_cast<long long>(count) - blockFirst, inBlock) - skip);
        char* cursor = destination + SampleToSize(position);
        const int delivered = ExpandBloc(block, cursor, got, skip, wanted);
        if (delivered < 0)
            return ErrFormat;
        // A short block leaves zeros, so that the samples after it keep their times.
        position += wanted;
    }
    return position;
}

int CSignal::Write(const char* name)
{
    return Write(m_begin, m_nbSamples, name);
}

int CSignal::Write(const CTime& begin, int count, const char* name)
{
    if (name)
        m_fileName = name;
    if (count < 0 || SampleSize() == 0)
        return ErrParam;
    int offset = begin - m_begin;
    AdjustMs(offset);
    const int first = MsToSample(offset);
    if (count > 0 && (!m_samples || first < 0 || static_cast<long long>(first) + count > m_nbSamples))
        return ErrParam;
    const CTime end = begin + spanOfSamples(count, m_frequency);

    CFileTemp file;
    if (file.Set(m_fileName.Buf()) != 0 || file.Open("w") != 0)
        return ErrFile;

    m_fileBegin = begin;
    m_fileEnd = end;
    m_samplesPerBlock = WrittenSamplesPerBlock;
    m_byteOrder = LittleEndianMark;
    m_version = CurrentVersion;

    CMemBuf body;
    body << m_sampleType << m_samplesPerBlock << m_frequency << m_sensitivity << m_comment
         << m_fileBegin.LongDate() << m_fileBegin.LongTime() << m_fileEnd.LongDate() << m_fileEnd.LongTime()
         << m_channel << m_station << m_unit;
    const long long headerLength = PrefixSize + static_cast<long long>(body.Len());
    if (body.Error() || headerLength > MaximumHeaderLength)
        return ErrParam;
    CMemBuf prefix;
    prefix.PutBloc(Magic, sizeof Magic);
    prefix << static_cast<short>(m_byteOrder) << static_cast<short>(headerLength) << m_version;
    if (file.WriteBloc(prefix) != 0 || file.WriteBloc(body) != 0)
        return ErrFile;

    if (m_sampleType == Float || m_sampleType == Double) {
        const char* data = DataPtr(first);
        long long remaining = SampleToSize(count);
        while (remaining > 0) {
            const int chunk = static_cast<int>(std::min<long long>(remaining, 1 << 30));
            if (file.WriteBloc(data, chunk) != 0)
                return ErrFile;
            data += chunk;
            remaining -= chunk;
        }
    } else {
        const int result = writeBlocks(file, first, count);
        if (result != 0)
            return result;
    }
    return file.Validate() == 0 ? 0 : ErrFile;
}

int CSignal::writeBlocks(CFile& file, int first, int count)
{
    const long long blocks = (static_cast<long long>(count) + WrittenSamplesPerBlock - 1) / WrittenSamplesPerBlock;
    const long long headerEnd = file.Seek();
    if (headerEnd < 0)
        return ErrFile;
    const long long tableBytes = 4 * (blocks + 1);
    CScratch tableBuffer(static_cast<int>(tableBytes));
    char* table = tableBuffer.Buf();
    if (!table)
        return ErrMemory;
    MemSet(table, 0, static_cast<std::size_t>(tableBytes));
    if (file.WriteBloc(table, static_cast<int>(tableBytes)) != 0)
        return ErrFile;
    CScratch blockBuffer(static_cast<int>(MaxBlocSize(WrittenSamplesPerBlock)));
    char* block = blockBuffer.Buf();
    if (!block)
        return ErrMemory;

    long long offset = headerEnd + tableBytes;
    auto setEntry = [&](long long k) {
        const auto value = static_cast<std::uint32_t>(offset);
        std::memcpy(table + 4 * k, &value, 4);
    };
    setEntry(0);
    char* source = DataPtr(first);
    int remaining = count;
    for (long long k = 0; k < blocks; ++k) {
        const int samples = std::min(remaining, WrittenSamplesPerBlock);
        const int size = CompressBloc(source, block, samples);
        if (size < 0)
            return ErrParam;
        if (file.WriteBloc(block, size) != 0)
            return ErrFile;
        offset += size;
        // Offsets are 32-bit in the format.
        if (offset > static_cast<long long>(UINT32_MAX))
            return ErrFile;
        setEntry(k + 1);
        remaining -= samples;
    }
    if (file.SeekSet(headerEnd) != 0 || file.WriteBloc(table, static_cast<int>(tableBytes)) != 0)
        return ErrFile;
    return 0;
}

} // namespace Halvoren::Core::SignalFile
