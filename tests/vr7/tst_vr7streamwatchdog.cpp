#include "LogCapture.h"
#include "TestSetup.h"

#include "log/LoggerFactory.h"
#include "Utils/VR7PluginSettings.h"
#include "Utils/VR7StreamWatchdog.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// The stream watchdog judges a time window by the records it received, against a clock set
// ahead of the real one: the slow channels' records that close a window are awaited for
// their spans (1,120 s at 0.1 Hz), and a freeze before the records reach the window's end
// is told after the silence delay, however recently the window ended.

using namespace Halvoren::Core::Log;

namespace {

const QString SilenceWarning = QStringLiteral("Aucune donnée reçue du VR7");
const QString ClosingInfo = QStringLiteral("Fin de la fenêtre de temps atteinte");
// A record of 112 samples at 200 Hz.
const double FastSpanMs = 560.0;

QSettings userSettings()
{
    return {QSettings::IniFormat, QSettings::UserScope, QStringLiteral("HALVOREN"), QStringLiteral("HALVOREN")};
}

// The end of the window of the tests, a whole minute.
qint64 windowEndMs()
{
    return QDateTime(QDate(2026, 12, 15), QTime(6, 20), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

class TestVR7StreamWatchdog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void silenceAroundTheWindowsEnd_data();
    void silenceAroundTheWindowsEnd();
    void awaitedChannelsFollowTheRecords();
};

void TestVR7StreamWatchdog::cleanup()
{
    userSettings().clear();
}

void TestVR7StreamWatchdog::silenceAroundTheWindowsEnd_data()
{
    // The clock's time when the last records came, from the window's end.
    QTest::addColumn<qint64>("nowFromEndMs");
    // The ends of the last records of the fast channel and of the slow one, from the window's
    // end, and the slow one's span.
    QTest::addColumn<double>("fastEndFromEndMs");
    QTest::addColumn<double>("slowEndFromEndMs");
    QTest::addColumn<double>("slowSpanMs");
    // The silence is told about this long after the last records.
    QTest::addColumn<int>("warnAfterMs");
    QTest::addColumn<bool>("closingTold");
    // The 0.1 Hz record holding the end is full 1,100 s after it, past any fixed allowance.
    QTest::newRow("0.1 Hz record closing the window") << qint64(1099000) << FastSpanMs << -20000.0 << 1120000.0 << 2000
                                                      << true;
    QTest::newRow("1 Hz record closing the window") << qint64(0) << FastSpanMs << -111000.0 << 112000.0 << 2000
                                                    << true;
    // Its closing record was due long ago: the device is frozen.
    QTest::newRow("0.1 Hz record overdue") << qint64(1200000) << FastSpanMs << -20000.0 << 1120000.0 << 1000 << false;
    // No channel reached the end: a window that ended recently excuses nothing.
    QTest::newRow("frozen before the end, window ended 5 min ago")
        << qint64(300000) << -600000.0 << -1000000.0 << 1120000.0 << 1000 << false;
    QTest::newRow("frozen before the end, window ended 14 h ago")
        << qint64(14 * 3600000) << -600000.0 << -1000000.0 << 1120000.0 << 1000 << false;
}

void TestVR7StreamWatchdog::silenceAroundTheWindowsEnd()
{
    QFETCH(qint64, nowFromEndMs);
    QFETCH(double, fastEndFromEndMs);
    QFETCH(double, slowEndFromEndMs);
    QFETCH(double, slowSpanMs);
    QFETCH(int, warnAfterMs);
    QFETCH(bool, closingTold);
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 1.0);
    const qint64 endMs = windowEndMs();
    const qint64 offsetMs = endMs + nowFromEndMs - QDateTime::currentMSecsSinceEpoch();
    VR7StreamWatchdog watchdog;
    watchdog.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7StreamWatchdog")));
    watchdog.setClock([offsetMs] { return QDateTime::currentMSecsSinceEpoch() + offsetMs; });
    LogCapture capture;
    watchdog.start();
    watchdog.setWindow(endMs - 3600000, endMs);
    watchdog.onBytesReceived();
    watchdog.onRecordReceived(QStringLiteral("BDF"), endMs + fastEndFromEndMs - FastSpanMs, endMs + fastEndFromEndMs);
    watchdog.onRecordReceived(QStringLiteral("LDO"), endMs + slowEndFromEndMs - slowSpanMs, endMs + slowEndFromEndMs);
    QElapsedTimer sinceLastRecord;
    sinceLastRecord.start();

    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::WarnToast, SilenceWarning), 1, warnAfterMs + 3000);
    QVERIFY2(sinceLastRecord.elapsed() >= warnAfterMs - 50, qPrintable(QString::number(sinceLastRecord.elapsed())));
    QCOMPARE(capture.contains(LogLevels::Info, ClosingInfo), closingTold);
    if (closingTold)
        QVERIFY(capture.contains(LogLevels::Info, QStringLiteral("(voies attendues : LDO, au plus tard")));
}

void TestVR7StreamWatchdog::awaitedChannelsFollowTheRecords()
{
    const qint64 endMs = windowEndMs();
    VR7StreamWatchdog watchdog;
    watchdog.setClock([endMs] { return endMs; });
    QSignalSpy awaited(&watchdog, &VR7StreamWatchdog::awaitedChannelsChanged);
    const auto record = [&watchdog, endMs](const char* channel, double spanMs, double endFromEndMs) {
        watchdog.onRecordReceived(QString::fromLatin1(channel), endMs + endFromEndMs - spanMs, endMs + endFromEndMs);
    };
    const auto told = [&awaited] {
        QList<QStringList> lists;
        for (const QList<QVariant>& arguments : qAsConst(awaited))
            lists << arguments.at(0).toStringList();
        return lists;
    };
    watchdog.start();
    // A live stream has no end to await.
    record("BDF", FastSpanMs, 1000.0);
    QVERIFY(awaited.isEmpty());

    watchdog.setWindow(endMs - 3600000, endMs);
    record("LDO", 1120000.0, -20000.0);
    record("LKO", 112000.0, -50000.0);
    record("BDF", FastSpanMs, -100.0);
    QVERIFY(awaited.isEmpty());
    // The fastest channel passed the end: the slower ones are awaited.
    record("BDF", FastSpanMs, 460.0);
    record("BDF", FastSpanMs, 1020.0);
    record("LKO", 112000.0, 62000.0);
    record("LDO", 1120000.0, 1100000.0);
    QCOMPARE(told(), QList<QStringList>({{"LDO", "LKO"}, {"LDO"}, {}}));

    // A new window starts from nothing.
    watchdog.setWindow(endMs - 60000, endMs);
    record("LKO", 112000.0, -50000.0);
    record("BDF", FastSpanMs, 460.0);
    QCOMPARE(told().last(), QStringList({"LKO"}));
    watchdog.stop();
    record("LKO", 112000.0, 62000.0);
    QCOMPARE(awaited.size(), 4);
}

HALVOREN_TEST_MAIN(TestVR7StreamWatchdog)
#include "tst_vr7streamwatchdog.moc"
