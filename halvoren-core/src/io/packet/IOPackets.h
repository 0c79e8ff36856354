#ifndef HALVOREN_IOPACKETS_H
#define HALVOREN_IOPACKETS_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>

class IOPacketsPrivate;

// A temporary file of data packets, serialised one after the other with Qt's data stream,
// where the Zelvo recorders park a channel's samples until its signal file is written. It
// begins with the codes of the station and channel its samples are recorded under, so that a
// file a crash leaves is converted under them; files of earlier versions have none.
class HALVOREN_CORE_EXPORT IOPackets : public QObject
{
    Q_OBJECT
public:
    struct Names
    {
        QString station;
        QString channel;
    };

    explicit IOPackets(QObject* parent = nullptr);
    ~IOPackets() override;

    void setFileName(QString fileName);
    QString getFileName() const;
    // Makes the file, claimed from its making, opens it for writing and writes `codes` first;
    // false when it cannot be, and then isHeldByAnother() tells whether another recording
    // took the name.
    bool startWriting(const Names& codes = Names());
    // Appends one record; false when it did not reach the file whole, and then nothing of it is
    // left there. A file whose path no longer names it (its folder removed) is made again there
    // first, with what it held.
    bool writeData(DataPacket packet);
    bool isOpen() const;
    // Opens the file for reading at its first record: the claimed file itself when claimed.
    bool startReading();
    // Every whole record from the current position to the end of the file.
    QList<DataPacket> readData();
    bool close();
    // Removes the file from disk, closing it first.
    bool destroy();
    qint64 size() const;
    // Why the last opening or writing failed.
    QString errorString() const;
    // Locks the file for this object until it is removed, the object is given another name or
    // goes, so that no other recording, in this process or another, takes it for a leftover;
    // false when another object or process has it, or the file cannot be locked.
    bool claim();
    // Whether the last startWriting met a file another recording holds.
    bool isHeldByAnother() const;
    // Takes the other's file and its claim, with no moment where the file is free; the other is
    // left without a file, ready for its next one.
    void takeOver(IOPackets& other);
    // The codes the file carries from its first byte; false for a file without them (written
    // by an earlier version, or cut short within them).
    bool codes(Names* codes) const;

private:
    QScopedPointer<IOPacketsPrivate> d;
};

#endif // HALVOREN_IOPACKETS_H
