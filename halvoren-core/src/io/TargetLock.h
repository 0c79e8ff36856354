#ifndef HALVOREN_TARGETLOCK_H
#define HALVOREN_TARGETLOCK_H

// The advisory locks other programs take on a file they write (flock, lockf or fcntl), and
// that two writers of this program take on their target: a file another one holds is not
// replaced nor overwritten under it.
class TargetLock
{
public:
    // Long enough for another writer of a file this size, or a line of a program appending
    // under its lock, to finish.
    static const int writerWaitMSecs = 2000;
    // For a writer that keeps its change and tries again later (the settings): short enough
    // not to hold the window.
    static const int briefWaitMSecs = 500;

    // Takes both kinds of lock, for writing, on the file open for writing on `descriptor`,
    // waiting at most `waitMSecs` for another holder to let go; they last until the
    // descriptor is closed. 0 once taken, EAGAIN when the file stays held, or the system's
    // error.
    static int take(int descriptor, int waitMSecs = writerWaitMSecs);
};

#endif // HALVOREN_TARGETLOCK_H
