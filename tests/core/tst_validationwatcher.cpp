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
};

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
    QCOMPARE(report.count(), 1);
    QVERIFY(m_manager->canGenerateReport());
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
    QCOMPARE(report.count(), 1);
    QVERIFY(m_manager->canGenerateReport());
    const qint64 stall = window.longestMSecs();
    QVERIFY2(stall < EventLoopStallMeter::boundMSecs, qPrintable(QStringLiteral("the window stood still %1 ms").arg(stall)));
    QVERIFY(disk.slowedCalls() >= 3);
    QCOMPARE(disk.slowedCallsOnThisThread(), 0);
}

HALVOREN_TEST_MAIN(TestValidationWatcher)
#include "tst_validationwatcher.moc"
