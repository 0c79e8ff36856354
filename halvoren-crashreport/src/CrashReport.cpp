// Crash reports for the program: setReportFilePath() arms handlers for the fatal signals;
// when one arrives, the handler appends the signal and a backtrace to the report file, then
// lets the signal take the action it had before (the default one in a plain process).
// A report file that cannot be written whole (a full disk, a folder gone) is taken back and
// the report goes to the temporary folder instead, else to standard error, so the backtrace
// of a crash on a full disk is not lost.
//
// Everything that may allocate, format or touch the file system beyond open/write is done
// when arming, never in the handler: the report paths are resolved to absolute paths, the
// folder created, the alternate stack allocated and the unwinder loaded.

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#define HALVOREN_CRASHREPORT_EXPORT __attribute__((visibility("default")))

namespace {

struct FatalSignal
{
    int number;
    const char* name;
    const char* description;
};

const FatalSignal fatalSignals[] = {
    {SIGSEGV, "SIGSEGV", "segmentation fault"},
    {SIGABRT, "SIGABRT", "abort"},
    {SIGBUS, "SIGBUS", "bus error"},
    {SIGFPE, "SIGFPE", "floating-point exception"},
    {SIGILL, "SIGILL", "illegal instruction"},
};
constexpr int fatalSignalCount = sizeof(fatalSignals) / sizeof(fatalSignals[0]);

char reportPath[PATH_MAX];
// Where the report goes when its file cannot be written; empty when that is the same place.
char fallbackReportPath[PATH_MAX];
struct sigaction previousActions[fatalSignalCount];
bool armed = false;
// The thread writing the report, 0 while none is.
std::atomic<pid_t> reportingThread{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "the handler needs a lock-free flag");

// Large enough for backtrace() and a few frames of our own after a stack overflow.
alignas(16) char alternateStack[128 * 1024];
constexpr int maximumFrames = 128;

// --- Helpers the handler may call: no allocation, no locale, no stdio. -------------------

// False when the text could not be written whole.
bool writeText(int fd, const char* text)
{
    size_t length = strlen(text);
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text += written;
        length -= size_t(written);
    }
    return true;
}

bool writeNumber(int fd, uintmax_t value, unsigned base)
{
    char digits[sizeof(uintmax_t) * 8 + 1];
    char* cursor = digits + sizeof(digits);
    *--cursor = '\0';
    do {
        *--cursor = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0);
    return writeText(fd, cursor);
}

struct Backtrace
{
    void* frames[maximumFrames];
    int count = 0;
};

// False when the report could not be written whole. backtrace_symbols_fd() says nothing of a
// failed write: the line written after it fails too when the disk is full.
bool writeReport(int fd, const FatalSignal& fatal, const siginfo_t* info, const Backtrace& trace)
{
    if (!writeText(fd, "Halvoren crash report\nSignal: ") || !writeText(fd, fatal.name) || !writeText(fd, " (")
        || !writeNumber(fd, uintmax_t(fatal.number), 10) || !writeText(fd, "), ") || !writeText(fd, fatal.description)
        || !writeText(fd, "\nProcess: ") || !writeNumber(fd, uintmax_t(getpid()), 10))
        return false;

    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) == 0
        && (!writeText(fd, "\nTime (seconds since 1970-01-01 UTC): ") || !writeNumber(fd, uintmax_t(now.tv_sec), 10)))
        return false;
    // Only a fault detected by the kernel has an address; a signal sent by a process has none.
    if (info && info->si_code > 0 && fatal.number != SIGABRT
        && (!writeText(fd, "\nFault address: 0x")
            || !writeNumber(fd, uintmax_t(reinterpret_cast<uintptr_t>(info->si_addr)), 16)))
        return false;

    if (!writeText(fd, "\nBacktrace:\n"))
        return false;
    backtrace_symbols_fd(trace.frames, trace.count, fd);
    return writeText(fd, "\n");
}

// Writes the report into the file; a file it could not be written into whole is taken back to
// what it held before (removed when it was new), so no empty or cut report is left behind.
bool writeReportFile(const char* path, const FatalSignal& fatal, const siginfo_t* info, const Backtrace& trace)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    struct stat before{};
    const bool known = fstat(fd, &before) == 0;
    const bool written = writeReport(fd, fatal, info, trace);
    if (!written && known) {
        if (before.st_size == 0)
            unlink(path);
        else
            ftruncate(fd, before.st_size);
    }
    close(fd);
    return written;
}

