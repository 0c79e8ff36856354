#ifndef HALVOREN_DATAWORKER_H
#define HALVOREN_DATAWORKER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "utils/qt/RunnableObject.h"

#include <QMutex>
#include <QQueue>
#include <QWaitCondition>

class IDataManager;

// Moves the packets queued by the data manager into its data containers, on a pool
// thread: each wake-up hands everything queued so far to the data manager as one batch.
class HALVOREN_CORE_EXPORT DataWorker : public RunnableObject
{
    Q_OBJECT
public:
    explicit DataWorker(QObject* parent = nullptr);
    ~DataWorker() override;

    void setDataManager(IDataManager* dataManager);
    // Queues a copy of the packet and wakes the worker; callable from any thread.
    void push(const DataPacket& packet);
    // Drops every queued packet.
    void clean();

public Q_SLOTS:
    void doWork() override;
    void stopWork() override;

private:
    QQueue<DataPacket> m_queue;
    QMutex m_queueLocker;
    QWaitCondition processQueue;
    IDataManager* m_dataManager = nullptr;
};

#endif // HALVOREN_DATAWORKER_H
