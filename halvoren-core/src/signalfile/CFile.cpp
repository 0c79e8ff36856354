/*
 * Wraps one POSIX file descriptor and adds whole-block transfers and text lines. Open closes what
 * was open before and looks the mode up in a table; until it succeeds, Read and Write return
 * ErrFile. These two loop until the full count is done, and the block, number and line calls build
 * on them, all moving the same file position. Gets reads ahead and seeks back, so reading lines
 * needs a seekable file.
 */
#include "CFile.h"

#include "CMemBuf.h"
#include "FilePaths.h"
#include "MemoryHelpers.h"
#include "SignalFileLog.h"
#include "io/LinkFollowRule.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Halvoren::Core::SignalFile {

namespace {

constexpr mode_t NewFileMode = 0666;

struct OpenMode
{
    const char* name;
    int flags;
    bool atEnd;
};

// The two "a" modes carry no O_CREAT, so a missing file is an error unless the caller's flags add
// it. They move to the end once, on opening; a later Seek can place writes elsewhere.
const OpenMode s_modes[] = {
    {"r", O_RDONLY, false},
    {"w", O_WRONLY | O_CREAT | O_TRUNC, false},
    {"a", O_WRONLY, true},
    {"r+", O_RDWR, false},
    {"w+", O_RDWR | O_CREAT | O_TRUNC, false},
    {"a+", O_RDWR, true},
};

// A path that runs through something other than a folder (ENOTDIR) counts as a missing file.
int openErrorCode(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ErrFileNoEnt;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
        return ErrFileAccess;
    default:
        return ErrFile;
    }
}

bool isBlank(const char* text)
{
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t')
            return false;
    }
    return true;
}

bool isCommentLine(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return text[0] == '/' && text[1] == '/';
}

} // namespace

CFile::CFile()
{
    Defaults();
}

CFile::CFile(const char* name)
    : CFileName(name)
{
    Defaults();
}

CFile::~CFile()
{
    // The result is lost here, so a writer that must know about a failed close has to call Close
    // itself.
    Close();
}

// Resets the handle without closing it, so call this only when no file is open.
void CFile::Defaults()
{
    m_handle = -1;
    m_line = 0;
}

int CFile::Open(const char* mode, int flags)
{
    // This comes before the mode check, so even a call with an unknown mode closes the earlier
    // file.
    Close();
    const char* wanted = mode ? mode : "r";
    const OpenMode* found = nullptr;
    for (const OpenMode& candidate : s_modes) {
        if (_stricmp(candidate.name, wanted) == 0)
            found = &candidate;
    }
    if (!found)
        return ErrParam;

    // A link another account planted is followed only where the system would follow it.
    const int handle = IsEmpty() ? -1 : LinkFollowRule::open(QFile::decodeName(Buf()), found->flags | flags, NewFileMode);
    if (handle < 0) {
        // errno is saved before the logging below, which could change it. An empty name never
        // reaches the system and is reported as a missing file.
        const int error = IsEmpty() ? ENOENT : errno;
        const int code = openErrorCode(error);
        logDiagnostic(Log::LogLevels::Warn, "- Cfile::Open - error in %s\n", Buf());
        char message[256];
        // The GNU strerror_r, safe when several imports run at once.
        logDiagnostic(Log::LogLevels::Warn, "- Cfile::Open - %s\n", strerror_r(error, message, sizeof message));
        logDiagnostic(Log::LogLevels::Warn, "%s",
                      code == ErrFileAccess  ? "- Cfile::Open - ERR_FILE_ACCESS"
                      : code == ErrFileNoEnt ? "- Cfile::Open - ERR_FILE_NOENT"
                                             : "- Cfile::Open - ERR_FILE");
        return code;
    }
    m_handle = handle;
    // A file that cannot seek, such as a pipe, cannot start at its end, so opening it this way
    // fails.
    if (found->atEnd && ::lseek(m_handle, 0, SEEK_END) < 0) {
        Close();
        return ErrFile;
    }
    m_line = 0;
    return 0;
}

int CFile::Close()
{
    if (m_handle < 0)
        return 0;
    const int result = ::close(m_handle);
    // Cleared even if close fails, so the same number, which the system may hand out again, is
    // never closed twice.
    m_handle = -1;
    return result == 0 ? 0 : ErrFile;
}

long long CFile::Seek() const
{
    if (m_handle < 0)
        return ErrFile;
    const off_t position = ::lseek(m_handle, 0, SEEK_CUR);
    return position < 0 ? ErrFile : static_cast<long long>(position);
}

int CFile::Seek(long long offset, int origin)
{
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (m_handle < 0 || origin < 0 || origin > 2)
        return ErrFile;
    return ::lseek(m_handle, static_cast<off_t>(offset), whence[origin]) < 0 ? ErrFile : 0;
}

