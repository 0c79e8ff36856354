#ifndef HALVOREN_WORKINGFILELOCK_H
#define HALVOREN_WORKINGFILELOCK_H

#include <QString>

// The lock a recording holds on a file it is still writing or has yet to finish (a temporary
// packet file), for as long as the file is its own: another recording, in this process or in
// another instance of the program, leaves a held file alone and takes only a free one for the
// leftover of an earlier run. The system lets go of the locks of a process however it ends.
// It is a lock of the open file (flock), so two objects of one process exclude each other too.
class WorkingFileLock
{
public:
    WorkingFileLock() = default;
    ~WorkingFileLock();
    WorkingFileLock(const WorkingFileLock&) = delete;
    WorkingFileLock& operator=(const WorkingFileLock&) = delete;

    // Takes the lock of the file without waiting, making the file (empty) when `create` and it
    // is missing. 0 once held, EWOULDBLOCK while another holder has it, or the system's error.
    int take(const QString& fileName, bool create);
    void release();
    bool isHeld() const { return m_descriptor >= 0; }
    // The other's lock becomes this one's, with no moment where the file is free.
    void takeOver(WorkingFileLock& other);

private:
    int m_descriptor = -1;
};

#endif // HALVOREN_WORKINGFILELOCK_H
