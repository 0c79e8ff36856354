// CSignal's files: reading the header (its prefix, version and block table), the whole file or a
// time range of it, and writing it, the blocks going through the codec (CSignalCodec.cpp).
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
#include <cstdint>
#include <cstring>

namespace Halvoren::Core::SignalFile {

// Write stores its integers exactly as they lie in memory and marks the file with
// LittleEndianMark, so the mark is true on a little-endian host alone.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "signal-file headers are serialised in host byte order and must be little-endian");

namespace {

constexpr char Magic[4] = {'E', 'L', 'V', 'O'};
// Four bytes of magic, two of byte-order mark, two of header length and four of version: 4 + 2 + 2
// + 4 = 12.
constexpr int PrefixSize = 12;
// The header length travels in a signed 16-bit field, and 32767 is the largest value that
// ReadHeader gets back as a positive number.
constexpr int MaximumHeaderLength = 32767;
// A file of version 100 has neither sensitivity nor comment in its header, and one of version 101
// has the sensitivity but no comment.
constexpr int VersionWithoutSensitivity = 100;
constexpr int VersionWithoutComment = 101;
// Added to the file's end when the whole file is wanted; the ranged Read cuts the surplus back to
// the samples that are stored.
constexpr int WholeFileMarginMs = 2000;

} // namespace

// With a null name the current file is read again. Samples are not touched here: success leaves
// the state at HeaderRead, which the ranged Read demands.
int CSignal::ReadHeader(const char* name)
{
    // The name is copied out before Discard runs, so it survives whatever Discard does to
    // m_fileName, even when name points into that string.
    const CString fileName = name ? CString(name) : m_fileName;
    Discard();
    m_fileName = fileName;

    CFile file(m_fileName.Buf());
    if (file.IsEmpty() || file.Open("r") != 0) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - open error\n");
        return ErrFile;
    }
    char prefix[PrefixSize];
    if (file.ReadBloc(prefix, PrefixSize) != 0) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - read error\n");
        return ErrFile;
    }
    if (std::memcmp(prefix, Magic, sizeof Magic) != 0) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - bad format\n");
        return ErrFormat;
    }
    // The fields are copied byte by byte because prefix has no alignment guarantee. The mark is
    // stored first, since ToInvert is asked right afterwards whether the other two need swapping.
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
    // The stored length counts the prefix too, so a value of 200 means a body of 188 bytes.
    // Smaller or negative values must stop here, before the subtraction below is turned into an
    // unsigned size.
    if (headerLength < PrefixSize) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - bad format\n");
        return ErrFormat;
    }
    m_headerLength = static_cast<std::uint16_t>(headerLength);

    CMemBuf body;
    body.SetLen(static_cast<unsigned int>(headerLength - PrefixSize));
    // The buffer's length is checked again before the read, so that a buffer which did not reach
    // its size is not written past its end.
    if (body.Len() != static_cast<unsigned int>(headerLength - PrefixSize)
        || file.ReadBloc(const_cast<char*>(body.Buf()), static_cast<int>(body.Len())) != 0) {
        logDiagnostic(Log::LogLevels::Warn, "- CSignal::ReadHeader - read error\n");
        return ErrFile;
    }

    std::int16_t type = 0;
    float frequency = 0.0f;
    // The body has no tags: fields are known by their order alone, which must stay the same as in
    // the insertion chain of Write.
    body >> type >> m_samplesPerBlock >> frequency;
    if (ToInvert()) {
        InvertShort(&type);
        InvertLong(&m_samplesPerBlock);
        InvertFloat(&frequency);
    }
    m_sampleType = type;
    m_frequency = frequency;
    // These defaults stand for the fields that older versions lack.
    m_sensitivity = 1.0f;
    m_comment.Empty();
    if (m_version != VersionWithoutSensitivity) {
        body >> m_sensitivity;
        if (ToInvert())
            InvertFloat(&m_sensitivity);
        if (m_version != VersionWithoutComment)
            body >> m_comment;
    }
    // Day and milliseconds of the begin, then day and milliseconds of the end.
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
    // One check after the last extraction covers the body, so the values are judged below only if
    // the buffer reported no error.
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
    // The state is raised before the span is measured and put back to Empty if the span is
    // refused, so that a rejected header cannot pass the HeaderRead test in Read.
    m_state = HeaderRead;
    // The span must run forward: out-of-day millisecond fields can reverse it even when
    // the day numbers do not.
    if (m_fileEnd < m_fileBegin || LengthMsFile() < 0) {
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
    // Without a name this relies on a header read earlier; the ranged Read returns ErrParam if
    // there is none.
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

// Loads the samples between two times and returns how many positions of the buffer were filled, or
// an Err code. The earlier samples are released once the range has been accepted, so a refused
// range leaves them in place.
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
    // A reversed range or one starting before the file is refused. One starting past the end is
    // not: it comes out below with zero samples wanted.
    if (e < b || b < m_fileBegin)
        return ErrParam;

    const int first = MsToSample(b - m_fileBegin);
    const int count = MsToSample(e - b);
    // Only stored samples can be delivered: the buffer is sized for them, not for the
    // part of the window that lies past the file's end, nor for more than the bytes on
    // disk can hold (a file cut short still announces its whole span).
    const int stored = std::max(std::min<long long>(NbSampleFile(), storableSamples()) - first, 0LL);
    // With 1000 samples stored, a window from sample 900 asking for 300 gives stored = 100, hence
    // wanted = 100.
    const int wanted = std::clamp(count, 0, stored);
    MemFree(m_samples);
    // Pointer, count and list of gaps are reset together, before the allocation, so a failure
    // there leaves no pointer to freed memory.
    m_samples = nullptr;
    m_nbSamples = 0;
    m_unheld.clear();
    if (!allocateSamples(wanted))
        return ErrMemory;
    // These keep the window as asked for, on the sample grid, even when fewer samples than it
    // spans are delivered.
    m_begin = b;
    m_end = e;

    // Floating-point samples lie in the file as they are; the integer types are coded in blocks
    // found through an offset table.
    switch (m_sampleType) {
    case Float:
        return ReadFloat(first, wanted);
    case Double:
        return ReadDouble(first, wanted);
    default:
        return readBlocks(first, wanted);
    }
}

