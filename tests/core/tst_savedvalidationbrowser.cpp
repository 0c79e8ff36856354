/*
 * Drives the save folder's browser together with a real DataManager, from files on disk to view
 * nodes and to the rows of the selection tree. init ties the two to each other and points the
 * browser at one temporary folder; cleanup destroys them and empties it. The tests write
 * validations, ask for a scan, a tick or a removal, wait for saveNodesLoaded, then compare the
 * browser's nodes, the manager's rows, the files and the captured log. A folder's name gives its
 * place in the tree: 20140312.1030.ST01.BHZ appears as 2014, 03, 12, ST01, BHZ-10-30.
 */
#include "EventLoopStallMeter.h"
#include "LogCapture.h"
#include "SelectionTreePath.h"
#include "NestedLoopProbe.h"
#include "SlowDisk.h"
#include "TestSetup.h"

#include "DataManager.h"
#include "data/ContinuousDataPacket.h"
#include "data/DataContainer.h"
#include "io/SaveDataController.h"
#include "utils/qt/FilesBeingWritten.h"
#include "utils/qt/OffWindowWork.h"
#include "io/mseed/SaveMSeedViewNode.h"
#include "tree/SelectionTreeWidgetItem.h"
#include "io/mseed/WriterMSeed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Halvoren::Core::Log;

// The browser of the save folder with the real data manager: scans, merges into lasting view
// trees, loads a validation's samples, and deletes validations.
class TestSavedValidationBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void scanMergesAndAnnouncesOnce();
    void rescanKeepsViewNodeIdentity();
    void scanLooksAtTwoLevelsOnlyAndFollowsNoLink();
    void selectingAChannelLoadsItsSamples();
    void loadedFileSurvivesARescan();
    void validationRemovedByAnotherProgramLeavesTheList_data();
    void validationRemovedByAnotherProgramLeavesTheList();
    void tickingAValidationRemovedMeanwhileShowsNothing();
    void removalPrunesAndDeletes();
    void removalRefusesFilesOutsideTheSaveFolder();
    void removalTheDiskRefusesIsToldInTheWindowsLanguage();
    void readingUnderWayAtARemovalGivesWayToTheOneAfterIt();
    void scanAndRemovalOnASlowDiskLeaveTheWindowAnswering();

private:
    // A validation folder as the validation manager writes it; returns the miniSEED path.
    QString writeValidation(const QString& station, const QString& folder, const QString& channelFile,
                            const QVector<double>& values = {1.0, 2.0, 3.0}, const QString& sensitivity = "0.5");
    QSharedPointer<SaveMSeedViewNode> topNode(const QString& name) const;
    QSharedPointer<SaveMSeedViewNode> viewNode(const QStringList& path) const;
    SelectionTreeWidgetItem* saveItem(const QStringList& path) const;
    // Rescans, and waits for the rescan's end.
    void rescan();
    // Removes the node's validation, and waits for the rescan that follows it.
    void remove(const DataSourceNode& node);

    // One folder for the whole run. cleanup empties it instead of replacing it, so its path stays
    // the same from test to test.
    QTemporaryDir m_saves;
    // Turns null by itself once the manager is deleted; it does not own it, so cleanup has to
    // delete it.
    QPointer<DataManager> m_manager;
    SaveDataController* m_browser = nullptr;
};

