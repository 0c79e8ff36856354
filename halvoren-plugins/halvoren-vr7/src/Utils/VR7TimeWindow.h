#ifndef VR7TIMEWINDOW_H
#define VR7TIMEWINDOW_H

#include <QDateTime>

// A time window of the device's memory as the device is asked for it: it serves whole
// seconds, from the second of the window's start.
class VR7TimeWindow
{
public:
    // The window's end as the device is asked for it (ms since 1970-01-01 UTC).
    static qint64 endMs(const QDateTime& start, double durationMs);
    // A window shorter than a second holds nothing the device serves.
    static bool isEmpty(double durationMs);
};

#endif // VR7TIMEWINDOW_H
