/*
 * Drives the magnet page of the VR7 against a simulated device, with scripted answers standing in
 * for the operator. Each test run gets a fresh prompter and device, and bind() links a page to the
 * source and waits until its adjustment button can be clicked. From there a contact letter set in
 * the simulator's state travels through a query to the source's internal state, then to the page's
 * text and coloured indicator. The guided adjustment is followed from inside its own boxes: a
 * handler changes what the device reports while a question is open, and the questions asked are
 * compared in order at the end.
 */
#include "ScriptedVR7Prompter.h"
#include "TestSetup.h"
#include "VR7ThreadedSource.h"

#include "InternalWidgets/VR7MagnetPositionWidget.h"
#include "records/VR7InternalState.h"
#include "Widgets/TimerProgressBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

// The magnet page against the simulated VR7: the indicator, and the guided adjustment with
// the operator's answers scripted.

namespace {

// These texts are compared whole with what the page shows, spelling and accents included. The
// handler in adjustment() also recognises a box by its text, so a wording changed in the page must
// be changed here too.
const QString Title = QStringLiteral("Ajustement de l'aimant");
const QString TurnUntilGreen = QStringLiteral("Dévisser l'aimant jusqu'a ce que l'indicateur soit vert, puis cliquez sur OK.");
const QString TurnUntilRed = QStringLiteral("Dévisser l'aimant jusqu'a ce que l'indicateur soit rouge, puis cliquez sur OK.");
const QString HalfTurn = QStringLiteral("Dévisser l'aimant d'un demi-tour, puis cliquez sur OK.");
const QString Correct = QStringLiteral("La position de l'aimant est correcte.");
const QString StillAgainstStop = QStringLiteral("L'aimant est toujours en butée, la procédure doit être récommencée.");
const QString NotReceived = QStringLiteral("La position de l'aimant n'a pas été reçue...");
const QString AgainstStopText = QStringLiteral("Aimant en butée");
const QString NormalText = QStringLiteral("Aimant en position normal");

// Returned as an image because QImage compares by pixels, which QPixmap does not offer.
QImage indicator(QWidget& page)
{
    return page.findChild<QLabel*>(QStringLiteral("magnetPositionImgLabel"))->pixmap(Qt::ReturnByValue).toImage();
}

QImage resource(const char* colour)
{
    return QPixmap(QStringLiteral(":/vr7/icones/%1.png").arg(QLatin1String(colour))).toImage();
}

// Returns once the bar's one-second timer, if it runs, has ticked again, however late a loaded
// machine runs it: a thread's timers run in the order they fall due, and this one falls due
// after the bar's, which a coarse timer runs at most 5 % late.
bool passTheBarsNextSecond()
{
    QTimer after;
    // A coarse timer may also fire 5 % early: 1100 ms could become 1045 ms, before a bar's tick
    // that came at 1050 ms.
    after.setTimerType(Qt::PreciseTimer);
    after.setSingleShot(true);
    QSignalSpy passed(&after, &QTimer::timeout);
    after.start(1100);
    // The wait runs the event loop, which is what lets the bar's own timer tick. The 60 s are only
    // a ceiling for a loaded machine.
    return passed.wait(60000);
}

} // namespace

class TestVR7MagnetPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every data row as well, so neither questions asked nor a contact
    // letter carry over from one row to the next.
    void init();
    void cleanup();

    void countdownBarCountsTheSecondsLeft();
    void indicatorFollowsTheDevice_data();
    void indicatorFollowsTheDevice();
    void adjustmentIsRefusedWhileTheDeviceIsBusy();
    void adjustment_data();
    void adjustment();

private:
    bool bind(VR7MagnetPositionWidget& page);

    QScopedPointer<VR7ThreadedSource> m_device;
    QScopedPointer<ScriptedVR7Prompter> m_prompter;
};

void TestVR7MagnetPage::init()
{
    m_prompter.reset(new ScriptedVR7Prompter);
    m_device.reset(new VR7ThreadedSource);
}

void TestVR7MagnetPage::cleanup()
{
    m_device.reset();
    m_prompter.reset();
}

// Gives false as soon as a step fails. The page must outlive the wait, and a contact letter the
// page should find on connection has to be set in the simulator beforehand.
bool TestVR7MagnetPage::bind(VR7MagnetPositionWidget& page)
{
    if (!m_device->createTcpSource())
        return false;
    // The page gets its source before the connection is made, so it sees the connection happen.
    page.setDataSource(m_device->source);
    if (!m_device->connectSource())
        return false;
    auto* adjust = page.findChild<QPushButton*>(QStringLiteral("startAdjustPushButton"));
    return QTest::qWaitFor([adjust] { return adjust->isEnabled(); }, 5000);
}

