/*
 * Runs a single VR7Command per test against a simulated VR7 over a TCP link and checks how its
 * wait ends. The simulator takes the sentence but stays silent, so the frames come from the test
 * itself, through onFrameReceived(). A test opens the link, gives the command its sentence, its
 * awaited type and the device manager, and then calls execute(), which blocks until a frame
 * settles it, the time-out runs out or the link is lost. The outcome is read from result() and
 * response() once execute() has returned.
 */
#include "TestSetup.h"

#include "Vr7Simulator.h"

#include "commands/VR7Command.h"
#include "log/LoggerFactory.h"
#include "transports/VR7DeviceManager.h"
#include "VR7TcpConfiguration.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

using namespace Halvoren::Core::Log;

// QList<int> is a column of the settlingFrames table, and test data travels in QVariant, which
// needs the type's metatype.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Added to a frame type in the tables: the same type from a line of the periodic log.
const int PeriodicLog = 100;

} // namespace

// The command exchange over a real link to a simulated VR7 that keeps quiet: the frames
// that settle a command are offered while it waits, as the frame manager would.
class TestVR7Command : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void settlingFrames_data();
    void settlingFrames();
    void frameBeforeTheWaitIsIgnored();
    void zeroTimeoutEndsAtOnce();
    void withoutLinkNothingIsSent();
    void lostLinkEndsTheWait();

private:
    // The time-out goes into the link's configuration and bounds the wait of the commands executed
    // on it; the command itself is given none.
    void openLink(int timeoutMs);
    // Offers the frames once the command waits.
    void offerWhileWaiting(VR7Command& command, const QList<int>& types);

    // Declared before the manager, so that members destroyed in reverse order also release the
    // manager first, as cleanup() does.
    QScopedPointer<Vr7Simulator> m_simulator;
    QScopedPointer<VR7DeviceManager> m_deviceManager;
};

// Runs before each table row too, so no row sees the sentences or the link of the one before. The
// simulator must listen before openLink() asks for its port.
void TestVR7Command::init()
{
    m_simulator.reset(new Vr7Simulator);
    m_simulator->state().silent = true;
    QVERIFY(m_simulator->listenTcp());
    m_deviceManager.reset(new VR7DeviceManager);
    m_deviceManager->setLogger(LoggerFactory::instance().getLogger(QStringLiteral("VR7DeviceManager")));
}

void TestVR7Command::cleanup()
{
    // The manager goes first, while its peer still exists: the other way round it would see its
    // link drop during the teardown.
    m_deviceManager.reset();
    m_simulator.reset();
}

void TestVR7Command::openLink(int timeoutMs)
{
    m_deviceManager->setConfiguration(tcpConfiguration(m_simulator->tcpPort(), timeoutMs));
    // Spied on before the connection starts. QSignalSpy::wait() counts only a signal emitted while
    // it runs, so the connection has to complete from the event loop, within 10 s.
    QSignalSpy connected(m_deviceManager.data(), &VR7DeviceManager::deviceConnected);
    QVERIFY(m_deviceManager->startConnection());
    QVERIFY(connected.wait(10000));
}

void TestVR7Command::offerWhileWaiting(VR7Command& command, const QList<int>& types)
{
    // A zero timer fires only when an event loop runs, which here is the wait inside execute().
    // The frames are then given in one go, without returning to the loop, so those behind the
    // settling one are offered as well and must not change the outcome. With the command as
    // context, the call is dropped if the command is destroyed first.
    QTimer::singleShot(0, &command, [&command, types] {
        for (const int type : types) {
            VR7Frame frame;
            // One int carries both the type and its origin: PeriodicLog + STAT_FRAME gives
            // STAT_FRAME by the remainder and sets periodicLog. This holds while frame types stay
            // below 100.
            frame.type = static_cast<FRAMETYPE>(type % PeriodicLog);
            frame.periodicLog = type >= PeriodicLog;
            frame.fields = {QByteArray::number(type)};
            command.onFrameReceived(frame);
        }
    });
}

