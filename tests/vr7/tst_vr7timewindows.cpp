#include "LogCapture.h"
#include "SimulatedVr7Memory.h"
#include "TestSetup.h"
#include "UserSettings.h"
#include "VR7SourceFixture.h"
#include "VR7WindowRecords.h"

#include "records/VR7InternalConfiguration.h"
#include "Utils/VR7PluginSettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

// Time windows of the simulated VR7's memory, fetched by a memory download and by a
// deferred acquisition, against the samples the device holds: every sample from the window's
// start, the slow channels closing it, an empty one refused.

using namespace Halvoren::Core::Log;
using SimulatedVr7Memory::utcMs;
using namespace WindowRecords;

namespace {

// When the simulated device stops sending in a window.
enum Freeze
{
    NoFreeze,
    // Once 20 blocks of the window came.
    FreezeBeforeEnd,
    // Once the pressure's records reached the window's end.
    FreezeAtEnd
};

qint64 sampleIndex(double timeMs, double rate)
{
    return std::llround(timeMs * rate / 1000.0);
}

// The blocks follow one another without a gap, hold the device's samples, and cover the
// window from its first instant to its end; the first block is not wholly before it.
QString checkCoverage(const QList<Block>& blocks, Vr7Simulator::ChannelRole role, qint64 startMs, qint64 endMs)
{
    if (blocks.isEmpty())
        return QStringLiteral("no block");
    const double rate = blocks.first().rate;
    const qint64 firstInWindow = static_cast<qint64>(std::ceil(startMs * rate / 1000.0));
    const qint64 lastInWindow = static_cast<qint64>(std::ceil(endMs * rate / 1000.0)) - 1;
    qint64 next = sampleIndex(blocks.first().startMs, rate);
    if (next > firstInWindow)
        return QStringLiteral("first block starts at sample %1, after the window's first %2").arg(next).arg(firstInWindow);
    if (next + blocks.first().values.size() <= firstInWindow)
        return QStringLiteral("first block ends before the window");
    for (const Block& block : blocks) {
        if (sampleIndex(block.startMs, rate) != next)
            return QStringLiteral("gap before sample %1").arg(next);
        for (double value : block.values) {
            if (value != Vr7Simulator::sampleValue(role, next))
                return QStringLiteral("sample %1 differs").arg(next);
            ++next;
        }
    }
    if (next <= lastInWindow)
        return QStringLiteral("the window's samples end at %1, before %2").arg(next).arg(lastInWindow);
    return QString();
}

} // namespace

class TestVR7TimeWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void windowStartingInsideRecordsHoldsEverySampleFromItsStart_data();
    void windowStartingInsideRecordsHoldsEverySampleFromItsStart();
    void silenceWhileTheSlowChannelsCloseTheWindow_data();
    void silenceWhileTheSlowChannelsCloseTheWindow();
    void emptyWindowIsRefusedBeforeAnythingIsSent_data();
    void emptyWindowIsRefusedBeforeAnythingIsSent();
    void pendingRenameLeavesTheStreamedChannelsAwaited();
};

void TestVR7TimeWindows::cleanup()
{
    userSettings().clear();
}

void TestVR7TimeWindows::windowStartingInsideRecordsHoldsEverySampleFromItsStart_data()
{
    QTest::addColumn<bool>("download");
    QTest::newRow("memory download") << true;
    QTest::newRow("deferred acquisition") << false;
}