QString TestSavedValidationBrowser::writeValidation(const QString& station, const QString& folder,
                                                    const QString& channelFile, const QVector<double>& values,
                                                    const QString& sensitivity)
{
    const QString path = m_saves.path() + QLatin1Char('/') + station + QLatin1Char('/') + folder;
    QDir().mkpath(path);
    QFile ini(path + QStringLiteral("/validation.ini"));
    // The sensitivity goes in as text, so that a test can later look for the very same line, such
    // as Sensitivity = 0.25, in a tool tip.
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("CalibrationType = MLS\nValidationState = Succès\nSensitivity = %1\nUnit = Pa\n\n"
                                 "[Commentaries]\n\n\n[CalibrationParameters]\n\n")
                      .arg(sensitivity)
                      .toUtf8());
    ini.close();
    WriterMSeed writer;
    writer.enableOverWrite(true);
    writer.setFileName(path + QLatin1Char('/') + channelFile);
    writer.setNetwork(QStringLiteral("XX"));
    writer.setStation(station);
    writer.setLocation(QStringLiteral("00"));
    // The record's own channel code stays BDF whatever the folder is called. The row's name, such
    // as BHZ-10-30, is built from the folder name and not from this code.
    writer.setChannel(QStringLiteral("BDF"));
    DataPacket packet;
    packet.frequency = 20.0;
    // In milliseconds since 1970 this is 2014-03-12 10:30:00 UTC. It is the same for each
    // validation written here, yet the folder 20150101.0800.ST01.BHZ is listed under 2015: the
    // tree's dates come from folder names, not from the records.
    packet.timestamp = 1394620200000.0;
    packet.values = values;
    writer.setDataPacket(packet);
    writer.write();
    return path + QLatin1Char('/') + channelFile;
}

// Qt Test runs init before and cleanup after each test function and each data row, so objects and
// folder contents do not carry over, even between the rows of one test.
void TestSavedValidationBrowser::init()
{
    m_manager = new DataManager;
    m_browser = new SaveDataController;
    m_browser->setDataManager(m_manager);
    // The tie goes both ways: what the browser scans shows up in the manager's save tree, and
    // removeSaveItems on the manager leads to a removal by the browser.
    m_manager->setSaveDataController(m_browser);
    m_browser->setSaveDirectoryPath(m_saves.path());
}

void TestSavedValidationBrowser::cleanup()
{
    delete m_browser; // waits for its reader threads
    // Second on purpose: the browser was given a pointer to the manager, and its readers end while
    // the manager is still alive.
    delete m_manager;
    // Disk work in the global pool may still run after both objects are gone. It has to end before
    // the folder is emptied, or it could touch the files of the next test.
    QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, 5000);
    // Delivers what the finished work has posted to this thread, so that it does not arrive during
    // the next test.
    QCoreApplication::sendPostedEvents();
    QDir(m_saves.path()).removeRecursively();
    // removeRecursively takes the folder itself along, and the QTemporaryDir does not make it
    // again, so it is put back under the same path.
    QDir().mkpath(m_saves.path());
}

QSharedPointer<SaveMSeedViewNode> TestSavedValidationBrowser::topNode(const QString& name) const
{
    for (const DataSourceNode& node : m_browser->getImportDataNodes()) {
        // The first node of this name wins. The cast gives null for a node of another type, so
        // callers get the same answer as for a missing name.
        if (node->getName() == name)
            return node.dynamicCast<SaveMSeedViewNode>();
    }
    return {};
}

QSharedPointer<SaveMSeedViewNode> TestSavedValidationBrowser::viewNode(const QStringList& path) const
{
    // The path needs at least one name, because first() may not be called on an empty list. For
    // 2014, 03 the top node 2014 is found first, then its child 03; the loop stops at the first
    // name that is missing and null is returned.
    QSharedPointer<SaveMSeedViewNode> node = topNode(path.first());
    for (int i = 1; node && i < path.size(); ++i)
        node = node->getViewNode(path.at(i));
    return node;
}

SelectionTreeWidgetItem* TestSavedValidationBrowser::saveItem(const QStringList& path) const
{
    // Looks among the manager's rows, where viewNode looks among the browser's own nodes. The two
    // can disagree after a faulty removal, which is why several tests ask both.
    return SelectionTreePath::find(m_manager->getSaveAvailableNodesItemsRoot(), path);
}

void TestSavedValidationBrowser::rescan()
{
    QSignalSpy loaded(m_browser, &SaveDataController::saveNodesLoaded);
    m_browser->loadSaveNodes();
    QVERIFY(loaded.wait(10000));
}