// Gives a ceiling for the allocation, not an exact count: for coded types the bytes of the offset
// table are counted as well. With 1000 bytes after the header the limit is 250 floats, or 2000
// samples of a coded type. A file that cannot be opened counts as holding none.
long long CSignal::storableSamples() const
{
    CFile file(m_fileName.Buf());
    if (file.Open("r") != 0)
        return 0;
    const long long dataBytes = std::max(file.Size() - m_headerLength, 0LL);
    // No coding stores more than two samples per byte.
    return m_sampleType == Float || m_sampleType == Double ? dataBytes / SampleSize() : 2 * dataBytes;
}

int CSignal::ReadFloat(int first, int count)
{
    return readRaw(first, count, sizeof(float));
}

int CSignal::ReadDouble(int first, int count)
{
    return readRaw(first, count, sizeof(double));
}

// Reads uncoded samples straight into m_samples, starting at sample first of the file, and returns
// the number of whole samples obtained. A file that ends early is not an error here; it just gives
// a lower number.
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
        // Read takes an int length, so a large range goes through in pieces of at most 1 GiB.
        const int chunk = static_cast<int>(std::min<long long>(bytes - done, 1 << 30));
        const int got = file.Read(m_samples + done, chunk);
        if (got < 0)
            return ErrFile;
        done += got;
        if (got < chunk)
            break;
    }
    // The division drops a sample cut in two by the end of the file: 10 bytes of floats count as 2
    // samples. Only those counted are swapped below.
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

