/*
 * Stores values as consecutive bytes and reads them back in the same order. Writes append at
 * m_length and grow the block through reserve; reads go through GetBloc or pendingTextLength and
 * advance m_position, which never exceeds m_length. A failed read or a refused growth sets m_error
 * and leaves the content as it was, so a caller can chain many operators and check Error() once at
 * the end.
 */
#include "CMemBuf.h"

#include "MemoryHelpers.h"
#include "signalfile/CString.h"
#include "signalfile/CTime.h"
#include "SignalFileLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Halvoren::Core::SignalFile {

namespace {

constexpr std::uint64_t MaximumCapacity = 2147483647u;
constexpr std::uint32_t MaximumMargin = 4096;
constexpr char CryptMode = 'C';

struct CrcTable
{
    std::uint32_t entries[256];
    constexpr CrcTable() : entries()
    {
        // Each entry is the CRC remainder of one byte value, worked out at compile time. For 128,
        // seven shifts leave 1 and the eighth step yields the polynomial itself, so entries[128]
        // is 0xEDB88320.
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1u) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            entries[i] = value;
        }
    }
};
constexpr CrcTable s_crcTable;

} // namespace

CMemBuf::CMemBuf(unsigned int capacity)
    : m_error(0)
    , m_position(0)
    , m_length(0)
    , m_capacity(0)
    , m_buffer(nullptr)
{
    if (capacity > 0)
        Realloc(capacity);
}

// The copy starts reading at 0 with a clear error flag, whatever the source's state.
CMemBuf::CMemBuf(const CMemBuf& other)
    : CMemBuf(other.m_length)
{
    PutBloc(other.m_buffer, other.m_length);
}

CMemBuf& CMemBuf::operator=(const CMemBuf& other)
{
    if (this == &other)
        return *this;
    // Dropping the length first makes PutBloc write from the start and reuse the current block.
    // The read position is kept but cut to the new length: 10 becomes 4 after assigning four
    // bytes.
    m_length = 0;
    PutBloc(other.m_buffer, other.m_length);
    m_position = std::min(m_position, m_length);
    return *this;
}

CMemBuf::~CMemBuf()
{
    std::free(m_buffer);
}

bool CMemBuf::operator==(const CMemBuf& other) const
{
    // Only the content counts, not position, capacity or error flag. The length test keeps memcmp
    // away from the null buffer of an empty object.
    return m_length == other.m_length && (m_length == 0 || std::memcmp(m_buffer, other.m_buffer, m_length) == 0);
}

void CMemBuf::Empty()
{
    // The block and its capacity stay for reuse, unlike in Reset.
    m_length = 0;
    m_position = 0;
}

void CMemBuf::Reset()
{
    std::free(m_buffer);
    m_buffer = nullptr;
    m_length = 0;
    m_position = 0;
    m_capacity = 0;
}

void CMemBuf::SetLen(unsigned int length)
{
    if (!reserve(length))
        return;
    // Bytes beyond the old length are not initialised, and reading restarts at 0.
    m_length = length;
    m_position = 0;
}

void CMemBuf::Realloc(unsigned int capacity)
{
    // A request that would cut off content is ignored, so callers that need the room must check
    // m_capacity afterwards, as reserve does.
    if (capacity < m_length || capacity > MaximumCapacity)
        return;
    if (capacity == 0) {
        Reset();
        return;
    }
    // realloc leaves the old block valid when it fails, so m_buffer is replaced only after the
    // check.
    auto* buffer = static_cast<char*>(std::realloc(m_buffer, capacity));
    if (!buffer) {
        logDiagnostic(Log::LogLevels::Warn, "MemAlloc - Memory Allocation error\n");
        return;
    }
    m_buffer = buffer;
    m_capacity = capacity;
}

void CMemBuf::ReallocWithMargin(unsigned int capacity)
{
    // The margin is half the request, at most 4096: 100 becomes 150 and 100000 becomes 104096. It
    // spares a reallocation on each small append, and the 64-bit sum cannot wrap.
    const std::uint64_t withMargin = std::min<std::uint64_t>(
        std::uint64_t(capacity) + std::min<std::uint32_t>(capacity / 2, MaximumMargin), MaximumCapacity);
    Realloc(static_cast<unsigned int>(withMargin));
}

bool CMemBuf::reserve(std::uint64_t needed)
{
    if (needed <= m_capacity)
        return true;
    if (needed > MaximumCapacity) {
        m_error = 1;
        return false;
    }
    ReallocWithMargin(static_cast<unsigned int>(needed));
    if (m_capacity < needed) {
        m_error = 1;
        return false;
    }
    return true;
}

void CMemBuf::PutBloc(const void* data, unsigned int count)
{
    // The sum is taken in 64 bits so that it cannot wrap past reserve's limit check. The data must
    // not lie in this buffer, since growing may move the block; operator<< copies the object first
    // when it is appended to itself.
    if (count == 0 || !reserve(std::uint64_t(m_length) + count))
        return;
    std::memmove(m_buffer + m_length, data, count);
    m_length += count;
}