void TestVR7TimeWindows::windowStartingInsideRecordsHoldsEverySampleFromItsStart()
{
    QFETCH(bool, download);
    VR7SourceFixture fixture;
    SimulatedVr7Memory::fill(fixture.simulator->state(), utcMs(0, 0), utcMs(10, 0),
                             SimulatedVr7Memory::PressureEnvironmentAndLog);
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());

    // Inside the pressure record of 00:01:00 and the environment ones of 00:00:00.
    const qint64 startMs = utcMs(1, 1, 500);
    const qint64 endMs = startMs + 4000;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC);
    const QStringList channels = {"BDF", "LKO", "LDO"};
    BlocksByChannel blocks;
    if (download) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("memory.mseed"));
        fixture.source->downloadData(channels, start, endMs - startMs, path);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                                  5000);
        blocks = decodeFile(path);
        // The progress heard how far the records reached through the window the device was
        // asked for, from its whole second, on the device's clock: never back, and up to its end.
        const qint64 askedStartMs = startMs / 1000 * 1000;
        const qint64 askedEndMs = askedStartMs + (endMs - startMs);
        QList<qint64> reached;
        for (const auto& event : qAsConst(fixture.events)) {
            if (event.first != AcquisitionProgressChanged
                || !event.second.contains(AcquisitionProgressChangedArgs::TRANSFER_REACHED_KEY))
                continue;
            reached << event.second.value(AcquisitionProgressChangedArgs::TRANSFER_REACHED_KEY).toLongLong();
            QCOMPARE(event.second.value(AcquisitionProgressChangedArgs::TRANSFER_START_KEY).toLongLong(), askedStartMs);
            QCOMPARE(event.second.value(AcquisitionProgressChangedArgs::TRANSFER_END_KEY).toLongLong(), askedEndMs);
        }
        QVERIFY2(!reached.isEmpty() && std::is_sorted(reached.cbegin(), reached.cend()) && reached.last() >= askedEndMs,
                 qPrintable(QString::number(reached.size())));
    } else {
        const QList<DataSourceNode> station =
            fixture.source->getAvailableNodes().value(0)->getNodes().value(0)->getNodes().value(0)->getNodes();
        AcquisitionNodes acquired;
        for (const QString& channel : channels) {
            const DataSourceNode node = childNamed(station, channel);
            QVERIFY2(node, qPrintable(channel));
            acquired.insert(NodeIdentifier(acquired.size() + 1), node);
        }
        connect(fixture.source.data(), &VR7DataSource::dataAvailable, this, [&](const DataPacket& packet) {
            blocks[acquired.value(packet.nodeId)->getName()].append({packet.timestamp, packet.frequency, packet.values});
        });
        ParamAcquisitionData window;
        window.mode = DIFFERED_TIME_ACQ_MODE;
        window.startDateTime = start;
        window.durationTime = endMs - startMs;
        fixture.source->startAcquisition(window, acquired);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                                  10000);
    }

    QCOMPARE(blocks.keys(), QList<QString>({"BDF", "LDO", "LKO"}));
    const QList<QPair<QString, Vr7Simulator::ChannelRole>> roles = {
        {"BDF", Vr7Simulator::Pressure}, {"LKO", Vr7Simulator::Temperature}, {"LDO", Vr7Simulator::AtmosphericPressure}};
    for (const auto& role : roles) {
        const QString fault = checkCoverage(blocks.value(role.first), role.second, startMs, endMs);
        QVERIFY2(fault.isEmpty(), qPrintable(role.first + QStringLiteral(": ") + fault));
    }
}

void TestVR7TimeWindows::silenceWhileTheSlowChannelsCloseTheWindow_data()
{
    QTest::addColumn<bool>("relativeToNow");
    QTest::addColumn<int>("endFromNowS");
    // The device's clock less the computer's: the window is placed on the device's.
    QTest::addColumn<int>("clockOffsetS");
    // Whether the device has a time board, which answers with its time when the window is
    // asked for; else only the window's records tell it.
    QTest::addColumn<bool>("clockTold");
    QTest::addColumn<int>("freeze");
    QTest::addColumn<int>("warnings");
    // The device waits for the record of its 1 Hz channels that holds the window's end,
    // full 3 s after it: longer than the 1 s the watchdog grants a silence.
    QTest::newRow("window ending in the future") << true << 4 << 0 << false << int(NoFreeze) << 0;
    // A device without its time reference: the closing is timed on its own clock.
    QTest::newRow("window ending in the future, device 10 min behind")
        << true << 4 << -600 << false << int(NoFreeze) << 0;
    QTest::newRow("window ending in the future, device 1 h ahead") << true << 4 << 3600 << false << int(NoFreeze) << 0;
    // Once the device told its time, the times told name both clocks.
    QTest::newRow("window ending in the future, device 10 min behind, its time told")
        << true << 4 << -600 << true << int(NoFreeze) << 0;
    QTest::newRow("window ending in the future, device 1 h ahead, its time told")
        << true << 4 << 3600 << true << int(NoFreeze) << 0;
    // A freeze once the pressure passed the end is excused only while the slow channels'
    // records are due, on the device's clock however far ahead the computer's lags.
    QTest::newRow("device frozen at the window's end, device 1 h ahead")
        << true << 4 << 3600 << false << int(FreezeAtEnd) << 1;
    QTest::newRow("device frozen at the window's end, device 10 min behind")
        << true << 4 << -600 << false << int(FreezeAtEnd) << 1;
    // The same silence from a device that stops in the middle of a window of the past.
    QTest::newRow("device silent in a past window") << false << 0 << 0 << false << int(FreezeBeforeEnd) << 1;
    // A window that ended recently is no excuse before its records reached its end.
    QTest::newRow("device silent in a window ended 10 min ago")
        << true << -600 << 0 << false << int(FreezeBeforeEnd) << 1;
    QTest::newRow("device silent in a window ended an hour ago")
        << true << -3600 << 0 << false << int(FreezeBeforeEnd) << 1;
    QTest::newRow("device silent in a window ended 10 min ago, device 1 h ahead")
        << true << -600 << 3600 << false << int(FreezeBeforeEnd) << 1;
    QTest::newRow("device silent in a window ended 10 min ago, device 10 min behind")
        << true << -600 << -600 << false << int(FreezeBeforeEnd) << 1;
}

