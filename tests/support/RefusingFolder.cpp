/*
 * Decides, for a file being opened, whether a simulated disk refuses it. Constructors and
 * destructors add and remove folders in one table shared by the whole process, under its lock.
 * answer() looks the path up there and either leaves the open alone or supplies its outcome.
 */
#include "RefusingFolder.h"

#include "DiskCallHooks.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
struct Refusing
{
    std::mutex lock;
    // Folder (with its final '/'), refusal.
    std::map<std::string, RefusingFolder::Refusal> folders;
};

// Built on first use, so an open made early or on another thread finds the table ready.
Refusing& refusing()
{
    static Refusing state;
    return state;
}
}

// The folder must exist already, since canonicalPath() is empty otherwise. The final '/' keeps
// "/tmp/ab" from matching a refusal for "/tmp/a".
RefusingFolder::RefusingFolder(const QString& folder, Refusal refusal)
    : m_folder(QFile::encodeName(QDir(folder).canonicalPath()).toStdString() + '/')
{
    DiskCallHooks::install();
    std::lock_guard<std::mutex> guard(refusing().lock);
    refusing().folders[m_folder] = refusal;
}

RefusingFolder::~RefusingFolder()
{
    std::lock_guard<std::mutex> guard(refusing().lock);
    refusing().folders.erase(m_folder);
}

bool RefusingFolder::answer(const std::string& path, int flags, int* result)
{
    // O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared; a plain non-zero test
    // would also catch folders being opened. Opens that create nothing pass through.
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if (!unnamed && (flags & O_CREAT) == 0)
        return false;
    Refusal refusal;
    {
        std::lock_guard<std::mutex> guard(refusing().lock);
        // The added '/' lets the folder itself match, which matters because an O_TMPFILE open
        // names the folder and not a file.
        const auto found = std::find_if(refusing().folders.begin(), refusing().folders.end(), [&path](const auto& folder) {
            return (path + '/').compare(0, folder.first.size(), folder.first) == 0;
        });
        if (found == refusing().folders.end())
            return false;
        refusal = found->second;
    }
    if (refusal == Refusal::NoUnnamedFiles) {
        if (!unnamed)
            return false;
        // The error Linux gives on a file system without O_TMPFILE, so a writer can fall back to a
        // named file.
        errno = EOPNOTSUPP;
        *result = -1;
        return true;
    }
    // The full device takes no byte either: ENOSPC. Opened by the system call itself, which
    // no hook answers.
    *result = int(::syscall(SYS_openat, AT_FDCWD, "/dev/full", O_RDWR | O_CLOEXEC));
    return true;
}
