#include "NestedLoopProbe.h"
#include "VR7MaintenancePageFixture.h"
#include "utils/qt/ProposedStart.h"
#include "utils/qt/TypedTextGuard.h"
#include <QApplication>

namespace {
// A whole hour of records over the simulated link: the end waited for, with room for a loaded
// machine (13.6 s seen at a load of 20).
constexpr int downloadEndMs = 60000;
}

// The memory page: its tree of channels, the download of the ticked ones over the window shown,
// and the erasures confirmed and kept from a running download.
class TestVR7MemoryPage : public QObject, protected VR7MaintenancePageFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void memoryTreeListsTheChannelsAndTheirLog();
    void memoryDownloadOfTheTickedChannels();
    void memoryPageFollowsTheDevicesClock();
    void memoryPageOffersItsStartAgainWhenShown();
    void memoryPageSaysTheClockItFollowsNow();
    void tickAsksTheDevicesTime();
    void typedStartOutlivesTheDevicesTime_data();
    void typedStartOutlivesTheDevicesTime();
    void oneTimeAnswerGovernsTheDownload_data();
    void oneTimeAnswerGovernsTheDownload();
    void memoryWindowStartsAtTheSecondShown_data();
    void memoryWindowStartsAtTheSecondShown();
    void replaceIsAskedOnlyOfAWindowTheDeviceServes_data();
    void replaceIsAskedOnlyOfAWindowTheDeviceServes();
    void replaceIsAskedAgainOfALinkInTheFilesPlace();
    void heldDownloadEndsWithItsLinkOrItsPage_data();
    void heldDownloadEndsWithItsLinkOrItsPage();
    void memoryDownloadOfNoChannelAsksNothing();
    void outputThatCannotTakeTheFileSaysWhy_data();
    void outputThatCannotTakeTheFileSaysWhy();
    void erasingIsConfirmed_data();
    void erasingIsConfirmed();
    void nothingRestartsOrErasesDuringADownload();
    void focusComesBackToDownloadAtItsEnd_data();
    void focusComesBackToDownloadAtItsEnd();
};

void TestVR7MemoryPage::memoryTreeListsTheChannelsAndTheirLog()
{
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItemCount() > 0, 5000);
    QCOMPARE(treeLines(tree), QStringList({"VR7", "  NX", "    SX_LX", "      BDF [ ]", "      LDO [ ]", "      LKO [ ]",
                                           "      LOG [ ]"}));
    QVERIFY(tree->topLevelItem(0)->isExpanded());
}

void TestVR7MemoryPage::memoryDownloadOfTheTickedChannels()
{
    // The memory holds the whole hour downloaded.
    SimulatedVr7Memory::fill(m_device->simulator->state(), utcMs(0, 0), utcMs(0, 0) + 3600 * 1000,
                             SimulatedVr7Memory::PressureEnvironmentAndLog);
    // The page takes its default start at some moment in between: an hour may turn meanwhile.
    const QDateTime beforeThePage = QDateTime::currentDateTimeUtc();
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItemCount() > 0, 5000);
    QVERIFY(!download->isEnabled());

    // The default start: the whole hour before the one of five minutes ago.
    const QDateTime start = child<QDateTimeEdit>(page, "startDateTimeEdit")->dateTime().toUTC();
    const QDateTime afterThePage = QDateTime::currentDateTimeUtc();
    const auto hourBeforeFiveMinutesAgo = [](const QDateTime& now) {
        const QDateTime fiveMinutesAgo = now.addSecs(-300);
        return QDateTime(fiveMinutesAgo.date(), QTime(fiveMinutesAgo.time().hour(), 0), Qt::UTC).addSecs(-3600);
    };
    QVERIFY2(start == hourBeforeFiveMinutesAgo(beforeThePage) || start == hourBeforeFiveMinutesAgo(afterThePage),
             qPrintable(start.toString(Qt::ISODate)));

    const QString output = m_folder->filePath(QStringLiteral("memory.mseed"));
    child<QLineEdit>(page, "lineEditOutput")->setText(QStringLiteral("memory.mseed"));
    QVERIFY(!download->isEnabled());
    m_prompter->fileNames << output;
    QTest::mouseClick(child<QToolButton>(page, "toolButtonOutput"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(page, "lineEditOutput")->text(), output);
    QVERIFY(download->isEnabled());

    child<QDateTimeEdit>(page, "startDateTimeEdit")->setDateTime(QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC));
    // Each tick asks the device's time.
    QVERIFY(tickChannel(tree, "SX_LX", "BDF"));
    QVERIFY(tickChannel(tree, "SX_LX", "LOG"));
    // Noted as the page takes each news, after its own reaction: a short download on a busy
    // machine may begin and end between two polls of the button.
    bool disabledWhileRunning = false;
    bool buttonDisabledWhileRunning = false;
    connect(m_device->source, &VR7DataSource::availableStateChanged, this, [&] {
        const bool running = m_device->source->isDownloadingData();
        disabledWhileRunning = disabledWhileRunning || running;
        buttonDisabledWhileRunning = buttonDisabledWhileRunning || (running && !download->isEnabled());
    });
    const int first = m_device->sentenceCount();
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(buttonDisabledWhileRunning, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), downloadEndMs);
    QVERIFY(disabledWhileRunning);
    // The device's time first, which the window is judged by.
    QCOMPARE(m_device->sentencesSince(first),
             QList<QByteArray>({"PVR7QPPS", "HELLO", "SELECT ???", "TIME 2014,6,1,0,0,0 2014,6,1,1,0,0", "BYE"}));
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray records = file.readAll();
    QVERIFY(records.size() > 0);
    QCOMPARE(records.size() % 512, 0);
    // Only the ticked channels, the log records included.
    QSet<QByteArray> channels;
    for (int offset = 0; offset < records.size(); offset += 512)
        channels.insert(records.mid(offset + 15, 3));
    QCOMPARE(channels, QSet<QByteArray>({"BDF", "LOG"}));
}