void TestVR7TimeWindows::silenceWhileTheSlowChannelsCloseTheWindow()
{
    QFETCH(bool, relativeToNow);
    QFETCH(int, endFromNowS);
    QFETCH(int, clockOffsetS);
    QFETCH(bool, clockTold);
    QFETCH(int, freeze);
    QFETCH(int, warnings);
    const bool endsInTheFuture = endFromNowS > 0;
    // The device's wait for its slow channels outlasts 1 s; a silence told after a freeze
    // waits 3 s, as a loaded machine may hold the test's thread, which the simulator shares,
    // for a second while the device streams.
    const double silenceDelayS = freeze == NoFreeze ? 1.0 : 3.0;
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, silenceDelayS);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    streamShortRecords(state);
    state.windowRecordsPerTick = endsInTheFuture ? 1024 : 16;
    state.clockOffsetMs = clockOffsetS * 1000LL;
    state.fullTimeReference = clockTold;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    // A whole second of the device's clock, far enough ahead for the minute of memory
    // before the window to come first, or in the past; read once connected, so that a slow
    // start cannot move it.
    const qint64 deviceNowMs = QDateTime::currentMSecsSinceEpoch() + state.clockOffsetMs;
    const qint64 endMs = relativeToNow ? (deviceNowMs / 1000 + endFromNowS) * 1000 : utcMs(5, 0);
    const qint64 startMs = endMs - (endsInTheFuture ? 2000 : 60000);
    // The environment record holding the window's end runs from 1 s before it to 3 s after
    // it. The memory begins a minute before the end: a loaded machine decodes a longer
    // backlog slower than the device's silences last.
    state.memoryBeginMs = endMs - 61000;
    state.memoryEndMs = endMs + 3600 * 1000;
    const DataSourceNode pressure = childNamed(
        fixture.source->getAvailableNodes().value(0)->getNodes().value(0)->getNodes().value(0)->getNodes(), "BDF");
    QVERIFY(pressure);
    QList<Block> blocks;
    QElapsedTimer sinceLastBlock;
    connect(fixture.source.data(), &VR7DataSource::dataAvailable, this, [&](const DataPacket& packet) {
        blocks.append({packet.timestamp, packet.frequency, packet.values});
        sinceLastBlock.start();
        const double blockEndMs = packet.timestamp + packet.values.size() * 1000.0 / packet.frequency;
        if ((freeze == FreezeBeforeEnd && blocks.size() == 20) || (freeze == FreezeAtEnd && blockEndMs >= endMs))
            state.frozen = true;
    });
    LogCapture capture;
    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    window.startDateTime = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC);
    window.durationTime = endMs - startMs;
    fixture.source->startAcquisition(window, {{1, pressure}});
    if (freeze != NoFreeze) {
        QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::WarnToast, SilenceWarning), 1, 20000);
        // The silence counts from the last bytes; their block reaches the test a little
        // later on a loaded machine.
        QVERIFY2(sinceLastBlock.elapsed() >= silenceDelayS * 1000 - 200,
                 qPrintable(QString::number(sinceLastBlock.elapsed())));
        state.frozen = false;
    }
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              15000);

    QCOMPARE(capture.count(LogLevels::WarnToast, SilenceWarning), warnings);
    const QString fault = checkCoverage(blocks, Vr7Simulator::Pressure, startMs, endMs);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    if (endsInTheFuture && freeze == NoFreeze) {
        // The slow channels' last record came well after the pressure's.
        const QList<Vr7SimulatorRecord> records = fixture.simulator->sentRecords();
        QCOMPARE(records.last().channel.at(0), 'L');
        QCOMPARE(records.last().startTimeMs, endMs - 1000.0);
        QCOMPARE(capture.count(LogLevels::Info, QStringLiteral("Fin de la fenêtre de temps atteinte : le VR7 la clôt "
                                                               "quand les enregistrements de ses voies lentes qui la "
                                                               "couvrent sont complets (voies attendues : LDO, LKO,")),
                 1);
        // The times told are the device's: told on both clocks once it told its own.
        const int bothClocks = clockTold && clockOffsetS != 0 ? 1 : 0;
        QCOMPARE(capture.count(LogLevels::Info, QStringLiteral("UTC à l'heure du VR7 (le ")), bothClocks);
        // Told by the window's records alone, the device's clock is named all the same.
        QCOMPARE(capture.count(LogLevels::Info, QStringLiteral("UTC à l'heure du VR7)")), clockTold ? 0 : 1);
        QCOMPARE(capture.count(LogLevels::InfoToast,
                               QStringLiteral("La fenêtre de temps commence le %1 UTC à l'heure du VR7 (le ")
                                   .arg(window.startDateTime.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))),
                 bothClocks);
        // The progress named them as soon as the pressure passed the end, and none once their
        // records closed it, before the stream ended.
        QList<QVariant> told;
        for (const auto& event : qAsConst(fixture.events)) {
            if (event.first == AcquisitionStateChanged)
                told << event.second.value(QStringLiteral("State"));
            else if (event.first == AcquisitionProgressChanged)
                told << event.second.value(AcquisitionProgressChangedArgs::AWAITED_CHANNELS_KEY);
        }
        QVERIFY2(told.size() >= 4, qPrintable(QString::number(told.size())));
        QCOMPARE(told.first().toInt(), int(ACQUISITION_ON));
        QCOMPARE(told.at(1).toStringList(), QStringList({"LDO", "LKO"}));
        QCOMPARE(told.at(told.size() - 2).userType(), int(QMetaType::QStringList));
        QCOMPARE(told.at(told.size() - 2).toStringList(), QStringList());
        QCOMPARE(told.last().toInt(), int(ACQUISITION_OFF));
    } else if (!endsInTheFuture) {
        QVERIFY(!capture.contains(LogLevels::Info, QStringLiteral("Fin de la fenêtre de temps atteinte")));
    }
}

