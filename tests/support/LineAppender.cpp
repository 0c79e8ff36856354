/*
 * Forks a child that appends lines to a file under a lock, driven over two pipes: one carries
 * lines to the child, the other brings back one byte per step, '1' for success and '0' for
 * failure. The constructor waits for the byte that reports the open, append() for the byte that
 * reports its write, so the two processes move in step. Closing the line pipe ends the child's
 * loop, which lets the destructor collect it.
 */
#include "LineAppender.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
bool lock(int file, OtherProcessLock::Kind kind, bool take)
{
    if (kind == OtherProcessLock::Kind::WholeFile)
        return ::flock(file, take ? LOCK_EX : LOCK_UN) == 0;
    // lockf takes the range from where the file stands: the whole file, from its start.
    ::lseek(file, 0, SEEK_SET);
    // Length 0 reaches past the end of the file. The append left the position at the end, so
    // without the seek the unlock would miss the bytes before it.
    return ::lockf(file, take ? F_LOCK : F_ULOCK, 0) == 0;
}
}

LineAppender::LineAppender(const QString& fileName, OtherProcessLock::Kind kind)
{
    // Encoded before the fork, because the child must not allocate memory.
    const QByteArray path = QFile::encodeName(fileName);
    int lines[2];
    int written[2];
    if (::pipe2(lines, O_CLOEXEC) != 0)
        return;
    if (::pipe2(written, O_CLOEXEC) != 0) {
        ::close(lines[0]);
        ::close(lines[1]);
        return;
    }
    m_process = ::fork();
    if (m_process == 0) {
        // Only calls safe in the child of a process with threads.
        ::close(lines[1]);
        ::close(written[0]);
        const int file = ::open(path.constData(), O_WRONLY | O_APPEND);
        char answer = file >= 0 ? '1' : '0';
        if (::write(written[1], &answer, 1) != 1 || file < 0)
            ::_exit(1);
        // One line per message, until the test closes its end.
        char line[512];
        ssize_t size;
        while ((size = ::read(lines[0], line, sizeof line)) > 0) {
            const bool put = lock(file, kind, true) && ::write(file, line, size_t(size)) == size;
            lock(file, kind, false);
            answer = put ? '1' : '0';
            if (::write(written[1], &answer, 1) != 1)
                break;
        }
        ::_exit(0);
    }
    ::close(lines[0]);
    ::close(written[1]);
    m_lines = lines[1];
    m_written = written[0];
    char answer = '0';
    m_ready = m_process > 0 && ::read(m_written, &answer, 1) == 1 && answer == '1';
}

LineAppender::~LineAppender()
{
    if (m_lines >= 0)
        ::close(m_lines);
    if (m_written >= 0)
        ::close(m_written);
    if (m_process > 0)
        ::waitpid(m_process, nullptr, 0);
}

bool LineAppender::append(const QByteArray& line)
{
    const QByteArray whole = line + '\n';
    char answer = '0';
    // The child reads at most 512 bytes at a time, so a longer line would be taken in pieces, each
    // with its own answer. The line end counts: 511 bytes remain for the text.
    return m_ready && whole.size() <= 512 && ::write(m_lines, whole.constData(), size_t(whole.size())) == whole.size()
        && ::read(m_written, &answer, 1) == 1 && answer == '1';
}
