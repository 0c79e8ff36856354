/*
 * Runs a separate probe program once per row, handing it the name of one small hand-over between
 * threads, and compares what it prints and how it exits with whether ThreadSanitizer should report
 * a data race there. Rows expect both outcomes, so a model that orders too much fails here as
 * surely as one that orders too little. Where the build defines no probe path, each row is
 * skipped.
 */
#include "TestSetup.h"

#include <QProcess>

// The ThreadSanitizer build's model of Qt's orderings, seen from small programs: it must order
// what Qt orders and nothing more, or it would hide a race between our threads.
class TestThreadSanitizerModel : public QObject
{
    Q_OBJECT

private slots:
    void handOverIsOrderedExactlyAsQtOrdersIt_data();
    void handOverIsOrderedExactlyAsQtOrdersIt();
};

void TestThreadSanitizerModel::handOverIsOrderedExactlyAsQtOrdersIt_data()
{
    QTest::addColumn<QString>("handOver");
    QTest::addColumn<bool>("raceReported");

    // The first two rows are a pair: the same wait counts as ordering only if the thread handled
    // the post. Several rows below contrast in the same way, such as reader after reader with
    // writer after reader.
    QTest::newRow("wait after a post the thread never handled") << "thread-wait-unordered" << true;
    QTest::newRow("wait after a post the thread handled") << "thread-wait" << false;
    QTest::newRow("reader after reader") << "read-lock-unordered" << true;
    QTest::newRow("writer after reader") << "write-lock" << false;
    QTest::newRow("queued call after another thread emitted the same signal")
        << "queued-after-same-signal-unordered" << true;
    QTest::newRow("queued call after another thread emitted a signal twelve further")
        << "queued-after-signal-twelve-further-unordered" << true;
    QTest::newRow("queued call with its argument, delivered within its emission") << "queued-within-emission" << false;
    QTest::newRow("argument written by another thread while emitted")
        << "argument-written-while-emitted-unordered" << true;
    QTest::newRow("event after its posting") << "event-after-posting" << false;
    QTest::newRow("timer event before an invoked call's delivery") << "timer-before-invoked-call-unordered" << true;
    QTest::newRow("timer event after an invoked call's delivery") << "timer-after-invoked-call" << false;
    QTest::newRow("single-shot timer aimed at another thread") << "single-shot-timer" << false;
    QTest::newRow("call after another thread's first call of a Qt function")
        << "first-call-by-another-thread-unordered" << true;
    QTest::newRow("thread's own signal after another thread's quit(), without event loop")
        << "own-signal-after-quit-unordered" << true;
    QTest::newRow("thread's event loop started and returned after quit()") << "event-loop-return-after-quit" << false;
    QTest::newRow("thread's finished() after quit(), without event loop") << "finished-after-quit" << false;
}

void TestThreadSanitizerModel::handOverIsOrderedExactlyAsQtOrdersIt()
{
#if !defined(HALVOREN_TSAN_PROBE)
    QSKIP("only the ThreadSanitizer build has the model");
#else
    QFETCH(QString, handOver);
    QFETCH(bool, raceReported);

    QProcess probe;
    // ThreadSanitizer reports on standard error by default, so both channels are merged for one
    // readAll() to hold the report and the probe's own text.
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(HALVOREN_TSAN_PROBE), {handOver});
    // Also false when the probe could not be started, so a wrong path fails here and not as a
    // missing report.
    QVERIFY(probe.waitForFinished(60000));
    const QByteArray output = probe.readAll();
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    // Required of both kinds of row: without it, a probe that printed nothing would pass as free
    // of races.
    QVERIFY2(output.contains("seen 1"), output.constData());
    QCOMPARE(output.contains("WARNING: ThreadSanitizer: data race"), raceReported);
    QCOMPARE(probe.exitCode() != 0, raceReported);
#endif
}

HALVOREN_TEST_MAIN(TestThreadSanitizerModel)
#include "tst_threadsanitizermodel.moc"
