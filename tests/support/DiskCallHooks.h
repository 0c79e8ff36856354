#ifndef HALVOREN_DISKCALLHOOKS_H
#define HALVOREN_DISKCALLHOOKS_H

#include <string>

// The test program's own definitions of the C library's disk calls (open, fsync, opendir)
// come before the library's, whichever library makes the call (ours, Qt's, QSettings'), and
// forward to it once the test's disks had their say: SlowDisk waits, RefusingFolder answers
// in the disk's place.
namespace DiskCallHooks
{
enum class Step
{
    Open,
    Flush,
    List
};

// Links the definitions into the test program that uses a disk of the tests.
void install();
}

#endif // HALVOREN_DISKCALLHOOKS_H
