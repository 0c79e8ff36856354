#ifndef VR7DOWNLOADDATASEQUENCE_H
#define VR7DOWNLOADDATASEQUENCE_H

#include "Sequences/VR7Sequence.h"

#include <QDateTime>
#include <QScopedPointer>
#include <QStringList>

class VR7DownloadDataSequencePrivate;

// Copies a time window of the device's flash memory into a local file: the raw 512-byte
// records of the chosen channels, as the device sent them, in arrival order. The file is
// written aside and takes the place of any former one only once the download succeeded.
class VR7DownloadDataSequence : public VR7Sequence
{
    Q_OBJECT
public:
    explicit VR7DownloadDataSequence(QObject* parent = nullptr);
    ~VR7DownloadDataSequence() override;

    void setChannels(const QStringList& channels);
    void setStartDateTime(const QDateTime& startDateTime);
    // Length of the window in ms.
    void setDuration(double durationMs);
    void setOutputFilePath(const QString& outputFilePath);

    bool processFrameBuffer() override;

public Q_SLOTS:
    void start() override;
    // Ends the download with the records received so far.
    virtual void stopAcquisition();

Q_SIGNALS:
    void downloadStarted();

private:
    bool openOutput();
    // Leaves the stream; true when the file was kept and saved whole.
    bool leave(bool keepFile);
    bool closeOutput(bool keepFile);
    void onLinkLost();

    QScopedPointer<VR7DownloadDataSequencePrivate> d;
};

#endif // VR7DOWNLOADDATASEQUENCE_H