void TestSavedValidationBrowser::remove(const DataSourceNode& node)
{
    // A removal is followed by a scan, so this signal means that the files were dealt with and the
    // tree was read again. It comes after a refused removal as well, on which
    // removalRefusesFilesOutsideTheSaveFolder relies.
    QSignalSpy loaded(m_browser, &SaveDataController::saveNodesLoaded);
    m_browser->removeValidation(QList<DataSourceNode>{node});
    QVERIFY(loaded.wait(10000));
}

void TestSavedValidationBrowser::scanMergesAndAnnouncesOnce()
{
    writeValidation("ST01", "20150101.0800.ST01.BHZ", "BHZ-08-00.mseed");
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed");
    // The suffix is in capitals here: the scan has to accept it regardless of case, and the path
    // compared below has to keep it as it is on disk.
    writeValidation("ST01", "20140312.1030.ST01.BHN", "BHN-10-30.MSEED");
    QSignalSpy changed(m_browser, &SaveDataController::saveAvailableNodesChanged);
    rescan();
    // Three validations and one announcement: a scan gathers its changes and tells them together,
    // where one signal per file would make listeners rebuild three times.
    QCOMPARE(changed.count(), 1);

    // The three validations make two top nodes, 2014 and 2015. The two of 12 March share one ST01
    // node, with BHZ and BHN as its two children.
    QCOMPARE(m_browser->getImportDataNodes().size(), 2);
    const auto station = viewNode({"2014", "03", "12", "ST01"});
    QVERIFY(station);
    QCOMPARE(station->getViewNodes().size(), 2);
    QCOMPARE(station->getProperty(IDataSourceNode::NodeTypeProperty).toInt(), int(IDataSourceNode::STATION));
    const auto channel = viewNode({"2014", "03", "12", "ST01", "BHN-10-30"});
    QVERIFY(channel);
    QCOMPARE(channel->getFeatures(), int(IDataSourceNode::DATA));
    QCOMPARE(channel->getCompleteFileName(),
             QFileInfo(m_saves.path() + "/ST01/20140312.1030.ST01.BHN/BHN-10-30.MSEED").canonicalFilePath());
    // The data manager's save tree shows it, with the validation.ini as tool tip.
    SelectionTreeWidgetItem* item = saveItem({"2014", "03", "12", "ST01", "BHN-10-30"});
    QVERIFY(item);
    QVERIFY(item->toolTip(0).startsWith("CalibrationType = MLS"));
}

void TestSavedValidationBrowser::rescanKeepsViewNodeIdentity()
{
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed");
    rescan();
    const auto year = topNode("2014");
    const auto channel = viewNode({"2014", "03", "12", "ST01", "BHZ-10-30"});
    QVERIFY(channel);

    QSignalSpy changed(m_browser, &SaveDataController::saveAvailableNodesChanged);
    rescan();
    // Nothing changed on disk, yet the scan announces once more, since a file that is not loaded
    // is read again. With its only file loaded the count is 0, as loadedFileSurvivesARescan shows.
    QCOMPARE(changed.count(), 1);
    // Shared pointers compare by address, so an equal-looking new node would fail here. Whoever
    // holds a node across a scan needs the tree to go on using that same object.
    QCOMPARE(topNode("2014"), year);
    QCOMPARE(viewNode({"2014", "03", "12", "ST01", "BHZ-10-30"}), channel);

    // A new station of the same day goes after the existing one.
    writeValidation("ST02", "20140312.1100.ST02.BHZ", "BHZ-11-00.mseed");
    rescan();
    const auto day = viewNode({"2014", "03", "12"});
    QCOMPARE(day->getViewNodes().size(), 2);
    QCOMPARE(day->getViewNodes().at(1)->getName(), QStringLiteral("ST02"));
    QCOMPARE(viewNode({"2014", "03", "12", "ST01", "BHZ-10-30"}), channel);

    // A folder deleted outside the program goes; what stays keeps its view nodes.
    QDir(m_saves.path() + "/ST02").removeRecursively();
    rescan();
    // The vanished branch is cut at the station: the day keeps ST01, and with it the channel node
    // compared next.
    QVERIFY(!viewNode({"2014", "03", "12", "ST02"}));
    QCOMPARE(viewNode({"2014", "03", "12", "ST01", "BHZ-10-30"}), channel);
}

