#ifndef HALVOREN_PIPESIGNALHOLD_H
#define HALVOREN_PIPESIGNALHOLD_H

#include <signal.h>

// A FIFO whose reader left answers a write with SIGPIPE, which would end the program: while
// this object lives the signal is held back for the calling thread, and the write fails with
// EPIPE instead. A signal raised meanwhile is taken away before it is let through again.
class PipeSignalHold
{
public:
    PipeSignalHold();
    ~PipeSignalHold();
    PipeSignalHold(const PipeSignalHold&) = delete;
    PipeSignalHold& operator=(const PipeSignalHold&) = delete;

private:
    sigset_t m_pipe{};
    sigset_t m_previous{};
};

#endif // HALVOREN_PIPESIGNALHOLD_H
