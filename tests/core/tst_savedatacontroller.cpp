/*
 * Runs SaveDataController against real files in temporary folders: what a scan reads as a
 * validation's description, what a removal deletes or leaves alone, and how a reader's thread
 * ends. The tests that need files lay them out with writeValidation, hand the folder or a node to
 * a fresh controller, then look at the disk, the controller's answers or the captured log. Scans
 * and removals go on after the call that asks for them, so checks on their outcome come after
 * rescan. The order of calls matters: a path or a data manager is set first, and the work asked
 * for next.
 */
#include "LogCapture.h"
#include "TestFileNode.h"
#include "TestSetup.h"
#include "VisualizationTestDataManager.h"

#include "io/SaveDataController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

using namespace Halvoren::Core::Log;

// A save folder holding validations laid out as the validation manager writes them.
class TestSaveDataController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void descriptionIsTheValidationFileReadWithTheScan_data();
    void descriptionIsTheValidationFileReadWithTheScan();
    void descriptionOfANodeThatIsNoFileNodeIsEmpty();
    void removalDeletesTheValidationAndEmptyFolders();
    void removalKeepsAFolderWithFurtherFiles();
    void removalThatCannotDeleteTheRecordsLeavesTheValidationWhole();
    void selectionNeedsADataManager();
    void readerThreadEndsWithItsReader();

private:
    // Creates station/validation with its four files; returns the miniSEED file's path.
    static QString writeValidation(const QString& saveFolder, const QString& station, const QString& validation,
                                   const QByteArray& ini = "[Validation]\nstation=STA\n");
    // Rescans and waits for its end; the browser's disk work runs in order, so whatever it was
    // asked before has ended too.
    static void rescan(SaveDataController& controller);
};

void TestSaveDataController::rescan(SaveDataController& controller)
{
    // The spy is attached before the scan is asked for, since a signal sent before the spy exists
    // would not be counted.
    QSignalSpy loaded(&controller, &SaveDataController::saveNodesLoaded);
    controller.loadSaveNodes();
    // On a timeout this returns from the helper alone: the calling test runs on to its own checks,
    // with the failure already recorded.
    QVERIFY(loaded.wait(10000));
}

QString TestSaveDataController::writeValidation(const QString& saveFolder, const QString& station,
                                                const QString& validation, const QByteArray& ini)
{
    const QString folder = saveFolder + QLatin1Char('/') + station + QLatin1Char('/') + validation;
    QDir().mkpath(folder);
    // One byte is enough where a test looks at names and deletion alone. The miniSEED file is no
    // real record here, so readerThreadEndsWithItsReader replaces it by one.
    for (const QString& name : {QStringLiteral("dsp.png"), QStringLiteral("plot.png"), QStringLiteral("BDF-10-00.mseed")}) {
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
    }
    QFile file(folder + QStringLiteral("/validation.ini"));
    if (file.open(QIODevice::WriteOnly))
        file.write(ini);
    return folder + QStringLiteral("/BDF-10-00.mseed");
}

void TestSaveDataController::descriptionIsTheValidationFileReadWithTheScan_data()
{
    QTest::addColumn<QString>("validationFile");
    QTest::newRow("validation file beside") << "file";
    QTest::newRow("no validation file") << "none";
    // Another account's FIFO at the name would make the scan wait for a writer for good.
    QTest::newRow("a FIFO at the name") << "fifo";
}