void TestSavedValidationBrowser::scanLooksAtTwoLevelsOnlyAndFollowsNoLink()
{
    QTemporaryDir outside;
    QDir().mkpath(outside.path() + "/20140101.0000.X.BHZ");
    // Folder and file names fit the layout of a validation, so the names give the scan no reason
    // to pass over what the links lead to.
    QFile file(outside.path() + "/20140101.0000.X.BHZ/BHZ-00-00.mseed");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QDir().mkpath(m_saves.path() + "/LINKED");
    // One link for each level the scan looks at: OUT takes the place of a station folder, and the
    // one inside LINKED that of a validation folder.
    QVERIFY(QFile::link(outside.path(), m_saves.path() + "/OUT"));
    QVERIFY(QFile::link(outside.path() + "/20140101.0000.X.BHZ", m_saves.path() + "/LINKED/20140101.0000.X.BHZ"));
    // This file lies above the level where records count, and the one in deeper lies below it. The
    // layout is station, validation, file; neither may be listed.
    QFile top(m_saves.path() + "/top.mseed");
    QVERIFY(top.open(QIODevice::WriteOnly));
    top.close();
    QDir().mkpath(m_saves.path() + "/ST01/20140312.1030.ST01.BHZ/deeper");
    QFile deep(m_saves.path() + "/ST01/20140312.1030.ST01.BHZ/deeper/BHZ-10-30.mseed");
    QVERIFY(deep.open(QIODevice::WriteOnly));
    deep.close();

    rescan();
    QVERIFY(m_browser->getImportDataNodes().isEmpty());
}

void TestSavedValidationBrowser::selectingAChannelLoadsItsSamples()
{
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed", {1.0, -2.0, 4.0}, "0.5");
    rescan();
    SelectionTreeWidgetItem* item = saveItem({"2014", "03", "12", "ST01", "BHZ-10-30"});
    QVERIFY(item);
    // Ticking the row is what starts the reading. The samples arrive later from a reader thread,
    // hence the wait on pointsCount below.
    item->setCheckState(0, Qt::Checked);

    const AcquisitionNodes selected = m_manager->getSaveAcquiredNodes(IDataSourceNode::DATA);
    QCOMPARE(selected.size(), 1);
    // firstKey may not be called on an empty map, which the size check above rules out.
    const NodeIdentifier id = selected.firstKey();
    const PDataContainer container = m_manager->getData(id);
    QVERIFY(container);
    QTRY_COMPARE_WITH_TIMEOUT(container->pointsCount(), 3, 5000);
    // The lock covers just the copying of the block. The comparisons wait until after unlock,
    // because a failing QCOMPARE returns at once and would leave the container locked.
    container->lockForRead();
    const Data block = container->packets().first()->datas().first();
    container->unlock();
    // The raw values stay as written, 1, -2 and 4. The sensitivity 0.5 is kept beside them and is
    // not multiplied in, or this would read 0.5, -1 and 2.
    QCOMPARE(block.getRawValues(), (QVector<double>{1.0, -2.0, 4.0}));
    QCOMPARE(block.defaultSensitivity(), 0.5);
    QCOMPARE(container->defaultUnit(), QStringLiteral("Pa"));
    QCOMPARE(block.tStart(), 1394620200000.0);
}

void TestSavedValidationBrowser::loadedFileSurvivesARescan()
{
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed");
    rescan();
    SelectionTreeWidgetItem* item = saveItem({"2014", "03", "12", "ST01", "BHZ-10-30"});
    QVERIFY(item);
    item->setCheckState(0, Qt::Checked);
    const NodeIdentifier id = m_manager->getSaveAcquiredNodes(IDataSourceNode::DATA).firstKey();
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->getData(id)->pointsCount(), 3, 5000);

    // Nothing changed on disk and the one file is loaded: the scan reads nothing again.
    QSignalSpy changed(m_browser, &SaveDataController::saveAvailableNodesChanged);
    rescan();
    QCOMPARE(changed.count(), 0);
    // Still 3 points and not 6: the scan has neither emptied the container nor fed the file into
    // it a second time.
    QCOMPARE(m_manager->getData(id)->pointsCount(), 3);
}

