#ifndef VR7OWEDCALIBRATIONSTOPS_H
#define VR7OWEDCALIBRATIONSTOPS_H

#include "ILogger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

// The calibration stops owed to devices, by serial number. A stop is owed from the moment a
// sine or MLS start is sent until the device answers OK to a stop, or its run ended on the
// device by itself: whatever ends the program or the link meanwhile (a kill, a crash, a power
// cut, a quit or a disconnection the device did not confirm) leaves it owed, and the next
// connection to that device sends it first. One object for the whole plug-in, handed to every
// data source: it holds the one state, written through to the plug-in's settings file so that
// a restarted program finds it, and kept in memory where that file cannot take it. Safe from
// any thread; only reload() and the changes touch the disk.
class VR7OwedCalibrationStops
{
    Q_DECLARE_TR_FUNCTIONS(VR7OwedCalibrationStops)
public:
    // Why the device may still be running its excitation: told when its stop is sent again.
    enum class Cause
    {
        // The run was going when the program ended (killed, crashed, the power cut).
        RunUnderWay,
        LinkLost,
        // Written by earlier versions, which closed the link on request (a disconnection,
        // another source, the quit) right after writing the stop, its answer never read.
        LinkClosed,
        StopRefused,
        StopUnanswered
    };

    struct Entry
    {
        QString serialNumber;
        // When the stop became owed, on the computer's clock.
        QDateTime owedSince;
        Cause cause = Cause::RunUnderWay;
        // The run's start on the device's clock (ms since 1970-01-01 UTC), -1 when the device
        // had told no time; and its known length (ms), -1 for an entry of an earlier version.
        qint64 runStartMs = -1;
        qint64 runLengthMs = -1;
    };

    // The settings group, one entry per device beneath it.
    static const QString Group;

    // The state behind the INI file at that path, the plug-in's own settings file when empty
    // (found at the first use, off the window's thread); nothing is read before reload().
    explicit VR7OwedCalibrationStops(const QString& settingsFile = QString());
    ~VR7OwedCalibrationStops();

    // Where a file that cannot be written is told, once.
    void setLogger(HalvorenLogger logger);
    // Reads the file again (another instance, or an earlier run of the program, may have
    // changed it); entries the file could not take stay as they are in memory.
    void reload();

    // The start of a run is about to be sent to the device: its stop is owed from now, held
    // by the run while it goes. deviceStartMs as Entry::runStartMs.
    void oweFromStart(const QString& serialNumber, qint64 deviceStartMs, qint64 runLengthMs);
    // The device refused that start: what it owed before, if anything, is owed again.
    void withdrawStart(const QString& serialNumber);
    // The device acknowledged the start: its run began then, on its clock (-1: unknown).
    void setRunStart(const QString& serialNumber, qint64 deviceStartMs);
    // The run ended in this program without the device confirming its stop.
    void leave(const QString& serialNumber, Cause cause);
    // The device answered OK to a stop, or its run ended by itself: nothing is owed to it.
    void settle(const QString& serialNumber);

    bool entry(const QString& serialNumber, Entry* found) const;
    // The devices owed a stop and left by their run (none that a run of this program still
    // holds), in serial-number order, as held in memory.
    QStringList owedDevices() const;

    // The run as the operator knows it by that cause: "L'étalonnage " followed by it reads as
    // a whole.
    static QString causeText(Cause cause);
    // Whether the run has ended on the device by itself once the device's clock reads
    // deviceNowMs. A run whose start the device never told is bounded by the time its stop
    // became owed and the most a device's clock runs apart from the computer's.
    static bool hasRunEnded(const Entry& entry, qint64 deviceNowMs);

private:
    // Writes the device's entry as memory holds it now (none: removed), under the lock.
    void store(const QString& serialNumber);

    // Under the lock.
    QString settingsFile();

    QString m_settingsFile;
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    // Held by a run of this program that is still going.
    QSet<QString> m_heldByRun;
    // What a device owed when a run's start took its place, until the device answers that start.
    QHash<QString, Entry> m_replaced;
    // Devices whose latest change the file could not take.
    QSet<QString> m_unsaved;
    bool m_unsavedTold = false;
    HalvorenLogger m_logger;
};

#endif // VR7OWEDCALIBRATIONSTOPS_H
