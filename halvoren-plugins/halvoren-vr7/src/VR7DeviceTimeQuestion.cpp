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
    if (!m_device->deviceClock().needsAsking())
        return Outcome::Judge;
    QString cause;
    // The answer sets the clock as it is decoded; a device without a time board answers
    // without a time, and its clock stays as it was told.
    const VR7LinkDialogue::TimeAnswer answer = m_dialogue->askDeviceTime(&cause);
    if (answer == VR7LinkDialogue::TimeAnswer::Gone)
        return Outcome::Gone;
    if (answer != VR7LinkDialogue::TimeAnswer::Unanswered)
        return Outcome::Judge;
    m_device->forgetDeviceTime();
    if (m_timeForgotten)
        m_timeForgotten();
    // The operator's own end of the link is no silence of the device.
    VR7OperatorEnd::tellFailure(m_logger, m_deviceManager, LogLevels::WarnToast,
                                tr("%1 : le VR7 n'a pas donné son heure (%2)").arg(refusal, cause));
    return Outcome::Refused;
}