// Another program (another account's, a shell's rm -r) removes a validation the list shows, its
// plot shown or not: the next reading shows what the folder holds, tells what went once, and
// the validation's plot goes with its item.
void TestSavedValidationBrowser::validationRemovedByAnotherProgramLeavesTheList_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("validation folder") << "ST02/20140312.1100.ST02.BHZ" << false;
    QTest::newRow("station folder") << "ST02" << false;
    // Here the folder stays behind with its validation.ini. Without records it no longer counts as
    // a validation, so the outcome has to be the same as for a removed folder.
    QTest::newRow("miniSEED file alone") << "ST02/20140312.1100.ST02.BHZ/BHZ-11-00.mseed" << false;
    QTest::newRow("validation folder, its plot shown") << "ST02/20140312.1100.ST02.BHZ" << true;
    QTest::newRow("station folder, its plot shown") << "ST02" << true;
}

void TestSavedValidationBrowser::validationRemovedByAnotherProgramLeavesTheList()
{
    QFETCH(QString, removed);
    QFETCH(bool, ticked);
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed");
    writeValidation("ST02", "20140312.1100.ST02.BHZ", "BHZ-11-00.mseed");
    rescan();
    SelectionTreeWidgetItem* item = saveItem({"2014", "03", "12", "ST02", "BHZ-11-00"});
    QVERIFY(item);
    // With the tick the samples are loaded before the files go, so the scan has to drop a running
    // selection and not just a row.
    if (ticked) {
        item->setCheckState(0, Qt::Checked);
        const AcquisitionNodes selected = m_manager->getSaveAcquiredNodes(IDataSourceNode::DATA);
        QCOMPARE(selected.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_manager->getData(selected.firstKey())->pointsCount(), 3, 5000);
    }
    const QString path = m_saves.path() + QLatin1Char('/') + removed;
    // The rows name both folders and a single file, and each kind needs its own call. The result
    // is checked because a leftover file would make the rest of the test meaningless.
    QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));

    // Captured from here on, so the counts below cover the two scans that follow and nothing from
    // the loading before.
    LogCapture log;
    rescan();
    QVERIFY(!viewNode({"2014", "03", "12", "ST02"}));
    QVERIFY(!saveItem({"2014", "03", "12", "ST02"}));
    QVERIFY(saveItem({"2014", "03", "12", "ST01", "BHZ-10-30"}));
    // Holds without a tick as well; in the ticked rows it proves that the selection went together
    // with its item.
    QVERIFY(m_manager->getSaveAcquiredNodes(IDataSourceNode::DATA).isEmpty());
    QCOMPARE(log.count(LogLevels::WarnToast, "supprimées par un autre programme"), 1);
    QVERIFY(log.contains(LogLevels::WarnToast, "20140312.1100.ST02.BHZ"));

    // The list was put right by the scan before, so this one finds nothing newly gone and the
    // count stays at 1. Telling it again at each scan would bury other messages.
    rescan();
    QCOMPARE(log.count(LogLevels::WarnToast, "supprimées par un autre programme"), 1);
}

// Ticked before the list was read again: nothing of it is shown, the operator is told why, and
// the list read again leaves it out.
void TestSavedValidationBrowser::tickingAValidationRemovedMeanwhileShowsNothing()
{
    writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed");
    writeValidation("ST02", "20140312.1100.ST02.BHZ", "BHZ-11-00.mseed");
    rescan();
    SelectionTreeWidgetItem* item = saveItem({"2014", "03", "12", "ST02", "BHZ-11-00"});
    QVERIFY(item);
    QVERIFY(QDir(m_saves.path() + "/ST02").removeRecursively());

    LogCapture log;
    QSignalSpy loaded(m_browser, &SaveDataController::saveNodesLoaded);
    // No scan is asked for here. The tick finds the file missing and itself leads to the reading
    // whose end is waited for on the next line.
    item->setCheckState(0, Qt::Checked);
    QVERIFY(loaded.wait(10000));
    QVERIFY(m_manager->getSaveAcquiredNodes(IDataSourceNode::DATA).isEmpty());
    QVERIFY(!saveItem({"2014", "03", "12", "ST02"}));
    QVERIFY(saveItem({"2014", "03", "12", "ST01", "BHZ-10-30"}));
    QCOMPARE(log.count(LogLevels::WarnToast, "supprimée par un autre programme : elle n'est pas affichée"), 1);
    QVERIFY(log.contains(LogLevels::WarnToast, "20140312.1100.ST02.BHZ"));
    // The two messages differ: the singular one above answers the tick, the plural one is what a
    // scan tells about validations it finds gone. The tick has told the operator already, so the
    // scan it sets off must stay quiet.
    QCOMPARE(log.count(LogLevels::WarnToast, "supprimées par un autre programme"), 0);
}

