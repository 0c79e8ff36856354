#include "DiskSituation.h"
#include "FailingDisk.h"
#include "LogCapture.h"
#include "RefusingFolder.h"
#include "SettingsFiles.h"
#include "SlowDisk.h"
#include "TestSetup.h"

#include "settings/FileSettings.h"
#include "settings/GlobalSettings.h"
#include "settings/HalvorenSettings.h"
#include "settings/SettingsFactory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <ctime>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Halvoren::Core::Log;

namespace {

// Makes `path` look written an hour ago, as what a writer killed then left.
bool ageByAnHour(const QString& path)
{
    const timespec written[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), written, AT_SYMLINK_NOFOLLOW) == 0;
}

// Stores "i18n=en" into the settings file as an ordinary user, whom permissions bind; false,
// with the cause in `told`, when the store fails.
bool storeLanguageAsUser(const QString& path, QString* told)
{
    const FailingDisk::AsUser user;
    FileSettings settings;
    settings.loadFile(path, false);
    if (!settings.setValue("i18n", "en")) {
        *told = QStringLiteral("the value was refused before the store");
        return false;
    }
    return settings.flush(told);
}

} // namespace

// The disk under the settings file: one that refuses, fills, stalls or keeps no temporary
// folder, and the store's end on a slow one.
class TestSettingsDisks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void changeTheDiskRefusesIsToldAndTheFileKept_data();
    void changeTheDiskRefusesIsToldAndTheFileKept();
    void userFileOnEveryDisk_data();
    void userFileOnEveryDisk();
    void saveOnASlowHomeTakesAFewDiskCalls();
    void changesAreStoredWithoutATemporaryFolder_data();
    void changesAreStoredWithoutATemporaryFolder();
    void folderTakingNoEntryNeedsNoTemporaryFolder_data();
    void folderTakingNoEntryNeedsNoTemporaryFolder();
    void storesEndWritesOnItsOwnThreadWithinItsBound_data();
    void storesEndWritesOnItsOwnThreadWithinItsBound();

private:
    QScopedPointer<QTemporaryDir> m_folder;
};

void TestSettingsDisks::init()
{
    m_folder.reset(new QTemporaryDir);
}

void TestSettingsDisks::changeTheDiskRefusesIsToldAndTheFileKept_data()
{
    QTest::addColumn<bool>("global");
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("cause");

    for (const bool global : {false, true}) {
        const char* file = global ? "HALVOREN.ini" : "halvoren.properties";
        QTest::addRow("%s, disk filling during the write", file)
            << global << "fills" << "taille de fichier maximale atteinte";
        QTest::addRow("%s, read-only disk", file) << global << "read-only" << "permission refusée";
    }
}

