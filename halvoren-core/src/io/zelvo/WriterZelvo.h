#ifndef HALVOREN_WRITERZELVO_H
#define HALVOREN_WRITERZELVO_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>

class WriterZelvoPrivate;

// Writes the packets of one channel's continuous run as one Zelvo signal file. Frequency,
// sensitivity, unit and begin time come from the first packet; the samples follow back to back.
class HALVOREN_CORE_EXPORT WriterZelvo : public QObject
{
    Q_OBJECT
public:
    explicit WriterZelvo(QObject* parent = nullptr);
    ~WriterZelvo() override;

    void setFileName(QString fileName);
    void setChannel(QString channel);
    void setStation(QString station);
    void setDataPackets(QList<DataPacket> packets);
    // The signal-file library's result: 0 when the file was written. The caller tells a
    // failure, with failureCause().
    int write();
    // Why the last write() failed, in the program's language: the system's own cause when the
    // library met one, else the library's code.
    QString failureCause() const;

private:
    QScopedPointer<WriterZelvoPrivate> d;
};

#endif // HALVOREN_WRITERZELVO_H
