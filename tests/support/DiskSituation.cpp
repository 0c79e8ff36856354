/*
 * Builds the disk situation named by the current test row around a target file, runs a writer on
 * it and checks what is left. The constructor makes the target, alters it as the row asks, then
 * records its mode, owner, inode, attributes and neighbours; locks, the append-only flag and
 * folders closed to new files come after that record. run() adds what binds the whole process
 * during the write: user, size limit, refusing folders, TMPDIR. verify() compares with the record,
 * and an empty m_cause means that the write must go through. A set-up step that fails leaves its
 * reason in m_unavailable, so unavailable() is to be asked before run().
 */
#include "DiskSituation.h"

#include "FailingDisk.h"
#include "FifoReader.h"
#include "OtherProcessLock.h"
#include "RefusingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedPointer>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
// Each text is both a row's tag and the key the constructor compares that tag with. Node rows are
// matched by their beginning, rows with a full temporary folder by their end.
const char* const earlierEmptyList = "earlier empty list in the file";
const char* const chainOfLinks = "chain of two links";
const char* const folderTakingNoFile = "writable file in a folder that takes no new file";
const char* const otherOwner = "file of another owner in a group-writable folder";
const char* const longName = "250-character name";
const char* const leftover = "leftover .part of a killed write";
const char* const fullDisk = "full disk";
const char* const readOnlyDisk = "read-only disk";
const char* const protectedFile = "write-protected file";
const char* const characterDevice = "character device";
const char* const fifoWithReader = "FIFO with a reader";
// The same, for a writer that reads its target first.
const char* const readFirst = ", read first";
// A cause that verify() looks for inside the writer's message, so it has to match the writer's
// wording.
const QString notAFile = QStringLiteral("pas un fichier");
const char* const accessList = "file with an ACL and a user. attribute";
const char* const hardLinks = "file with a second hard link";
const char* const bindMounted = "bind-mounted file";
const char* const lockedWhole = "file locked by another process (flock)";
const char* const lockedRecord = "file locked by another process (lockf)";
const char* const likeLeftovers = "user files named like leftovers";
const char* const appendOnlyFolder = "append-only folder";
const char* const othersLinkInSharedFolder = "link of another account in a shared sticky folder";
const char* const ownLinkInSharedFolder = "own link in a shared sticky folder";
// The temporary folder full: a content is gathered where the target's disk has room.
const char* const folderTakingNoFileTemporaryFull = "writable file in a folder that takes no new file, temporary folder full";
// The ending "temporary folder full" is what makes the constructor prepare a full temporary
// folder.
const char* const hardLinksWithoutUnnamedFiles = "file with a second hard link on a disk without unnamed files, temporary folder full";

const QString inUse = QStringLiteral("fichier verrouillé par un autre programme");

const QString refused = QStringLiteral("permission refusée");

// chmod() sets the bits exactly, whereas the mode given when a file is created is cut by the
// umask. It follows symbolic links.
bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Gives what the situation made to the user who writes; nothing to do when that is oneself.
bool giveToUser(const QString& path)
{
    return !FailingDisk::canGiveAway() || FailingDisk::giveTo(path, FailingDisk::userId(), FailingDisk::groupId());
}

// Reads errno, so it must be called right after the call that failed, before another one
// overwrites it.
QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// The extended attributes of `path` (the access list among them), by name.
QMap<QByteArray, QByteArray> attributesOf(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    QMap<QByteArray, QByteArray> attributes;
    QByteArray names(65536, '\0');
    const ssize_t size = ::listxattr(file.constData(), names.data(), size_t(names.size()));
    // The names come one after the other, each ended by a NUL: "user.a\0user.b\0" splits into
    // three pieces, the last one empty and skipped. A failure (-1) counts as 0 bytes and gives an
    // empty map.
    for (const QByteArray& name : names.left(int(qMax<ssize_t>(size, 0))).split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t got = ::getxattr(file.constData(), name.constData(), value.data(), size_t(value.size()));
        attributes.insert(name, value.left(int(qMax<ssize_t>(got, 0))));
    }
    return attributes;
}

