#include "PipeSignalHold.h"

#include <cerrno>

#include <pthread.h>
#include <time.h>

PipeSignalHold::PipeSignalHold()
{
    sigemptyset(&m_pipe);
    sigaddset(&m_pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
}

PipeSignalHold::~PipeSignalHold()
{
    // The failed write's error is what the caller reads next, not that of the signal's wait.
    const int writeError = errno;
    const timespec none{0, 0};
    while (sigtimedwait(&m_pipe, nullptr, &none) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    errno = writeError;
}
