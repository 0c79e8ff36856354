// The block codec of integer signal files: each block holds its first sample whole, then
// groups of differences behind a code word, coded in a stream of 4-bit nibbles. Everything
// inside a block is big-endian.
#include "signalfile/CSignal.h"

#include "ByteOrder.h"
#include "SampleConversion.h"
#include "SignalFileLog.h"

#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace Halvoren::Core::SignalFile {

namespace {

// A code word has 32 bits: two bits per sample cover 16 samples of a 16- or 32-bit block, one bit
// per sample covers 32 samples of an 8-bit block.
constexpr int WideGroupSize = 16;
constexpr int NarrowGroupSize = 32;

// Appends items to a nibble stream, most significant nibble first.
class NibbleWriter
{
public:
    explicit NibbleWriter(char* start) : m_start(reinterpret_cast<unsigned char*>(start)), m_p(m_start) {}

    // Only the lowest nibbles of the value are taken, so a negative difference goes in as two's
    // complement: -3 in one nibble is stored as D. The writer knows no end of buffer; the caller
    // has to provide the room, as MaxBlocSize computes it.
    void put(std::uint32_t value, int nibbles)
    {
        for (int k = nibbles - 1; k >= 0; --k)
            putNibble((value >> (4 * k)) & 0xFu);
    }

    // Completes a pending byte with a zero nibble; returns the stream's byte count.
    int finish()
    {
        // A set m_low means m_p still stands on a half-filled byte, which must be stepped over to
        // be counted. Its low nibble is already zero, since putNibble stored the high one with a
        // plain assignment.
        if (m_low) {
            ++m_p;
            m_low = false;
        }
        return static_cast<int>(m_p - m_start);
    }

private:
    void putNibble(std::uint32_t nibble)
    {
        // The high nibble overwrites the whole byte, so old buffer content cannot mix with the low
        // nibble that is ORed in next.
        if (!m_low) {
            *m_p = static_cast<unsigned char>(nibble << 4);
            m_low = true;
        } else {
            *m_p++ |= static_cast<unsigned char>(nibble);
            m_low = false;
        }
    }

    unsigned char* m_start;
    unsigned char* m_p;
    bool m_low = false;
};

// Takes items from a nibble stream without ever reading past its end.
class NibbleReader
{
public:
    NibbleReader(char* start, char* end)
        : m_p(reinterpret_cast<unsigned char*>(start)), m_end(reinterpret_cast<unsigned char*>(end))
    {
    }

    // Counts in nibbles: with three bytes left and the high half of the first already taken, five
    // remain.
    bool has(int nibbles) const { return (m_end - m_p) * 2 - (m_low ? 1 : 0) >= nibbles; }

    // Does no bounds check itself; has() must have confirmed the same number of nibbles first.
    std::uint32_t get(int nibbles)
    {
        std::uint32_t value = 0;
        for (int k = 0; k < nibbles; ++k) {
            if (!m_low) {
                value = (value << 4) | (*m_p >> 4);
                m_low = true;
            } else {
                value = (value << 4) | (*m_p++ & 0xFu);
                m_low = false;
            }
        }
        return value;
    }

