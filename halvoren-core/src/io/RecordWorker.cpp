/*
 * Queues packets from the callers and writes them in a loop run by doWork(). Data packets, health
 * states and node sets share one queue, so the writer gets them in the order they came. One mutex
 * covers the queue and the setting of the stop flag, and the wait condition wakes the loop for
 * either. The writer must be set before the loop starts, and it is told of the end once the queue
 * is empty.
 */
#include "io/RecordWorker.h"

#include "io/SaveData.h"
#include "log/LoggerFactory.h"

#include <QMutex>
#include <QMutexLocker>
#include <QQueue>
#include <QVariant>
#include <QWaitCondition>

using namespace Halvoren::Core::Log;

class RecordWorkerPrivate
{
public:
    enum SaveType
    {
        DATAPACKET = 0,
        HEALTHSTATEPACKET = 1,
        ACQUISITIONMAP = 2
    };

    // `dataType` says which type `data` holds. The two must agree, since QVariant::value() does
    // not report a type it cannot convert; it returns a default-constructed value.
    struct SavePacket
    {
        SaveType dataType;
        QVariant data;
    };

    HalvorenLogger m_logger = LoggerFactory::instance().getLogger(QStringLiteral("RecordWorker"));
    QMutex m_queueLocker;
    QQueue<SavePacket> m_packetsQueue;
    QWaitCondition m_queueWaitCondition;
    QScopedPointer<SaveData> m_writer;
    // Tells the destructor whether a pool run has taken charge of the queue or the queue must
    // still be written there.
    bool m_loopEntered = false;
};

RecordWorker::RecordWorker(QObject* parent)
    : RunnableObject(parent)
    , d(new RecordWorkerPrivate)
{
}

RecordWorker::~RecordWorker()
{
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Destrution du RecordWorker"));
    // The writer is in use until the loop has ended.
    stopAndWait();
    // A run the pool had not begun yet was withdrawn: what was queued is written here, so
    // that no packet handed to the recording is lost.
    if (!d->m_loopEntered)
        doWork();
}

void RecordWorker::setWriter(SaveData* writer)
{
    // A writer set earlier is deleted here, which must not happen while the loop uses it.
    d->m_writer.reset(writer);
    if (writer)
        connect(writer, &SaveData::writeFaultStateChanged, this, &RecordWorker::writeFaultStateChanged);
}

void RecordWorker::enqueueDataPacket(const DataPacket& packet)
{
    // The stop flag is tested under the lock that stopRecording() sets it under: once that method
    // has let go of the lock, no packet can enter the queue behind the loop's last look.
    QMutexLocker locker(&d->m_queueLocker);
    if (isStopRequired())
        return;
    d->m_packetsQueue.enqueue({RecordWorkerPrivate::DATAPACKET, QVariant::fromValue(packet)});
    d->m_queueWaitCondition.wakeAll();
}

void RecordWorker::enqueueHealthStatePacket(const HealthStatePacket& packet)
{
    QMutexLocker locker(&d->m_queueLocker);
    if (isStopRequired())
        return;
    d->m_packetsQueue.enqueue({RecordWorkerPrivate::HEALTHSTATEPACKET, QVariant::fromValue(packet)});
    d->m_queueWaitCondition.wakeAll();
}

void RecordWorker::updateAcquisitionMap(const AcquisitionNodes& nodes)
{
    QMutexLocker locker(&d->m_queueLocker);
    if (isStopRequired())
        return;
    d->m_packetsQueue.enqueue({RecordWorkerPrivate::ACQUISITIONMAP, QVariant::fromValue(nodes)});
    d->m_queueWaitCondition.wakeAll();
}

void RecordWorker::stopRecording()
{
    {
        // Without the lock the stop could fall between the loop's test of the flag and its wait;
        // the wake-up would be missed and the loop would sleep on.
        QMutexLocker locker(&d->m_queueLocker);
        HALVOREN_LOG(d->m_logger, LogLevels::Debug,
                     QStringLiteral("Arrêt de l'écriture des paquets demandée, %1 paquets restant à écrire")
                         .arg(d->m_packetsQueue.size()));
        RunnableObject::stopWork();
    }
    d->m_queueWaitCondition.wakeAll();
}

// The application's quit also stops a recording: what is queued is still written.
void RecordWorker::stopWork()
{
    stopRecording();
}

void RecordWorker::doWork()
{
    d->m_loopEntered = true;
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Démarrage du processus d'écriture des paquets"));
    // Each round takes the whole queue by a swap and writes with the lock released, so callers do
    // not wait for the disk. With three packets queued and a stop required, the first round writes
    // the three and the second finds the queue empty and leaves.
    forever {
        QQueue<RecordWorkerPrivate::SavePacket> items;
        {
            QMutexLocker locker(&d->m_queueLocker);
            while (d->m_packetsQueue.isEmpty() && !isStopRequired())
                d->m_queueWaitCondition.wait(&d->m_queueLocker);
            if (d->m_packetsQueue.isEmpty())
                break;
            items.swap(d->m_packetsQueue);
        }
        if (!d->m_writer)
            continue;
        for (const RecordWorkerPrivate::SavePacket& item : qAsConst(items)) {
            switch (item.dataType) {
            case RecordWorkerPrivate::DATAPACKET:
                d->m_writer->onDataPacketToSave(item.data.value<DataPacket>());
                break;
            case RecordWorkerPrivate::HEALTHSTATEPACKET:
                d->m_writer->onHealthStatePacketToSave(item.data.value<HealthStatePacket>());
                break;
            case RecordWorkerPrivate::ACQUISITIONMAP:
                d->m_writer->updateAcquisitionMap(item.data.value<AcquisitionNodes>());
                break;
            }
        }
    }
    // Reached after the last packet, and also when no packet came at all.
    if (d->m_writer)
        d->m_writer->onStopRecording();
    HALVOREN_LOG(d->m_logger, LogLevels::Debug, QStringLiteral("Fin du processus d'écriture des paquets"));
}
