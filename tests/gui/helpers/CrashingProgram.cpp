// A program armed by the same crash-report hook as halvoren-gui, which then dies of the
// fatal signal named on its command line ("none": exits normally), so a test can read the
// report it leaves behind.

#include <QByteArray>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Kept out of line and exported, so the backtrace shows a frame of known name.
__attribute__((noinline)) void crashNow(const QByteArray& kind)
{
    if (kind == "segv") {
        // A real invalid access; not null, so the undefined-behaviour checks let it through.
        *reinterpret_cast<volatile int*>(std::uintptr_t(16)) = 1;
    } else if (kind == "abort") {
        std::abort();
    } else if (kind == "ill") {
        __builtin_trap();
    } else if (kind == "bus") {
        std::raise(SIGBUS);
    } else if (kind == "fpe") {
        std::raise(SIGFPE);
    }
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s segv|abort|ill|bus|fpe|none\n", argv[0]);
        return 2;
    }
    const QByteArray kind(argv[1]);
    if (kind != "none")
        crashNow(kind);
    return 0;
}
