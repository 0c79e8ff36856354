#include "FailingDisk.h"
#include "LogCapture.h"
#include "OtherProcessLock.h"
#include "ValidationManagerFixture.h"

#include "io/TargetLock.h"
#include "io/mseed/SaveMSeedViewNode.h"

#include <QElapsedTimer>

#include <ctime>
#include <libmseed.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Halvoren::Core::Log;

namespace
{
// Every record of a miniSEED file, as libmseed decodes it.
QList<DataPacket> readRecords(const QString& path, QStringList* codes = nullptr)
{
    QList<DataPacket> packets;
    MSFileParam* file = nullptr;
    MSRecord* record = nullptr;
    const QByteArray name = QFile::encodeName(path);
    while (ms_readmsr_r(&file, &record, name.constData(), 0, nullptr, nullptr, 1, 1, 0) == MS_NOERROR) {
        DataPacket packet;
        packet.timestamp = double(record->starttime / 1000);
        packet.frequency = record->samprate;
        const auto* samples = static_cast<const double*>(record->datasamples);
        if (record->sampletype == 'd' && record->reclen == 4096)
            packet.values = QVector<double>(samples, samples + record->numsamples);
        if (codes)
            *codes = QStringList{record->network, record->station, record->location, record->channel};
        packets.append(packet);
    }
    ms_readmsr_r(&file, &record, nullptr, 0, nullptr, nullptr, 0, 0, 0);
    return packets;
}
} // namespace

// A validation record written to the save folder: its files and records, found again by
// the browser, replacing an earlier save whole, and on a failing, held or filling disk.
class TestValidationSaves : public QObject, public ValidationManagerFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { loadDriver(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void savedFolderFilesAndIniText();
    void savedRecordsEqualTheRawBlocks();
    void browserFindsAndReloadsTheSave();
    void overwriteReplacesTheFolderWhole();
    void failedSaveIsReportedAndLeavesNothing();
    void killedSaveLeavesNothingForGood();
    void stationFolderHeldByAnotherProcessHoldsNoSave();
    void saveOnAFillingDiskKeepsTheEarlierOneAndSaysWhy();
};

void TestValidationSaves::savedFolderFilesAndIniText()
{
    runOnOneChannel(0, 5900, 3);
    const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).first();
    QVERIFY(save(record));
    QVERIFY(earlierSaveExists(record));

    const QString folder = m_saves + "/STA/20240305.0704.STA.BDF";
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    QCOMPARE(files, (QStringList{"BDF-07-04.mseed", "dsp.png", "plot.png", "validation.ini"}));
    // Nothing of the writing is left beside it.
    QCOMPARE(QDir(m_saves + "/STA").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"20240305.0704.STA.BDF"});
    QCOMPARE(QString::fromLocal8Bit(contentsOf(folder + "/validation.ini")),
             QStringLiteral("CalibrationType = Sinus\nValidationState = Succès\nSensitivity = 2.5e-06\nUnit = Pa\n\n"
                            "[Commentaries]\nCapteur neuf,\nbonne réponse\n\n"
                            "[CalibrationParameters]\nAmplitude = 10000\nDigitizer = false\nFrequency = 1000\n"
                            "Repeat = 10\n\n"));
    QCOMPARE(QImage(folder + "/dsp.png").size(), QSize(300, 180));
    QCOMPARE(QImage(folder + "/plot.png").pixelColor(5, 5), record->getVisuImage().pixelColor(5, 5));
}

void TestValidationSaves::savedRecordsEqualTheRawBlocks()
{
    // The run's span touches blocks 1 and 2 only, each in part.
    const NodeIdentifier id = runOnOneChannel(2500, 4100, 4);
    const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).first();
    QVERIFY(save(record));

    // The samples of the span, from 2.5 s to 4.1 s, and no others.
    QStringList codes;
    const QList<DataPacket> records = readRecords(m_saves + "/STA/20240305.0704.STA.BDF/BDF-07-04.mseed", &codes);
    QCOMPARE(records.size(), 2);
    QCOMPARE(codes, (QStringList{"XX", "STA", "00", "BDF"}));
    QCOMPARE(records.at(0).values, block(id, 1).values.mid(5));
    QCOMPARE(records.at(0).timestamp, t0 + 2500);
    QCOMPARE(records.at(1).values, block(id, 2).values.mid(0, 2));
    QCOMPARE(records.at(1).timestamp, t0 + 4000);
    for (const DataPacket& written : records)
        QCOMPARE(written.frequency, frequency);
}