void CMemBuf::InsertBloc(const void* data, unsigned int count, unsigned int at)
{
    if (count == 0)
        return;
    at = std::min(at, m_length);
    if (!reserve(std::uint64_t(m_length) + count))
        return;
    // The tail moves before the new bytes overwrite its place. With length 10, count 4 and at 6,
    // bytes 6 to 9 move to 10 to 13.
    std::memmove(m_buffer + at + count, m_buffer + at, m_length - at);
    std::memcpy(m_buffer + at, data, count);
    m_length += count;
}

int CMemBuf::GetBloc(void* data, unsigned int count)
{
    // A short read copies nothing and does not advance, so the destination keeps its former value.
    if (count > m_length - m_position) {
        m_error = 1;
        return 1;
    }
    if (count > 0)
        std::memcpy(data, m_buffer + m_position, count);
    m_position += count;
    return 0;
}

CMemBuf& CMemBuf::operator<<(short value)
{
    PutBloc(&value, sizeof value);
    return *this;
}

CMemBuf& CMemBuf::operator<<(int value)
{
    PutBloc(&value, sizeof value);
    return *this;
}

CMemBuf& CMemBuf::operator<<(float value)
{
    PutBloc(&value, sizeof value);
    return *this;
}

CMemBuf& CMemBuf::operator<<(const char* text)
{
    // A null pointer is stored as an empty text, a single NUL. The NUL is always written because
    // the text readers search for it.
    const char* bytes = text ? text : "";
    PutBloc(bytes, static_cast<unsigned int>(std::strlen(bytes)) + 1);
    return *this;
}

CMemBuf& CMemBuf::operator<<(const CString& text)
{
    PutBloc(text.Buf(), static_cast<unsigned int>(text.Len()) + 1);
    return *this;
}

CMemBuf& CMemBuf::operator<<(const CMemBuf& other)
{
    if (this == &other) {
        const CMemBuf copy(other);
        PutBloc(copy.m_buffer, copy.m_length);
    } else {
        PutBloc(other.m_buffer, other.m_length);
    }
    return *this;
}

CMemBuf& CMemBuf::operator<<(const CTime& time)
{
    return *this << time.LongDate() << time.LongTime();
}

CMemBuf& CMemBuf::operator>>(short& value)
{
    GetBloc(&value, sizeof value);
    return *this;
}

CMemBuf& CMemBuf::operator>>(int& value)
{
    GetBloc(&value, sizeof value);
    return *this;
}

CMemBuf& CMemBuf::operator>>(float& value)
{
    GetBloc(&value, sizeof value);
    return *this;
}

CMemBuf& CMemBuf::operator>>(CTime& time)
{
    int day = 0;
    int ms = 0;
    // The time is assigned only when both halves could be read.
    if (GetBloc(&day, sizeof day) == 0 && GetBloc(&ms, sizeof ms) == 0)
        time = CTime(day, ms);
    return *this;
}

long long CMemBuf::pendingTextLength() const
{
    // Without this early return, memchr could be handed the null buffer of an empty object. An
    // empty text gives 0, which differs from the -1 for a missing NUL.
    const std::uint32_t remaining = m_length - m_position;
    if (remaining == 0)
        return -1;
    const void* nul = std::memchr(m_buffer + m_position, '\0', remaining);
    return nul ? static_cast<const char*>(nul) - (m_buffer + m_position) : -1;
}

CMemBuf& CMemBuf::operator>>(CString& text)
{
    const long long length = pendingTextLength();
    if (length < 0) {
        m_error = 1;
        return *this;
    }
    text.Copy(m_buffer + m_position, static_cast<int>(length));
    m_position += static_cast<std::uint32_t>(length) + 1;
    return *this;
}

CMemBuf& CMemBuf::operator>>(char* text)
{
    const long long length = pendingTextLength();
    if (length < 0) {
        m_error = 1;
        return *this;
    }
    std::memcpy(text, m_buffer + m_position, static_cast<std::size_t>(length) + 1);
    m_position += static_cast<std::uint32_t>(length) + 1;
    return *this;
}

std::uint32_t CMemBuf::Crc(const void* data, unsigned int count)
{
    if (count == 0)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned int i = 0; i < count; ++i)
        crc = s_crcTable.entries[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t CMemBuf::Crc() const
{
    return Crc(m_buffer, m_length);
}

void CMemBuf::Crypt(char mode, unsigned long value)
{
    if (mode != CryptMode)
        return;
    // Only the low 24 bits of the value fit beside the mode: 'C' is 0x43, so 0x123456 gives the
    // tag 0x43123456.
    const std::uint32_t tag = (std::uint32_t(static_cast<unsigned char>(mode)) << 24) | (std::uint32_t(value) & 0xFFFFFFu);
    // The CRC must be taken before Empty() drops the content; eight bytes replace it.
    const std::uint32_t sealed = Crc() ^ tag;
    Empty();
    PutBloc(&tag, sizeof tag);
    PutBloc(&sealed, sizeof sealed);
}

int CMemBuf::LoadRes(const char*, unsigned int)
{
    return 0;
}

} // namespace Halvoren::Core::SignalFile
