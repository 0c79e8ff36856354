#ifndef HALVOREN_WORKINGFILELOCK_H
#define HALVOREN_WORKINGFILELOCK_H

#include <QString>

// The lock a recording holds on a file it is still writing or has yet to finish (a temporary
// packet file), for as long as the file is its own: another recording, in this process or in
// another instance of the program, leaves a held file alone and takes only a free one for the
// leftover of an earlier run. The system lets go of the locks of a process however it ends.
// It is a lock of the open file (flock), so two objects of one process exclude each other too.
// A lock is only ever taken on the file its path names: one removed meanwhile (another
// recording took it, still empty, for a leftover) is let go and the path tried again.
class WorkingFileLock
{
public:
    WorkingFileLock() = default;
    ~WorkingFileLock();
    WorkingFileLock(const WorkingFileLock&) = delete;
    WorkingFileLock& operator=(const WorkingFileLock&) = delete;

    // Makes the file, which must not exist yet, already held: no other recording ever sees it
    // free. 0 once held, with descriptor() open for reading and writing; EEXIST when the name
    // is taken; or the system's error.
    int create(const QString& fileName);
    // Takes the lock of an existing file without waiting. 0 once held, with descriptor() open
    // for reading; EWOULDBLOCK while another holder has it; or the system's error.
    int take(const QString& fileName);
    void release();
    bool isHeld() const { return m_descriptor >= 0; }
    // The held file, -1 while none is.
    int descriptor() const { return m_descriptor; }
    // The other's lock becomes this one's, with no moment where the file is free.
    void takeOver(WorkingFileLock& other);

private:
    int lock(const QString& fileName, int flags);

    int m_descriptor = -1;
};

#endif // HALVOREN_WORKINGFILELOCK_H
