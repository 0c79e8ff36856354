#include "EventLoopStallMeter.h"
#include "SlowDisk.h"
#include "ValidationManagerFixture.h"

using namespace Halvoren::Core::Log;

// The manager's look at the save folder: what it finds saved offers the report, the saved
// record's files gone make it to be saved again, and a slow disk leaves the window answering.
class TestValidationWatcher : public QObject, public ValidationManagerFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { loadDriver(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void watcherFollowsTheSaveFolder();
    void watcherKeepsTheWindowAnsweringOnASlowDisk();
    void anotherProgramsSaveOrRemovalIsListed_data();
    void anotherProgramsSaveOrRemovalIsListed();
    void reportIsOfferedOnceTheListHoldsTheSave();

private:
    // The channel rows of the save tree.
    int listedChannels() const;
};

int TestValidationWatcher::listedChannels() const
{
    int channels = 0;
    QList<QTreeWidgetItem*> items;
    for (SelectionTreeWidgetItem* root : m_dataManager->getSaveAvailableNodesItemsRoot())
        items << root;
    while (!items.isEmpty()) {
        QTreeWidgetItem* item = items.takeFirst();
        const auto* row = dynamic_cast<SelectionTreeWidgetItem*>(item);
        if (row && row->getDataSourceNode() && row->getDataSourceNode()->getNodes().isEmpty())
            ++channels;
        for (int i = 0; i < item->childCount(); ++i)
            items << item->child(i);
    }
    return channels;
}

void TestValidationWatcher::watcherFollowsTheSaveFolder()
{
    QSignalSpy report(m_manager, &ValidationManager::canGenerateReportChanged);
    QSignalSpy saveable(m_manager, &ValidationManager::canValidationBeSaved);
    lookAtTheSaveFolder();
    QCOMPARE(report.count(), 0);
    // Nothing saved since start-up: no saved record's files to miss.
    QCOMPARE(saveable.count(), 0);

    // A validation reached through a link is not counted.
    QTemporaryDir outside;
    QDir().mkpath(outside.path() + "/v");
    QFile linked(outside.path() + "/v/BDF-00-00.mseed");
    QVERIFY(linked.open(QIODevice::WriteOnly));
    linked.close();
    QDir().mkpath(m_saves + "/LNK");
    QVERIFY(QFile::link(outside.path() + "/v", m_saves + "/LNK/20240101.0000.LNK.BDF"));
    lookAtTheSaveFolder();
    QCOMPARE(report.count(), 0);

    runOnOneChannel(0, 1900, 1);
    QVERIFY(save(m_manager->createValidations(panelConfiguration()).first()));
    saveable.clear();
    lookAtTheSaveFolder();
    // Offered once the list holds it.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->canGenerateReport(), 10000);
    QCOMPARE(report.count(), 1);
    QCOMPARE(saveable.count(), 0);

    QVERIFY(QDir(m_saves + "/STA").removeRecursively());
    lookAtTheSaveFolder();
    QCOMPARE(report.count(), 2);
    QVERIFY(!m_manager->canGenerateReport());
    QCOMPARE(saveable.count(), 1);
}

// The save folder on a disk that takes a second to list a folder: the window answers while
// the watcher reads it, and the answer comes.
void TestValidationWatcher::watcherKeepsTheWindowAnsweringOnASlowDisk()
{
    runOnOneChannel(0, 1900, 1);
    QVERIFY(save(m_manager->createValidations(panelConfiguration()).first()));
    QSignalSpy report(m_manager, &ValidationManager::canGenerateReportChanged);
    SlowDisk disk(m_saves, 50, 200, 1000);
    EventLoopStallMeter window;
    lookAtTheSaveFolder();
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->canGenerateReport(), 30000);
    QCOMPARE(report.count(), 1);
    const qint64 stall = window.longestMSecs();
    QVERIFY2(stall < EventLoopStallMeter::boundMSecs, qPrintable(QStringLiteral("the window stood still %1 ms").arg(stall)));
    QVERIFY(disk.slowedCalls() >= 3);
    QCOMPARE(disk.slowedCallsOnThisThread(), 0);
}

// Another program (another account's, a script) saves into or removes from the save folder: the
// look at the folder has the list read again, so that it shows what the folder holds, and the
// report is offered once the list holds a validation.
void TestValidationWatcher::anotherProgramsSaveOrRemovalIsListed_data()
{
    QTest::addColumn<bool>("savedHere");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<int>("listed");
    QTest::newRow("saved there, none here") << false << "OTH/20240305.0704.OTH.BDF" << QString() << 1;
    QTest::newRow("saved there beside one saved here") << true << "OTH/20240305.0704.OTH.BDF" << QString() << 2;
    QTest::newRow("the one saved here removed there") << true << QString() << "STA" << 0;
}

void TestValidationWatcher::anotherProgramsSaveOrRemovalIsListed()
{
    QFETCH(bool, savedHere);
    QFETCH(QString, written);
    QFETCH(QString, removed);
    QFETCH(int, listed);
    if (savedHere) {
        runOnOneChannel(0, 1900, 1);
        QVERIFY(save(m_manager->createValidations(panelConfiguration()).first()));
        QTRY_COMPARE_WITH_TIMEOUT(listedChannels(), 1, 10000);
    }
    lookAtTheSaveFolder();
    if (!written.isEmpty()) {
        QVERIFY(QDir().mkpath(m_saves + '/' + written));
        QFile file(m_saves + '/' + written + "/BDF-07-04.mseed");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
    }
    if (!removed.isEmpty())
        QVERIFY(QDir(m_saves + '/' + removed).removeRecursively());

    lookAtTheSaveFolder();
    QTRY_COMPARE_WITH_TIMEOUT(listedChannels(), listed, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->canGenerateReport(), listed > 0, 10000);
}

// The report asked right after a save, the list being read again on a slow disk: it is not
// offered before the list holds the validation saved.
void TestValidationWatcher::reportIsOfferedOnceTheListHoldsTheSave()
{
    runOnOneChannel(0, 1900, 1);
    const QSharedPointer<Validation> record = m_manager->createValidations(panelConfiguration()).first();
    QList<int> listedWhenOffered;
    connect(m_manager, &ValidationManager::canGenerateReportChanged, this, [this, &listedWhenOffered] {
        if (m_manager->canGenerateReport())
            listedWhenOffered << listedChannels();
    });
    // Opens are slow, listings are not: the list's reading (the descriptions) takes longer than the look.
    SlowDisk disk(m_saves, 300, 0, 0);
    QVERIFY(save(record));
    lookAtTheSaveFolder();
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->canGenerateReport(), 30000);
    QCOMPARE(listedWhenOffered, QList<int>{1});
}

HALVOREN_TEST_MAIN(TestValidationWatcher)
#include "tst_validationwatcher.moc"