// Decodes the blocks that overlap the range and copies the wanted part of each into m_samples. The
// whole offset table is checked before any block is read, because sizes and seeks are derived from
// it.
int CSignal::readBlocks(int first, int count)
{
    CFile file(m_fileName.Buf());
    if (file.Open("r") != 0)
        return ErrFile;
    const long long fileSize = file.Size();
    const long long n = std::max(NbSampleFile(), 0);
    const long long B = m_samplesPerBlock;
    // The last block may be partial, and the table has one entry more than there are blocks, so
    // that entry k + 1 closes block k. For 2500 samples in blocks of 1000 this gives 3 blocks and
    // a table of 4 entries, 16 bytes.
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
    // Offsets count from the start of the file. They are unsigned 32-bit values in the file,
    // widened to a signed 64-bit type so that the differences taken below can be negative without
    // wrapping.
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
        // The buffer fits the largest block as far as the file really holds it. A block starting
        // past the end gives a negative size, which the maximum ignores.
        bufferSize = std::max(bufferSize, std::min(entry(k + 1), fileSize) - entry(k));
    }
    CScratch blockBuffer(static_cast<int>(std::min<long long>(bufferSize, INT_MAX)));
    char* block = blockBuffer.Buf();
    // Each block is decoded whole, checked, and only then are its wanted samples copied out.
    // No coding stores more than two samples per byte after the first: a header's block length
    // beyond what the bytes can hold allocates nothing more.
    const int mostDecoded = static_cast<int>(std::min<long long>({B, 2 * bufferSize + 1, INT_MAX / 8}));
    CScratch decodedBuffer(static_cast<int>(SampleToSize(mostDecoded)));
    char* decoded = decodedBuffer.Buf();
    if (!block || !decoded)
        return ErrMemory;

    char* destination = m_samples;
    int position = 0;
    for (long long k = firstBlock; k <= lastBlock; ++k) {
        // The file ends before this block: what follows was never written.
        if (entry(k) >= fileSize)
            break;
        const long long available = std::min(entry(k + 1), fileSize) - entry(k);
        int got = 0;
        // Nothing is read for a block of no bytes: got stays 0 and its samples are recorded as not
        // held.
        if (available > 0) {
            if (file.SeekSet(entry(k)) != 0)
                break;
            got = file.Read(block, static_cast<int>(std::min<long long>(available, blockBuffer.Size())));
            if (got <= 0)
                break;
        }
        // For first = 1500, count = 1000, n = 2500 and B = 1000, block 1 has skip = 500 and wanted
        // = min(1500, 1000) - 500 = 500. Block 2 starts at 2000, holds 500 samples, and gives skip
        // = 0 and wanted = 500.
        const long long blockFirst = k * B;
        const int skip = static_cast<int>(std::max<long long>(first - blockFirst, 0));
        const int inBlock = static_cast<int>(std::min(B, n - blockFirst));
        const int wanted = static_cast<int>(std::min<long long>(first + static_cast<long long>(count) - blockFirst, inBlock) - skip);
        int held = 0;
        if (got > 0) {
            // A second pointer is handed to ExpandBloc, so that decoded still marks the first
            // sample afterwards.
            char* cursor = decoded;
            // A code no writer gives (-54) damages this block only.
            const int delivered = ExpandBloc(block, cursor, got, 0, std::min(inBlock, mostDecoded));
            held = heldInBloc(block, got, decoded, delivered, inBlock);
        }
        // held counts from the start of the block, kept from the first wanted sample: held = 600
        // with skip = 500 and wanted = 500 keeps 100 and leaves 400 as a gap.
        const int kept = std::clamp(held - skip, 0, wanted);
        if (kept > 0)
            std::memcpy(destination + SampleToSize(position), decoded + SampleToSize(skip),
                        static_cast<std::size_t>(SampleToSize(kept)));
        // The file ends inside this block: what follows was never written.
        if (kept < wanted && entry(k + 1) > fileSize)
            return position + kept;
        // A block short, damaged or missing inside the file leaves zeros, so that the samples
        // after it keep their times; they are told as not held.
        if (kept < wanted)
            m_unheld.emplace_back(position + kept, wanted - kept);
        position += wanted;
    }
    return position;
}

