#pragma once

#include "HalvorenCoreExport.h"
#include "CFileName.h"
#include "signalfile/SignalFileErrors.h"

namespace Halvoren::Core::SignalFile {

class CMemBuf;

// An open file: block reads and writes, seeks and text lines, over the POSIX file calls.
// Results: 0 (or a byte count), -52 file error, -56 access refused, -57 no such file,
// 16384 unknown open mode.
class HALVOREN_CORE_EXPORT CFile : public CFileName
{
public:
    CFile();
    explicit CFile(const char* name);
    ~CFile();

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    void Defaults();

    // Modes "r" (default), "w", "a", "r+", "w+", "a+", compared without case; flags are
    // or'ed into the open flags.
    int Open(const char* mode = nullptr, int flags = 0);
    int Close();
    bool IsOpen() const { return m_handle >= 0; }
    int Handle() const { return m_handle; }
    int Line() const { return m_line; }

    long long Seek() const;
    int Seek(long long offset, int origin);
    int SeekSet(long long offset) { return Seek(offset, 0); }
    int SeekCur(long long offset) { return Seek(offset, 1); }
    int SeekEnd(long long offset) { return Seek(offset, 2); }
    int Begin() { return SeekSet(0); }
    int End() { return SeekEnd(0); }
    bool Eof() const;

    int Read(void* data, int count);
    int Write(const void* data, int count);
    int ReadBloc(void* data, int count);
    int WriteBloc(const void* data, int count);
    int WriteBloc(const CMemBuf& buffer);
    int ReadBloc2End(void* data, int count) { return Read(data, count); }
    char ReadChar();
    short ReadShort();
    int ReadLong();

    int Puts(const char* text);
    int Gets(char* buffer, int size, int verbose = 0);
    int GetsNoLF(char* buffer, int size, int verbose = 0);
    int GetsComment(char* buffer, int size, int verbose = 0);

    // Forces written data to the disk before the file is put in place.
    int Sync();

private:
    int m_handle;
    int m_line;
};

} // namespace Halvoren::Core::SignalFile