void TestVR7MemoryPage::memoryPageFollowsTheDevicesClock()
{
    // A device a fortnight ahead of a station computer without network time.
    const qint64 aheadMs = 14 * 24 * 3600 * 1000LL;
    m_device->simulator->state().clockOffsetMs = aheadMs;
    // The whole hour before the one that held the time five minutes ago, on a clock that runs
    // offsetMs ahead of the computer's, which read `before` and `after` around the page's choice.
    const auto isDefaultStart = [](qint64 offsetMs, const QDateTime& shown, const QDateTime& before,
                                   const QDateTime& after) {
        const auto hourBeforeFiveMinutesAgo = [offsetMs](const QDateTime& computerNow) {
            const QDateTime fiveMinutesAgo = computerNow.addMSecs(offsetMs - 300 * 1000);
            return QDateTime(fiveMinutesAgo.date(), QTime(fiveMinutesAgo.time().hour(), 0), Qt::UTC).addSecs(-3600);
        };
        return shown.toUTC() == hourBeforeFiveMinutesAgo(before) || shown.toUTC() == hourBeforeFiveMinutesAgo(after);
    };
    // The operator goes straight to the memory page of a device that told nothing of its time
    // yet: one page for the download, another left as it came.
    const QDateTime beforeThePages = QDateTime::currentDateTimeUtc();
    VR7MemoryWidget page;
    VR7MemoryWidget untouched;
    auto* untouchedStart = child<QDateTimeEdit>(untouched, "startDateTimeEdit");
    auto* untouchedClock = child<QLabel>(untouched, "startClockLabel");
    QVERIFY(connectThrough(page, untouched));
    QVERIFY(isDefaultStart(0, untouchedStart->dateTime(), beforeThePages, QDateTime::currentDateTimeUtc()));
    QCOMPARE(untouchedClock->text(), QStringLiteral("Début proposé à l'heure de l'ordinateur (heure du VR7 inconnue)"));

    // The device's last hour but half an hour, weeks ahead of the computer's.
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    QVERIFY(tickChannel(tree, "SX_LX", "BDF"));
    const qint64 startMs = (QDateTime::currentMSecsSinceEpoch() + aheadMs - 90 * 60 * 1000LL) / 1000 * 1000;
    auto* startEdit = child<QDateTimeEdit>(page, "startDateTimeEdit");
    startEdit->setDateTime(QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC));
    QVERIFY(child<QLabel>(page, "startClockLabel")->isHidden());
    child<QSpinBox>(page, "durationSpinBox")->setValue(1);
    const QString output = m_folder->filePath(QStringLiteral("memory.mseed"));
    child<QLineEdit>(page, "lineEditOutput")->setText(output);
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);
    LogCapture capture;
    const int first = m_device->sentenceCount();
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!download->isEnabled(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), downloadEndMs);
    // The device's time is asked before its window is judged: the window is sent whole.
    QCOMPARE(m_device->sentencesSince(first).value(0), QByteArray("PVR7QPPS"));
    QVERIFY(!capture.contains(LogLevels::WarnToast, QStringLiteral("Impossible de télécharger")));
    // An hour of the pressure at 100 Hz, in records of a second.
    QCOMPARE(QFileInfo(output).size(), 3600 * 512);

    // Once the device told its time, the page left as it came offers the device's hours; the
    // operator's start stays his.
    QTRY_VERIFY_WITH_TIMEOUT(isDefaultStart(aheadMs, untouchedStart->dateTime(), beforeThePages,
                                            QDateTime::currentDateTimeUtc()),
                             5000);
    QCOMPARE(untouchedClock->text(), QStringLiteral("Début proposé à l'heure du VR7"));
    QCOMPARE(startEdit->dateTime().toUTC(), QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC));
    // So does a page made again.
    const QDateTime beforeAgain = QDateTime::currentDateTimeUtc();
    VR7MemoryWidget again;
    again.setDataSource(m_device->source);
    QVERIFY(isDefaultStart(aheadMs, child<QDateTimeEdit>(again, "startDateTimeEdit")->dateTime(), beforeAgain,
                           QDateTime::currentDateTimeUtc()));
}

// The page made while the device's time is some seconds short of five minutes past a whole
// hour: the hour its default start names turns while the page waits unseen. Shown, it offers
// the start of the device's time then.
void TestVR7MemoryPage::memoryPageOffersItsStartAgainWhenShown()
{
    const qint64 hourMs = 3600 * 1000LL;
    const qint64 leadMs = 20 * 1000;
    const qint64 computerMs = QDateTime::currentMSecsSinceEpoch();
    // A whole hour more than a day ahead of the computer's: the device's clock runs apart.
    const qint64 turnMs = (computerMs / hourMs + 30) * hourMs;
    m_device->simulator->state().clockOffsetMs = turnMs + 300 * 1000 - leadMs - computerMs;
    VR7MemoryWidget page;
    VR7MemoryWidget unseen;
    QVERIFY(connectThrough(page, unseen));
    auto* unseenStart = child<QDateTimeEdit>(unseen, "startDateTimeEdit");

    // A download of a window after the device's time asks it, and is refused.
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    QVERIFY(tickChannel(tree, "SX_LX", "BDF"));
    child<QDateTimeEdit>(page, "startDateTimeEdit")
        ->setDateTime(QDateTime::fromMSecsSinceEpoch(turnMs + 2 * hourMs, Qt::UTC));
    child<QLineEdit>(page, "lineEditOutput")->setText(m_folder->filePath(QStringLiteral("memory.mseed")));
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);
    QSignalSpy told(m_device->source, &VR7DataSource::deviceClockTold);
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(told.count() > 0, 10000);
    qint64 aheadMs = 0;
    QVERIFY(m_device->source->deviceClockAhead(&aheadMs));
    const auto deviceNow = [aheadMs] { return QDateTime::currentMSecsSinceEpoch() + aheadMs; };
    // On a machine that took the lead to get there, the hour turned already.
    const QDateTime before = QDateTime::fromMSecsSinceEpoch(turnMs - 2 * hourMs, Qt::UTC);
    const QDateTime after = QDateTime::fromMSecsSinceEpoch(turnMs - hourMs, Qt::UTC);
    QTRY_VERIFY_WITH_TIMEOUT(unseenStart->dateTime().toUTC() == before || unseenStart->dateTime().toUTC() == after,
                             5000);

    // Five minutes past the whole hour on the device's clock, and a margin.
    QTRY_VERIFY_WITH_TIMEOUT(deviceNow() > turnMs + 300 * 1000 + 2000, leadMs + 20000);
    unseen.show();
    QCOMPARE(unseenStart->dateTime().toUTC(), after);
    QCOMPARE(child<QLabel>(unseen, "startClockLabel")->text(), QStringLiteral("Début proposé à l'heure du VR7"));
}