void TestVR7TimeWindows::emptyWindowIsRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<double>("durationMs");
    QTest::addColumn<QString>("reason");
    // 0 for a start in 2014; else the start is this far from the clock once connected.
    QTest::addColumn<int>("startFromNowS");
    const QString acquisition = QStringLiteral("Acquisition refusée : la fenêtre de temps demandée est vide");
    const QString download = QStringLiteral("Impossible de télécharger les données : la fenêtre de temps demandée est vide");
    QTest::newRow("acquisition of 0 s") << false << 0.0 << acquisition << 0;
    // The device serves whole seconds: 999 ms is no second at all.
    QTest::newRow("acquisition of 999 ms") << false << 999.0 << acquisition << 0;
    QTest::newRow("download of 0 s") << true << 0.0 << download << 0;
    // The device holds nothing of a window that has not begun.
    const QString future = QStringLiteral("Impossible de télécharger les données : la fenêtre de temps demandée commence "
                                          "le %1 UTC, après l'heure du VR7 ; le VR7 n'en a encore rien enregistré");
    QTest::newRow("download 14 h ahead") << true << 3600000.0 << future << 14 * 3600;
    QTest::newRow("download starting in 2 s") << true << 3600000.0 << future << 2;
}

void TestVR7TimeWindows::emptyWindowIsRefusedBeforeAnythingIsSent()
{
    QFETCH(bool, download);
    QFETCH(double, durationMs);
    QFETCH(QString, reason);
    QFETCH(int, startFromNowS);
    VR7SourceFixture fixture;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("memory.mseed"));
    const QDateTime start =
        startFromNowS == 0 ? QDateTime::fromMSecsSinceEpoch(utcMs(1, 0), Qt::UTC)
                           : QDateTime::currentDateTimeUtc().addSecs(startFromNowS);
    if (startFromNowS != 0)
        reason = reason.arg(start.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    const int first = fixture.simulator->receivedSentences().size();
    LogCapture capture;
    if (download) {
        fixture.source->downloadData({"BDF"}, start, durationMs, path);
    } else {
        ParamAcquisitionData window;
        window.mode = DIFFERED_TIME_ACQ_MODE;
        window.startDateTime = start;
        window.durationTime = durationMs;
        fixture.source->startAcquisition(window, AcquisitionNodes());
    }
    QCOMPARE(capture.count(LogLevels::WarnToast, reason), 1);
    // At most the question of the device's time, never the window's.
    for (const QByteArray& sentence : fixture.sentencesBeforeMarker(first))
        QVERIFY2(sentence.contains("PVR7QPPS"), sentence.constData());
    QVERIFY(fixture.states(AcquisitionStateChanged).isEmpty());
    QVERIFY(!QFile::exists(path));
    QVERIFY(fixture.source->isAvailable());
}