void TestVR7MagnetPage::countdownBarCountsTheSecondsLeft()
{
    TimerProgressBar bar;
    bar.setRange(0, 3);
    bar.setValue(1);
    // The text shows the maximum less the value: 3 - 1 = 2 s.
    QCOMPARE(bar.text(), QStringLiteral("Mise à jour dans 2 s"));
    // Starting puts the value back to 0, whatever was set before, hence 3 s again.
    bar.startCountdown();
    QCOMPARE(bar.text(), QStringLiteral("Mise à jour dans 3 s"));
    QTRY_COMPARE_WITH_TIMEOUT(bar.text(), QStringLiteral("Mise à jour dans 0 s"), 5000);
    // Past the maximum it stays at 0 s until reset.
    QVERIFY(passTheBarsNextSecond());
    QCOMPARE(bar.text(), QStringLiteral("Mise à jour dans 0 s"));
    // A reset does not stop the countdown: 2 s is reached below without another start.
    bar.resetCountdown();
    QCOMPARE(bar.text(), QStringLiteral("Mise à jour dans 3 s"));
    QTRY_COMPARE_WITH_TIMEOUT(bar.text(), QStringLiteral("Mise à jour dans 2 s"), 3000);
    // Stopping freezes the text where it stands instead of returning it to 3 s.
    bar.stopCountdown();
    QVERIFY(passTheBarsNextSecond());
    QCOMPARE(bar.text(), QStringLiteral("Mise à jour dans 2 s"));
}

void TestVR7MagnetPage::indicatorFollowsTheDevice_data()
{
    QTest::addColumn<QByteArray>("contact");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");

    QTest::newRow("against its stop") << QByteArray("L") << AgainstStopText << "red";
    QTest::newRow("normal") << QByteArray("H") << NormalText << "green";
    QTest::newRow("unknown") << QByteArray("X") << QString() << "gray";
}

