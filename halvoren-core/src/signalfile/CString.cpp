/*
 * Implements a text string whose copies share one reference-counted buffer until one of them is
 * changed, and a view of a range inside such a string. The text pointer leads to the characters,
 * and a header with the reference count, capacity and length lies just before them. Code that
 * changes text first obtains a buffer of its own, through ensureCapacity or PrivateCopy, and then
 * records the new length together with the terminator. A view holds a pointer to its string and
 * writes through the string's Replace, so the string must outlive it.
 */
#include "signalfile/CString.h"

#include "MemoryHelpers.h"
#include "SignalFileLog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace Halvoren::Core::SignalFile {

namespace {

constexpr std::uint32_t MinimumCapacity = 16;
// One less than the largest int, so that lengths can be returned as int and the terminator still
// fits the count.
constexpr std::uint32_t MaximumCapacity = 2147483646u;
constexpr std::uint32_t MaximumMargin = 1024;

// The one empty buffer all empty strings share; never counted, never written.
struct EmptyBuffer
{
    // These fields stand in for CString::Header: header() steps back from the text by that
    // structure's size, so lengths and capacities read as 0 here without a special case. The two
    // layouts must stay alike.
    std::int32_t references;
    std::uint32_t capacity;
    std::uint32_t length;
    char text[4];
};
EmptyBuffer s_emptyBuffer = {0, 0, 0, {0, 0, 0, 0}};

char* emptyText()
{
    return s_emptyBuffer.text;
}

// Spare room of half the basis, up to 1024: 100 gives 50, while 5000 gives 1024.
std::uint32_t growthMargin(std::uint32_t basis)
{
    return std::min<std::uint32_t>(basis / 2, MaximumMargin);
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

CString::CString()
    : m_text(emptyText())
{
}

CString::CString(const char* text)
    : m_text(emptyText())
{
    if (text)
        Copy(text, static_cast<int>(std::strlen(text)));
}

// Copying a string copies no characters; both then hold the same buffer, with its count raised by
// one.
CString::CString(const CString& other)
    : m_text(emptyText())
{
    attach(other);
}

CString::CString(const CSubString& range)
    : m_text(emptyText())
{
    Copy(range.Buf(), range.Len());
}

CString::CString(unsigned int)
    : m_text(emptyText())
{
}

CString::~CString()
{
    release();
}

CString::Header* CString::header() const
{
    return reinterpret_cast<Header*>(m_text - sizeof(Header));
}

// The common empty buffer counts as shared although its count is 0, which makes writers allocate
// before they touch it.
bool CString::isShared() const
{
    return m_text == emptyText() || header()->references > 1;
}

// Drops this string's hold on its buffer and frees it with the last holder. The string is left
// empty and usable, so a second call does no harm.
void CString::release()
{
    if (m_text != emptyText()) {
        Header* h = header();
        if (--h->references <= 0)
            std::free(h);
    }
    m_text = emptyText();
}

void CString::attach(const CString& other)
{
    // The other buffer's count goes up before the old one's goes down; in the opposite order a
    // buffer common to both could be freed while still needed.
    if (other.m_text != emptyText())
        ++other.header()->references;
    char* previous = m_text;
    m_text = other.m_text;
    if (previous != emptyText()) {
        Header* h = reinterpret_cast<Header*>(previous - sizeof(Header));
        if (--h->references <= 0)
            std::free(h);
    }
}

CString& CString::operator=(const CString& other)
{
    // Equal pointers mean the same buffer already, which also covers assignment to itself.
    if (m_text != other.m_text)
        attach(other);
    return *this;
}

CString& CString::operator=(const char* text)
{
    if (!text) {
        Empty();
        return *this;
    }
    Copy(text, static_cast<int>(std::strlen(text)));
    return *this;
}

CString& CString::operator=(const CSubString& range)
{
    // The range may view this very string: copy it out first.
    const CString copy(range);
    return *this = copy;
}

// The length comes from the header, not from a search for the terminator, so zero bytes inside the
// text are counted.
int CString::Len() const
{
    return static_cast<int>(header()->length);
}

unsigned int CString::BufLen() const
{
    return header()->capacity;
}

bool CString::IsEmpty() const
{
    return header()->length == 0;
}

// The buffer is made private because the caller may write through the reference. Do not keep the
// reference across a copy of the string: a later write through it would change both.
char& CString::operator[](int index)
{
    PrivateCopy();
    return m_text[index];
}

void CString::PrivateCopy()
{
    if (m_text == emptyText()) {
        ensureCapacity(MinimumCapacity, 0, false);
        return;
    }
    Header* h = header();
    if (h->references <= 1)
        return;
    // The whole capacity is cloned, not just the text, plus one byte for the terminator.
    const std::size_t bytes = sizeof(Header) + h->capacity + 1;
    auto* copy = static_cast<Header*>(std::malloc(bytes));
    if (!copy) {
        logDiagnostic(Log::LogLevels::Warn, "MemAlloc - Memory Allocation error\n");
        return;
    }
    std::memcpy(copy, h, bytes);
    // The copied header carries the old count, so it has to be set back to 1 for the sole new
    // holder.
    copy->references = 1;
    --h->references;
    m_text = reinterpret_cast<char*>(copy + 1);
}

// On true the string is the only holder of a buffer with room for needed characters and the
// terminator. keepText matters only when a larger buffer has to be allocated; the old text is
// dropped then if it is false. On false the text is unchanged.
bool CString::ensureCapacity(std::uint32_t needed, std::uint32_t margin, bool keepText)
{
    if (needed > MaximumCapacity)
        return false;
    if (!isShared() && header()->capacity >= needed)
        return true;
    // Large enough but shared: a clone will do. If it could not be allocated the buffer is still
    // shared, and the result says so.
    if (m_text != emptyText() && header()->capacity >= needed) {
        PrivateCopy();
        return !isShared();
    }
    // needed = 100 with margin = 50 gives a capacity of 150, and needed = 5 without margin is
    // raised to 16.
    std::uint64_t capacity = std::uint64_t(needed) + margin;
    capacity = std::min<std::uint64_t>(std::max<std::uint64_t>(capacity, MinimumCapacity), MaximumCapacity);
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + capacity + 1));
    if (!h) {
        logDiagnostic(Log::LogLevels::Warn, "MemAlloc - Memory Allocation error\n");
        return false;
    }
    h->references = 1;
    h->capacity = static_cast<std::uint32_t>(capacity);
    h->length = 0;
    char* text = reinterpret_cast<char*>(h + 1);
    text[0] = '\0';
    if (keepText) {
        const std::uint32_t length = header()->length;
        std::memcpy(text, m_text, length + 1);
        h->length = length;
    }
    // The old buffer is let go only after its text has been copied.
    release();
    m_text = text;
    return true;
}

