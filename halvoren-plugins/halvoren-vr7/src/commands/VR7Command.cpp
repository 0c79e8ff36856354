#include "commands/VR7Command.h"

#include "frames/VR7FrameManager.h"
#include "transports/VR7DeviceManager.h"

#include "utils/qt/SignalWaiter.h"

class VR7CommandPrivate
{
public:
    bool m_waitResponse = false;
    QByteArray m_cmd;
    bool m_bRestrictive = true;
    // No frame is ever announced with this type: a command without an expected type
    // awaits nothing in particular.
    FRAMETYPE m_expectedFrameType = UNKNOWN_FRAME;
    VR7DeviceManager* m_deviceManager = nullptr;
    VR7Command::Result m_result = VR7Command::SendError;
    VR7Frame m_response;
};

VR7Command::VR7Command(QObject* parent)
    : QObject(parent), d(new VR7CommandPrivate)
{
}

VR7Command::~VR7Command()
{
    delete d;
}

VR7Command::Result VR7Command::runOkExchange(VR7FrameManager* frameManager, VR7DeviceManager* deviceManager,
                                             const QByteArray& sentence, VR7Frame* answer)
{
    VR7Command command;
    command.setCommand(sentence);
    command.setExpectedFrameType(OK_FRAME, false);
    if (frameManager)
        QObject::connect(frameManager, &VR7FrameManager::frameReceived, &command, &VR7Command::onFrameReceived);
    command.setDeviceManager(deviceManager);
    command.execute();
    if (answer)
        *answer = command.response();
    return command.result();
}

void VR7Command::setCommand(const QByteArray& command)
{
    d->m_cmd = command;
}

QByteArray VR7Command::command() const
{
    return d->m_cmd;
}

void VR7Command::setExpectedFrameType(FRAMETYPE expectedFrameType, bool bRestrictive)
{
    d->m_expectedFrameType = expectedFrameType;
    d->m_bRestrictive = bRestrictive;
}

void VR7Command::setDeviceManager(VR7DeviceManager* deviceManager)
{
    d->m_deviceManager = deviceManager;
}

VR7DeviceManager* VR7Command::deviceManager() const
{
    return d->m_deviceManager;
}

bool VR7Command::isAwaitingAnswer() const
{
    return d->m_waitResponse;
}

VR7Command::Result VR7Command::result() const
{
    return d->m_result;
}

VR7Frame VR7Command::response() const
{
    return d->m_response;
}

void VR7Command::execute()
{
    VR7DeviceManager* deviceManager = d->m_deviceManager;
    if (!deviceManager) {
        d->m_result = SendError;
        return;
    }
    const int timeout = deviceManager->getTimeout();
    // A serial write waits in a nested event loop, where the answer may already be
    // decoded: listen before writing.
    d->m_waitResponse = true;
    connect(deviceManager, &VR7DeviceManager::deviceDisconnected, this, &VR7Command::onLinkLost,
            Qt::UniqueConnection);
    if (!deviceManager->sendCommand(d->m_cmd, 0)) {
        d->m_waitResponse = false;
        d->m_result = SendError;
        return;
    }
    if (!d->m_waitResponse)
        return; // settled while the sentence was being written
    awaitSettlingAnswer(timeout);
}

void VR7Command::awaitFurtherAnswer()
{
    VR7DeviceManager* deviceManager = d->m_deviceManager;
    if (!deviceManager || !deviceManager->hasOpenLink()) {
        d->m_result = SendError;
        return;
    }
    d->m_waitResponse = true;
    awaitSettlingAnswer(deviceManager->getTimeout());
}

void VR7Command::awaitSettlingAnswer(int timeout)
{
    if (!SignalWaiter::wait(this, SIGNAL(finished()), timeout)) {
        // Still listening: a late answer updates the result, though nobody awaits it.
        d->m_result = Timeout;
    }
}

void VR7Command::onFrameReceived(VR7Frame frame)
{
    // A log record's line tells what the device was when it wrote the record, which may be
    // before it took the sentence: it never answers, even of the type awaited.
    if (!d->m_waitResponse || frame.periodicLog)
        return;
    d->m_response = frame;
    if (frame.type == d->m_expectedFrameType) {
        settle(Ok);
        return;
    }
    if (d->m_bRestrictive) {
        // An OK answers an order, never a question: one read while a question waits is an
        // earlier exchange's, come late (a stop the device took after its wait ran out).
        if (frame.type == OK_FRAME && d->m_expectedFrameType != UNKNOWN_FRAME)
            return;
        // Packets and SeedLink answers flow beside the control dialogue while data streams:
        // they never answer a control sentence. A SeedLink command is answered in SeedLink: a
        // control answer read meanwhile (a late one, or another exchange's) is not its refusal.
        if (frame.type != UNKNOWN_FRAME && !isSeedLinkItem(frame.type) && !isSeedLinkItem(d->m_expectedFrameType))
            settle(Error);
        return;
    }
    if (frame.type == ERROR_FRAME || frame.type == BADID_FRAME)
        settle(Error);
}

// No answer can come over a link that is gone: waiting out the time-out would only keep
// the sequence (and any new connection) waiting.
void VR7Command::onLinkLost()
{
    if (d->m_waitResponse)
        settle(SendError);
}

void VR7Command::settle(Result result)
{
    d->m_waitResponse = false;
    d->m_result = result;
    Q_EMIT finished();
}