void reportCrash(const FatalSignal& fatal, const siginfo_t* info)
{
    Backtrace trace;
    trace.count = backtrace(trace.frames, maximumFrames);

    if (writeReportFile(reportPath, fatal, info, trace))
        return;
    writeText(STDERR_FILENO, "Halvoren: the crash report could not be written to ");
    writeText(STDERR_FILENO, reportPath);
    if (fallbackReportPath[0]) {
        if (writeReportFile(fallbackReportPath, fatal, info, trace)) {
            writeText(STDERR_FILENO, "; it is in ");
            writeText(STDERR_FILENO, fallbackReportPath);
            writeText(STDERR_FILENO, "\n");
            return;
        }
        writeText(STDERR_FILENO, " nor to ");
        writeText(STDERR_FILENO, fallbackReportPath);
    }
    writeText(STDERR_FILENO, ":\n");
    writeReport(STDERR_FILENO, fatal, info, trace);
}

int indexOf(int signalNumber)
{
    for (int i = 0; i < fatalSignalCount; ++i) {
        if (fatalSignals[i].number == signalNumber)
            return i;
    }
    return -1;
}

void onFatalSignal(int signalNumber, siginfo_t* info, void*)
{
    const int index = indexOf(signalNumber);
    if (index < 0)
        return;

    // One report per crash: another thread crashing meanwhile waits for the first report to
    // end the process; a fault of the reporting thread itself goes straight to the end.
    const pid_t self = gettid();
    pid_t expected = 0;
    if (reportingThread.compare_exchange_strong(expected, self)) {
        reportCrash(fatalSignals[index], info);
    } else if (expected != self) {
        for (;;)
            pause();
    }

    // Hand the signal to whoever had it before us (the default action, or a sanitizer's
    // reporter), never to an "ignore" that would return into the faulting instruction.
    struct sigaction previous = previousActions[index];
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
        previous.sa_handler = SIG_DFL;
    sigaction(signalNumber, &previous, nullptr);
    raise(signalNumber);
}

// --- Arming. ---------------------------------------------------------------------------------

bool copyText(char* target, size_t capacity, const char* first, const char* second = "", const char* third = "")
{
    const size_t needed = strlen(first) + strlen(second) + strlen(third) + 1;
    if (needed > capacity)
        return false;
    strcpy(target, first);
    strcat(target, second);
    strcat(target, third);
    return true;
}

// Creates the folder and its missing parents; true when it exists and is writable.
bool prepareFolder(const char* folder)
{
    char path[PATH_MAX];
    if (!copyText(path, sizeof(path), folder))
        return false;
    for (char* cursor = path + 1; *cursor; ++cursor) {
        if (*cursor != '/')
            continue;
        *cursor = '\0';
        mkdir(path, 0700);
        *cursor = '/';
    }
    mkdir(path, 0700);
    return access(path, W_OK | X_OK) == 0;
}

const char* temporaryFolder()
{
    const char* temporary = getenv("TMPDIR");
    if (!temporary || temporary[0] != '/' || access(temporary, W_OK | X_OK) != 0)
        temporary = "/tmp";
    return temporary;
}

// A bare file name goes into the program's log folder (the one its logging configuration
// writes to); when that folder cannot be used, into the temporary folder. A report that
// cannot be written where it belongs falls back to the temporary folder, under its own name.
bool resolveReportPaths(const char* fileName)
{
    const char* baseName = strrchr(fileName, '/');
    baseName = baseName ? baseName + 1 : fileName;
    if (!baseName[0])
        return false;

    bool resolved = false;
    if (fileName[0] == '/') {
        resolved = copyText(reportPath, sizeof(reportPath), fileName);
    } else {
        const char* home = getenv("HOME");
        char logFolder[PATH_MAX];
        if (home && home[0] == '/' && copyText(logFolder, sizeof(logFolder), home, "/.local/share/halvoren")
            && prepareFolder(logFolder))
            resolved = copyText(reportPath, sizeof(reportPath), logFolder, "/", fileName);
    }
    char fallback[PATH_MAX];
    if (!copyText(fallback, sizeof(fallback), temporaryFolder(), "/", baseName))
        fallback[0] = '\0';
    if (!resolved)
        return fallback[0] && copyText(reportPath, sizeof(reportPath), fallback);
    if (strcmp(fallback, reportPath) != 0)
        copyText(fallbackReportPath, sizeof(fallbackReportPath), fallback);
    return true;
}

} // namespace

extern "C" HALVOREN_CRASHREPORT_EXPORT void setReportFilePath(const char* fileName)
{
    // Armed once: a second call would take our own handler for the previous action.
    if (armed || !fileName || !fileName[0] || !resolveReportPaths(fileName))
        return;
    armed = true;

    // The first backtrace() loads the unwinder (dlopen, malloc): do it now, not in the handler.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    sigaltstack(&stack, nullptr);

    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    // The signal stays blocked while it is handled, so a fault inside the handler ends the
    // process at once instead of re-entering it; the final raise() is delivered on return.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < fatalSignalCount; ++i)
        sigaction(fatalSignals[i].number, &action, &previousActions[i]);
}