// The access list of a 0640 file that also lets the user "daemon" (1) read and write it, as
// `setfacl -m u:daemon:rw` sets it: the mode's group bits become the list's mask, rw-.
QByteArray accessListForDaemon()
{
    // Laid out as the kernel reads it: 2 + 2 + 4 bytes, without padding.
    struct Entry
    {
        quint16 tag;
        quint16 permissions;
        quint32 id;
    };
    const quint32 none = 0xffffffffu;
    // In order: owner rw-, user 1 rw-, owning group r--, mask rw-, others nothing. With the 4-byte
    // version ahead, the list takes 4 + 5 * 8 = 44 bytes.
    const Entry entries[] = {{0x01, 6, none}, {0x02, 6, 1}, {0x04, 4, none}, {0x10, 6, none}, {0x20, 0, none}};
    const quint32 version = 2;
    QByteArray list(reinterpret_cast<const char*>(&version), sizeof version);
    for (const Entry& entry : entries)
        list.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    return list;
}

// `flags` replaces the flags instead of adding to them, so 0 takes the append-only flag off again.
bool setFolderFlags(const QString& folder, int flags)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool set = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    if (descriptor >= 0)
        ::close(descriptor);
    return set;
}
}

// The tag and the column hold the same text; the constructor reads the tag, so a test need not
// fetch the column.
void DiskSituation::addRows(Targets targets)
{
    QTest::addColumn<QString>("situation");
    for (const char* situation : {earlierEmptyList, chainOfLinks, folderTakingNoFile, otherOwner, longName, leftover,
                                  fullDisk, readOnlyDisk, protectedFile, accessList, hardLinks, bindMounted,
                                  lockedWhole, lockedRecord, likeLeftovers, appendOnlyFolder,
                                  othersLinkInSharedFolder, ownLinkInSharedFolder, folderTakingNoFileTemporaryFull,
                                  hardLinksWithoutUnnamedFiles})
        QTest::newRow(situation) << QString::fromLatin1(situation);
    // For AlsoNodesRefused the tag gets an ending, as in "character device, read first", from
    // which makeNode() knows that the write must be refused.
    for (const char* node : {characterDevice, fifoWithReader}) {
        const QString situation = QString::fromLatin1(node) + QLatin1String(targets == AlsoNodesRefused ? readFirst : "");
        if (targets != RegularFiles)
            QTest::newRow(qPrintable(situation)) << situation;
    }
}

