#ifndef HALVOREN_RECORDDATACONTROLLER_H
#define HALVOREN_RECORDDATACONTROLLER_H

#include "HalvorenPluginTypes.h"

#include <QObject>
#include <QScopedPointer>

class IDataManager;
class RecordDataControllerPrivate;

// Feeds the running recording: the data manager hands it every live packet of an acquired
// data-source node and every health-state packet while a recording runs.
class RecordDataController : public QObject
{
    Q_OBJECT
public:
    explicit RecordDataController(QObject* parent = nullptr);
    ~RecordDataController() override;

    void setDataManager(IDataManager* dataManager);
    bool isRecording() const;
    bool isHealthStateRecordingEnabled() const;
    void setHealthStateRecordingEnabled(bool enabled);

    // Queues one live data packet, with the node's unit and sensitivity overrides applied.
    void dataRecord(DataPacket packet);
    // Queues one health-state packet when health states are recorded.
    void healthStateRecord(HealthStatePacket packet);

private:
    QScopedPointer<RecordDataControllerPrivate> d;
};

#endif // HALVOREN_RECORDDATACONTROLLER_H