// Checks decoded samples by coding them again and comparing the result with the bytes of the file.
// The answer is all or nothing: count if the bytes agree, otherwise 0. It relies on the codec
// giving the same bytes for the same samples.
int CSignal::heldInBloc(const char* block, int size, const char* decoded, int count, int expected) const
{
    if (count <= 0)
        return 0;
    std::vector<char> coded(static_cast<std::size_t>(MaxBlocSize(count)) + 4);
    char* source = const_cast<char*>(decoded);
    const int length = CompressBloc(source, coded.data(), count);
    if (length < 0 || length > size)
        return 0;
    // A complete block has to match in length and in every byte.
    if (count == expected)
        return length == size && std::memcmp(coded.data(), block, static_cast<std::size_t>(size)) == 0 ? count : 0;
    // Cut short: the codes of the lost samples of the last group stand in its code word, and
    // the nibble after its last item may belong to a lost one.
    const int groupSize = m_sampleType == Char ? 32 : 16;
    // The first sample of a block stands outside the groups, hence count - 1. With 20 samples of a
    // type other than Char, 19 % 16 = 3 of them are in the last group.
    const int inLastGroup = (count - 1) % groupSize;
    if (inLastGroup == 0)
        return std::memcmp(coded.data(), block, static_cast<std::size_t>(length)) == 0 ? count : 0;
    // Where the last group starts: the length of the coding of the samples before it.
    std::vector<char> before(coded.size());
    // CompressBloc moves the pointer it is given, so source has to be set back to the first
    // sample.
    source = const_cast<char*>(decoded);
    const int groupStart = CompressBloc(source, before.data(), count - inLastGroup);
    if (std::memcmp(coded.data(), block, static_cast<std::size_t>(groupStart)) != 0)
        return 0;
    // A group's code word has 32 bits: one per sample for Char, two for the other types. Three
    // samples of a 16-sample group use the top 6 bits, so the mask is 0xFC000000. inLastGroup is
    // not zero here, which keeps the shift below 32.
    const int codeBits = m_sampleType == Char ? inLastGroup : 2 * inLastGroup;
    const std::uint32_t mask = ~std::uint32_t(0) << (32 - codeBits);
    char* codedWord = coded.data() + groupStart;
    char* blockWord = const_cast<char*>(block) + groupStart;
    const auto codedCodes = static_cast<std::uint32_t>(GetLongMotorola(codedWord));
    const auto blockCodes = static_cast<std::uint32_t>(GetLongMotorola(blockWord));
    if ((codedCodes & mask) != (blockCodes & mask))
        return 0;
    // The items of the group follow its 4-byte code word. The last byte is left out of the
    // comparison here and judged by its high nibble alone below.
    const int items = groupStart + 4;
    if (length - 1 > items
        && std::memcmp(coded.data() + items, block + items, static_cast<std::size_t>(length - 1 - items)) != 0)
        return 0;
    if (length > items && ((coded[length - 1] ^ block[length - 1]) & 0xF0) != 0)
        return 0;
    return count;
}

int CSignal::Write(const char* name)
{
    return Write(m_begin, m_nbSamples, name);
}

// Writes count samples starting at begin and makes this object's header fields describe the new
// file. A count of zero is accepted and gives a file without samples.
int CSignal::Write(const CTime& begin, int count, const char* name)
{
    if (name)
        m_fileName = name;
    if (count < 0 || SampleSize() == 0)
        return ErrParam;
    int offset = begin - m_begin;
    AdjustMs(offset);
    const int first = MsToSample(offset);
    // The sum is formed in 64 bits, since first + count could overflow an int and slip past the
    // test.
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
    // ReadHeader extracts in this same order; a field added here needs a new version and a
    // matching branch there.
    body << m_sampleType << m_samplesPerBlock << m_frequency << m_sensitivity << m_comment
         << m_fileBegin.LongDate() << m_fileBegin.LongTime() << m_fileEnd.LongDate() << m_fileEnd.LongTime()
         << m_channel << m_station << m_unit;
    const long long headerLength = PrefixSize + static_cast<long long>(body.Len());
    if (body.Error() || headerLength > MaximumHeaderLength)
        return ErrParam;
    CMemBuf prefix;
    prefix.PutBloc(Magic, sizeof Magic);
    // The cast to short loses nothing, because the length was held to MaximumHeaderLength above.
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
    // Validate is reached only when header and samples have been written without error; the
    // failures above return without it.
    return file.Validate() == 0 ? 0 : ErrFile;
}

// Expects the file to stand just after the header. The table precedes the blocks but their sizes
// are known only after coding, so zeros hold its place first and the real offsets are written over
// them at the end.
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

    // The first block follows the table: a header of 200 bytes with 3 blocks has a table of 16
    // bytes and a first offset of 216.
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
        // CompressBloc itself moves source past the samples it codes, which is why the loop does
        // not advance it.
        const int size = CompressBloc(source, block, samples);
        if (size < 0)
            return ErrParam;
        if (file.WriteBloc(block, size) != 0)
            return ErrFile;
        offset += size;
        // Offsets are 32-bit in the format.
        if (offset > static_cast<long long>(UINT32_MAX))
            return ErrFile;
        // The end of block k is the start of block k + 1; the last entry is therefore the end of
        // the data, which readBlocks needs to size the final block.
        setEntry(k + 1);
        remaining -= samples;
    }
    if (file.SeekSet(headerEnd) != 0 || file.WriteBloc(table, static_cast<int>(tableBytes)) != 0)
        return ErrFile;
    return 0;
}

} // namespace Halvoren::Core::SignalFile
