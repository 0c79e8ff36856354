#ifndef VR7STREAMWATCHDOG_H
#define VR7STREAMWATCHDOG_H

#include "ILogger.h"

#include <QHash>
#include <QObject>
#include <QScopedPointer>
#include <QStringList>

class VR7DeviceClock;
class VR7StreamWatchdogPrivate;

// Notices a device that stops sending during an acquisition (frozen, or its cable cut
// without a hang-up): once the link stays silent longer than the delay, it warns the
// operator once, and says so when data comes back. A silence is one of the whole stream:
// the delay is the setting's, or three spans of the records due soonest (the fastest
// channel's), whichever is longer. A time window is judged by what the stream delivered,
// on the device's clock: once a channel's records reach the window's end, the device still
// fills the records of its slower channels that hold that end, seen yet or not, before it
// closes the window; a silence is excused until those records are due, and by nothing else.
// Before a window that was awaited begins, the device's time is asked once before a silence
// is told: a clock set right meanwhile may not have reached the window yet. So it is before
// the closing records are told overdue: a clock set back fills them later.
class VR7StreamWatchdog : public QObject
{
    Q_OBJECT
public:
    // What a time window's stream is for: a deferred window awaits the device's clock, a
    // memory download is always sent from the device's memory.
    enum class WindowUse
    {
        DeferredAcquisition,
        MemoryDownload
    };

    // The device's records of slow channels hold about this many samples.
    static constexpr int SamplesPerRecord = 112;
    // A channel whose rate nothing told yet is awaited as at the slowest rate the device
    // records its environment with.
    static constexpr double SlowestRateHz = 0.1;

    // Windows and their closings are judged on the device's clock, which the connection
    // owns and feeds.
    explicit VR7StreamWatchdog(const VR7DeviceClock* deviceClock, QObject* parent = nullptr);
    ~VR7StreamWatchdog() override;

    void setLogger(HalvorenLogger logger);

    // The data channels the device streams, with their sample rates in Hz as its
    // configuration tells them (0 when it does not): until the next one. Their records
    // are awaited before anything of them came.
    void setStreamChannels(const QHash<QString, double>& ratesHz);
    // Watches from now on, with the delay of the settings.
    void start();
    // The stream serves a time window from its start to its end (ms since 1970-01-01 UTC,
    // on the device's clock); until the next stop. Never called for a live stream. A window
    // that has not begun, or may not have (the device's time unknown), is announced: the
    // device sends it as it records it, and says nothing before.
    void setWindow(qint64 windowStartMs, qint64 windowEndMs, WindowUse use);
    // A record of this channel came, whose samples end at endMs (just past its last one).
    void onRecordReceived(const QString& channel, double startMs, double endMs);
    void stop();
    bool isWatching() const;
    // Bytes came from the device.
    void onBytesReceived();
    // Another device, or the same one restarted: the spans it used are forgotten.
    void forgetDevice();

Q_SIGNALS:
    // The channels whose records have not reached the window's end yet, once another's did;
    // empty again once they all did.
    void awaitedChannelsChanged(const QStringList& channels);
    // A window announced as not begun has not come when the device's clock, as last told,
    // reached it: its time is wanted before the silence is blamed on the device or the link
    // (its clock may have been set right meanwhile). The answer sets the clock; the silence is
    // judged again after the delay. Also wanted when a window of a device whose time nothing
    // told is silent: its answer shows the device waits for the window, its silence that the
    // device or the link is gone; and when the closing records are overdue on the clock as
    // last told.
    void deviceTimeWanted();

private Q_SLOTS:
    void onSilence();

private:
    void restartTimer();

    QScopedPointer<VR7StreamWatchdogPrivate> d;
};

#endif // VR7STREAMWATCHDOG_H
