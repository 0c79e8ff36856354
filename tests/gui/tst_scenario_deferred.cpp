#include "HalvorenGuiTest.h"
#include "LogCapture.h"
#include "ProgramFixture.h"
#include "ScenarioFixture.h"

#include "actions/ActionManager.h"
#include "actions/StartAcquisitionAction.h"
#include "application/HalvorenApplication.h"
#include "mainwindow/MainWindow.h"
#include "selection/SelectionWidget.h"
#include "utils/qt/ProposedStart.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>

using namespace Halvoren::Core::Log;

// A deferred acquisition of a past hour and the memory download of the same hour, over the
// serial link and over TCP.
class TestScenarioDeferred : public ScenarioFixture
{
    Q_OBJECT

private Q_SLOTS:
    void deferredWindowAndMemoryDownloadAgree_data();
    void deferredWindowAndMemoryDownloadAgree();
    void defaultStartFollowsTheDeviceClock_data();
    void defaultStartFollowsTheDeviceClock();
    void memoryPageStartTurnsWithTheDeviceHour_data();
    void memoryPageStartTurnsWithTheDeviceHour();
};

void TestScenarioDeferred::deferredWindowAndMemoryDownloadAgree_data()
{
    QTest::addColumn<bool>("serial");
    QTest::newRow("serial") << true;
    QTest::newRow("tcp") << false;
}

