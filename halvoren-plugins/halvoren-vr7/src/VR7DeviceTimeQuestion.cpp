#include "VR7DeviceTimeQuestion.h"

#include "Utils/SilentLogger.h"
#include "Utils/VR7DeviceClock.h"
#include "Utils/VR7OperatorEnd.h"
#include "VR7DeviceKnowledge.h"
#include "VR7LinkDialogue.h"

using namespace Halvoren::Core::Log;

VR7DeviceTimeQuestion::VR7DeviceTimeQuestion(VR7LinkDialogue* dialogue, VR7DeviceKnowledge* device,
                                             VR7DeviceManager* deviceManager)
    : m_dialogue(dialogue), m_device(device), m_deviceManager(deviceManager), m_logger(SilentLogger::instance())
{
}

void VR7DeviceTimeQuestion::setLogger(HalvorenLogger logger)
{
    m_logger = SilentLogger::orSilent(logger);
}

void VR7DeviceTimeQuestion::setTimeForgotten(std::function<void()> forgotten)
{
    m_timeForgotten = std::move(forgotten);
}

VR7DeviceTimeQuestion::Outcome VR7DeviceTimeQuestion::askBeforeJudging(const QString& refusal)
{
    VR7LinkDialogue::TimeAnswer answer = VR7LinkDialogue::TimeAnswer::NotAsked;
    QString cause;
    if (asked(&answer, &cause))
        return answer == VR7LinkDialogue::TimeAnswer::Gone ? Outcome::Gone : Outcome::Judge;
    // The operator's own end of the link is no silence of the device.
    VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, LogLevels::WarnToast,
                                tr("%1 : le VR7 n'a pas donné son heure (%2)").arg(refusal, cause));
    return Outcome::Refused;
}

void VR7DeviceTimeQuestion::askForProposal()
{
    VR7LinkDialogue::TimeAnswer answer = VR7LinkDialogue::TimeAnswer::NotAsked;
    QString cause;
    if (asked(&answer, &cause))
        return;
    // No operation of the operator's stopped: the proposal says which clock it follows, the
    // log says why.
    VR7OperatorEnd::tellFailure(
        m_logger, m_deviceManager, LogLevels::Warn,
        tr("Le VR7 n'a pas donné son heure (%1) : le début proposé suit l'heure de l'ordinateur").arg(cause));
}

bool VR7DeviceTimeQuestion::asked(VR7LinkDialogue::TimeAnswer* answer, QString* cause)
{
    if (!m_device->deviceClock().needsAsking())
        return true;
    // The answer sets the clock as it is decoded; a device without a time board answers
    // without a time, and its clock stays as it was told.
    *answer = m_dialogue->askDeviceTime(cause);
    if (*answer != VR7LinkDialogue::TimeAnswer::Unanswered)
        return true;
    m_device->forgetDeviceTime();
    if (m_timeForgotten)
        m_timeForgotten();
    return false;
}