bool CFile::Eof() const
{
    struct stat info{};
    if (m_handle < 0 || ::fstat(m_handle, &info) != 0)
        return true;
    return Seek() + 1 >= static_cast<long long>(info.st_size);
}

// Returns fewer bytes than asked only at the end of the file. After an error the count is lost,
// though the position may have moved.
int CFile::Read(void* data, int count)
{
    if (m_handle < 0 || count < 0)
        return ErrFile;
    auto* bytes = static_cast<char*>(data);
    int done = 0;
    while (done < count) {
        const ssize_t got = ::read(m_handle, bytes + done, static_cast<std::size_t>(count - done));
        // A signal interrupted the call before it read anything, so it is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ErrFile;
        if (got == 0)
            break;
        done += static_cast<int>(got);
    }
    return done;
}

int CFile::Write(const void* data, int count)
{
    if (m_handle < 0 || count < 0)
        return ErrFile;
    const auto* bytes = static_cast<const char*>(data);
    int done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_handle, bytes + done, static_cast<std::size_t>(count - done));
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as an error, since repeating it could loop forever.
        if (put <= 0)
            return ErrFile;
        done += static_cast<int>(put);
    }
    return done;
}

int CFile::ReadBloc(void* data, int count)
{
    // Unlike Read, a block cut short by the end of the file is a failure.
    return Read(data, count) == count ? 0 : ErrFile;
}

int CFile::WriteBloc(const void* data, int count)
{
    return Write(data, count) == count ? 0 : ErrFile;
}

int CFile::WriteBloc(const CMemBuf& buffer)
{
    return WriteBloc(buffer.Buf(), static_cast<int>(buffer.Len()));
}

// This and the next two return 0 when nothing can be read, which looks the same as a stored 0.
char CFile::ReadChar()
{
    char value = 0;
    Read(&value, sizeof value);
    return value;
}

short CFile::ReadShort()
{
    // The bytes are taken in the machine's own order; InvertShort swaps them for files in the
    // other order.
    short value = 0;
    Read(&value, sizeof value);
    return value;
}

int CFile::ReadLong()
{
    int value = 0;
    Read(&value, sizeof value);
    return value;
}

int CFile::Puts(const char* text)
{
    if (!text)
        return 0;
    std::string converted;
    char previous = '\0';
    for (const char* p = text; *p; ++p) {
        // Only a bare line feed gets a carriage return; an existing pair stays as it is. The
        // previous character is not kept between calls, so a pair must not be split over two of
        // them.
        if (*p == '\n' && previous != '\r')
            converted += '\r';
        converted += *p;
        previous = *p;
    }
    return WriteBloc(converted.data(), static_cast<int>(converted.size())) == 0 ? 0 : ErrFile;
}

// Reads up to size - 1 bytes at once, keeps the first line and seeks back to just behind it. From
// position 100 with the line feed at offset 19, the line is 20 bytes long and the next read starts
// at 120. A line too long for the buffer comes in pieces, each counted in m_line. The end of the
// file also gives ErrFile.
int CFile::Gets(char* buffer, int size, int verbose)
{
    if (!buffer || size <= 0)
        return ErrFile;
    const long long start = Seek();
    const int got = size > 1 && start >= 0 ? Read(buffer, size - 1) : 0;
    if (got <= 0) {
        buffer[0] = '\0';
        if (verbose)
            logDiagnostic(Log::LogLevels::Warn, "CFile::Gets - error\n");
        return ErrFile;
    }
    int length = got;
    if (const void* feed = std::memchr(buffer, '\n', static_cast<std::size_t>(got)))
        length = static_cast<int>(static_cast<const char*>(feed) - buffer) + 1;
    if (SeekSet(start + length) != 0)
        return ErrFile;
    buffer[length] = '\0';
    // A carriage return and line feed are reduced to one line feed, so callers see a single line
    // ending.
    if (length >= 2 && buffer[length - 1] == '\n' && buffer[length - 2] == '\r') {
        buffer[length - 2] = '\n';
        buffer[length - 1] = '\0';
    }
    ++m_line;
    return 0;
}

int CFile::GetsNoLF(char* buffer, int size, int verbose)
{
    const int result = Gets(buffer, size, verbose);
    if (result != 0)
        return result;
    const std::size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n')
        buffer[length - 1] = '\0';
    return 0;
}

// Returns the next line that is neither blank nor a // comment. Skipped lines still count in
// Line(), and the end of the file ends the loop through the error result.
int CFile::GetsComment(char* buffer, int size, int verbose)
{
    for (;;) {
        const int result = GetsNoLF(buffer, size, verbose);
        if (result != 0)
            return result;
        if (!isBlank(buffer) && !isCommentLine(buffer))
            return 0;
    }
}

int CFile::Sync()
{
    // Has to run before Close, as a closed file gives ErrFile.
    if (m_handle < 0)
        return ErrFile;
    return ::fsync(m_handle) == 0 ? 0 : ErrFile;
}

} // namespace Halvoren::Core::SignalFile