bool CString::overlaps(const char* text) const
{
    if (m_text == emptyText())
        return false;
    // std::less_equal orders pointers into unrelated buffers consistently, which the built-in
    // operator does not promise.
    const std::less_equal<const char*> notAfter;
    return notAfter(m_text, text) && notAfter(text, m_text + header()->capacity);
}

// The caller must already own the buffer alone and have checked that length fits its capacity.
void CString::setLength(std::uint32_t length)
{
    header()->length = length;
    m_text[length] = '\0';
}

int CString::Cmp(const char* text) const
{
    return sign(std::strcmp(m_text, text ? text : ""));
}

int CString::CmpNoCase(const char* text) const
{
    return _stricmp(m_text, text ? text : "");
}

int CString::CmpLim(const char* text, int n) const
{
    return n <= 0 ? 0 : sign(std::strncmp(m_text, text ? text : "", static_cast<std::size_t>(n)));
}

int CString::CmpLimNoCase(const char* text, int n) const
{
    text = text ? text : "";
    for (int i = 0; i < n; ++i) {
        // The cast matters: toupper is undefined for negative values other than EOF, and a plain
        // char may be negative.
        const int a = std::toupper(static_cast<unsigned char>(m_text[i]));
        const int b = std::toupper(static_cast<unsigned char>(text[i]));
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            break;
    }
    return 0;
}

bool CString::StartWith(const char* text) const
{
    if (!text)
        return true;
    return std::strncmp(m_text, text, std::strlen(text)) == 0;
}

bool CString::EndWith(const char* text) const
{
    if (!text)
        return true;
    const std::size_t length = std::strlen(text);
    const std::size_t own = header()->length;
    // The length test comes first, as own - length would wrap round for a text longer than this
    // string.
    return length <= own && std::memcmp(m_text + own - length, text, length) == 0;
}

bool CString::EndWith(char c) const
{
    const std::uint32_t length = header()->length;
    return length > 0 && m_text[length - 1] == c;
}

