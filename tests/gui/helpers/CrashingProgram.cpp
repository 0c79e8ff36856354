// A program armed by the same crash-report hook as halvoren-gui, which then dies of the
// fatal signal named on its command line ("none": exits normally), so a test can read the
// report it leaves behind. "segv-when-told" says "ready" once armed and crashes when a line
// comes on its input, so the test can change the disk under the armed program. Built without optimisation (tests/gui/CMakeLists.txt), so that in
// every build type the crashing frames stay where the source puts them: no cold clone, no
// tail call into raise() or abort(), no frame folded into its caller.

#include <QByteArray>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Exported with the program's other symbols, so the backtrace names the frames below.

// Each level keeps a frame of its own alive until the stack runs out.
__attribute__((noinline)) std::uintptr_t overflowStack(std::uintptr_t depth)
{
    volatile char frame[4096];
    frame[0] = char(depth);
    if (depth == UINTPTR_MAX) // never reached; keeps the recursion from looking endless
        return 0;
    return overflowStack(depth + 1) + std::uintptr_t(frame[0]);
}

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
    } else if (kind == "overflow") {
        overflowStack(0);
    }
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s segv|abort|ill|bus|fpe|overflow|segv-when-told|none\n", argv[0]);
        return 2;
    }
    QByteArray kind(argv[1]);
    if (kind == "segv-when-told") {
        std::puts("ready");
        std::fflush(stdout);
        std::getchar();
        kind = "segv";
    }
    if (kind != "none")
        crashNow(kind);
    return 0;
}
