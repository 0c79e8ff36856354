#include "DiskSituation.h"
#include "EventLoopStallMeter.h"
#include "FailingDisk.h"
#include "LineAppender.h"
#include "LogCapture.h"
#include "OtherProcessLock.h"
#include "RefusingFolder.h"
#include "SlowDisk.h"
#include "TestSetup.h"
#include "TypedNumberCases.h"

#include "settings/FileSettings.h"
#include "settings/GlobalSettings.h"
#include "settings/HalvorenSettings.h"
#include "settings/MultiSettings.h"
#include "settings/SettingsFactory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <ctime>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

using namespace Halvoren::Core::Log;

namespace {
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes `path` look written an hour ago, as what a writer killed then left.
bool ageByAnHour(const QString& path)
{
    const timespec written[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), written, AT_SYMLINK_NOFOLLOW) == 0;
}

}

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void layeringPrefersTheUserFile();
    void readOnlyDefaultsAloneRefuseWrites();
    void defaultsOfEveryAccessor();
    void storedValuesUseTheirExactKeys();
    void numbersThatDoNotConvertKeepTheirDefault_data();
    void numbersThatDoNotConvertKeepTheirDefault();
    void numbersWrittenWithEitherMarkAreRead_data();
    void numbersWrittenWithEitherMarkAreRead();
    void connexionsRoundTrip();
    void missingUserFileIsCreatedSoChangesPersist();
    void missingConfigFolderGivesDefaultsAndAnError();
    void malformedFileIsReportedAndReadsEmpty();
    void globalSettingsNeedTheThreeExistingFolders();
    void changeTheDiskRefusesIsToldAndTheFileKept_data();
    void changeTheDiskRefusesIsToldAndTheFileKept();
    void userFileOnEveryDisk_data();
    void userFileOnEveryDisk();
    void flushedChangesComeBackAtTheNextStart();
    void twoProcessesKeepEachOthersKeys_data();
    void twoProcessesKeepEachOthersKeys();
    void writeKilledHalfWayLeavesAWholeFile_data();
    void writeKilledHalfWayLeavesAWholeFile();
    void saveOnASlowHomeTakesAFewDiskCalls();
    void changesAreStoredWithoutATemporaryFolder_data();
    void changesAreStoredWithoutATemporaryFolder();
    void entryWithoutAKeyLetsChangesBeStored_data();
    void entryWithoutAKeyLetsChangesBeStored();
    void entryThatDoesNotReadBackIsDroppedOnce_data();
    void entryThatDoesNotReadBackIsDroppedOnce();
    void fileWordsSpeakTheInterfaceLanguage_data();
    void fileWordsSpeakTheInterfaceLanguage();
    void appenderLockingEachLineKeepsEveryLine_data();
    void appenderLockingEachLineKeepsEveryLine();
    void lockHeldByAnotherProcessKeepsTheWindowAnswering_data();
    void lockHeldByAnotherProcessKeepsTheWindowAnswering();
    void folderTakingNoEntryNeedsNoTemporaryFolder_data();
    void folderTakingNoEntryNeedsNoTemporaryFolder();
    void storesEndWritesOnItsOwnThreadWithinItsBound_data();
    void storesEndWritesOnItsOwnThreadWithinItsBound();

private:
    QScopedPointer<QTemporaryDir> m_folder;
};

void TestSettings::init()
{
    m_folder.reset(new QTemporaryDir);
}

void TestSettings::layeringPrefersTheUserFile()
{
    const QString userPath = m_folder->filePath("user.properties");
    const QString appPath = m_folder->filePath("app.properties");
    writeFile(userPath, "[General]\nboth=user\n");
    writeFile(appPath, "[General]\nboth=app\ndefaultsOnly=app\n");
    const QByteArray appBefore = readFile(appPath);

    FileSettings user;
    user.loadFile(userPath, false);
    FileSettings app;
    app.loadFile(appPath, true);
    MultiSettings layers;
    layers.setSettings({&user, &app});

    QCOMPARE(layers.getValue("both", "none").toString(), QStringLiteral("user"));
    QCOMPARE(layers.getValue("defaultsOnly", "none").toString(), QStringLiteral("app"));
    QCOMPARE(layers.getValue("neither", "none").toString(), QStringLiteral("none"));
    QVERIFY(layers.isWritable());
    QVERIFY(layers.setValue("defaultsOnly", "changed"));
    QCOMPARE(layers.getValue("defaultsOnly", "none").toString(), QStringLiteral("changed"));
    QVERIFY(user.isValueDefined("defaultsOnly"));
    QCOMPARE(app.getValue("defaultsOnly", "none").toString(), QStringLiteral("app"));
    QCOMPARE(readFile(appPath), appBefore);
}

