#include "acq/DataWorker.h"

#include "IDataManager.h"

#include <QMutexLocker>

DataWorker::DataWorker(QObject* parent)
    : RunnableObject(parent)
{
}

DataWorker::~DataWorker()
{
    stopAndWait();
}

void DataWorker::setDataManager(IDataManager* dataManager)
{
    m_dataManager = dataManager;
}

void DataWorker::push(const DataPacket& packet)
{
    {
        QMutexLocker locker(&m_queueLocker);
        m_queue.enqueue(packet);
    }
    processQueue.wakeAll();
}

void DataWorker::clean()
{
    QMutexLocker locker(&m_queueLocker);
    m_queue.clear();
}

void DataWorker::doWork()
{
    forever {
        QList<DataPacket> batch;
        {
            QMutexLocker locker(&m_queueLocker);
            while (m_queue.isEmpty() && !isStopRequired())
                processQueue.wait(&m_queueLocker);
            if (isStopRequired())
                return;
            batch.swap(m_queue);
        }
        // Outside the lock, so that pushes go on while the batch is filed.
        m_dataManager->processDataPackets(batch);
    }
}

void DataWorker::stopWork()
{
    RunnableObject::stopWork();
    // Under the queue's lock, so that the wake-up cannot fall between the loop's test and its wait.
    QMutexLocker locker(&m_queueLocker);
    processQueue.wakeAll();
}
