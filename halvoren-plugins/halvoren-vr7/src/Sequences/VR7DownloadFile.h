#ifndef VR7DOWNLOADFILE_H
#define VR7DOWNLOADFILE_H

#include "Utils/VR7ReceivedTimes.h"

#include <QIODevice>
#include <QList>
#include <QMap>
#include <QScopedPointer>
#include <QString>

class VR7DownloadFilePrivate;

// The file of a memory download. The device's 512-byte records are written aside, and take
// the place of the chosen file (and of any former file of that name) only when the whole
// window came: an empty, failed or refused download leaves the former file alone, and one
// stopped short keeps its records under a name of its own beside it. Counts the records
// written, per channel, with the span of samples they hold. The first write that fails ends
// the writing: what follows is refused.
class VR7DownloadFile : public QIODevice
{
    Q_OBJECT
public:
    explicit VR7DownloadFile(const QString& path, QObject* parent = nullptr);
    ~VR7DownloadFile() override;

    // For writing, whatever the mode; false, with errorString() set, when the file aside
    // cannot be made.
    bool open(OpenMode mode) override;
    bool isSequential() const override;
    // Replaces the chosen file with the records written. False, with errorString() set,
    // when a write or the replacement failed; the former file is then left as it was.
    bool commit();
    // Keeps the records written in a new file beside the chosen one, which stays as it was:
    // "<name> (partiel).<suffix>", numbered when that is taken. Its name, or empty with
    // errorString() set.
    QString commitPartial();
    // Drops the records written; the chosen file stays as it was.
    void discard();

    // A write failed (errorString() tells why): the file cannot be committed.
    bool hasWriteFailed() const;

    // What the file holds of one channel.
    struct ChannelSpan
    {
        int records = 0;
        // First and last sample, ms since 1970-01-01 UTC.
        qint64 firstSampleMs = 0;
        qint64 lastSampleMs = 0;
        // The records stay as the device sent them, whatever their times. Those that hold
        // times the channel's records already written held repeat them (the device's clock
        // went back): their count.
        int repeatedRecords = 0;
        // The times written more than once, and every time written (ms since 1970-01-01 UTC).
        VR7ReceivedTimes repeatedTimes;
        VR7ReceivedTimes writtenTimes;

        // The spans whose times the file holds twice, and those no record covers between the
        // first time written and the last (the clock went ahead, or records were lost), once
        // every record is written: a later record may fill a span an earlier one left.
        QList<VR7ReceivedTimes::Span> repeatedSpans() const;
        QList<VR7ReceivedTimes::Span> missingSpans() const;
    };

    int recordCount() const;
    // Records written, by channel code.
    QMap<QString, ChannelSpan> recordsPerChannel() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Puts the records written in the chosen file's place, or in the file `name` when given.
    bool commitTo(const QString& name);

    QScopedPointer<VR7DownloadFilePrivate> d;
};

#endif // VR7DOWNLOADFILE_H