void TestVR7Command::settlingFrames_data()
{
    // When `expects` is false, setExpectedFrameType() is not called, and the `expected` and
    // `restrictive` columns have no effect.
    QTest::addColumn<bool>("expects");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("restrictive");
    QTest::addColumn<QList<int>>("frames");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("response");

    QTest::newRow("restrictive, its answer") << true << int(CONF_FRAME) << true << QList<int>{CONF_FRAME}
                                             << int(VR7Command::Ok) << int(CONF_FRAME);
    // A restrictive wait ends on the first control answer of another type: STAT_FRAME gives Error,
    // and the CONF_FRAME behind it no longer replaces the response.
    QTest::newRow("restrictive, another answer first")
        << true << int(CONF_FRAME) << true << QList<int>{STAT_FRAME, CONF_FRAME} << int(VR7Command::Error) << int(STAT_FRAME);
    QTest::newRow("restrictive, stream frames pass by")
        << true << int(STAT_FRAME) << true
        << QList<int>{SEEDLINK_FRAME, SEEDLINK_CMD_OK, SEEDLINK_ENTER_OK, SEEDLINK_CMD_END, STAT_FRAME}
        << int(VR7Command::Ok) << int(STAT_FRAME);
    QTest::newRow("restrictive, periodic log lines pass by")
        << true << int(PERCAL_FRAME) << true << QList<int>{PeriodicLog + STAT_FRAME, PeriodicLog + CONF_FRAME, PERCAL_FRAME} << int(VR7Command::Ok)
        << int(PERCAL_FRAME);
    // The record may have been written before the device took the sentence.
    QTest::newRow("restrictive, the periodic log answers nothing")
        << true << int(STAT_FRAME) << true << QList<int>{PeriodicLog + STAT_FRAME} << int(VR7Command::Timeout)
        << int(UNKNOWN_FRAME);
    // Stream frames are skipped only while they are not the awaited type: SEEDLINK_FRAME passes,
    // SEEDLINK_ENTER_OK settles.
    QTest::newRow("restrictive, awaited stream answer") << true << int(SEEDLINK_ENTER_OK) << true
                                                        << QList<int>{SEEDLINK_FRAME, SEEDLINK_ENTER_OK}
                                                        << int(VR7Command::Ok) << int(SEEDLINK_ENTER_OK);
    // A control answer read in the stream (a late one, another exchange's) answers no
    // SeedLink command.
    QTest::newRow("restrictive, stream answer awaited, control answers pass by")
        << true << int(SEEDLINK_ENTER_OK) << true << QList<int>{STAT_FRAME, ERROR_FRAME, OK_FRAME, SEEDLINK_ENTER_OK}
        << int(VR7Command::Ok) << int(SEEDLINK_ENTER_OK);
    // An OK answers an order: one read while a question waits came late from another exchange.
    QTest::newRow("restrictive, a late OK answers no question")
        << true << int(CONF_FRAME) << true << QList<int>{OK_FRAME, CONF_FRAME} << int(VR7Command::Ok) << int(CONF_FRAME);
    QTest::newRow("restrictive, unknown frame passes by")
        << true << int(CONF_FRAME) << true << QList<int>{UNKNOWN_FRAME, CONF_FRAME} << int(VR7Command::Ok) << int(CONF_FRAME);
    // The same STAT_FRAME that fails a restrictive wait is skipped here, until OK_FRAME comes.
    QTest::newRow("not restrictive, other answers pass by")
        << true << int(OK_FRAME) << false << QList<int>{STAT_FRAME, CONF_FRAME, OK_FRAME} << int(VR7Command::Ok) << int(OK_FRAME);
    // A refusal ends the wait even when it is not restrictive; only the other answers are skipped.
    QTest::newRow("not restrictive, refused") << true << int(OK_FRAME) << false << QList<int>{STAT_FRAME, ERROR_FRAME}
                                              << int(VR7Command::Error) << int(ERROR_FRAME);
    QTest::newRow("not restrictive, bad identifier") << true << int(OK_FRAME) << false << QList<int>{BADID_FRAME}
                                                     << int(VR7Command::Error) << int(BADID_FRAME);
    // With no awaited type nothing can match, so the first frame outside the stream settles the
    // command as Error, yet it is kept as the response.
    QTest::newRow("no awaited type, first answer") << false << 0 << true << QList<int>{SEEDLINK_FRAME, PPS_FRAME}
                                                   << int(VR7Command::Error) << int(PPS_FRAME);
    // The empty list lets the whole time-out pass; the response then keeps the type UNKNOWN_FRAME.
    QTest::newRow("nothing comes") << true << int(CONF_FRAME) << true << QList<int>{} << int(VR7Command::Timeout)
                                   << int(UNKNOWN_FRAME);
}