// A device days ahead told its time, then stops answering: a page shown meanwhile says at once
// that its proposal follows the computer's clock, and proposes by it.
void TestVR7MemoryPage::memoryPageSaysTheClockItFollowsNow()
{
    const qint64 aheadMs = 3 * 24 * 3600 * 1000LL;
    m_device->simulator->state().clockOffsetMs = aheadMs;
    VR7MemoryWidget page;
    VR7MemoryWidget shown;
    QVERIFY(connectThrough(page, shown));
    shown.show();
    auto* shownStart = child<QDateTimeEdit>(shown, "startDateTimeEdit");
    auto* shownClock = child<QLabel>(shown, "startClockLabel");
    const auto proposedBy = [shownStart](qint64 offsetMs, const QDateTime& before) {
        return shownStart->dateTime() == ProposedStart::startFor(before.addMSecs(offsetMs))
               || shownStart->dateTime() == ProposedStart::startFor(QDateTime::currentDateTimeUtc().addMSecs(offsetMs));
    };

    // A download of a window after the device's time asks it, and is refused.
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    QVERIFY(tickChannel(tree, "SX_LX", "BDF"));
    child<QDateTimeEdit>(page, "startDateTimeEdit")
        ->setDateTime(QDateTime::currentDateTimeUtc().addMSecs(aheadMs).addDays(1));
    child<QLineEdit>(page, "lineEditOutput")->setText(m_folder->filePath(QStringLiteral("memory.mseed")));
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);
    const QDateTime beforeTold = QDateTime::currentDateTimeUtc();
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(shownClock->text(), QStringLiteral("Début proposé à l'heure du VR7"), 10000);
    QVERIFY(proposedBy(aheadMs, beforeTold));

    // The device freezes; the next download asks its time in vain, and stops there: its
    // window was chosen on a clock the page no longer shows. The banner names the silence.
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), downloadEndMs);
    m_device->simulator->state().frozen = true;
    LogCapture capture;
    const int first = m_device->sentenceCount();
    const QDateTime beforeForgotten = QDateTime::currentDateTimeUtc();
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(shownClock->text(),
                              QStringLiteral("Début proposé à l'heure de l'ordinateur (heure du VR7 inconnue)"), 15000);
    QVERIFY(proposedBy(0, beforeForgotten));
    QVERIFY(shownClock->isVisible());
    const QString refusal = QStringLiteral("Téléchargement non lancé : le VR7 n'a pas donné son heure (commande QPPS "
                                           "envoyée, aucune réponse du VR7 en ");
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::WarnToast, refusal), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 10000);
    QCOMPARE(m_device->sentencesSince(first), QList<QByteArray>{"PVR7QPPS"});
    QVERIFY(!capture.contains(-1, QStringLiteral("Erreur détectée lors du téléchargement")));
}

// Choosing records is choosing hours of the device's clock: a tick asks the device its time,
// and the start the page proposes follows it, days away from the computer's. A device that
// leaves the question unanswered leaves the proposal to the computer's clock, said in the log.
void TestVR7MemoryPage::tickAsksTheDevicesTime()
{
    const qint64 aheadMs = 3 * 24 * 3600 * 1000LL;
    m_device->simulator->state().clockOffsetMs = aheadMs;
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    auto* start = child<QDateTimeEdit>(page, "startDateTimeEdit");
    auto* clock = child<QLabel>(page, "startClockLabel");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    const QString computerClock = QStringLiteral("Début proposé à l'heure de l'ordinateur (heure du VR7 inconnue)");
    QCOMPARE(clock->text(), computerClock);

    LogCapture capture;
    const int first = m_device->sentenceCount();
    const QDateTime before = QDateTime::currentDateTimeUtc();
    findItem(tree, "SX_LX", "BDF")->setCheckState(0, Qt::Checked);
    QTRY_COMPARE_WITH_TIMEOUT(clock->text(), QStringLiteral("Début proposé à l'heure du VR7"), 5000);
    QVERIFY(start->dateTime() == ProposedStart::startFor(before.addMSecs(aheadMs))
            || start->dateTime() == ProposedStart::startFor(QDateTime::currentDateTimeUtc().addMSecs(aheadMs)));
    QCOMPARE(m_device->sentencesSince(first), QList<QByteArray>{"PVR7QPPS"});

    m_device->simulator->state().frozen = true;
    const int second = m_device->sentenceCount();
    findItem(tree, "SX_LX", "LDO")->setCheckState(0, Qt::Checked);
    QTRY_COMPARE_WITH_TIMEOUT(clock->text(), computerClock, 10000);
    QCOMPARE(m_device->sentencesSince(second), QList<QByteArray>{"PVR7QPPS"});
    QCOMPARE(capture.count(LogLevels::Warn, QStringLiteral("Le VR7 n'a pas donné son heure (commande QPPS envoyée, "
                                                           "aucune réponse du VR7 en 2000 ms) : le début proposé suit "
                                                           "l'heure de l'ordinateur")),
             1);
    // Nothing was asked by the operator: no banner of it.
    QVERIFY(!capture.contains(LogLevels::WarnToast, QStringLiteral("n'a pas donné son heure")));
}

void TestVR7MemoryPage::typedStartOutlivesTheDevicesTime_data()
{
    QTest::addColumn<bool>("refused");
    // A typo, Tab: the field keeps the text, marked.
    QTest::newRow("a refused text") << true;
    // The typing not ended yet: the field has not read the text.
    QTest::newRow("a text still being typed") << false;
}