void TestSettingsDisks::changeTheDiskRefusesIsToldAndTheFileKept()
{
    QFETCH(bool, global);
    QFETCH(QString, disk);
    QFETCH(QString, cause);

    const QString appPath = m_folder->filePath("config/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("config")));
    SettingsFiles::write(appPath, "[General]\ni18n=fr\n");
    const QString path = global ? QSettings(QSettings::IniFormat, QSettings::UserScope, "HALVOREN", "HALVOREN").fileName()
                                : m_folder->filePath("user/halvoren.properties");
    const QString folder = QFileInfo(path).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    // Larger than what the disk takes, as a settings file with its window layout is.
    const QByteArray former = "[General]\nUserSettingsPath=/avant\ni18n=fr\nmainWindowState=" + QByteArray(4000, 'w')
        + "\n";
    SettingsFiles::write(path, former);
    // Written by an ordinary user, whom permissions bind.
    for (const QString& reached : {m_folder->path(), QFileInfo(folder).absolutePath()})
        QVERIFY(QFile::setPermissions(reached, QFileDevice::Permissions(0x7755)));
    for (const QString& given : {folder, path})
        QVERIFY(FailingDisk::giveTo(given, FailingDisk::userId(), FailingDisk::groupId()) || !FailingDisk::canGiveAway());
    if (disk == "read-only") {
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QStringList before = FailingDisk::entries(folder);

    LogCapture log;
    bool flushed = true;
    QString told;
    {
        const FailingDisk::AsUser user;
        QScopedPointer<FailingDisk::SizeLimit> limit(disk == "fills" ? new FailingDisk::SizeLimit(1024) : nullptr);
        // Asked at once, as the preferences dialogs do: the caller hears the cause, and the
        // retry when the store goes says nothing more.
        if (global) {
            GlobalSettings settings;
            settings.setUserSettingsPath("/après");
            flushed = settings.flush(&told);
        } else {
            SettingsFactory factory;
            factory.initialize(appPath, path);
            factory.getSettings()->setLanguage("en");
            flushed = factory.getSettings()->flush(&told);
        }
        QVERIFY(!flushed);
        QVERIFY2(told.contains(cause) && told.contains(path), qPrintable(told));
        QCOMPARE(log.count(LogLevels::ErrorToast), 0);

        // Left to the event loop and the store's end, as every other change is: told once.
        if (global) {
            GlobalSettings settings;
            settings.setUserSettingsPath("/après");
            QTest::qWait(0);
        } else {
            SettingsFactory factory;
            factory.initialize(appPath, path);
            factory.getSettings()->setLanguage("en");
            QTest::qWait(0);
        }
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(log.count(LogLevels::ErrorToast), 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, cause));
    QCOMPARE(SettingsFiles::read(path), former);
    QCOMPARE(FailingDisk::entries(folder), before);
}

void TestSettingsDisks::userFileOnEveryDisk_data()
{
    // The file is read first: a FIFO or a device is refused before anything waits on it.
    DiskSituation::addRows(DiskSituation::AlsoNodesRefused);
}

void TestSettingsDisks::userFileOnEveryDisk()
{
    const QString appPath = m_folder->filePath("config/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("config")));
    SettingsFiles::write(appPath, "[General]\ni18n=fr\n");
    const DiskSituation disk(m_folder->path(), "halvoren.properties",
                             "[General]\nrecordingFolder=/data\nmainWindowState=" + QByteArray(200, 'w') + "\n");
    if (!disk.unavailable().isEmpty())
        QSKIP(qPrintable(disk.unavailable()));
    if (!disk.noWorkingFolder().isEmpty())
        QSKIP(qPrintable(disk.noWorkingFolder()));
    bool flushed = false;
    QString told;
    disk.run([&] {
        SettingsFactory factory;
        factory.initialize(appPath, disk.path());
        factory.getSettings()->setLanguage("en");
        flushed = factory.getSettings()->flush(&told);
        // What the store's end would tell again was told already.
        factory.getSettings()->setLanguage("en");
    });
    // Another program's keys, an empty list among them, stay as they were.
    const bool emptyList = disk.former().contains("recents=@Invalid()");
    disk.verify(flushed, flushed ? QStringList() : QStringList{told}, [emptyList](const QByteArray& content) {
        return content.contains("i18n=en") && content.contains("recordingFolder=/data")
            && content.contains("recents=@Invalid()") == emptyList;
    });
}

// A home on a disk with network delays: a store needs the lock, a read of the file under it,
// the new file beside it put in place and a read-back, nothing more on that disk, so that a
// store waits a few of its calls, not tens.
void TestSettingsDisks::saveOnASlowHomeTakesAFewDiskCalls()
{
    const QString folder = m_folder->filePath("home");
    const QString path = folder + "/halvoren.properties";
    QVERIFY(QDir().mkpath(folder));
    SettingsFiles::write(path, "[General]\ni18n=fr\nrecordingFolder=/data\n");
    FileSettings settings;
    settings.loadFile(path, false);
    QVERIFY(settings.setValue("i18n", "en"));
    const int openMSecs = 100;
    const int flushMSecs = 1000;
    const int listMSecs = 300;
    qint64 took = 0;
    int calls = 0;
    QString cause;
    bool flushed = false;
    {
        const SlowDisk disk(folder, openMSecs, flushMSecs, listMSecs);
        QElapsedTimer clock;
        clock.start();
        flushed = settings.flush(&cause);
        took = clock.elapsed();
        calls = disk.slowedCalls();
    }
    QVERIFY2(flushed, qPrintable(cause));
    qInfo("a store on the slow home: %lld ms, %d slowed calls", took, calls);
    QCOMPARE(SettingsFiles::read(path), QByteArray("[General]\ni18n=en\nrecordingFolder=/data\n"));
    // Eight opens, two flushes and one listing at most, and a loaded machine's delays.
    const qint64 bound = 8 * openMSecs + 2 * flushMSecs + listMSecs + 1500;
    QVERIFY2(took < bound, qPrintable(QString("the store took %1 ms (%2 slowed calls)").arg(took).arg(calls)));
}

void TestSettingsDisks::changesAreStoredWithoutATemporaryFolder_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing temporary folder") << false;
    QTest::newRow("read-only temporary folder") << true;
}

// The settings are stored where the temporary folder takes no file, and nothing is made
// beside the file: the user's folders named like a writer's stay as they are.
void TestSettingsDisks::changesAreStoredWithoutATemporaryFolder()
{
    QFETCH(bool, exists);

    const QString temporary = m_folder->filePath("tmp");
    if (exists) {
        QVERIFY(QDir().mkpath(temporary));
        QVERIFY(QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                     | QFileDevice::ExeOther));
    }
    const QString path = m_folder->filePath("user/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("user")));
    SettingsFiles::write(path, "[General]\nrecordingFolder=/data\n");
    QVERIFY(QFile::setPermissions(m_folder->path(), QFileDevice::Permissions(0x7755)));
    QVERIFY(FailingDisk::giveTo(m_folder->filePath("user"), FailingDisk::userId(), FailingDisk::groupId())
            || !FailingDisk::canGiveAway());
    QVERIFY(FailingDisk::giveTo(path, FailingDisk::userId(), FailingDisk::groupId()) || !FailingDisk::canGiveAway());

    const QString killed = m_folder->filePath("user/.halvoren.properties.halvoren-settings-k1ll3d");
    const QString users = m_folder->filePath("user/.halvoren.properties.settings-mydata");
    const QString young = m_folder->filePath("user/.halvoren.properties.halvoren-settings-y0ung0");
    for (const QString& made : {killed, users, young}) {
        QVERIFY(QDir().mkpath(made));
        SettingsFiles::write(made + "/written.ini", "[General]\ni18n=de\n");
        QVERIFY(FailingDisk::giveTo(made, FailingDisk::userId(), FailingDisk::groupId()) || !FailingDisk::canGiveAway());
        QVERIFY(FailingDisk::giveTo(made + "/written.ini", FailingDisk::userId(), FailingDisk::groupId())
                || !FailingDisk::canGiveAway());
        QVERIFY(made == young || ageByAnHour(made));
    }
    const QByteArray formerTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary));
    LogCapture log;
    QString told;
    const bool flushed = storeLanguageAsUser(path, &told);
    qputenv("TMPDIR", formerTemporary);
    QVERIFY2(flushed, qPrintable(told));
    QCOMPARE(SettingsFiles::read(path), QByteArray("[General]\ni18n=en\nrecordingFolder=/data\n"));
    QCOMPARE(log.count(LogLevels::ErrorToast), 0);
    QCOMPARE(FailingDisk::entries(m_folder->filePath("user")),
             (QStringList{".halvoren.properties.halvoren-settings-k1ll3d", ".halvoren.properties.halvoren-settings-y0ung0",
                          ".halvoren.properties.settings-mydata", "halvoren.properties"}));
    QCOMPARE(SettingsFiles::read(users + "/written.ini"), QByteArray("[General]\ni18n=de\n"));
}

