/*
 * Checks how DataWorker groups, orders, drops and finishes packets, using a data manager that can
 * stall it at a known point. The tests push packet 1, wait until the worker is blocked inside that
 * first batch, then push more, clean or stop while nothing can be consumed. Opening the gate lets
 * the worker go on, and semaphores tell the test thread when recorded batches are ready to read.
 * The semaphore waits of the tests are limited to 5 seconds, so a stuck worker shows as a failure.
 */
#include "RecordingDataManager.h"
#include "TestSetup.h"

#include "acq/DataWorker.h"

#include <QSemaphore>

namespace {

// Holds the worker inside its first batch until the test lets it go, and counts the
// packets filed in a semaphore the test can wait on across threads.
class GatedDataManager : public RecordingDataManager
{
public:
    void processDataPackets(const QList<DataPacket>& packets) override
    {
        // Recorded before the release below, so a test woken by the semaphore finds the batch
        // already in batches().
        RecordingDataManager::processDataPackets(packets);
        processed.release(packets.size());
        // exchange() returns true on the first call only, so later batches pass without touching
        // the gate.
        if (m_firstBatch.exchange(false)) {
            inFirstBatch.release();
            gate.acquire();
        }
    }

    QSemaphore inFirstBatch;
    QSemaphore gate;
    QSemaphore processed;

private:
    std::atomic<bool> m_firstBatch{true};
};

DataPacket packet(NodeIdentifier id)
{
    DataPacket packet;
    packet.nodeId = id;
    packet.frequency = 100.0;
    packet.timestamp = 1000.0 * id;
    packet.values = {double(id)};
    return packet;
}

QList<QList<NodeIdentifier>> batchIds(const QList<QList<DataPacket>>& batches)
{
    QList<QList<NodeIdentifier>> ids;
    for (const QList<DataPacket>& batch : batches) {
        ids.append(QList<NodeIdentifier>());
        for (const DataPacket& packet : batch)
            ids.last().append(packet.nodeId);
    }
    return ids;
}

} // namespace

class TestDataWorker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pushesDuringABatchMakeTheNextBatchInOrder();
    void everyPushIsProcessedWithoutAnotherOne();
    void cleanDropsTheQueuedPackets();
    void stopLeavesTheQueuedPacketsUnprocessed();
    void destroyingASleepingWorkerEndsIt();

private:
    // Starts the worker and holds it inside a first batch made of packet 1.
    void holdInFirstBatch();

    QScopedPointer<GatedDataManager> m_dataManager;
    QScopedPointer<DataWorker> m_worker;
};

void TestDataWorker::init()
{
    m_dataManager.reset(new GatedDataManager);
    m_worker.reset(new DataWorker);
    m_worker->setObjectName("Data worker");
    m_worker->setDataManager(m_dataManager.data());
    m_worker->start();
}

void TestDataWorker::cleanup()
{
    m_dataManager->gate.release(); // never leave the worker held
    // The worker goes first because it was given a raw pointer to the data manager.
    m_worker.reset();
    m_dataManager.reset();
}

void TestDataWorker::holdInFirstBatch()
{
    m_worker->push(packet(1));
    QVERIFY(m_dataManager->inFirstBatch.tryAcquire(1, 5000));
}

void TestDataWorker::pushesDuringABatchMakeTheNextBatchInOrder()
{
    holdInFirstBatch();
    for (NodeIdentifier id = 2; id <= 6; ++id)
        m_worker->push(packet(id));
    m_dataManager->gate.release();
    // Six permits are packet 1 plus the five that could only queue up while the worker was held.
    QVERIFY(m_dataManager->processed.tryAcquire(6, 5000));
    QCOMPARE(batchIds(m_dataManager->batches()), (QList<QList<NodeIdentifier>>{{1}, {2, 3, 4, 5, 6}}));
    const DataPacket received = m_dataManager->batches().last().first();
    QCOMPARE(received.timestamp, 2000.0);
    QCOMPARE(received.values, QVector<double>({2.0}));
}

void TestDataWorker::everyPushIsProcessedWithoutAnotherOne()
{
    holdInFirstBatch();
    m_dataManager->gate.release();
    // Each push races the worker going back to sleep; a lost wake-up leaves one unprocessed.
    for (NodeIdentifier id = 1; id < 500; ++id) {
        // Packet 1 was already pushed by holdInFirstBatch(), so the first pass only collects its
        // permit.
        if (id > 1)
            m_worker->push(packet(id));
        QVERIFY(m_dataManager->processed.tryAcquire(1, 5000));
    }
}

void TestDataWorker::cleanDropsTheQueuedPackets()
{
    holdInFirstBatch();
    m_worker->push(packet(2));
    m_worker->push(packet(3));
    m_worker->clean();
    m_worker->push(packet(4));
    m_dataManager->gate.release();
    // The two permits are packets 1 and 4; 2 and 3 were queued before clean() and must not
    // reappear.
    QVERIFY(m_dataManager->processed.tryAcquire(2, 5000));
    QCOMPARE(batchIds(m_dataManager->batches()), (QList<QList<NodeIdentifier>>{{1}, {4}}));
}

void TestDataWorker::stopLeavesTheQueuedPacketsUnprocessed()
{
    int finished = 0;
    // With this as context the lambda runs in the test's thread, served by the event loop that the
    // QTRY macro below keeps turning, so the plain int needs no lock.
    connect(m_worker.data(), &RunnableObject::workFinished, this, [&finished] { ++finished; });
    holdInFirstBatch();
    m_worker->push(packet(2));
    m_worker->stopWork();
    m_dataManager->gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(finished, 1, 5000);
    QCOMPARE(batchIds(m_dataManager->batches()), (QList<QList<NodeIdentifier>>{{1}}));
}

void TestDataWorker::destroyingASleepingWorkerEndsIt()
{
    holdInFirstBatch();
    m_dataManager->gate.release();
    m_worker->push(packet(2));
    QVERIFY(m_dataManager->processed.tryAcquire(2, 5000));
    m_worker.reset(); // must wake the sleeping loop, not hang
    // Packet 1 was already taken when 2 was pushed, so they form two batches.
    QCOMPARE(m_dataManager->batches().size(), 2);
}

HALVOREN_TEST_MAIN(TestDataWorker)
#include "tst_dataworker.moc"
