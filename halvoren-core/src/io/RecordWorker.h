#ifndef HALVOREN_RECORDWORKER_H
#define HALVOREN_RECORDWORKER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"
#include "utils/qt/RunnableObject.h"

#include <QScopedPointer>

class RecordWorkerPrivate;
class SaveData;

// Moves the packets of one recording from the GUI thread to its writer on a pool thread.
// The GUI thread only queues; the worker takes the whole queue at once and writes it in
// arrival order. Once stopped it refuses new packets, writes what was queued, lets the
// writer finish its files and ends.
class HALVOREN_CORE_EXPORT RecordWorker : public RunnableObject
{
    Q_OBJECT
public:
    explicit RecordWorker(QObject* parent = nullptr);
    // Waits for the loop to end before the writer goes.
    ~RecordWorker() override;

    // Takes ownership of the writer; before start().
    void setWriter(SaveData* writer);
    void enqueueDataPacket(const DataPacket& packet);
    void enqueueHealthStatePacket(const HealthStatePacket& packet);
    // The new set of recorded nodes reaches the writer in turn with the packets, on its thread:
    // packets queued before the change are written under the former set.
    void updateAcquisitionMap(const AcquisitionNodes& nodes);

public Q_SLOTS:
    void stopRecording();
    void stopWork() override;

Q_SIGNALS:
    // The writer's fault state, from the pool thread.
    void writeFaultStateChanged(bool inError);

protected:
    void doWork() override;

private:
    QScopedPointer<RecordWorkerPrivate> d;
};

#endif // HALVOREN_RECORDWORKER_H
