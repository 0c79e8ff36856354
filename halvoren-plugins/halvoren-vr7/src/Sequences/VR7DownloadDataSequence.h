#ifndef VR7DOWNLOADDATASEQUENCE_H
#define VR7DOWNLOADDATASEQUENCE_H

#include "Sequences/VR7DownloadFile.h"
#include "Sequences/VR7Sequence.h"

#include "frames/VR7Frame.h"

#include <QDateTime>
#include <QScopedPointer>
#include <QStringList>

class VR7DownloadDataSequencePrivate;

// Copies a time window of the device's flash memory into a local file: the raw 512-byte
// records of the chosen channels, as the device sent them, in arrival order. The file is
// written aside and takes the place of any former one only once the whole window came; a
// download stopped short (■, a disconnection, the quit, a lost link) or whose window the
// device closed without its start or its end keeps its records under a name of its own. At
// its end the operator is told what the file holds.
class VR7DownloadDataSequence : public VR7Sequence
{
    Q_OBJECT
public:
    explicit VR7DownloadDataSequence(QObject* parent = nullptr);
    ~VR7DownloadDataSequence() override;

    void setChannels(const QStringList& channels);
    // The device serves whole seconds: a start between two seconds is taken at the first.
    void setStartDateTime(const QDateTime& startDateTime);
    // Length of the window in ms.
    void setDuration(double durationMs);
    void setOutputFilePath(const QString& outputFilePath);
    // The device's time when the download was asked (ms since 1970-01-01 UTC), when it told
    // it. A clock past the window's end streams what its memory holds of the window: a tail
    // lacking within a record's span of the clock may not be written yet, one further back
    // is missing from the memory.
    void setDeviceTimeAtRequest(qint64 deviceMs);

    bool processFrameBuffer() override;

public Q_SLOTS:
    void start() override;
    // Ends the download with the records received so far.
    virtual void stopAcquisition();

Q_SIGNALS:
    void downloadStarted();
    // The records of the chosen channels reached that time of the window [start, end] on
    // the device's clock (ms since 1970-01-01 UTC); told at each thousandth of the window.
    void reached(qint64 reachedMs, qint64 windowStartMs, qint64 windowEndMs);

private:
    enum class Outcome
    {
        // The device sent the whole window.
        Complete,
        // The operator stopped it, or closed the connection (a disconnection, a change of
        // source, the program's end).
        StoppedOnRequest,
        // The link was lost.
        Interrupted
    };

    // What the end does with the records written.
    enum class Keep
    {
        Nothing,
        // In the chosen file's place.
        WholeWindow,
        // Under a name of their own.
        PartOfTheWindow
    };

    bool openOutput();
    // Leaves the stream; false when records came but could not be saved.
    bool leave(Keep keep);
    bool closeOutput(Keep keep);
    void onLinkLost();
    void onFrameReceived(VR7Frame frame);
    // Counts what the codec dropped as damaged while it took one item of `consumed` bytes.
    void countDamagedRecords(int consumed, FRAMETYPE type);
    void tellReached(qint64 reachedMs);
    // The records written per channel, with the span each covers; adds their count to
    // `written`.
    QString channelsText(int& written) const;
    // What a channel's records repeat or leave out of their time line: empty when they follow.
    static QString timeLineText(const VR7DownloadFile::ChannelSpan& span);
    bool hasTimeLineBreak() const;
    // Notes what a window the device closed itself lacks of its start and its end.
    void noteWindowGaps();
    void reportOutcome(Outcome outcome);

    QScopedPointer<VR7DownloadDataSequencePrivate> d;
};

#endif // VR7DOWNLOADDATASEQUENCE_H
