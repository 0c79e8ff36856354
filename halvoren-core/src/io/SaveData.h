#ifndef HALVOREN_SAVEDATA_H
#define HALVOREN_SAVEDATA_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "IDataSourceNode.h"

#include <QObject>
#include <QScopedPointer>

class SaveDataPrivate;

// The writer of one recording in one file format. The record worker hands it every packet
// of the recording on its pool thread, one call at a time, and onStopRecording() last.
class HALVOREN_CORE_EXPORT SaveData : public QObject
{
    Q_OBJECT
public:
    explicit SaveData(QObject* parent = nullptr);
    ~SaveData() override;

    virtual void setRecordFolder(QString folder);
    // Learns the recorded nodes: closes what is kept open for nodes that left and names the new ones.
    virtual void updateAcquisitionMap(AcquisitionNodes nodes);
    // The format's rotation rule: whether the packet starts a new file of its node.
    virtual bool needNewFile(DataPacket packet) = 0;
    // Whether some output of the recording is failing to write right now.
    bool isInWriteFault() const;

public Q_SLOTS:
    virtual void onDataPacketToSave(DataPacket packet) = 0;
    // Appends the packet to the health-state file the format names for it.
    virtual void onHealthStatePacketToSave(HealthStatePacket packet);
    // Finishes the recording's files, then emits writingFinished().
    virtual void onStopRecording() = 0;

Q_SIGNALS:
    void writingFinished();
    // The recording enters (true) or leaves (false) the state where some of its data is lost.
    void writeFaultStateChanged(bool inError);

protected:
    SaveData(QObject* parent, SaveDataPrivate& dd);

    QScopedPointer<SaveDataPrivate> d_ptr;

private:
    Q_DISABLE_COPY(SaveData)
};

#endif // HALVOREN_SAVEDATA_H