    // Position of the next group: a pending padding nibble is dropped.
    char* groupEnd() const { return reinterpret_cast<char*>(m_p + (m_low ? 1 : 0)); }

private:
    unsigned char* m_p;
    unsigned char* m_end;
    bool m_low = false;
};

std::int32_t signExtend(std::uint32_t item, int nibbles)
{
    // Moves the item's sign bit up to bit 31 and lets the signed right shift copy it back down: D
    // in one nibble becomes D0000000 and then -3. The nibble count must be 1 to 8, as 0 would
    // shift by the full 32 bits.
    const int shift = 32 - 4 * nibbles;
    return static_cast<std::int32_t>(item << shift) >> shift;
}

// Hands one decoded sample over: dropped while samples are to be skipped, else stored.
template <typename T>
void deliver(std::int32_t value, char*& destination, int& skip, int& count)
{
    // A skipped sample does not lower count, which therefore tells how many samples are still to
    // be stored. It had to be decoded all the same, because the next difference builds on it.
    if (skip > 0) {
        --skip;
        return;
    }
    storeSample(destination, static_cast<T>(value));
    destination += sizeof(T);
    --count;
}

void reportExhausted(int width)
{
    logDiagnostic(Log::LogLevels::Warn, "-E%d-quitting as last Bloc End reached\n", width);
}

// The groups of 16- and 32-bit blocks: a 2-bit kind per sample in the code word, the kind
// giving the item's nibbles. The widest kind of the sample type holds the sample itself
// (4 nibbles for 16 bits, 8 for 32), the others its difference to the previous sample.
constexpr int WideItemNibbles[4] = {1, 2, 4, 8};

template <typename T>
constexpr int wholeSampleKind()
{
    return sizeof(T) == 4 ? 3 : 2;
}

bool fitsNibbles(std::int32_t value, int nibbles)
{
    // One nibble gives a limit of 8, hence -8 to 7. compressWide stops before the whole-sample
    // kind, so the 8-nibble width, too large for this limit, is not asked for.
    const std::int32_t limit = std::int32_t(1) << (4 * nibbles - 1);
    return value >= -limit && value < limit;
}

template <typename T>
int compressWide(char*& source, char* destination, int count, int& previous)
{
    constexpr int whole = wholeSampleKind<T>();
    std::uint32_t code = 0;
    // The first four bytes stay reserved for the code word, which is complete only once the last
    // sample's kind is known.
    NibbleWriter stream(destination + 4);
    for (int i = 0; i < count; ++i) {
        const T current = loadSample<T>(source);
        source += sizeof(T);
        // Unsigned subtraction wraps instead of overflowing when two 32-bit samples lie far apart;
        // expandWide adds with the same wrap and recovers the exact sample.
        const auto d =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(current) - static_cast<std::uint32_t>(previous));
        // Takes the narrowest kind that holds the difference, else the whole sample. From 100 to
        // 130 the difference 30 needs kind 1, nibbles 1E. From 100 to 500 a 32-bit block stores
        // the difference 0190 as kind 2, while a 16-bit block stores the sample 01F4 itself.
        int kind = 0;
        while (kind < whole && !fitsNibbles(d, WideItemNibbles[kind]))
            ++kind;
        // Sample 0 owns the top two bits, sample 15 the lowest two; a short group leaves its
        // unused pairs at 00.
        code |= std::uint32_t(kind) << (30 - 2 * i);
        if (kind == whole)
            stream.put(static_cast<std::make_unsigned_t<T>>(current), WideItemNibbles[kind]);
        else
            stream.put(static_cast<std::uint32_t>(d), WideItemNibbles[kind]);
        previous = current;
    }
    char* word = destination;
    PutLongMotorola(word, static_cast<int>(code));
    return 4 + stream.finish();
}

// Decodes one group and returns 0 when it is done, 1 when the data ran out and -1 on a corrupt
// code. Samples delivered before a stop stay delivered.
template <typename T>
int expandWide(char*& source, char*& destination, int& previous, int& skip, int& count, char* end)
{
    constexpr int whole = wholeSampleKind<T>();
    constexpr int width = 8 * int(sizeof(T));
    if (end - source < 4) {
        reportExhausted(width);
        return 1;
    }
    const auto code = static_cast<std::uint32_t>(GetLongMotorola(source));
    NibbleReader stream(source, end);
    for (int i = 0; i < WideGroupSize && count > 0; ++i) {
        const int kind = (code >> (30 - 2 * i)) & 3;
        // No writer produces a kind wider than the whole sample (code 11 in a 16-bit block):
        // the block is corrupt.
        if (kind > whole)
            return -1;
        const int nibbles = WideItemNibbles[kind];
        if (!stream.has(nibbles)) {
            reportExhausted(width);
            return 1;
        }
        const std::uint32_t item = stream.get(nibbles);
        const std::uint32_t value = kind == whole ? item
                                                  : static_cast<std::uint32_t>(previous)
                                                        + static_cast<std::uint32_t>(signExtend(item, nibbles));
        // Cuts the sum to the sample's width, undoing any wrap, and gives a whole 16-bit item its
        // sign: FFFE becomes -2.
        previous = static_cast<T>(static_cast<std::make_unsigned_t<T>>(value));
        deliver<T>(previous, destination, skip, count);
    }
    source = stream.groupEnd();
    return 0;
}

} // namespace

long long CSignal::MaxBlocSize(long long count) const
{
    // Upper bound with every sample stored whole, plus the code words. For 33 samples of 16 bits
    // it gives 66 + 3 * 4 = 78 bytes, where the block needs at most 2 + 2 * 4 + 64 = 74.
    return SampleSize() * count + (count / WideGroupSize + 1) * 4;
}

int CSignal::CompressBloc(char*& source, char* destination, int count) const
{
    if (m_sampleType < Char || m_sampleType > Long)
        return -1;
    if (count <= 0)
        return 0;
    char* out = destination;
    int previous = 0;
    switch (m_sampleType) {
    case Char:
        previous = static_cast<signed char>(*source);
        *out++ = *source;
        break;
    case Short:
        previous = loadSample<std::int16_t>(source);
        PutShortMotorola(out, static_cast<short>(previous));
        break;
    default:
        previous = loadSample<std::int32_t>(source);
        PutLongMotorola(out, previous);
        break;
    }
    // Steps over the first sample for all types at once; the Compress methods then move source and
    // previous on themselves and return the bytes they wrote.
    source += SampleSize();
    int remaining = count - 1;
    const int groupSize = m_sampleType == Char ? NarrowGroupSize : WideGroupSize;
    while (remaining > 0) {
        // Only the last group may be short: 40 samples of 16 bits leave 39 after the first, coded
        // as groups of 16, 16 and 7.
        const int group = std::min(remaining, groupSize);
        switch (m_sampleType) {
        case Char:
            out += Compress8(source, out, group, previous);
            break;
        case Short:
            out += Compress16(source, out, group, previous);
            break;
        default:
            out += Compress32(source, out, group, previous);
            break;
        }
        remaining -= group;
    }
    return static_cast<int>(out - destination);
}

