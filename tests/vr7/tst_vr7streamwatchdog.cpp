#include "LogCapture.h"
#include "TestSetup.h"
#include "UserSettings.h"

#include "log/LoggerFactory.h"
#include "Utils/VR7DeviceClock.h"
#include "Utils/VR7PluginSettings.h"
#include "Utils/VR7StreamWatchdog.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The stream watchdog judges a time window by the records it received, on the device's clock
// as a live stream told it: the slow channels' records that close a window, seen or not, are
// awaited for their spans (1,120 s at 0.1 Hz), and a freeze before the records reach the
// window's end is told after the silence delay, however recently the window ended. A
// silence is measured against the records due soonest, whatever the slow channels.

using namespace Halvoren::Core::Log;

namespace {

const QString SilenceWarning = QStringLiteral("Aucune donnée reçue du VR7");
const QString ClosingInfo = QStringLiteral("Fin de la fenêtre de temps atteinte");
// A record of 112 samples at 200 Hz.
const double FastSpanMs = 560.0;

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
    void silenceIsMeasuredAgainstTheFastestChannel_data();
    void silenceIsMeasuredAgainstTheFastestChannel();
    void awaitedChannelsFollowTheRecords();
    void closingOnAClockOnlyTheWindowTold();
    void silenceBeforeTheWindowAfterAClockSetBack();
};

void TestVR7StreamWatchdog::cleanup()
{
    userSettings().clear();
}

void TestVR7StreamWatchdog::silenceAroundTheWindowsEnd_data()
{
    // The device's clock when the last records came, from the window's end.
    QTest::addColumn<qint64>("nowFromEndMs");
    // The ends of the last records of the fast channel and of the slow one (none when 0),
    // from the window's end, and the slow one's span.
    QTest::addColumn<double>("fastEndFromEndMs");
    QTest::addColumn<double>("slowEndFromEndMs");
    QTest::addColumn<double>("slowSpanMs");
    // The silence is told about this long after the last records.
    QTest::addColumn<int>("warnAfterMs");
    QTest::addColumn<QString>("closingTold");
    const QString slow = QStringLiteral("(voies attendues : LDO, LKO, au plus tard");
    // The 0.1 Hz record holding the end is full 1,100 s after it, past any fixed allowance.
    QTest::newRow("0.1 Hz record closing the window")
        << qint64(1099000) << FastSpanMs << -20000.0 << 1120000.0 << 2000 << slow;
    QTest::newRow("1 Hz record closing the window") << qint64(0) << FastSpanMs << -111000.0 << 112000.0 << 2000 << slow;
    // Its closing record was due long ago: the device is frozen.
    QTest::newRow("0.1 Hz record overdue") << qint64(1200000) << FastSpanMs << -20000.0 << 1120000.0 << 1000 << QString();
    // No channel reached the end: a window that ended recently excuses nothing.
    QTest::newRow("frozen before the end, window ended 5 min ago")
        << qint64(300000) << -600000.0 << -1000000.0 << 1120000.0 << 1000 << QString();
    QTest::newRow("frozen before the end, window ended 14 h ago")
        << qint64(14 * 3600000) << -600000.0 << -1000000.0 << 1120000.0 << 1000 << QString();
    // A slow channel not seen yet (its record holding the end began before the stream did)
    // is awaited all the same, for one record at the slowest rate at most.
    QTest::newRow("slow channels not seen yet, closing the window")
        << qint64(1119000) << FastSpanMs << 0.0 << 0.0 << 2000 << slow;
    QTest::newRow("slow channels not seen yet, overdue")
        << qint64(1200000) << FastSpanMs << 0.0 << 0.0 << 1000 << QString();
}

