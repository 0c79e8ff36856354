#ifndef VR7OWEDCALIBRATIONSTOPS_H
#define VR7OWEDCALIBRATIONSTOPS_H

#include <QString>
#include <QStringList>

// The devices, by serial number, left running a calibration's excitation (their link lost
// before the stop, or the stop refused or unanswered) and owed its stop. Kept with the
// plug-in's settings, so that the stop reaches the device at the next connection to it,
// whatever source object makes it and after a restart of the program; kept in memory as well
// where the settings cannot take it. The one owner of that state: every source reads and
// changes it here, from any thread.
class VR7OwedCalibrationStops
{
public:
    // Why the device was left running: told when its stop is sent again.
    enum class Cause
    {
        LinkLost,
        StopRefused,
        StopUnanswered
    };

    // The device was left running an excitation; the latest cause is kept.
    static void owe(const QString& serialNumber, Cause cause);
    // The device answered the stop with OK: nothing is owed to it any more.
    static void settle(const QString& serialNumber);
    static bool isOwed(const QString& serialNumber);
    // The cause kept for a device owed a stop (a lost link when none was kept).
    static Cause causeOf(const QString& serialNumber);
    // The run as the operator knows it by that cause: "l'étalonnage " followed by it reads
    // as a whole.
    static QString causeText(Cause cause);
    // The devices owed a stop, in serial-number order, read from the settings.
    static QStringList owedDevices();
    // The same as last read or changed in this run of the program, without reading the
    // settings: for a thread that must not wait for the disk.
    static QStringList lastKnown();
};

#endif // VR7OWEDCALIBRATIONSTOPS_H