// Null text or a count below 1 changes nothing, and neither does a result above the maximum
// capacity.
void CString::Concat(const char* text, int n)
{
    if (!text || n <= 0)
        return;
    const std::uint32_t length = header()->length;
    const std::uint64_t needed = std::uint64_t(length) + std::uint64_t(n);
    if (needed > MaximumCapacity)
        return;
    // The appended text may lie inside this string's own buffer: keep that buffer alive
    // until it has been copied.
    const CString keepAlive(overlaps(text) ? *this : CString());
    // While keepAlive holds the buffer it counts as shared, so ensureCapacity has to move this
    // string to another one and text still points at valid bytes. That is what makes appending a
    // string to itself work.
    if (!ensureCapacity(static_cast<std::uint32_t>(needed), growthMargin(static_cast<std::uint32_t>(n)), true))
        return;
    std::memmove(m_text + length, text, static_cast<std::size_t>(n));
    setLength(static_cast<std::uint32_t>(needed));
}

// Unlike Concat, null text or a count below 1 empties the string.
void CString::Copy(const char* text, int n)
{
    if (!text || n <= 0) {
        Empty();
        return;
    }
    const CString keepAlive(overlaps(text) ? *this : CString());
    if (!ensureCapacity(static_cast<std::uint32_t>(n), growthMargin(static_cast<std::uint32_t>(n)), false))
        return;
    std::memmove(m_text, text, static_cast<std::size_t>(n));
    setLength(static_cast<std::uint32_t>(n));
}

CString& CString::operator+=(const char* text)
{
    if (text)
        Concat(text, static_cast<int>(std::strlen(text)));
    return *this;
}

CString& CString::operator+=(const CString& other)
{
    Concat(other.m_text, other.Len());
    return *this;
}

CString& CString::operator+=(const CSubString& range)
{
    Concat(range.Buf(), range.Len());
    return *this;
}

CString& CString::operator+=(char c)
{
    Concat(&c, 1);
    return *this;
}

CString& CString::operator<<(short value)
{
    return *this << static_cast<int>(value);
}

CString& CString::operator<<(int value)
{
    // The longest int, -2147483648, takes 11 characters and a terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return *this += text;
}

CString& CString::operator<<(long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    return *this += text;
}

CString& CString::operator<<(double value)
{
    char text[32];
    // The %g format keeps six significant digits: 1234567.0 is appended as 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", value);
    return *this += text;
}

CString CString::Add(const char* text, int n) const
{
    // The result starts on the same buffer as this string; Concat moves it to its own before
    // writing, so this one is not changed.
    CString result(*this);
    result.Concat(text, n);
    return result;
}

CString CString::operator+(const char* text) const
{
    return Add(text, text ? static_cast<int>(std::strlen(text)) : 0);
}

CString CString::operator+(const CString& other) const
{
    return Add(other.m_text, other.Len());
}

CString CString::operator+(char c) const
{
    return Add(&c, 1);
}

// Keeps the capacity for reuse, whereas Reset gives the buffer up. When others hold the buffer
// too, a new one of equal capacity is taken and their text stays as it was.
void CString::Empty()
{
    if (m_text == emptyText())
        return;
    if (isShared()) {
        const std::uint32_t capacity = header()->capacity;
        release();
        ensureCapacity(capacity, 0, false);
        return;
    }
    setLength(0);
}

void CString::Reset()
{
    release();
}

// A request above the present capacity drops the text; a smaller one keeps it. With 10 characters
// in a capacity of 16, Alloc(8) leaves them and Alloc(100) gives an empty string.
void CString::Alloc(int capacity)
{
    if (capacity < 0)
        return;
    const bool grows = static_cast<std::uint32_t>(capacity) > header()->capacity;
    ensureCapacity(static_cast<std::uint32_t>(capacity), 0, !grows);
}

// Text is kept only if the new length fits the present capacity. With "abc" in a capacity of 16,
// SetLen(8) gives "abc" and five zero bytes, while SetLen(40) gives 40 zero bytes.
void CString::SetLen(int length)
{
    if (length < 0)
        return;
    const auto wanted = static_cast<std::uint32_t>(length);
    const std::uint32_t previous = header()->length;
    const bool grows = wanted > header()->capacity;
    if (!ensureCapacity(wanted, 0, !grows))
        return;
    // Bytes beyond the kept text are zeroed so that the text never exposes stale memory.
    const std::uint32_t kept = grows ? 0 : previous;
    if (wanted > kept)
        std::memset(m_text + kept, 0, wanted - kept);
    setLength(wanted);
}