void TestSettings::readOnlyDefaultsAloneRefuseWrites()
{
    const QString appPath = m_folder->filePath("app.properties");
    writeFile(appPath, "[General]\nkey=value\n");
    {
        FileSettings app;
        app.loadFile(appPath, true);
        MultiSettings layers;
        layers.setSettings({&app});
        QVERIFY(!layers.isWritable());
        QVERIFY(!layers.setValue("key", "other"));
    }
    QCOMPARE(readFile(appPath), QByteArray("[General]\nkey=value\n"));
}

void TestSettings::defaultsOfEveryAccessor()
{
    HalvorenSettings settings; // no store: every getter gives its default
    QCOMPARE(settings.getLanguage(), QStringLiteral("fr"));
    QCOMPARE(settings.getMainWindowState(), QByteArray());
    QCOMPARE(settings.getMainWindowStateUsine(), QByteArray());
    QCOMPARE(settings.getMainWindowGeometryAsQRect(), QRect(0, 0, 800, 600));
    QCOMPARE(settings.getMainWindowsIsMaximized(), false);
    QCOMPARE(settings.getMainWindowsMenuBarIsVisible(), true);
    QCOMPARE(settings.getMainWindowsFloatingDocksIsBan(), false);
    QCOMPARE(settings.getMainWindowsVisualizationBarIsVisible(), true);
    QCOMPARE(settings.GetDockMiminized("dock"), false);
    QCOMPARE(settings.getRecordingFormat(), QStringLiteral("Fichier Zelvo"));
    QCOMPARE(settings.getRecordingFolder(), QStringLiteral("/"));
    QCOMPARE(settings.getRecordingHealthStateEnable(), false);
    QCOMPARE(settings.getGenerateRapportFileName(), QStringLiteral("rapport.rtf"));
    QVERIFY(settings.getConnexions().isEmpty());
    QCOMPARE(settings.getSynchronizationTolerance(), 0.1);
    QCOMPARE(settings.getZoomInHorizontalFactor(), 0.9);
    QCOMPARE(settings.getZoomInVerticalFactor(), 0.9);
    QCOMPARE(settings.getSynchronizationHorizontalEnable(), true);
    QCOMPARE(settings.getSynchronizationVerticalEnable(), false);
    QCOMPARE(settings.getDisplaySamplesEnable(), false);
    QCOMPARE(settings.getUpscaleCurvesEnable(), false);
    QCOMPARE(settings.getCenterAmplitudesEnable(), false);
    QCOMPARE(settings.getLastPatternNameSelected(), QString());
    QVERIFY(settings.getCalibrationConfiguration("D", "O").isEmpty());
}

void TestSettings::storedValuesUseTheirExactKeys()
{
    const QString path = m_folder->filePath("user.properties");
    writeFile(path, "[General]\nZoomInHactor=0.5\nZoomInHFactor=0.25\n");
    FileSettings user;
    user.loadFile(path, false);
    HalvorenSettings settings;
    settings.setSettings(&user);

    QCOMPARE(settings.getZoomInHorizontalFactor(), 0.5);

    settings.SetDockMinimized("N", true);
    settings.saveCalibrationConfiguration("D", "O", {{"Order", 8}});
    settings.setMainWindowsIsMaximized(true);
    settings.setLanguage("en");
    settings.saveRecordingFormat("Fichier miniSEED");

    QVERIFY(user.isValueDefined("N.dockIsMinimized"));
    QVERIFY(user.isValueDefined("calibration..D.O"));
    QVERIFY(user.isValueDefined("mainWindowGeometryIsMaximized"));
    QVERIFY(user.isValueDefined("i18n"));
    QVERIFY(user.isValueDefined("recordingFormat"));
    QCOMPARE(settings.GetDockMiminized("N"), true);
    QCOMPARE(settings.getCalibrationConfiguration("D", "O").value("Order").toInt(), 8);
}

typedef double (HalvorenSettings::*NumberGetter)() const;
Q_DECLARE_METATYPE(NumberGetter)

void TestSettings::numbersThatDoNotConvertKeepTheirDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<NumberGetter>("getter");
    QTest::addColumn<double>("expected");
    QTest::newRow("tolerance") << "synchronizationTolerance" << &HalvorenSettings::getSynchronizationTolerance << 0.1;
    QTest::newRow("horizontal zoom") << "ZoomInHactor" << &HalvorenSettings::getZoomInHorizontalFactor << 0.9;
    QTest::newRow("vertical zoom") << "ZoomInVFactor" << &HalvorenSettings::getZoomInVerticalFactor << 0.9;
}

void TestSettings::numbersThatDoNotConvertKeepTheirDefault()
{
    QFETCH(QString, key);
    QFETCH(NumberGetter, getter);
    QFETCH(double, expected);
    const QString path = m_folder->filePath("user.properties");
    writeFile(path, QStringLiteral("[General]\n%1=abc\n").arg(key).toUtf8());
    FileSettings user;
    user.loadFile(path, false);
    HalvorenSettings settings;
    settings.setSettings(&user);

    LogCapture capture;
    QCOMPARE((settings.*getter)(), expected);
    QCOMPARE(capture.count(LogLevels::WarnToast, key), 1);
    // Told once, however often it is read.
    QCOMPARE((settings.*getter)(), expected);
    QCOMPARE(capture.count(LogLevels::WarnToast, key), 1);
}