void TestVR7MagnetPage::indicatorFollowsTheDevice()
{
    QFETCH(QByteArray, contact);
    QFETCH(QString, text);
    QFETCH(QString, colour);

    VR7MagnetPositionWidget page;
    auto* state = page.findChild<QLineEdit*>(QStringLiteral("magnetPositionLineEdit"));
    // Without a source the page shows the same grey as for an unknown contact, and no adjustment
    // can be started.
    QCOMPARE(indicator(page), resource("gray"));
    QVERIFY(!page.findChild<QPushButton*>(QStringLiteral("startAdjustPushButton"))->isEnabled());
    QVERIFY(bind(page));
    m_device->simulator->state().magnetContact = contact;
    // The queued call runs in the thread the source lives in, not in the test's.
    QMetaObject::invokeMethod(m_device->source, "updateBQTLCardState", Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(m_device->source->getVR7InternalState()->magnetState(), QString::fromLatin1(contact), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(state->text(), text, 5000);
    // Compared without waiting, so the page must change the indicator in the same pass as the
    // text.
    QCOMPARE(indicator(page), resource(colour.toLatin1().constData()));

    QVERIFY(m_device->disconnectSource());
    QTRY_COMPARE_WITH_TIMEOUT(indicator(page), resource("gray"), 5000);
    QVERIFY(state->text().isEmpty());
}

void TestVR7MagnetPage::adjustmentIsRefusedWhileTheDeviceIsBusy()
{
    VR7MagnetPositionWidget page;
    QVERIFY(bind(page));
    QVERIFY(m_device->startRealTimeAcquisition());
    // bind() has just seen the button enabled, so this wait observes a real change caused by the
    // acquisition.
    QTRY_VERIFY_WITH_TIMEOUT(!page.findChild<QPushButton*>(QStringLiteral("startAdjustPushButton"))->isEnabled(), 5000);
}

void TestVR7MagnetPage::adjustment_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QString>("firstBox");
    // What the operator's turning makes the device report while the first box is open.
    QTest::addColumn<QByteArray>("whileTurning");
    // What the device reports after the half turn: empty for no answer at all.
    QTest::addColumn<QByteArray>("afterHalfTurn");
    // A panel re-evaluation during the final wait, which is no answer of the device.
    QTest::addColumn<bool>("panelEvent");
    QTest::addColumn<QString>("outcomeKind");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("from its stop to normal") << QByteArray("L") << TurnUntilGreen << QByteArray("H") << QByteArray("H")
                                             << false << "information" << Correct;
    QTest::newRow("back against its stop") << QByteArray("H") << TurnUntilRed << QByteArray("L") << QByteArray("L")
                                           << false << "warning" << StillAgainstStop;
    // With no first box, the empty turning value is never used, and the half turn is the first
    // question asked.
    QTest::newRow("unknown state skips the first box") << QByteArray("X") << QString() << QByteArray() << QByteArray("H")
                                                       << false << "information" << Correct;
    QTest::newRow("no answer after the half turn") << QByteArray("L") << TurnUntilGreen << QByteArray("H") << QByteArray()
                                                   << false << "warning" << NotReceived;
    QTest::newRow("a panel event is no answer") << QByteArray("L") << TurnUntilGreen << QByteArray("H") << QByteArray()
                                                << true << "warning" << NotReceived;
    // Only two questions are expected here, the first box and the half turn.
    QTest::newRow("an unknown answer ends without a box") << QByteArray("H") << TurnUntilRed << QByteArray("L")
                                                          << QByteArray("X") << false << QString() << QString();
}

void TestVR7MagnetPage::adjustment()
{
    QFETCH(QByteArray, initial);
    QFETCH(QString, firstBox);
    QFETCH(QByteArray, whileTurning);
    QFETCH(QByteArray, afterHalfTurn);
    QFETCH(bool, panelEvent);
    QFETCH(QString, outcomeKind);
    QFETCH(QString, outcome);

    // Set before the connection, so that the page already knows the contact when the button is
    // clicked and chooses its first box from it.
    m_device->simulator->state().magnetContact = initial;
    VR7MagnetPositionWidget page;
    // A child widget counts as visible only if its ancestors are shown, and the bar's visibility
    // is checked below.
    page.show();
    QVERIFY(bind(page));
    auto* state = page.findChild<QLineEdit*>(QStringLiteral("magnetPositionLineEdit"));
    auto* bar = page.findChild<TimerProgressBar*>();
    QTRY_COMPARE_WITH_TIMEOUT(m_device->source->getVR7InternalState()->magnetState(), QString::fromLatin1(initial), 5000);

    bool turnedAsAsked = false;
    int queriesBeforeHalfTurn = 0;
    // A check that fails in here leaves the lambda only, so what the handler saw is also kept in
    // the two variables above and judged at the end.
    m_prompter->whileShown = [&](const ScriptedVR7Prompter::Question& question) {
        QCOMPARE(question.title, Title);
        if (question.text == firstBox) {
            // The operator turns and watches the indicator, which the periodic queries update.
            QVERIFY(bar->isVisible());
            m_device->simulator->state().magnetContact = whileTurning;
            const QString expected = whileTurning == "H" ? NormalText : AgainstStopText;
            turnedAsAsked = QTest::qWaitFor([&] { return state->text() == expected; }, 8000);
            // The answer that changed the text has also restarted the countdown, so the bar is
            // back at its full 3 s.
            QCOMPARE(bar->text(), QStringLiteral("Mise à jour dans 3 s"));
        } else if (question.text == HalfTurn) {
            QVERIFY(!bar->isVisible());
            // Counted while the box is still open, so that a later rise can only come from queries
            // made after this point.
            queriesBeforeHalfTurn = m_device->simulator->receivedSentences().count("PVR7QSTAT");
            if (afterHalfTurn.isEmpty())
                m_device->simulator->state().silent = true;
            else
                m_device->simulator->state().magnetContact = afterHalfTurn;
            // The 200 ms place the signal inside the 3 s wait for an answer, and the source as
            // context makes it leave from the source's own thread.
            if (panelEvent)
                QTimer::singleShot(200, m_device->source, [this] { Q_EMIT m_device->source->availableStateChanged(); });
        }
    };
    // No message box is open before the adjustment begins either, so the wait below also requires
    // two questions, the fewest a row asks: the unknown state gives the half turn and the outcome.
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("startAdjustPushButton")), Qt::LeftButton);
    // The adjustment ends with its waiting box, once answered or after its 3 s wait.
    QTRY_VERIFY_WITH_TIMEOUT(page.findChild<QMessageBox*>() == nullptr && m_prompter->asked.size() >= 2, 15000);

    QStringList expectedTexts;
    if (!firstBox.isEmpty())
        expectedTexts << firstBox;
    expectedTexts << HalfTurn;
    if (!outcome.isEmpty())
        expectedTexts << outcome;
    QStringList texts;
    for (const auto& question : m_prompter->asked)
        texts << question.text;
    QCOMPARE(texts, expectedTexts);
    if (!outcome.isEmpty())
        QCOMPARE(m_prompter->asked.last().kind, outcomeKind);
    // The flag stays false when no first box was due, and must be true when one was, which also
    // proves that the indicator followed the turning.
    QCOMPARE(turnedAsAsked, !firstBox.isEmpty());
    // One more query after the half turn.
    QVERIFY(m_device->simulator->receivedSentences().count("PVR7QSTAT") > queriesBeforeHalfTurn);
    QVERIFY(!bar->isVisible());
}

HALVOREN_TEST_MAIN(TestVR7MagnetPage)
#include "tst_vr7magnetpage.moc"
