/*
 * Checks how SignalWaiter runs and ends a wait, and when EventDetector reports that an event has
 * reached its target. The wait tests arrange a delayed signal or a cancellation first and then
 * call wait, which processes events and so lets the timers fire. The detector tests imitate an
 * application's event delivery by calling preNotify and postNotify around each receiver, and
 * collect the reports in a sink. Nested deliveries stand for an event that travels on from one
 * receiver to the next.
 */
#include "TestSetup.h"

#include "utils/qt/EventDetector.h"
#include "utils/qt/SignalWaiter.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

// Emits its signal after a delay from the thread it lives in.
class DelayedEmitter : public QObject
{
    Q_OBJECT
public:
    void emitAfter(int msec) { QTimer::singleShot(msec, this, &DelayedEmitter::fired); }
Q_SIGNALS:
    void fired();
};

// Stands in for the application object: pairs preNotify/postNotify around dispatches.
class NotifyingReceiver : public QObject
{
    Q_OBJECT
public:
    NotifyingReceiver(EventDetector* detector, QObject* forwardTo = nullptr)
        : m_detector(detector), m_forwardTo(forwardTo) {}

    // A forwarded event is dispatched inside this call, so the detector sees nested pairs: pre
    // child, pre target, post target, post child. Without a forward target the detector is not
    // used and may be null.
    bool event(QEvent* event) override
    {
        if (m_forwardTo)
            dispatch(m_detector, m_forwardTo, event);
        return true;
    }

    // Static, so a test can start a delivery with any receiver, a plain QObject included, in the
    // same way as a forwarded one. postNotify must come after event() returns, when inner
    // deliveries have finished.
    static void dispatch(EventDetector* detector, QObject* receiver, QEvent* event)
    {
        detector->preNotify(receiver, event);
        receiver->event(event);
        detector->postNotify(receiver, event);
    }

private:
    EventDetector* m_detector;
    QObject* m_forwardTo;
};

class ResultSink : public QObject
{
    Q_OBJECT
public:
    // Keeps the reports in order, so the tests can tell a missing or repeated report from a wrong
    // one.
    QList<bool> results;
public Q_SLOTS:
    void onNotify(bool reached) { results.append(reached); }
};

class TestSignalWaiter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nonPositiveTimeOutsReturnAtOnce_data();
    void nonPositiveTimeOutsReturnAtOnce();
    void signalEndsTheWait();
    void timeOutEndsTheWaitAndLaterSignalsChangeNothing();
    void signalFromAnotherThread();
    void cancelWaitEndsWithFailure();
    void signalBeforeTheWaitIsNotCounted();
    void detectorReportsPropagationToTheTarget();
    void detectorReportsFalseWhenTargetNotReached();
    void detectorReportsTrueWhenTargetIsFirstReceiver();
    void detectorIgnoresOtherEventTypes();
};

void TestSignalWaiter::nonPositiveTimeOutsReturnAtOnce_data()
{
    QTest::addColumn<int>("msec");
    QTest::newRow("zero") << 0;
    // -1 is left out because it means no limit, as the cancel test uses it; values below it must
    // return at once.
    QTest::newRow("below -1") << -2;
}

void TestSignalWaiter::nonPositiveTimeOutsReturnAtOnce()
{
    QFETCH(int, msec);
    DelayedEmitter emitter;
    bool processed = false;
    QObject context; // cancels the pending call when the test ends
    // A zero timer fires on the first pass of an event loop, so the flag would be set if wait ran
    // one even briefly.
    QTimer::singleShot(0, &context, [&processed] { processed = true; });
    QVERIFY(!SignalWaiter::wait(&emitter, SIGNAL(fired()), msec));
    QVERIFY(!processed); // no event was processed
}

void TestSignalWaiter::signalEndsTheWait()
{
    DelayedEmitter emitter;
    SignalWaiter waiter(&emitter, SIGNAL(fired()));
    // Starting the timer before the wait loses nothing: it needs event processing to fire, and
    // that begins inside wait.
    emitter.emitAfter(50);
    QElapsedTimer clock;
    clock.start();
    // Ended by the signal, well before the time-out.
    QVERIFY(waiter.wait(30000));
    // The limit is far above 50 ms so that a busy machine does not fail the test, yet below the 30
    // s that a missed signal would take.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(waiter.hasCapturedSignal());
}