void TestSettings::numbersWrittenWithEitherMarkAreRead_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("written");
    QTest::addColumn<double>("expected");
    for (const char* locale : {"fr_FR", "en_US", "C"}) {
        QTest::addRow("%s, 0,2", locale) << locale << "0,2" << 0.2;
        QTest::addRow("%s, 0.2", locale) << locale << "0.2" << 0.2;
    }
    // The file means the same whatever the system's locale: its point is a decimal mark,
    // and "1,500" (thousands or decimals) is the default, with a word quoting it.
    for (const char* locale : {"fr_FR", "de_DE", "en_US", "C"}) {
        QTest::addRow("%s, 1,500", locale) << locale << "1,500" << 0.1;
        QTest::addRow("%s, 1.500", locale) << locale << "1.500" << 1.5;
    }
}

// "synchronizationTolerance=0,2" written by hand: an INI file splits it at the comma.
void TestSettings::numbersWrittenWithEitherMarkAreRead()
{
    QFETCH(QString, locale);
    QFETCH(QString, written);
    QFETCH(double, expected);
    const QLocale formerLocale;
    QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
    const QString path = m_folder->filePath("user.properties");
    writeFile(path, QStringLiteral("[General]\nsynchronizationTolerance=%1\n").arg(written).toUtf8());
    FileSettings user;
    user.loadFile(path, false);
    HalvorenSettings settings;
    settings.setSettings(&user);

    LogCapture capture;
    const double tolerance = settings.getSynchronizationTolerance();
    QLocale::setDefault(formerLocale);
    QCOMPARE(tolerance, expected);
    QCOMPARE(capture.contains(LogLevels::WarnToast, QStringLiteral("« %1 »").arg(written)), expected == 0.1);
}

void TestSettings::connexionsRoundTrip()
{
    const QString path = m_folder->filePath("user.properties");
    FileSettings user;
    user.loadFile(path, false);
    HalvorenSettings settings;
    settings.setSettings(&user);

    settings.saveConnexions({});
    QVERIFY(settings.getConnexions().isEmpty());

    const QList<QVariantMap> list = {{{"name", "VR7"}, {"port", 4001}}, {{"name", "Other"}}};
    settings.saveConnexions(list);
    QCOMPARE(settings.getConnexions(), list);
}

