#ifndef HALVOREN_SLOWDISK_H
#define HALVOREN_SLOWDISK_H

#include "DiskCallHooks.h"

#include <QString>

#include <string>

// A disk with network-like delays under one folder, without FUSE: while it lives, every open
// of a file under the folder, every flush of such a file to the disk (fsync, fdatasync) and
// every listing of a folder under it waits, really, on whatever thread makes the call,
// whichever library makes it (ours, Qt's, QSettings'), through DiskCallHooks.
class SlowDisk
{
public:
    SlowDisk(const QString& folder, int openMSecs, int flushMSecs, int listMSecs = 0);
    ~SlowDisk();

    // How many calls waited so far, and how many of them on the thread that made the disk.
    int slowedCalls() const;
    int slowedCallsOnThisThread() const;

    // Waits as the slow disk would when `path` lies under its folder.
    static void wait(const std::string& path, DiskCallHooks::Step step);
};

#endif // HALVOREN_SLOWDISK_H