// The operator types a start, then ticks a channel, which asks the device (three days ahead)
// its time: the start proposed by that time never takes the place of his text, nor of its
// refusal. Télécharger sends nothing while the field refuses his text, else the window typed.
void TestVR7MemoryPage::typedStartOutlivesTheDevicesTime()
{
    QFETCH(bool, refused);
    const qint64 aheadMs = 3 * 24 * 3600 * 1000LL;
    m_device->simulator->state().clockOffsetMs = aheadMs;
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    page.show();
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    auto* start = child<QDateTimeEdit>(page, "startDateTimeEdit");
    auto* clock = child<QLabel>(page, "startClockLabel");
    child<QLineEdit>(page, "lineEditOutput")->setText(m_folder->filePath(QStringLiteral("memory.mseed")));
    // Two hours before what the device's clock proposes: an hour its memory holds.
    const QDateTime typedStart = ProposedStart::startFor(QDateTime::currentDateTimeUtc().addMSecs(aheadMs)).addSecs(-7200);
    const QString typed = refused ? QStringLiteral("21/13/2026 10:00")
                                  : start->locale().toString(typedStart, start->displayFormat());
    start->setFocus();
    QTRY_VERIFY(start->hasFocus());
    start->selectAll();
    QTest::keyClick(start, Qt::Key_Backspace);
    QTest::keyClicks(start, typed);
    if (refused) {
        QTest::keyClick(start, Qt::Key_Tab);
        QVERIFY(!TypedTextGuard::refusalOf(start).isEmpty());
    }

    const QDateTime beforeTick = QDateTime::currentDateTimeUtc();
    findItem(tree, "SX_LX", "BDF")->setCheckState(0, Qt::Checked);
    QTRY_COMPARE_WITH_TIMEOUT(clock->text(), QStringLiteral("Début proposé à l'heure du VR7"), 5000);
    QCOMPARE(start->text(), typed);
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);
    const int first = m_device->sentenceCount();
    const int firstRecord = m_device->simulator->sentRecords().size();
    if (refused) {
        // Still marked as refused, and the press stops on it.
        QVERIFY(!TypedTextGuard::refusalOf(start).isEmpty());
        QCOMPARE(start->findChild<QLineEdit*>()->palette().color(QPalette::Text), QColor(Qt::red));
        QTest::mouseClick(download, Qt::LeftButton);
        QCOMPARE(m_prompter->texts(QStringLiteral("warning")).size(), 1);
        QCOMPARE(start->text(), typed);
        QVERIFY(download->isEnabled());
        QVERIFY2(m_device->sentencesSince(first).isEmpty(), m_device->sentencesSince(first).join(' ').constData());
        QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("memory.mseed"))));
        // Escape gives the text up: the start proposed by the device's time comes.
        QTRY_VERIFY(start->hasFocus());
        QTest::keyClick(start, Qt::Key_Escape);
        QVERIFY(TypedTextGuard::refusalOf(start).isEmpty());
        QVERIFY2(start->dateTime() == ProposedStart::startFor(beforeTick.addMSecs(aheadMs))
                     || start->dateTime() == ProposedStart::startFor(QDateTime::currentDateTimeUtc().addMSecs(aheadMs)),
                 qPrintable(start->text()));
        return;
    }
    // The press ends the typing: the window starts where the operator typed.
    QTest::mouseClick(download, Qt::LeftButton);
    QCOMPARE(start->dateTime().toUTC(), typedStart);
    QTRY_VERIFY_WITH_TIMEOUT(!download->isEnabled(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), downloadEndMs);
    const QList<Vr7SimulatorRecord> records = m_device->simulator->sentRecords().mid(firstRecord);
    QVERIFY(!records.isEmpty());
    double earliestMs = records.first().startTimeMs;
    for (const Vr7SimulatorRecord& record : records)
        earliestMs = qMin(earliestMs, record.startTimeMs);
    QVERIFY2(earliestMs <= typedStart.toMSecsSinceEpoch() && earliestMs > typedStart.toMSecsSinceEpoch() - 3000,
             qPrintable(QDateTime::fromMSecsSinceEpoch(qint64(earliestMs), Qt::UTC).toString(Qt::ISODateWithMs)));
}

void TestVR7MemoryPage::oneTimeAnswerGovernsTheDownload_data()
{
    // Pressed during the question a tick asked; else pressed twice during its own question.
    QTest::addColumn<bool>("ticked");
    QTest::newRow("a tick, then Télécharger") << true;
    QTest::newRow("Télécharger twice") << false;
}

// The device takes its time to tell its time, which stepped three days ahead since it last told
// it. A download asked meanwhile is judged on that one answer, never on the time told before:
// no second question, no refusal; the button rests from the press to the download's start.
void TestVR7MemoryPage::oneTimeAnswerGovernsTheDownload()
{
    QFETCH(bool, ticked);
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    // The device's time told as the computer's.
    QVERIFY(tickChannel(tree, "SX_LX", ticked ? "LDO" : "BDF"));
    if (ticked)
        findItem(tree, "SX_LX", "LDO")->setCheckState(0, Qt::Unchecked);
    const qint64 aheadMs = 3 * 24 * 3600 * 1000LL;
    Vr7SimulatorState& state = m_device->simulator->state();
    m_device->simulator->setClockOffset(aheadMs);
    // The device's last hour but one: after the computer's time, long before the device's.
    const qint64 startMs = (QDateTime::currentMSecsSinceEpoch() + aheadMs - 2 * 3600 * 1000LL) / 1000 * 1000;
    SimulatedVr7Memory::fill(state, startMs - 3600 * 1000, startMs + 3600 * 1000, SimulatedVr7Memory::PressureOnly);
    child<QDateTimeEdit>(page, "startDateTimeEdit")->setDateTime(QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC));
    const QString output = m_folder->filePath(QStringLiteral("memory.mseed"));
    child<QLineEdit>(page, "lineEditOutput")->setText(output);
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);
    // Half the link's time-out.
    state.answerDelaysMs.insert("PVR7QPPS", 1000);

    LogCapture capture;
    const int first = m_device->sentenceCount();
    if (ticked)
        findItem(tree, "SX_LX", "BDF")->setCheckState(0, Qt::Checked);
    else
        QTest::mouseClick(download, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_device->sentencesSince(first).contains("PVR7QPPS"), 5000);
    QCOMPARE(download->isEnabled(), ticked);
    QTest::mouseClick(download, Qt::LeftButton);
    QVERIFY(!download->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(m_device->sentencesSince(first).contains("BYE"), downloadEndMs);
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 10000);
    const QList<QByteArray> sent = m_device->sentencesSince(first);
    QCOMPARE(sent.mid(0, 3), QList<QByteArray>({"PVR7QPPS", "HELLO", "SELECT ???"}));
    QVERIFY2(sent.size() == 5 && sent.at(3).startsWith("TIME ") && sent.at(4) == "BYE", sent.join(' ').constData());
    QVERIFY2(!capture.contains(LogLevels::Error) && !capture.contains(LogLevels::WarnToast, QStringLiteral("Impossible")),
             qPrintable(capture.linesFrom(LogLevels::Warn)));
    // An hour of the pressure, in records of two seconds.
    QCOMPARE(QFileInfo(output).size(), 1800 * 512);
}

