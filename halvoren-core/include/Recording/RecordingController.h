#ifndef HALVOREN_RECORDINGCONTROLLER_H
#define HALVOREN_RECORDINGCONTROLLER_H

#include "HalvorenCoreExport.h"
#include "io/FormatType.h"

#include <QObject>
#include <QScopedPointer>

class HalvorenSettings;
class IDataSourceController;
class RecordDataController;
class RecordingControllerPrivate;

// The operator's recording switch: keeps the format, folder and health-state choice of the
// next recording in the settings, starts and stops recordings, and stops a running one when
// the data source disconnects or its acquisition stops. A lost link ends the stream: it is
// told once, as the recording's end, or, with none running, as the acquisition's.
class HALVOREN_CORE_EXPORT RecordingController : public QObject
{
    Q_OBJECT
public:
    explicit RecordingController(QObject* parent = nullptr);
    ~RecordingController() override;

    void setRecordDataController(RecordDataController* controller);
    void setDataSourceController(IDataSourceController* controller);
    void setSettings(HalvorenSettings* settings);
    // These take effect at the next start.
    void setFormat(const FormatType& format);
    FormatType getFormat() const;
    void setFolder(const QString& folder);
    QString getFolder() const;
    void enableHealthStateRecording(const bool& enabled);
    bool isEnableHealthStateRecording() const;
    void updateSettings();
    void loadSettings();
    void startRecording();
    void stopRecording();
    bool isRecording() const;
    // Whether the running recording is losing data because its files cannot be written: the
    // recording indicator shows it "in error".
    bool isRecordingInError() const;
    // A recording cannot start while the source streams a transfer of its own (a memory
    // download): nothing of it would be recorded.
    bool canStartRecording() const;

public Q_SLOTS:
    virtual void onRecordingStateChanged();
    virtual void onDataSourceConnectionStateChanged();
    virtual void onDataSourceAcquisitionStateChanged();

Q_SIGNALS:
    void recordingStateChanged();
    void recordingErrorStateChanged();
    void recordingAvailabilityChanged();

private:
    QScopedPointer<RecordingControllerPrivate> d;
};

#endif // HALVOREN_RECORDINGCONTROLLER_H
