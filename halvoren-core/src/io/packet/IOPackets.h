#ifndef HALVOREN_IOPACKETS_H
#define HALVOREN_IOPACKETS_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>

class IOPacketsPrivate;

// A temporary file of data packets, serialised one after the other with Qt's data stream,
// where the Zelvo recorders park a channel's samples until its signal file is written.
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
    // Opens the file for writing, emptying it, and claims it.
    bool startWriting();
    // Appends one record; false when it did not reach the file whole, and then nothing of it is
    // left there. A file whose path no longer names it (its folder removed) is made again there
    // first, with what it held.
    bool writeData(DataPacket packet);
    bool isOpen() const;
    bool startReading();
    // Every whole record from the current position to the end of the file.
    QList<DataPacket> readData();
    bool close();
    // Removes the file from disk, closing it first.
    bool destroy();
    qint64 size() const;
    // Why the last opening or writing failed.
    QString errorString() const;
    // Marks the file as in the hands of this object until it is removed, renamed or the object
    // goes, so that no other recording takes it for a leftover; false when another object has it.
    bool claim();
    // What the file tells of its channel without the recording that wrote it: the station's
    // abbreviation its name begins with, and the node identifier of its first record.
    Names namesFromFile() const;

private:
    QScopedPointer<IOPacketsPrivate> d;
};

#endif // HALVOREN_IOPACKETS_H
