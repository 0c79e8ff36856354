#ifndef HALVOREN_FAILINGDISK_H
#define HALVOREN_FAILINGDISK_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <csignal>

#include <sys/resource.h>
#include <sys/types.h>

// The failing disks a writer meets: a disk that stops taking bytes part-way, made without
// privileges, and an ordinary user whom permissions bind, under root too.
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

    // While it lives the process acts as an ordinary user, so that permissions bind it: as
    // itself when it is one; under root (as CI runs) as `userId()`, a member of its own group
    // and of `sharedGroup()`. No account is needed: the system takes the numbers as they are.
    class AsUser
    {
    public:
        AsUser();
        ~AsUser();

    private:
        bool m_switched = false;
    };

    // Who writes under AsUser, and the group he shares with `otherMember()`.
    static uid_t userId();
    static gid_t groupId();
    static gid_t sharedGroup();
    static uid_t otherMember();
    // Files of another user can be made only by root.
    static bool canGiveAway();
    // Gives `path` to `owner` and `group` (root only; false otherwise).
    static bool giveTo(const QString& path, uid_t owner, gid_t group);

    // Every entry of the folder, hidden ones included, sorted.
    static QStringList entries(const QString& folder);
    static QByteArray read(const QString& fileName);
    static bool write(const QString& fileName, const QByteArray& content);
};

#endif // HALVOREN_FAILINGDISK_H
