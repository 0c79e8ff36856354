/*
 * Forks a child that locks a file or folder and keeps it locked until told to stop. One pipe
 * carries the child's single answer byte, so the constructor blocks until the lock is taken or
 * refused. The other carries no data: its closing is the signal to exit. The destructor closes it
 * and waits for the child, whose exit drops the lock.
 */
#include "OtherProcessLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

OtherProcessLock::OtherProcessLock(const QString& fileName, Kind kind)
{
    const QByteArray path = QFile::encodeName(fileName);
    int locked[2];
    int release[2];
    if (::pipe2(locked, O_CLOEXEC) != 0)
        return;
    if (::pipe2(release, O_CLOEXEC) != 0) {
        ::close(locked[0]);
        ::close(locked[1]);
        return;
    }
    m_process = ::fork();
    if (m_process == 0) {
        // Only calls safe in the child of a process with threads.
        ::close(locked[0]);
        ::close(release[1]);
        int file = ::open(path.constData(), O_WRONLY | O_APPEND);
        // A folder is held through a descriptor for reading.
        if (file < 0)
            file = ::open(path.constData(), O_RDONLY | O_DIRECTORY);
        // lockf with F_LOCK needs a descriptor open for writing, so a folder can be held only with
        // WholeFile.
        const bool held = file >= 0 && (kind == Kind::WholeFile ? ::flock(file, LOCK_EX) : ::lockf(file, F_LOCK, 0)) == 0;
        const char answer = held ? '1' : '0';
        if (::write(locked[1], &answer, 1) != 1)
            ::_exit(1);
        char none;
        // Until the test lets go (or ends).
        while (::read(release[0], &none, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(locked[1]);
    ::close(release[0]);
    m_release = release[1];
    char answer = '0';
    m_held = m_process > 0 && ::read(locked[0], &answer, 1) == 1 && answer == '1';
    ::close(locked[0]);
}

OtherProcessLock::~OtherProcessLock()
{
    if (m_release >= 0)
        ::close(m_release);
    if (m_process > 0)
        ::waitpid(m_process, nullptr, 0);
}
