// The C library's declarations stay plain: no fortified inline wrappers, no 64-bit renames,
// so that the definitions below are the calls themselves.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS

#include "DiskCallHooks.h"

#include "RefusingFolder.h"
#include "SlowDisk.h"

#include <cstdarg>
#include <cstdio>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/types.h>
#include <unistd.h>

using DiskCallHooks::Step;

namespace
{
// Asks /proc for the name behind an open descriptor, since fsync and openat receive only a number.
// A descriptor that is not open gives an empty string; a pipe or socket gives a label such as
// pipe:[123], not a path.
std::string pathOfDescriptor(int descriptor)
{
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, target, sizeof target);
    // readlink writes no terminating zero, so the string is cut by the returned length.
    return length > 0 ? std::string(target, size_t(length)) : std::string();
}

// Builds the full path by joining text only: "./a" in /tmp becomes "/tmp/./a", with links and dots
// left unresolved. If the current folder can't be read, the relative path is returned as it came.
std::string absolute(int folder, const char* path)
{
    if (!path)
        return std::string();
    if (path[0] == '/')
        return path;
    if (folder != AT_FDCWD)
        return pathOfDescriptor(folder) + '/' + path;
    char current[PATH_MAX];
    return getcwd(current, sizeof current) ? std::string(current) + '/' + path : std::string(path);
}

template <typename Function>
Function next(const char* name)
{
    // RTLD_NEXT finds the definition that comes after this one in the search order. A plain lookup
    // could return the hook itself, which would then call itself without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// An open that makes or may make a file: the slow disk waits, a refusing folder answers in
// the disk's place, else `real` opens.
template <typename Open>
int opened(const std::string& file, int flags, const Open& real)
{
    // The wait comes before the refusal, so a refused open is delayed too.
    SlowDisk::wait(file, Step::Open);
    int answer = -1;
    if (RefusingFolder::answer(file, flags, &answer))
        return answer;
    return real();
}

mode_t modeOf(int flags, va_list arguments)
{
    // The mode may be read only if the caller passed one. O_TMPFILE includes the O_DIRECTORY bit,
    // so the whole mask is compared: a bare non-zero test would match O_RDONLY | O_DIRECTORY and
    // fetch an argument that isn't there.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}
}

extern "C" {
// Callers built with fortification reach these entry points instead of open and openat, so they
// need hooks of their own. They carry no mode and so can't create a file, which is why only the
// slow disk is consulted.
int __open_2(const char* path, int flags);
int __open64_2(const char* path, int flags);
int __openat_2(int folder, const char* path, int flags);
int __openat64_2(int folder, const char* path, int flags);

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    // Looked up once, on the first call, and kept for later ones.
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    // The mode is passed on even when it is 0 for want of one; the real call ignores it unless the
    // flags create a file.
    return opened(absolute(AT_FDCWD, path), flags, [&] { return real(path, flags, mode); });
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    return opened(absolute(AT_FDCWD, path), flags, [&] { return real(path, flags, mode); });
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return opened(absolute(folder, path), flags, [&] { return real(folder, path, flags, mode); });
}

int openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    return opened(absolute(folder, path), flags, [&] { return real(folder, path, flags, mode); });
}

int __open_2(const char* path, int flags)
{
    SlowDisk::wait(absolute(AT_FDCWD, path), Step::Open);
    static const auto real = next<int (*)(const char*, int)>("__open_2");
    return real(path, flags);
}

int __open64_2(const char* path, int flags)
{
    SlowDisk::wait(absolute(AT_FDCWD, path), Step::Open);
    static const auto real = next<int (*)(const char*, int)>("__open64_2");
    return real(path, flags);
}

int __openat_2(int folder, const char* path, int flags)
{
    SlowDisk::wait(absolute(folder, path), Step::Open);
    static const auto real = next<int (*)(int, const char*, int)>("__openat_2");
    return real(folder, path, flags);
}

int __openat64_2(int folder, const char* path, int flags)
{
    SlowDisk::wait(absolute(folder, path), Step::Open);
    static const auto real = next<int (*)(int, const char*, int)>("__openat64_2");
    return real(folder, path, flags);
}

int fsync(int descriptor)
{
    // Only the descriptor is known here, so its path is looked up first. The wait ends before the
    // real flush begins.
    SlowDisk::wait(pathOfDescriptor(descriptor), Step::Flush);
    static const auto real = next<int (*)(int)>("fsync");
    return real(descriptor);
}

int fdatasync(int descriptor)
{
    SlowDisk::wait(pathOfDescriptor(descriptor), Step::Flush);
    static const auto real = next<int (*)(int)>("fdatasync");
    return real(descriptor);
}

DIR* opendir(const char* path)
{
    // The C library opens the folder internally without coming back through the open hooks, so
    // listing is delayed here, as its own step.
    SlowDisk::wait(absolute(AT_FDCWD, path), Step::List);
    static const auto real = next<DIR* (*)(const char*)>("opendir");
    return real(path);
}
}

// Has nothing to do at run time: the hooks work by their names being found ahead of the C
// library's, not by being registered.
void DiskCallHooks::install()
{
}
