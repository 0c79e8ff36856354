#ifndef VR7COMMAND_H
#define VR7COMMAND_H

#include "frames/VR7Frame.h"

#include <QByteArray>
#include <QObject>

class VR7CommandPrivate;
class VR7DeviceManager;
class VR7FrameManager;

// One request to the VR7 and the wait for its answer: execute() writes the sentence and
// waits, in a nested event loop of the data-source thread, until a decoded frame settles
// the command or the connection's time-out runs out.
class VR7Command : public QObject
{
    Q_OBJECT
public:
    enum Result
    {
        Ok = 0,        // the awaited answer came
        SendError = 1, // the sentence could not be written, or the link went away meanwhile
        Timeout = 2,   // no settling answer within the time-out
        Error = 3      // an answer settled the command as failed
    };
    Q_ENUM(Result)

    explicit VR7Command(QObject* parent = nullptr);
    ~VR7Command() override;

    // Writes the sentence and awaits the device's OK among the frames the frame manager
    // decodes; a refusal ends it at once. answer: the last frame offered.
    static Result runOkExchange(VR7FrameManager* frameManager, VR7DeviceManager* deviceManager,
                                const QByteArray& sentence, VR7Frame* answer = nullptr);

    void setCommand(const QByteArray& command);
    QByteArray command() const;
    // A restrictive command fails on the first recognised answer that is not its own; a
    // non-restrictive one only on an explicit refusal. Without this call the command
    // awaits no type and ends on the first answer, as failed.
    void setExpectedFrameType(FRAMETYPE expectedFrameType, bool bRestrictive);
    void setDeviceManager(VR7DeviceManager* deviceManager);
    VR7DeviceManager* deviceManager() const;

    // Executed and still listening for its settling answer.
    bool isAwaitingAnswer() const;
    // SendError until the first execution.
    Result result() const;
    // The last frame offered while listening.
    VR7Frame response() const;

public Q_SLOTS:
    virtual void execute();
    // Listens again, as execute() does but without writing, for the settling answer to the
    // sentence written earlier: the answer first read was an earlier exchange's.
    void awaitFurtherAnswer();
    virtual void onFrameReceived(VR7Frame frame);

Q_SIGNALS:
    void finished();

private:
    void onLinkLost();
    void settle(Result result);
    // Waits for the settling answer, up to the connection's time-out.
    void awaitSettlingAnswer(int timeout);

    VR7CommandPrivate* d;
};

#endif // VR7COMMAND_H
