#ifndef HALVOREN_FAILINGDISK_H
#define HALVOREN_FAILINGDISK_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <csignal>

#include <sys/resource.h>

// The failing disks a writer meets, made without privileges so that any test run can have
// them: a disk that stops taking bytes part-way, and a folder that takes no file.
class FailingDisk
{
public:
    // While it lives, no file of the process grows past `bytes`: the kernel cuts the write
    // that crosses the limit and refuses the next one (EFBIG), as a disk filling up does
    // (ENOSPC). The signal the kernel would also send is ignored meanwhile.
    class SizeLimit
    {
    public:
        explicit SizeLimit(qint64 bytes);
        ~SizeLimit();

    private:
        rlimit m_previous{};
        void (*m_previousHandler)(int) = nullptr;
    };

    // Root writes into read-only folders: those cases need an ordinary user.
    static bool ignoresPermissions();
    // Makes a folder that takes no new file (read-only for its owner); false for root.
    static bool makeReadOnlyFolder(const QString& folder);
    // Every entry of the folder, hidden ones included, sorted.
    static QStringList entries(const QString& folder);
    static QByteArray read(const QString& fileName);
    static bool write(const QString& fileName, const QByteArray& content);
};

#endif // HALVOREN_FAILINGDISK_H