void TestSettingsDisks::folderTakingNoEntryNeedsNoTemporaryFolder_data()
{
    QTest::addColumn<bool>("appendOnly");
    QTest::addColumn<QString>("temporaryFolder");
    QTest::newRow("read-only folder, missing temporary folder") << false << "missing";
    QTest::newRow("read-only folder, read-only temporary folder") << false << "read-only";
    QTest::newRow("read-only folder, full temporary folder") << false << "full";
    QTest::newRow("append-only folder, missing temporary folder") << true << "missing";
    QTest::newRow("append-only folder, full temporary folder") << true << "full";
}

// The settings file may be written while its folder takes no new entry, or lets none go: the
// temporary folder is only one of the places its text is made in, and a full one refuses
// nothing the file's disk can take.
void TestSettingsDisks::folderTakingNoEntryNeedsNoTemporaryFolder()
{
    QFETCH(bool, appendOnly);
    QFETCH(QString, temporaryFolder);

    const QString folder = m_folder->filePath("user");
    const QString path = folder + "/halvoren.properties";
    QVERIFY(QDir().mkpath(folder));
    SettingsFiles::write(path, "[General]\nrecordingFolder=/data\n");
    const QString temporary = m_folder->filePath("tmp");
    QScopedPointer<RefusingFolder> fullTemporary;
    if (temporaryFolder != "missing")
        QVERIFY(QDir().mkpath(temporary));
    if (temporaryFolder == "read-only")
        QVERIFY(QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                     | QFileDevice::ExeOther));
    if (temporaryFolder == "full")
        fullTemporary.reset(new RefusingFolder(temporary, RefusingFolder::Refusal::Full));
    QVERIFY(QFile::setPermissions(m_folder->path(), QFileDevice::Permissions(0x7755)));
    QVERIFY(FailingDisk::giveTo(folder, FailingDisk::userId(), FailingDisk::groupId()) || !FailingDisk::canGiveAway());
    QVERIFY(FailingDisk::giveTo(path, FailingDisk::userId(), FailingDisk::groupId()) || !FailingDisk::canGiveAway());
    if (appendOnly) {
        int flags = FS_APPEND_FL;
        const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool set = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(descriptor);
        if (!set)
            QSKIP("only root sets a folder append-only, on a file system that has the flag");
    } else {
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
    }
    const QStringList rootBefore = QDir("/").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QByteArray formerTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary));
    // The user's runtime folder, as his desktop session has one: a bare root may have neither
    // it nor /dev/shm, the places in memory after the temporary folder.
    const QString runtime = m_folder->filePath("run");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(FailingDisk::giveTo(runtime, FailingDisk::userId(), FailingDisk::groupId()) || !FailingDisk::canGiveAway());
    const QByteArray formerRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QString told;
    const bool flushed = storeLanguageAsUser(path, &told);
    qputenv("TMPDIR", formerTemporary);
    if (formerRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", formerRuntime);
    if (appendOnly) {
        int none = 0;
        const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::ioctl(descriptor, FS_IOC_SETFLAGS, &none);
        ::close(descriptor);
    }
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));
    QVERIFY2(flushed, qPrintable(told));
    QCOMPARE(SettingsFiles::read(path), QByteArray("[General]\ni18n=en\nrecordingFolder=/data\n"));
    QCOMPARE(FailingDisk::entries(folder), QStringList{"halvoren.properties"});
    QCOMPARE(QDir("/").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), rootBefore);
}