void TestVR7MemoryPage::memoryWindowStartsAtTheSecondShown_data()
{
    QTest::addColumn<bool>("edited");
    QTest::newRow("default start") << false;
    // The day moved back with the keyboard, the time left as it was.
    QTest::newRow("edited start") << true;
}

void TestVR7MemoryPage::memoryWindowStartsAtTheSecondShown()
{
    QFETCH(bool, edited);
    VR7MemoryWidget page;
    auto* startEdit = child<QDateTimeEdit>(page, "startDateTimeEdit");
    const QDateTime shown = startEdit->dateTime().toUTC();
    const QDateTime start = QDateTime(shown.date(), QTime(shown.time().hour(), shown.time().minute(),
                                                          shown.time().second()), Qt::UTC).addDays(edited ? -1 : 0);
    const qint64 startMs = start.toMSecsSinceEpoch();
    // Records of 2 s, the one holding the window's first instant ending on it: its last
    // sample is the window's first.
    SimulatedVr7Memory::fill(m_device->simulator->state(), startMs - 1990 - 200 * 1000, startMs + 2 * 3600 * 1000,
                             SimulatedVr7Memory::PressureOnly);
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    QVERIFY(tickChannel(tree, "SX_LX", "BDF"));
    const QString output = m_folder->filePath(QStringLiteral("memory.mseed"));
    child<QLineEdit>(page, "lineEditOutput")->setText(output);
    if (edited) {
        startEdit->setFocus();
        startEdit->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(startEdit, Qt::Key_Down);
        QCOMPARE(startEdit->dateTime().toUTC().date(), start.date());
    }
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!download->isEnabled(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), downloadEndMs);

    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray records = file.readAll();
    QCOMPARE(records.size(), 1801 * 512);
    QByteArray first;
    for (const Vr7SimulatorRecord& record : m_device->simulator->sentRecords()) {
        if (record.startTimeMs == startMs - 1990.0)
            first = record.packet.mid(8);
    }
    QCOMPARE(records.left(512), first);
}

void TestVR7MemoryPage::replaceIsAskedOnlyOfAWindowTheDeviceServes_data()
{
    QTest::addColumn<qint64>("aheadMs");           // the device's clock less the computer's
    QTest::addColumn<qint64>("startFromComputerMs"); // the window's start less the computer's time
    QTest::addColumn<bool>("timeAnswered");         // the device answers the question of its time
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("replace");              // the operator's answer, when asked
    QTest::addColumn<QString>("outcome");           // "written", "left" (by the operator), "refused"

    const qint64 hour = 3600 * 1000LL;
    const qint64 days = 3 * 24 * hour;
    // The computer's last hour but one: the device, days behind, has not reached it.
    QTest::newRow("window after the device's time") << -days << -2 * hour << true << true << true << "refused";
    // The device's last hour but one, days after the computer's time.
    QTest::newRow("device ahead, file there, replaced") << days << days - 2 * hour << true << true << true << "written";
    QTest::newRow("device ahead, file there, kept") << days << days - 2 * hour << true << true << false << "left";
    QTest::newRow("device behind, file there, replaced") << -days << -days - 2 * hour << true << true << true
                                                         << "written";
    QTest::newRow("device ahead, no file") << days << days - 2 * hour << true << false << false << "written";
    QTest::newRow("device time unanswered") << days << days - 2 * hour << false << true << true << "refused";
}