void TestSavedValidationBrowser::removalPrunesAndDeletes()
{
    const QString removed = writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed");
    const QString kept = writeValidation("ST02", "20150101.0800.ST02.BHZ", "BHZ-08-00.mseed");
    rescan();
    // Taken from the tree before the removal and held as a shared pointer, so the node stays alive
    // while the tree lets go of it.
    const auto channel = viewNode({"2014", "03", "12", "ST01", "BHZ-10-30"});
    QVERIFY(channel);

    remove(channel);
    QVERIFY(!QFile::exists(removed));
    // The validation was ST01's only one, so its station folder goes from the disk too, just as
    // its branch goes from the tree.
    QVERIFY(!QDir(m_saves.path() + "/ST01").exists());
    QVERIFY(QFile::exists(kept));
    // The branch and its top year went; the other year stays.
    QVERIFY(!topNode("2014"));
    QVERIFY(topNode("2015"));
    QVERIFY(!saveItem({"2014"}));
}

void TestSavedValidationBrowser::removalRefusesFilesOutsideTheSaveFolder()
{
    QTemporaryDir outside;
    QDir().mkpath(outside.path() + "/v");
    const QString victim = outside.path() + "/v/validation.ini";
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QFile mseed(outside.path() + "/v/BHZ-00-00.mseed");
    QVERIFY(mseed.open(QIODevice::WriteOnly));
    mseed.close();
    // A node whose file is reached through a link inside the save folder.
    QDir().mkpath(m_saves.path() + "/ST01");
    // As text the node's path lies inside the save folder, and only resolving the link shows that
    // it leads outside. Comparing the path's beginning would therefore let this removal through.
    QVERIFY(QFile::link(outside.path() + "/v", m_saves.path() + "/ST01/20140312.1030.ST01.BHZ"));
    // Built by hand, because the scan follows no link and would not list such a node. This way the
    // removal's own check is put to the test.
    auto node = QSharedPointer<SaveMSeedViewNode>::create("BHZ-00-00");
    node->setCompletFileName(m_saves.path() + "/ST01/20140312.1030.ST01.BHZ/BHZ-00-00.mseed");

    LogCapture log;
    remove(node);
    // Both files behind the link must survive: the refusal has to come before the first deletion,
    // not partway through.
    QVERIFY(QFile::exists(victim));
    QVERIFY(QFile::exists(outside.path() + "/v/BHZ-00-00.mseed"));
    QVERIFY(log.contains(LogLevels::Error, "Suppression refusée"));
}