void TestSaveDataController::descriptionIsTheValidationFileReadWithTheScan()
{
    QFETCH(QString, validationFile);
    const bool withValidationFile = validationFile == "file";
    QTemporaryDir saves;
    // The é takes two bytes in UTF-8, so the comparison with fromUtf8 below fails if the
    // description is decoded one byte at a time.
    const QByteArray ini = "[Validation]\nstation=STA\nunité=Pa\n";
    const QString mseed = writeValidation(saves.path(), QStringLiteral("STA"), QStringLiteral("20240102.1000.STA.BDF"), ini);
    const QString iniPath = saves.path() + QStringLiteral("/STA/20240102.1000.STA.BDF/validation.ini");
    // Both rows without a readable file start by freeing the name: mkfifo fails with EEXIST on a
    // path that exists, so the FIFO row needs this as much as the row with no file.
    if (!withValidationFile)
        QVERIFY(QFile::remove(iniPath));
    if (validationFile == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(iniPath).constData(), 0666), 0);
    // canonicalFilePath resolves links and gives an empty string for a missing file, so the node
    // has to be made while the miniSEED file is there.
    const DataSourceNode node =
        TestFileNode::create(QStringLiteral("BDF"), IDataSourceNode::DATA, QFileInfo(mseed).canonicalFilePath());
    SaveDataController controller;
    controller.setSaveDirectoryPath(saves.path());
    LogCapture log;
    // Nothing is read before a scan: the description is what the scan read, never the disk now.
    QVERIFY(controller.getValidationDescription(node).isEmpty());

    rescan(controller);

    // QString equality treats null and empty alike, so an empty description passes in the two rows
    // that expect QString().
    QCOMPARE(controller.getValidationDescription(node), withValidationFile ? QString::fromUtf8(ini) : QString());
    // Compared as two booleans, so it fails both ways: when the warning appears although the file
    // was read, and when it is missing although the file could not be.
    QCOMPARE(log.contains(LogLevels::Warn, QStringLiteral("Impossible de lire le fichier")), !withValidationFile);
}

void TestSaveDataController::descriptionOfANodeThatIsNoFileNodeIsEmpty()
{
    LogCapture log;
    SaveDataController controller;
    // A default-constructed DataSourceNode points at nothing, which makes this the null case: the
    // answer must be empty and the error logged, without a crash.
    QVERIFY(controller.getValidationDescription(DataSourceNode()).isEmpty());
    QVERIFY(log.contains(LogLevels::Error, QStringLiteral("Impossible d'obtenir la description d'une validation")));
}

void TestSaveDataController::removalDeletesTheValidationAndEmptyFolders()
{
    QTemporaryDir saves;
    // Two stations with one validation each: STA runs empty through the removal, while STB shows
    // that the pruning does not spread to a neighbour.
    const QString removed = writeValidation(saves.path(), QStringLiteral("STA"), QStringLiteral("v1"));
    const QString kept = writeValidation(saves.path(), QStringLiteral("STB"), QStringLiteral("v2"));
    SaveDataController controller;
    controller.setSaveDirectoryPath(saves.path());

    controller.removeValidation({TestFileNode::create(QStringLiteral("BDF"), IDataSourceNode::DATA, removed)});
    rescan(controller);

    // STA held v1 alone. Deleting v1's four files empties v1, and removing v1 then empties STA, so
    // both levels have to go.
    QVERIFY(!QDir(saves.path() + QStringLiteral("/STA")).exists());
    QVERIFY(QFile::exists(kept));
}

void TestSaveDataController::removalKeepsAFolderWithFurtherFiles()
{
    QTemporaryDir saves;
    const QString mseed = writeValidation(saves.path(), QStringLiteral("STA"), QStringLiteral("v1"));
    const QString folder = saves.path() + QStringLiteral("/STA/v1");
    // A name that writeValidation does not produce, so the removal has no reason to know it.
    QFile further(folder + QStringLiteral("/notes.txt"));
    QVERIFY(further.open(QIODevice::WriteOnly));
    further.close();
    SaveDataController controller;
    controller.setSaveDirectoryPath(saves.path());

    controller.removeValidation({TestFileNode::create(QStringLiteral("BDF"), IDataSourceNode::DATA, mseed)});
    rescan(controller);

    // The four known files are gone and the further one remains: deletion goes file by file, and a
    // recursive delete of the folder would have taken notes.txt along.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
}