void TestScenarioDeferred::deferredWindowAndMemoryDownloadAgree()
{
    // The simulated device answers from the window's thread, which draws the hour just
    // acquired when the download begins: on a loaded machine that takes longer than the 5 s
    // a device is given elsewhere.
    const int answerTimeoutMs = 30000;
    QFETCH(bool, serial);
    Vr7SimulatorState& state = m_simulator->state();
    const QDateTime start(QDate(2014, 6, 1), QTime(10, 0), Qt::UTC);
    state.memoryBeginMs = start.addSecs(-2 * 3600).toMSecsSinceEpoch();
    state.memoryEndMs = start.addSecs(2 * 3600).toMSecsSinceEpoch();
    state.samplesPerRecord = 200;
    state.windowRecordsPerTick = 256;
    state.streamTickMs = 5;
    if (serial) {
        // The simulator's terminal behind a fixed port name.
        QVERIFY(m_simulator->openPty());
        const QString port = m_folder->filePath(QStringLiteral("vr7"));
        QVERIFY(QFile::link(m_simulator->ptyPath(), port));
        addRecentSource({{QStringLiteral("Timeout"), answerTimeoutMs},
                         {QStringLiteral("AutoConnect"), true},
                         {QStringLiteral("Protocol"), QStringLiteral("RS232")},
                         {QStringLiteral("PortCom"), port},
                         {QStringLiteral("BaudRate"), 115200}});
    } else {
        QVERIFY(m_simulator->listenTcp());
        Configuration settings = tcpSettings();
        settings.insert(QStringLiteral("Timeout"), answerTimeoutMs);
        addRecentSource(settings);
    }
    connectFromRecentMenu();

    // The deferred acquisition of one hour of the past.
    selectForAcquisition({QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO")});
    m_simulator->clearHistory();
    auto* acquire = qobject_cast<StartAcquisitionAction*>(commands()->startAcquisitionAction());
    acquire->setAcquisitionMode(DIFFERED_TIME_ACQ_MODE);
    acquire->setStartTime(start);
    acquire->setDurationTime(QTime(1, 0));
    acquire->trigger();
    acquire->setAcquisitionMode(REAL_TIME_ACQ_MODE);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_ON, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(controller()->getDataSourceAcquisitionState(), ACQUISITION_OFF, 30000);
    QMap<QString, Samples> acquired;
    const qint64 first = start.toMSecsSinceEpoch();
    const qint64 last = start.addSecs(3600).toMSecsSinceEpoch();
    for (const Channel& channel : Channels) {
        // The last blocks may still be on their way to the containers.
        const PDataContainer container = dataManager()->getData(deviceNode(channel.code));
        QTRY_VERIFY_WITH_TIMEOUT(container && container->tEnd() >= last - 1000.0, 20000);
        Samples samples = samplesOf(container);
        const QString fault = compareWithSent(channel.code, samples);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The whole window came, gap-free.
        QCOMPARE(samples.chains, 1);
        const QString span = QStringLiteral("%1: %2 to %3, %4 samples, sent to %5")
                                 .arg(channel.code)
                                 .arg(QDateTime::fromMSecsSinceEpoch(qint64(samples.values.firstKey() * 1000.0 / samples.rate), Qt::UTC).toString(Qt::ISODateWithMs))
                                 .arg(QDateTime::fromMSecsSinceEpoch(qint64(samples.values.lastKey() * 1000.0 / samples.rate), Qt::UTC).toString(Qt::ISODateWithMs))
                                 .arg(samples.values.size())
                                 .arg(QDateTime::fromMSecsSinceEpoch(qint64(sentSamples(channel.code).values.lastKey() * 1000.0 / samples.rate), Qt::UTC).toString(Qt::ISODateWithMs));
        QVERIFY2(samples.values.firstKey() * 1000.0 / samples.rate <= first, qPrintable(span));
        QVERIFY2(samples.values.lastKey() * 1000.0 / samples.rate >= last - 1000.0 / samples.rate, qPrintable(span));
        acquired.insert(channel.code, samples);
    }

    // The memory page downloads the same hour of the same channels, and the device's log. The
    // file takes its name only once the download ends: a short download may be over between two
    // looks at its button, so the file is waited for, not the button's disabled spell.
    const QString output = m_folder->filePath(QStringLiteral("memory.mseed"));
    const QStringList ticked{QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO"), QStringLiteral("LOG")};
    LogCapture log;
    downloadFromTheMemoryPage(ticked, start, output);
    // A loaded machine takes a while over an hour of records; the warnings and errors logged
    // name a download that ended, or was refused, without its file.
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(output), qPrintable(log.linesFrom(LogLevels::Warn)), 120000);
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(page("VR7MemoryWidget"), "downloadPushButton")->isEnabled(), 20000);
    // The file holds, in order, every record the device sent of the ticked channels, as sent.
    QByteArray expectedRecords;
    for (const Vr7SimulatorRecord& record : m_simulator->sentRecords())
        if (ticked.contains(QString::fromLatin1(record.channel)))
            expectedRecords += record.packet.mid(8);
    {
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray records = file.readAll();
        QCOMPARE(records.size() / 512, expectedRecords.size() / 512);
        QVERIFY(records == expectedRecords);
    }
    selectChannels({QStringLiteral("BDF"), QStringLiteral("LDO"), QStringLiteral("LKO")}, Qt::Unchecked);
    disconnectWithTheCommand();

    // Imported: the same samples as the deferred acquisition over the window.
    const QMap<QString, NodeIdentifier> nodes = importFile(output);
    QCOMPARE(QStringList(nodes.keys()), (QStringList{"BDF", "LDO", "LKO", "LOG"}));
    for (const Channel& channel : Channels) {
        const NodeIdentifier node = nodes.value(channel.code);
        const Samples& deferred = acquired.value(channel.code);
        const double period = 1000.0 / deferred.rate;
        const qint64 from = std::llround(std::ceil(first / period));
        // The window's end is not part of it.
        const qint64 to = std::llround(std::ceil(last / period)) - 1;
        auto inWindow = [from, to](const Samples& samples) {
            QMap<qint64, double> values;
            for (auto it = samples.values.lowerBound(from); it != samples.values.cend() && it.key() <= to; ++it)
                values.insert(it.key(), it.value());
            return values;
        };
        QTRY_VERIFY_WITH_TIMEOUT(dataManager()->getData(node) && dataManager()->getData(node)->tEnd() >= last - 1000.0,
                                 10000);
        const Samples downloaded = samplesOf(dataManager()->getData(node));
        QCOMPARE(inWindow(downloaded).size(), int(to - from + 1));
        QCOMPARE(downloaded.offGrid, 0);
        QVERIFY2(inWindow(downloaded) == inWindow(deferred), qPrintable(channel.code));
    }
}

void TestScenarioDeferred::defaultStartFollowsTheDeviceClock_data()
{
    QTest::addColumn<qint64>("aheadMs");
    QTest::addColumn<bool>("typed");
    const qint64 day = 24 * 3600 * 1000LL;
    QTest::newRow("device days ahead") << 3 * day << false;
    QTest::newRow("device days behind") << -2 * day << false;
    QTest::newRow("device an hour ahead, a start typed") << 3600 * 1000LL << true;
}

// The deferred window is served by the device's clock: the dock proposes its default start by
// that clock once the device told it, and says by which clock it proposes; a start the
// operator typed stays as typed.
void TestScenarioDeferred::defaultStartFollowsTheDeviceClock()
{
    QFETCH(qint64, aheadMs);
    QFETCH(bool, typed);
    m_simulator->state().clockOffsetMs = aheadMs;
    // The proposal made between two moments, by a clock running offsetMs from the computer's:
    // the hour may turn meanwhile.
    const auto proposedBetween = [](const QDateTime& proposal, const QDateTime& before, qint64 offsetMs) {
        return proposal == ProposedStart::startFor(before.addMSecs(offsetMs))
               || proposal == ProposedStart::startFor(QDateTime::currentDateTimeUtc().addMSecs(offsetMs));
    };
    const QDateTime beforeWindow = QDateTime::currentDateTimeUtc();
    startWindow();
    auto* start = child<QDateTimeEdit>(m_program->window(), "startDateTimeEdit");
    auto* clock = child<QLabel>(m_program->window(), "startClockLabel");
    QVERIFY(start && clock);
    // Proposed by the computer's clock while no device is connected.
    QVERIFY(proposedBetween(start->dateTime(), beforeWindow, 0));
    QCOMPARE(clock->text(), QStringLiteral("Début proposé à l'heure de l'ordinateur (aucun appareil connecté)"));
    const QDateTime typedStart(QDate(2014, 6, 1), QTime(10, 0), Qt::UTC);
    if (typed)
        start->setDateTime(typedStart);

    const QDateTime beforeConnection = QDateTime::currentDateTimeUtc();
    connectOverTcp();
    // Ticking a channel asks the device its time.
    selectForAcquisition({QStringLiteral("BDF")});
    if (typed) {
        QTRY_VERIFY_WITH_TIMEOUT(controller()->getDataSourceDeviceTime().isValid(), 10000);
        QCOMPARE(start->dateTime(), typedStart);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(proposedBetween(start->dateTime(), beforeConnection, aheadMs), 10000);
    // In the words of the memory page, which proposes by the same clock.
    QCOMPARE(clock->text(), QStringLiteral("Début proposé à l'heure du VR7"));
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(page("VR7MemoryWidget"), "startClockLabel")->text(), clock->text(), 5000);
    // The device's time is the computer's run by the difference told, within the answer's second.
    const qint64 toldAheadMs = QDateTime::currentDateTimeUtc().msecsTo(controller()->getDataSourceDeviceTime());
    QVERIFY2(qAbs(toldAheadMs - aheadMs) < 5000, qPrintable(QString::number(toldAheadMs)));
}

void TestScenarioDeferred::memoryPageStartTurnsWithTheDeviceHour_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("away");
    for (const QString& link : {QStringLiteral("tcp"), QStringLiteral("serial")}) {
        QTest::addRow("%s, the Visualisation tab meanwhile", qPrintable(link)) << link << QStringLiteral("tab");
        QTest::addRow("%s, the Configuration page meanwhile", qPrintable(link)) << link << QStringLiteral("page");
        QTest::addRow("%s, the page left shown", qPrintable(link)) << link << QString();
    }
}

