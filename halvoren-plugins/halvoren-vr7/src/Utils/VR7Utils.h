#ifndef VR7UTILS_H
#define VR7UTILS_H

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

// Static text helpers of the VR7 plug-in.
class VR7Utils
{
    Q_DECLARE_TR_FUNCTIONS(VR7Utils)
public:
    // The time elapsed from the boot date to now, as "1 jour, 2 heures, 3 min, 4 sec".
    static QString formatUptime(const QDateTime& uptime);

    // The same text for a given elapsed time in ms; leading zero parts are left out.
    static QString formatElapsedTime(qint64 elapsedMs);
    // The same text in its French source words, whatever the interface's language.
    static QString elapsedTimeSourceText(qint64 elapsedMs);
};

#endif // VR7UTILS_H
