#pragma once

#include "HalvorenCoreExport.h"
#include "signalfile/CString.h"
#include "signalfile/CTime.h"
#include "signalfile/SignalFileErrors.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Halvoren::Core::SignalFile {

// One channel of equally spaced samples with the attributes a Zelvo signal file stores,
// and the operations that read and write such files (through a temporary file) and work
// on the samples in memory. Results: 0 (reads: the number of samples), 16384 bad arguments
// or state, -51 memory, -52 file error, -53 samples not floats, -54 bad format.
// Diagnostics go to standard output.
class HALVOREN_CORE_EXPORT CSignal
{
public:
    enum SampleTypes : short { Char = 0, Short = 1, Long = 2, Float = 3, Double = 4 };
    enum States : std::uint8_t { Empty = 0, InMemory = 1, HeaderRead = 2 };

    static constexpr std::uint16_t LittleEndianMark = 0x4949;
    static constexpr std::uint16_t BigEndianMark = 0x4D4D;
    static constexpr int CurrentVersion = 102;
    static constexpr int WrittenSamplesPerBlock = 256;

    CSignal();
    explicit CSignal(const char* name);
    CSignal(const CSignal& other);
    CSignal& operator=(const CSignal& other);
    ~CSignal();

    void Discard();

    // Attributes
    const char* Sta() const { return m_station; }
    const char* Chan() const { return m_channel; }
    const char* Unit() const { return m_unit; }
    void SetSta(const char* station);
    void SetChan(const char* channel);
    void SetUnit(const char* unit);
    float Freq() const { return m_frequency; }
    float Sensibility() const { return m_sensitivity; }
    void SetSensibility(float sensitivity) { m_sensitivity = sensitivity; }
    short SampleType() const { return m_sampleType; }
    short SampleSize() const;
    const char* SampleName() const;
    const char* FileName() const { return m_fileName.Buf(); }
    void SetFileName(const char* name) { m_fileName = name; }
    CTime& BegTime() { return m_begin; }
    CTime& EndTime() { return m_end; }
    CTime& BegTimeFile() { return m_fileBegin; }
    CTime& EndTimeFile() { return m_fileEnd; }
    const CTime& BegTime() const { return m_begin; }
    const CTime& EndTime() const { return m_end; }
    const CTime& BegTimeFile() const { return m_fileBegin; }
    const CTime& EndTimeFile() const { return m_fileEnd; }
    std::uint8_t State() const { return m_state; }
    // The samples of the last read from a file that its blocks do not truly hold (a block cut
    // short, damaged or missing inside the file): runs of (first sample, count), counted from
    // the read's first sample, in order. They stay 0 in the samples, so that the samples after
    // them keep their times.
    const std::vector<std::pair<int, int>>& UnheldSamples() const { return m_unheld; }
    int SamplesPerBlock() const { return m_samplesPerBlock; }
    std::uint16_t ByteOrderMark() const { return m_byteOrder; }
    int Version() const { return m_version; }
    int HeaderLength() const { return m_headerLength; }
    char* DataPtr() const { return m_samples; }
    int numberOfSamples() const { return m_nbSamples; }
    // Kept within the samples the buffer holds.
    void setNumberOfSamples(int count);
    bool ToInvert() const { return m_byteOrder != LittleEndianMark; }

    // Conversions (p = 1000 / frequency, the sample period in ms)
    double MsPerSample() const;
    double SampleToMs(int index) const;
    int MsToSample(double ms) const;
    long long SampleToSize(int index) const;
    long long MsToSize(double ms) const;
    double SizeToMs(long long bytes) const;
    CTime SampleToTime(int index) const;
    int LengthMs() const;
    int LengthMsFile() const;
    int NbSampleFile() const;
    int NbSample() const;
    long long DataSize() const;
    long long DataSizeFile() const;
    void AdjustMs(int& ms) const;
    void AdjustTime(CTime& time) const;
    char* DataPtr(int index) const;
    char* DataPtr(const CTime& time) const;
    int CompRatio() const;

    // Samples; indexes outside the buffer read 0.0 and are not written.
    double Sample(int index) const;
    void SetSample(int index, double value);

