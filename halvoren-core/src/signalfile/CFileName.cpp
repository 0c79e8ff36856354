/*
 * Holds a file name as an absolute, normalised path and does whole-file work on it: splitting and
 * changing its parts, querying, copying, moving and making temporary files. The Set overloads lead
 * to one that resolves the path and ends it with a separator when it names an existing folder; the
 * splitting methods depend on that form, taking everything up to the last separator as the folder.
 * Methods that change the name do so after the disk operation succeeds, so a failure leaves the
 * object on its old file.
 */
#include "CFileName.h"

#include "FilePaths.h"
#include "signalfile/CTime.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace Halvoren::Core::SignalFile {

namespace {

// Numbers run from 0000 to 9998.
constexpr int TempNumberCount = 9999;
constexpr int RandomTempAttempts = 64;
// The process umask removes its bits from this when the file is created.
constexpr mode_t NewFileMode = 0666;

// Empty parts are dropped, so doubled, leading and trailing separators leave no trace.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path) {
        if (IsSepPath(c)) {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

std::string currentFolder()
{
    std::vector<char> buffer(PATH_MAX + 1);
    if (::getcwd(buffer.data(), buffer.size()))
        return std::string(buffer.data());
    // If the current folder cannot be read, relative names are resolved from the root.
    return std::string(1, PathSeparator);
}

// The absolute, normalised form of a path ("." and ".." resolved without touching the disk).
std::string absolutePath(const char* name)
{
    // The name must not be empty, because front() is read next; Set makes sure of it.
    std::string path(name);
    if (!IsSepPath(path.front()))
        path = currentFolder() + PathSeparator + path;
    std::vector<std::string> kept;
    for (const std::string& part : splitPath(path)) {
        if (part == ".")
            continue;
        // A step above the root is ignored, and /a/./b/../c becomes /a/c. The part is removed by
        // text alone, so a symbolic link before ".." is not followed.
        if (part == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::string result;
    for (const std::string& part : kept)
        result += PathSeparator + part;
    return result.empty() ? std::string(1, PathSeparator) : result;
}

bool isFolder(const char* path)
{
    struct stat info{};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const char* path)
{
    struct stat info{};
    // stat follows links, and anything that is not a folder counts as a file, devices included.
    return ::stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

// Creates the file only when no file of that name exists, so that two writers never share
// a temporary file. Returns 0, EEXIST or another errno value.
int createExclusive(const std::string& path)
{
    // On success an empty file stays behind, which reserves the name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

int copyFile(const char* source, const char* destination)
{
    const int in = ::open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return ErrFile;
    struct stat info{};
    ::fstat(in, &info);
    // Only the permission bits are passed on, not the set-user-ID and similar ones, and they
    // matter only if the destination is new. An existing file is emptied and keeps its own mode.
    const int out = ::open(destination, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        ::close(in);
        return ErrFile;
    }
    std::vector<char> buffer(1 << 16);
    int result = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            result = got < 0 ? ErrFile : 0;
            break;
        }
        ssize_t done = 0;
        // write may take only part of the buffer, so the rest is offered again until the whole
        // block is out.
        while (done < got) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                result = ErrFile;
                break;
            }
            done += put;
        }
        if (result != 0)
            break;
    }
    ::close(in);
    // Some file systems report a failed write only on close, so the copy counts as done only after
    // this succeeds.
    if (::close(out) != 0)
        result = ErrFile;
    return result;
}

} // namespace

CFileName::CFileName(const char* name)
{
    Set(name);
}

CFileName::CFileName(const char* path, const char* name)
{
    Set(path, name);
}

CFileName::CFileName(const char* path, const char* name, const char* ext)
{
    Set(path, name, ext);
}

CFileName& CFileName::operator=(const char* name)
{
    Set(name);
    return *this;
}

CFileName& CFileName::operator=(const CFileName& other)
{
    // The other name is already normalised, so its text is copied without looking at the disk
    // again.
    CString::operator=(other);
    return *this;
}

void CFileName::Set(const char* name)
{
    if (!name || *name == '\0') {
        CString::operator=("");
        return;
    }
    std::string full = absolutePath(name);
    // absolutePath drops a trailing separator, and it returns only for a folder that exists now.
    // The name of a folder yet to be created therefore has the form of a file name.
    if (full.back() != PathSeparator && isFolder(full.c_str()))
        full += PathSeparator;
    CString::operator=(full.c_str());
}

void CFileName::Set(const char* path, const char* name)
{
    // An absolute name wins and the path is ignored.
    if (name && IsSepPath(name[0])) {
        Set(name);
        return;
    }
    CString joined(path ? path : "");
    // Keeps the last folder and the name apart: /data and a.dat give /data/a.dat, not /dataa.dat.
    if (!joined.IsEmpty() && !IsSepPath(joined[joined.Len() - 1]))
        joined += PathSeparator;
    joined += name;
    Set(joined.Buf());
}

// The extension is given without its dot, which is added here.
void CFileName::Set(const char* path, const char* name, const char* ext)
{
    CString withExt(name ? name : "");
    withExt += '.';
    withExt += ext;
    Set(path, withExt.Buf());
}

CString CFileName::FileName() const
{
    const char* last = std::strrchr(Buf(), PathSeparator);
    return CString(last ? last + 1 : Buf());
}

// Includes the last separator, so Path, Name, a dot and Ext join up again: /d/a.b.dat splits into
// /d/, a.b and dat.
CString CFileName::Path() const
{
    const char* last = std::strrchr(Buf(), PathSeparator);
    CString path;
    if (last)
        path.Copy(Buf(), static_cast<int>(last - Buf()) + 1);
    return path;
}

CString CFileName::PathNoSep() const
{
    CString path = Path();
    if (path.EndWith(PathSeparator))
        path.SetLen(path.Len() - 1);
    return path;
}

CString CFileName::Ext() const
{
    const char* last = std::strrchr(Buf(), PathSeparator);
    const char* dot = std::strrchr(Buf(), '.');
    // A dot before the last separator belongs to a folder name, so /a.b/c has no extension.
    if (!dot || (last && dot < last))
        return CString();
    return CString(dot + 1);
}

CString CFileName::Name() const
{
    const char* last = std::strrchr(Buf(), PathSeparator);
    if (!last)
        return CString();
    const char* start = last + 1;
    const char* dot = std::strrchr(start, '.');
    CString name;
    name.Copy(start, dot ? static_cast<int>(dot - start) : static_cast<int>(std::strlen(start)));
    return name;
}

void CFileName::SetExt(const char* ext)
{
    // The parts are taken as copies before Set replaces the text they come from.
    const CString path = Path();
    const CString name = Name();
    Set(path.Buf(), name.Buf(), ext);
}

void CFileName::SetFileName(const char* name)
{
    const CString path = Path();
    Set(path.Buf(), name);
}

void CFileName::SetName(const char* name)
{
    const CString path = Path();
    const CString ext = Ext();
    // Without an extension the shorter Set is used, since the other would leave a dot at the end
    // of the name.
    if (ext.IsEmpty())
        Set(path.Buf(), name);
    else
        Set(path.Buf(), name, ext.Buf());
}

// Drops the folders both paths share, then goes up once for each one left in base: /a/b/c.txt seen
// from /a/d is ../b/c.txt. The base is compared by its text and not normalised, so it should be
// absolute and free of "." and "..".
CString CFileName::RelName(const char* base) const
{
    const std::vector<std::string> own = splitPath(Buf());
    const std::vector<std::string> folders = splitPath(base ? base : "");
    std::size_t common = 0;
    while (common < own.size() && common < folders.size() && own[common] == folders[common])
        ++common;
    CString relative;
    for (std::size_t i = common; i < folders.size(); ++i) {
        relative += "..";
        relative += PathSeparator;
    }
    for (std::size_t i = common; i < own.size(); ++i) {
        relative += own[i].c_str();
        if (i + 1 < own.size())
            relative += PathSeparator;
    }
    // A folder keeps its closing separator. When the whole name is shared, the result is empty or
    // already ends in one.
    if (IsPathName() && common < own.size())
        relative += PathSeparator;
    return relative;
}

bool CFileName::PathExists() const
{
    // The qualifier is needed because this method hides the free function of the same name.
    return SignalFile::PathExists(Path().Buf());
}

bool CFileName::FileExists() const
{
    return !IsEmpty() && isFile(Buf());
}

// -1 means that there is no such file, which keeps it apart from an empty file of size 0.
long long CFileName::Size() const
{
    struct stat info{};
    if (IsEmpty() || ::stat(Buf(), &info) != 0 || S_ISDIR(info.st_mode))
        return -1;
    return static_cast<long long>(info.st_size);
}

unsigned long long CFileName::FreeBytes() const
{
    struct statvfs info{};
    // For a file the folder is asked, so this also works before the file exists.
    const CString folder = IsPathName() ? CString(*this) : Path();
    if (folder.IsEmpty() || ::statvfs(folder.Buf(), &info) != 0)
        return 0;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. The cast comes
    // first so that the product is computed in 64 bits. A failed query gives 0, just like a full
    // disk.
    return static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
}

unsigned long long CFileName::TotalBytes() const
{
    struct statvfs info{};
    const CString folder = IsPathName() ? CString(*this) : Path();
    if (folder.IsEmpty() || ::statvfs(folder.Buf(), &info) != 0)
        return 0;
    return static_cast<unsigned long long>(info.f_blocks) * info.f_frsize;
}

// Gives local time to the millisecond; finer digits are cut off, so writing the result back with
// SetModTime can lose them.
int CFileName::ModTime(CTime* time) const
{
    struct stat info{};
    if (!time || IsEmpty() || ::stat(Buf(), &info) != 0)
        return ErrFile;
    const std::time_t seconds = info.st_mtim.tv_sec;
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return ErrFile;
    *time = CTime(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(info.st_mtim.tv_nsec / 1000000));
    return 0;
}

int CFileName::SetModTime(const CTime& time) const
{
    if (IsEmpty())
        return ErrFile;
    std::tm local{};
    local.tm_mday = time.Day();
    local.tm_mon = time.Month() - 1;
    local.tm_year = time.Year() - 1900;
    local.tm_hour = time.Hour();
    local.tm_min = time.Min();
    local.tm_sec = time.Sec();
    // Lets mktime find out whether summer time applied on that day; a fixed 0 would shift summer
    // times by the summer-time offset.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1))
        return ErrFile;
    timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = seconds;
    // 250 milliseconds become 250000000 nanoseconds.
    times[1].tv_nsec = static_cast<long>(time.MilliSec()) * 1000000L;
    return ::utimensat(AT_FDCWD, Buf(), times, 0) == 0 ? 0 : ErrFile;
}

// Compares seconds, then nanoseconds. Equal times and a file that cannot be queried both give
// false, so false does not prove that this file is older.
bool CFileName::IsYoungerThan(const CFileName& other) const
{
    struct stat own{};
    struct stat theirs{};
    if (::stat(Buf(), &own) != 0 || ::stat(other.Buf(), &theirs) != 0)
        return false;
    if (own.st_mtim.tv_sec != theirs.st_mtim.tv_sec)
        return own.st_mtim.tv_sec > theirs.st_mtim.tv_sec;
    return own.st_mtim.tv_nsec > theirs.st_mtim.tv_nsec;
}

// An empty name counts as success, but a missing file is an error. The object keeps its name.
int CFileName::Delete()
{
    if (IsEmpty())
        return 0;
    return ::unlink(Buf()) == 0 ? 0 : ErrFile;
}

int CFileName::Rename(const char* newName)
{
    if (IsEmpty() || !newName || *newName == '\0')
        return ErrFile;
    // The new name is resolved like any other, so a bare name lands in the current folder, not
    // beside the old file.
    const CFileName target(newName);
    if (::rename(Buf(), target.Buf()) != 0)
        return ErrFile;
    *this = target;
    return 0;
}

CFileName CFileName::destinationFor(const char* destination) const
{
    CFileName target(destination);
    // A folder as destination means the same file name inside it.
    if (target.IsPathName()) {
        const CString name = FileName();
        target.Set(target.Buf(), name.Buf());
    }
    return target;
}

int CFileName::Copy(const char* destination) const
{
    if (!FileExists() || !destination || *destination == '\0')
        return ErrFile;
    const CFileName target = destinationFor(destination);
    return copyFile(Buf(), target.Buf());
}

int CFileName::Move(const char* destination)
{
    if (!FileExists() || !destination || *destination == '\0')
        return ErrFile;
    const CFileName target = destinationFor(destination);
    // rename() replaces an existing destination in one step; across file systems the file
    // is copied and the source removed.
    if (::rename(Buf(), target.Buf()) != 0) {
        // The order matters: the source is removed only after a complete copy. If the removal
        // fails, both files exist and the object still names the source.
        if (errno != EXDEV || copyFile(Buf(), target.Buf()) != 0 || ::unlink(Buf()) != 0)
            return ErrFile;
    }
    *this = target;
    return 0;
}

// Leaves an empty file that the caller has to delete, and takes its name. The folder is dir if it
// exists, then TMP, then TEMP, then the system default.
int CFileName::GetTemp(const char* dir, const char* prefix)
{
    const std::string stem = (prefix && *prefix) ? prefix : "tmp";
    std::string folder;
    if (SignalFile::PathExists(dir)) {
        folder = dir;
    } else {
        for (const char* variable : {"TMP", "TEMP"}) {
            const char* value = std::getenv(variable);
            if (SignalFile::PathExists(value)) {
                folder = value;
                break;
            }
        }
    }
    const bool ownFolder = !folder.empty();
    if (!ownFolder)
        folder = P_tmpdir;
    if (!IsSepPath(folder.back()))
        folder += PathSeparator;

    // Numbered names such as tmp0000.tmp are tried only in a folder given by the caller or the
    // environment; the system default goes straight to random names.
    if (ownFolder) {
        for (int number = 0; number < TempNumberCount; ++number) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%04d", number);
            const std::string candidate = folder + stem + digits + ".tmp";
            const int error = createExclusive(candidate);
            if (error == 0) {
                Set(candidate.c_str());
                return 0;
            }
            // Any other error, such as a folder without write access, would very likely meet the
            // next names too, so the search stops.
            if (error != EEXIST)
                return ErrFile;
        }
    }
    // Every numbered name is taken, or no folder was given: a random name, still created
    // exclusively.
    std::random_device entropy;
    for (int attempt = 0; attempt < RandomTempAttempts; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned int>(entropy()));
        const std::string candidate = folder + stem + suffix + ".tmp";
        const int error = createExclusive(candidate);
        if (error == 0) {
            Set(candidate.c_str());
            return 0;
        }
        if (error != EEXIST)
            return ErrFile;
    }
    return ErrFile;
}

int CFileName::GenUniqueFileName()
{
    if (IsEmpty())
        return ErrFile;
    CString candidate(*this);
    candidate += 'a';
    const int last = candidate.Len() - 1;
    static const char suffixes[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (const char* s = suffixes; *s; ++s) {
        candidate[last] = *s;
        struct stat info{};
        if (::stat(candidate.Buf(), &info) != 0) {
            // Assigned as plain text, because the name is already absolute.
            CString::operator=(candidate);
            return 0;
        }
    }
    return ErrFile;
}

} // namespace Halvoren::Core::SignalFile
