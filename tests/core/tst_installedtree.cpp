#include "LogCapture.h"
#include "TestSetup.h"

#include "DataSourceDriverManager.h"
#include "IDataSourceDriver.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

// `cmake --install` into a temporary prefix must give the staged tree, and the tree must
// still work once moved elsewhere: its run paths are relative to each binary's folder and
// the core finds the driver plug-in in it.
using namespace Halvoren::Core::Log;

class TestInstalledTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void holdsTheStagedFiles_data();
    void holdsTheStagedFiles();
    void binariesFindOurLibrariesInsideTheTree_data();
    void binariesFindOurLibrariesInsideTheTree();
    void pluginHoldsNoCopyOfTheCoreUtilities();
    void coreLoadsTheInstalledDriver();

private:
    static QStringList filesUnder(const QString& folder);

    QTemporaryDir m_folder;
    QString m_prefix;
};

QStringList TestInstalledTree::filesUnder(const QString& folder)
{
    const QDir root(folder);
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(root.relativeFilePath(it.next()));
    files.sort();
    return files;
}

void TestInstalledTree::initTestCase()
{
    QVERIFY(m_folder.isValid());
    const QString installed = m_folder.filePath(QStringLiteral("installed"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(HALVOREN_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(HALVOREN_BUILD_DIR), QStringLiteral("--prefix"), installed});
    QVERIFY(install.waitForFinished(120000));
    const QByteArray output = install.readAll();
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, output.constData());
    // Moved once installed: nothing may still point at the folder it was installed to.
    m_prefix = m_folder.filePath(QStringLiteral("moved"));
    QVERIFY(QDir().rename(installed, m_prefix));
}

void TestInstalledTree::holdsTheStagedFiles_data()
{
    QTest::addColumn<QString>("folder");
    for (const char* folder : {"bin", "lib", "plugins", "config", "i18n", "models", "manuals"})
        QTest::newRow(folder) << QString::fromLatin1(folder);
}

void TestInstalledTree::holdsTheStagedFiles()
{
    QFETCH(QString, folder);
    const QStringList installed = filesUnder(m_prefix + QLatin1Char('/') + folder);
    QCOMPARE(installed, filesUnder(QStringLiteral(HALVOREN_STAGE_DIR "/") + folder));
    if (folder != QLatin1String("manuals"))
        QVERIFY(!installed.isEmpty());
    // The operator's save folder starts empty but exists.
    QVERIFY(QFileInfo(m_prefix + QStringLiteral("/saves")).isDir());
}

void TestInstalledTree::binariesFindOurLibrariesInsideTheTree_data()
{
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QString>("library");
    QTest::newRow("program") << "bin/halvoren-gui"
                             << "libhalvoren-core.so";
    // The plug-in takes the utilities it shares with the program from the core's one copy.
    QTest::newRow("plug-in") << "plugins/libHalvoren-VR7.so"
                             << "libhalvoren-core.so";
}

void TestInstalledTree::binariesFindOurLibrariesInsideTheTree()
{
    QFETCH(QString, binary);
    QFETCH(QString, library);
    const QString ldd = QStandardPaths::findExecutable(QStringLiteral("ldd"));
    if (ldd.isEmpty())
        QSKIP("ldd is not installed");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    process.setProcessEnvironment(environment);
    process.start(ldd, {m_prefix + QLatin1Char('/') + binary});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    QVERIFY2(!output.contains(QStringLiteral("not found")), qPrintable(output));
    QVERIFY2(output.contains(library), qPrintable(output));
    // Our own libraries resolve inside the moved tree, never in the build folder.
    const QString inTree = QDir::cleanPath(m_prefix) + QLatin1Char('/');
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QStringLiteral("libhalvoren")))
            continue;
        const QString path = line.section(QStringLiteral("=> "), 1).section(QLatin1Char(' '), 0, 0);
        QVERIFY2(QDir::cleanPath(path).startsWith(inTree), qPrintable(line));
    }
}

// A utility compiled into the plug-in as well would be two classes in one process, each to
// be mended apart: the plug-in only refers to the core's.
void TestInstalledTree::pluginHoldsNoCopyOfTheCoreUtilities()
{
    const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
    if (nm.isEmpty())
        QSKIP("nm is not installed");
    QProcess process;
    process.start(nm, {QStringLiteral("--demangle"), QStringLiteral("--defined-only"),
                       m_prefix + QStringLiteral("/plugins/libHalvoren-VR7.so")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString symbols = QString::fromLocal8Bit(process.readAllStandardOutput());
    for (const char* utility : {" SignalWaiter::", " TypedNumberReader::", " TypedTextGuard::",
                                " TypedCellDelegate::", " RefusedFields::", " ReplacingFileWriter::",
                                " SettingsFileWriter::"})
        QVERIFY2(!symbols.contains(QLatin1String(utility)), utility);
}

void TestInstalledTree::coreLoadsTheInstalledDriver()
{
    LogCapture log;
    DataSourceDriverManager manager;
    manager.initialize(m_prefix + QStringLiteral("/plugins"));
    QCOMPARE(manager.getPlugins(), QStringList{QStringLiteral("VR7 Driver")});
    QVERIFY(manager.load(QStringLiteral("VR7 Driver")));
    QVERIFY(!log.contains(LogLevels::Error));
}

HALVOREN_TEST_MAIN(TestInstalledTree)
#include "tst_installedtree.moc"