// Whether a download may replace its file is asked once the device told its time and the
// window is one it can serve: never of a window it refuses, nor while its time is unknown. The
// question leaves the window's thread going; the source holds the download, its buttons resting,
// until the answer.
void TestVR7MemoryPage::replaceIsAskedOnlyOfAWindowTheDeviceServes()
{
    QFETCH(qint64, aheadMs);
    QFETCH(qint64, startFromComputerMs);
    QFETCH(bool, timeAnswered);
    QFETCH(bool, fileThere);
    QFETCH(bool, replace);
    QFETCH(QString, outcome);

    Vr7SimulatorState& state = m_device->simulator->state();
    state.clockOffsetMs = aheadMs;
    const qint64 startMs = (QDateTime::currentMSecsSinceEpoch() + startFromComputerMs) / 1000 * 1000;
    SimulatedVr7Memory::fill(state, startMs - 3600 * 1000, startMs + 3600 * 1000, SimulatedVr7Memory::PressureOnly);
    if (!timeAnswered)
        state.answerOverrides.insert("PVR7QPPS", QByteArray());
    // Straight to the page, as the operator goes: the device told nothing of its time yet.
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    {
        // A tick asks the device's time: the mark goes in without it, the press alone asks.
        const QSignalBlocker quiet(tree);
        findItem(tree, "SX_LX", "BDF")->setCheckState(0, Qt::Checked);
    }
    child<QDateTimeEdit>(page, "startDateTimeEdit")->setDateTime(QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC));
    const QString output = m_folder->filePath(QStringLiteral("memory.mseed"));
    if (fileThere)
        writeFile(QStringLiteral("memory.mseed"), "former download");
    child<QLineEdit>(page, "lineEditOutput")->setText(output);
    auto* download = child<QPushButton>(page, "downloadPushButton");
    const QList<QPushButton*> erase = {child<QPushButton>(page, "eraseDataPushButton"),
                                       child<QPushButton>(page, "eraseAllPushButton")};
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);
    qint64 toldAheadMs = 0;
    QVERIFY(!m_device->source->deviceClockAhead(&toldAheadMs));

    LogCapture log;
    m_prompter->holdConfirmations = true;
    // What the device had been sent when the question showed.
    QList<QByteArray> sentAtQuestion;
    m_prompter->whileShown = [&](const ScriptedVR7Prompter::Question&) { sentAtQuestion = m_device->sentencesSince(0); };
    const int first = m_device->sentenceCount();
    const NestedLoopProbe atPress;
    QTest::mouseClick(download, Qt::LeftButton);
    QVERIFY(!atPress.fired());
    // Nothing is asked about the file before the device told its time.
    QCOMPARE(m_prompter->texts("confirm"), QStringList());
    QVERIFY(!download->isEnabled());

    const bool asked = outcome != QLatin1String("refused") && fileThere;
    if (asked) {
        QTRY_VERIFY_WITH_TIMEOUT(m_prompter->heldAnswer, 10000);
        QCOMPARE(m_prompter->texts("confirm"),
                 QStringList{QStringLiteral("Le fichier %1 existe déjà. Voulez-vous le remplacer ?")
                                 .arg(QDir::toNativeSeparators(output))});
        // Asked once the device answered with its time, and nothing more sent while it is open.
        QCOMPARE(sentAtQuestion.mid(first), QList<QByteArray>{"PVR7QPPS"});
        QVERIFY(m_device->source->deviceClockAhead(&toldAheadMs));
        QVERIFY2(qAbs(toldAheadMs - aheadMs) < 10000, qPrintable(QString::number(toldAheadMs)));
        QCOMPARE(m_device->sentencesBeforeMarker(first), QList<QByteArray>{"PVR7QPPS"});
        QVERIFY(!download->isEnabled());
        for (QPushButton* button : erase)
            QVERIFY2(!button->isEnabled(), button->objectName().toLatin1().constData());
        const NestedLoopProbe atAnswer;
        std::exchange(m_prompter->heldAnswer, nullptr)(replace);
        QVERIFY(!atAnswer.fired());
    }

    if (outcome == QLatin1String("written"))
        QTRY_VERIFY_WITH_TIMEOUT(m_device->sentencesSince(first).contains("BYE"), downloadEndMs);
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled() && !m_device->source->isDownloadAsked()
                                 && !m_device->source->isDownloadingData(),
                             downloadEndMs);
    for (QPushButton* button : erase)
        QVERIFY2(button->isEnabled(), button->objectName().toLatin1().constData());
    QCOMPARE(m_prompter->texts("confirm").size(), asked ? 1 : 0);
    QVERIFY(!m_prompter->heldAnswer);

    QFile file(output);
    if (outcome == QLatin1String("written")) {
        QList<QByteArray> sent = m_device->sentencesSince(first);
        sent.removeAll(VR7LinkMarker::Sentence);
        // One time answer, then the window.
        QCOMPARE(sent.mid(0, 3), QList<QByteArray>({"PVR7QPPS", "HELLO", "SELECT ???"}));
        QVERIFY2(sent.size() == 5 && sent.at(3).startsWith("TIME ") && sent.at(4) == "BYE", sent.join(' ').constData());
        // An hour of the pressure, in records of two seconds.
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(output).size(), qint64(1800 * 512), 5000);
        return;
    }
    QList<QByteArray> sent = m_device->sentencesBeforeMarker(first);
    sent.removeAll(VR7LinkMarker::Sentence);
    QCOMPARE(sent, QList<QByteArray>{"PVR7QPPS"});
    if (outcome == QLatin1String("refused")) {
        const QString why = timeAnswered ? QStringLiteral("après l'heure du VR7")
                                         : QStringLiteral("le VR7 n'a pas donné son heure");
        QVERIFY2(log.contains(LogLevels::WarnToast, why), qPrintable(log.linesFrom(LogLevels::Warn)));
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("former download"));
}

// Agreed while a link took the file's place: the answer was about the file, so the question
// comes again, and a No leaves the link and its target alone; a name that is a link already is
// asked about with where it leads.
void TestVR7MemoryPage::replaceIsAskedAgainOfALinkInTheFilesPlace()
{
    SimulatedVr7Memory::fill(m_device->simulator->state(), utcMs(0, 0), utcMs(0, 0) + 70 * 60 * 1000,
                             SimulatedVr7Memory::PressureOnly);
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    QVERIFY(tickChannel(tree, "SX_LX", "BDF"));
    child<QDateTimeEdit>(page, "startDateTimeEdit")->setDateTime(QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC));
    const QString output = writeFile(QStringLiteral("memory.mseed"), "former download");
    child<QLineEdit>(page, "lineEditOutput")->setText(output);
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);

    const QString other = writeFile(QStringLiteral("autre.mseed"), "another file");
    m_prompter->whileShown = [&](const ScriptedVR7Prompter::Question&) {
        if (QFileInfo(output).isSymLink())
            return;
        QFile::remove(output);
        QFile::link(other, output);
    };
    m_prompter->confirmations = {true, false};
    const int first = m_device->sentenceCount();
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_prompter->texts("confirm").size(), 2, 10000);
    m_prompter->whileShown = nullptr;
    const QString leadsTo = QDir::toNativeSeparators(other);
    QCOMPARE(m_prompter->texts("confirm").last(),
             QStringLiteral("Pendant la question, %1 est devenu un lien symbolique vers %2 : le remplacer écrirait "
                            "dans %2. Voulez-vous remplacer %2 ?")
                 .arg(QDir::toNativeSeparators(output), leadsTo));
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled() && !m_device->source->isDownloadAsked(), 5000);
    QCOMPARE(m_device->sentencesBeforeMarker(first), QList<QByteArray>{"PVR7QPPS"});
    QVERIFY(QFileInfo(output).isSymLink());
    QFile otherFile(other);
    QVERIFY(otherFile.open(QIODevice::ReadOnly));
    QCOMPARE(otherFile.readAll(), QByteArray("another file"));
    otherFile.close();

    // Already a link: the first question says where it leads.
    m_prompter->confirmations = {false};
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_prompter->texts("confirm").size(), 3, 10000);
    QCOMPARE(m_prompter->texts("confirm").last(),
             QStringLiteral("Le fichier %1 existe déjà : c'est un lien symbolique vers %2, le remplacer écrirait dans "
                            "%2. Voulez-vous remplacer %2 ?")
                 .arg(QDir::toNativeSeparators(output), leadsTo));
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled() && !m_device->source->isDownloadAsked(), 5000);
    QVERIFY(otherFile.open(QIODevice::ReadOnly));
    QCOMPARE(otherFile.readAll(), QByteArray("another file"));
}

