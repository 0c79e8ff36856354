#include "HalvorenGuiTest.h"

#include "application/HalvorenApplication.h"

#include <QThread>
#include <QtTest>

class TestHalvorenApplication : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void onDetected(bool reachedTarget)
    {
        Q_UNUSED(reachedTarget)
        m_detectedOnThread << QThread::currentThread();
    }

private Q_SLOTS:
    void detectorsWatchOnlyTheWindowsThread();

private:
    QList<QThread*> m_detectedOnThread;
};

// The detectors and their list belong to the window's thread: an event sent within a worker
// thread (an object moved to another thread, a settings store's write) passes them by.
void TestHalvorenApplication::detectorsWatchOnlyTheWindowsThread()
{
    auto* application = qobject_cast<HalvorenApplication*>(QCoreApplication::instance());
    QVERIFY(application);
    const auto watched = static_cast<QEvent::Type>(QEvent::registerEventType());
    QObject target;
    application->installEventDetector(&target, watched, this, SLOT(onDetected(bool)));

    QThread worker;
    worker.start();
    QObject inWorker;
    inWorker.moveToThread(&worker);
    QMetaObject::invokeMethod(
        &inWorker,
        [&inWorker, watched] {
            QEvent event(watched);
            QCoreApplication::sendEvent(&inWorker, &event);
        },
        Qt::BlockingQueuedConnection);
    QEvent event(watched);
    QCoreApplication::sendEvent(&target, &event);
    QCoreApplication::processEvents();
    worker.quit();
    QVERIFY(worker.wait(10000));

    QCOMPARE(m_detectedOnThread, QList<QThread*>{QThread::currentThread()});
}

HALVOREN_GUI_TEST_MAIN(TestHalvorenApplication)
#include "tst_halvorenapplication.moc"
