#ifndef HALVOREN_WRITEFAULTTRACKER_H
#define HALVOREN_WRITEFAULTTRACKER_H

#include "HalvorenCoreExport.h"
#include "ILogger.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>

// Keeps a recording's write failures from flooding the log while still telling the operator:
// the first failure of an output is shown, the following ones are only counted, and the
// return of writing says how much was lost. An output is whatever fails on its own (a
// channel's data, a node's health states).
class HALVOREN_CORE_EXPORT WriteFaultTracker
{
    Q_DECLARE_TR_FUNCTIONS(WriteFaultTracker)

public:
    WriteFaultTracker();

    // Each returns true when the recording as a whole enters or leaves the error state.
    bool onFailure(const QString& output, const QString& fileName, const QString& reason, int samples);
    bool onSuccess(const QString& output, const QString& fileName);
    bool isInError() const;

private:
    struct Loss
    {
        int packets = 0;
        qint64 samples = 0;
    };

    HalvorenLogger m_logger;
    QHash<QString, Loss> m_losses;
};

#endif // HALVOREN_WRITEFAULTTRACKER_H
