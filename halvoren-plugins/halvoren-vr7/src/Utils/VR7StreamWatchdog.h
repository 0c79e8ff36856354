#ifndef VR7STREAMWATCHDOG_H
#define VR7STREAMWATCHDOG_H

#include "ILogger.h"

#include <QObject>
#include <QScopedPointer>
#include <QStringList>

#include <functional>

class VR7StreamWatchdogPrivate;

// Notices a device that stops sending during an acquisition (frozen, or its cable cut
// without a hang-up): once the link stays silent longer than the delay, it warns the
// operator once, and says so when data comes back. The delay is the setting's, or three
// durations of the longest record seen, whichever is longer. A time window is judged by what
// the stream delivered: once the records of a channel reach the window's end, the device
// still fills the records of its slower channels that hold that end before it closes the
// window, and a silence is excused until those records are due.
class VR7StreamWatchdog : public QObject
{
    Q_OBJECT
public:
    // The time now, in ms since 1970-01-01 UTC.
    using Clock = std::function<qint64()>;

    explicit VR7StreamWatchdog(QObject* parent = nullptr);
    ~VR7StreamWatchdog() override;

    void setLogger(HalvorenLogger logger);
    // The clock the window's records are due by; the system's by default.
    void setClock(Clock clock);

    // Watches from now on, with the delay of the settings.
    void start();
    // The stream serves a time window from its start to its end (ms since 1970-01-01 UTC);
    // until the next stop. Never called for a live stream. A window that has not begun is
    // announced: the device sends it as it records it, and says nothing before.
    void setWindow(qint64 windowStartMs, qint64 windowEndMs);
    // A record of this channel came, whose samples end at endMs (just past its last one).
    void onRecordReceived(const QString& channel, double startMs, double endMs);
    void stop();
    bool isWatching() const;
    // Bytes came from the device.
    void onBytesReceived();
    // A record of this duration (ms) was decoded.
    void onRecordDecoded(double durationMs);

Q_SIGNALS:
    // The channels whose records have not reached the window's end yet, once another's did;
    // empty again once they all did.
    void awaitedChannelsChanged(const QStringList& channels);

private Q_SLOTS:
    void onSilence();

private:
    QScopedPointer<VR7StreamWatchdogPrivate> d;
};

#endif // VR7STREAMWATCHDOG_H
