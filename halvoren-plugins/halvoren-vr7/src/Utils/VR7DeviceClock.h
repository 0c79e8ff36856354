#ifndef VR7DEVICECLOCK_H
#define VR7DEVICECLOCK_H

#include <QtGlobal>

// The device's time as its records tell it. A record is sent once its samples are taken,
// so the device's clock stood at least at the record's end when it arrived: the latest of
// these marks, plus the time since it arrived, is the device's "now" as far as the link
// has shown it (records of a live stream tell it closely; those of its memory, a time
// long past). A device without its time reference may run minutes or hours apart from the
// computer, so windows and silences are judged on this clock, not the computer's.
class VR7DeviceClock
{
public:
    // The device had reached this time (ms since 1970-01-01 UTC) when the item just
    // received was sent: a record's end, or the time of a record of its log.
    void onDeviceTime(double deviceMs);
    // Another device, or the same one restarted: nothing it told holds any more.
    void forget();

    // Whether a record told the device's time since the last forget().
    bool isKnown() const;
    // The device's time now when known, else the computer's (ms since 1970-01-01 UTC).
    qint64 nowMs() const;
    qint64 computerNowMs() const;

private:
    bool m_known = false;
    // The device's time less a steady clock's, at its largest so far.
    double m_offsetMs = 0.0;
};

#endif // VR7DEVICECLOCK_H
