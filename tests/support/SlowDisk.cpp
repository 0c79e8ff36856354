// The C library's declarations stay plain: no fortified inline wrappers, no 64-bit renames,
// so that the definitions below are the calls themselves.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS

#include "SlowDisk.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <mutex>
#include <string>
#include <thread>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/types.h>
#include <unistd.h>

namespace
{
struct Slowing
{
    std::mutex lock;
    std::string folder;
    int openMSecs = 0;
    int flushMSecs = 0;
    int listMSecs = 0;
    pthread_t owner{};
    std::atomic<bool> active{false};
    std::atomic<int> calls{0};
    std::atomic<int> ownerCalls{0};
};

Slowing& slowing()
{
    static Slowing state;
    return state;
}

enum class Step
{
    Open,
    Flush,
    List
};

// Waits as the slow disk would when `path` lies under its folder.
void wait(const std::string& path, Step step)
{
    Slowing& state = slowing();
    if (!state.active.load(std::memory_order_acquire))
        return;
    int msecs = 0;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if ((path + '/').compare(0, state.folder.size(), state.folder) != 0)
            return;
        msecs = step == Step::Open ? state.openMSecs : step == Step::Flush ? state.flushMSecs : state.listMSecs;
        ++state.calls;
        if (pthread_equal(pthread_self(), state.owner))
            ++state.ownerCalls;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(msecs));
}

std::string pathOfDescriptor(int descriptor)
{
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, target, sizeof target);
    return length > 0 ? std::string(target, size_t(length)) : std::string();
}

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
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}
}

extern "C" {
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
    wait(absolute(AT_FDCWD, path), Step::Open);
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    wait(absolute(AT_FDCWD, path), Step::Open);
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    wait(absolute(folder, path), Step::Open);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return real(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    wait(absolute(folder, path), Step::Open);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    return real(folder, path, flags, mode);
}

int __open_2(const char* path, int flags)
{
    wait(absolute(AT_FDCWD, path), Step::Open);
    static const auto real = next<int (*)(const char*, int)>("__open_2");
    return real(path, flags);
}

int __open64_2(const char* path, int flags)
{
    wait(absolute(AT_FDCWD, path), Step::Open);
    static const auto real = next<int (*)(const char*, int)>("__open64_2");
    return real(path, flags);
}

int __openat_2(int folder, const char* path, int flags)
{
    wait(absolute(folder, path), Step::Open);
    static const auto real = next<int (*)(int, const char*, int)>("__openat_2");
    return real(folder, path, flags);
}

int __openat64_2(int folder, const char* path, int flags)
{
    wait(absolute(folder, path), Step::Open);
    static const auto real = next<int (*)(int, const char*, int)>("__openat64_2");
    return real(folder, path, flags);
}

int fsync(int descriptor)
{
    wait(pathOfDescriptor(descriptor), Step::Flush);
    static const auto real = next<int (*)(int)>("fsync");
    return real(descriptor);
}

int fdatasync(int descriptor)
{
    wait(pathOfDescriptor(descriptor), Step::Flush);
    static const auto real = next<int (*)(int)>("fdatasync");
    return real(descriptor);
}

DIR* opendir(const char* path)
{
    wait(absolute(AT_FDCWD, path), Step::List);
    static const auto real = next<DIR* (*)(const char*)>("opendir");
    return real(path);
}
}

SlowDisk::SlowDisk(const QString& folder, int openMSecs, int flushMSecs, int listMSecs)
{
    Slowing& state = slowing();
    std::lock_guard<std::mutex> guard(state.lock);
    state.folder = QFile::encodeName(QDir(folder).canonicalPath()).toStdString() + '/';
    state.openMSecs = openMSecs;
    state.flushMSecs = flushMSecs;
    state.listMSecs = listMSecs;
    state.owner = pthread_self();
    state.calls = 0;
    state.ownerCalls = 0;
    state.active.store(true, std::memory_order_release);
}

SlowDisk::~SlowDisk()
{
    slowing().active.store(false, std::memory_order_release);
}

int SlowDisk::slowedCalls() const
{
    return slowing().calls;
}

int SlowDisk::slowedCallsOnThisThread() const
{
    return slowing().ownerCalls;
}