void TestSettings::missingUserFileIsCreatedSoChangesPersist()
{
    const QString appPath = m_folder->filePath("config/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("config")));
    writeFile(appPath, "[General]\ni18n=fr\nrecordingFolder=/data\n");
    const QString userPath = m_folder->filePath("user/halvoren.properties");
    {
        SettingsFactory factory;
        factory.initialize(appPath, userPath);
        QCOMPARE(factory.getSettings()->getRecordingFolder(), QStringLiteral("/data"));
        factory.getSettings()->setLanguage("en");
    }
    QVERIFY(QFile::exists(userPath));
    SettingsFactory nextStart;
    nextStart.initialize(appPath, userPath);
    QCOMPARE(nextStart.getSettings()->getLanguage(), QStringLiteral("en"));
    QCOMPARE(nextStart.getSettings()->getRecordingFolder(), QStringLiteral("/data"));
    QVERIFY(readFile(appPath).contains("i18n=fr"));
}

void TestSettings::missingConfigFolderGivesDefaultsAndAnError()
{
    LogCapture capture;
    SettingsFactory factory;
    factory.initialize(m_folder->filePath("missing/halvoren.properties"), m_folder->filePath("user/halvoren.properties"));
    QVERIFY(capture.contains(LogLevels::Error, "missing/halvoren.properties"));
    QCOMPARE(factory.getSettings()->getRecordingFormat(), QStringLiteral("Fichier Zelvo"));
}

void TestSettings::malformedFileIsReportedAndReadsEmpty()
{
    const QString path = m_folder->filePath("broken.properties");
    writeFile(path, "[General\n\x01\x02=\n[=]\n");
    LogCapture capture;
    FileSettings store;
    store.loadFile(path, true);
    QVERIFY(capture.contains(LogLevels::Error, path));
    QCOMPARE(store.getValue("key", 7).toInt(), 7);
}

void TestSettings::globalSettingsNeedTheThreeExistingFolders()
{
    const QString user = m_folder->filePath("user");
    const QString saves = m_folder->filePath("saves");
    const QString models = m_folder->filePath("models");
    for (const QString& folder : {user, saves, models})
        QVERIFY(QDir().mkpath(folder));
    {
        GlobalSettings global;
        global.setUserSettingsPath(user);
        global.setSaveSettingsPath(saves);
        QVERIFY(!global.isGlobalSettings());
        global.setModelsSettingsPath(models);
        QVERIFY(global.isGlobalSettings());
    }
    QCOMPARE(GlobalSettings().getSaveSettingsPath(), saves);

    QVERIFY(QDir(models).removeRecursively());
    QVERIFY(!GlobalSettings().isGlobalSettings());

    GlobalSettings global;
    global.setUserSettingsPath(QString());
    QVERIFY(!global.isUserSettingsPathSet());
    QCOMPARE(global.getUserSettingsPath(), QString());
}

void TestSettings::changeTheDiskRefusesIsToldAndTheFileKept_data()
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

void TestSettings::changeTheDiskRefusesIsToldAndTheFileKept()
{
    QFETCH(bool, global);
    QFETCH(QString, disk);
    QFETCH(QString, cause);

    const QString appPath = m_folder->filePath("config/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("config")));
    writeFile(appPath, "[General]\ni18n=fr\n");
    const QString path = global ? QSettings(QSettings::IniFormat, QSettings::UserScope, "HALVOREN", "HALVOREN").fileName()
                                : m_folder->filePath("user/halvoren.properties");
    const QString folder = QFileInfo(path).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    // Larger than what the disk takes, as a settings file with its window layout is.
    const QByteArray former = "[General]\nUserSettingsPath=/avant\ni18n=fr\nmainWindowState=" + QByteArray(4000, 'w')
        + "\n";
    writeFile(path, former);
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
    QCOMPARE(readFile(path), former);
    QCOMPARE(FailingDisk::entries(folder), before);
}

void TestSettings::userFileOnEveryDisk_data()
{
    // The file is read first: a FIFO or a device is refused before anything waits on it.
    DiskSituation::addRows(DiskSituation::AlsoNodesRefused);
}

void TestSettings::userFileOnEveryDisk()
{
    const QString appPath = m_folder->filePath("config/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("config")));
    writeFile(appPath, "[General]\ni18n=fr\n");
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

void TestSettings::flushedChangesComeBackAtTheNextStart()
{
    const QString appPath = m_folder->filePath("config/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("config")));
    writeFile(appPath, "[General]\ni18n=fr\n");
    const QString userPath = m_folder->filePath("user/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("user")));
    writeFile(userPath, "[General]\nrecordingFolder=/data\n");
    const QList<QVariantMap> connexions{{{"driver", "VR7"}, {"port", 2101}}, {{"driver", "autre"}}};
    {
        SettingsFactory factory;
        factory.initialize(appPath, userPath);
        HalvorenSettings* settings = factory.getSettings();
        settings->setLanguage("en");
        settings->setMainWindowGeometryAsQRect(QRect(1, 2, 3, 4));
        settings->setMainWindowState(QByteArray("\x00\x01\xff", 3));
        settings->saveConnexions(connexions);
        settings->setSynchronizationVerticalEnable(true);
        QString cause;
        QVERIFY2(settings->flush(&cause), qPrintable(cause));
        // Read back from the file, the changes stand.
        QCOMPARE(settings->getLanguage(), QStringLiteral("en"));
        QCOMPARE(settings->getRecordingFolder(), QStringLiteral("/data"));
    }
    QCOMPARE(FailingDisk::entries(m_folder->filePath("user")), QStringList{"halvoren.properties"});
    SettingsFactory nextStart;
    nextStart.initialize(appPath, userPath);
    HalvorenSettings* settings = nextStart.getSettings();
    QCOMPARE(settings->getLanguage(), QStringLiteral("en"));
    QCOMPARE(settings->getRecordingFolder(), QStringLiteral("/data"));
    QCOMPARE(settings->getMainWindowGeometryAsQRect(), QRect(1, 2, 3, 4));
    QCOMPARE(settings->getMainWindowState(), QByteArray("\x00\x01\xff", 3));
    QCOMPARE(settings->getConnexions(), connexions);
    QCOMPARE(settings->getSynchronizationVerticalEnable(), true);
}

void TestSettings::twoProcessesKeepEachOthersKeys_data()
{
    QTest::addColumn<QString>("other");
    QTest::newRow("two program stores") << "store";
    QTest::newRow("the program's store beside plain QSettings") << "qsettings";
}

void TestSettings::twoProcessesKeepEachOthersKeys()
{
    QFETCH(QString, other);

    const QString path = m_folder->filePath("halvoren.properties");
    writeFile(path, "[General]\ni18n=fr\n");
    const int count = 300;
    QProcess first;
    QProcess second;
    first.start(HALVOREN_SETTINGS_WRITER, {"store", path, "first", QString::number(count)});
    second.start(HALVOREN_SETTINGS_WRITER, {other, path, "second", QString::number(count)});
    for (QProcess* writer : {&first, &second}) {
        QVERIFY(writer->waitForFinished(180000));
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer->exitCode(), 0);
    }
    const QStringList firstStored = QString::fromUtf8(first.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QStringList secondStored = QString::fromUtf8(second.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Each flush told, as it went.
    QVERIFY2(firstStored.size() == count, first.readAllStandardError().constData());
    QVERIFY2(secondStored.size() == count, second.readAllStandardError().constData());

    const QSettings file(path, QSettings::IniFormat);
    QStringList lost;
    for (const QString& key : firstStored + secondStored) {
        if (!file.contains(key))
            lost << key;
    }
    QVERIFY2(lost.isEmpty(), qPrintable(QString("%1 keys lost: %2").arg(lost.size()).arg(lost.mid(0, 10).join(' '))));
    QCOMPARE(file.value("i18n").toString(), QStringLiteral("fr"));
    // Neither writer's lock nor working folder stays.
    QCOMPARE(FailingDisk::entries(m_folder->path()), QStringList{"halvoren.properties"});
}

void TestSettings::writeKilledHalfWayLeavesAWholeFile_data()
{
    QTest::addColumn<int>("stored");
    for (const int stored : {1, 4, 13, 40})
        QTest::addRow("killed after %d stores", stored) << stored;
}

// Another instance killed while it stores, one flush after another: the file holds one whole
// content, the former one or the new one, every key it was told was stored, and the next
// store goes through keeping them.
void TestSettings::writeKilledHalfWayLeavesAWholeFile()
{
    QFETCH(int, stored);

    const QString path = m_folder->filePath("halvoren.properties");
    writeFile(path, "[General]\ni18n=fr\n");
    QProcess writer;
    writer.start(HALVOREN_SETTINGS_WRITER, {"store", path, "a", "100000"});
    QVERIFY(writer.waitForStarted());
    QStringList told;
    while (told.size() < stored) {
        QVERIFY(writer.canReadLine() || writer.waitForReadyRead(30000));
        while (writer.canReadLine())
            told << QString::fromUtf8(writer.readLine()).trimmed();
    }
    writer.kill();
    QVERIFY(writer.waitForFinished(10000));
    while (writer.canReadLine())
        told << QString::fromUtf8(writer.readLine()).trimmed();

    // Each store added the next key: a whole file holds the keys from the first on, none
    // missing, and the line that sorts after them ("a0" < "i18n").
    const QByteArray content = readFile(path);
    QVERIFY2(content.startsWith("[General]\n") && content.endsWith("i18n=fr\n"), content.right(200).constData());
    const QSettings file(path, QSettings::IniFormat);
    QCOMPARE(file.status(), QSettings::NoError);
    const int held = file.allKeys().size() - 1;
    QVERIFY2(held >= told.size(), qPrintable(QString("%1 stores told, %2 keys held").arg(told.size()).arg(held)));
    for (int key = 0; key < held; ++key)
        QCOMPARE(file.value(QString("a%1").arg(key)).toInt(), key);

    FileSettings next;
    next.loadFile(path, false);
    QVERIFY(next.setValue("after", 1));
    QString cause;
    if (!next.flush(&cause)) {
        // Killed between making the lock and writing its number in it, the writer left a lock
        // known dead only once it is old (QLockFile's stale time): the change is kept and the
        // store tried again meanwhile, as the program's retry does.
        QVERIFY2(readFile(path + ".lock").isEmpty(), qPrintable(cause));
        QTRY_VERIFY_WITH_TIMEOUT(next.flush(&cause), 60000);
    }
    QCOMPARE(QSettings(path, QSettings::IniFormat).allKeys().size(), held + 2);
}

// A home on a disk with network delays: a store needs the lock, a read of the file under it,
// the new file beside it put in place and a read-back, nothing more on that disk, so that a
// store waits a few of its calls, not tens.
void TestSettings::saveOnASlowHomeTakesAFewDiskCalls()
{
    const QString folder = m_folder->filePath("home");
    const QString path = folder + "/halvoren.properties";
    QVERIFY(QDir().mkpath(folder));
    writeFile(path, "[General]\ni18n=fr\nrecordingFolder=/data\n");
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
    QCOMPARE(readFile(path), QByteArray("[General]\ni18n=en\nrecordingFolder=/data\n"));
    // Eight opens, two flushes and one listing at most, and a loaded machine's delays.
    const qint64 bound = 8 * openMSecs + 2 * flushMSecs + listMSecs + 1500;
    QVERIFY2(took < bound, qPrintable(QString("the store took %1 ms (%2 slowed calls)").arg(took).arg(calls)));
}

void TestSettings::changesAreStoredWithoutATemporaryFolder_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing temporary folder") << false;
    QTest::newRow("read-only temporary folder") << true;
}

// The settings are stored where the temporary folder takes no file, and nothing is made
// beside the file: the user's folders named like a writer's stay as they are.
void TestSettings::changesAreStoredWithoutATemporaryFolder()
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
    writeFile(path, "[General]\nrecordingFolder=/data\n");
    QVERIFY(QFile::setPermissions(m_folder->path(), QFileDevice::Permissions(0x7755)));
    QVERIFY(FailingDisk::giveTo(m_folder->filePath("user"), FailingDisk::userId(), FailingDisk::groupId())
            || !FailingDisk::canGiveAway());
    QVERIFY(FailingDisk::giveTo(path, FailingDisk::userId(), FailingDisk::groupId()) || !FailingDisk::canGiveAway());

    const QString killed = m_folder->filePath("user/.halvoren.properties.halvoren-settings-k1ll3d");
    const QString users = m_folder->filePath("user/.halvoren.properties.settings-mydata");
    const QString young = m_folder->filePath("user/.halvoren.properties.halvoren-settings-y0ung0");
    for (const QString& made : {killed, users, young}) {
        QVERIFY(QDir().mkpath(made));
        writeFile(made + "/written.ini", "[General]\ni18n=de\n");
        QVERIFY(FailingDisk::giveTo(made, FailingDisk::userId(), FailingDisk::groupId()) || !FailingDisk::canGiveAway());
        QVERIFY(FailingDisk::giveTo(made + "/written.ini", FailingDisk::userId(), FailingDisk::groupId())
                || !FailingDisk::canGiveAway());
        QVERIFY(made == young || ageByAnHour(made));
    }
    const QByteArray formerTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary));
    LogCapture log;
    bool flushed = false;
    QString told;
    {
        const FailingDisk::AsUser user;
        FileSettings settings;
        settings.loadFile(path, false);
        QVERIFY(settings.setValue("i18n", "en"));
        flushed = settings.flush(&told);
    }
    qputenv("TMPDIR", formerTemporary);
    QVERIFY2(flushed, qPrintable(told));
    QCOMPARE(readFile(path), QByteArray("[General]\ni18n=en\nrecordingFolder=/data\n"));
    QCOMPARE(log.count(LogLevels::ErrorToast), 0);
    QCOMPARE(FailingDisk::entries(m_folder->filePath("user")),
             (QStringList{".halvoren.properties.halvoren-settings-k1ll3d", ".halvoren.properties.halvoren-settings-y0ung0",
                          ".halvoren.properties.settings-mydata", "halvoren.properties"}));
    QCOMPARE(readFile(users + "/written.ini"), QByteArray("[General]\ni18n=de\n"));
}

void TestSettings::entryWithoutAKeyLetsChangesBeStored_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("=x") << QByteArray("=x");
    QTest::newRow(" =x") << QByteArray(" =x");
    QTest::newRow("=") << QByteArray("=");
}

void TestSettings::entryWithoutAKeyLetsChangesBeStored()
{
    QFETCH(QByteArray, line);

    const QString appPath = m_folder->filePath("config/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("config")));
    writeFile(appPath, "[General]\ni18n=fr\n");
    const QString userPath = m_folder->filePath("user/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("user")));
    writeFile(userPath, "[General]\nrecordingFolder=/data\n" + line + "\n");
    LogCapture log;
    {
        // At start and at each change, as the program does.
        SettingsFactory factory;
        factory.initialize(appPath, userPath);
        factory.getSettings()->setLanguage("en");
        QString cause;
        QVERIFY2(factory.getSettings()->flush(&cause), qPrintable(cause));
        factory.getSettings()->saveRecordingFolder("/ailleurs");
        QVERIFY2(factory.getSettings()->flush(&cause), qPrintable(cause));
    }
    QCOMPARE(log.count(LogLevels::ErrorToast), 0);
    QCOMPARE(log.count(LogLevels::Error), 0);
    // A warning, in the program's language (French here), told once: the entry goes at the
    // first write.
    QCOMPARE(log.count(LogLevels::Warn), 1);
    QVERIFY(log.contains(LogLevels::Warn, userPath));
    QVERIFY(log.contains(LogLevels::Warn, QStringLiteral("une entrée sans clé est abandonnée")));
    QCOMPARE(readFile(userPath), QByteArray("[General]\ni18n=en\nrecordingFolder=/ailleurs\n"));
}

void TestSettings::entryThatDoesNotReadBackIsDroppedOnce_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("key with a trailing slash beside the key")
        << QByteArray("[General]\nrecordingFolder/=/a\nrecordingFolder=/data\n") << QByteArray("recordingFolder=/data\n");
    QTest::newRow("leading slash") << QByteArray("[General]\n/k=1\nk=2\nrecordingFolder=/data\n") << QByteArray("k=2\n");
    QTest::newRow("escaped backslashes") << QByteArray("[General]\n\\\\k=1\nk=2\nrecordingFolder=/data\n")
                                         << QByteArray("k=2\n");
    QTest::newRow("two slashes in a row") << QByteArray("[General]\na//b=1\na/b=2\nrecordingFolder=/data\n")
                                          << QByteArray("[a]\nb=2\n");
    QTest::newRow("group [/]") << QByteArray("[/]\nk=1\n[General]\nk=2\nrecordingFolder=/data\n") << QByteArray("k=2\n");
    QTest::newRow("group [a/] beside [a]") << QByteArray("[General]\nrecordingFolder=/data\n[a/]\nk=1\n[a]\nk=2\n")
                                           << QByteArray("[a]\nk=2\n");
    QTest::newRow("group entry without a key") << QByteArray("[General]\nrecordingFolder=/data\n[Other]\n=x\n")
                                               << QByteArray("recordingFolder=/data\n");
}

// At every start the program stores its changes: a line QSettings reads under another key
// must not stop that for good, nor leave a line the user never wrote.
void TestSettings::entryThatDoesNotReadBackIsDroppedOnce()
{
    QFETCH(QByteArray, lines);
    QFETCH(QByteArray, kept);

    const QString appPath = m_folder->filePath("config/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("config")));
    writeFile(appPath, "[General]\ni18n=fr\n");
    const QString userPath = m_folder->filePath("user/halvoren.properties");
    QVERIFY(QDir().mkpath(m_folder->filePath("user")));
    writeFile(userPath, lines);
    LogCapture log;
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("de")}) {
        SettingsFactory factory;
        factory.initialize(appPath, userPath);
        factory.getSettings()->setLanguage(language);
        QString cause;
        QVERIFY2(factory.getSettings()->flush(&cause), qPrintable(cause));
    }
    QCOMPARE(log.count(LogLevels::ErrorToast), 0);
    // Told once, at the first store: the line is gone from then on.
    QCOMPARE(log.count(LogLevels::Warn, "ne se relisent pas"), 1);
    const QByteArray content = readFile(userPath);
    QVERIFY2(content.contains("i18n=de") && content.contains(kept), content.constData());
    QVERIFY2(!content.contains("@Invalid()") && !content.contains("Other"), content.constData());
}

void TestSettings::fileWordsSpeakTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("word");
    QTest::newRow("stray slash, fr") << "fr" << false << int(LogLevels::Warn)
                                     << "ne se relisent pas telles qu'écrites sont abandonnées : /k";
    QTest::newRow("stray slash, en") << "en" << false << int(LogLevels::Warn)
                                     << "entries that do not read back as written are dropped: /k";
    QTest::newRow("not a regular file, fr") << "fr" << true << int(LogLevels::Error)
                                            << "n'est pas un fichier ordinaire : ses valeurs sont ignorées";
    QTest::newRow("not a regular file, en") << "en" << true << int(LogLevels::Error)
                                            << "is not a regular file: its values are ignored";
}

// What the settings tell the operator speaks his language.
void TestSettings::fileWordsSpeakTheInterfaceLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, fifo);
    QFETCH(int, level);
    QFETCH(QString, word);
    const TypedNumberCases::RowSettings interface(QStringLiteral("C"), language);
    const QString path = m_folder->filePath("halvoren.properties");
    if (fifo)
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        writeFile(path, "[General]\n/k=1\nrecordingFolder=/data\n");
    LogCapture log;
    FileSettings settings;
    settings.loadFile(path, false);
    if (!fifo) {
        QVERIFY(settings.setValue(QStringLiteral("i18n"), language));
        QString cause;
        QVERIFY2(settings.flush(&cause), qPrintable(cause));
    }
    QVERIFY2(log.contains(level, word), qPrintable(log.entries().isEmpty() ? QString() : log.entries().constLast().message));
}

