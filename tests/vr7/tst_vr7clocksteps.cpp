#include "LogCapture.h"
#include "TestSetup.h"
#include "UserSettings.h"
#include "VR7SourceFixture.h"
#include "VR7WindowRecords.h"

#include "Utils/VR7PluginSettings.h"

#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

// Steps of the simulated VR7's clock during a live stream, a time window and a download: each
// told once, and what the program waits for and reports judged on the clock as it now is.

using namespace Halvoren::Core::Log;
using namespace WindowRecords;

class TestVR7ClockSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void stepShownByEveryChannelIsToldOnce_data();
    void stepShownByEveryChannelIsToldOnce();
    void slowChannelsCloseTheWindowOnTheClockSetBack_data();
    void slowChannelsCloseTheWindowOnTheClockSetBack();
    void downloadReportTellsOnlyTheTimesRepeated();
    void leapSecondIsNoClockStep_data();
    void leapSecondIsNoClockStep();
};

void TestVR7ClockSteps::cleanup()
{
    userSettings().clear();
}

void TestVR7ClockSteps::stepShownByEveryChannelIsToldOnce_data()
{
    QTest::addColumn<qint64>("stepMs");
    // The slow channels' records are 4 s long: a step of whole records shows alike on every
    // channel, another shows on them to a record's span.
    QTest::newRow("ahead by whole records") << qint64(300 * 1000);
    QTest::newRow("ahead between the slow channels' record places") << qint64(302 * 1000);
    QTest::newRow("back between the slow channels' record places") << qint64(-302 * 1000);
}

// A device that keeps its records at fixed places: after a step of its clock, each channel's
// next record starts at the place that holds its new time. Every channel shows the step, the
// slow ones to their record's span: it is told once, by whichever channel shows it first.
void TestVR7ClockSteps::stepShownByEveryChannelIsToldOnce()
{
    QFETCH(qint64, stepMs);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    streamShortRecords(state);
    state.recordsAtFixedPlaces = true;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    LogCapture capture;
    // Every channel sent a record since `first`.
    const auto everyChannelSentFrom = [&fixture](int first) {
        return QTest::qWaitFor(
            [&fixture, first] {
                QSet<QByteArray> channels;
                for (const Vr7SimulatorRecord& record : fixture.simulator->sentRecords().mid(first))
                    channels.insert(record.channel);
                return channels.size() == 3;
            },
            15000);
    };
    QVERIFY(fixture.startRealTimeAcquisition());
    QVERIFY(everyChannelSentFrom(0));
    const int before = fixture.simulator->sentRecords().size();
    fixture.simulator->setClockOffset(stepMs);
    QVERIFY(everyChannelSentFrom(before));
    fixture.source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getAcquisitionState(), ACQUISITION_OFF, 10000);

    QCOMPARE(capture.count(LogLevels::WarnToast, QStringLiteral("L'horloge du VR7 a sauté")), 1);
    QCOMPARE(capture.count(LogLevels::WarnToast,
                           stepMs > 0 ? QStringLiteral(" s en avant (voie ") : QStringLiteral(" s en arrière (voie ")),
             1);
}

void TestVR7ClockSteps::slowChannelsCloseTheWindowOnTheClockSetBack_data()
{
    // The device's clock less the computer's before the step.
    QTest::addColumn<int>("clockOffsetS");
    QTest::newRow("device on time") << 0;
    QTest::newRow("device 1 h ahead") << 3600;
}

