#ifndef HALVOREN_TARGETLOCK_H
#define HALVOREN_TARGETLOCK_H

// The advisory locks other programs take on a file they write (flock, lockf or fcntl), and
// that two writers of this program take on their target: a file another one holds is not
// replaced nor overwritten under it.
class TargetLock
{
public:
    // Takes both kinds of lock, for writing, on the file open for writing on `descriptor`,
    // waiting a bounded time for another holder to let go; they last until the descriptor is
    // closed. 0 once taken, EAGAIN when the file stays held, or the system's error.
    static int take(int descriptor);
};

#endif // HALVOREN_TARGETLOCK_H