// A device about two hours ahead of the computer, its clock some seconds short of five
// minutes past a whole hour: the memory page reached as the operator reaches it, through the
// window's tab and the device's page list, proposes the device's last hour but one; once the
// device's clock passed the five minutes, the page shown again, or left shown, proposes the
// next one, and so does the deferred panel.
void TestScenarioDeferred::memoryPageStartTurnsWithTheDeviceHour()
{
    QFETCH(QString, link);
    QFETCH(QString, away);
    const qint64 hourMs = 3600 * 1000LL;
    const qint64 leadMs = 25 * 1000;
    const qint64 computerMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 turnMs = (computerMs / hourMs + 3) * hourMs;
    m_simulator->state().clockOffsetMs = turnMs + 300 * 1000 - leadMs - computerMs;
    connectOver(link);
    // Ticking a channel asks the device its time.
    selectForAcquisition({QStringLiteral("BDF")});
    QTRY_VERIFY_WITH_TIMEOUT(controller()->getDataSourceDeviceTime().isValid(), 10000);

    auto* tabs = child<QTabWidget>(m_program->window(), "tabWidget");
    QWidget* memory = page("VR7MemoryWidget");
    QVERIFY(tabs && memory);
    auto* pages = child<QListWidget>(page("VR7InternalWidget"), "listWidget");
    QVERIFY(pages);
    const auto clickTab = [tabs](const QString& text) {
        for (int index = 0; index < tabs->count(); ++index) {
            if (tabs->tabText(index).remove(QLatin1Char('&')) == text)
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        }
    };
    const auto clickPage = [pages](int row) {
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(pages->item(row)).center());
    };
    const int memoryRow = 5;
    clickTab(QStringLiteral("Gestion VR7D"));
    clickPage(memoryRow);
    QTRY_VERIFY_WITH_TIMEOUT(memory->isVisible(), 5000);

    auto* start = child<QDateTimeEdit>(memory, "startDateTimeEdit");
    auto* clock = child<QLabel>(memory, "startClockLabel");
    auto* deferredStart = child<QDateTimeEdit>(m_program->window()->findChild<SelectionWidget*>(), "startDateTimeEdit");
    const QDateTime before = QDateTime::fromMSecsSinceEpoch(turnMs - 2 * hourMs, Qt::UTC);
    const QDateTime after = QDateTime::fromMSecsSinceEpoch(turnMs - hourMs, Qt::UTC);
    // On a machine that took the lead to get there, the hour turned already.
    QVERIFY2(start->dateTime().toUTC() == before || start->dateTime().toUTC() == after,
             qPrintable(start->dateTime().toUTC().toString(Qt::ISODate)));
    QCOMPARE(clock->text(), QStringLiteral("Début proposé à l'heure du VR7"));

    if (away == QLatin1String("tab"))
        clickTab(QStringLiteral("Visualisation"));
    else if (away == QLatin1String("page"))
        clickPage(0);
    const auto deviceNowMs = [this] { return controller()->getDataSourceDeviceTime().toMSecsSinceEpoch(); };
    QTRY_VERIFY_WITH_TIMEOUT(deviceNowMs() > turnMs + 300 * 1000 + 2000, leadMs + 30000);
    if (away == QLatin1String("tab"))
        clickTab(QStringLiteral("Gestion VR7D"));
    else if (away == QLatin1String("page"))
        clickPage(memoryRow);
    QVERIFY(memory->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(start->dateTime().toUTC(), after, 5000);
    QCOMPARE(clock->text(), QStringLiteral("Début proposé à l'heure du VR7"));
    QTRY_COMPARE_WITH_TIMEOUT(deferredStart->dateTime().toUTC(), after, 5000);
}

HALVOREN_GUI_TEST_MAIN(TestScenarioDeferred)
#include "tst_scenario_deferred.moc"