void TestSettingsDisks::storesEndWritesOnItsOwnThreadWithinItsBound_data()
{
    QTest::addColumn<int>("openMSecs");
    QTest::addColumn<int>("flushMSecs");
    QTest::addColumn<bool>("storedAtTheEnd");
    QTest::newRow("slow disk") << 100 << 300 << true;
    // Every write takes several opens: longer than the end waits.
    QTest::newRow("disk slower than the end waits") << FileSettings::endWaitMSecs / 5 << 0 << false;
}

// The program's end (the store's) leaves no change unwritten that the disk can take in time,
// and never writes on the window's thread: past its bound it stops the write, keeps the former
// file whole and logs what it could not store. Nothing of the write goes on past the store:
// the program's libraries are torn down after it.
void TestSettingsDisks::storesEndWritesOnItsOwnThreadWithinItsBound()
{
    QFETCH(int, openMSecs);
    QFETCH(int, flushMSecs);
    QFETCH(bool, storedAtTheEnd);

    const QString folder = m_folder->filePath("user");
    const QString path = folder + "/halvoren.properties";
    QVERIFY(QDir().mkpath(folder));
    SettingsFiles::write(path, "[General]\ni18n=fr\n");
    LogCapture log;
    QScopedPointer<FileSettings> settings(new FileSettings);
    settings->loadFile(path, false);
    QVERIFY(settings->setValue("i18n", "en"));
    qint64 ending = 0;
    int slowedHere = 0;
    {
        const SlowDisk disk(folder, openMSecs, flushMSecs);
        QElapsedTimer ended;
        ended.start();
        settings.reset();
        ending = ended.elapsed();
        slowedHere = disk.slowedCallsOnThisThread();
    }
    QCOMPARE(slowedHere, 0);
    // The bound, then at most the steps between two of the write's looks at its stop.
    QVERIFY2(ending < FileSettings::endWaitMSecs + 8 * openMSecs + 5000,
             qPrintable(QString("the end took %1 ms").arg(ending)));
    // A write still running would hold its lock file and working folder there.
    QCOMPARE(FailingDisk::entries(folder), QStringList{"halvoren.properties"});
    if (storedAtTheEnd) {
        QCOMPARE(SettingsFiles::read(path), QByteArray("[General]\ni18n=en\n"));
        QCOMPARE(log.count(LogLevels::Error), 0);
    } else {
        QVERIFY(log.contains(LogLevels::Error, "ils sont perdus"));
        QCOMPARE(SettingsFiles::read(path), QByteArray("[General]\ni18n=fr\n"));
    }
}

HALVOREN_TEST_MAIN(TestSettingsDisks)
#include "tst_settingsdisks.moc"
