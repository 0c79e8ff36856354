#include "DiskSituation.h"

#include "FailingDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedPointer>
#include <QTest>

#include <sys/stat.h>

namespace
{
const char* const earlierEmptyList = "earlier empty list in the file";
const char* const chainOfLinks = "chain of two links";
const char* const folderTakingNoFile = "writable file in a folder that takes no new file";
const char* const otherOwner = "file of another owner in a group-writable folder";
const char* const longName = "250-character name";
const char* const leftover = "leftover .part of a killed write";
const char* const fullDisk = "full disk";
const char* const readOnlyDisk = "read-only disk";
const char* const protectedFile = "write-protected file";

const QString refused = QStringLiteral("permission refusée");

bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Gives what the situation made to the user who writes; nothing to do when that is oneself.
bool giveToUser(const QString& path)
{
    return !FailingDisk::canGiveAway() || FailingDisk::giveTo(path, FailingDisk::userId(), FailingDisk::groupId());
}
}

void DiskSituation::addRows()
{
    QTest::addColumn<QString>("situation");
    for (const char* situation : {earlierEmptyList, chainOfLinks, folderTakingNoFile, otherOwner, longName, leftover,
                                  fullDisk, readOnlyDisk, protectedFile})
        QTest::newRow(situation) << QString::fromLatin1(situation);
}

DiskSituation::DiskSituation(const QString& folder, const QString& fileName, const QByteArray& former, qint64 room)
    : m_situation(QString::fromUtf8(QTest::currentDataTag()))
    , m_folder(folder + QStringLiteral("/disque"))
    , m_former(former)
    , m_room(room)
{
    QString name = fileName;
    if (m_situation == QLatin1String(longName))
        name = QString(250 - name.size(), QLatin1Char('n')) + name;
    if (m_situation == QLatin1String(earlierEmptyList))
        m_former = former.startsWith("[General]\n") ? QByteArray(former).insert(10, "recents=@Invalid()\n")
                                                     : "[General]\nrecents=@Invalid()\n" + former;
    m_target = m_folder + QLatin1Char('/') + name;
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
        QFile::link(name, m_folder + QStringLiteral("/lien2") + suffix);
        QFile::link(QStringLiteral("lien2") + suffix, m_folder + QStringLiteral("/lien1") + suffix);
        m_links = QStringList{m_folder + QStringLiteral("/lien1") + suffix, m_folder + QStringLiteral("/lien2") + suffix};
        for (const QString& link : qAsConst(m_links))
            giveToUser(link);
        m_path = m_links.first();
    } else if (m_situation == QLatin1String(leftover)) {
        const QString part = m_folder + QStringLiteral("/.") + name + QStringLiteral(".k1ll3d.part");
        FailingDisk::write(part, m_former.repeated(8));
        giveToUser(part);
    } else if (m_situation == QLatin1String(otherOwner)) {
        if (!FailingDisk::canGiveAway())
            m_unavailable = QStringLiteral("only root can make a file of another user");
        FailingDisk::giveTo(m_folder, FailingDisk::otherMember(), FailingDisk::sharedGroup());
        FailingDisk::giveTo(m_target, FailingDisk::otherMember(), FailingDisk::sharedGroup());
        setMode(m_folder, 0775);
        setMode(m_target, 0664);
    } else if (m_situation == QLatin1String(readOnlyDisk) || m_situation == QLatin1String(protectedFile)) {
        setMode(m_target, 0444);
        m_cause = refused;
    } else if (m_situation == QLatin1String(fullDisk)) {
        m_cause = QStringLiteral("taille de fichier maximale atteinte");
    }

    struct stat before{};
    ::lstat(QFile::encodeName(m_target).constData(), &before);
    m_mode = before.st_mode;
    m_owner = before.st_uid;
    m_group = before.st_gid;
    // The writer's own leftover goes, nothing else does.
    for (const QString& entry : FailingDisk::entries(m_folder)) {
        if (!entry.endsWith(QLatin1String(".part")))
            m_entriesAfter << entry;
    }
    if (m_situation == QLatin1String(folderTakingNoFile) || m_situation == QLatin1String(readOnlyDisk))
        setMode(m_folder, 0555);
}

DiskSituation::~DiskSituation()
{
    setMode(m_folder, 0755);
}

QString DiskSituation::unavailable() const
{
    return m_unavailable;
}

QString DiskSituation::path() const
{
    return m_path;
}

QString DiskSituation::target() const
{
    return m_target;
}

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
    const FailingDisk::AsUser user;
    QScopedPointer<FailingDisk::SizeLimit> limit(m_situation == QLatin1String(fullDisk) ? new FailingDisk::SizeLimit(m_room)
                                                                                        : nullptr);
    write();
}

void DiskSituation::verify(bool written, const QStringList& told,
                           const std::function<bool(const QByteArray&)>& isNew) const
{
    const QByteArray content = FailingDisk::read(m_target);
    if (mustSucceed()) {
        QVERIFY2(written, qPrintable(told.join(QLatin1Char('\n'))));
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
        QVERIFY2(isNew(content), content.left(300).constData());
    } else {
        QVERIFY(!written);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(m_cause), qPrintable(told.first()));
        QCOMPARE(content, m_former);
    }
    struct stat after{};
    QCOMPARE(::lstat(QFile::encodeName(m_target).constData(), &after), 0);
    QCOMPARE(uint(after.st_mode), m_mode);
    QCOMPARE(uint(after.st_uid), m_owner);
    QCOMPARE(uint(after.st_gid), m_group);
    for (const QString& link : m_links)
        QVERIFY2(QFileInfo(link).isSymLink(), qPrintable(link));
    QCOMPARE(FailingDisk::entries(m_folder), m_entriesAfter);
}