    // Create and copy
    int Create(int type, float frequency, const CTime& begin, int count);
    int Copy(const CSignal& other);
    int Copy(const CSignal& other, const CTime& time, int ms);
    int SetBegTime(const CTime& time);
    int SetNbSample(int count);
    int SetEndTime(const CTime& time);
    void NewBegTime(const CTime& time);
    int ConvertToFloat();

    // Files; a null name means the file name already held.
    int ReadHeader(const char* name);
    int Read(const char* name);
    int Read(const CTime& begin, int ms, const char* name = nullptr);
    int Read(const CTime& begin, const CTime& end, const char* name = nullptr);
    int ReadFloat(int first, int count);
    int ReadDouble(int first, int count);
    int Write(const char* name = nullptr);
    int Write(const CTime& begin, int count, const char* name = nullptr);

    // Block codec of integer files
    int CompressBloc(char*& source, char* destination, int count) const;
    int Compress8(char*& source, char* destination, int count, int& previous) const;
    int Compress16(char*& source, char* destination, int count, int& previous) const;
    int Compress32(char*& source, char* destination, int count, int& previous) const;
    int ExpandBloc(char* source, char*& destination, int size, int skip, int count) const;
    // Decode one group: 0, 1 when the block's bytes are exhausted, -1 for a code that no
    // writer produces.
    int Expand8(char*& source, char*& destination, int& previous, int& skip, int& count, char* end) const;
    int Expand16(char*& source, char*& destination, int& previous, int& skip, int& count, char* end) const;
    int Expand32(char*& source, char*& destination, int& previous, int& skip, int& count, char* end) const;
    // Largest encoded size of a block of `count` samples of this signal's integer type.
    long long MaxBlocSize(long long count) const;

    // Statistics and arithmetic
    double Avg() const;
    double Max(int* index = nullptr) const;
    double Min(int* index = nullptr) const;
    double AbsMax() const;
    void NoOffset();
    CSignal& operator+=(double value);
    CSignal& operator*=(double value);
    int Add(const CSignal& other, int sign);
    int Concat(const CSignal& other);
    int GenType(int type, CSignal* out) const;
    int GenSin(float frequency, const CTime& begin, int ms, float sineFrequency, float amplitude);

    // Frequency domain
    int CompleteTo2Power();
    int Fft(int direction);
    int HanningWindow(int percent);
    int FftFilter(float low, float high, int percent);
    int RealFftFilter(float low, float high, int percent);
    int ChangeFreq(float newFrequency);
    int Spectrum();
    int FirFilter(float low, float high, int order, int twoPass);

private:
    void resetAttributes();
    void copyAttributes(const CSignal& other);
    // Replaces the samples by a zeroed buffer of count samples; false (and -51 printed) on failure.
    bool allocateSamples(int count);
    void adoptSamples(char* samples, int count);
    // The samples the arithmetic works on: NbSample(), within what the buffer holds.
    int heldSamples() const;
    // The most samples the file's data bytes can hold, whatever its header announces.
    long long storableSamples() const;
    int readBlocks(int first, int count);
    // How many of a block's first samples its `size` bytes truly hold, given the `count` samples
    // ExpandBloc decoded from them out of `expected`: all, when the bytes are exactly the writer's
    // coding of them; when the block ends early (cut short), the decoded ones if the bytes begin
    // with their coding; none otherwise (codes or padding no writer gives, bytes left over).
    int heldInBloc(const char* block, int size, const char* decoded, int count, int expected) const;
    int readRaw(int first, int count, int sampleSize);
    int writeBlocks(class CFile& file, int first, int count);

    std::uint16_t m_headerLength;
    std::int32_t m_version;
    std::uint16_t m_byteOrder;
    std::int16_t m_sampleType;
    std::int32_t m_samplesPerBlock;
    float m_frequency;
    CTime m_fileBegin;
    CTime m_fileEnd;
    char m_channel[9];
    char m_station[7];
    char m_unit[12];
    float m_sensitivity;
    CString m_comment;
    std::uint8_t m_state;
    CString m_fileName;
    char* m_samples;
    CTime m_begin;
    CTime m_end;
    std::int32_t m_nbSamples;
    std::vector<std::pair<int, int>> m_unheld;
};

} // namespace Halvoren::Core::SignalFile
