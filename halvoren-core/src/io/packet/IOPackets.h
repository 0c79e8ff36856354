#ifndef HALVOREN_IOPACKETS_H
#define HALVOREN_IOPACKETS_H

#include "HalvorenPluginTypes.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>

class IOPacketsPrivate;

// A temporary file of data packets, serialised one after the other with Qt's data stream,
// where the Zelvo recorders park a channel's samples until its signal file is written.
class IOPackets : public QObject
{
    Q_OBJECT
public:
    explicit IOPackets(QObject* parent = nullptr);
    ~IOPackets() override;

    void setFileName(QString fileName);
    QString getFileName() const;
    // Opens the file write-only, emptying it.
    bool startWriting();
    void writeData(DataPacket packet);
    bool startReading();
    // Every whole record from the current position to the end of the file.
    QList<DataPacket> readData();
    bool close();
    // Removes the file from disk, closing it first.
    bool destroy();
    qint64 size() const;

private:
    QScopedPointer<IOPacketsPrivate> d;
};

#endif // HALVOREN_IOPACKETS_H