void TestVR7MemoryPage::heldDownloadEndsWithItsLinkOrItsPage_data()
{
    QTest::addColumn<bool>("linkLost"); // else the page goes
    QTest::newRow("link lost, then yes") << true;
    QTest::newRow("page closed") << false;
}

// While the question about the file is open the source holds the download: a link lost
// meanwhile ends it, told, and the Yes that comes later starts nothing on the next link; a page
// that goes with its question lets the source go.
void TestVR7MemoryPage::heldDownloadEndsWithItsLinkOrItsPage()
{
    QFETCH(bool, linkLost);
    Vr7SimulatorState& state = m_device->simulator->state();
    SimulatedVr7Memory::fill(state, utcMs(0, 0), utcMs(0, 0) + 70 * 60 * 1000, SimulatedVr7Memory::PressureOnly);
    QScopedPointer<VR7MemoryWidget> page(new VR7MemoryWidget);
    QVERIFY(connectThrough(*page));
    auto* tree = child<QTreeWidget>(*page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    QVERIFY(tickChannel(tree, "SX_LX", "BDF"));
    child<QDateTimeEdit>(*page, "startDateTimeEdit")->setDateTime(QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC));
    const QString output = writeFile(QStringLiteral("memory.mseed"), "former download");
    child<QLineEdit>(*page, "lineEditOutput")->setText(output);
    auto* download = child<QPushButton>(*page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);

    LogCapture log;
    m_prompter->holdConfirmations = true;
    const int first = m_device->sentenceCount();
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_prompter->heldAnswer, 10000);
    QVERIFY(m_device->source->isDownloadAsked());
    const std::function<void(bool)> answer = std::exchange(m_prompter->heldAnswer, nullptr);

    if (linkLost) {
        m_device->simulator->closeConnection();
        QTRY_VERIFY_WITH_TIMEOUT(!m_device->source->isDownloadAsked(), 10000);
        QCOMPARE(log.count(LogLevels::WarnToast,
                           QStringLiteral("Téléchargement non lancé : la liaison avec le VR7 a été perdue avant la "
                                          "réponse au sujet du fichier de sortie")),
                 1);
        QVERIFY(m_device->connectSource());
        const int again = m_device->sentenceCount();
        answer(true);
        QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 10000);
        QVERIFY(startingWith(m_device->sentencesBeforeMarker(again), "HELLO").isEmpty());
        QVERIFY(!m_device->source->isDownloadingData());
    } else {
        // The box goes with the page, unanswered.
        page.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!m_device->source->isDownloadAsked(), 10000);
        QCOMPARE(m_device->sentencesBeforeMarker(first), QList<QByteArray>{"PVR7QPPS"});
    }
    QVERIFY(m_device->source->isAvailable());
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("former download"));
}

// The refusal for want of a channel comes alone: no question about a file it would not write.
void TestVR7MemoryPage::memoryDownloadOfNoChannelAsksNothing()
{
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    const QString output = writeFile(QStringLiteral("memory.mseed"), "former download");
    child<QLineEdit>(page, "lineEditOutput")->setText(output);
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);

    LogCapture log;
    const int first = m_device->sentenceCount();
    m_prompter->confirmations = {true};
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(LogLevels::WarnToast, QStringLiteral("aucune voie choisie")), 5000);
    QCOMPARE(m_prompter->texts("confirm").size(), 0);
    QCOMPARE(m_device->sentencesBeforeMarker(first), QList<QByteArray>());
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("former download"));
}

void TestVR7MemoryPage::outputThatCannotTakeTheFileSaysWhy_data()
{
    QTest::addColumn<QString>("typed"); // "<folder>" stands for the test's folder
    QTest::addColumn<QString>("told");  // empty: the download is open

    QTest::newRow("nothing") << QString() << QStringLiteral("Choisissez le fichier miniSEED de sortie.");
    QTest::newRow("a name alone") << QStringLiteral("memory.mseed")
                                  << QStringLiteral("Le chemin de sortie doit être complet (depuis la racine).");
    QTest::newRow("a folder") << QStringLiteral("<folder>")
                              << QStringLiteral("Le chemin de sortie est un dossier : ajoutez-y le nom du fichier.");
    QTest::newRow("in a missing folder") << QStringLiteral("<folder>/missing/memory.mseed")
                                         << QStringLiteral("Le dossier du fichier de sortie n'existe pas.");
    QTest::newRow("a file") << QStringLiteral("<folder>/memory.mseed") << QString();
}

// A path that cannot take the download keeps "Télécharger" closed and says why in its tool
// tip: a folder typed where a file is awaited is the operator's likely slip.
void TestVR7MemoryPage::outputThatCannotTakeTheFileSaysWhy()
{
    QFETCH(QString, typed);
    QFETCH(QString, told);
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    child<QLineEdit>(page, "lineEditOutput")->setText(typed.replace(QStringLiteral("<folder>"), m_folder->path()));
    auto* download = child<QPushButton>(page, "downloadPushButton");
    // The page takes the connection's news as it comes, off the test's call.
    QTRY_COMPARE_WITH_TIMEOUT(download->toolTip(), told, 5000);
    QCOMPARE(download->isEnabled(), told.isEmpty());
}

void TestVR7MemoryPage::erasingIsConfirmed_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QByteArray>("sentence");

    QTest::newRow("data, refused") << "eraseDataPushButton" << QList<bool>({false}) << 1 << QByteArray();
    QTest::newRow("data") << "eraseDataPushButton" << QList<bool>({true}) << 1 << QByteArray("PVR7WIPE,DATA");
    QTest::newRow("all, refused first") << "eraseAllPushButton" << QList<bool>({false}) << 1 << QByteArray();
    QTest::newRow("all, refused second") << "eraseAllPushButton" << QList<bool>({true, false}) << 2 << QByteArray();
    QTest::newRow("all") << "eraseAllPushButton" << QList<bool>({true, true}) << 2 << QByteArray("PVR7WIPE,ALL");
}