void TestVR7StreamWatchdog::silenceAroundTheWindowsEnd()
{
    QFETCH(qint64, nowFromEndMs);
    QFETCH(double, fastEndFromEndMs);
    QFETCH(double, slowEndFromEndMs);
    QFETCH(double, slowSpanMs);
    QFETCH(int, warnAfterMs);
    QFETCH(QString, closingTold);
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 1.0);
    const qint64 endMs = windowEndMs();
    VR7DeviceClock clock;
    VR7StreamWatchdog watchdog(&clock);
    watchdog.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7StreamWatchdog")));
    LogCapture capture;
    watchdog.setStreamChannels({{"BDF", 200.0}, {"LDO", 0.0}, {"LKO", 0.0}});
    // The live stream told the device's clock: the window's end is this far behind.
    clock.startStream(VR7DeviceClock::Stream::Live);
    clock.onRecord(QString(), endMs + nowFromEndMs, endMs + nowFromEndMs);
    clock.endStream();
    watchdog.start();
    clock.startStream(VR7DeviceClock::Stream::Window);
    watchdog.setWindow(endMs - 3600000, endMs, VR7StreamWatchdog::WindowUse::DeferredAcquisition);
    watchdog.onBytesReceived();
    const auto record = [&](const QString& channel, double startMs, double recordEndMs) {
        clock.onRecord(channel, startMs, recordEndMs);
        watchdog.onRecordReceived(channel, startMs, recordEndMs);
    };
    record(QStringLiteral("BDF"), endMs + fastEndFromEndMs - FastSpanMs, endMs + fastEndFromEndMs);
    if (slowSpanMs > 0.0) {
        for (const QString& channel : {QStringLiteral("LDO"), QStringLiteral("LKO")})
            record(channel, endMs + slowEndFromEndMs - slowSpanMs, endMs + slowEndFromEndMs);
    }
    QElapsedTimer sinceLastRecord;
    sinceLastRecord.start();

    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::WarnToast, SilenceWarning), 1, warnAfterMs + 3000);
    QVERIFY2(sinceLastRecord.elapsed() >= warnAfterMs - 50, qPrintable(QString::number(sinceLastRecord.elapsed())));
    QCOMPARE(capture.contains(LogLevels::Info, ClosingInfo), !closingTold.isEmpty());
    if (!closingTold.isEmpty())
        QVERIFY(capture.contains(LogLevels::Info, closingTold));
}

void TestVR7StreamWatchdog::silenceIsMeasuredAgainstTheFastestChannel_data()
{
    // The spans of the records of the channels streamed, fast first; the silence is told
    // after the delay of the settings (1 s) or three spans of the fast channel's records.
    QTest::addColumn<QList<double>>("spansMs");
    QTest::addColumn<int>("warnAfterMs");
    QTest::newRow("fast channel alone") << QList<double>{200.0} << 1000;
    // Environment channels ticked with the station: their records span 20 times more.
    QTest::newRow("fast channel and slow ones on screen") << QList<double>{200.0, 4000.0, 4000.0} << 1000;
    QTest::newRow("slow channel first, then the fast one") << QList<double>{4000.0, 200.0} << 1000;
    QTest::newRow("fast channel's records longer than the delay") << QList<double>{500.0, 4000.0} << 1500;
}

void TestVR7StreamWatchdog::silenceIsMeasuredAgainstTheFastestChannel()
{
    QFETCH(QList<double>, spansMs);
    QFETCH(int, warnAfterMs);
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 1.0);
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    for (const bool window : {false, true}) {
        VR7DeviceClock clock;
        VR7StreamWatchdog watchdog(&clock);
        watchdog.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7StreamWatchdog")));
        LogCapture capture;
        watchdog.start();
        // A window far from its end: nothing of its closing excuses the silence.
        if (window)
            watchdog.setWindow(nowMs - 3600000, nowMs + 3600000, VR7StreamWatchdog::WindowUse::DeferredAcquisition);
        watchdog.onBytesReceived();
        for (int i = 0; i < spansMs.size(); ++i)
            watchdog.onRecordReceived(QStringLiteral("CH%1").arg(i), nowMs - spansMs.at(i), nowMs);
        QElapsedTimer sinceLastRecord;
        sinceLastRecord.start();
        QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::WarnToast, SilenceWarning), 1, warnAfterMs + 3000);
        QVERIFY2(sinceLastRecord.elapsed() >= warnAfterMs - 50, qPrintable(QString::number(sinceLastRecord.elapsed())));
    }
}

void TestVR7StreamWatchdog::awaitedChannelsFollowTheRecords()
{
    const qint64 endMs = windowEndMs();
    VR7DeviceClock clock;
    VR7StreamWatchdog watchdog(&clock);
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

    watchdog.setWindow(endMs - 3600000, endMs, VR7StreamWatchdog::WindowUse::DeferredAcquisition);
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
    watchdog.setWindow(endMs - 60000, endMs, VR7StreamWatchdog::WindowUse::DeferredAcquisition);
    record("LKO", 112000.0, -50000.0);
    record("BDF", FastSpanMs, 460.0);
    QCOMPARE(told().last(), QStringList({"LKO"}));
    watchdog.stop();
    record("LKO", 112000.0, 62000.0);
    QCOMPARE(awaited.size(), 4);

    // The channels the device streams are awaited before any record of theirs came: a
    // short window lies inside their first record.
    watchdog.setStreamChannels({{"BDF", 200.0}, {"LDO", 0.0}, {"LKO", 0.0}});
    watchdog.start();
    watchdog.setWindow(endMs - 60000, endMs, VR7StreamWatchdog::WindowUse::DeferredAcquisition);
    record("BDF", FastSpanMs, -100.0);
    QCOMPARE(awaited.size(), 4);
    record("BDF", FastSpanMs, 460.0);
    QCOMPARE(told().last(), QStringList({"LDO", "LKO"}));
}