void TestSettings::appenderLockingEachLineKeepsEveryLine_data()
{
    QTest::addColumn<bool>("wholeFile");
    QTest::newRow("flock") << true;
    QTest::newRow("lockf") << false;
}

// A script appends to the settings file line by line under its lock, the file open all along;
// the program stores its changes between two lines.
void TestSettings::appenderLockingEachLineKeepsEveryLine()
{
    QFETCH(bool, wholeFile);

    const QString path = m_folder->filePath("halvoren.properties");
    writeFile(path, "[General]\ni18n=fr\n");
    LineAppender appender(path, wholeFile ? OtherProcessLock::Kind::WholeFile : OtherProcessLock::Kind::Record);
    QVERIFY(appender.isReady());
    FileSettings settings;
    settings.loadFile(path, false);
    QStringList lines;
    for (int i = 0; i < 4; ++i) {
        lines << QStringLiteral("script%1").arg(i);
        QVERIFY(appender.append(lines.last().toUtf8() + "=x"));
        QVERIFY(settings.setValue(QStringLiteral("program%1").arg(i), i));
        QString cause;
        QVERIFY2(settings.flush(&cause), qPrintable(cause));
    }
    lines << QStringLiteral("script4");
    QVERIFY(appender.append("script4=x"));

    const QSettings file(path, QSettings::IniFormat);
    for (const QString& line : lines)
        QVERIFY2(file.value(line).toString() == QLatin1String("x"), qPrintable(line + "\n" + readFile(path)));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(file.value(QStringLiteral("program%1").arg(i)).toInt(), i);
}