int CSignal::Compress32(char*& source, char* destination, int count, int& previous) const
{
    return compressWide<std::int32_t>(source, destination, count, previous);
}

int CSignal::Compress16(char*& source, char* destination, int count, int& previous) const
{
    return compressWide<std::int16_t>(source, destination, count, previous);
}

int CSignal::Compress8(char*& source, char* destination, int count, int& previous) const
{
    std::uint32_t code = 0;
    NibbleWriter stream(destination + 4);
    for (int i = 0; i < count; ++i) {
        const int current = static_cast<signed char>(*source);
        source += 1;
        const int d = current - previous;
        // A set bit marks a one-nibble difference, a clear bit a whole two-nibble sample. After
        // 10, a 5 gives -5 and is stored as B with the bit set; a 40 is stored as 28 with the bit
        // clear.
        if (d >= -8 && d <= 7) {
            code |= 1u << (31 - i);
            stream.put(static_cast<std::uint32_t>(d), 1);
        } else {
            stream.put(static_cast<std::uint8_t>(current), 2);
        }
        previous = current;
    }
    char* word = destination;
    PutLongMotorola(word, static_cast<int>(code));
    return 4 + stream.finish();
}

// Returns the number of samples stored, or ErrFormat. The block carries no sample count, so skip
// and count together must stay within what was packed; beyond that, a padding nibble would read as
// a difference of zero.
int CSignal::ExpandBloc(char* source, char*& destination, int size, int skip, int count) const
{
    if (m_sampleType < Char || m_sampleType > Long)
        return ErrFormat;
    if (count <= 0)
        return 0;
    const int sampleSize = SampleSize();
    const int width = 8 * sampleSize;
    if (size < sampleSize) {
        reportExhausted(width);
        return 0;
    }
    char* end = source + size;
    // Kept because deliver() counts down count itself.
    const int wanted = count;
    int previous = 0;
    switch (m_sampleType) {
    case Char:
        previous = static_cast<signed char>(*source++);
        deliver<std::int8_t>(previous, destination, skip, count);
        break;
    case Short:
        previous = GetShortMotorola(source);
        deliver<std::int16_t>(previous, destination, skip, count);
        break;
    default:
        previous = GetLongMotorola(source);
        deliver<std::int32_t>(previous, destination, skip, count);
        break;
    }
    // With one sample wanted and none skipped, the first sample has already met the request and no
    // code word is read.
    while (count > 0) {
        int state;
        switch (m_sampleType) {
        case Char:
            state = Expand8(source, destination, previous, skip, count, end);
            break;
        case Short:
            state = Expand16(source, destination, previous, skip, count, end);
            break;
        default:
            state = Expand32(source, destination, previous, skip, count, end);
            break;
        }
        // A corrupt group turns the whole result into an error, although destination may already
        // have moved past samples stored earlier. Exhausted data is milder: the loop ends and the
        // samples obtained so far are reported.
        if (state < 0)
            return ErrFormat;
        if (state > 0)
            break;
    }
    return wanted - count;
}

int CSignal::Expand32(char*& source, char*& destination, int& previous, int& skip, int& count, char* end) const
{
    return expandWide<std::int32_t>(source, destination, previous, skip, count, end);
}

int CSignal::Expand16(char*& source, char*& destination, int& previous, int& skip, int& count, char* end) const
{
    return expandWide<std::int16_t>(source, destination, previous, skip, count, end);
}

// Same return values as expandWide, except that -1 cannot occur: both states of a code bit are
// valid.
int CSignal::Expand8(char*& source, char*& destination, int& previous, int& skip, int& count, char* end) const
{
    if (end - source < 4) {
        reportExhausted(8);
        return 1;
    }
    const auto code = static_cast<std::uint32_t>(GetLongMotorola(source));
    NibbleReader stream(source, end);
    for (int i = 0; i < NarrowGroupSize && count > 0; ++i) {
        const bool small = (code >> (31 - i)) & 1u;
        const int nibbles = small ? 1 : 2;
        if (!stream.has(nibbles)) {
            reportExhausted(8);
            return 1;
        }
        const std::uint32_t item = stream.get(nibbles);
        const int value = small ? previous + signExtend(item, 1) : signExtend(item, 2);
        previous = static_cast<std::int8_t>(static_cast<std::uint8_t>(value));
        deliver<std::int8_t>(previous, destination, skip, count);
    }
    source = stream.groupEnd();
    return 0;
}

} // namespace Halvoren::Core::SignalFile
