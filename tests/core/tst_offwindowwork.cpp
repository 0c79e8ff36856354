#include "NestedLoopProbe.h"
#include "TestSetup.h"

#include "utils/qt/OffWindowWork.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <memory>

// Work that may wait long runs off the window's thread; what follows it runs on that thread
// later, from its own event loop: the call that starts it returns at once.
class TestOffWindowWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startReturnsAtOnceAndWhatFollowsComesFromTheEventLoop();
    void worksRunOneAfterAnotherInOrder();
    void endWaitsForTheWorkAndDropsWhatFollows();
};

void TestOffWindowWork::startReturnsAtOnceAndWhatFollowsComesFromTheEventLoop()
{
    OffWindowWork work;
    QSemaphore release;
    QThread* workThread = nullptr;
    QThread* followingThread = nullptr;
    bool followed = false;
    const NestedLoopProbe probe;

    work.start(
        [&] {
            workThread = QThread::currentThread();
            release.acquire();
        },
        [&] {
            followingThread = QThread::currentThread();
            followed = true;
        });

    // The work still waits: the call did not wait for it, nor ran any event meanwhile.
    QVERIFY(!probe.fired());
    QVERIFY(work.isUnderWay());
    QVERIFY(!followed);
    release.release();
    QTRY_VERIFY_WITH_TIMEOUT(followed, 10000);
    QVERIFY(!work.isUnderWay());
    QVERIFY(workThread != QThread::currentThread());
    QCOMPARE(followingThread, QThread::currentThread());
}

void TestOffWindowWork::worksRunOneAfterAnotherInOrder()
{
    OffWindowWork work;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    QStringList done;
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::number(i);
        work.start(
            [&, name] {
                mostAtOnce = std::max(mostAtOnce.load(), ++running);
                QThread::yieldCurrentThread();
                --running;
            },
            [&, name] {
                done << name;
                // Started from what follows another work: it runs after those already waiting.
                if (name == QLatin1String("1"))
                    work.start([] {}, [&] { done << QStringLiteral("late"); });
            });
    }
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 5, 10000);
    QCOMPARE(done, (QStringList{"0", "1", "2", "3", "late"}));
    QCOMPARE(mostAtOnce.load(), 1);
}

void TestOffWindowWork::endWaitsForTheWorkAndDropsWhatFollows()
{
    const auto ended = std::make_shared<std::atomic<bool>>(false);
    bool followed = false;
    bool secondRan = false;
    {
        OffWindowWork work;
        QSemaphore started;
        work.start(
            [ended, &started] {
                started.release();
                // Still working when the owner goes.
                QThread::msleep(100);
                *ended = true;
            },
            [&] { followed = true; });
        work.start([&] { secondRan = true; });
        started.acquire();
    }
    QVERIFY(*ended);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!followed);
    QVERIFY(!secondRan);
}

HALVOREN_TEST_MAIN(TestOffWindowWork)
#include "tst_offwindowwork.moc"
