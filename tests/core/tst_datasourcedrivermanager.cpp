/*
 * Points a driver manager at a folder of test plug-ins, or at temporary copies of them, and checks
 * what it finds through its getters and the text it logs. Each test builds its own manager, so no
 * table carries over from one test to the next. The order is the same throughout: initialize scans
 * a folder and fills the table of names, then the getters or load look a name up in it. Messages
 * count only while a LogCapture exists, so each capture is created before the call whose messages
 * it checks.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "DataSourceDriverManager.h"
#include "IDataSourceDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Halvoren::Core::Log;

class TestDataSourceDriverManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scanKeepsDriversAndSkipsOddFiles();
    void sameNameResolvedByFileName_data();
    void sameNameResolvedByFileName();
    void unknownNameLeavesTheTableUnchanged();
    void loadingTwiceGivesTheSameDriver();
    void pluginThatIsNoDriverIsRefusedAtEachLoad();
    void pluginRemovedAfterTheScanFailsToLoad();
    void emptyOrMissingFolderFindsNothing();
    void defaultFolderIsPluginsBesideTheProgramFolder();

private:
    // The macro has to expand to a string literal, because it is joined to the slash at compile
    // time. The name is appended with no check that the file exists.
    static QString testPlugin(const QString& name)
    {
        return QStringLiteral(HALVOREN_TEST_PLUGINS_DIR "/") + name;
    }
};

void TestDataSourceDriverManager::scanKeepsDriversAndSkipsOddFiles()
{
    LogCapture log;
    DataSourceDriverManager manager;
    manager.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));

    // Sorted first, so the comparison holds whatever order the manager returns the names in.
    QStringList plugins = manager.getPlugins();
    plugins.sort();
    QCOMPARE(plugins, QStringList({"FakeDriver", "Twin"}));
    QCOMPARE(manager.getVersion("FakeDriver"), QStringLiteral("2.1.0"));
    QCOMPARE(manager.getDescription("FakeDriver"), QStringLiteral("Pilote de test"));

    // The message carries the full path, so this counts reports about notes.txt alone and requires
    // exactly one.
    QCOMPARE(log.count(LogLevels::Debug, QStringLiteral(" Le fichier '%1' n'est pas une librairie")
                                             .arg(testPlugin("notes.txt"))),
             1);
    // The plain library and the plug-in without a name.
    QCOMPARE(log.count(LogLevels::Debug, "ne semble pas être un plugin valide : aucun nom ne lui est associé."), 2);
    QVERIFY(log.contains(LogLevels::Debug, testPlugin("libhalvoren-test-nameless.so")));
    // Two plug-ins in the folder carry the name Twin. The second one met gives the single warning
    // and adds no entry, which is why the list above has two names.
    QCOMPARE(log.count(LogLevels::Warn), 1);
    QVERIFY(log.contains(LogLevels::Warn, "Un pilote de source de données existe déjà avec le même nom 'Twin'"));
    // The total counts kept names, FakeDriver and Twin, and leaves out the duplicate, the nameless
    // files and the text file.
    QVERIFY(log.contains(LogLevels::Debug, "Fin du scan du répertoire de plugins, 2 plugins chargés"));
    // Scanning reads metadata only: no driver code ran.
    QVERIFY(!log.contains(-1, "Pilote de source de données créé"));
}

// Both rows copy A before B and differ only in the target names. Since the second row expects B,
// the order of copying cannot explain both results; the winner is the file whose name sorts first.
void TestDataSourceDriverManager::sameNameResolvedByFileName_data()
{
    QTest::addColumn<QString>("fileOfA");
    QTest::addColumn<QString>("fileOfB");
    QTest::addColumn<QString>("keptVersion");
    QTest::newRow("A sorts first") << "libaaa.so" << "libzzz.so" << "A";
    QTest::newRow("B sorts first") << "libzzz.so" << "libaaa.so" << "B";
}

void TestDataSourceDriverManager::sameNameResolvedByFileName()
{
    QFETCH(QString, fileOfA);
    QFETCH(QString, fileOfB);
    QFETCH(QString, keptVersion);
    // Declared before the manager, so the manager is destroyed before the folder and its libraries
    // are deleted.
    QTemporaryDir folder;
    QVERIFY(QFile::copy(testPlugin("libhalvoren-test-twin-a.so"), folder.filePath(fileOfA)));
    QVERIFY(QFile::copy(testPlugin("libhalvoren-test-twin-b.so"), folder.filePath(fileOfB)));

    LogCapture log;
    DataSourceDriverManager manager;
    manager.initialize(folder.path());
    QCOMPARE(manager.getPlugins(), QStringList({"Twin"}));
    QCOMPARE(manager.getVersion("Twin"), keptVersion);
    QCOMPARE(log.count(LogLevels::Warn, "Un pilote de source de données existe déjà avec le même nom 'Twin'"), 1);
}

void TestDataSourceDriverManager::unknownNameLeavesTheTableUnchanged()
{
    LogCapture log;
    DataSourceDriverManager manager;
    manager.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    // Looking up an unknown name must return an empty string and must not insert an entry for it,
    // as a map's operator[] would. The size check after the lookups catches that: it stays at 2.
    QVERIFY(manager.getVersion("Unknown").isEmpty());
    QVERIFY(manager.getDescription("Unknown").isEmpty());
    QVERIFY(!manager.getPlugins().contains("Unknown"));
    QCOMPARE(manager.getPlugins().size(), 2);

    QCOMPARE(manager.load("Unknown"), nullptr);
    QVERIFY(log.contains(LogLevels::Error, "Pilote de source de données inconnu pour le nom 'Unknown'"));
}

void TestDataSourceDriverManager::loadingTwiceGivesTheSameDriver()
{
    LogCapture log;
    DataSourceDriverManager manager;
    manager.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    IDataSourceDriver* first = manager.load("FakeDriver");
    QVERIFY(first);
    // The second load returns the same pointer, yet the success message below is expected twice:
    // it is logged for each successful call, not once per driver object.
    QCOMPARE(manager.load("FakeDriver"), first);
    QCOMPARE(first->getSupportedCalibrationOperations(),
             QList<CalibrationOperationIdentifier>({SinusCalibrationIdentifier, MLSCalibrationIdentifier}));
    QCOMPARE(log.count(LogLevels::Debug, "Pilote de source de données créé avec succès pour le driver FakeDriver"), 2);
    QCOMPARE(log.count(LogLevels::Error), 0);
}

void TestDataSourceDriverManager::pluginThatIsNoDriverIsRefusedAtEachLoad()
{
    LogCapture log;
    DataSourceDriverManager manager;
    manager.initialize(QStringLiteral(HALVOREN_TEST_PLUGINS_DIR));
    // Twin passes the scan because its metadata has a name, and is refused only when loaded. The
    // second call must fail and log again, hence two errors.
    QCOMPARE(manager.load("Twin"), nullptr);
    QCOMPARE(manager.load("Twin"), nullptr);
    QCOMPARE(log.count(LogLevels::Error, "Impossible de créér le pilote de source données 'Twin'"), 2);
    // A failed load leaves the entry in place. The version is A because libhalvoren-test-twin-a.so
    // sorts before libhalvoren-test-twin-b.so.
    QCOMPARE(manager.getVersion("Twin"), QStringLiteral("A"));
}

void TestDataSourceDriverManager::pluginRemovedAfterTheScanFailsToLoad()
{
    QTemporaryDir folder;
    // Works on a copy, because the file is deleted below and the shared plug-in folder must stay
    // intact for the other tests.
    const QString copy = folder.filePath("libcopy.so");
    QVERIFY(QFile::copy(testPlugin("libhalvoren-fake-driver.so"), copy));
    DataSourceDriverManager manager;
    manager.initialize(folder.path());
    QCOMPARE(manager.getPlugins(), QStringList({"FakeDriver"}));
    QVERIFY(QFile::remove(copy));

    // Starts after the scan, so the error found below can only come from load.
    LogCapture log;
    QCOMPARE(manager.load("FakeDriver"), nullptr);
    // The expected text stops where the reason begins, so the test does not depend on the wording
    // of the system's loader.
    QVERIFY(log.contains(LogLevels::Error,
                         "Impossible de créer une instance de source de données pour le pilote FakeDriver (raison : "));
}

void TestDataSourceDriverManager::emptyOrMissingFolderFindsNothing()
{
    QTemporaryDir folder;
    {
        // Each case has its own scope and capture, so the zero-error check here is not mixed with
        // the error that the missing folder gives below.
        LogCapture log;
        DataSourceDriverManager manager;
        manager.initialize(folder.path());
        QVERIFY(manager.getPlugins().isEmpty());
        QVERIFY(log.contains(LogLevels::Debug, "Fin du scan du répertoire de plugins, 0 plugins chargés"));
        QCOMPARE(log.count(LogLevels::Error), 0);
    }
    {
        LogCapture log;
        DataSourceDriverManager manager;
        // filePath only builds a path and creates nothing, so this folder does not exist. Unlike
        // an empty folder it is an error, but the scan still ends with its closing message and a
        // count of 0.
        manager.initialize(folder.filePath("missing"));
        QVERIFY(manager.getPlugins().isEmpty());
        QVERIFY(log.contains(LogLevels::Error, folder.filePath("missing")));
        QVERIFY(log.contains(LogLevels::Debug, "Fin du scan du répertoire de plugins, 0 plugins chargés"));
    }
}

void TestDataSourceDriverManager::defaultFolderIsPluginsBesideTheProgramFolder()
{
    LogCapture log;
    DataSourceDriverManager manager;
    manager.initialize();
    // cleanPath resolves the parent step: a program in /opt/app/bin gives /opt/app/plugins. The
    // manager has to log the path in that cleaned form for the search below to match.
    const QString expected = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../plugins");
    // No such folder beside the test program's own.
    QVERIFY(log.contains(LogLevels::Error, QStringLiteral("'%1'").arg(expected)));
}

HALVOREN_TEST_MAIN(TestDataSourceDriverManager)
#include "tst_datasourcedrivermanager.moc"
