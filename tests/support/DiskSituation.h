#ifndef HALVOREN_DISKSITUATION_H
#define HALVOREN_DISKSITUATION_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QMap>
#include <QScopedPointer>

#include <functional>

#include <sys/types.h>

class FifoReader;
class OtherProcessLock;

// One situation of the failing disk around a writer's target, from the one table every
// writer's test runs:
//     void writes_data() { DiskSituation::addRows(); }
//     DiskSituation disk(folder, "rapport.rtf", former);
//     disk.run([&] { written = write(disk.path(), &cause); });
//     disk.verify(written, told, isNew);
// Under root every write runs as an ordinary user (FailingDisk::AsUser), so the rows that
// need permissions to bind run in CI too; the rows only root can set up (a device node, a
// bind mount, an append-only folder) are skipped elsewhere, with the reason.
class DiskSituation
{
public:
    enum Targets
    {
        RegularFiles,
        // Also a device node and a FIFO with a reader, for writers that do not read the
        // target first.
        AlsoNodes,
        // Also a device node and a FIFO with a reader, for writers that read the target
        // first: refused at once with the cause, nothing sent into them.
        AlsoNodesRefused
    };

    // The column "situation" and one row per situation.
    static void addRows(Targets targets = RegularFiles);

    // Sets up in `folder` (a fresh one) the target `fileName` holding `former`, as the current
    // row asks. A full disk takes `room` bytes of any file: less than the writer's content.
    DiskSituation(const QString& folder, const QString& fileName, const QByteArray& former, qint64 room = 64);
    ~DiskSituation();

    // Why the situation cannot be made for this user (for QSKIP); empty when it is.
    QString unavailable() const;
    // For a writer that needs a folder to work in (the settings' and configurations' readers):
    // why this row leaves it none on this machine, the target's folder and the temporary one
    // refusing and no memory-backed folder (/dev/shm, XDG_RUNTIME_DIR) open to the user.
    QString noWorkingFolder() const;
    // The name the writer is given.
    QString path() const;
    // The file the writer must write.
    QString target() const;
    // The former content, as the situation made it.
    QByteArray former() const;
    // Whether the write must go through.
    bool mustSucceed() const;
    // Runs the write as the ordinary user, on the situation's disk.
    void run(const std::function<void()>& write) const;
    // What must hold after the write: through, without a message, the target holding what
    // `isNew` takes; or refused with one message naming the cause and the former file byte
    // for byte. Either way the target's mode, owner and group, the links and the folder's
    // other entries stay, and no leftover remains beside the target; the node, its links, its
    // extended attributes (access list included) stay too, and where only an in-place write
    // keeps them, the file is the same one.
    void verify(bool written, const QStringList& told, const std::function<bool(const QByteArray&)>& isNew) const;

private:
    void makeLinkInSharedFolder(const QString& name);
    void makeNode();
    void makeLinkedOrMounted();
    void makeGuarded();
    QByteArray content() const;

    QString m_situation;
    QString m_folder;
    QString m_path;
    QString m_target;
    QByteArray m_former;
    QString m_cause;
    QString m_unavailable;
    QStringList m_symbolicLinks;
    QStringList m_entriesAfter;
    qint64 m_room;
    uint m_mode = 0;
    uint m_owner = 0;
    uint m_group = 0;
    uint m_links = 0;
    ino_t m_node = 0;
    bool m_sameNode = false;
    QMap<QByteArray, QByteArray> m_attributes;
    QString m_otherName;
    QString m_leftover;
    QString m_mounted;
    QString m_appendOnly;
    // The temporary folder the write is given, full.
    QString m_fullTemporaryFolder;
    QScopedPointer<FifoReader> m_reader;
    QScopedPointer<OtherProcessLock> m_lock;
};

#endif // HALVOREN_DISKSITUATION_H