// A new name for the pressure channel that the device took late waits for its restart: after
// a reconnection the records still show the configuration set, and a window awaits the
// channels the device streams under the codes it works with.
void TestVR7TimeWindows::pendingRenameLeavesTheStreamedChannelsAwaited()
{
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    state.windowRecordsPerTick = 1024;
    state.speed = 1.0;
    // Records of ten seconds on the slow channels: the one holding the window's end is full
    // nine seconds after it, a silence told as the window's closing.
    state.environmentSampleRate = 10.0;
    // Shorter than the slow channels' wait, longer than a loaded machine holds the thread the
    // simulator and the source share: only a wrong judgement of the wait reads as a silence.
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 3.0);
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    fixture.source->sendManualCommand(Vr7Simulator::controlSentence("PVR7SCONF,100,4,1,9600,NX,LX,SX,0,HDF,0"));
    QTRY_COMPARE_WITH_TIMEOUT(state.pressureChannel, QByteArray("HDF"), 5000);
    fixture.source->disconnectDataSource();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getConnectionState(), DISCONNECTED, 5000);
    LogCapture capture;
    QVERIFY(fixture.connectSource());
    QCOMPARE(capture.count(LogLevels::WarnToast, QStringLiteral("Une configuration attend le redémarrage du VR7")), 1);
    QCOMPARE(fixture.source->getInternalConfiguration()->getBDFChannel(), QStringLiteral("HDF"));

    const qint64 endMs = (QDateTime::currentMSecsSinceEpoch() / 1000 + 5) * 1000;
    const qint64 startMs = endMs - 2000;
    state.memoryBeginMs = endMs - 61000;
    state.memoryEndMs = endMs + 3600 * 1000;
    const DataSourceNode pressure = childNamed(
        fixture.source->getAvailableNodes().value(0)->getNodes().value(0)->getNodes().value(0)->getNodes(), "BDF");
    QVERIFY(pressure);
    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    window.startDateTime = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC);
    window.durationTime = endMs - startMs;
    fixture.source->startAcquisition(window, {{1, pressure}});
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              30000);
    QCOMPARE(capture.count(LogLevels::Info, QStringLiteral("(voies attendues : LDO, LKO, au plus tard le ")), 1);
    QCOMPARE(capture.count(LogLevels::Info, QStringLiteral("HDF")), 0);
    QCOMPARE(capture.count(LogLevels::WarnToast, SilenceWarning), 0);
}

HALVOREN_TEST_MAIN(TestVR7TimeWindows)
#include "tst_vr7timewindows.moc"