void TestSaveDataController::removalThatCannotDeleteTheRecordsLeavesTheValidationWhole()
{
    QTemporaryDir saves;
    const QString mseed = writeValidation(saves.path(), QStringLiteral("STA"), QStringLiteral("v1"));
    // A path that cannot be removed as a file: the records stay where they are.
    QVERIFY(QFile::remove(mseed));
    // The subfolder keeps the directory from being empty, so rmdir fails on it as unlink does.
    // Unlike missing write permission, this holds for root too.
    QVERIFY(QDir().mkpath(mseed + QStringLiteral("/held")));
    SaveDataController controller;
    controller.setSaveDirectoryPath(saves.path());
    LogCapture log;

    controller.removeValidation({TestFileNode::create(QStringLiteral("BDF"), IDataSourceNode::DATA, mseed)});
    rescan(controller);

    const QString folder = saves.path() + QStringLiteral("/STA/v1");
    // Losing these three while the records stay would leave a validation with samples but no unit,
    // sensitivity or plots. The file name is passed as the message, so a failure tells which one
    // went.
    for (const QString& name : {QStringLiteral("validation.ini"), QStringLiteral("dsp.png"), QStringLiteral("plot.png")})
        QVERIFY2(QFile::exists(folder + QLatin1Char('/') + name), qPrintable(name));
    QVERIFY(log.contains(LogLevels::ErrorToast, QStringLiteral("Impossible de supprimer la validation ") + mseed));
}

void TestSaveDataController::selectionNeedsADataManager()
{
    LogCapture log;
    SaveDataController controller;
    // The order gives two separate null cases: updateAcquisition runs before any manager was set,
    // then setDataManager is handed null. Both must leave an error in the log.
    controller.updateAcquisition();
    controller.setDataManager(nullptr);
    QVERIFY(log.contains(LogLevels::Error, QStringLiteral("le manager de données vaut null")));
    QVERIFY(log.contains(LogLevels::Error, QStringLiteral("Impossible d'utiliser un data Manager qui vaut null")));
}

// Each selected file is read in a thread of its own, which ends with its reader without waiting
// for this thread's event loop: once the program quits, that loop never runs again.
void TestSaveDataController::readerThreadEndsWithItsReader()
{
    // The selection of one saved file's channel.
    class SavedSelection : public VisualizationTestDataManager
    {
    public:
        DataSourceNode node;
        // The features asked for are ignored: the answer is one entry, identifier 7 with the node
        // above, so the controller has exactly one file to read.
        AcquisitionNodes getSaveAcquiredNodes(IDataSourceNode::NodeFeatures) const override { return {{7, node}}; }
    };
    QTemporaryDir saves;
    const QString mseed = writeValidation(saves.path(), QStringLiteral("STA"), QStringLiteral("v1"));
    // QFile::copy does not overwrite, so the one-byte file has to go before the real records can
    // take its name.
    QVERIFY(QFile::remove(mseed));
    QVERIFY(QFile::copy(TestSetup::testData(QStringLiteral("mseed-libmseed/Steim2-AllDifferences-BE.mseed")), mseed));
    // Locals are destroyed in reverse order: declared before the controller, the manager and the
    // folder outlive it, and the pointer given to setDataManager stays valid until the controller
    // is gone.
    SavedSelection manager;
    manager.node = TestFileNode::create(QStringLiteral("BDF"), IDataSourceNode::DATA, QFileInfo(mseed).canonicalFilePath());
    SaveDataController controller;
    controller.setDataManager(&manager);

    controller.updateAcquisition();

    // The thread is found as a direct child of the controller. No event loop has run since
    // updateAcquisition, so even a thread that has ended and is due for deferred deletion is still
    // in this list.
    const QList<QThread*> threads = controller.findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(threads.size(), 1);
    // No event of this thread is delivered while it waits.
    QVERIFY(threads.first()->wait(30000));
}

HALVOREN_TEST_MAIN(TestSaveDataController)
#include "tst_savedatacontroller.moc"