void TestVR7MemoryPage::erasingIsConfirmed()
{
    QFETCH(QString, button);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(QByteArray, sentence);

    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    auto* erase = child<QPushButton>(page, button.toLatin1().constData());
    QTRY_VERIFY_WITH_TIMEOUT(erase->isEnabled(), 5000);
    const int first = m_device->sentenceCount();
    m_prompter->confirmations = answers;
    QTest::mouseClick(erase, Qt::LeftButton);
    QCOMPARE(m_prompter->texts("confirm").size(), questions);
    if (sentence.isEmpty()) {
        QVERIFY(startingWith(m_device->sentencesBeforeMarker(first), "PVR7WIPE").isEmpty());
        QCOMPARE(m_device->source->getConnectionState(), CONNECTED);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(m_device->sentencesSince(first).contains(sentence), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_device->source->getConnectionState(), DISCONNECTED, 5000);
    }
}

void TestVR7MemoryPage::nothingRestartsOrErasesDuringADownload()
{
    Vr7SimulatorState& state = m_device->simulator->state();
    // A long window streamed slowly: the download outlasts the checks below.
    state.memoryBeginMs = utcMs(0, 0);
    state.memoryEndMs = utcMs(50, 0);
    state.samplesPerRecord = 100;
    state.windowRecordsPerTick = 1;
    state.streamTickMs = 50;
    VR7MemoryWidget memory;
    VR7RebootWidget reboot;
    QVERIFY(connectThrough(memory, reboot));
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(memory, "eraseDataPushButton")->isEnabled(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(reboot, "rebootVR7PushButton")->isEnabled(), 5000);

    QMetaObject::invokeMethod(m_device->source, "downloadData", Qt::QueuedConnection, Q_ARG(QStringList, {"BDF"}),
                              Q_ARG(QDateTime, QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC)),
                              Q_ARG(double, 3600000.0), Q_ARG(QString, m_folder->filePath(QStringLiteral("long.mseed"))));
    QTRY_VERIFY_WITH_TIMEOUT(m_device->source->isDownloadingData(), 5000);
    for (const char* button : {"eraseDataPushButton", "eraseAllPushButton"})
        QTRY_VERIFY_WITH_TIMEOUT(!child<QPushButton>(memory, button)->isEnabled(), 5000);
    for (const char* button : {"rebootVR7PushButton", "rebootPPSCardPushButton", "rebootK4RCardPushButton"})
        QTRY_VERIFY_WITH_TIMEOUT(!child<QPushButton>(reboot, button)->isEnabled(), 5000);

    // Asked all the same, the data source refuses.
    LogCapture capture;
    const int first = m_device->sentenceCount();
    for (const char* slot : {"eraseVR7DataMemory", "eraseVR7AllMemory", "rebootDevice", "rebootPPSCard", "rebootK4RCard"})
        QMetaObject::invokeMethod(m_device->source, slot, Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(LogLevels::WarnToast), 5, 5000);
    QVERIFY(startingWith(m_device->sentencesSince(first), "PVR7").isEmpty());
    QVERIFY(m_device->source->isDownloadingData());
    QCOMPARE(m_device->source->getConnectionState(), CONNECTED);
}

void TestVR7MemoryPage::focusComesBackToDownloadAtItsEnd_data()
{
    QTest::addColumn<bool>("stopped");
    // The operator puts the focus on the output field while the download runs.
    QTest::addColumn<bool>("moved");
    QTest::newRow("done") << false << false;
    QTest::newRow("stopped") << true << false;
    QTest::newRow("stopped, focus moved meanwhile") << true << true;
}

// Télécharger, pressed from the keyboard, is disabled while its download runs: the focus
// comes back to it at the end, unless the operator put it elsewhere meanwhile.
void TestVR7MemoryPage::focusComesBackToDownloadAtItsEnd()
{
    QFETCH(bool, stopped);
    QFETCH(bool, moved);
    Vr7SimulatorState& state = m_device->simulator->state();
    SimulatedVr7Memory::fill(state, utcMs(0, 0), utcMs(0, 0) + 3600 * 1000, SimulatedVr7Memory::PressureEnvironmentAndLog);
    if (stopped) {
        // Streamed slowly: the download outlasts the operator's moves.
        state.windowRecordsPerTick = 1;
        state.streamTickMs = 20;
    }
    VR7MemoryWidget page;
    QVERIFY(connectThrough(page));
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto* tree = child<QTreeWidget>(page, "treeWidget");
    QTRY_VERIFY_WITH_TIMEOUT(findItem(tree, "SX_LX", "BDF"), 5000);
    QVERIFY(tickChannel(tree, "SX_LX", "BDF"));
    child<QDateTimeEdit>(page, "startDateTimeEdit")->setDateTime(QDateTime::fromMSecsSinceEpoch(utcMs(0, 0), Qt::UTC));
    child<QSpinBox>(page, "durationSpinBox")->setValue(1);
    auto* output = child<QLineEdit>(page, "lineEditOutput");
    output->setText(m_folder->filePath(QStringLiteral("memory.mseed")));
    auto* download = child<QPushButton>(page, "downloadPushButton");
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 5000);
    download->setFocus(Qt::TabFocusReason);
    QVERIFY(download->hasFocus());
    // Noted as the page takes the news: a whole window may come and go between two polls.
    bool disabled = false;
    connect(m_device->source, &VR7DataSource::availableStateChanged, this,
            [&] { disabled = disabled || !download->isEnabled(); });

    QTest::keyClick(download, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(disabled, 10000);
    if (stopped) {
        QTRY_VERIFY_WITH_TIMEOUT(m_device->simulator->sentRecords().size() >= 3, 10000);
        QVERIFY(!download->isEnabled());
        if (moved)
            output->setFocus(Qt::MouseFocusReason);
        QMetaObject::invokeMethod(m_device->source, "stopAcquisition", Qt::QueuedConnection);
    }
    QTRY_VERIFY_WITH_TIMEOUT(download->isEnabled(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_device->source->isDownloadingData(), 5000);
    QCoreApplication::processEvents();
    QWidget* expected = moved ? static_cast<QWidget*>(output) : download;
    QVERIFY2(QApplication::focusWidget() == expected,
             QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toLatin1().constData() : "none");
}

HALVOREN_TEST_MAIN(TestVR7MemoryPage)
#include "tst_vr7memorypage.moc"