// A window ending a few seconds ahead; its pressure records reached its end when the device's
// clock steps 8 s back. The device fills the slow channels' records that hold the window's end
// on its new clock, 8 s later than the clock before the step would have them: their wait is
// no silence.
void TestVR7ClockSteps::slowChannelsCloseTheWindowOnTheClockSetBack()
{
    QFETCH(int, clockOffsetS);
    // Shorter than the slow channels' wait, longer than a loaded machine holds the thread the
    // simulator and the source share: only a wrong judgement of the wait reads as a silence.
    userSettings().setValue(VR7PluginSettings::SilenceWarningDelayKey, 3.0);
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    streamShortRecords(state);
    state.windowRecordsPerTick = 1024;
    state.clockOffsetMs = clockOffsetS * 1000LL;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    const qint64 endMs = ((QDateTime::currentMSecsSinceEpoch() + state.clockOffsetMs) / 1000 + 4) * 1000;
    const qint64 startMs = endMs - 2000;
    state.memoryBeginMs = endMs - 61000;
    state.memoryEndMs = endMs + 3600 * 1000;
    const DataSourceNode pressure = fixture.channelNode(QStringLiteral("BDF"));
    QVERIFY(pressure);
    bool stepped = false;
    connect(fixture.source.data(), &VR7DataSource::dataAvailable, this, [&](const DataPacket& packet) {
        if (!stepped && packet.timestamp + packet.values.size() * 1000.0 / packet.frequency >= endMs) {
            stepped = true;
            fixture.simulator->setClockOffset(state.clockOffsetMs - 8000);
        }
    });
    LogCapture capture;
    ParamAcquisitionData window;
    window.mode = DIFFERED_TIME_ACQ_MODE;
    window.startDateTime = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC);
    window.durationTime = endMs - startMs;
    fixture.source->startAcquisition(window, {{1, pressure}});
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              30000);

    QVERIFY(stepped);
    // The slow channels' last records came, the window whole.
    const QList<Vr7SimulatorRecord> records = fixture.simulator->sentRecords();
    QCOMPARE(records.last().channel.at(0), 'L');
    QVERIFY(records.last().startTimeMs + records.last().samples.size() * 1000.0 >= double(endMs));
    QCOMPARE(capture.count(LogLevels::WarnToast, SilenceWarning), 0);
    QVERIFY(!capture.contains(-1, QStringLiteral("Acquisition incomplète")));
}

// A download of a window whose first seconds the memory does not hold; once the records
// reached the device's time, its clock steps back further than they go. The records of the
// new clock bring first the times the memory lacked, then again those already written: the
// report names only these as repeated.
void TestVR7ClockSteps::downloadReportTellsOnlyTheTimesRepeated()
{
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    streamShortPressureRecords(state);
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000;
    state.memoryBeginMs = nowMs - 1000;
    state.memoryEndMs = nowMs + 3600 * 1000;
    QVERIFY(fixture.createTcpSource());
    QVERIFY(fixture.connectSource());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("memory.mseed"));
    LogCapture capture;
    fixture.source->downloadData({"BDF"}, QDateTime::fromMSecsSinceEpoch(nowMs - 20000, Qt::UTC), 600000.0, path);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON}), 5000);
    // Into what the device records as it goes.
    QVERIFY(waitForRecordsOfNow(*fixture.simulator));
    const QList<Vr7SimulatorRecord> before = fixture.simulator->sentRecords();
    const double receivedFromMs = before.first().startTimeMs;
    const double receivedUntilMs = before.last().startTimeMs + before.last().samples.size() * 1000.0 / 20.0;
    // Back by 6 s, more than the records went: the records after the step cover the whole
    // span received before, and go on past it.
    QVERIFY(receivedUntilMs - receivedFromMs < 5000.0);
    fixture.simulator->setClockOffset(-6000);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.simulator->sentRecords().last().startTimeMs > receivedUntilMs + 1000.0, 15000);
    fixture.source->stopAcquisition();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                              10000);

    // Where the file's records step back, and how many of them hold times written before: the
    // download stopped short keeps them under a name of its own.
    const QList<Block> blocks =
        decodeFile(folder.filePath(QStringLiteral("memory (partiel).mseed"))).value(QStringLiteral("BDF"));
    double beforeBackEndMs = 0.0, backStartMs = 0.0, endMs = 0.0;
    int repeated = 0;
    for (const Block& block : blocks) {
        if (backStartMs == 0.0 && endMs > 0.0 && block.startMs < endMs - 1000.0) {
            beforeBackEndMs = endMs;
            backStartMs = block.startMs;
        }
        if (backStartMs > 0.0 && block.startMs < beforeBackEndMs && block.startMs >= receivedFromMs)
            ++repeated;
        endMs = block.startMs + block.values.size() * 1000.0 / block.rate;
    }
    QVERIFY2(backStartMs > 0.0 && backStartMs < receivedFromMs - 1000.0, qPrintable(utcText(backStartMs)));
    QCOMPARE(capture.count(-1, QStringLiteral("dont %1 répètent les temps du %2 au %3, l'horloge du VR7 ayant reculé")
                                   .arg(repeated)
                                   .arg(utcText(receivedFromMs), utcText(beforeBackEndMs))),
             1);
    QVERIFY(!capture.contains(-1, QStringLiteral("aucune donnée du")));
}

