#ifndef VR7STREAMWATCHDOG_H
#define VR7STREAMWATCHDOG_H

#include "ILogger.h"

#include <QObject>
#include <QScopedPointer>

class VR7StreamWatchdogPrivate;

// Notices a device that stops sending during an acquisition (frozen, or its cable cut
// without a hang-up): once the link stays silent longer than the delay, it warns the
// operator once, and says so when data comes back. The delay is the setting's, or three
// durations of the longest record seen, whichever is longer. A time window that ends while
// it is watched brings a silence of its own: the device closes the window only once the
// record of its slowest channel that holds the window's end is full.
class VR7StreamWatchdog : public QObject
{
    Q_OBJECT
public:
    explicit VR7StreamWatchdog(QObject* parent = nullptr);
    ~VR7StreamWatchdog() override;

    void setLogger(HalvorenLogger logger);

    // Watches from now on, with the delay of the settings.
    void start();
    // The stream serves a time window ending at this time (ms since 1970-01-01 UTC); until
    // the next stop. 0 for a live stream.
    void setWindowEnd(qint64 windowEndMs);
    void stop();
    bool isWatching() const;
    // Bytes came from the device.
    void onBytesReceived();
    // A record of this duration (ms) was decoded.
    void onRecordDecoded(double durationMs);

private Q_SLOTS:
    void onSilence();

private:
    QScopedPointer<VR7StreamWatchdogPrivate> d;
};

#endif // VR7STREAMWATCHDOG_H
