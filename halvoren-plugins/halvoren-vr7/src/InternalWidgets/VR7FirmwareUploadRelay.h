#ifndef VR7FIRMWAREUPLOADRELAY_H
#define VR7FIRMWAREUPLOADRELAY_H

#include <QObject>
#include <QString>

// The firmware page's stand-in as the callback object of an update. It lives in the data
// source's thread and is deleted there, after any request it travels with: the page may
// go at any time without leaving the data source a dangling callback. The update's news
// reach the page through the relay's signals while the page exists.
class VR7FirmwareUploadRelay : public QObject
{
    Q_OBJECT
public:
    explicit VR7FirmwareUploadRelay(QObject* parent = nullptr);
    ~VR7FirmwareUploadRelay() override;

Q_SIGNALS:
    void uploadStarted();
    void uploadProgressionChanged(QString message, float progress);
    void uploadFinished();
    void uploadError();

public Q_SLOTS:
    // Reached by name by the data source: keep these signatures.
    void onUploadStarted();
    void onUploadProgressionChanged(QString message, float progress);
    void onUploadFinished();
    void onUploadError();
};

#endif // VR7FIRMWAREUPLOADRELAY_H