void TestValidationSaves::browserFindsAndReloadsTheSave()
{
    const NodeIdentifier id = runOnOneChannel(0, 3900, 2);
    QSignalSpy rescanned(m_browser, &SaveDataController::saveNodesLoaded);
    QVERIFY(save(m_manager->createValidations(panelConfiguration()).first()));

    // The save's refresh rescans the save folder.
    QVERIFY(rescanned.wait(10000));
    QTreeWidgetItem* item = nullptr;
    for (SelectionTreeWidgetItem* root : m_dataManager->getSaveAvailableNodesItemsRoot())
        item = root->text(0) == "2024" ? root : item;
    for (const char* name : {"03", "05", "STA", "BDF-07-04"}) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; item && i < item->childCount(); ++i)
            next = item->child(i)->text(0) == name ? item->child(i) : next;
        item = next;
    }
    QVERIFY(item);
    const DataSourceNode viewNode = static_cast<SelectionTreeWidgetItem*>(item)->getDataSourceNode();

    // A rescan keeps the very node the selection refers to.
    m_browser->loadSaveNodes();
    QVERIFY(rescanned.wait(10000));
    QCOMPARE(static_cast<SelectionTreeWidgetItem*>(item)->getDataSourceNode(), viewNode);

    item->setCheckState(0, Qt::Checked);
    const AcquisitionNodes saved = m_dataManager->getSaveAcquiredNodes(IDataSourceNode::DATA);
    QCOMPARE(saved.size(), 1);
    const PDataContainer reloaded = m_dataManager->getData(saved.firstKey());
    QTRY_COMPARE_WITH_TIMEOUT(reloaded->pointsCount(), 40, 5000);
    const PDataContainer live = m_dataManager->getData(id);
    reloaded->lockForRead();
    live->lockForRead();
    for (int i = 0; i < 40; ++i)
        QCOMPARE(reloaded->packets().first()->value(i), live->packets().first()->value(i));
    QCOMPARE(reloaded->packets().first()->datas().first().defaultSensitivity(), 2.5e-06);
    live->unlock();
    reloaded->unlock();
    QCOMPARE(reloaded->defaultUnit(), QStringLiteral("Pa"));
}

void TestValidationSaves::overwriteReplacesTheFolderWhole()
{
    const NodeIdentifier id = runOnOneChannel(0, 7900, 4);
    QVERIFY(save(m_manager->createValidations(panelConfiguration()).first()));
    const QString folder = m_saves + "/STA/20240305.0704.STA.BDF";
    QCOMPARE(readRecords(folder + "/BDF-07-04.mseed").size(), 4);

    // Same minute, a narrower run, no plot image this time.
    m_views->plots = false;
    completeRun(0, 1900);
    feed(id, 4);
    const QSharedPointer<Validation> second = m_manager->createValidations(panelConfiguration()).first();
    QVERIFY(earlierSaveExists(second));
    QVERIFY(save(second));
    QCOMPARE(readRecords(folder + "/BDF-07-04.mseed").size(), 1);
    // No stale picture beside the new data.
    QVERIFY(!QFile::exists(folder + "/plot.png"));
    QVERIFY(QFile::exists(folder + "/dsp.png"));
}

void TestValidationSaves::failedSaveIsReportedAndLeavesNothing()
{
    runOnOneChannel(0, 1900, 1);
    // The station folder cannot be made: a file holds its name.
    QFile blocker(m_saves + "/STA");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LogCapture log;
    QSignalSpy refresh(m_dataManager.data(), &IDataManager::updateSavePathRequested);
    QVERIFY(!save(m_manager->createValidations(panelConfiguration()).first()));
    QVERIFY(log.contains(LogLevels::ErrorToast, "Échec de la sauvegarde de la validation"));
    QVERIFY(log.contains(LogLevels::ErrorToast, "un élément du chemin n'est pas un dossier"));
    QCOMPARE(refresh.count(), 0);
    QCOMPARE(QDir(m_saves).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"STA"});

    // Nor does the watcher take the failed save for a saved one.
    QSignalSpy report(m_manager, &ValidationManager::canGenerateReportChanged);
    lookAtTheSaveFolder();
    QCOMPARE(report.count(), 0);
    QVERIFY(!m_manager->canGenerateReport());
}

