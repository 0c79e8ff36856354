#ifndef HALVOREN_WRITERMSEED_H
#define HALVOREN_WRITERMSEED_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"

#include <QObject>
#include <QScopedPointer>

class WriterMSeedPrivate;

// Appends the samples of data packets to a miniSEED file as 4096-byte records of 64-bit
// floats. The file stays open between packets; every record reaches the disk as soon as
// it is complete, and a record the disk refuses leaves nothing of itself behind.
class HALVOREN_CORE_EXPORT WriterMSeed : public QObject
{
    Q_OBJECT
public:
    explicit WriterMSeed(QObject* parent = nullptr);
    ~WriterMSeed() override;

    // Switches the output file; false when the new file could not be opened.
    bool setFileName(QString fileName);
    QString getFileName() const;
    bool isOpen() const;
    // With overwrite on, the file is emptied when opened instead of appended to; switched on
    // right after setFileName, it empties the file as long as nothing was written to it.
    void enableOverWrite(bool overWrite);
    void setNetwork(QString network);
    void setLocation(QString location);
    void setStation(QString station);
    void setChannel(QString channel);
    void setDataPacket(DataPacket packet);
    // Appends the current packet's samples; false when they could not all be written. A file
    // whose path no longer names it (its folder removed) is made again there first.
    bool write();
    // Why the last opening or writing failed.
    QString errorString() const;

private:
    QScopedPointer<WriterMSeedPrivate> d;
};

#endif // HALVOREN_WRITERMSEED_H
