#pragma once

#include "HalvorenCoreExport.h"
#include <cstdint>

namespace Halvoren::Core::SignalFile {

class CString;
class CTime;

// Growable byte buffer with a read position and a sticky error flag, set when a read runs
// past the end. Values go in and out in host byte order (the signal-file header is
// little-endian, like the hosts this library builds for).
class HALVOREN_CORE_EXPORT CMemBuf
{
public:
    explicit CMemBuf(unsigned int capacity = 0);
    CMemBuf(const CMemBuf& other);
    CMemBuf& operator=(const CMemBuf& other);
    ~CMemBuf();

    bool operator==(const CMemBuf& other) const;

    const char* Buf() const { return m_buffer; }
    unsigned int Len() const { return m_length; }
    unsigned int Position() const { return m_position; }
    int Error() const { return m_error; }

    void Empty();
    void Reset();
    void SetLen(unsigned int length);
    void Realloc(unsigned int capacity);
    void ReallocWithMargin(unsigned int capacity);

    void PutBloc(const void* data, unsigned int count);
    void InsertBloc(const void* data, unsigned int count, unsigned int at);
    // Copies count bytes from the read position; 1 (and the error flag) when fewer remain.
    int GetBloc(void* data, unsigned int count);

    CMemBuf& operator<<(short value);
    CMemBuf& operator<<(int value);
    CMemBuf& operator<<(float value);
    CMemBuf& operator<<(const char* text);
    CMemBuf& operator<<(const CString& text);
    CMemBuf& operator<<(const CMemBuf& other);
    CMemBuf& operator<<(const CTime& time);

    CMemBuf& operator>>(short& value);
    CMemBuf& operator>>(int& value);
    CMemBuf& operator>>(float& value);
    CMemBuf& operator>>(CTime& time);
    CMemBuf& operator>>(CString& text);
    // The caller's array must hold the string and its NUL.
    CMemBuf& operator>>(char* text);

    // CRC-32 (IEEE 802.3) of the content; 0 for an empty buffer.
    std::uint32_t Crc() const;
    static std::uint32_t Crc(const void* data, unsigned int count);

    // Mode 'C' replaces the content by a tag (mode in the high byte, the value's low 24 bits)
    // and the content's CRC combined with that tag; other modes leave the content.
    void Crypt(char mode, unsigned long value);

    // Resources do not exist in this library: nothing is loaded.
    int LoadRes(const char* type, unsigned int identifier);

private:
    bool reserve(std::uint64_t needed);
    // Length of the NUL-terminated text at the read position, or -1 without a NUL.
    long long pendingTextLength() const;

    std::int32_t m_error;
    std::uint32_t m_position;
    std::uint32_t m_length;
    std::uint32_t m_capacity;
    char* m_buffer;
};

} // namespace Halvoren::Core::SignalFile
