#pragma once

#include "HalvorenCoreExport.h"
#include "signalfile/CSubString.h"

#include <cstdint>

namespace Halvoren::Core::SignalFile {

// Shared, copy-on-write 8-bit byte string of the signal-file library. The text is always
// NUL-terminated and preceded by a 12-byte header (reference count, capacity, length).
// Not safe for concurrent use of one buffer; the shared empty buffer is never counted nor
// written, so empty strings may live on any thread.
class HALVOREN_CORE_EXPORT CString
{
public:
    CString();
    CString(const char* text);
    CString(const CString& other);
    CString(const CSubString& range);
    // Resource strings do not exist in this library: the string is empty.
    explicit CString(unsigned int resourceId);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(const char* text);
    CString& operator=(const CSubString& range);

    int Len() const;
    unsigned int BufLen() const;
    bool IsEmpty() const;
    const char* Buf() const { return m_text; }
    operator const char*() const { return m_text; }
    char operator[](int index) const { return m_text[index]; }
    char& operator[](int index);

    int Cmp(const char* text) const;
    int CmpNoCase(const char* text) const;
    int CmpLim(const char* text, int n) const;
    int CmpLimNoCase(const char* text, int n) const;
    bool operator==(const char* text) const { return Cmp(text) == 0; }
    bool operator!=(const char* text) const { return Cmp(text) != 0; }
    bool operator<(const char* text) const { return Cmp(text) < 0; }
    bool operator>(const char* text) const { return Cmp(text) > 0; }
    bool operator<=(const char* text) const { return Cmp(text) <= 0; }
    bool operator>=(const char* text) const { return Cmp(text) >= 0; }
    bool operator==(const CString& other) const { return Cmp(other.m_text) == 0; }
    bool operator!=(const CString& other) const { return Cmp(other.m_text) != 0; }
    bool operator<(const CString& other) const { return Cmp(other.m_text) < 0; }
    bool operator>(const CString& other) const { return Cmp(other.m_text) > 0; }
    bool operator<=(const CString& other) const { return Cmp(other.m_text) <= 0; }
    bool operator>=(const CString& other) const { return Cmp(other.m_text) >= 0; }
    bool StartWith(const char* text) const;
    bool EndWith(const char* text) const;
    bool EndWith(char c) const;

    CString& operator+=(const char* text);
    CString& operator+=(const CString& other);
    CString& operator+=(const CSubString& range);
    CString& operator+=(char c);
    CString& operator<<(const char* text) { return *this += text; }
    CString& operator<<(const CString& other) { return *this += other; }
    CString& operator<<(const CSubString& range) { return *this += range; }
    CString& operator<<(char c) { return *this += c; }
    CString& operator<<(short value);
    CString& operator<<(int value);
    CString& operator<<(long value);
    CString& operator<<(double value);
    CString Add(const char* text, int n) const;
    CString operator+(const char* text) const;
    CString operator+(const CString& other) const;
    CString operator+(char c) const;

    void Empty();
    void Reset();
    void Alloc(int capacity);
    void SetLen(int length);
    void CheckLen();
    char* WriteBuf();
    void Copy(const char* text, int n);
    void Concat(const char* text, int n);

    void ToUpper();
    void ToLower();
    CString Upper() const;
    CString Lower() const;

    CSubString Left(int n);
    CSubString Right(int n);
    CSubString Mid(int start, int n);

    int Trim();
    int Extract(char c, CString* head);
    int ExtractRight(char c, CString* tail);
    CSubString Extract(char c);
    CSubString ExtractRight(char c);
    CSubString Extract(const char* set);
    CSubString ExtractRight(const char* set);

    bool Match(const char* pattern) const;

    // Formatting is not part of this library: both forms leave the string unchanged.
    int Printf(const char* format, ...);
    int Printf(unsigned int resourceId, ...);

private:
    friend class CSubString;

    struct Header
    {
        std::int32_t references;
        std::uint32_t capacity;
        std::uint32_t length;
    };

    Header* header() const;
    bool isShared() const;
    void release();
    void attach(const CString& other);
    void PrivateCopy();
    // Gives the string a private buffer of at least `needed` bytes; when it must grow the
    // capacity becomes needed + margin. `keepText` copies the current text into a new buffer.
    bool ensureCapacity(std::uint32_t needed, std::uint32_t margin, bool keepText);
    bool overlaps(const char* text) const;
    void setLength(std::uint32_t length);
    void Replace(int start, int length, const char* text, int n);

    char* m_text;
};

} // namespace Halvoren::Core::SignalFile
