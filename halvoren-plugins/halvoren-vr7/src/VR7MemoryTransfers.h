#ifndef VR7MEMORYTRANSFERS_H
#define VR7MEMORYTRANSFERS_H

#include "ILogger.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <optional>

class VR7DeviceKnowledge;
class VR7DeviceManager;
class VR7DeviceTimeQuestion;
class VR7FrameManager;
class VR7LinkDialogue;
class VR7LinkStates;
struct VR7LinkParts;
class VR7Sequence;

// The data source's long transfers with the device's memory: records downloaded into a
// file, firmware written into the device. Each runs as the active sequence and holds the
// source unavailable from its start to its end; restarts and erases wait for no one and
// are refused while one runs.
class VR7MemoryTransfers : public QObject
{
    Q_OBJECT
public:
    VR7MemoryTransfers(const VR7LinkParts& link, QObject* source);

    void setLogger(HalvorenLogger logger);
    bool isDownloadingData() const;
    // From a download's request to its start or its refusal: the device's time is asked, the
    // window judged, a held download awaits its asker's word, the greeting is exchanged. Read
    // from any thread.
    bool isDownloadAsked() const;
    bool isUploadingFirmware() const;
    // A restart or an erase in the middle of a transfer would leave a broken file or
    // firmware, and one while a download is asked for would change what it finds: refused,
    // with the refusal logged.
    bool refusesDuringTransfer(const QString& refusal) const;

    // Judges the window on the device's time, then starts at once.
    void downloadData(const QStringList& selectedChannels, const QDateTime& startDateTime, double durationMs,
                      const QString& outputFilePath);
    // As downloadData, but a window the device can serve is held until the asker says whether
    // the download may replace its output file: downloadHeld(requestId) tells it so, and
    // startHeldDownload() or dropHeldDownload() with the same identifier ends the hold. A
    // refused window is told as downloadData tells it, and nothing is held.
    void holdDownload(quint64 requestId, const QStringList& selectedChannels, const QDateTime& startDateTime,
                      double durationMs, const QString& outputFilePath);
    void startHeldDownload(quint64 requestId);
    // Dropped before its window was judged, the request is not held.
    void dropHeldDownload(quint64 requestId);
    void uploadFirmware(const QString& firmwareFilePath, QObject* callbackObject);

Q_SIGNALS:
    void availableStateChanged();
    // The window of the request can be served; the download waits for its asker's word.
    void downloadHeld(quint64 requestId);
    // The download's records reached that time of its window (VR7DownloadDataSequence::reached).
    void downloadReached(qint64 reachedMs, qint64 windowStartMs, qint64 windowEndMs);
    // A download streams the window's records as an acquisition streams: from its start to
    // its end, the source acquires.
    void acquisitionStarted();
    void acquisitionFinished();
    // The device restarts on its new firmware.
    void deviceRestarts();

private Q_SLOTS:
    void onDownloadStarted();
    void onDownloadFinished();
    void onUploadFirmwareStarted();
    void onUploadFirmwareFinished();
    void onUploadFirmwareError();

private:
    struct DownloadRequest
    {
        quint64 id = 0;
        QStringList channels;
        QDateTime startDateTime;
        double durationMs = 0.0;
        QString outputFilePath;
    };

    // Asks the device's time and judges the window on it; false, told why, when the download
    // cannot go.
    bool judgeDownload(const DownloadRequest& request);
    // False when refused before a download was handed to the dialogue.
    bool startDownload(const DownloadRequest& request);
    // A held download whose link went is not started by a later word.
    void onConnectionStateChanged();
    // Whether a download or a firmware update can start now; logs the refusal when not.
    bool isReadyForTransfer(const QString& refusal) const;
    // A window that ends after now on the device's clock is sent as the device records it: the download lasts
    // until its end (ms since 1970-01-01 UTC), and the operator hears so.
    void announceWindowToCome(qint64 windowEndMs) const;
    // Refuses, with the reason, a window that has not begun on the device's clock; one that
    // may not have (the device's time unknown) is let through.
    bool refusesWindowNotBegun(const QDateTime& startDateTime) const;
    static void connectUploadCallbacks(QObject* sequence, QObject* callbackObject);
    void setDownloadAsked(bool asked);

    const VR7LinkStates* m_states;
    VR7LinkDialogue* m_dialogue;
    VR7DeviceKnowledge* m_device;
    VR7DeviceManager* m_deviceManager;
    VR7FrameManager* m_frameManager;
    VR7DeviceTimeQuestion* m_timeQuestion;
    HalvorenLogger m_logger;
    // Read from any thread.
    std::atomic<bool> m_isUploadingFirmware{false};
    std::atomic<bool> m_isDownloadingData{false};
    std::atomic<bool> m_isDownloadAsked{false};
    // The last transfer asked for: it counts from its request, before its start is announced.
    QPointer<VR7Sequence> m_requested;
    // The held request whose window is being judged; 0 when none, or once dropped meanwhile.
    quint64 m_judgedRequest = 0;
    // The download waiting for its asker's word.
    std::optional<DownloadRequest> m_held;
};

#endif // VR7MEMORYTRANSFERS_H
