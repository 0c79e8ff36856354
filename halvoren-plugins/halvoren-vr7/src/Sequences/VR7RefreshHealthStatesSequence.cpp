#include "Sequences/VR7RefreshHealthStatesSequence.h"

#include "commands/VR7Command.h"
#include "frames/VR7FrameManager.h"
#include "transports/VR7DeviceManager.h"

#include <QDateTime>

VR7RefreshHealthStatesSequence::VR7RefreshHealthStatesSequence(QObject* parent)
    : VR7Sequence(parent)
{
}

VR7RefreshHealthStatesSequence::~VR7RefreshHealthStatesSequence() = default;

void VR7RefreshHealthStatesSequence::start()
{
    const RunningScope running(this);
    if (m_frameManager->getBufferType() == SEEDLINK) {
        // The log records that answer come with the stream and become health states there.
        m_deviceManager->sendCommand(m_frameManager->sentences().getRequestLOGCommand(), 0);
        Q_EMIT finished();
        return;
    }
    const QByteArray queries[] = {
        m_frameManager->sentences().getRequestCardIdCommand(), m_frameManager->sentences().getRequestStatCommand(),
        m_frameManager->sentences().getRequestWorkConfCommand(), m_frameManager->sentences().getRequestFlashCommand(),
        m_frameManager->sentences().getRequestPPSCommand(), m_frameManager->sentences().getRequestPeriodicCalCommand(),
    };
    // Each query ends on the first answer or at the time-out; the answers fill the frame
    // manager's records, whatever each command's own result. The health states tell the
    // configuration the device works with, which QCONF asks.
    for (const QByteArray& query : queries) {
        VR7Command command;
        command.setCommand(query);
        executeCmd(command);
    }
    m_frameManager->sendHealthStatePacket(QDateTime::currentMSecsSinceEpoch());
    Q_EMIT finished();
}