void TestVR7ClockSteps::leapSecondIsNoClockStep_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("download");
    QTest::newRow("live stream, TCP") << false << false;
    QTest::newRow("live stream, serial") << true << false;
    QTest::newRow("download, TCP") << false << true;
}

// The device's clock passes a leap second: the record it dates 23:59:60 and the next one,
// dated 00:00:00, follow each other. Nothing is told as a step of its clock, each record keeps
// the time it was dated, and a download writes them as they came.
void TestVR7ClockSteps::leapSecondIsNoClockStep()
{
    QFETCH(bool, serial);
    QFETCH(bool, download);
    const qint64 dayMs = 24 * 3600 * 1000LL;
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    // A live stream passes a midnight of the device's clock, three seconds ahead; a download
    // reads one of its memory.
    const qint64 leapMs = download ? (nowMs / dayMs - 1) * dayMs : (nowMs / dayMs + 2) * dayMs;
    VR7SourceFixture fixture;
    Vr7SimulatorState& state = fixture.simulator->state();
    // Records of a second, at whole seconds.
    state.recordsAtFixedPlaces = true;
    state.environmentSampleRate = 0.0;
    state.logPeriodMs = 0;
    state.leapSecondBeforeMs = leapMs;
    if (!download)
        state.clockOffsetMs = leapMs - nowMs - 3000;
    state.memoryBeginMs = leapMs - 60000;
    state.memoryEndMs = leapMs + 60000;
    QVERIFY(fixture.createSourceOver(serial, 2000));
    QVERIFY(fixture.connectSource());
    LogCapture capture;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("memory.mseed"));
    QList<double> delivered;
    if (download) {
        fixture.source->downloadData({"BDF"}, QDateTime::fromMSecsSinceEpoch(leapMs - 4000, Qt::UTC), 8000.0, path);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.states(AcquisitionStateChanged), QList<int>({ACQUISITION_ON, ACQUISITION_OFF}),
                                  10000);
    } else {
        const DataSourceNode pressure = fixture.channelNode(QStringLiteral("BDF"));
        QVERIFY(pressure);
        connect(fixture.source.data(), &VR7DataSource::dataAvailable, this,
                [&delivered](const DataPacket& packet) { delivered << packet.timestamp; });
        ParamAcquisitionData realTime;
        realTime.mode = REAL_TIME_ACQ_MODE;
        fixture.source->startAcquisition(realTime, {{7, pressure}});
        QTRY_VERIFY_WITH_TIMEOUT(std::count_if(delivered.cbegin(), delivered.cend(),
                                               [leapMs](double ms) { return ms >= leapMs; }) >= 3,
                                 15000);
        fixture.source->stopAcquisition();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.source->getAcquisitionState(), ACQUISITION_OFF, 5000);
    }

    QVERIFY(!capture.contains(LogLevels::WarnToast, QStringLiteral("L'horloge du VR7 a sauté")));
    QVERIFY(!capture.contains(-1, QStringLiteral("répètent les temps")));
    // The record of the leap second is read at the midnight after it, as the library counts
    // time, and so is the next one.
    QList<Vr7SimulatorRecord> leapRecords;
    for (const Vr7SimulatorRecord& record : fixture.simulator->sentRecords()) {
        if (record.leapSecond)
            leapRecords << record;
    }
    QCOMPARE(leapRecords.size(), 1);
    if (!download) {
        QCOMPARE(delivered.count(double(leapMs)), 2);
        QCOMPARE(delivered.count(double(leapMs - 1000)), 1);
        QCOMPARE(delivered.count(double(leapMs + 1000)), 1);
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray records = file.readAll();
    QVERIFY(records.contains(leapRecords.first().packet.mid(8)));
    QVERIFY(capture.contains(LogLevels::InfoToast, QStringLiteral("Téléchargement terminé")));
}

HALVOREN_TEST_MAIN(TestVR7ClockSteps)
#include "tst_vr7clocksteps.moc"