void TestVR7Command::settlingFrames()
{
    QFETCH(bool, expects);
    QFETCH(int, expected);
    QFETCH(bool, restrictive);
    QFETCH(QList<int>, frames);
    QFETCH(int, result);
    QFETCH(int, response);
    // Only the rows that expect Timeout last these 200 ms; the others end on a frame.
    openLink(200);
    VR7Command command;
    command.setCommand(Vr7Simulator::controlSentence("PVR7QSTAT"));
    if (expects)
        command.setExpectedFrameType(static_cast<FRAMETYPE>(expected), restrictive);
    command.setDeviceManager(m_deviceManager.data());
    offerWhileWaiting(command, frames);
    command.execute();
    QCOMPARE(int(command.result()), result);
    QCOMPARE(int(command.response().type), response);
    // Polled, since execute() may return before the simulator has read the sentence. The exact
    // list also shows that it was sent once, whatever the outcome.
    QTRY_COMPARE_WITH_TIMEOUT(m_simulator->receivedSentences(), QList<QByteArray>({"PVR7QSTAT"}), 3000);
}

void TestVR7Command::frameBeforeTheWaitIsIgnored()
{
    openLink(100);
    VR7Command command;
    command.setCommand(Vr7Simulator::controlSentence("PVR7QRUN"));
    command.setExpectedFrameType(CONF_FRAME, true);
    command.setDeviceManager(m_deviceManager.data());
    VR7Frame answer;
    answer.type = CONF_FRAME;
    // The right answer, but given before execute(): taking it would credit the command with a
    // reply to a sentence not yet sent. Hence Timeout and UNKNOWN_FRAME below.
    command.onFrameReceived(answer);
    command.execute();
    QCOMPARE(command.result(), VR7Command::Timeout);
    QCOMPARE(command.response().type, UNKNOWN_FRAME);
    // Still listening after the time-out: a late answer settles it, though nobody waits.
    command.onFrameReceived(answer);
    QCOMPARE(command.result(), VR7Command::Ok);
}

void TestVR7Command::zeroTimeoutEndsAtOnce()
{
    // Zero means no wait at all, not an endless one: the result is Timeout, though the sentence
    // still leaves.
    openLink(0);
    VR7Command command;
    command.setCommand(Vr7Simulator::controlSentence("PVR7QRUN"));
    command.setExpectedFrameType(CONF_FRAME, true);
    command.setDeviceManager(m_deviceManager.data());
    command.execute();
    QCOMPARE(command.result(), VR7Command::Timeout);
    QTRY_COMPARE_WITH_TIMEOUT(m_simulator->receivedSentences(), QList<QByteArray>({"PVR7QRUN"}), 3000);
}

void TestVR7Command::withoutLinkNothingIsSent()
{
    VR7Command command;
    // A new command already reads SendError, so one that was never executed cannot pass for
    // answered. The manager below is neither configured nor connected, and execute() leaves that
    // result.
    QCOMPARE(command.result(), VR7Command::SendError);
    command.setCommand(Vr7Simulator::controlSentence("PVR7QRUN"));
    command.setExpectedFrameType(CONF_FRAME, true);
    command.setDeviceManager(m_deviceManager.data());
    command.execute();
    QCOMPARE(command.result(), VR7Command::SendError);
}

void TestVR7Command::lostLinkEndsTheWait()
{
    // A wait the lost link did not end would last the time-out.
    const int timeoutMs = 20000;
    openLink(timeoutMs);
    VR7Command command;
    command.setCommand(Vr7Simulator::controlSentence("PVR7QRUN"));
    command.setExpectedFrameType(CONF_FRAME, true);
    command.setDeviceManager(m_deviceManager.data());
    // Closing on receipt places the loss inside the wait: the sentence has left, so SendError here
    // comes from the lost link and not from a failed start.
    connect(m_simulator.data(), &Vr7Simulator::sentenceReceived, m_simulator.data(), &Vr7Simulator::closeConnection);
    QElapsedTimer elapsed;
    elapsed.start();
    command.execute();
    QCOMPARE(command.result(), VR7Command::SendError);
    QVERIFY2(elapsed.elapsed() < timeoutMs, qPrintable(QString::number(elapsed.elapsed())));
}

HALVOREN_TEST_MAIN(TestVR7Command)
#include "tst_vr7command.moc"