DiskSituation::DiskSituation(const QString& folder, const QString& fileName, const QByteArray& former, qint64 room)
    : m_situation(QString::fromUtf8(QTest::currentDataTag()))
    , m_folder(folder + QStringLiteral("/disque"))
    , m_former(former)
    , m_room(room)
{
    QString name = fileName;
    // The padding goes in front, so the suffix stays: "rapport.rtf" (11 characters) gets 239 times
    // "n". Linux takes names of 255 bytes at most, which leaves a writer 5 for whatever it adds to
    // the name of a temporary file.
    if (m_situation == QLatin1String(longName))
        name = QString(250 - name.size(), QLatin1Char('n')) + name;
    // "[General]\n" is 10 bytes long, so the line lands right below the header: "[General]\na=1\n"
    // becomes "[General]\nrecents=@Invalid()\na=1\n". Without that header, one is put ahead of the
    // content.
    if (m_situation == QLatin1String(earlierEmptyList))
        m_former = former.startsWith("[General]\n") ? QByteArray(former).insert(10, "recents=@Invalid()\n")
                                                     : "[General]\nrecents=@Invalid()\n" + former;
    m_target = m_folder + QLatin1Char('/') + name;
    // The writer's name for the file is the target itself, unless a row with links changes it
    // below.
    m_path = m_target;
    // The user must reach the folder under root's own test folder.
    setMode(folder, 0755);
    QDir().mkpath(m_folder);
    FailingDisk::write(m_target, m_former);
    setMode(m_target, 0664);
    giveToUser(m_folder);
    giveToUser(m_target);

    if (m_situation == QLatin1String(chainOfLinks)) {
        // Named as the target is, so that a writer that adds the suffix it expects keeps them.
        const QString suffix = QLatin1Char('.') + QFileInfo(name).suffix();
        // The links hold bare names, which the system resolves from the folder the link is in:
        // lien1.rtf leads to lien2.rtf, and that one to rapport.rtf.
        QFile::link(name, m_folder + QStringLiteral("/lien2") + suffix);
        QFile::link(QStringLiteral("lien2") + suffix, m_folder + QStringLiteral("/lien1") + suffix);
        m_symbolicLinks = QStringList{m_folder + QStringLiteral("/lien1") + suffix, m_folder + QStringLiteral("/lien2") + suffix};
        // Ownership goes to the link itself, not to the file it leads to, since giveTo() uses
        // lchown().
        for (const QString& link : qAsConst(m_symbolicLinks))
            giveToUser(link);
        m_path = m_symbolicLinks.first();
    } else if (m_situation == QLatin1String(othersLinkInSharedFolder)
               || m_situation == QLatin1String(ownLinkInSharedFolder)) {
        makeLinkInSharedFolder(name);
    } else if (m_situation == QLatin1String(leftover)) {
        const QString part = m_folder + QStringLiteral("/.") + name + QStringLiteral(".halvoren-k1ll3d00.part");
        FailingDisk::write(part, m_former.repeated(8));
        giveToUser(part);
        // Killed an hour ago.
        const timespec written[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(part).constData(), written, 0);
        m_leftover = QFileInfo(part).fileName();
    } else if (m_situation == QLatin1String(likeLeftovers)) {
        // An hour old and held by no one, as a killed writer's are: only their names keep them.
        const timespec written[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        // These names begin like the target's and end in ".part", for example
        // ".rapport.rtf.old.part". They stay among the expected entries, so verify() fails when a
        // writer cleans one away.
        for (const QString& kept : {QStringLiteral(".old.part"), QStringLiteral(".v2.part"),
                                    QStringLiteral(".halvoren-copie.part"), QStringLiteral(".halvoren-Copie_01.part")}) {
            const QString part = m_folder + QStringLiteral("/.") + name + kept;
            FailingDisk::write(part, "du fichier de l'utilisateur\n");
            giveToUser(part);
            ::utimensat(AT_FDCWD, QFile::encodeName(part).constData(), written, 0);
        }
    } else if (m_situation == QLatin1String(otherOwner)) {
        if (!FailingDisk::canGiveAway())
            m_unavailable = QStringLiteral("only root can make a file of another user");
        // The writer belongs to the shared group, so 0775 and 0664 let him write the file and even
        // replace it. A replacement would be his own, though, and an ordinary user cannot give it
        // back to the former owner, whom verify() compares.
        FailingDisk::giveTo(m_folder, FailingDisk::otherMember(), FailingDisk::sharedGroup());
        FailingDisk::giveTo(m_target, FailingDisk::otherMember(), FailingDisk::sharedGroup());
        setMode(m_folder, 0775);
        setMode(m_target, 0664);
    } else if (m_situation == QLatin1String(readOnlyDisk) || m_situation == QLatin1String(protectedFile)) {
        // The read-only disk also gets its folder closed further down. The protected file keeps a
        // writable folder, where a rename could replace it: the write must be refused all the
        // same.
        setMode(m_target, 0444);
        m_cause = refused;
    } else if (m_situation == QLatin1String(fullDisk)) {
        // run() imitates the full disk with a file size limit, which fails with EFBIG and not
        // ENOSPC; hence a cause that speaks of the file's size.
        m_cause = QStringLiteral("taille de fichier maximale atteinte");
    }

    // Both change the target's inode, mode, link count or attributes in some rows, so they come
    // before the record below.
    makeNode();
    makeLinkedOrMounted();

    // The state verify() compares with. Under a bind mount this is the mounted file's, the one
    // that must be kept.
    struct stat before{};
    ::lstat(QFile::encodeName(m_target).constData(), &before);
    m_mode = before.st_mode;
    m_owner = before.st_uid;
    m_group = before.st_gid;
    m_links = uint(before.st_nlink);
    m_node = before.st_ino;
    m_attributes = attributesOf(m_target);
    // The writer's own leftover goes, nothing else does.
    m_entriesAfter = FailingDisk::entries(m_folder);
    // An empty m_leftover removes nothing, as no entry has an empty name.
    m_entriesAfter.removeOne(m_leftover);
    // 0555 still lets the folder be listed and entered, but no name can be added, replaced or
    // removed. It comes once everything is in place, because without root it binds this code too.
    if (m_situation == QLatin1String(folderTakingNoFile) || m_situation == QLatin1String(readOnlyDisk)
        || m_situation == QLatin1String(folderTakingNoFileTemporaryFull))
        setMode(m_folder, 0555);
    if (m_situation.endsWith(QLatin1String("temporary folder full"))) {
        // Beside m_folder and not in it, so that it does not show up among the entries compared.
        m_fullTemporaryFolder = QFileInfo(m_folder).absolutePath() + QStringLiteral("/tmp-plein");
        QDir().mkpath(m_fullTemporaryFolder);
        // canonicalPath() gives an empty string for a folder that does not exist, and run() takes
        // an empty one to mean that no folder is full: mkpath() has to come first.
        m_fullTemporaryFolder = QDir(m_fullTemporaryFolder).canonicalPath();
    }
    // Last, because an append-only folder refuses a change of its mode and the removal of its
    // files.
    makeGuarded();
}

// Undoes what would keep the test's folder from being deleted. The append-only flag goes before
// the mode, which cannot be changed while it is set.
DiskSituation::~DiskSituation()
{
    m_lock.reset();
    m_reader.reset();
    if (!m_appendOnly.isEmpty())
        setFolderFlags(m_appendOnly, 0);
    // MNT_DETACH takes the mount away even if something still holds the file open.
    if (!m_mounted.isEmpty())
        ::umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
    setMode(m_folder, 0755);
}

// The name given in a folder every account may write, sticky as /tmp, a link to the writer's
// file in a folder no other account reaches: planted by another account, or the writer's own.
void DiskSituation::makeLinkInSharedFolder(const QString& name)
{
    const bool others = m_situation == QLatin1String(othersLinkInSharedFolder);
    const QString shared = QFileInfo(m_folder).absolutePath() + QStringLiteral("/partage");
    QDir().mkpath(shared);
    setMode(shared, 01777);
    // Closed to other accounts, so the file can be reached through the shared link by its owner
    // alone (and root).
    setMode(m_folder, 0700);
    m_path = shared + QLatin1Char('/') + name;
    QFile::link(m_target, m_path);
    m_symbolicLinks = QStringList{m_path};
    // giveTo() returns false without root, so both link rows, the writer's own included, are
    // unavailable then.
    if (!FailingDisk::giveTo(m_path, others ? FailingDisk::otherMember() : FailingDisk::userId(),
                             others ? FailingDisk::sharedGroup() : FailingDisk::groupId()))
        m_unavailable = QStringLiteral("only root can make a link of another account");
    // The system would not follow it: nothing goes into the writer's file, and the cause says why.
    if (others)
        m_cause = QStringLiteral("lien symbolique d'un autre compte");
}

// A device node or a FIFO in place of the file.
void DiskSituation::makeNode()
{
    // Matched by its beginning, since the tag may end in ", read first".
    const bool device = m_situation.startsWith(QLatin1String(characterDevice));
    if (!device && !m_situation.startsWith(QLatin1String(fifoWithReader)))
        return;
    // A rename over the node would leave a regular file in its place; the same inode shows that it
    // was written through.
    m_sameNode = true;
    // Read first, a node is refused before anything goes into it.
    if (m_situation.endsWith(QLatin1String(readFirst))) {
        m_cause = notAFile;
        // After a refusal verify() compares content() with the former content. Nothing can be read
        // back from the null device, and the FIFO's reader must have received nothing, so both
        // expect an empty one.
        m_former.clear();
    }
    // mknod() fails on a name that exists already, so the regular file has to go first.
    QFile::remove(m_target);
    if (!device) {
        // Kept until the destructor: opening a FIFO for writing waits for as long as nobody reads
        // it.
        m_reader.reset(new FifoReader(m_target));
        if (!m_reader->isReady())
            m_unavailable = systemError("mkfifo");
        giveToUser(m_target);
        return;
    }
    // The null device's numbers, root's own, writable by all, as the system's is.
    if (!FailingDisk::canGiveAway())
        m_unavailable = QStringLiteral("only root can make a device node");
    else if (::mknod(QFile::encodeName(m_target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        m_unavailable = systemError("mknod");
    // mknod() applies the umask: with 022, the 0666 asked for would become 0644 and the ordinary
    // user could not write to root's node.
    setMode(m_target, 0666);
}

// The file with another name, a list of access and attributes, or another file mounted on it.
void DiskSituation::makeLinkedOrMounted()
{
    const QByteArray target = QFile::encodeName(m_target);
    if (m_situation == QLatin1String(hardLinks) || m_situation == QLatin1String(hardLinksWithoutUnnamedFiles)) {
        // Replacing the file would split the pair: the other name would keep the old content, and
        // the link count would fall from 2 to 1. Only writing in place keeps both.
        m_sameNode = true;
        m_otherName = m_folder + QStringLiteral("/autre-nom.") + QFileInfo(m_target).suffix();
        if (::link(target.constData(), QFile::encodeName(m_otherName).constData()) != 0)
            m_unavailable = systemError("link");
    } else if (m_situation == QLatin1String(accessList)) {
        // Setting the list then turns the group bits into its mask, so the mode recorded later is
        // 0660.
        setMode(m_target, 0640);
        const QByteArray list = accessListForDaemon();
        const QByteArray origin("relevé du 3 mars");
        if (::setxattr(target.constData(), "system.posix_acl_access", list.constData(), size_t(list.size()), 0) != 0)
            m_unavailable = systemError("setting an access list");
        else if (::setxattr(target.constData(), "user.halvoren.origine", origin.constData(), size_t(origin.size()), 0) != 0)
            m_unavailable = systemError("setting a user. attribute");
    } else if (m_situation == QLatin1String(bindMounted)) {
        // As containers mount a single configuration file: the file is another one, elsewhere.
        m_sameNode = true;
        // Outside m_folder, so it is not among the entries compared. It gets the target's content,
        // mode and owner, because it is what the writer meets under the target's name.
        const QString source = QFileInfo(m_folder).absolutePath() + QStringLiteral("/fichier-monte");
        FailingDisk::write(source, m_former);
        setMode(source, 0664);
        giveToUser(source);
        // A mount point cannot be renamed over (EBUSY), so the write has to go in place. m_mounted
        // is set on success alone, and the destructor unmounts nothing else.
        if (::mount(QFile::encodeName(source).constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0)
            m_unavailable = systemError("bind mount");
        else
            m_mounted = m_target;
    }
}

// Another program holding the file, or a folder that lets nothing be renamed over.
void DiskSituation::makeGuarded()
{
    if (m_situation == QLatin1String(lockedWhole) || m_situation == QLatin1String(lockedRecord)) {
        // On a local Linux disk flock() and lockf() locks do not see each other, so a writer that
        // checks one kind misses the other. lockf() locks do not conflict within one process
        // either, hence another one.
        m_lock.reset(new OtherProcessLock(m_target, m_situation == QLatin1String(lockedWhole)
                                                        ? OtherProcessLock::Kind::WholeFile
                                                        : OtherProcessLock::Kind::Record));
        if (!m_lock->held())
            m_unavailable = QStringLiteral("the other process could not lock the file");
        m_cause = inUse;
    } else if (m_situation == QLatin1String(appendOnlyFolder)) {
        // The folder takes new names but lets none be renamed or removed. The file must be written
        // in place, and a temporary file made beside it would stay and show up in verify().
        m_sameNode = true;
        if (!setFolderFlags(m_folder, FS_APPEND_FL))
            m_unavailable = systemError("chattr +a");
        else
            m_appendOnly = m_folder;
    }
}

// What the target holds now; what the reader of a FIFO got.
QByteArray DiskSituation::content() const
{
    if (m_reader)
        return m_reader->received();
    // The null device reads empty: what it took is gone.
    if (m_situation.startsWith(QLatin1String(characterDevice)))
        return QByteArray();
    return FailingDisk::read(m_target);
}

QString DiskSituation::unavailable() const
{
    return m_unavailable;
}

QString DiskSituation::noWorkingFolder() const
{
    // In this row the target's folder and the temporary one both refuse files. A runtime folder
    // that is set settles the question; unset and empty count alike.
    if (m_situation != QLatin1String(folderTakingNoFileTemporaryFull) || !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return QString();
    const QFileInfo shared(QStringLiteral("/dev/shm"));
    // Looks at the permission bits for others, as isWritable() would answer for root when the
    // tests run under root, not for the ordinary user who writes.
    if (shared.isDir() && shared.permissions().testFlag(QFileDevice::WriteOther))
        return QString();
    return QStringLiteral("no memory-backed folder open to every user (/dev/shm) on this machine");
}

QString DiskSituation::path() const
{
    return m_path;
}

QString DiskSituation::target() const
{
    return m_target;
}

// May differ from what the constructor was given: one row adds a line to it, and nodes read first
// make it empty.
QByteArray DiskSituation::former() const
{
    return m_former;
}

bool DiskSituation::mustSucceed() const
{
    return m_cause.isEmpty();
}

void DiskSituation::run(const std::function<void()>& write) const
{
    // Locals are destroyed in reverse order, so the size limit and the refusing folders are lifted
    // first and the process becomes root again last.
    const FailingDisk::AsUser user;
    QScopedPointer<FailingDisk::SizeLimit> limit(m_situation == QLatin1String(fullDisk) ? new FailingDisk::SizeLimit(m_room)
                                                                                        : nullptr);
    QScopedPointer<RefusingFolder> withoutUnnamedFiles(
        m_situation == QLatin1String(hardLinksWithoutUnnamedFiles)
            ? new RefusingFolder(m_folder, RefusingFolder::Refusal::NoUnnamedFiles)
            : nullptr);
    QScopedPointer<RefusingFolder> fullTemporary;
    // qgetenv() gives an empty value both for an unset variable and for an empty one, so whether
    // it was set is kept apart.
    const bool temporarySet = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray temporary = qgetenv("TMPDIR");
    if (!m_fullTemporaryFolder.isEmpty()) {
        fullTemporary.reset(new RefusingFolder(m_fullTemporaryFolder, RefusingFolder::Refusal::Full));
        // QDir::tempPath() looks at TMPDIR, which sends the writer's temporary files to the full
        // folder.
        qputenv("TMPDIR", QFile::encodeName(m_fullTemporaryFolder));
    }
    write();
    if (temporarySet)
        qputenv("TMPDIR", temporary);
    else
        qunsetenv("TMPDIR");
}

// A failed QVERIFY or QCOMPARE leaves this function, not the test that called it: a caller with
// further checks must ask QTest::currentTestFailed().
void DiskSituation::verify(bool written, const QStringList& told,
                           const std::function<bool(const QByteArray&)>& isNew) const
{
    const QByteArray content = this->content();
    if (mustSucceed()) {
        QVERIFY2(written, qPrintable(told.join(QLatin1Char('\n'))));
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
        // What the null device took cannot be read back, so `isNew` is not asked.
        if (!m_situation.startsWith(QLatin1String(characterDevice)))
            QVERIFY2(isNew(content), content.left(300).constData());
    } else {
        QVERIFY(!written);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(m_cause), qPrintable(told.first()));
        QCOMPARE(content, m_former);
    }
    struct stat after{};
    QCOMPARE(::lstat(QFile::encodeName(m_target).constData(), &after), 0);
    // st_mode holds the type of the file besides its permissions, so a node turned into a regular
    // file fails here.
    QCOMPARE(uint(after.st_mode), m_mode);
    QCOMPARE(uint(after.st_uid), m_owner);
    QCOMPARE(uint(after.st_gid), m_group);
    QCOMPARE(uint(after.st_nlink), m_links);
    // Elsewhere a new inode is fine: a writer may replace the file by a rename.
    if (m_sameNode)
        QCOMPARE(after.st_ino, m_node);
    QCOMPARE(attributesOf(m_target), m_attributes);
    // Both names must show the same content; a split pair would still give the old one here.
    if (!m_otherName.isEmpty())
        QCOMPARE(FailingDisk::read(m_otherName), content);
    // A rename onto the link's own name would have turned it into a regular file.
    for (const QString& link : m_symbolicLinks)
        QVERIFY2(QFileInfo(link).isSymLink(), qPrintable(link));
    QCOMPARE(FailingDisk::entries(m_folder), m_entriesAfter);
}