void TestSignalWaiter::timeOutEndsTheWaitAndLaterSignalsChangeNothing()
{
    DelayedEmitter emitter;
    SignalWaiter waiter(&emitter, SIGNAL(fired()));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!waiter.wait(100));
    // The 10 ms of slack allow for Qt's coarse timers, which may fire up to 5 percent early.
    QVERIFY(clock.elapsed() >= 90);
    // Emitted directly, after the wait has ended: the failed result must stay as it is.
    emitter.fired();
    QVERIFY(!waiter.hasCapturedSignal());
}

void TestSignalWaiter::signalFromAnotherThread()
{
    QThread thread;
    DelayedEmitter emitter;
    emitter.moveToThread(&thread);
    thread.start();
    SignalWaiter waiter(&emitter, SIGNAL(fired()));
    // The emitter lives in the other thread, so the call is queued and runs there. The 20 ms give
    // the wait time to begin, since a signal before it would not count.
    QMetaObject::invokeMethod(&emitter, [&emitter] { emitter.emitAfter(20); });
    QVERIFY(waiter.wait(5000));
    thread.quit();
    // The emitter is a local object, so its thread has to be finished before it is destroyed.
    thread.wait();
}

void TestSignalWaiter::cancelWaitEndsWithFailure()
{
    DelayedEmitter emitter;
    SignalWaiter waiter(&emitter, SIGNAL(fired()));
    QTimer::singleShot(10, &waiter, &SignalWaiter::cancelWait);
    // A fallback: if cancelling failed, this signal would end the unlimited wait with success and
    // the test would fail instead of hanging.
    emitter.emitAfter(200);
    QVERIFY(!waiter.wait(-1));
    QVERIFY(!waiter.hasCapturedSignal());
}

void TestSignalWaiter::signalBeforeTheWaitIsNotCounted()
{
    DelayedEmitter emitter;
    SignalWaiter waiter(&emitter, SIGNAL(fired()));
    // The waiter is already built, but its capture starts with wait, so this emission is ignored
    // and the time-out decides.
    emitter.fired();
    QVERIFY(!waiter.wait(50));
}

void TestSignalWaiter::detectorReportsPropagationToTheTarget()
{
    QObject target;
    ResultSink sink;
    QScopedPointer<EventDetector> detector(
        EventDetector::create(&target, QEvent::MouseButtonPress, &sink, SLOT(onNotify(bool))));
    NotifyingReceiver child(detector.data(), &target); // passes the event on to the target
    QEvent press(QEvent::MouseButtonPress);
    NotifyingReceiver::dispatch(detector.data(), &child, &press);
    // Two receivers handled the event, yet one report is expected for the whole delivery, not one
    // for each receiver.
    QCOMPARE(sink.results, QList<bool>({true}));
}

void TestSignalWaiter::detectorReportsFalseWhenTargetNotReached()
{
    QObject target;
    ResultSink sink;
    QScopedPointer<EventDetector> detector(
        EventDetector::create(&target, QEvent::NonClientAreaMouseButtonPress, &sink, SLOT(onNotify(bool))));
    NotifyingReceiver other(detector.data());
    QEvent press(QEvent::NonClientAreaMouseButtonPress);
    NotifyingReceiver::dispatch(detector.data(), &other, &press);
    // The event ends at a receiver that does not pass it on. The detector still reports, with
    // false, so the sink is not left waiting for an answer.
    QCOMPARE(sink.results, QList<bool>({false}));
}

void TestSignalWaiter::detectorReportsTrueWhenTargetIsFirstReceiver()
{
    ResultSink sink;
    QScopedPointer<EventDetector> detector;
    // This receiver forwards nothing and so needs no detector, which lets it exist before the
    // detector that watches it.
    NotifyingReceiver target(nullptr);
    detector.reset(EventDetector::create(&target, QEvent::MouseButtonPress, &sink, SLOT(onNotify(bool))));
    QEvent press(QEvent::MouseButtonPress);
    NotifyingReceiver::dispatch(detector.data(), &target, &press);
    QCOMPARE(sink.results, QList<bool>({true}));
}

void TestSignalWaiter::detectorIgnoresOtherEventTypes()
{
    QObject target;
    ResultSink sink;
    QScopedPointer<EventDetector> detector(
        EventDetector::create(&target, QEvent::MouseButtonPress, &sink, SLOT(onNotify(bool))));
    QEvent release(QEvent::MouseButtonRelease);
    NotifyingReceiver::dispatch(detector.data(), &target, &release);
    // An event of another type gives no report at all, not even false, although it did reach the
    // target.
    QVERIFY(sink.results.isEmpty());
}

HALVOREN_TEST_MAIN(TestSignalWaiter)
#include "tst_signalwaiter.moc"
