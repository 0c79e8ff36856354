#include "FifoReader.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

FifoReader::FifoReader(const QString& fileName)
    : m_fileName(fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    if (::mkfifo(path.constData(), 0664) != 0)
        return;
    // Opened without waiting for a writer.
    m_descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_descriptor >= 0)
        m_thread = std::thread([this] { read(); });
}

FifoReader::~FifoReader()
{
    received();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void FifoReader::read()
{
    // Until a writer came: the system tells no end of the pipe before one did.
    // The switch to the ordinary user signals every thread: a wait cut short waits again.
    pollfd waiting{m_descriptor, POLLIN, 0};
    int ready = 0;
    do
        ready = ::poll(&waiting, 1, 120000);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return;
    ::fcntl(m_descriptor, F_SETFL, 0);
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(m_descriptor, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        m_received.append(block, int(got));
    }
}

QByteArray FifoReader::received()
{
    if (m_thread.joinable()) {
        // A writer that never came is stood in for by one that sends nothing.
        const int nothing = ::open(QFile::encodeName(m_fileName).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (nothing >= 0)
            ::close(nothing);
        m_thread.join();
    }
    return m_received;
}
