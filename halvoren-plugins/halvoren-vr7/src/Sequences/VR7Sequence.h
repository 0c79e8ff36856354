#ifndef VR7SEQUENCE_H
#define VR7SEQUENCE_H

#include "frames/VR7Frame.h"
#include "ILogger.h"

#include <QObject>
#include <QSharedPointer>

class VR7Command;
class VR7DeviceManager;
class VR7FrameManager;

// Base of the dialogues with the VR7: each sends a fixed series of sentences, waits for
// the answers it needs and ends by emitting finished() or error(). Everything runs in the
// data-source thread; the waits run nested event loops.
//
// A sequence is held by a shared pointer whose deleter is dispose(): its owner may let go
// of it from inside one of the sequence's own waits, so the object is destroyed only once
// none of its operations is running any more.
class VR7Sequence : public QObject
{
    Q_OBJECT
public:
    explicit VR7Sequence(QObject* parent = nullptr);
    ~VR7Sequence() override;

    void setDeviceManager(VR7DeviceManager* deviceManager);
    void setFrameManager(VR7FrameManager* frameManager);

    virtual void dumpState() const;
    // Lets the sequence decode what the receive buffer holds; true when it decoded a
    // sentence or a packet, so that its caller calls again.
    virtual bool processFrameBuffer();
    virtual void setLogger(HalvorenLogger logger);

    // Deleter of the owner's shared pointer: destroys the sequence now, or as soon as the
    // operation running it returns.
    static void dispose(VR7Sequence* sequence);
    // One of its operations is on the stack, e.g. waiting for an answer.
    bool isRunning() const;
    // For an owner destroyed while the sequence runs: the sequence leaves its parent and
    // holds what it still works with (its link and codec) until it is destroyed.
    void outliveOwner(QSharedPointer<QObject> resources);
    // The device left unanswered the last sentence awaited: one that opens its stream, or a
    // step of the dialogue. It may have taken it all the same.
    bool wasUnanswered() const { return m_unanswered; }
    // The word of that sentence ("HELLO", "SELECT", "QCONF"...).
    QString unansweredCommand() const { return m_unansweredCommand; }

public Q_SLOTS:
    virtual void start() = 0;

Q_SIGNALS:
    void finished();
    void error();

protected:
    // Marks an operation of the sequence as running for its lifetime.
    class RunningScope
    {
    public:
        explicit RunningScope(VR7Sequence* sequence);
        ~RunningScope();

    private:
        Q_DISABLE_COPY(RunningScope)
        VR7Sequence* m_sequence;
    };

    // Connects the command to the decoded frames, gives it the link and executes it.
    void executeCmd(VR7Command& cmd);
    // Sends one step of the dialogue, named `name`, and awaits its answer. On a failure,
    // `cause` says what happened: `failed` when the sentence could not go out or was
    // refused; a device that took it and kept silent, or whose answer came damaged, did not
    // fail a send, and is told so (wasUnanswered() then holds).
    bool runStep(const QByteArray& sentence, FRAMETYPE answer, const QString& name, const QString& failed,
                 QString* cause);
    // Enters SeedLink and selects every channel code: HELLO, then SELECT "???". False,
    // with the failed step logged, when either is not acknowledged; a step left unanswered
    // is logged at `unansweredLevel`.
    bool openSeedLinkTransaction(Halvoren::Core::Log::LogLevel unansweredLevel = Halvoren::Core::Log::LogLevels::Error);
    // Released by its owner: its link and codec may be gone.
    bool isReleased() const;

    VR7DeviceManager* m_deviceManager = nullptr;
    VR7FrameManager* m_frameManager = nullptr;
    HalvorenLogger m_logger;

    // The level of a failed step of the stream's opening: a link lost meanwhile is told with
    // its cause already.
    Halvoren::Core::Log::LogLevel failureLevel(Halvoren::Core::Log::LogLevel unansweredLevel) const;

private:

    int m_runningDepth = 0;
    bool m_released = false;
    bool m_unanswered = false;
    QString m_unansweredCommand;
    QSharedPointer<QObject> m_ownerResources;
};

#endif // VR7SEQUENCE_H