// A device without its time board: only the window's records tell its clock, by which the
// window's closing is due. The operator reads which clock the time is on.
void TestVR7StreamWatchdog::closingOnAClockOnlyTheWindowTold()
{
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 1.0);
    // The device runs 9 min behind the computer; the window ended a second ago on its clock.
    const double deviceNowMs = double(QDateTime::currentMSecsSinceEpoch() - 9 * 60000);
    const qint64 endMs = qint64(deviceNowMs) - 1000;
    VR7DeviceClock clock;
    VR7StreamWatchdog watchdog(&clock);
    watchdog.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7StreamWatchdog")));
    LogCapture capture;
    watchdog.setStreamChannels({{"BDF", 200.0}, {"LDO", 0.0}, {"LKO", 0.0}});
    watchdog.start();
    clock.startStream(VR7DeviceClock::Stream::Window);
    watchdog.setWindow(endMs - 60000, endMs, VR7StreamWatchdog::WindowUse::DeferredAcquisition);
    watchdog.onBytesReceived();
    const auto record = [&](const QString& channel, double startMs, double recordEndMs) {
        clock.onRecord(channel, startMs, recordEndMs);
        watchdog.onRecordReceived(channel, startMs, recordEndMs);
    };
    for (const QString& channel : {QStringLiteral("LDO"), QStringLiteral("LKO")})
        record(channel, endMs - 150000.0, endMs - 38000.0);
    record(QStringLiteral("BDF"), deviceNowMs - FastSpanMs, deviceNowMs);
    QTRY_VERIFY_WITH_TIMEOUT(capture.contains(LogLevels::Info, ClosingInfo), 5000);
    QVERIFY2(capture.contains(LogLevels::Info, QStringLiteral("UTC à l'heure du VR7)")),
             qPrintable(capture.entries().last().message));
    QVERIFY(!capture.contains(LogLevels::WarnToast, SilenceWarning));
}

// The device, an hour ahead, sent the window's first records as it recorded them; then its
// time board locked and it answered its time: its next records are an hour away, the
// window's start 47 min. Its silence is that wait, told as such, not as a fault.
void TestVR7StreamWatchdog::silenceBeforeTheWindowAfterAClockSetBack()
{
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 1.0);
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 startMs = nowMs + 47 * 60000;
    VR7DeviceClock clock;
    VR7StreamWatchdog watchdog(&clock);
    watchdog.setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7StreamWatchdog")));
    LogCapture capture;
    clock.onDeviceTimeReported(double(nowMs + 3600000));
    watchdog.setStreamChannels({{"BDF", 200.0}});
    watchdog.start();
    clock.startStream(VR7DeviceClock::Stream::Window);
    watchdog.setWindow(startMs, startMs + 3600000, VR7StreamWatchdog::WindowUse::DeferredAcquisition);
    watchdog.onBytesReceived();
    // The records before the window, up to the device's time then.
    const double recordEndMs = double(nowMs + 3600000);
    clock.onRecord(QStringLiteral("BDF"), recordEndMs - FastSpanMs, recordEndMs);
    watchdog.onRecordReceived(QStringLiteral("BDF"), recordEndMs - FastSpanMs, recordEndMs);
    clock.onDeviceTimeReported(double(nowMs));

    const QString waitTold =
        QStringLiteral("Le VR7 n'envoie rien : son horloge n'a pas encore atteint la fenêtre de temps, qui commence le %1 UTC ;")
            .arg(QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::InfoToast, waitTold), 1, 3000);
    // Its next look at the silence comes once the device's clock reached the window: none
    // meanwhile could blame the silence on a fault.
    const QTimer* look = watchdog.findChild<QTimer*>();
    QVERIFY(look && look->isActive());
    QVERIFY2(look->remainingTime() > 46 * 60000, qPrintable(QString::number(look->remainingTime())));
    QVERIFY(!capture.contains(LogLevels::WarnToast, SilenceWarning));
    QCOMPARE(capture.count(LogLevels::InfoToast, waitTold), 1);
}

HALVOREN_TEST_MAIN(TestVR7StreamWatchdog)
#include "tst_vr7streamwatchdog.moc"
