#ifndef HALVOREN_WRITETARGET_H
#define HALVOREN_WRITETARGET_H

#include "io/AnsweredTarget.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <sys/stat.h>

// The file a writer must change, and the one place that decides how it is written without
// changing anything of it but its content, fallbacks included:
//  - beside then rename: a regular file alone under its name, held open by no other process,
//    without inode flags, or a new one;
//  - in place: a file with other names (hard links), held open by another process (whose
//    later writes must reach the file, not a nameless former one), with inode flags a new
//    file would not get, or in a folder that lets nothing be renamed over (append-only); and,
//    as fallbacks, an existing file whose folder takes no new file or whose attributes
//    cannot be given to one (afterBesideRefused), or that nothing may be renamed over
//    (afterRenameRefused);
//  - into the node: a device or a FIFO, written as it is, as the shell's ">" does;
//  - refused: a folder, a socket, a file this user may not write, and for a writer that
//    reads its target first, any node but a regular file (a FIFO would wait for a writer).
// A target reached through symbolic links is the file at the end of the chain, each link
// followed only where the system would follow it (LinkFollowRule); a link put in the
// resolved target's place meanwhile is never followed. A name that stands for another kind of
// thing than when the operator answered about it, or than at the look, is refused
// (AnsweredTarget).
class WriteTarget
{
    Q_DECLARE_TR_FUNCTIONS(WriteTarget)

public:
    enum class Way
    {
        Beside,
        InPlace,
        IntoNode,
        Refused
    };

    // Whether the writer reads what the target holds before it writes.
    enum class Use
    {
        WriteOnly,
        ReadFirst
    };

    explicit WriteTarget(const QString& fileName, Use use = Use::WriteOnly);
    ~WriteTarget();
    WriteTarget(const WriteTarget&) = delete;
    WriteTarget& operator=(const WriteTarget&) = delete;

    // What the operator answered about, before the first look.
    void setAnswered(const AnsweredTarget& answered) { m_answered = answered; }
    // Looks at the target as it is now and decides the way.
    Way inspect();
    // Empty while the name stands for the same kind of thing as at the last look, else why
    // the write must not go on.
    QString changeSinceInspected() const { return m_inspected.changeAt(m_fileName); }
    // The hidden file beside could not be made or given the former file's attributes
    // (`systemError`): the way left.
    Way afterBesideRefused(int systemError);
    // The whole content beside could not be renamed over the target (`systemError`): the way
    // left.
    Way afterRenameRefused(int systemError);
    Way way() const { return m_way; }
    // Opens an existing target and takes its locks (TargetLock), for as long as the writer
    // lives or until release(): another writer neither replaces it nor mixes its content in
    // meanwhile. 0 once held (or with nothing to hold), else the system's error (EAGAIN: held
    // by another program; any other: the file could not be opened).
    int hold();
    // The descriptor hold() keeps, -1 before; open for reading too for a writer that reads
    // its target first.
    int heldDescriptor() const { return m_held; }
    void release();
    // Why the target is refused, in the program's language.
    QString refusal() const { return m_refusal; }

    const QByteArray& path() const { return m_path; }
    QByteArray folder() const;
    QByteArray name() const;
    bool exists() const { return m_exists; }
    const struct stat& status() const { return m_status; }
    bool folderRefusesRenames() const;

private:
    Way refuse(const QString& cause);
    Way decide(Way way);
    bool heldOpenElsewhere() const;
    bool hasInodeFlags() const;

    QString m_fileName;
    // The target's path with every link in it followed under the rule: no link is left in it.
    // Resolved again at each look.
    QByteArray m_path;
    Use m_use;
    Way m_way = Way::Refused;
    bool m_exists = false;
    struct stat m_status{};
    QString m_refusal;
    int m_held = -1;
    AnsweredTarget m_answered;
    AnsweredTarget m_inspected;
};

#endif // HALVOREN_WRITETARGET_H
