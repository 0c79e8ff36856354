#ifndef VR7LINKDIALOGUE_H
#define VR7LINKDIALOGUE_H

#include "ILogger.h"
#include "Sequences/VR7Sequence.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

class VR7DeviceManager;
class VR7FrameManager;
class VR7LinkStates;

// The command dialogue with the device: the one active sequence, the health-state refresh
// that runs beside it, and what waits for their end. A control sequence asked for meanwhile
// waits, and so does a refresh asked for during a control dialogue, so that neither takes
// the other's answers. Only the dialogue holds the sequences; the others ask it. Lives and
// works in the data-source thread.
class VR7LinkDialogue : public QObject
{
    Q_OBJECT
public:
    // The sequences are the source's children, as the source's end expects; a deferred
    // refresh starts only while the link is connected.
    VR7LinkDialogue(VR7DeviceManager* deviceManager, VR7FrameManager* frameManager, const VR7LinkStates* states,
                    QObject* source);
    ~VR7LinkDialogue() override;

    void setLogger(HalvorenLogger logger);

    // A sequence shares the source's logger, link and codec; it is released through
    // VR7Sequence::dispose.
    template <typename Sequence>
    QSharedPointer<Sequence> newSequence() const
    {
        QSharedPointer<Sequence> sequence(new Sequence(parent()), &VR7Sequence::dispose);
        sequence->setLogger(m_logger);
        sequence->setDeviceManager(m_deviceManager);
        sequence->setFrameManager(m_frameManager);
        return sequence;
    }

    // Whether a new sequence can start now; callers ask before changing anything, and the
    // one that gives up on a no tells the operator why, in busyRefusal()'s words.
    bool canStartSequence() const;
    static QString busyRefusal();
    // A stopped acquisition still takes the records the device had sent: what follows it
    // waits for its end.
    bool isLeavingAcquisition() const;
    // Refused, and told, while canStartSequence() says no.
    bool startSequence(QSharedPointer<VR7Sequence> sequence);
    // Whether the sequence is the active one or waits to be.
    bool holdsSequence(const VR7Sequence* sequence) const;
    bool isActive(const QObject* sequence) const;
    // No sequence holds the link, runs beside it or waits for it, nor does a refresh or a
    // question wait.
    bool isLinkIdle() const;
    enum class TimeAnswer
    {
        // The link was not idle.
        NotAsked,
        Answered,
        // The device did not answer: `cause` says how.
        Unanswered,
        // The dialogue went during the wait, with its source.
        Gone
    };
    // Asks the device for its time in one short exchange on an idle link; the answer sets
    // the device's clock as it is decoded. A device without a time board answers without a
    // time. Asked again during the wait (a download pressed while a tick asked), it waits for
    // the same answer: one question, one answer for both.
    TimeAnswer askDeviceTime(QString* cause);
    // Asks the device for its time inside the data stream it sends, where its answer comes as
    // a log record and sets the clock as it is decoded; nothing waits for it. False outside a
    // stream or when the question could not be sent.
    bool askDeviceTimeInStream();
    // The sequence that decodes what the device sends; null when none does.
    QSharedPointer<VR7Sequence> activeSequence() const;
    void releaseSequence(QObject* sequence);
    // The health states are asked for now, or once the control dialogue is over.
    void refreshHealthStates();
    // What waits is dropped with the link.
    void dropDeferredWork();

private Q_SLOTS:
    void onActiveSequenceFinished();
    void onActiveSequenceError();
    void onRefreshSequenceFinished();

private:
    struct TimeQuestion;
    TimeAnswer awaitTimeAnswer(QString* cause);
    TimeAnswer timeAnswerOf(const TimeQuestion& question, QString* cause) const;
    void installSequence(QSharedPointer<VR7Sequence> sequence);
    void startPendingWork();
    void startRefresh();

    VR7DeviceManager* m_deviceManager;
    VR7FrameManager* m_frameManager;
    const VR7LinkStates* m_states;
    HalvorenLogger m_logger;
    QSharedPointer<VR7Sequence> m_activeSequence;
    QSharedPointer<VR7Sequence> m_refreshSequence;
    QSharedPointer<VR7Sequence> m_pendingSequence;
    bool m_refreshPending = false;
    bool m_askingTime = false;
    // The question of the device's time under way; null when none is.
    TimeQuestion* m_timeQuestion = nullptr;
};

#endif // VR7LINKDIALOGUE_H
