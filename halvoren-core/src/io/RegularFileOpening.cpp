/*
 * Opens the path without waiting, checks the descriptor with fstat, makes it blocking again and
 * hands it to the QFile, which closes it from then on.
 */
#include "io/RegularFileOpening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool RegularFileOpening::open(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    // Without O_NONBLOCK the open itself would wait on a FIFO.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return false;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // Set before the open, as setFileName() is not meant for a file already open.
    file.setFileName(path);
    if (!file.open(descriptor, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
}
