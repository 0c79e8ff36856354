#ifndef HALVOREN_OTHERPROCESSLOCK_H
#define HALVOREN_OTHERPROCESSLOCK_H

#include <QString>

#include <sys/types.h>

// Another process holding a file (or a folder) locked, as a program appending to it does,
// until this one goes.
class OtherProcessLock
{
public:
    enum class Kind
    {
        // flock(2): the lock of the open file.
        WholeFile,
        // lockf(3), fcntl(2): the process's lock on a range.
        Record
    };

    // Returns once the other process holds the lock; held() tells whether it does.
    OtherProcessLock(const QString& fileName, Kind kind);
    ~OtherProcessLock();

    bool held() const { return m_held; }

private:
    pid_t m_process = -1;
    int m_release = -1;
    bool m_held = false;
};

#endif // HALVOREN_OTHERPROCESSLOCK_H