// The validation's folder takes no removal (append-only: even root's is refused): the cause is
// told in the window's language, and the validation stays listed.
void TestSavedValidationBrowser::removalTheDiskRefusesIsToldInTheWindowsLanguage()
{
    const QString file = writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed");
    rescan();
    const QByteArray folder = QFile::encodeName(QFileInfo(file).path());
    // The flag is set through an open descriptor, which is kept until the flag has been cleared
    // again.
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(descriptor >= 0);
    int flags = FS_APPEND_FL;
    // An append-only directory takes new entries but lets none be unlinked or renamed. Setting the
    // flag needs CAP_LINUX_IMMUTABLE and a file system that knows it; where either is missing the
    // test is skipped.
    const bool appendOnly = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    if (!appendOnly) {
        ::close(descriptor);
        QSKIP("this disk takes no append-only flag");
    }
    LogCapture log;
    remove(viewNode({"2014", "03", "12", "ST01", "BHZ-10-30"}));
    // Cleared before the first check: a failing QVERIFY returns from the test at once, and cleanup
    // could then not empty the folder.
    flags = 0;
    ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
    ::close(descriptor);

    QVERIFY(QFile::exists(file));
    QVERIFY(log.contains(LogLevels::ErrorToast, "Impossible de supprimer la validation"));
    QVERIFY2(log.contains(LogLevels::ErrorToast, "permission refusée"), qPrintable(log.linesFrom(LogLevels::Warn)));
    // "Operation not permitted" is the system's English text for this error. It is looked for from
    // Trace upwards, so it may not turn up in a minor message either.
    QVERIFY(!log.linesFrom(LogLevels::Trace).contains("not permitted"));
    QVERIFY(saveItem({"2014", "03", "12", "ST01", "BHZ-10-30"}));
}

// ⟳ then ⊗: the reading under way looked at the folder before the removal. It gives way to the
// reading the removal makes once done; the removed validation leaves the tree at once, with the
// branch it empties, and the quit meanwhile sees the removal waiting its turn. The rows above
// it, which show the description of the first validation under them, then show the one kept.
void TestSavedValidationBrowser::readingUnderWayAtARemovalGivesWayToTheOneAfterIt()
{
    // The two sensitivities differ, 0.5 and 0.25, so that a tool tip reveals which of the two
    // validations it describes.
    const QMap<QString, QString> files{
        {"ST01", writeValidation("ST01", "20140312.1030.ST01.BHZ", "BHZ-10-30.mseed", {1.0, 2.0, 3.0}, "0.5")},
        {"ST02", writeValidation("ST02", "20140312.1100.ST02.BHZ", "BHZ-11-00.mseed", {1.0, 2.0, 3.0}, "0.25")}};
    const QMap<QString, QString> channels{{"ST01", "BHZ-10-30"}, {"ST02", "BHZ-11-00"}};
    rescan();
    // The one the year's row describes goes.
    const QString removed = saveItem({"2014"})->toolTip(0).contains("Sensitivity = 0.25") ? "ST02" : "ST01";
    const QString kept = removed == "ST01" ? "ST02" : "ST01";
    const QString keptSensitivity = kept == "ST01" ? "Sensitivity = 0.5\n" : "Sensitivity = 0.25\n";
    QSignalSpy taken(m_browser, &SaveDataController::saveAvailableNodesChanged);
    QSignalSpy loaded(m_browser, &SaveDataController::saveNodesLoaded);
    // Not waited for: no event loop runs between this call and the removal below, so the reading
    // is still under way when the removal is asked for.
    m_browser->loadSaveNodes();
    SelectionTreeWidgetItem* channel = saveItem({"2014", "03", "12", removed, channels.value(removed)});
    QVERIFY(channel);
    m_manager->removeSaveItems({channel});

    // Checked before any event is handled, so the row has to be gone by the time removeSaveItems
    // returns, ahead of the deletion on disk.
    QVERIFY(!saveItem({"2014", "03", "12", removed}));
    QVERIFY(saveItem({"2014", "03", "12", kept, channels.value(kept)}));
    QStringList waiting;
    for (const OffWindowWork* work : FilesBeingWritten::works())
        waiting << work->removalsWaiting();
    // The removal is still queued behind the reading. One entry is expected, and it names the
    // miniSEED file of the validation that goes.
    QCOMPARE(waiting.size(), 1);
    QCOMPARE(QFileInfo(waiting.first()).fileName(), QFileInfo(files.value(removed)).fileName());

    QVERIFY(loaded.wait(10000));
    // Two readings were set off but one is announced. If the overtaken one were announced too, its
    // older view of the folder could bring the removed row back for a moment.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(taken.count(), 1);
    QVERIFY(!QFile::exists(files.value(removed)));
    QVERIFY(QFile::exists(files.value(kept)));
    QVERIFY(!viewNode({"2014", "03", "12", removed}));
    QVERIFY(!saveItem({"2014", "03", "12", removed}));
    for (const QStringList& row : {QStringList{"2014"}, QStringList{"2014", "03"}, QStringList{"2014", "03", "12"},
                                   QStringList{"2014", "03", "12", kept}}) {
        const QString tip = saveItem(row)->toolTip(0);
        QVERIFY2(tip.contains(keptSensitivity), qPrintable(row.join('/') + ": " + tip));
    }
    // With the reading ended no work is registered any more, so a quit would find nothing left to
    // wait for.
    QVERIFY(FilesBeingWritten::works().isEmpty());
}