void TestSettings::lockHeldByAnotherProcessKeepsTheWindowAnswering_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("cause");
    QTest::newRow("settings lock of another instance") << "instance" << "tenu par un autre programme";
    QTest::newRow("file locked by another process (flock)") << "flock" << "verrouillé par un autre programme";
    QTest::newRow("file locked by another process (lockf)") << "lockf" << "verrouillé par un autre programme";
}

// Another program holds the settings' lock, or the file's, and does not let go for a while:
// the window answers meanwhile, the operator hears why once, and the change is stored once it
// is free.
void TestSettings::lockHeldByAnotherProcessKeepsTheWindowAnswering()
{
    QFETCH(QString, holder);
    QFETCH(QString, cause);

    const QString path = m_folder->filePath("halvoren.properties");
    writeFile(path, "[General]\ni18n=fr\n");
    QProcess instance;
    QScopedPointer<OtherProcessLock> lock;
    if (holder == "instance") {
        instance.start(HALVOREN_SETTINGS_WRITER, {"hold", path});
        QVERIFY(instance.waitForReadyRead(10000));
        QCOMPARE(instance.readLine().trimmed(), QByteArray("held"));
    } else {
        lock.reset(new OtherProcessLock(path, holder == "flock" ? OtherProcessLock::Kind::WholeFile
                                                                : OtherProcessLock::Kind::Record));
        QVERIFY(lock->held());
    }

    LogCapture log;
    FileSettings settings;
    settings.loadFile(path, false);
    QVERIFY(settings.setValue("i18n", "en"));
    const qint64 stall = EventLoopStallMeter().watch(3000);
    QVERIFY2(stall < EventLoopStallMeter::boundMSecs, qPrintable(QString("the window stood still %1 ms").arg(stall)));
    QCOMPARE(log.count(LogLevels::ErrorToast), 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, cause));
    QCOMPARE(readFile(path), QByteArray("[General]\ni18n=fr\n"));
    // Still the operator's value.
    QCOMPARE(settings.getValue("i18n", QVariant()).toString(), QStringLiteral("en"));

    if (holder == "instance") {
        instance.closeWriteChannel();
        QVERIFY(instance.waitForFinished(10000));
    } else {
        lock.reset();
    }
    QTRY_COMPARE_WITH_TIMEOUT(readFile(path), QByteArray("[General]\ni18n=en\n"), 10000);
    QCOMPARE(log.count(LogLevels::ErrorToast), 1);
}