// Brings the recorded length back in line with the terminator after the text was written through
// the pointer from WriteBuf.
void CString::CheckLen()
{
    if (m_text == emptyText())
        return;
    header()->length = static_cast<std::uint32_t>(std::strlen(m_text));
}

// The caller may write up to BufLen characters and a terminator, and then has to call CheckLen or
// the length stays the old one.
char* CString::WriteBuf()
{
    PrivateCopy();
    return m_text;
}

void CString::ToUpper()
{
    if (IsEmpty())
        return;
    PrivateCopy();
    for (char* p = m_text; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

void CString::ToLower()
{
    if (IsEmpty())
        return;
    PrivateCopy();
    for (char* p = m_text; *p; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
}

CString CString::Upper() const
{
    CString result(*this);
    result.ToUpper();
    return result;
}

CString CString::Lower() const
{
    CString result(*this);
    result.ToLower();
    return result;
}

// Left, Right and Mid return views with their limits clamped to the text. Assigning to a view
// edits this string: with "hello", Left(2) = "J" leaves "Jllo".
CSubString CString::Left(int n)
{
    return CSubString(this, 0, std::clamp(n, 0, Len()));
}

CSubString CString::Right(int n)
{
    const int length = std::clamp(n, 0, Len());
    return CSubString(this, Len() - length, length);
}

CSubString CString::Mid(int start, int n)
{
    const int from = std::clamp(start, 0, Len());
    // The count is limited to what follows the start: Mid(4, 10) on "abcdef" covers the 2
    // characters "ef".
    return CSubString(this, from, std::clamp(n, 0, Len() - from));
}

int CString::Trim()
{
    if (IsEmpty())
        return 1;
    const int length = Len();
    int first = 0;
    while (first < length && IsSpace(m_text[first]))
        ++first;
    int last = length;
    // Stopping at first keeps a text of nothing but spaces from being passed twice; its length
    // becomes 0.
    while (last > first && IsSpace(m_text[last - 1]))
        --last;
    if (first == 0 && last == length)
        return length;
    PrivateCopy();
    // Source and target overlap, so memmove is required.
    std::memmove(m_text, m_text + first, static_cast<std::size_t>(last - first));
    setLength(static_cast<std::uint32_t>(last - first));
    return last - first;
}

// Cuts the text before the first c off into head and returns 1; without a c the whole text goes to
// head and 2 is returned; an empty string gives 0. Repeated on "a;b;c" with ';' it yields "a", "b"
// and "c" with 1, 1 and 2, then 0.
int CString::Extract(char c, CString* head)
{
    if (IsEmpty()) {
        if (head)
            head->Empty();
        return 0;
    }
    const char* found = std::strchr(m_text, c);
    // strchr finds the terminator when asked for a zero character, so that case is treated as not
    // found.
    if (!found || c == '\0') {
        if (head)
            *head = *this;
        Empty();
        return 2;
    }
    const int at = static_cast<int>(found - m_text);
    if (head)
        head->Copy(m_text, at);
    const CString rest(m_text + at + 1);
    *this = rest;
    return 1;
}

// The mirror of Extract, working from the last c: "a.b.c" with '.' gives the tail "c" and leaves
// "a.b". The return values mean the same.
int CString::ExtractRight(char c, CString* tail)
{
    if (IsEmpty()) {
        if (tail)
            tail->Empty();
        return 0;
    }
    const char* found = c == '\0' ? nullptr : std::strrchr(m_text, c);
    if (!found) {
        if (tail)
            *tail = *this;
        Empty();
        return 2;
    }
    const int at = static_cast<int>(found - m_text);
    if (tail)
        *tail = CString(m_text + at + 1);
    PrivateCopy();
    setLength(static_cast<std::uint32_t>(at));
    return 1;
}

// Returns a view and removes nothing. If c is absent the view is empty and stands at the start,
// while ExtractRight puts its empty view at the end.
CSubString CString::Extract(char c)
{
    const char* found = c == '\0' ? nullptr : std::strchr(m_text, c);
    return CSubString(this, 0, found ? static_cast<int>(found - m_text) : 0);
}

CSubString CString::ExtractRight(char c)
{
    const char* found = c == '\0' ? nullptr : std::strrchr(m_text, c);
    if (!found)
        return CSubString(this, Len(), 0);
    const int start = static_cast<int>(found - m_text) + 1;
    return CSubString(this, start, Len() - start);
}

// Here a missing separator, or a null set, makes the view cover the whole text, unlike the
// versions that take a single character.
CSubString CString::Extract(const char* set)
{
    const std::size_t span = set ? std::strcspn(m_text, set) : std::strlen(m_text);
    return CSubString(this, 0, static_cast<int>(span));
}

CSubString CString::ExtractRight(const char* set)
{
    int start = 0;
    if (set) {
        for (int i = Len() - 1; i >= 0; --i) {
            // Zero bytes are excluded first, because strchr would match them with the terminator
            // of set.
            if (m_text[i] != '\0' && std::strchr(set, m_text[i])) {
                start = i + 1;
                break;
            }
        }
    }
    return CSubString(this, start, Len() - start);
}

// A '*' stands for any run of characters and a '?' for one; the whole text has to be used up.
// Since a star settles on the first candidate, "*ab" does not match "aab": it stops at the first
// 'a' and then finds 'a' where 'b' is due.
bool CString::Match(const char* pattern) const
{
    const char* p = pattern ? pattern : "";
    const char* t = m_text;
    while (*p) {
        if (*p == '*') {
            // A '?' directly after a star is swallowed with it, so "a*?" also matches "a".
            while (*p == '*' || *p == '?')
                ++p;
            if (!*p)
                return true;
            // No backtracking: jump to the first occurrence of the next pattern character.
            t = std::strchr(t, *p);
            if (!t)
                return false;
            ++t;
            ++p;
            continue;
        }
        if (!*t || (*p != '?' && *p != *t))
            return false;
        ++p;
        ++t;
    }
    return *t == '\0';
}

int CString::Printf(const char*, ...)
{
    return 0;
}

int CString::Printf(unsigned int, ...)
{
    return 0;
}

// Position and length are clamped to the text, so a range out of bounds shrinks instead of
// failing. On "hello", start = 1 and length = 3 with "EY" give 5 - 3 + 2 = 4 characters, "hEYo".
void CString::Replace(int start, int length, const char* text, int n)
{
    const int own = Len();
    start = std::clamp(start, 0, own);
    length = std::clamp(length, 0, own - start);
    n = std::max(n, 0);
    const std::uint64_t newLength = std::uint64_t(own) - std::uint64_t(length) + std::uint64_t(n);
    if (newLength > MaximumCapacity)
        return;
    // Build the result apart: the replacing text may lie inside this string.
    CString result;
    if (!result.ensureCapacity(static_cast<std::uint32_t>(newLength), 0, false))
        return;
    std::memcpy(result.m_text, m_text, static_cast<std::size_t>(start));
    if (n > 0)
        std::memcpy(result.m_text + start, text, static_cast<std::size_t>(n));
    std::memcpy(result.m_text + start + n, m_text + start + length, static_cast<std::size_t>(own - start - length));
    result.setLength(static_cast<std::uint32_t>(newLength));
    // If this string owns a buffer large enough, the result is copied back into it and the buffer
    // stays where it is; otherwise the string takes over the result's buffer.
    if (!isShared() && header()->capacity >= newLength) {
        std::memcpy(m_text, result.m_text, newLength + 1);
        header()->length = static_cast<std::uint32_t>(newLength);
    } else {
        *this = result;
    }
}

// CSubString

CSubString::CSubString(CString* string, int start, int length)
    : m_string(string)
    , m_start(start)
    , m_length(length)
{
}

// The text does not end where the range does: for the first two characters of "hello" it still
// reads "hello", so use it together with the range's length.
const char* CSubString::Buf() const
{
    return m_string->Buf() + m_start;
}

int CSubString::Cmp(const char* text) const
{
    if (m_length <= 0)
        return (text && *text) ? -1 : 0;
    return sign(std::strncmp(Buf(), text ? text : "", static_cast<std::size_t>(m_length)));
}

CSubString& CSubString::operator=(const char* text)
{
    Replace(text, text ? static_cast<int>(std::strlen(text)) : 0);
    return *this;
}

CSubString& CSubString::operator=(const CString& text)
{
    // The text may be the very string this range belongs to; the extra holder keeps its characters
    // in place during the replacement.
    const CString copy(text);
    Replace(copy.Buf(), copy.Len());
    return *this;
}

// Copies the characters, not the view: this range goes on belonging to its own string, whose text
// is replaced.
CSubString& CSubString::operator=(const CSubString& other)
{
    if (this == &other)
        return *this;
    const CString copy(other);
    Replace(copy.Buf(), copy.Len());
    return *this;
}

void CSubString::Replace(const char* text, int n)
{
    m_string->Replace(m_start, m_length, text, n);
}

} // namespace Halvoren::Core::SignalFile