// The save folder on a disk with network-like delays: the rescan (listings, records, the
// descriptions shown as tool tips) and a removal read and delete off the window's thread. The
// calls return at once, without running an event loop inside, and their results come later.
void TestSavedValidationBrowser::scanAndRemovalOnASlowDiskLeaveTheWindowAnswering()
{
    QStringList files;
    for (const QString& station : {QStringLiteral("ST01"), QStringLiteral("ST02"), QStringLiteral("ST03")})
        files.append(writeValidation(station, "20140312.1030." + station + ".BHZ", "BHZ-10-30.mseed"));
    // Set up after the files are written, so that the test's own writes on this thread do not mix
    // with the calls counted for the browser.
    QScopedPointer<SlowDisk> disk(new SlowDisk(m_saves.path(), 100, 0, 100));
    EventLoopStallMeter window;

    // QSignalSpy::wait waits for a further emission, so this one spy serves the scan and, later,
    // the removal.
    QSignalSpy loaded(m_browser, &SaveDataController::saveNodesLoaded);
    {
        // The block ends the probe's life before loaded.wait, which runs an event loop itself and
        // must not be taken for one run inside the call.
        const NestedLoopProbe probe;
        m_browser->loadSaveNodes();
        QVERIFY2(!probe.fired(), "the rescan ran an event loop inside its call");
    }
    QVERIFY(loaded.wait(10000));

    // Without this check the zero on the next line would prove nothing, since it would also hold
    // if no call had been slowed at all.
    QVERIFY(disk->slowedCalls() > 0);
    QCOMPARE(disk->slowedCallsOnThisThread(), 0);
    SelectionTreeWidgetItem* item = saveItem({"2014", "03", "12", "ST02", "BHZ-10-30"});
    QVERIFY(item);
    QVERIFY(item->toolTip(0).startsWith("CalibrationType = MLS"));
    QVERIFY(saveItem({"2014"})->toolTip(0).startsWith("CalibrationType = MLS"));

    const int slowedBefore = disk->slowedCalls();
    {
        const NestedLoopProbe probe;
        m_browser->removeValidation(QList<DataSourceNode>{viewNode({"2014", "03", "12", "ST02", "BHZ-10-30"})});
        QVERIFY2(!probe.fired(), "the removal ran an event loop inside its call");
    }
    QVERIFY(loaded.wait(10000));

    QVERIFY(disk->slowedCalls() > slowedBefore);
    // Has to come before the checks on files: those look at the same folder from this thread and
    // could raise the count themselves.
    QCOMPARE(disk->slowedCallsOnThisThread(), 0);
    QVERIFY(!QFile::exists(files.at(1)));
    QVERIFY(!QDir(m_saves.path() + "/ST02").exists());
    QVERIFY(QFile::exists(files.at(0)));
    QVERIFY(saveItem({"2014", "03", "12", "ST01", "BHZ-10-30"}));
    QVERIFY(!saveItem({"2014", "03", "12", "ST02"}));
    // Read once, so that the number in the message is the one that was compared with the bound.
    const qint64 stall = window.longestMSecs();
    QVERIFY2(stall < EventLoopStallMeter::boundMSecs, qPrintable(QStringLiteral("the window stood still %1 ms").arg(stall)));
}

HALVOREN_TEST_MAIN(TestSavedValidationBrowser)
#include "tst_savedvalidationbrowser.moc"