void TestSettings::folderTakingNoEntryNeedsNoTemporaryFolder_data()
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
void TestSettings::folderTakingNoEntryNeedsNoTemporaryFolder()
{
    QFETCH(bool, appendOnly);
    QFETCH(QString, temporaryFolder);

    const QString folder = m_folder->filePath("user");
    const QString path = folder + "/halvoren.properties";
    QVERIFY(QDir().mkpath(folder));
    writeFile(path, "[General]\nrecordingFolder=/data\n");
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
    bool flushed = false;
    QString told;
    {
        const FailingDisk::AsUser user;
        FileSettings settings;
        settings.loadFile(path, false);
        QVERIFY(settings.setValue("i18n", "en"));
        flushed = settings.flush(&told);
    }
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
    QCOMPARE(readFile(path), QByteArray("[General]\ni18n=en\nrecordingFolder=/data\n"));
    QCOMPARE(FailingDisk::entries(folder), QStringList{"halvoren.properties"});
    QCOMPARE(QDir("/").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), rootBefore);
}

void TestSettings::storesEndWritesOnItsOwnThreadWithinItsBound_data()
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
void TestSettings::storesEndWritesOnItsOwnThreadWithinItsBound()
{
    QFETCH(int, openMSecs);
    QFETCH(int, flushMSecs);
    QFETCH(bool, storedAtTheEnd);

    const QString folder = m_folder->filePath("user");
    const QString path = folder + "/halvoren.properties";
    QVERIFY(QDir().mkpath(folder));
    writeFile(path, "[General]\ni18n=fr\n");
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
        QCOMPARE(readFile(path), QByteArray("[General]\ni18n=en\n"));
        QCOMPARE(log.count(LogLevels::Error), 0);
    } else {
        QVERIFY(log.contains(LogLevels::Error, "ils sont perdus"));
        QCOMPARE(readFile(path), QByteArray("[General]\ni18n=fr\n"));
    }
}

HALVOREN_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