void TestValidationSaves::killedSaveLeavesNothingForGood()
{
    runOnOneChannel(0, 1900, 1);
    // Beside: a save of another run killed an hour ago, one another process is still writing,
    // one another save has only just made, and the user's own folder named like one.
    const QString station = m_saves + "/STA";
    const QString killed = station + "/.20240305.0600.STA.BDF.halvoren-writing";
    const QString living = station + "/.20240305.0500.STA.BDF.halvoren-writing";
    const QString young = station + "/.20240305.0400.STA.BDF.halvoren-writing";
    const QString users = station + "/.mes-notes.writing";
    // Named with the writer's mark, but the user's: only the save's own files go from it.
    const QString usersMarked = station + "/.x.halvoren-writing";
    for (const QString& made : {killed, living, young, users, usersMarked})
        QVERIFY(QDir().mkpath(made));
    QVERIFY(FailingDisk::write(killed + "/validation.ini", "Sensitivity = 1\n"));
    QVERIFY(FailingDisk::write(killed + "/.plot.png.halvoren-k1ll3d00.part", "\x89PNG"));
    QVERIFY(FailingDisk::write(users + "/notes.txt", "à garder\n"));
    QVERIFY(FailingDisk::write(usersMarked + "/notes.txt", "à garder aussi\n"));
    QVERIFY(FailingDisk::write(usersMarked + "/dsp.png", "\x89PNG"));
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const QString& aged : {killed, living, users, usersMarked})
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(aged).constData(), anHourAgo, 0), 0);
    const int held = ::open(QFile::encodeName(living).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

    const bool saved = save(m_manager->createValidations(panelConfiguration()).first());
    ::close(held);
    QVERIFY(saved);
    QCOMPARE(FailingDisk::entries(station),
             (QStringList{".20240305.0400.STA.BDF.halvoren-writing", ".20240305.0500.STA.BDF.halvoren-writing",
                          ".mes-notes.writing", ".x.halvoren-writing", "20240305.0704.STA.BDF"}));
    QCOMPARE(FailingDisk::read(users + "/notes.txt"), QByteArray("à garder\n"));
    QCOMPARE(FailingDisk::entries(usersMarked), QStringList{"notes.txt"});
    QCOMPARE(FailingDisk::read(usersMarked + "/notes.txt"), QByteArray("à garder aussi\n"));
}

// Another program holds the station folder locked for as long as it likes: the save does not
// wait for it. Against the same save of a free folder, on the same machine at the same load,
// it takes longer by less than the wait a writer gives a file another program holds.
void TestValidationSaves::stationFolderHeldByAnotherProcessHoldsNoSave()
{
    runOnOneChannel(0, 1900, 1);
    const QString station = m_saves + "/STA";
    QVERIFY(QDir().mkpath(station));
    const auto timedSave = [this](bool* saved) {
        QElapsedTimer took;
        took.start();
        *saved = save(m_manager->createValidations(panelConfiguration()).first());
        return took.elapsed();
    };
    bool saved = false;
    const qint64 free = timedSave(&saved);
    QVERIFY(saved);
    QVERIFY(QDir(station + "/20240305.0704.STA.BDF").removeRecursively());

    const OtherProcessLock holder(station, OtherProcessLock::Kind::WholeFile);
    QVERIFY(holder.held());
    const qint64 held = timedSave(&saved);
    QVERIFY(saved);
    QVERIFY2(held - free < TargetLock::writerWaitMSecs,
             qPrintable(QString("the held folder's save took %1 ms, the free one's %2 ms").arg(held).arg(free)));
    QCOMPARE(FailingDisk::entries(station), QStringList{"20240305.0704.STA.BDF"});
}

void TestValidationSaves::saveOnAFillingDiskKeepsTheEarlierOneAndSaysWhy()
{
    runOnOneChannel(0, 7900, 4);
    QVERIFY(save(m_manager->createValidations(panelConfiguration()).first()));
    const QString folder = m_saves + "/STA/20240305.0704.STA.BDF";
    const QStringList files = FailingDisk::entries(folder);
    QMap<QString, QByteArray> earlier;
    for (const QString& file : files)
        earlier.insert(file, FailingDisk::read(folder + '/' + file));

    // The record's text goes through; its first 4096-byte record does not.
    LogCapture log;
    bool saved = true;
    {
        FailingDisk::SizeLimit limit(2048);
        saved = save(m_manager->createValidations(panelConfiguration()).first());
    }
    QVERIFY(!saved);
    QCOMPARE(log.count(LogLevels::ErrorToast), 1);
    QVERIFY(log.contains(LogLevels::ErrorToast, "BDF-07-04.mseed"));
    QVERIFY2(log.contains(LogLevels::ErrorToast, "taille de fichier maximale atteinte"),
             qPrintable(log.entries().last().message));
    QCOMPARE(FailingDisk::entries(folder), files);
    for (const QString& file : files)
        QCOMPARE(FailingDisk::read(folder + '/' + file), earlier.value(file));
    QCOMPARE(FailingDisk::entries(m_saves + "/STA"), QStringList{"20240305.0704.STA.BDF"});
}

HALVOREN_TEST_MAIN(TestValidationSaves)
#include "tst_validationsaves.moc"
