#ifndef HALVOREN_RECORDDATACONTROLLER_H
#define HALVOREN_RECORDDATACONTROLLER_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"
#include "io/FormatType.h"

#include <QObject>
#include <QScopedPointer>

class IDataManager;
class RecordDataControllerPrivate;

// Turns the recording switch into a running recording: a writer of the chosen format fed by
// a record worker on the thread pool. The data manager hands it every live packet of an
// acquired data-source node and every health-state packet while a recording runs.
class HALVOREN_CORE_EXPORT RecordDataController : public QObject
{
    Q_OBJECT
public:
    explicit RecordDataController(QObject* parent = nullptr);
    // Lets every worker write what it holds and finish its files.
    ~RecordDataController() override;

    void setDataManager(IDataManager* dataManager);
    void enableRecording(bool enabled);
    // Creates the writer and the worker of a new recording.
    void initializeRecording();
    bool isRecording() const;
    // Whether the running recording is losing data because its files cannot be written.
    bool isRecordingInError() const;
    bool isHealthStateRecordingEnabled() const;
    void setHealthStateRecordingEnabled(bool enabled);
    void setFormat(const FormatType& format);
    FormatType getFormat() const;
    void setFolder(const QString& folder);
    QString getFolder() const;

    // Queues one live data packet, with the node's unit and sensitivity overrides applied.
    void dataRecord(DataPacket packet);
    // Queues one health-state packet when health states are recorded.
    void healthStateRecord(HealthStatePacket packet);

public Q_SLOTS:
    void onWritingFinished();
    void onSelectedNodesChanged();
    void onWriteFaultStateChanged(bool inError);

Q_SIGNALS:
    void recordingStateChanged();
    void recordingErrorStateChanged();
    void stopRecording();

private:
    QScopedPointer<RecordDataControllerPrivate> d;
};

#endif // HALVOREN_RECORDDATACONTROLLER_H
