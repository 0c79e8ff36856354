#ifndef HALVOREN_WRITERHEALTHSTATE_H
#define HALVOREN_WRITERHEALTHSTATE_H

#include "HalvorenCoreExport.h"
#include "HalvorenPluginTypes.h"

#include <QObject>
#include <QScopedPointer>

class WriterHealthStatePrivate;

// Appends one health-state packet to a text file: per category a "[name]" line and one
// "key = value" line per entry, then an empty line.
class HALVOREN_CORE_EXPORT WriterHealthState : public QObject
{
    Q_OBJECT
public:
    explicit WriterHealthState(QObject* parent = nullptr);
    ~WriterHealthState() override;

    void setFileName(QString fileName);
    QString getFileName() const;
    // Opens the file for appending, creating it when missing.
    bool startWriting();
    // False when the block did not reach the file whole; nothing of it is left there then.
    bool writeHealthState(HealthStatePacket packet);
    bool close();
    // Why the last opening or writing failed.
    QString errorString() const;

private:
    QScopedPointer<WriterHealthStatePrivate> d;
};

#endif // HALVOREN_WRITERHEALTHSTATE_H
